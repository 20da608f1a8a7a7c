// Long play in one process: the bot plays level after level from the home screen, the app
// opened again for each (continues taken, a lost level skipped with the end panel's skip), with memory flat and every
// pool bounded. BV_LONG_PLAY=N plays N levels (200 for the full run); the default keeps the test short.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Bot.h"
#include "pieces/ObjectPooler.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "screens/ControlEndgame.h"
#include "services/MoreAppController.h"
#include "store/DataString.h"
#include "support/Harness.h"

namespace {
long RssKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void CloseMoreGames() {
    MoreAppController* more = MoreAppController::instance.get();
    if (more && more->SmartMoreApp && more->SmartMoreApp->activeSelf()) more->HideSmartMoreApp();
}

constexpr int kPoolBound = 400;  // objects in any one pool: the grid, the balls, their effects
}  // namespace

TEST(LongPlay, LevelAfterLevelInOneProcessStaysFlat) {
    const char* env = std::getenv("BV_LONG_PLAY");
    const int levels = env ? std::atoi(env) : 60;
    const int early = std::min(20, std::max(1, levels / 3));  // RSS measured here and at the end
    GameHarness h;
    long rssEarly = 0, rssEnd = 0;
    int won = 0, skipped = 0, biggestPool = 0;
    for (int played = 1; played <= levels; ++played) {
        // The app opened again on the same data: its bot presses Play, the next unlocked level.
        h.Reopen({"--bot", "--bot-continue"});
        const int before = h.PrefInt(DataString::levelUnlock, 1);
        // The cross-promotion panel that may open over a play is closed, as a player would.
        ASSERT_TRUE(h.RunUntil([] { return CloseMoreGames(), Bot::finished; }, 1300))
            << "level " << before << " never ended";
        for (ObjectPooler* pool : FindObjectsOfType<ObjectPooler>(true))
            biggestPool = std::max(biggestPool, pool->Count());
        if (Bot::resultJson.find("\"won\"") != std::string::npos) {
            ++won;
        } else {
            // Lost or out of time: skipped, as the end panel's skip does after its video.
            auto panels = FindObjectsOfType<ControlEndgame>(true);
            ASSERT_FALSE(panels.empty()) << Bot::resultJson;
            panels[0]->gameObject->SetActive(true);
            panels[0]->ButtonSkip();
            ASSERT_TRUE(h.RunUntil([&] { return h.PrefInt(DataString::levelUnlock, 1) > before; }, 120))
                << "the skip of level " << before << " did not unlock the next";
            ++skipped;
        }
        EXPECT_GT(h.PrefInt(DataString::levelUnlock, 1), before);
        if (played == early) rssEarly = RssKb();
        rssEnd = RssKb();
    }
    std::printf("levels %d: won %d, skipped %d; RSS %ld kB at level %d, %ld kB at level %d; largest pool %d\n", levels,
                won, skipped, rssEarly, early, rssEnd, levels, biggestPool);
    EXPECT_LE(biggestPool, kPoolBound);
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer holds freed memory back (its quarantine) and leaks are its own check.
    return;
#endif
    // Flat: what later levels add is at most what their larger pools and texts need.
    EXPECT_LT(rssEnd - rssEarly, 64 * 1024) << "RSS grew from " << rssEarly << " kB to " << rssEnd << " kB";
}
