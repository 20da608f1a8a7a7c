// The saved game as a file: what two runs of the binary leave in the store, and a save
// interrupted by a kill, many times over.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "play/PlayFixture.h"
#include "store/DataString.h"

namespace {
std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The tokens of one map section as the file lists them, joined by single commas.
std::string SectionAsSaved(const std::string& section) {
    std::string out, token;
    auto flush = [&] {
        size_t a = token.find_first_not_of(" \t\r\n"), b = token.find_last_not_of(" \t\r\n");
        if (a != std::string::npos) out += (out.empty() ? "" : ",") + token.substr(a, b - a + 1);
        token.clear();
    };
    for (char c : section) {
        if (c == ',')
            flush();
        else
            token += c;
    }
    flush();
    return out;
}

std::string Zeros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "0,";
    return s;
}

// Every stored key with its type, as `sqlite3 prefs.sqlite3 'select key, type from prefs'` shows.
std::map<std::string, std::string> StoredKeys(const std::string& file) {
    std::map<std::string, std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, type FROM prefs", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            keys[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return keys;
}
}  // namespace

TEST(SavedGameFile, TwoRunsOfTheBinaryStartThenResume) {
    std::string dir = MakeTempDir();
    std::string err;
    // A player who has reached level 7 (only an unlocked level's save is resumed).
    ASSERT_TRUE(PlayerPrefs::Open(dir + "/prefs.sqlite3"));
    PlayerPrefs::SetInt("b", 7);
    PlayerPrefs::Close();
    ASSERT_EQ(RunBinary({"--headless", "--level", "7", "--seconds", "2", "--data-dir", dir}, nullptr, &err), 0) << err;

    std::map<std::string, std::string> want = {{"FIRST_INSTALL", "int"},
                                               {"GAME_PLAY_NUM", "int"},
                                               {"LEVEL_COMPLETE", "string"},
                                               {"MUSIC_STATUS", "int"},
                                               {"SOUND_STATUS", "int"},
                                               {"COIN", "int"},
                                               {"SKIP_LEVEL_TRACK", "string"},
                                               {"LEVEL_PASS_SINGULAR", "string"},
                                               {"b", "int"},
                                               {"1", "int"},
                                               {"e", "int"},
                                               {"d", "int"},
                                               {"f", "int"},
                                               {"g", "int"},
                                               {"h", "string"},
                                               {"i", "string"},
                                               {"j", "int"},
                                               {"m", "float"},
                                               {"n", "float"},
                                               {"o", "int"},
                                               {"moveTime", "int"}};
    want.insert({{"undoState", "int"}, {"undoPoint", "string"}});  // the undo's own keys, saved with the game
    EXPECT_EQ(StoredKeys(dir + "/prefs.sqlite3"), want);

    ASSERT_TRUE(PlayerPrefs::Open(dir + "/prefs.sqlite3"));
    EXPECT_EQ(PlayerPrefs::GetInt("GAME_PLAY_NUM"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("FIRST_INSTALL"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("MUSIC_STATUS"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("1"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("e"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("m"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("n"), -5.445f);
    // The board strings are the map's cells from the highest index down: the 72 zeros, then
    // the map's tokens in the order the file lists them.
    std::string map = ReadFile(std::string(BV_SOURCE_DIR) + "/assets/mapdata7.txt");
    size_t dot = map.find('.');
    ASSERT_NE(dot, std::string::npos);
    std::string h1 = PlayerPrefs::GetString("h"), i1 = PlayerPrefs::GetString("i");
    EXPECT_EQ(h1, Zeros(72) + SectionAsSaved(map.substr(0, dot)));
    EXPECT_EQ(i1, Zeros(72) + SectionAsSaved(map.substr(dot + 1)));
    PlayerPrefs::Close();

    // No level chosen (Play on the home screen): the second run lays the saved board out again
    // and saves it once more, now with the 72 zeros of the restore's own parse on top.
    { PlayWorld second(0, 7, dir); }
    ASSERT_TRUE(PlayerPrefs::Open(dir + "/prefs.sqlite3"));
    EXPECT_EQ(PlayerPrefs::GetInt("e"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("GAME_PLAY_NUM"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("h"), Zeros(72) + h1);
    EXPECT_EQ(PlayerPrefs::GetString("i"), Zeros(72) + i1);
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

// A child saves over and over, each save carrying one counter in every key; the parent kills
// it at random moments and each time finds one whole save, never a mix of two.
TEST(SavedGameFile, AKillInTheMiddleOfASaveLeavesOneWholeSave) {
    TestAssets assets;
    assets.Map(1, {"1,1,1,1,1,1,1,1,1"}, {"5,5,5,5,5,5,5,5,5"});
    std::string data = MakeTempDir();
    {
        PlayWorld first(1, 7, data, assets.dir());  // the level start's save
    }
    std::mt19937 rng(11);
    int checked = 0;
    for (int round = 0; round < 25; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            PlayWorld w(0, 7, data, assets.dir());  // resumes the saved game
            GameControll* gc = w.gc();
            for (int k = 1000 + round * 100000;; ++k) {
                GameControll::totalBall = k;
                gc->score = k;
                gc->moveTime = k;
                gc->posBallFirst = {float(k % 1000) / 4.0f, -5.445f};
                gc->values[0] = k;
                gc->SaveResumable();
                // Ready once a save of the loop is kept: on a busy disk the first one alone
                // could outlast the parent's wait, and the round would check nothing.
                if (k == 1000 + round * 100000 && write(ready[1], "x", 1) != 1) _exit(3);
            }
        }
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1) << "the child did not start";
        close(ready[0]);
        usleep(useconds_t(std::uniform_int_distribution<int>(2000, 40000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_TRUE(PlayerPrefs::Open(data + "/prefs.sqlite3"));
        int k = PlayerPrefs::GetInt("moveTime");
        EXPECT_EQ(PlayerPrefs::GetInt("j"), 1);
        // A save of the loop, never the resume's own save from before it (its moveTime is below
        // 1000 or, from round 10 on, the resumed count held at kMaxMoveTime).
        EXPECT_TRUE(k >= 1000 + round * 100000) << "round " << round << ": the loop's first save was lost";
        if (k >= 1000 + round * 100000) {
            ++checked;
            EXPECT_EQ(PlayerPrefs::GetInt("f"), k);
            EXPECT_EQ(PlayerPrefs::GetInt("d"), k);
            EXPECT_EQ(PlayerPrefs::GetFloat("m"), float(k % 1000) / 4.0f);
            std::string i = PlayerPrefs::GetString("i");
            EXPECT_EQ(i.substr(i.rfind(',') + 1), std::to_string(k)) << "cell 0 of another save";
        }
        // Whatever survived must resume: the next child lays it out again.
        PlayerPrefs::Close();
    }
    EXPECT_EQ(checked, 25);
    std::filesystem::remove_all(data);
}

TEST(SavedGameFile, APlayLostAtTheBottomLineIsNotResumed) {
    TestAssets assets;
    Rows codes = EmptyRows(4) + Rows{"1,1,1,1,1,1,1,1,1"} + EmptyRows(4);
    Rows numbers = EmptyRows(4) + Rows{"99,99,99,99,99,99,99,99,99"} + EmptyRows(4);
    assets.Map(1, codes, numbers);
    std::string data = MakeTempDir();
    PlayWorld w(1, 7, data, assets.dir());
    Bot::acceptContinue = false;
    Bot::Spawn();
    ASSERT_TRUE(w.RunUntil([] { return Bot::finished; }, 600));
    ASSERT_GT(PlayerPrefs::GetInt("moveTime"), 0) << "the lost play had advanced";
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 0);

    w.Reopen(0);  // closed with the end panel showing, opened again from home
    EXPECT_EQ(GameConfig::levelPlaying, 1);
    EXPECT_EQ(w.gc()->moveTime, 0) << "laid out from the map, not from the saved play";
    EXPECT_EQ(w.gc()->score, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("moveTime"), 0);
    std::filesystem::remove_all(data);
}
