#pragma once
// The home screen's settings panel: the sound switch and the ways to how-to-play, more games
// and rating at its top, and under them a list of our own settings in sections (sound, play
// aids, accessibility) that scrolls when the screen is too short for it, the version line last;
// the language entry opens a picker over it.
class Button;
class GameObject;
class LanguagePicker;
class PanelSettingMove;
class StartGame;
class Transform;

struct SettingsPanel {
    GameObject* panel = nullptr;
    Button* howToPlay = nullptr;  // opens the how-to-play slides, bound by the caller
    PanelSettingMove* slide = nullptr;
    LanguagePicker* languages = nullptr;  // the language entry's picker, over the panel
};

SettingsPanel BuildSettingsPanel(Transform* root, StartGame* startGame);
