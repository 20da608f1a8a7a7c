#pragma once
// The home scene ("Start") and the moves between scenes: the home controller, the loader,
// the level list (rows of five level buttons in a recycling scroll list), the quit
// confirmation and the home screen's back key, and the small markers of the scenes.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/core/Wiring.h"

class Button;
class ConfirmReplay;
class HowtoPlay;
class Image;
class LanguagePicker;
class PanelSettingMove;
class RectTransform;
class ScrollRect;
class Text;
struct Sprite;

// The home screen's controller.
class StartGame : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("panelOutGame", panelOutGame);
        w.Need("panelLoading", panelLoading);
    }
    std::string urlMoregame;             // opened by the more-games button (a setting)
    GameObject* panelOutGame = nullptr;  // the quit confirmation
    GameObject* panelLoading = nullptr;  // the loading panel (loads the play scene when shown)

    static inline std::string storeLink;  // the app's store page (a setting)
    // A level asked for on the command line: the entry scene opens it at once, as its
    // button would, instead of moving on to the home screen.
    static inline int openLevel = 0;

    void Awake() override;  // hides the loading panel, reads the unlocked level
    void Start() override;  // the music

    void ButtonOutGame();
    void ButtonMoreGame();
    void ButtonRate();
    // The big Play button: the play scene picks the level itself (the saved game in
    // progress, else the unlocked level).
    void ButtonPlay();

    // The how-to-play slides of the home screen (set by the scene). A fresh install sees them
    // once by themselves before its first level: ShowHowToPlayFirst opens them with `then` to
    // follow their close, and is false when they were seen before.
    static inline Weak<HowtoPlay> homeHowToPlay;
    static constexpr const char* kHowToPlaySeenKey = "howto_seen";  // int 1 once shown by itself
    static bool ShowHowToPlayFirst(GameObject* then);
};

// The loader. As a loading panel (sceneBtn false) it moves on as soon as it is shown: from
// the scene named "Start" to the play scene, from any other scene to the home scene.
class Loading : public Component {
public:
    bool sceneBtn = false;  // true: only shows, and moves on to nothing

    void OnEnable() override;

private:
    Routine LoadNext();
};

// One level button of the list.
class SelectLevel : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("panelLoading", panelLoading);
        w.Need("txtLevel", txtLevel);
        w.Need("imgLock", imgLock);
        w.Need("starOn", starOn);
        w.Need("starOff", starOff);
        w.Need("button", button);
        w.Need("effect", effect);
    }
    GameObject* panelLoading = nullptr;
    Text* txtLevel = nullptr;
    Image* imgLock = nullptr;
    std::vector<Image*> stars;  // first star first; at least three
    Sprite* starOn = nullptr;
    Sprite* starOff = nullptr;
    Button* button = nullptr;      // disabled on a locked level
    GameObject* effect = nullptr;  // the highlight of the newest unlocked level

    static inline int levelUnlock = 1;  // "b" as read when the home scene started, at least 1

    void SetData(int index);
    void Level();
    int shownLevel() const { return level; }

private:
    int level = 0;
};

// One row of the level list: five buttons, left to right.
class DynamicScrollViewItemExample : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("linkRight", linkRight);
        w.Need("linkLeft", linkLeft);
    }
    std::vector<SelectLevel*> selectLevel;
    // Path pieces that join this row to the next one at its right or left end.
    GameObject* linkRight = nullptr;
    GameObject* linkLeft = nullptr;
    int totalRows = 0;  // the list's length, so the last row draws no link upward

    // Binds the row's buttons to row `index` (counted from 0); the levels snake.
    void onUpdateItem(int index);
    // The level button i of row `row` shows.
    static int LevelAt(int row, int i);
};

// A list over a scroll view that keeps only a window of row objects and moves the ones that
// leave it to the other end. Row r sits at offset r x row height from the start of the list
// (the bottom: the levels climb).
class DynamicScrollView : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("itemPrototype", itemPrototype);
        w.Need("scrollRect", scrollRect);
        w.Need("content", content);
    }
    int totalItemCount = 0;
    GameObject* itemPrototype = nullptr;  // the row template as it stands in the scene (hidden)
    Prefab itemTemplate;                  // builds a copy of it
    ScrollRect* scrollRect = nullptr;
    RectTransform* content = nullptr;

    void Start() override;
    void LateUpdate() override;

    // Scrolls so that the unlocked level's rows are in view.
    void MoveLevelPlaying();
    // The offset MoveLevelPlaying scrolls to.
    float LevelPlayingOffset() const;
    // Distance the content is moved along the list, toward later rows (canvas units).
    float scrollOffset() const;
    void SetScrollOffset(float offset);
    float itemSize() const { return rowHeight; }
    void SetTotalItemCount(int n);
    // The row objects, by creation; and the row each one shows (-1: hidden).
    const std::vector<GameObject*>& rowObjects() const { return rows; }
    int RowShownBy(size_t k) const { return k < shown.size() ? shown[k] : -1; }
    // The row object showing row `r`, nullptr when it is not in the kept window.
    GameObject* RowObject(int r) const;

protected:
    float rowHeight = 0;

private:
    void Relayout(bool force);
    float viewHeight() const;
    float MinOffset() const;
    float MaxOffset() const;
    std::vector<GameObject*> rows;
    std::vector<int> shown;
    bool started = false;
};

// The vertical list: the row height is the template's height.
class DynamicVScrollView final : public DynamicScrollView {
public:
    void Start() override;
};

// The version of the app in a text: "ver: <size=20>1.0.0</size>".
class ApplicationVersion : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("versionTxt", versionTxt); }
    Text* versionTxt = nullptr;
    void Awake() override;
};

// Marks its object to survive scene changes.
class KeepCamvas : public Component {
public:
    void Awake() override;
};
class Bootrap : public Component {
public:
    void Awake() override;
};

// Asks before a level from the list replaces a saved game that has made progress:
// "Your game on level 2 will be lost". Yes opens the chosen level, No keeps the list.
class ConfirmReplay : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("question", question);
        w.Need("panelLoading", panelLoading);
    }
    static inline Weak<ConfirmReplay> instance;  // set by the scene (the panel starts hidden)
    Text* question = nullptr;
    GameObject* panelLoading = nullptr;
    GameObject* butYes = nullptr;  // the bot presses it
    // The level of the saved game that choosing another level would discard (0: none).
    static int SavedLevelAtStake();
    void Ask(int level);
    void ButtonYes();
    void ButtonNo();

private:
    int level_ = 0;
};

// The quit confirmation of the home scene.
class OutGame : public Component {
public:
    void OnEnable() override;
    void ButtonYes();
    void ButtonNo();
};

// What the home screen's back key closes: the values of BackDeviceStart::status.
namespace StartBackStatus {
constexpr int kNothing = 0;      // a press asks whether to quit
constexpr int kQuitConfirm = 1;  // the quit confirmation
constexpr int kMoreGames = 2;    // the cross-promotion panel
constexpr int kSettings = 3;     // the settings panel
constexpr int kHowToPlay = 4;    // how to play, over the settings
constexpr int kReplay = 5;       // the replay confirmation
constexpr int kLanguages = 6;    // the language picker, over the settings
}  // namespace StartBackStatus

// The device back key on the home screen: it closes the open layer, one per press.
class BackDeviceStart : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("startGame", startGame);
        w.Need("outGame", outGame);
        w.Need("settingsSlide", settingsSlide);
        w.Need("howToPlay", howToPlay);
    }
    static inline int status = StartBackStatus::kNothing;
    StartGame* startGame = nullptr;
    OutGame* outGame = nullptr;
    PanelSettingMove* settingsSlide = nullptr;  // slides the settings panel out
    HowtoPlay* howToPlay = nullptr;
    ConfirmReplay* confirmReplay = nullptr;    // StartBackStatus::kReplay (optional)
    LanguagePicker* languagePicker = nullptr;  // StartBackStatus::kLanguages (optional)
    void Awake() override { status = StartBackStatus::kNothing; }
    void Update() override;
    // What one press does in the current status (Update calls it on a key press).
    void Press();
};

// Sets the home back key's status while its panel is open, and puts back the status it found
// when the panel closes (unless a later layer changed it meanwhile).
class BackLayerStart : public Component {
public:
    int status = 0;
    void OnEnable() override;
    void OnDisable() override;

private:
    int under_ = 0;
};
