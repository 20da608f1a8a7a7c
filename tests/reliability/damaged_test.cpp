// Every file the game reads, damaged or hostile: the game starts or stops with one clear line
// in DATA/log.txt (or on stderr when the log itself is the trouble) and keeps what it can.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {
namespace fs = std::filesystem;

// Damages one file at a time, in a data directory or a copy of the assets, runs the game briefly
// and checks its exit status, its message and what is left on disk. Each row of kCases pairs a
// function that does the damage with the expected outcome, and the parameterised test runs once
// per row. The small helpers write raw bytes, run SQL or make junk for those rows, and read the
// log back afterwards. A separate test starts the binary with no home directory in its environment
// and reads its stderr.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}
// Returns void because ASSERT_EQ leaves the function with a plain return; a failure here ends only
// this helper, not the test that called it.
void Sql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}
// The bytes depend only on the index, so a failing run can be repeated exactly: index 0 gives
// 0x00, index 1 gives 0xBB (2654435761 >> 13 = 324027, low byte 187).
std::string Junk(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 2654435761u) >> 13);
    return s;
}

struct Case {
    const char* name;
    std::function<void(const std::string& data, const std::string& assets)> damage;
    int status;        // exit status of a short headless start on level 1
    const char* says;  // in log.txt, or on stderr when the log cannot be written
    // Defaulted so that rows may leave it out; only the row whose log.txt is a link sets it.
    bool onStderr = false;
};

// googletest finds this by argument lookup and prints the row's name in place of a dump of the
// struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::string kStore = "/prefs.sqlite3";

// Messages are matched as substrings and stop short of the temporary paths, which differ on each
// run. A name that begins with "store" also turns on the check for a kept copy in the test body.
const Case kCases[] = {
    {"store not a database", [](auto& d, auto&) { Write(d + kStore, "not a database at all\n"); }, 0,
     "is not a readable database (file is not a database); moved it to"},
    {"store truncated",
     [](auto& d, auto&) {
         // The 2000 rows spread the table over many pages, and the DELETE journal mode keeps them
         // all in the main file, with no -wal beside it.
         Sql(d + kStore,
             "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000)"
             "INSERT INTO prefs SELECT 'k'||i, 'int', i FROM n;");
         // Half the file keeps the header, which still records the full page count, so the store
         // looks like a database but its later pages are gone.
         fs::resize_file(d + kStore, fs::file_size(d + kStore) / 2);
     },
     0, "is not a readable database"},
    {"store of another layout",
     [](auto& d, auto&) { Sql(d + kStore, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);"); }, 0,
     "is not a readable database"},
    {"prefs a view",
     [](auto& d, auto&) { Sql(d + kStore, "CREATE TABLE t(x); CREATE VIEW prefs AS SELECT x FROM t;"); }, 0,
     "prefs is a view"},
    {"-wal a directory", [](auto& d, auto&) { fs::create_directory(d + kStore + "-wal"); }, 0,
     "prefs.sqlite3-wal was a directory, not a journal of the store; moved it to"},
    {"-shm a directory", [](auto& d, auto&) { fs::create_directory(d + kStore + "-shm"); }, 0,
     "prefs.sqlite3-shm was a directory"},
    {"store a link out of the data directory",
     [](auto& d, auto&) { fs::create_symlink("/tmp/elsewhere.sqlite3", d + kStore); }, 1,
     "it is a symbolic link, not a file (links are not followed out of the data directory)"},
    {"log.txt a link out of the data directory",
     [](auto& d, auto&) { fs::create_symlink("/tmp/elsewhere.txt", d + "/log.txt"); }, 0,
     "log.txt is a symbolic link; it is not followed", true},
    {"map a directory",
     [](auto&, auto& a) {
         // The copied asset has to go first, as a directory cannot be created where a file stands.
         fs::remove(a + "/mapdata1.txt");
         fs::create_directory(a + "/mapdata1.txt");
     },
     1, "level 1 could not be loaded: text asset \"mapdata1\" at "},
    {"map a device",
     [](auto&, auto& a) {
         fs::remove(a + "/mapdata1.txt");
         // Reading /dev/zero never reaches an end, so a loader that read until end of file would
         // hang here.
         fs::create_symlink("/dev/zero", a + "/mapdata1.txt");
     },
     1, "is a device or special file, not a text file"},
    {"map of 10 MB", [](auto&, auto& a) { Write(a + "/mapdata1.txt", std::string(10 << 20, '1')); }, 1,
     "is 10485760 bytes; a text asset may hold at most 262144"},
    {"map binary", [](auto&, auto& a) { Write(a + "/mapdata1.txt", Junk(3000)); }, 1, "mapdata1: "},
    {"ball table binary", [](auto&, auto& a) { Write(a + "/ball_starting.txt", Junk(3000)); }, 0,
     "is not a count of balls; using"},
    {"ball table a directory",
     [](auto&, auto& a) {
         fs::remove(a + "/ball_starting.txt");
         fs::create_directory(a + "/ball_starting.txt");
     },
     1, "text asset \"ball_starting\" at "},
    {"remote_config.json malformed", [](auto& d, auto&) { Write(d + "/remote_config.json", "{\"a\": "); }, 0,
     "remote_config.json: not a JSON object; its settings are ignored"},
    {"remote_config.json wrong types",
     [](auto& d, auto&) { Write(d + "/remote_config.json", "{\"ball_bonus\": \"ten\"}"); }, 0,
     "remote_config.json: 'ball_bonus' is not a whole number; ignored"},
    {"remote_settings.json malformed", [](auto& d, auto&) { Write(d + "/remote_settings.json", Junk(200)); }, 0,
     "remote_settings.json: not a JSON object"},
    {"ads.json wrong shape", [](auto& d, auto&) { Write(d + "/ads.json", "[1, 2]"); }, 0,
     "ads.json: not a JSON object"},
    {"ads.json a directory", [](auto& d, auto&) { fs::create_directory(d + "/ads.json"); }, 0,
     "ads.json: a directory is in its place, not a file; its settings are ignored"},
    {"record that does not decode",
     [](auto& d, auto&) {
         // The JSON lacks its closing brace, while the row for 'b' is sound and must survive
         // beside it.
         Sql(d + kStore,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
             "INSERT INTO prefs VALUES('b', 'int', 7), ('LEVEL_COMPLETE', 'string', '{\"levelInfo\": 3');");
     },
     0, "stored LEVEL_COMPLETE does not decode; its default is used and written back"},
};

class DamagedFile : public ::testing::TestWithParam<Case> {};
}  // namespace

TEST_P(DamagedFile, OneClearLineAndNothingLostThatCanBeKept) {
    const Case& c = GetParam();
    std::string data = MakeTempDir(), assets = MakeTempDir();
    // The damage is done to a private copy, so the source tree and the other cases keep whole
    // assets.
    fs::copy(std::string(BV_SOURCE_DIR) + "/assets", assets,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Must follow the copy, which overwrites existing files and would undo the damage to an asset.
    c.damage(data, assets);
    std::string err;
    int status = RunBinary({"--headless", "--seconds", "1", "--level", "1", "--data-dir", data, "--assets", assets},
                           nullptr, &err);
    std::string log = Slurp(data + "/log.txt");
    EXPECT_EQ(status, c.status) << err;
    EXPECT_NE((c.onStderr ? err : log).find(c.says), std::string::npos) << "log.txt:\n" << log << "stderr:\n" << err;
    // Whatever was in place of the store is kept beside it.
    bool brokenKept = false;
    for (const auto& e : fs::directory_iterator(data))
        brokenKept |= e.path().filename().string().find(".broken-") != std::string::npos;
    // rfind at position 0 is a "starts with" test. "store truncated" needs a .broken- file by its
    // name, "-wal a directory" by its message; "store a link out of the data directory" passes
    // through its exit status of 1.
    if (std::string(c.says).find("moved it to") != std::string::npos || std::string(c.name).rfind("store", 0) == 0) {
        EXPECT_TRUE(brokenKept || c.status != 0) << "nothing of the damaged store was kept";
    }
    if (std::string(c.name) == "record that does not decode") {
        // "b" stays; the record is decodable again.
        std::string out;
        sqlite3* db = nullptr;
        sqlite3_open((data + kStore).c_str(), &db);
        // Uppercase sorts before lowercase in SQLite's default order, so LEVEL_COMPLETE comes
        // before b. The cut at 20 characters keeps "LEVEL_COMPLETE=" (15) and the first 5 of its
        // value; "b=7" is shorter and stays whole.
        sqlite3_exec(
            db, "SELECT key || '=' || value FROM prefs WHERE key IN ('b', 'LEVEL_COMPLETE') ORDER BY key",
            [](void* o, int, char** v, char**) {
                *static_cast<std::string*>(o) += std::string(v[0]).substr(0, 20) + ";";
                return 0;
            },
            &out, nullptr);
        sqlite3_close(db);
        EXPECT_EQ(out, "LEVEL_COMPLETE={\"lev;b=7;");
    }
    // The links point at files that do not exist, so writing through one would create its target.
    EXPECT_FALSE(fs::exists("/tmp/elsewhere.sqlite3"));
    EXPECT_FALSE(fs::exists("/tmp/elsewhere.txt"));
    std::error_code ec;
    // With an error code a failed cleanup does not throw and so cannot fail the test.
    fs::remove_all(data, ec);
    fs::remove_all(assets, ec);
}

// Test names may hold only letters, digits and underscores, and must be unique: "-wal a directory"
// becomes "_wal_a_directory".
INSTANTIATE_TEST_SUITE_P(Files, DamagedFile, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (char ch : std::string(info.param.name)) n += std::isalnum((unsigned char)ch) ? ch : '_';
    return n;
});

TEST(DataDirectory, WithoutHomeIsRefusedWithAMessage) {
    std::string cwd = MakeTempDir();
    pid_t pid = fork();
    if (pid == 0) {
        // Done after the fork, so the test process keeps its own environment and working
        // directory.
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        if (chdir(cwd.c_str()) != 0) _exit(99);
        // The relative name lands in cwd because chdir came first, and the redirected stderr stays
        // open across execl.
        freopen("err", "w", stderr);
        std::string bin = BV_BINARY;
        execl(bin.c_str(), bin.c_str(), "--headless", "--seconds", "1", "--assets", BV_SOURCE_DIR "/assets", nullptr);
        // Reached only when execl fails; 127, like 99 above, differs from the expected 1, so a
        // failed setup is not taken for the refusal.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(Slurp(cwd + "/err").find("no data directory: HOME is not set"), std::string::npos) << Slurp(cwd + "/err");
    EXPECT_FALSE(fs::exists(cwd + "/.local"));
    std::error_code ec;
    fs::remove_all(cwd, ec);
}
