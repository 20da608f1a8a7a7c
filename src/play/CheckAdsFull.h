#pragma once
#include "platform/core/Object.h"

// Clears the play screen's rewarded-video flag when the app regains focus.
class CheckAdsFull : public Component {
public:
    static inline Weak<CheckAdsFull> instance;
    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
};
