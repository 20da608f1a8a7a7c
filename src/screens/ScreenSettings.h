#pragma once
// Tunables the screens share with the scene builders: the scene numbers and the end screen's
// button delay. The scene builders re-export them in SceneSettings; tune them here.

namespace ScreenSettings {

constexpr int kEntryScene = 0;  // moves on to the play scene at once
constexpr int kPlayScene = 1;
constexpr int kHomeScene = 2;  // named "Start"

constexpr float kEndButtonDelay = 0.2f;  // end-screen buttons wait this long with AFTER (seconds)

}  // namespace ScreenSettings
