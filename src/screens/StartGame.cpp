/*
 * Runs the home screen: its buttons, the scrolling level list, the loading panel and the back key.
 * Choosing a level stores its number in GameConfig::levelPlaying and opens the loading panel,
 * where Loading starts the scene change; the how-to-play slides or the replay question may come
 * first and open that panel later. The list keeps a small set of row objects and refills them with
 * other levels as it scrolls. BackDeviceStart::status names the layer on top, and the layers and
 * buttons must keep it current for the back key to close the right one.
 */
#include "screens/StartGame.h"
#include "play/PlayMode.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "pieces/ControlSound.h"
#include "platform/core/Application.h"
#include "platform/core/Destroy.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "screens/LanguageSetting.h"
#include "screens/ScreenSettings.h"
#include "screens/SettingPause.h"
#include "services/MoreAppController.h"
#include "store/DataString.h"
#include "store/GameConfig.h"
#include "store/Levels.h"
#include "store/Strings.h"

namespace {
void PlayButtonSound() {
    if (auto* s = ControlSound::instance()) s->PlaySoundButton();
}
}  // namespace

// --- home ---------------------------------------------------------------------------------
void StartGame::Awake() {
    panelLoading->SetActive(false);
    PlayMode::Clear();  // home: the level mode's buttons open levels
    // The level buttons compare against this copy, so it has to be set before the list fills its
    // rows.
    SelectLevel::levelUnlock = Levels::Unlocked();
}

// The end sounds of a play stop the music; the home screen plays it again.
void StartGame::Start() {
    if (auto* s = ControlSound::instance()) s->PlayBGMusic(true);
}

void StartGame::ButtonOutGame() {
    PlayButtonSound();
    BackDeviceStart::status = StartBackStatus::kQuitConfirm;
    panelOutGame->SetActive(true);
}

// Only a link opens: no layer is added, so the back key still closes the one under it.
void StartGame::ButtonMoreGame() { Application::OpenURL(urlMoregame); }

void StartGame::ButtonRate() { Application::OpenURL(storeLink); }

void StartGame::ButtonPlay() {
    PlayButtonSound();
    // No level chosen: the play scene resumes the game in progress or opens the unlocked level.
    GameConfig::levelPlaying = 0;
    if (ShowHowToPlayFirst(panelLoading)) return;
    panelLoading->SetActive(true);
}

// True means the slides have opened and will open `then` when they close, so the caller must not
// open it as well. False leaves the opening to the caller.
bool StartGame::ShowHowToPlayFirst(GameObject* then) {
    HowtoPlay* how = homeHowToPlay.get();
    if (!how || PlayerPrefs::HasKey(kHowToPlaySeenKey)) return false;
    // A player who has won a level or has a game in progress is past the first level.
    if (Levels::Unlocked() > 1 || PlayerPrefs::GetInt(DataString::playing) != 0) return false;
    // Marked as seen before the slides show, so leaving the game halfway through them does not
    // bring them back.
    PlayerPrefs::SetInt(kHowToPlaySeenKey, 1);
    how->openOnClose = then;
    how->gameObject->SetActive(true);
    return true;
}

// --- loading ------------------------------------------------------------------------------
void Loading::OnEnable() {
    if (!sceneBtn) StartCoroutine(LoadNext());
}

Routine Loading::LoadNext() {
    // The scene's name decides the direction: from home to the play scene, from any other scene to
    // home.
    bool fromHome = SceneManager::GetActiveScene().name == "Start";
    auto op = SceneManager::LoadSceneAsync(fromHome ? ScreenSettings::kPlayScene : ScreenSettings::kHomeScene);
    while (!op->isDone) co_await NextFrame();
}

// --- level buttons ------------------------------------------------------------------------
void SelectLevel::SetData(int index) {
    level = index;
    txtLevel->SetText(std::to_string(index));
    // With levelUnlock at 7, levels 1 to 7 can be pressed, 8 is locked, and only 7 shows the
    // effect.
    bool locked = index > levelUnlock;
    imgLock->gameObject->SetActive(locked);
    button->SetInteractable(!locked);
    if (locked) {
        for (Image* s : stars)
            if (s) s->gameObject->SetActive(false);
    } else {
        // The best stars are stored under the level number as text, "12" for level 12, and count
        // as 0 when absent. A best of 2 lights the first two stars. Each star is also switched on
        // again, because this button may have shown a locked level before.
        int best = PlayerPrefs::GetInt(std::to_string(index), 0);
        for (size_t i = 0; i < stars.size(); ++i) {
            if (!stars[i]) continue;
            stars[i]->gameObject->SetActive(true);
            stars[i]->SetSprite(int(i) < best ? starOn : starOff);
        }
    }
    effect->SetActive(index == levelUnlock);
}

void SelectLevel::Level() {
    // While a saved play is at stake, levelPlaying is left alone until the player answers Yes.
    if (ConfirmReplay* ask = ConfirmReplay::instance.get(); ask && ConfirmReplay::SavedLevelAtStake() > 0) {
        ask->Ask(level);
        return;
    }
    PlayButtonSound();
    GameConfig::levelPlaying = level;
    if (level == 1 && StartGame::ShowHowToPlayFirst(panelLoading)) return;
    panelLoading->SetActive(true);
}

// --- replay confirmation ------------------------------------------------------------------
int ConfirmReplay::SavedLevelAtStake() {
    if (PlayerPrefs::GetInt(DataString::playing) == 0) return 0;
    // A play left before its first turn loses nothing.
    if (PlayerPrefs::GetInt(DataString::scorePlaying) <= 0 && PlayerPrefs::GetInt(DataString::moveTime) <= 0) return 0;
    // Callers test for more than 0, so a negative stored level counts as nothing at stake.
    return std::max(0, PlayerPrefs::GetInt(DataString::levelPlaying));
}

void ConfirmReplay::Ask(int level) {
    PlayButtonSound();
    level_ = level;
    // Both level numbers are captured by value when the question is asked, so the text can be
    // built again in another language without reading the saved play anew.
    Localize(question, [level, saved = SavedLevelAtStake()] {
        return Tr(Str::ReplayQuestion, {std::to_string(level), std::to_string(saved)});
    });
    gameObject->SetActive(true);
}

void ConfirmReplay::ButtonYes() {
    PlayButtonSound();
    gameObject->SetActive(false);
    GameConfig::levelPlaying = level_;
    panelLoading->SetActive(true);
}

void ConfirmReplay::ButtonNo() {
    PlayButtonSound();
    gameObject->SetActive(false);
}

// --- the list -----------------------------------------------------------------------------
int DynamicScrollViewItemExample::LevelAt(int row, int i) { return row % 2 == 0 ? 5 * row + 1 + i : 5 * row + 5 - i; }

// Levels run in a zigzag: row 0 holds 1 to 5, row 1 holds 10 down to 6, row 2 holds 11 to 15.
// Levels 5 and 6 therefore both sit at index 4, and 10 and 11 at index 0, which is why the link to
// the next row changes sides between even and odd rows. The last row has nothing to link to.
void DynamicScrollViewItemExample::onUpdateItem(int index) {
    for (size_t i = 0; i < selectLevel.size(); ++i)
        if (selectLevel[i]) selectLevel[i]->SetData(LevelAt(index, int(i)));
    bool last = index + 1 >= totalRows;
    linkRight->SetActive(!last && index % 2 == 0);
    linkLeft->SetActive(!last && index % 2 == 1);
}

void DynamicVScrollView::Start() {
    // Measured before the base Start, which measures only when the height is still unset.
    if (auto* rt = itemPrototype->GetComponent<RectTransform>()) rowHeight = rt->rect().height;
    DynamicScrollView::Start();
}

float DynamicScrollView::viewHeight() const {
    RectTransform* view = scrollRect->viewport();
    return view ? view->rect().height : 0;
}

void DynamicScrollView::Start() {
    itemPrototype->SetActive(false);
    if (rowHeight <= 0)
        if (auto* rt = itemPrototype->GetComponent<RectTransform>()) rowHeight = rt->rect().height;
    if (rowHeight <= 0 || !itemTemplate) {
        Log::Warning("DynamicScrollView: no row template or row height");
        return;
    }
    // A view 1000 high with rows of 200 gets 5 + 4 = 9 objects: enough for the rows in view, one
    // cut off at an edge, and spares on both sides.
    int count = int(std::floor(viewHeight() / rowHeight)) + 4;
    for (int k = 0; k < count; ++k) {
        GameObject* row = Instantiate(itemTemplate, content->transform);
        row->name = std::to_string(k);
        row->SetActive(true);
        rows.push_back(row);
        // A placeholder; the forced relayout below replaces it with a real row index.
        shown.push_back(-2);
    }
    // Must come before the next call, because Relayout does nothing until it is set.
    started = true;
    SetTotalItemCount(totalItemCount);
    MoveLevelPlaying();
}

void DynamicScrollView::SetTotalItemCount(int n) {
    totalItemCount = std::max(0, n);
    Vector2 size = content->sizeDelta();
    content->SetSizeDelta({size.x, float(totalItemCount) * rowHeight});
    // Forced, since a new total can change which row is last and so the links of rows whose index
    // stays the same.
    Relayout(true);
}

// The content moves down as the list scrolls on, so the offset is its y with the sign turned.
float DynamicScrollView::scrollOffset() const { return -content->anchoredPosition().y; }

void DynamicScrollView::SetScrollOffset(float offset) {
    Vector2 p = content->anchoredPosition();
    content->SetAnchoredPosition({p.x, -offset});
    Relayout(false);
}

// Whole-number division: with level 12 unlocked, which is in row 2, this gives 12 / 5 - 1 = 1 row,
// leaving one row before it. Level 3 gives -1 row, which is just the lowest offset allowed.
float DynamicScrollView::LevelPlayingOffset() const { return rowHeight * float(SelectLevel::levelUnlock / 5 - 1); }

void DynamicScrollView::MoveLevelPlaying() {
    SetScrollOffset(LevelPlayingOffset());
    scrollRect->StopMovement();
}

// The list may rest one row beyond either end, so the first and last rows can sit clear of
// the screen's edges.
float DynamicScrollView::MinOffset() const { return -rowHeight; }
float DynamicScrollView::MaxOffset() const {
    // Twenty rows of 200 in a view of 1000 give 4000 - 1000 + 200 = 3200. A list shorter than the
    // view could fall below the minimum, and std::clamp needs its bounds in order.
    return std::max(MinOffset(), float(totalItemCount) * rowHeight - viewHeight() + rowHeight);
}

GameObject* DynamicScrollView::RowObject(int r) const {
    for (size_t k = 0; k < rows.size(); ++k)
        if (shown[k] == r) return rows[k];
    return nullptr;
}

void DynamicScrollView::LateUpdate() {
    if (!started) return;
    float offset = scrollOffset();
    float clamped = std::clamp(offset, MinOffset(), MaxOffset());
    // Corrected before the relayout, so the rows are placed for the offset that is kept; stopping
    // the movement keeps leftover speed from pushing past the end again.
    if (clamped != offset) {
        Vector2 p = content->anchoredPosition();
        content->SetAnchoredPosition({p.x, -clamped});
        scrollRect->StopMovement();
    }
    Relayout(false);
}

void DynamicScrollView::Relayout(bool force) {
    if (!started || rows.empty() || rowHeight <= 0) return;
    const int n = int(rows.size());
    // The kept window starts two rows before the first row in view.
    int first = int(std::floor(scrollOffset() / rowHeight)) - 2;
    // With 9 objects and first = -1, object 0 shows row 0 and object 8 shows row -1. One row
    // further on, first = 0, only object 8 changes, to row 8, so a scroll step refills a single
    // object. The second remainder is for k below first, where C++ gives a negative one: k = 0 and
    // first = 5 give -5, then 4, so row 9.
    for (int k = 0; k < n; ++k) {
        // The row of the window that falls to object k (rows k, k + n, k + 2n, ...).
        int r = first + ((k - first) % n + n) % n;
        if (!force && shown[size_t(k)] == r) continue;
        shown[size_t(k)] = r;
        GameObject* row = rows[size_t(k)];
        // The window reaches past both ends of the list; objects that fall there are hidden until
        // a real row comes to them.
        if (r < 0 || r >= totalItemCount) {
            row->SetActive(false);
            continue;
        }
        row->SetActive(true);
        auto* rt = row->GetComponent<RectTransform>();
        Vector2 p = rt->anchoredPosition();
        // Rows stack upward from the content's origin: row 3 at a height of 200 sits at y 600.
        rt->SetAnchoredPosition({p.x, float(r) * rowHeight});
        if (auto* item = row->GetComponent<DynamicScrollViewItemExample>()) {
            item->totalRows = totalItemCount;
            item->onUpdateItem(r);
        }
    }
}

// --- small markers ------------------------------------------------------------------------
void ApplicationVersion::Awake() {
    Localize(versionTxt, [] { return Tr(Str::Version, {Application::version}); });
}

void KeepCamvas::Awake() { DontDestroyOnLoad(gameObject); }
void Bootrap::Awake() { DontDestroyOnLoad(gameObject); }

// --- quit confirmation and back key -------------------------------------------------------
void OutGame::OnEnable() { BackDeviceStart::status = StartBackStatus::kQuitConfirm; }

void OutGame::ButtonYes() {
    PlayButtonSound();
    Application::Quit();
}

void OutGame::ButtonNo() {
    PlayButtonSound();
    BackDeviceStart::status = StartBackStatus::kNothing;
    gameObject->SetActive(false);
}

void BackDeviceStart::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Press();
}

void BackDeviceStart::Press() {
    if (startGame->panelLoading->activeInHierarchy()) return;  // on the way to a level
    switch (status) {
        case StartBackStatus::kNothing:
            startGame->ButtonOutGame();
            status = StartBackStatus::kQuitConfirm;
            break;
        case StartBackStatus::kQuitConfirm:
            outGame->ButtonNo();
            status = StartBackStatus::kNothing;
            break;
        case StartBackStatus::kMoreGames: {
            if (auto* more = MoreAppController::instance.get(); more && MoreAppController::isShowing)
                more->HideSmartMoreApp();
            bool settingsOpen = settingsSlide->panelSetting->activeInHierarchy();
            // This layer may have opened over another, so the status is worked out from what is
            // still open, with the quit question ahead of the settings panel.
            status = outGame->gameObject->activeInHierarchy() ? StartBackStatus::kQuitConfirm
                     : settingsOpen                           ? StartBackStatus::kSettings
                                                              : StartBackStatus::kNothing;
            break;
        }
        case StartBackStatus::kSettings:
            settingsSlide->Move();
            status = StartBackStatus::kNothing;
            break;
        // No status is set here or for the languages; a BackLayerStart on the layer puts the
        // former one back when the layer is hidden.
        case StartBackStatus::kHowToPlay: howToPlay->ButClose(); break;
        case StartBackStatus::kLanguages:
            if (languagePicker) languagePicker->ButtonClose();
            break;
        case StartBackStatus::kReplay:
            if (confirmReplay) confirmReplay->ButtonNo();
            status = StartBackStatus::kNothing;
            break;
        default: break;
    }
}

void BackLayerStart::OnEnable() {
    // The status underneath is saved before it is replaced: a picker opened over the settings
    // saves kSettings and returns to it on closing.
    under_ = BackDeviceStart::status;
    BackDeviceStart::status = status;
}

void BackLayerStart::OnDisable() {
    // Restored only while this layer's status is still the current one; if another layer or a
    // button has changed it since, that newer value stands.
    if (BackDeviceStart::status == status) BackDeviceStart::status = under_;
}
