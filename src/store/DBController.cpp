#include "store/DBController.h"

namespace {
constexpr int kSkipTrackLevels = 600;     // one entry per level, 1 to 600
constexpr int kLevelCompleteFlags = 3000;
constexpr int kMilestoneStep = 100;       // milestone levels 100, 200, ... 600
}  // namespace

void DBController::Initializing() {
    CheckDependency(DBKey::FIRST_INSTALL, [this](const char*) { SetFIRST_INSTALL(true); });
    CheckDependency(DBKey::GAME_PLAY_NUM, [this](const char*) { SetGAME_PLAY_NUM(0); });
    CheckDependency(DBKey::SKIP_LEVEL_TRACK, [this](const char*) {
        SkipLevelTrack track;
        for (int level = 1; level <= kSkipTrackLevels; ++level) track.skipLevels.push_back({level, false});
        SetSKIP_LEVEL_TRACK(track);
    });
    CheckDependency(DBKey::LEVEL_COMPLETE, [this](const char*) {
        LevelComplete lc;
        LevelInfo info;
        info.levelCompleted.assign(kLevelCompleteFlags, false);
        lc.levelInfo.push_back(info);
        SetLEVEL_COMPLETE(lc);
    });
    CheckDependency(DBKey::LEVEL_PASS_SINGULAR, [this](const char*) {
        LevelPassSingular passes;
        for (int level = kMilestoneStep; level <= 6 * kMilestoneStep; level += kMilestoneStep)
            passes.levelPasses.push_back({level, false});
        SetLEVEL_PASS_SINGULAR(passes);
    });
    CheckDependency(DBKey::MUSIC_STATUS, [this](const char*) { SetMUSIC_STATUS(true); });
    CheckDependency(DBKey::SOUND_STATUS, [this](const char*) { SetSOUND_STATUS(true); });
    CheckDependency(DBKey::COIN, [this](const char*) { SetCOIN(0); });
    Load();
}

void DBController::Load() {
    gamePlay = PlayerPrefs::GetInt(DBKey::GAME_PLAY_NUM);
    levelComplete = JsonUtility::FromJson<LevelComplete>(PlayerPrefs::GetString(DBKey::LEVEL_COMPLETE));
    skipLevelTrack = JsonUtility::FromJson<SkipLevelTrack>(PlayerPrefs::GetString(DBKey::SKIP_LEVEL_TRACK));
    levelPassSingular =
        JsonUtility::FromJson<LevelPassSingular>(PlayerPrefs::GetString(DBKey::LEVEL_PASS_SINGULAR));
    musicStatus = PlayerPrefs::GetInt(DBKey::MUSIC_STATUS) == 1;
    soundStatus = PlayerPrefs::GetInt(DBKey::SOUND_STATUS) == 1;
    coin = PlayerPrefs::GetInt(DBKey::COIN);
    firstInstall = PlayerPrefs::GetInt(DBKey::FIRST_INSTALL) == 1;
}
