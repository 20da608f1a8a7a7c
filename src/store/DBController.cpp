/*
 * Gives each missing key its default, then fills the members that the getters answer from. Keys
 * are tested one by one, so a store holding only some of them keeps those and gains the rest.
 * Numbers and switches are read directly, while the three records are JSON and pass through
 * LoadRecord, which can write a default back. Load must come after the defaults, since it reads
 * everything from the store.
 */
#include "store/DBController.h"

#include "platform/core/Log.h"

namespace {
constexpr int kSkipTrackLevels = 600;  // one entry per level, 1 to 600
constexpr int kLevelCompleteFlags = 3000;
constexpr int kMilestoneStep = 100;  // milestone levels 100, 200, ... 600

SkipLevelTrack DefaultSkipTrack() {
    SkipLevelTrack track;
    // Entries are in level order: level n is at index n - 1.
    for (int level = 1; level <= kSkipTrackLevels; ++level) track.skipLevels.push_back({level, false});
    return track;
}
LevelComplete DefaultLevelComplete() {
    LevelComplete lc;
    // The list gets a single LevelInfo, which holds all 3000 flags, each false.
    LevelInfo info;
    info.levelCompleted.assign(kLevelCompleteFlags, false);
    lc.levelInfo.push_back(info);
    return lc;
}
LevelPassSingular DefaultPasses() {
    LevelPassSingular passes;
    for (int level = kMilestoneStep; level <= 6 * kMilestoneStep; level += kMilestoneStep)
        passes.levelPasses.push_back({level, false});
    return passes;
}
}  // namespace

void DBController::Initializing() {
    // A first start writes every default: one transaction, one write to disk, all or none.
    PlayerPrefs::Transaction t;
    CheckDependency(DBKey::FIRST_INSTALL, [this](const char*) { SetFIRST_INSTALL(true); });
    // Adding 0 makes the count only where there is none: a second process starting beside this
    // one may have counted a play since HasKey looked.
    CheckDependency(DBKey::GAME_PLAY_NUM, [](const char* key) { PlayerPrefs::AddInt(key, 0); });
    CheckDependency(DBKey::SKIP_LEVEL_TRACK, [this](const char*) { SetSKIP_LEVEL_TRACK(DefaultSkipTrack()); });
    CheckDependency(DBKey::LEVEL_COMPLETE, [this](const char*) { SetLEVEL_COMPLETE(DefaultLevelComplete()); });
    CheckDependency(DBKey::LEVEL_PASS_SINGULAR, [this](const char*) { SetLEVEL_PASS_SINGULAR(DefaultPasses()); });
    CheckDependency(DBKey::MUSIC_STATUS, [this](const char*) { SetMUSIC_STATUS(true); });
    CheckDependency(DBKey::SOUND_STATUS, [this](const char*) { SetSOUND_STATUS(true); });
    CheckDependency(DBKey::COIN, [this](const char*) { SetCOIN(0); });
    t.Commit();
    // Needed on every start: a key that already exists runs no setter, so its member would
    // otherwise keep its initial value.
    Load();
}

void DBController::Load() {
    gamePlay = PlayerPrefs::GetInt(DBKey::GAME_PLAY_NUM);
    LoadRecord(DBKey::LEVEL_COMPLETE, levelComplete, DefaultLevelComplete);
    LoadRecord(DBKey::SKIP_LEVEL_TRACK, skipLevelTrack, DefaultSkipTrack);
    LoadRecord(DBKey::LEVEL_PASS_SINGULAR, levelPassSingular, DefaultPasses);
    // Save writes a bool as 1 or 0; a stored number other than 1 reads as off.
    musicStatus = PlayerPrefs::GetInt(DBKey::MUSIC_STATUS) == 1;
    soundStatus = PlayerPrefs::GetInt(DBKey::SOUND_STATUS) == 1;
    coin = PlayerPrefs::GetInt(DBKey::COIN);
    firstInstall = PlayerPrefs::GetInt(DBKey::FIRST_INSTALL) == 1;
}

template <class R>
void DBController::LoadRecord(const char* key, R& into, R (*makeDefault)()) {
    // Decoded into a fresh record, so a text that fails halfway leaves nothing of itself in the
    // member.
    R record{};
    if (JsonUtility::FromJsonOverwrite(PlayerPrefs::GetString(key), record)) {
        into = std::move(record);
        return;
    }
    Log::Warning(std::string("stored ") + key + " does not decode; its default is used and written back");
    into = makeDefault();
    // Runs after the first-start transaction has been committed, so the repair is a write of its
    // own.
    Save(key, into);
}

void DBController::CountGamePlay() {
    PlayerPrefs::AddInt(DBKey::GAME_PLAY_NUM, 1);
    // Read back instead of adding 1 to the member, so plays counted by another process show up
    // here too.
    gamePlay = PlayerPrefs::GetInt(DBKey::GAME_PLAY_NUM);
}
