#pragma once
// The device back key on the play screen (stand-in): what it closes depends on `status`.
// Here it pauses a running play (0) and resumes a paused one (2); other layers ignore it.
#include "platform/core/Object.h"

class BackDeviceGame : public Component {
public:
    static inline int status = 0;
    void Awake() override { status = 0; }
    void Update() override;
};
