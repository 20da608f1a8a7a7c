// The game's stored values: defaults, stored forms, the single instance and its scene life.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Resources.h"
#include "store/DBController.h"
#include "store/Levels.h"
#include "support/Harness.h"

namespace {
// Gives each test a prefs file in a directory of its own, so a test starts with no stored keys and
// can count on the defaults being written afresh.
struct StoreFixture : ::testing::Test {
    std::string dir;
    void SetUp() override {
        dir = MakeTempDir();
        Engine::Boot();
        ASSERT_TRUE(PlayerPrefs::Open(dir + "/prefs.sqlite3"));
    }
    void TearDown() override {
        // GoogleTest runs this even when SetUp fails. The prefs file is closed before its
        // directory is removed.
        Engine::Shutdown();
        SceneManager::ClearRegistry();
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
    // The type column, as `sqlite3` shows it.
    static std::string StoredType(const std::string& key) {
        // Opens a second, read-only connection to the same file, so it sees what PlayerPrefs has
        // committed and not a value held in memory. The result is empty when the file can't be
        // opened or the key has no row.
        sqlite3* db = nullptr;
        std::string type;
        if (sqlite3_open_v2(PlayerPrefs::Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT type FROM prefs WHERE key = ?", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The text belongs to the statement and is gone after the finalize, so it is copied
            // into the string first.
            if (sqlite3_step(st) == SQLITE_ROW) type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        // SQLite hands back a handle even when opening fails, so the close is needed on both
        // paths.
        sqlite3_close(db);
        return type;
    }
};
}  // namespace

TEST_F(StoreFixture, FreshInstallWritesTheEightDefaults) {
    // The first call makes the controller, and its set-up writes the defaults checked below.
    // Anything a test wants to find already stored has to be written before this call.
    DBController* db = DBController::Instance();
    EXPECT_TRUE(db->FIRST_INSTALL());
    EXPECT_TRUE(db->MUSIC_STATUS());
    EXPECT_TRUE(db->SOUND_STATUS());
    EXPECT_EQ(db->GAME_PLAY_NUM(), 0);
    struct Expect {
        const char* key;
        const char* type;
    };
    // The three booleans are expected as "int", since they are stored as 0 or 1, and the
    // structured values as "string", since they are stored as JSON.
    for (auto [key, type] :
         {Expect{"FIRST_INSTALL", "int"}, Expect{"GAME_PLAY_NUM", "int"}, Expect{"LEVEL_COMPLETE", "string"},
          Expect{"MUSIC_STATUS", "int"}, Expect{"SOUND_STATUS", "int"}, Expect{"COIN", "int"},
          Expect{"SKIP_LEVEL_TRACK", "string"}, Expect{"LEVEL_PASS_SINGULAR", "string"}}) {
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_EQ(StoredType(key), type) << key;
    }
    const auto& track = db->SKIP_LEVEL_TRACK().skipLevels;
    ASSERT_EQ(track.size(), 600u);
    EXPECT_EQ(track.front().level, 1);
    EXPECT_EQ(track.back().level, 600);
    std::string passes = PlayerPrefs::GetString("LEVEL_PASS_SINGULAR");
    // Compares the whole text, so a change in field order, spacing or the 100-level steps shows up
    // as a change of the stored format.
    EXPECT_EQ(passes,
              "{\"levelPasses\":[{\"levelPass\":100,\"isPushSingular\":false},{\"levelPass\":200,"
              "\"isPushSingular\":false},{\"levelPass\":300,\"isPushSingular\":false},{\"levelPass\":400,"
              "\"isPushSingular\":false},{\"levelPass\":500,\"isPushSingular\":false},{\"levelPass\":600,"
              "\"isPushSingular\":false}]}");
    // A search backwards from position 0 can match only at the start, so this is a "starts with"
    // test. The full text has 600 entries and is too long to spell out.
    EXPECT_EQ(PlayerPrefs::GetString("SKIP_LEVEL_TRACK").rfind("{\"skipLevels\":[{\"level\":1,\"skip\":false},", 0),
              0u);
    ASSERT_EQ(db->LEVEL_COMPLETE().levelInfo.size(), 1u);
    EXPECT_EQ(db->LEVEL_COMPLETE().levelInfo[0].levelCompleted.size(), 3000u);
}

TEST_F(StoreFixture, ExistingValuesAreNeverReplacedAndOnlyOneIsTrue) {
    // Stored before the controller exists, so its set-up meets keys that are already there and
    // must leave them alone.
    PlayerPrefs::SetInt("MUSIC_STATUS", 2);
    PlayerPrefs::SetInt("SOUND_STATUS", 0);
    PlayerPrefs::SetInt("GAME_PLAY_NUM", 41);
    DBController* db = DBController::Instance();
    EXPECT_FALSE(db->MUSIC_STATUS());  // 2 is not 1
    // Reading the flag as false must not rewrite the stored 2; only the setter below replaces it.
    EXPECT_EQ(PlayerPrefs::GetInt("MUSIC_STATUS"), 2);
    EXPECT_FALSE(db->SOUND_STATUS());
    EXPECT_EQ(db->GAME_PLAY_NUM(), 41);
    db->SetMUSIC_STATUS(false);
    EXPECT_EQ(PlayerPrefs::GetInt("MUSIC_STATUS"), 0);
    EXPECT_EQ(StoredType("MUSIC_STATUS"), "int");
}

TEST_F(StoreFixture, SaveChoosesTheStoredFormByType) {
    DBController::Save("i", 5);
    DBController::Save("s", std::string("text"));
    DBController::Save("t", true);
    // 2.75 has an exact binary form, so the equality check below needs no tolerance.
    DBController::Save("f", 2.75f);
    DBController::Save("r", SkipLevel{3, true});
    EXPECT_EQ(StoredType("i"), "int");
    EXPECT_EQ(StoredType("s"), "string");
    EXPECT_EQ(StoredType("t"), "int");
    EXPECT_EQ(PlayerPrefs::GetInt("t"), 1);
    EXPECT_EQ(StoredType("f"), "float");
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.75f);
    EXPECT_EQ(PlayerPrefs::GetString("r"), "{\"level\":3,\"skip\":true}");
}

TEST_F(StoreFixture, InstanceIsMadeOnDemandAndDiesWithItsScene) {
    // Both scenes are built empty, so a controller can only come from the call to Instance.
    SceneManager::Register(1, "Play", [] {});
    SceneManager::Register(2, "Start", [] {});
    SceneManager::LoadSceneNow(1);
    DBController* first = DBController::Instance();
    EXPECT_EQ(first->gameObject->name, "Controller");
    EXPECT_EQ(DBController::Instance(), first);
    Weak<DBController> weak(first);
    PlayerPrefs::SetInt("COIN", 9);  // written behind its back: the next scene's copy reloads
    // The load is only requested here and takes effect during the frame below. After that frame
    // the first pointer dangles, which is why the test asks the weak handle instead.
    SceneManager::LoadScene(2);
    Engine::Frame(1 / 60.f);
    EXPECT_FALSE(weak);
    EXPECT_EQ(DBController::Instance()->COIN(), 9);
}

TEST_F(StoreFixture, ASecondControllerDestroysItselfAfterItsOwnSetUp) {
    GameObject* keep = GameObject::Create("db");
    // Marked to outlive scene loads and placed by hand, so Instance has to find this controller
    // and not make one on demand.
    keep->AddComponent<DBController>()->dontDestroyOnLoad = true;
    DBController* original = DBController::Instance();
    EXPECT_EQ(original->gameObject, keep);
    // The original has already written COIN. Deleting it means that its return can only be the
    // work of the second controller's set-up.
    PlayerPrefs::DeleteKey("COIN");
    GameObject* dup = GameObject::Create("dup");
    auto* copy = dup->AddComponent<DBController>();
    EXPECT_TRUE(PlayerPrefs::HasKey("COIN"));  // its set-up ran before it went
    Weak<GameObject> dupHandle(dup);
    // Destruction is carried out by the frame, not inside AddComponent, so the handle is checked
    // only afterwards and the copy must not be used from here on.
    Engine::Frame(1 / 60.f);
    EXPECT_FALSE(dupHandle);
    EXPECT_EQ(DBController::Instance(), original);
    (void)copy;
}

// "b" in every form SQLite may hold (a hand edit, another program) reads as its number; a
// value that is no number is kept aside and never lost; a win never lowers what was stored.
TEST_F(StoreFixture, UnlockedLevelReadsEveryStoredFormOfItsNumber) {
    Resources::SetAssetsDir(std::string(BV_SOURCE_DIR) + "/assets");
    Levels::CountMaps();
    // The expected readings and log texts below are written for a last level of 600, so the test
    // stops here if the maps counted differ.
    ASSERT_EQ(Levels::Last(), 600);
    struct Case {
        const char* name;
        const char* type;
        const char* value;  // an SQL literal
        int reads;          // the unlocked level read
        // A win of level 1 unlocks level 2, and the higher of that and the level read is kept: 7
        // stays 7, while 1 becomes 2.
        int afterWin;       // read after a win of level 1
        const char* says;   // in the log ("" nothing)
        bool keptAside = false;
    };
    // The type column and the value's real form may disagree, as in "text under int", and the
    // number still counts. Fractions are cut off, so 7.9 reads as 7. The twenty-digit text first
    // stops at the largest 64-bit integer and is then limited to 600.
    const Case cases[] = {
        {"integer", "int", "7", 7, 7, ""},
        {"real", "float", "7.0", 7, 7, ""},
        {"text under int", "int", "'7'", 7, 7, ""},
        {"text with spaces", "string", "' 7 '", 7, 7, ""},
        {"real with a fraction", "float", "7.9", 7, 7, ""},
        {"text in exponent form", "string", "'1e2'", 100, 100, ""},
        {"past the int range", "int", "3000000000", 600, 600,
         "stored unlocked level \"b\": 3000000000 is outside 1..600; using 600"},
        {"text past the int range", "string", "'99999999999999999999'", 600, 600,
         "stored unlocked level \"b\" = '99999999999999999999': 9223372036854775807 is outside 1..600; using 600"},
        {"zero", "int", "0", 1, 2, "stored unlocked level \"b\": 0 is outside 1..600; using 1"},
        {"word", "string", "'seven'", 1, 2,
         "stored unlocked level \"b\" = 'seven' is not a number; kept aside as \"b.broken-", true},
        {"blob", "int", "X'07'", 1, 2, "stored unlocked level \"b\" = X'07' is not a number; kept aside as", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(PlayerPrefs::Path().c_str(), &raw), SQLITE_OK);
            // The cases share one prefs file. The pattern also removes a "b.broken-" key left by
            // an earlier case, which would otherwise be taken for this case's own.
            std::string sql = std::string("DELETE FROM prefs WHERE key LIKE 'b%'; INSERT INTO prefs VALUES('b', '") +
                              c.type + "', " + c.value + ")";
            ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
            sqlite3_close(raw);
        }
        // Cleared after the row is planted and just before the read, because a sound value must
        // leave the log completely empty.
        Log::ClearRecent();
        EXPECT_EQ(Levels::Unlocked(), c.reads);
        std::string log;
        for (const std::string& line : Log::Recent()) log += line + "\n";
        if (*c.says)
            EXPECT_NE(log.find(c.says), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
        // This win also runs on the values that were limited or kept aside, so it shows that
        // recording works after a bad read.
        Levels::RecordUnlock(1);
        EXPECT_EQ(Levels::Unlocked(), c.afterWin);
        std::string aside;
        {
            sqlite3* raw = nullptr;
            sqlite3_open(PlayerPrefs::Path().c_str(), &raw);
            sqlite3_exec(
                raw, "SELECT key FROM prefs WHERE key LIKE 'b.broken-%'",
                [](void* o, int, char** v, char**) {
                    *static_cast<std::string*>(o) = v[0];
                    // Zero tells SQLite to carry on; any other value would abort the query.
                    return 0;
                },
                &aside, nullptr);
            sqlite3_close(raw);
        }
        EXPECT_EQ(!aside.empty(), c.keptAside) << aside;
        if (c.keptAside) {
            // The stored form is given back as an SQL literal, quotes or X'' included, so it
            // compares directly with the text that was inserted.
            EXPECT_EQ(PlayerPrefs::GetNumber(aside).stored, c.value) << "the value kept aside is the one stored";
        }
        // A win below what was stored leaves it as it was, in its own form.
        if (c.afterWin == c.reads) {
            // Limiting happens only in the reading: 3000000000 reads as 600 but is still
            // 3000000000 in the file after the win.
            EXPECT_EQ(PlayerPrefs::GetNumber("b").stored, c.value);
        }
    }
}
