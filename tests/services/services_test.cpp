// The tracking vocabulary, the service start-up, push and deep links, the log switch and the
// cross-promotion panel, over the stand-in services in a booted app.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ApplovinMaxController.h"
#include "ads/RemoteSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Analytics.h"
#include "platform/services/Social.h"
#include "platform/services/Worker.h"
#include "play/GameControll.h"
#include "play/PlayFixture.h"
#include "services/FirebaseTracking.h"
#include "services/MoreAppController.h"
#include "services/ServiceStartup.h"
#include "store/GameConfig.h"
#include "support/Harness.h"

using namespace Firebase;

namespace {
// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the next line runs, for instance a Reopen that reads the file. A file already there is replaced
// as a whole.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A file that can't be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares whole lines, so a line that merely contains the text does not count. Tests call
// Log::ClearRecent first where only lines from a later step may match.
bool Logged(const std::string& line) {
    for (auto& l : Log::Recent())
        if (l == line) return true;
    return false;
}

// Lines of the analytics file that hold `part`.
std::vector<std::string> Matching(const GameHarness& h, const std::string& part) {
    // Plain substring search on the raw JSON text, so quotes in `part` must match too. The result
    // keeps file order, which lets callers take back() as the latest line.
    std::vector<std::string> out;
    for (auto& l : h.AnalyticsLines())
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

// Index of the first analytics line holding `part` (-1: none).
int IndexOf(const std::vector<std::string>& lines, const std::string& part) {
    // Returns an int instead of a bool so that callers can also check that two lines are
    // neighbours.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(part) != std::string::npos) return int(i);
    return -1;
}
}  // namespace

// --- the tracking vocabulary --------------------------------------------------------------------
TEST(Tracking, EventsGoByMemberNameWithTheirParametersInOrder) {
    GameHarness h({"--level", "1"});
    // Booting may already have written lines, so the test works from this count on. No frame runs
    // between the five calls and the next read, which is why exactly five more lines are expected.
    size_t before = h.AnalyticsLines().size();
    TrackingHelper::TrackingEvent(TrackingName::SKIP_TUTORIAL, {});
    FirebaseTracking::TrackingLevelLength("41", "7");
    // Three values go in but four parameters come out: the expected line ends with a GAMEPLAY of
    // "1" that the caller did not pass. The vibration event likewise gains a VIBRATION_STATUS
    // ahead of the screen name.
    FirebaseTracking::TrackingGamePlayLength("0", "950", "63");
    FirebaseTracking::TrackingVibrationButtonClick("home");
    // The revenue is passed as a number and must be written without quotes. The empty placement
    // must stay in the line as "" and not be dropped.
    FirebaseTracking::AdsRevenueTracking("unit", "BANNER", "US", "AppLovin", "", "creative", 0.25);
    std::vector<std::string> lines = h.AnalyticsLines();
    ASSERT_EQ(lines.size(), before + 5);
    const char* expected[] = {
        R"({"service":"analytics","event":"SKIP_TUTORIAL","params":[]})",
        R"({"service":"analytics","event":"LEVEL_LENGTH","params":[["LEVEL_LENGTH","41"],["LEVEL_UP","7"]]})",
        R"({"service":"analytics","event":"GAMEPLAY_LENGTH","params":[["START_SCORE","0"],["END_SCORE","950"],["GAMEPLAY_LENGTH","63"],["GAMEPLAY","1"]]})",
        R"({"service":"analytics","event":"VIBRATION_BUTTON","params":[["VIBRATION_STATUS","1"],["SCREEN_NAME","home"]]})",
        R"({"service":"analytics","event":"max_ad_impression","params":[["ad_unit_id","unit"],["ad_type","BANNER"],["country_code","US"],["ad_network_name","AppLovin"],["placement",""],["creative_identifier","creative"],["revenue",0.25]]})",
    };
    // Whole lines are compared, so a change in parameter order, key order or quoting fails the
    // test just as a wrong value does.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(lines[before + i], expected[i]);
}

struct DateCase {
    const char* name;
    long long utc;  // seconds since 1970
    // Month and year are compared as text, and the month has no leading zero: January is "1".
    const char* month;
    const char* year;
};

class TrackingDate : public ::testing::TestWithParam<DateCase> {};

// Taken in UTC: the local zone here is 14 hours ahead, so local dates would be a day later.
TEST_P(TrackingDate, MonthAndYearAreUtc) {
    const char* old = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer getenv returned. After that,
    // `old` serves only to tell whether the variable was set at all.
    std::string saved = old ? old : "";
    // The sign in a POSIX TZ value counts westward, so -14 means 14 hours ahead of UTC.
    // LastHourOfTheYear, 2025-12-31 23:00 UTC, is 13:00 on 1 January 2026 in this zone, so local
    // time would give "1" and "2026" instead of "12" and "2025". LeapDay would likewise slip into
    // March.
    setenv("TZ", "XYZ-14", 1);
    tzset();
    EXPECT_EQ(FirebaseTracking::MonthOf(GetParam().utc), GetParam().month);
    EXPECT_EQ(FirebaseTracking::YearOf(GetParam().utc), GetParam().year);
    // A variable that was unset is removed again and not set to "", because an empty TZ selects
    // UTC instead of the system's own zone.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The environment belongs to the whole process, so the C library has to take up the restored
    // zone before other tests use local time.
    tzset();
}

INSTANTIATE_TEST_SUITE_P(Dates, TrackingDate,
                         ::testing::Values(DateCase{"FirstOfJanuary", 1767225600, "1", "2026"},      // 2026-01-01 00:00
                                           DateCase{"LastHourOfTheYear", 1767222000, "12", "2025"},  // 2025-12-31 23:00
                                           DateCase{"LeapDay", 1709208000, "2", "2024"}),            // 2024-02-29 12:00
                         [](const auto& info) { return std::string(info.param.name); });

// --- a headless run's analytics file -----------------------------------------------------------
TEST(AnalyticsFile, AHeadlessLevelTwoRunReportsTheStartTheUserAndTheBanner) {
    std::string dir = MakeTempDir();
    std::string out, err;
    // This starts the real program as its own process, so its output is read from the directory
    // given here and not through a harness. Its error output is shown if the exit code is not 0.
    ASSERT_EQ(RunBinary({"--headless", "--level", "2", "--seconds", "4", "--data-dir", dir}, &out, &err), 0) << err;
    std::vector<std::string> lines;
    {
        std::ifstream in(dir + "/analytics.jsonl");
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    int play = IndexOf(lines, R"({"service":"engine","event":"game_play","params":[]})");
    int level = IndexOf(lines, R"({"service":"engine","event":"game_play_level","params":[["level_number",2]]})");
    ASSERT_GE(play, 0);
    EXPECT_EQ(level, play + 1) << "game_play_level follows game_play at once";
    // The identifier differs from one data directory to the next, so the text searched for stops
    // at the opening quote of the value.
    EXPECT_GE(IndexOf(lines, R"({"service":"analytics","user_property":"installation_id","value":")"), 0);
    // This impression differs from the one AdsRevenueTracking writes in the first test: the
    // parameters are in another order and the revenue is quoted text.
    EXPECT_GE(
        IndexOf(
            lines,
            R"({"service":"analytics","event":"max_ad_impression","params":[["ad_type","BANNER"],["country_code","US"],["revenue","0.0015"],["ad_network_name","AppLovin"],["placement",""]]})"),
        0);
    std::filesystem::remove_all(dir);
}

// --- service start-up -------------------------------------------------------------------------
TEST(ServiceStartup, DependenciesUnavailableSkipEverything) {
    GameHarness h({"--level", "1"});
    // The outcome has to be set before the first frames run, since start-up acts on it there.
    AnalyticsService::SetDependencyOutcome(DependencyStatus::UnavailableOther);
    // The file offers 3 while the check below expects 2. Getting 2 shows that the built-in default
    // stands and the file's value was not taken up.
    WriteFile(h.dataDir() + "/remote_config.json", R"({"inter_ads_after_session": 3})");
    h.Seconds(2);
    // Most checks below are that something did not happen, so start-up gets its two seconds, the
    // drain and one more frame before they run.
    ServiceWorker::Drain();
    h.Frames(1);
    EXPECT_EQ(FirebaseInitializer::DependencyStatus.load(), DependencyStatus::UnavailableOther);
    auto* rc = FirebaseRemoteConfigController::Instance();
    EXPECT_FALSE(rc->IsInitializing());
    EXPECT_EQ(rc->NumInterAdsAfterGameSession(), 2);
    EXPECT_EQ(rc->NumToShowInAppReview(), 7);
    EXPECT_TRUE(Matching(h, "installation_id").empty());
    EXPECT_FALSE(Logged("Received Registration Token (kept out of the log)")) << "no push subscription either";
}

TEST(ServiceStartup, TheInstallationIdentifierIsMadeOnceAndKept) {
    GameHarness h({"--level", "1"});
    // Gives the whole latest line, not just the identifier, or an empty string while there is
    // none. Comparing two results therefore compares the values inside them.
    auto id = [&] {
        std::vector<std::string> lines = Matching(h, "installation_id");
        return lines.empty() ? std::string() : lines.back();
    };
    ASSERT_TRUE(h.RunUntil([&] { return !id().empty(); }, 3));
    std::string first = id();
    h.Reopen({"--level", "1"});
    // Two matches mean the analytics file outlived the reopening and the second start reported its
    // own line. Without waiting for it, id() could still return the line of the first run and the
    // comparison would prove nothing.
    ASSERT_TRUE(h.RunUntil([&] { return Matching(h, "installation_id").size() == 2; }, 3));
    EXPECT_EQ(id(), first);
}

TEST(ServiceStartup, PushTokenAndMessageLines) {
    GameHarness h({"--level", "1", "--push-message", "news-desk"});
    Log::ClearRecent();
    h.Seconds(3);
    int tokenLines = 0;
    // rfind with position 0 matches only at the start of the line, and each match adds 1. Counting
    // by prefix also catches a second line that starts the same way but goes on differently.
    for (auto& l : Log::Recent()) tokenLines += l.rfind("Received Registration Token", 0) == 0;
    EXPECT_EQ(tokenLines, 1);
    EXPECT_TRUE(Logged("Received Registration Token (kept out of the log)")) << "the token itself is never logged";
    EXPECT_TRUE(Logged("Received a new message from: news-desk"));
}

TEST(ServiceStartup, ADeferredDeepLinkLogsThreeLines) {
    GameHarness h({"--level", "1", "--deep-link", "https://brickvolley.example/open?level=4", "--deferred"});
    Log::ClearRecent();
    h.Seconds(1);
    const std::vector<std::string>& r = Log::Recent();
    size_t at = 0;
    while (at < r.size() && r[at].rfind("deep link: ", 0) != 0) ++at;
    // If no line starts with "deep link: ", `at` equals the size and this stops the test.
    // Otherwise it makes sure that r[at + 2] exists before the three lines are read.
    ASSERT_LE(at + 3, r.size());
    EXPECT_EQ(r[at], "deep link: https://brickvolley.example/open?level=4");
    // The pass-through text is the part of the link after the question mark.
    EXPECT_EQ(r[at + 1], "pass through: level=4");
    EXPECT_EQ(r[at + 2], "Is Deferred: True");
    EXPECT_EQ(GameConfig::levelPlaying, 1) << "the link changes nothing the game shows";
}

TEST(ServiceStartup, TheSocialSdkActivatesAndItsScreenPausesTheGame) {
    GameHarness h({"--level", "1"});
    h.Seconds(2);
    EXPECT_EQ(SocialSdk::Activations(), 1);
    // The argument tells whether the game is visible: false means the SDK's screen covers it, so
    // time stops, and true brings it back.
    SocialSdk::SimulateHide(false);
    h.Frames(1);
    EXPECT_EQ(Time::timeScale, 0.0f);
    SocialSdk::SimulateHide(true);
    h.Frames(1);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST(ServiceStartup, TheTestRoutineSendsSixMilestonesThenOpensTheDebugger) {
    GameHarness h({"--level", "1"});
    h.Frames(2);
    auto* suite = FindObjectOfType<TestSuilt>();
    ASSERT_NE(suite, nullptr);
    // The routine is started by hand on the TestSuilt object that the booted app already holds.
    suite->StartCoroutine(suite->SendTenjinEvent());
    h.Seconds(0.25f);
    // Six events 0.1 s apart take at least 0.5 s from first to last, so at 0.25 s some must still
    // be due. This would fail if they all went out at once.
    EXPECT_LT(Matching(h, R"("service":"attribution")").size(), 6u) << "0.1 s apart";
    EXPECT_EQ(AdNetwork::DebuggerOpens(), 0);
    h.Seconds(1);
    std::vector<std::string> sent = Matching(h, R"("service":"attribution")");
    ASSERT_EQ(sent.size(), 6u);
    // The names run from FINISH_100_LEVEL for i = 0 to FINISH_600_LEVEL for i = 5, in the order
    // sent.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(sent[i], R"({"service":"attribution","event":"FINISH_)" + std::to_string((i + 1) * 100) +
                               R"(_LEVEL","params":[]})");
    EXPECT_EQ(AdNetwork::DebuggerOpens(), 1);
}

// With the switch off no part of the game writes a line, to memory or to DATA/log.txt.
TEST(ServiceStartup, TheLogSwitchSilencesEveryComponent) {
    // The first boot serves to create the data directory. The ad settings are read at start, so
    // the app is reopened with the same arguments once ads.json is there.
    GameHarness h({"--level", "1", "--push-message", "news-desk", "--deep-link", "https://brickvolley.example/x"});
    WriteFile(h.dataDir() + "/ads.json", R"({"fill": 0})");
    h.Reopen({"--level", "1", "--push-message", "news-desk", "--deep-link", "https://brickvolley.example/x"});
    {
        BuildScope scope;  // the switch is read when the object is made, as in a scene
        GameObject::Create("QuietSuite")->AddComponent<TestSuilt>()->logEnabled = false;
    }
    // Both the cleared memory and the copy of log.txt are taken after the switch went off, so
    // lines written while booting do not count against it.
    Log::ClearRecent();
    std::string logBefore = ReadFile(h.dataDir() + "/log.txt");
    h.Seconds(6);  // start-up, push, link, failed ad loads and their retries, a turn of play
    Application::OpenURL("nope://refused");
    // The text after << is evaluated only when the check fails, that is when there is at least one
    // line, so front() is not called on an empty list.
    EXPECT_TRUE(Log::Recent().empty()) << Log::Recent().front();
    EXPECT_EQ(ReadFile(h.dataDir() + "/log.txt"), logBefore);
    // The switch is shared by the whole process. Left off, it would make later tests that look for
    // a log line fail.
    Log::SetEnabled(true);
}

// --- the cross-promotion panel ----------------------------------------------------------------
namespace {
// Boots the app on level 1 for each test that declares one. The tests run two frames before they
// use more(), which looks the controller up anew on every call.
struct Panel {
    GameHarness h{{"--level", "1"}};
    MoreAppController* more() { return MoreAppController::instance.get(); }
    // The closing quote is part of the search, so an event whose name merely begins with `event`
    // is not counted.
    size_t Engine(const std::string& event) {
        return Matching(h, R"("service":"engine","event":")" + event + "\"").size();
    }
};
}  // namespace

TEST(MoreApp, OpeningTwiceReportsTwiceAndClosingAClosedPanelStillReports) {
    Panel p;
    p.h.Frames(2);
    ASSERT_NE(p.more(), nullptr);
    p.more()->ShowSmartMoreApp();
    p.more()->ShowSmartMoreApp();
    EXPECT_TRUE(MoreAppController::isShowing);
    EXPECT_TRUE(p.more()->SmartMoreApp->activeSelf());
    // The events count calls, not changes of state: the second call finds the panel open and still
    // reports. Closing works the same way below.
    EXPECT_EQ(p.Engine("show_more_app"), 2u);
    p.more()->HideSmartMoreApp();
    p.more()->HideSmartMoreApp();
    EXPECT_FALSE(p.more()->SmartMoreApp->activeSelf());
    EXPECT_EQ(p.Engine("close_more_app"), 2u);
}

TEST(MoreApp, APanelWithoutContentRefusesSilently) {
    Panel p;
    p.h.Frames(2);
    // Cleared by hand to stand for a panel with nothing to show. The refusal has to come before
    // the event is sent, or the count below would be 1.
    p.more()->isLoaded = false;
    p.more()->ShowSmartMoreApp();
    EXPECT_FALSE(MoreAppController::isShowing);
    EXPECT_FALSE(p.more()->SmartMoreApp->activeSelf());
    EXPECT_EQ(p.Engine("show_more_app"), 0u);
}

TEST(MoreApp, ATapOpensTheStorePageAndSendsTwoClicks) {
    Panel p;
    p.h.Frames(2);
    // Static so that the lambda below can reach it without a capture.
    static std::vector<std::string> opened;
    Application::urlOpener = [](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    p.more()->ShowSmartMoreApp();
    p.h.Frames(2);
    // The second entry is used, so a tap that always opened the first entry's link would show up
    // when the addresses differ.
    AdsItem* item = p.more()->adsItems.at(1);
    EXPECT_FALSE(item->Loading->activeSelf()) << "hidden once the entry is loaded";
    p.h.Click(item->gameObject);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], item->AppStoreUrl);
    std::vector<std::string> clicks = Matching(p.h, R"("event":"click_more_app")");
    // One tap sends the same event twice, first bare and then with the link as its parameter, and
    // the order is checked.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], R"({"service":"engine","event":"click_more_app","params":[]})");
    EXPECT_EQ(clicks[1],
              R"({"service":"engine","event":"click_more_app","params":[["app_link",")" + item->AppStoreUrl + "\"]]}");
    // An entry without a link ignores taps.
    item->AppStoreUrl.clear();
    // Called directly instead of through a tap. The counts stay at 1 and 2, so the entry returns
    // before it opens anything or sends either event.
    item->ImageClick();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(p.Engine("click_more_app"), 2u);
    // The opener is shared by the whole process, so it is cleared here to keep links opened by
    // later tests out of this list.
    Application::urlOpener = nullptr;
}

TEST(MoreApp, TestMoreAppsBackKeyClosesItsViewOrQuits) {
    Panel p;
    p.h.Frames(2);
    GameObject* view = GameObject::Create("view");
    auto* test = GameObject::Create("TestMoreApp")->AddComponent<TestMoreApp>();
    test->moreAppView = view;
    test->ShowMoreApp();
    EXPECT_TRUE(TestMoreApp::isShowedMoreAppInHome);
    // The view is still open, so this press closes it and must not quit. Only the next press, with
    // the view closed, asks the application to quit.
    p.h.BackKey();
    EXPECT_FALSE(view->activeSelf());
    EXPECT_FALSE(Application::quitRequested());
    p.h.BackKey();
    EXPECT_TRUE(Application::quitRequested());
}

// The play screen opens the panel 2 s into a plain start, when the remote settings allow it.
struct HomeAdsCase {
    const char* name;
    const char* settings;  // DATA/remote_settings.json
    // Number of show_more_app events expected, 0 or 1. The test also reads 1 as "the panel is
    // open".
    size_t shown;
};

class MoreAppAtPlay : public ::testing::TestWithParam<HomeAdsCase> {};

TEST_P(MoreAppAtPlay, OpensTwoSecondsIntoAPlainStart) {
    GameHarness h;
    WriteFile(h.dataDir() + "/remote_settings.json", GetParam().settings);
    // The settings are read at start, hence the reopening. Without a --level argument the app
    // begins at the home screen, which the test then leaves by pressing Play.
    h.Reopen();
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::GetActiveScene().name == "Start"; }, 2));
    h.Frames(2);
    h.Click(h.Find("ButtonPlay"));
    CloseFirstHowToPlay(h);
    ASSERT_TRUE(h.RunUntil([] { return GameControll::instane.get() != nullptr; }, 3));
    // Time counts from the moment GameControll exists. At 1.5 s the panel must still be closed;
    // one more second makes 2.5 s, past the 2 s mark.
    h.Seconds(1.5f);
    EXPECT_FALSE(MoreAppController::isShowing);
    h.Seconds(1);
    EXPECT_EQ(MoreAppController::isShowing, GetParam().shown == 1);
    EXPECT_EQ(Matching(h, R"("event":"show_more_app")").size(), GetParam().shown);
}

// An empty settings object gives the defaults, and they allow the panel; only an explicit false
// holds it back.
INSTANTIATE_TEST_SUITE_P(Settings, MoreAppAtPlay,
                         ::testing::Values(HomeAdsCase{"Allowed", "{}", 1},
                                           HomeAdsCase{"SwitchedOff", R"({"display_home_ads": false})", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceStartup, TheLighterStartUpSwitchesCollectionOnWhateverTheOutcome) {
    GameHarness h({"--level", "1"});
    AnalyticsService::SetDependencyOutcome(DependencyStatus::UnavailableMissing);
    // Collection is switched off first, so finding it on at the end shows that FirebaseInit turned
    // it on although the dependencies are unavailable.
    AnalyticsService::SetAnalyticsCollectionEnabled(false);
    Log::ClearRecent();
    GameObject::Create("Init")->AddComponent<FirebaseInit>();
    h.Frames(1);
    ServiceWorker::Drain();
    EXPECT_TRUE(AnalyticsService::CollectionEnabled());
    EXPECT_TRUE(Logged("Init"));
}

TEST(ServiceStartup, AFailedSocialStartIsOneLine) {
    GameHarness h({"--level", "1"});
    SocialSdk::SetInitFails(true);  // before the entry scene's start-up runs
    Log::ClearRecent();
    h.Seconds(1);
    EXPECT_TRUE(Logged("Failed to Initialize the Facebook SDK"));
    EXPECT_EQ(SocialSdk::Activations(), 0);
}

// The SDK key and the ad unit identifiers are settings from DATA/ads.json and never reach the
// log or the analytics file; a bad key is named as bad without being printed.
TEST(AdSettings, KeyAndAdUnitsComeFromTheFileAndAreNeverLogged) {
    // 86 characters is the length the log line below asks for, and k is a permitted letter, so
    // this key passes the format check.
    const std::string key(86, 'k');
    GameHarness h;
    WriteFile(h.dataDir() + "/ads.json", R"({"sdk_key": ")" + key + R"(", "banner_ad_unit": "unit-b-7731",
        "interstitial_ad_unit": "unit-i-7731", "rewarded_ad_unit": "unit-r-7731", "mrec_ad_unit": "unit-m-7731"})");
    h.Reopen({"--level", "1"});
    h.Seconds(4);
    auto* max = Vorn::Ad::ApplovinMaxController::Instance();
    EXPECT_EQ(max->apiKey, key);
    EXPECT_EQ(max->rewardAdUnitId, "unit-r-7731");
    EXPECT_TRUE(AdNetwork::IsRewardedAdReady("unit-r-7731"));
    // Both files are joined so that one search covers the log and the analytics.
    std::string logged = ReadFile(h.dataDir() + "/log.txt") + ReadFile(h.dataDir() + "/analytics.jsonl");
    EXPECT_EQ(logged.find(key), std::string::npos);
    // All four unit identifiers contain 7731, so this single search covers each of them.
    EXPECT_EQ(logged.find("7731"), std::string::npos);

    // Replaces the whole file. The new key has 12 characters instead of 86, so the ad network must
    // refuse to start.
    WriteFile(h.dataDir() + "/ads.json", R"({"sdk_key": "short-secret"})");
    Log::ClearRecent();
    h.Reopen({"--level", "1"});
    h.Seconds(2);
    EXPECT_FALSE(AdNetwork::IsInitialized()) << "no start without a valid key";
    EXPECT_TRUE(Logged("ad network: the SDK key is not valid (86 letters, digits, '-' or '_' expected)"));
    EXPECT_EQ(ReadFile(h.dataDir() + "/log.txt").find("short-secret"), std::string::npos);
}

// Bad settings get one line naming the file and what is wrong; the rest of the file and the
// defaults stand, so ads still fill.
struct BadAdsCase {
    const char* name;
    const char* file;
    // The complete log line expected, since Logged compares whole lines.
    const char* line;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the case by name instead
// of printing the struct's raw contents.
void PrintTo(const BadAdsCase& c, std::ostream* os) { *os << c.name; }

class BadAdsFile : public ::testing::TestWithParam<BadAdsCase> {};

TEST_P(BadAdsFile, IsNamedAndTheDefaultsStand) {
    GameHarness h;
    WriteFile(h.dataDir() + "/ads.json", GetParam().file);
    // Cleared before the reopening, because the line is written while the app starts with the bad
    // file.
    Log::ClearRecent();
    h.Reopen({"--level", "1"});
    h.Seconds(3);
    EXPECT_TRUE(Logged(GetParam().line));
    // A rewarded video under the default unit shows that the defaults stand. In the NotJson case
    // the broken text contains a fill of 0, which would leave no video if any of it were applied.
    EXPECT_TRUE(AdNetwork::IsRewardedAdReady(Vorn::Ad::ApplovinMaxController::Instance()->rewardAdUnitId));
}

// Each case breaks one thing: the whole file, a value's type, a viewer name, an error code inside
// one format, or a format itself. A problem inside a format is reported with that format's name
// after the file name.
INSTANTIATE_TEST_SUITE_P(
    Files, BadAdsFile,
    ::testing::Values(BadAdsCase{"NotJson", "{fill: 0", "ads.json: not a JSON object; its settings are ignored"},
                      BadAdsCase{"FillNotANumber", R"({"fill": "none"})",
                                 "ads.json: 'fill' must be a number; using 1.000000"},
                      BadAdsCase{"UnknownViewer", R"({"viewer": "sleep"})",
                                 "ads.json: 'viewer' is \"watch\" or \"close_early\", not 'sleep'"},
                      BadAdsCase{"UnknownErrorCode", R"({"interstitial": {"error": "Boom"}})",
                                 "ads.json interstitial: 'Boom' is no error code name"},
                      BadAdsCase{"FormatNotAnObject", R"({"rewarded": 3})", "ads.json: 'rewarded' must be an object"}),
    [](const auto& info) { return std::string(info.param.name); });
