// What must not leak: no push token, SDK key or installation identifier in the log.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "scenes/SceneSettings.h"
#include "support/Harness.h"

namespace {
// Runs the bot on a fresh data directory with a push message and a deep link, then searches the
// log that run left behind. Slurp gives empty text for a file it cannot open, so the size checks
// come before the searches: an empty log would pass them all.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}
}  // namespace

TEST(Leaks, NoSecretReachesTheLog) {
    std::string data = MakeTempDir();
    ASSERT_EQ(RunBinary({"--headless", "--bot", "--seconds", "4", "--log", "--push-message", "friend", "--deep-link",
                         "brickvolley://level/2", "--data-dir", data, "--assets", BV_SOURCE_DIR "/assets"}),
              0);
    std::string log = Slurp(data + "/log.txt"), id = Slurp(data + "/installation_id");
    ASSERT_FALSE(log.empty());
    // Counted with any line end, which comes off next so that an identifier quoted mid-line is
    // still found.
    ASSERT_GE(id.size(), 8u);
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    EXPECT_EQ(log.find(id), std::string::npos) << "installation identifier in the log";
    EXPECT_EQ(log.find(ServiceSceneSettings::kDevSdkKey), std::string::npos) << "SDK key in the log";
    // A push token is a long run of letters, digits, '-' and '_'.
    size_t run = 0, longest = 0;
    for (char c : log) {
        // The cast keeps isalnum defined for bytes above 0x7f. For "ab-1 c" the run goes 1, 2, 3,
        // 4, 0, 1, so longest stays 4.
        run = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 64u) << "token-like text in the log";
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
