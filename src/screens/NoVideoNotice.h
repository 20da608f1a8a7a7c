#pragma once
// The "no video right now" line that a panel shows for a while when a button that plays a
// rewarded video is pressed with none loaded. The panel stays as it was (its countdown runs,
// the back key works); the line hides by itself and whenever its panel opens again.
#include "platform/core/Object.h"

class Text;

class NoVideoNotice : public Component {
public:
    static constexpr float kSeconds = 2;  // real seconds the line stays
    Text* line = nullptr;                 // on the panel, hidden until shown

    // True when a rewarded video is loaded; otherwise the line is shown and false returned.
    bool VideoReady();
    bool Showing() const;

    void OnEnable() override;
    void Update() override;

private:
    float left = 0;
};
