#pragma once
// Pause, settings and how-to-play: the pause panel of the play scene, the settings panel of
// the home scene with the sound switch, a sound button for any screen, the slide show of
// instructions, and the slide of a settings panel.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"
#include "store/ScreenState.h"
#include "store/Strings.h"

class Image;
class Text;
class RectTransform;
struct Sprite;

class SettingPause : public Component, public SettingPauseState {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("soundOn", soundOn);
        w.Need("soundOff", soundOff);
        w.Need("textSound", textSound);
        w.Need("imgSound", imgSound);
        w.Need("panelHowtoPlay", panelHowtoPlay);
        w.Need("panelBackToLevel", panelBackToLevel);
    }
    Sprite* soundOn = nullptr;
    Sprite* soundOff = nullptr;
    Text* textSound = nullptr;
    Image* imgSound = nullptr;
    GameObject* panelHowtoPlay = nullptr;
    GameObject* panelBackToLevel = nullptr;

    void OnEnable() override;
    void ButContinue();
    void ButHowtoPlay();
    void ButLevelSelect();
    void ButtonMenu();
};

// The sound switch of a settings panel: it switches both the stored setting and
// SettingPause.sound.
class SettingStart : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("imgSound", imgSound);
        w.Need("textSound", textSound);
        w.Need("soundOn", soundOn);
        w.Need("soundOff", soundOff);
    }
    Image* imgSound = nullptr;
    Text* textSound = nullptr;
    Sprite* soundOn = nullptr;
    Sprite* soundOff = nullptr;
    GameObject* panelSetting = nullptr;  // hidden by ButtonClose (its own object unless set)

    void OnEnable() override;
    void ButtonSound();
    void ButtonClose();
};

// A sound button that switches the stored setting alone.
class MenuSound : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("soundImg", soundImg);
        w.Need("soundOn", soundOn);
        w.Need("soundOff", soundOff);
    }
    Image* soundImg = nullptr;
    Sprite* soundOn = nullptr;
    Sprite* soundOff = nullptr;
    void Start() override;
    void SoundCheck();
};

class HowtoPlay : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("imgSlide", imgSlide);
        w.Need("text", text);
        w.Need("butPrevious", butPrevious);
        w.Need("butNext", butNext);
    }
    Image* imgSlide = nullptr;
    Text* text = nullptr;  // "2/5"
    GameObject* butPrevious = nullptr;
    GameObject* butNext = nullptr;
    GameObject* butGotIt = nullptr;     // optional: shown on the last page, closes the slides
    GameObject* openOnClose = nullptr;  // shown once when the slides close (then forgotten)
    std::vector<Sprite*> tutos;         // the pages in order; at least one
    int state = 1;                      // the page shown, from 1
    // What each page says, under its picture (optional, by page).
    Text* caption = nullptr;
    std::vector<Str> captions;
    // Drawn over a page's picture while it shows (optional, by page; nullptr for none).
    std::vector<GameObject*> pageMarks;

    void OnEnable() override;
    void ButNext();
    void ButPrevious();
    void ButClose();

private:
    void ShowPage();
    int statusUnder_ = 2;  // the play screen's back-key status it found (the pause panel's 2)
};

// Slides its panel in by `distance` along x when it becomes active; Move slides it back and
// then hides panelSetting. Positions are the panel's in its canvas.
class PanelSettingMove : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("panelSetting", panelSetting); }
    Vector3 posStart;
    Vector3 target;
    GameObject* panelSetting = nullptr;
    float distance = -500;  // canvas units along x
    float speed = 800;      // canvas units per second of game time

    void OnEnable() override;
    void Move();

private:
    Routine SlideIn();
    Routine SlideOut();
    Vector3 Position() const;
    void SetPosition(Vector3 p);
};
