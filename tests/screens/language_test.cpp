// The language: the one a run starts in, the settings panel's picker that changes it (at once,
// on every shown text, and kept), and what never follows it (analytics and stored values).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Graphics.h"
#include "store/LanguageOptions.h"
#include "store/Strings.h"
#include "support/Harness.h"

namespace {

bool AtHome() { return SceneManager::GetActiveScene().name == "Start"; }

std::string LabelOf(GameHarness& h, const char* button) {
    GameObject* b = h.Find(button);
    Text* t = b ? b->GetComponentInChildren<Text>(true) : nullptr;
    return t ? t->text() : "(no " + std::string(button) + ")";
}

// The store's rows, "key type value" a line, in key order.
std::vector<std::string> StoreRows(const std::string& file) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return {"cannot open " + file};
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < 3; ++c) {
            const unsigned char* v = sqlite3_column_text(st, c);
            row += (c ? " " : "") + std::string(v ? reinterpret_cast<const char*>(v) : "");
        }
        out.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);)
        if (l.find("installation_id") == std::string::npos) out.push_back(l);  // made afresh for each install
    return out;
}

}  // namespace

// --language first, then the kept choice, then the system's first language the game ships.
TEST(Language, ARunStartsInTheGivenTheKeptOrTheSystemsLanguage) {
    struct Case {
        const char* systemLocale;
        const char* kept;  // optLanguage before the run ("": none)
        std::vector<std::string> args;
        const char* play;  // the home screen's Play button
    } cases[] = {
        {"C.UTF-8", "", {}, "PLAY"},
        {"de_DE.UTF-8", "", {}, "SPIELEN"},
        {"pt_PT.UTF-8", "", {}, "JOGAR"},
        {"zh_CN.UTF-8", "", {}, "PLAY"},
        {"de_DE.UTF-8", "ru", {}, "ИГРАТЬ"},
        {"de_DE.UTF-8", "ru", {"--language", "tr"}, "OYNA"},
        {"de_DE.UTF-8", "klingon", {}, "SPIELEN"},  // a kept value that names no language is passed over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.systemLocale) + " kept '" + c.kept + "'");
        GameHarness h({}, 7, c.systemLocale);
        if (*c.kept) {
            PlayerPrefs::SetString(LanguageOptions::language, c.kept);
            h.Reopen(c.args);
        } else if (!c.args.empty()) {
            h.Reopen(c.args);
        }
        ASSERT_TRUE(h.RunUntil(AtHome, 3));
        h.Frames(1);
        EXPECT_EQ(LabelOf(h, "ButtonPlay"), c.play);
        EXPECT_EQ(h.PrefString(LanguageOptions::language), c.kept) << "starting keeps no choice of its own";
    }
}

// A press on the entry opens the picker: every language in its own name, the current one
// marked. A choice changes the panel and the screen under it at once, is kept under its own
// key with an event of its own, closes the picker, and the next launch opens in it. The back
// key and the close button leave the picker with nothing changed, the settings still open.
TEST(Language, ThePickerListsEveryLanguageAndAChoiceChangesEveryShownTextAtOnceAndIsKept) {
    GameHarness h;
    ASSERT_TRUE(h.RunUntil(AtHome, 3));
    h.Find("panelSetting")->SetActive(true);
    h.Seconds(1);
    EXPECT_EQ(LabelOf(h, "ButtonLanguage"), "Language: English");
    GameObject* picker = h.Find("panelLanguage");
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->activeInHierarchy());
    auto entry = [&](Lang l) { return h.Find(std::string("ButtonLanguage_") + Strings::Code(l)); };
    auto faceOf = [&](Lang l) { return entry(l)->transform->Find("face")->gameObject->GetComponent<Image>()->color(); };
    auto open = [&] {
        h.Click(h.Find("ButtonLanguage"));
        h.Seconds(0.5f);
        ASSERT_TRUE(picker->activeInHierarchy());
    };

    open();
    for (int i = 0; i < int(Lang::Count); ++i) {
        SCOPED_TRACE(Strings::Code(Lang(i)));
        ASSERT_NE(entry(Lang(i)), nullptr);
        EXPECT_EQ(LabelOf(h, (std::string("ButtonLanguage_") + Strings::Code(Lang(i))).c_str()),
                  Strings::NativeName(Lang(i)));
        EXPECT_EQ(faceOf(Lang(i)) == faceOf(Lang::En), i == 0) << "the current language alone is marked";
    }
    // Closed by the back key, then by its button: nothing changes, the settings stay open.
    h.BackKey();
    h.Frames(2);
    EXPECT_FALSE(picker->activeInHierarchy());
    EXPECT_TRUE(h.Find("panelSetting")->activeInHierarchy());
    open();
    h.Click(picker->transform->Find("frame")->Find("box")->Find("ButtonClose")->gameObject);
    h.Frames(2);
    EXPECT_FALSE(picker->activeInHierarchy());
    EXPECT_EQ(LabelOf(h, "ButtonLanguage"), "Language: English");
    EXPECT_FALSE(h.HasPref(LanguageOptions::language));

    open();
    h.Click(entry(Lang::Es));
    h.Frames(2);
    EXPECT_FALSE(picker->activeInHierarchy()) << "a choice closes the picker";
    EXPECT_TRUE(h.Find("panelSetting")->activeInHierarchy());
    EXPECT_EQ(LabelOf(h, "ButtonLanguage"), "Idioma: Español");
    EXPECT_EQ(LabelOf(h, "ButtonPlay"), "JUGAR") << "the home screen under the panel";
    EXPECT_EQ(LabelOf(h, "ButtonMusic"), "Música: sí");
    std::string title;
    for (Text* t : h.Find("panelSetting")->GetComponentsInChildren<Text>(true))
        if (t->gameObject->name == "title") title = t->text();
    EXPECT_EQ(title, "Ajustes");
    EXPECT_EQ(h.PrefString(LanguageOptions::language), "es");
    int events = 0;
    for (const std::string& l : h.AnalyticsLines())
        if (l.find("\"language_setting\"") != std::string::npos) {
            ++events;
            EXPECT_NE(l.find(R"([["name","optLanguage"],["value","es"]])"), std::string::npos) << l;
        }
    EXPECT_EQ(events, 1);
    open();
    EXPECT_NE(faceOf(Lang::Es), faceOf(Lang::En)) << "the mark moved to the new language";
    h.BackKey();
    h.Reopen({});
    ASSERT_TRUE(h.RunUntil(AtHome, 3));
    h.Frames(1);
    EXPECT_EQ(LabelOf(h, "ButtonPlay"), "JUGAR");
}

// The same play in English and in Russian sends the same analytics events and leaves the same
// store behind, the language's own key aside (which --language does not write).
TEST(Language, AnalyticsAndStoredValuesKeepTheirEnglishForm) {
    std::vector<std::vector<std::string>> events, rows;
    for (const char* lang : {"en", "ru"}) {
        std::string dir = MakeTempDir();
        ASSERT_EQ(
            RunBinary({"--headless", "--bot", "--level", "2", "--seed", "5", "--data-dir", dir, "--language", lang}),
            0);
        events.push_back(Lines(dir + "/analytics.jsonl"));
        rows.push_back(StoreRows(dir + "/prefs.sqlite3"));
        std::filesystem::remove_all(dir);
    }
    ASSERT_GT(events[0].size(), 3u);
    EXPECT_EQ(events[0], events[1]);
    ASSERT_GT(rows[0].size(), 10u);
    EXPECT_EQ(rows[0], rows[1]);
}
