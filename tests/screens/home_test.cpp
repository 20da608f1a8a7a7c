// The home scene: the level list's snake order, locks, stars and highlight, its scroll, and
// the way into the play scene (Play, a level button, the bot).
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "pieces/ControlSound.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "screens/StartGame.h"
#include "store/GameConfig.h"
#include "support/Harness.h"

namespace {
// The app on its home screen, with "b" and some best stars stored before it opens.
struct Home {
    explicit Home(int b = 0, std::vector<std::pair<std::string, int>> prefs = {}) {
        if (b > 0 || !prefs.empty()) {
            if (b > 0) PlayerPrefs::SetInt("b", b);
            for (auto& [k, v] : prefs) PlayerPrefs::SetInt(k, v);
            h.Reopen();
        }
        EXPECT_TRUE(h.RunUntil([] { return SceneManager::GetActiveScene().name == "Start"; }, 2));
        h.Frames(2);
        list = FindObjectOfType<DynamicScrollView>();
    }
    // The button showing `level`, nullptr when its row is not kept.
    SelectLevel* Button(int level) const {
        for (GameObject* row : list->rowObjects()) {
            if (!row->activeSelf()) continue;
            for (SelectLevel* s : row->GetComponent<DynamicScrollViewItemExample>()->selectLevel)
                if (s->shownLevel() == level) return s;
        }
        return nullptr;
    }
    GameHarness h;
    DynamicScrollView* list = nullptr;
};
}  // namespace

TEST(LevelList, RowsSnakeUpward) {
    const int want[][5] = {
        {1, 2, 3, 4, 5}, {10, 9, 8, 7, 6}, {11, 12, 13, 14, 15}, {20, 19, 18, 17, 16}, {21, 22, 23, 24, 25}};
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(DynamicScrollViewItemExample::LevelAt(row, i), want[row][i]) << row << "," << i;
    EXPECT_EQ(DynamicScrollViewItemExample::LevelAt(119, 0), 600);
}

struct LockCase {
    int level;
    bool enabled;
    bool highlight;
    int litStars;  // -1: stars hidden
};

TEST(LevelList, LocksStarsAndHighlightForB7) {
    Home home(7, {{"3", 2}, {"1", 3}});
    EXPECT_EQ(SelectLevel::levelUnlock, 7);
    const LockCase cases[] = {{1, true, false, 3}, {3, true, false, 2},   {6, true, false, 0},
                              {7, true, true, 0},  {8, false, false, -1}, {12, false, false, -1}};
    for (const LockCase& c : cases) {
        SelectLevel* s = home.Button(c.level);
        ASSERT_NE(s, nullptr) << c.level;
        EXPECT_EQ(s->txtLevel->text(), std::to_string(c.level));
        EXPECT_EQ(s->button->interactable(), c.enabled) << c.level;
        EXPECT_EQ(s->imgLock->gameObject->activeSelf(), !c.enabled) << c.level;
        EXPECT_EQ(s->effect->activeSelf(), c.highlight) << c.level;
        int lit = 0, shown = 0;
        for (Image* star : s->stars) {
            shown += star->gameObject->activeSelf();
            lit += star->gameObject->activeSelf() && star->sprite() == s->starOn;
        }
        EXPECT_EQ(c.litStars < 0 ? 0 : 3, shown) << c.level;
        if (c.litStars >= 0) {
            EXPECT_EQ(lit, c.litStars) << c.level;
        }
    }
}

TEST(LevelList, FreshInstallHasLevelOneOpenAndScrollsOneRowBelowTheStart) {
    Home home;
    EXPECT_EQ(SelectLevel::levelUnlock, 1);
    EXPECT_TRUE(home.Button(1)->button->interactable());
    EXPECT_TRUE(home.Button(1)->effect->activeSelf());
    EXPECT_FALSE(home.Button(2)->button->interactable());
    EXPECT_FLOAT_EQ(home.list->scrollOffset(), -home.list->itemSize());
}

TEST(LevelList, ScrollForB12ShowsRowOneAtTheStart) {
    Home home(12);
    const float h = home.list->itemSize();
    EXPECT_FLOAT_EQ(home.list->scrollOffset(), h);
    // Row r sits at r x row height; the rows kept around the view carry their own levels.
    GameObject* row1 = home.list->RowObject(1);
    ASSERT_NE(row1, nullptr);
    EXPECT_FLOAT_EQ(row1->GetComponent<RectTransform>()->anchoredPosition().y, h);
    EXPECT_EQ(home.Button(12)->effect->activeSelf(), true);
}

TEST(LevelList, ScrollingRecyclesTheRowObjects) {
    Home home(1);
    const size_t objects = home.list->rowObjects().size();
    const float h = home.list->itemSize();
    home.list->SetScrollOffset(60 * h);
    home.h.Frames(1);
    EXPECT_EQ(home.list->rowObjects().size(), objects) << "no row object is made while scrolling";
    ASSERT_NE(home.list->RowObject(61), nullptr);
    EXPECT_FLOAT_EQ(home.list->RowObject(61)->GetComponent<RectTransform>()->anchoredPosition().y, 61 * h);
    EXPECT_NE(home.Button(305), nullptr);
    EXPECT_EQ(home.Button(3), nullptr);
    // Far past the end the list rests one row beyond its last row; the rows past it are hidden.
    home.list->SetScrollOffset(1000 * h);
    home.h.Frames(1);
    EXPECT_LE(home.list->scrollOffset(), 120 * h);
    EXPECT_NE(home.Button(600), nullptr);
    EXPECT_EQ(home.list->totalItemCount, 120);
}

TEST(LevelList, PressingALevelOpensItAndALockedOneDoesNothing) {
    Home home(12);
    home.h.Click(home.Button(13)->button->gameObject);
    home.h.Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start") << "a locked level does not open";
    home.h.Click(home.Button(9)->button->gameObject);
    ASSERT_TRUE(home.h.RunUntil([] { return GameControll::instane.get() && !GameControll::instane->keys.empty(); }, 2));
    EXPECT_EQ(GameConfig::levelPlaying, 9);
}

// A tap on a locked level shakes its tile and plays the short locked sound; nothing opens.
TEST(LevelList, ATapOnALockedLevelShakesItWithASound) {
    Home home(12);
    std::vector<std::string> played;
    static std::vector<std::string>* sink = nullptr;
    sink = &played;
    ControlSound::onPlay = [](const char* s) { sink->push_back(s); };
    Transform* tile = home.Button(13)->button->transform;
    home.h.Click(tile->gameObject);
    home.h.Frames(3);
    EXPECT_NE(tile->localPosition().x, 0) << "shaking";
    EXPECT_EQ(std::count(played.begin(), played.end(), std::string("locked")), 1);
    home.h.Seconds(0.6f);
    EXPECT_EQ(tile->localPosition().x, 0) << "at rest again";
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    home.h.Click(home.Button(9)->button->gameObject);
    home.h.Frames(1);
    EXPECT_EQ(std::count(played.begin(), played.end(), std::string("locked")), 1) << "an open level is no locked tap";
    ControlSound::onPlay = nullptr;
}

// The mouse wheel scrolls the list half a row a notch; away from the newest level a button
// appears that glides the list back to it.
TEST(LevelList, TheWheelScrollsAndAButtonBringsTheNewestLevelBack) {
    Home home(40);
    const float h = home.list->itemSize(), start = home.list->scrollOffset();
    ASSERT_FLOAT_EQ(start, home.list->LevelPlayingOffset());
    GameObject* newest = GameObject::FindIncludingInactive("ButtonNewest");
    ASSERT_NE(newest, nullptr);
    EXPECT_FALSE(newest->activeSelf()) << "not while the newest level is in view";
    ScreenRect view = GameObject::Find("LevelList")->GetComponent<RectTransform>()->screenRect();
    Input::InjectPointerMove(view.center());
    Input::InjectScroll({0, 2});
    home.h.Frames(1);
    EXPECT_NEAR(home.list->scrollOffset(), start + h, 0.5f) << "two notches away from the user: one row up";
    Input::InjectScroll({0, -10});
    home.h.Frames(2);
    EXPECT_NEAR(home.list->scrollOffset(), start - 4 * h, 0.5f);
    ASSERT_TRUE(newest->activeSelf());
    home.h.Click(newest);
    ASSERT_TRUE(home.h.RunUntil([&] { return home.list->scrollOffset() == start; }, 2));
    home.h.Frames(2);
    EXPECT_FALSE(newest->activeSelf());
    EXPECT_NE(home.Button(40), nullptr);
}

// Rows are recycled in any drawing order: the path between two rows never reaches a tile, so
// no row draws its path over another row's lock (51 and 101 sit at such joints).
TEST(LevelList, ThePathNeverCoversATile) {
    Home home(1);
    for (float offset : {0.0f, 9.0f, 19.0f, 60.0f}) {
        home.list->SetScrollOffset(offset * home.list->itemSize());
        home.h.Frames(1);
        std::vector<ScreenRect> tiles, links;
        for (GameObject* row : home.list->rowObjects()) {
            if (!row->activeSelf()) continue;
            auto* item = row->GetComponent<DynamicScrollViewItemExample>();
            for (SelectLevel* s : item->selectLevel) tiles.push_back(s->GetComponent<RectTransform>()->screenRect());
            for (GameObject* link : {item->linkLeft, item->linkRight})
                if (link->activeSelf()) links.push_back(link->GetComponent<RectTransform>()->screenRect());
        }
        ASSERT_FALSE(links.empty());
        for (const ScreenRect& l : links)
            for (const ScreenRect& t : tiles) {
                const float e = 0.5f;  // pixels: touching is no overlap
                bool overlap = l.x < t.x + t.w - e && t.x < l.x + l.w - e && l.y < t.y + t.h - e && t.y < l.y + l.h - e;
                EXPECT_FALSE(overlap) << "a link at " << l.x << "," << l.y << " over a tile at " << t.x << "," << t.y;
            }
    }
}

// Every 25th level is a boss: marked on its tile and beside the title while it is played.
TEST(LevelList, BossLevelsAreMarkedOnTheirTileAndInPlay) {
    Home home(30);
    for (int level : {24, 25, 26, 50}) {
        SelectLevel* s = home.Button(level);
        ASSERT_NE(s, nullptr) << level;
        EXPECT_EQ(s->transform->Find("button")->Find("boss")->gameObject->activeSelf(), level % 25 == 0) << level;
    }
    home.Button(25)->Level();  // as its button does
    ASSERT_TRUE(home.h.RunUntil([] { return GameControll::instane.get() && !GameControll::instane->keys.empty(); }, 2));
    home.h.Frames(2);
    EXPECT_TRUE(GameObject::FindIncludingInactive("bossBadge")->activeSelf());
    EXPECT_TRUE(GameObject::FindIncludingInactive("bossCallout")->activeSelf()) << "called out at the start";
    home.h.Seconds(3);
    EXPECT_FALSE(GameObject::FindIncludingInactive("bossCallout")->activeSelf()) << "then gone";
    EXPECT_TRUE(GameObject::FindIncludingInactive("bossBadge")->activeSelf());
}

// A play left with the app closed resumes from the home screen's Play, for the bot as well.
TEST(HomeBinary, PlayResumesTheSavedGame) {
    std::string dir = MakeTempDir();
    std::string out, err;
    // A player who has reached level 3 (only an unlocked level's save is resumed).
    ASSERT_TRUE(PlayerPrefs::Open(dir + "/prefs.sqlite3"));
    PlayerPrefs::SetInt("b", 3);
    PlayerPrefs::Close();
    ASSERT_EQ(RunBinary({"--headless", "--level", "3", "--seconds", "2", "--data-dir", dir}, &out, &err), 0) << err;
    ASSERT_EQ(RunBinary({"--headless", "--bot", "--seed", "3", "--data-dir", dir}, &out, &err), 0) << err;
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(^\{"level": 3, )"))) << out;
}

// A level from the list over a saved game that has made progress asks first; No keeps the
// list and the saved game, Yes (or nothing to lose) opens the level.
TEST(LevelList, ReplayOverASavedGameAsksFirst) {
    Home home(12, {{"j", 1}, {"e", 11}, {"d", 240}, {"moveTime", 3}});
    GameObject* ask = home.h.Find("panelConfirmReplay");
    home.h.Click(home.Button(7)->button->gameObject);
    home.h.Frames(2);
    ASSERT_TRUE(ask->activeSelf());
    EXPECT_EQ(ask->GetComponent<ConfirmReplay>()->question->text(),
              "Play level 7 from the start?\nYour game on level 11 will be lost");
    EXPECT_EQ(BackDeviceStart::status, 5);
    home.h.BackKey();  // the back key is its No
    home.h.Frames(2);
    EXPECT_FALSE(ask->activeSelf());
    EXPECT_FALSE(home.h.Find("panelOutGame")->activeSelf());
    EXPECT_EQ(BackDeviceStart::status, 0);
    EXPECT_EQ(home.h.PrefInt("j"), 1);
    home.h.Click(home.Button(7)->button->gameObject);
    home.h.Seconds(0.5f);
    home.h.Click(ask->GetComponent<ConfirmReplay>()->butYes);
    ASSERT_TRUE(home.h.RunUntil([] { return GameControll::instane.get() && GameControll::instane->boardLaidOut; }, 2));
    EXPECT_EQ(GameConfig::levelPlaying, 7);
}

TEST(LevelList, ASavedGameWithoutATurnIsReplacedWithoutAsking) {
    Home home(12, {{"j", 1}, {"e", 11}, {"d", 0}, {"moveTime", 0}});
    home.h.Click(home.Button(7)->button->gameObject);
    ASSERT_TRUE(home.h.RunUntil([] { return GameControll::instane.get() && GameControll::instane->boardLaidOut; }, 2));
    EXPECT_EQ(GameConfig::levelPlaying, 7);
}
