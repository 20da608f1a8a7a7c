#pragma once
// The pause panel (stand-in): Continue resumes the play.
#include "platform/core/Object.h"

class SettingPause : public Component {
public:
    static inline bool sound = true;
    void ButContinue();
};
