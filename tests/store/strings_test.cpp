// The string table: every text in every language with the same values and tags as English,
// plural forms as the language counts, codes and system locales matched to languages, and no
// text a player reads written into a screen outside the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/Draw.h"
#include "store/StringTable.h"
#include "store/Strings.h"
#include "support/Harness.h"

namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s)
        if (c == sep)
            out.emplace_back();
        else
            out.back().push_back(c);
    return out;
}

// "{0}", "{1}"... and rich-text tags, each counted.
std::multiset<std::string> Marks(const std::string& s) {
    static const std::regex mark(R"(\{\d\}|</?size(=\d+)?>|\n)");
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), mark); it != std::sregex_iterator(); ++it)
        out.insert(it->str() == "\n" ? "line break" : it->str());
    return out;
}

struct Scoped {
    Lang was = Strings::Current();
    explicit Scoped(Lang l) { Strings::SetCurrent(l); }
    ~Scoped() { Strings::SetCurrent(was); }
};

}  // namespace

TEST(StringTable, EveryKeyHasEveryLanguageWithTheValuesAndFormsOfEnglish) {
    for (int k = 0; k < int(Str::Count); ++k) {
        const std::string en = Strings::Raw(Str(k), Lang::En);
        const bool plural = en.find('|') != std::string::npos;
        const std::multiset<std::string> marks = Marks(Split(en, '|').front());
        for (int l = 1; l < int(Lang::Count); ++l) {
            const Lang lang = Lang(l);
            SCOPED_TRACE("\"" + en + "\" in " + Strings::Code(lang));
            const char* own = kStringTable[k].text[l];
            ASSERT_TRUE(own && *own) << "no translation";
            const std::vector<std::string> forms = Split(own, '|');
            EXPECT_EQ(int(forms.size()), plural ? Strings::Plurals(lang) : 1) << "plural forms";
            for (const std::string& f : forms) {
                EXPECT_FALSE(f.empty());
                // Line breaks may fall elsewhere in a translation; values and tags may not go.
                std::multiset<std::string> a = Marks(f), b = marks;
                a.erase("line break");
                b.erase("line break");
                EXPECT_EQ(a, b) << f;
            }
        }
    }
}

TEST(StringTable, LooksUpInTheCurrentLanguageAndFillsValues) {
    struct Case {
        Lang lang;
        Str key;
        std::vector<std::string> args;
        const char* want;
    } cases[] = {
        {Lang::En, Str::LevelDash, {"12"}, "Level - 12"},
        {Lang::De, Str::ReplayQuestion, {"5", "3"}, "Level 5 von vorn spielen?\nDein Spiel in Level 3 geht verloren"},
        {Lang::Tr, Str::WeekdayDate, {"Cuma", "2 Oca"}, "2 Oca Cuma"},
        {Lang::Fr, Str::Version, {"1.4"}, "ver : <size=20>1.4</size>"},
    };
    for (const Case& c : cases) {
        Scoped in(c.lang);
        std::vector<std::string_view> v(c.args.begin(), c.args.end());
        std::string got = v.size() == 1 ? Tr(c.key, {v[0]}) : Tr(c.key, {v[0], v[1]});
        EXPECT_EQ(got, c.want);
    }
}

TEST(StringTable, CountsPickTheLanguagesPluralForm) {
    struct Case {
        Lang lang;
        int n;
        const char* want;
    } cases[] = {
        {Lang::En, 1, "Streak 1 day"},      {Lang::En, 0, "Streak 0 days"},   {Lang::En, 2, "Streak 2 days"},
        {Lang::Fr, 0, "Série : 0 jour"},    {Lang::Fr, 2, "Série : 2 jours"}, {Lang::Ru, 1, "Серия: 1 день"},
        {Lang::Ru, 21, "Серия: 21 день"},   {Lang::Ru, 3, "Серия: 3 дня"},    {Lang::Ru, 24, "Серия: 24 дня"},
        {Lang::Ru, 5, "Серия: 5 дней"},     {Lang::Ru, 11, "Серия: 11 дней"}, {Lang::Ru, 12, "Серия: 12 дней"},
        {Lang::Ru, 111, "Серия: 111 дней"}, {Lang::Vi, 1, "Chuỗi 1 ngày"},    {Lang::Vi, 7, "Chuỗi 7 ngày"},
    };
    for (const Case& c : cases) {
        Scoped in(c.lang);
        EXPECT_EQ(TrCount(Str::StreakDays, c.n), c.want) << Strings::Code(c.lang) << " " << c.n;
    }
}

TEST(StringTable, CodesAndSystemLocalesFindTheirLanguage) {
    struct Case {
        const char* locale;
        Lang want;
    } cases[] = {
        {"en", Lang::En},      {"de_AT.UTF-8", Lang::De}, {"pt-BR", Lang::PtBr},   {"pt_PT", Lang::PtBr},
        {"PT_br", Lang::PtBr}, {"ru_RU@euro", Lang::Ru},  {"vi_VN", Lang::Vi},     {"id", Lang::Id},
        {"tr_TR", Lang::Tr},   {"es_MX", Lang::Es},       {"fr-CA", Lang::Fr},     {"zh_CN", Lang::Count},
        {"C", Lang::Count},    {"", Lang::Count},         {"german", Lang::Count},
    };
    for (const Case& c : cases) EXPECT_EQ(Strings::ForLocale(c.locale), c.want) << c.locale;
    EXPECT_EQ(Strings::FromCode("pt_br"), Lang::PtBr);
    EXPECT_EQ(Strings::FromCode("pt"), Lang::Count) << "a code names one language exactly";
    EXPECT_EQ(Strings::ForLocales({"zh_CN", "ja", "fr_CA", "de"}), Lang::Fr) << "the first one served";
    EXPECT_EQ(Strings::ForLocales({"zh_CN"}), Lang::En);
    EXPECT_EQ(Strings::ForLocales({}), Lang::En);
    for (int l = 0; l < int(Lang::Count); ++l) EXPECT_EQ(Strings::FromCode(Strings::Code(Lang(l))), Lang(l));
}

// Every call that puts a text on screen takes its words from the table: a quoted word (two
// letters or more in a row) in the text argument of a text, button, title or label, or in
// what a text is set to, is a text the player would read in English whatever the language.
TEST(StringTable, NoScreenTextIsWrittenOutsideTheTable) {
    namespace fs = std::filesystem;
    struct Call {
        const char* name;
        size_t textArg;
    };
    const Call calls[] = {{"MakeText", 2}, {"MakeButton", 2}, {"RowButton", 2}, {"MakeModalTitle", 2},
                          {"Label", 2},    {"SetText", 0},    {"Localize", 1}};
    static const std::regex word(R"("(?:[^"\\\n]|\\.)*[A-Za-z]{2}(?:[^"\\\n]|\\.)*")");
    std::vector<std::string> faults;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(BV_SOURCE_DIR) / "src")) {
        const fs::path& p = e.path();
        if (p.extension() != ".cpp" && p.extension() != ".h") continue;
        if (p.string().find("/src/platform/") != std::string::npos) continue;  // the engine's own
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string src = ss.str();
        for (const Call& c : calls) {
            const std::string open = std::string(c.name) + "(";
            for (size_t at = src.find(open); at != std::string::npos; at = src.find(open, at + 1)) {
                if (at > 0 && (std::isalnum(static_cast<unsigned char>(src[at - 1])) || src[at - 1] == '_')) continue;
                // The arguments, split at top-level commas (strings and brackets skipped).
                std::vector<std::string> args(1);
                int depth = 0;
                for (size_t i = at + open.size(); i < src.size(); ++i) {
                    char ch = src[i];
                    if (ch == '"') {
                        size_t end = i + 1;
                        while (end < src.size() && src[end] != '"') end += src[end] == '\\' ? 2 : 1;
                        args.back() += src.substr(i, end - i + 1);
                        i = end;
                        continue;
                    }
                    if (ch == '(' || ch == '{' || ch == '[') ++depth;
                    if (ch == ')' || ch == '}' || ch == ']') {
                        if (depth == 0) break;
                        --depth;
                    }
                    if (ch == ',' && depth == 0) {
                        args.emplace_back();
                        continue;
                    }
                    args.back() += ch;
                }
                // A declaration names its parameters' types, not texts.
                if (args.size() <= c.textArg || args[c.textArg].find("std::string&") != std::string::npos) continue;
                std::smatch m;
                if (std::regex_search(args[c.textArg], m, word)) {
                    const size_t line = size_t(std::count(src.begin(), src.begin() + long(at), '\n')) + 1;
                    faults.push_back(fs::relative(p, BV_SOURCE_DIR).string() + ":" + std::to_string(line) + " " +
                                     c.name + " " + m.str());
                }
            }
        }
    }
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << "texts outside the table:" << all;
}

namespace {
// The characters of a UTF-8 text.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t v = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + size_t(k) < s.size(); ++k) v = (v << 6) | (s[i + size_t(k)] & 0x3F);
        out.push_back(v);
        i += size_t(n);
    }
    return out;
}

std::string Hex(char32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "U+%04X", unsigned(c));
    return b;
}

// Every character a text of the table or a language's own name can draw.
std::set<char32_t> TableCharacters() {
    std::set<char32_t> out;
    for (int k = 0; k < int(Str::Count); ++k)
        for (int l = 0; l < int(Lang::Count); ++l)
            for (char32_t c : Decode(kStringTable[k].text[l]))
                if (c >= 0x20 && c != '|') out.insert(c);
    for (int l = 0; l < int(Lang::Count); ++l)
        for (char32_t c : Decode(Strings::NativeName(Lang(l)))) out.insert(c);
    return out;
}
}  // namespace

// The desktop's font draws every character of every language, and the browser's font, cut
// down at build time to the characters the sources hold, keeps every one of them.
TEST(StringTable, BothFontsHaveEveryCharacterOfEveryLanguage) {
    const std::set<char32_t> chars = TableCharacters();
    ASSERT_GT(chars.size(), 200u);
    std::string missing;
    for (char32_t c : chars)
        if (!Draw::FontHasGlyph(c)) missing += " " + Hex(c);
    EXPECT_TRUE(missing.empty()) << "the desktop font lacks" << missing;
    EXPECT_FALSE(Draw::FontHasGlyph(U'\u4e2d')) << "a character it lacks is told apart";

    const std::string out = MakeTempDir() + "/glyphs.txt";
    const std::string cmd =
        "python3 '" + std::string(BV_SOURCE_DIR) + "/web/glyphs.py' '" + BV_SOURCE_DIR + "/src' '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::u32string kept = Decode(ss.str());
    const std::set<char32_t> subset(kept.begin(), kept.end());
    missing.clear();
    for (char32_t c : chars)
        if (!subset.count(c)) missing += " " + Hex(c);
    EXPECT_TRUE(missing.empty()) << "the browser's font subset leaves out" << missing;
    std::filesystem::remove_all(std::filesystem::path(out).parent_path());
}

// A notice is posted in English below the table (the store, the saved game); each one posted in
// src/ has its entry, so it shows in the player's language.
TEST(StringTable, EveryNoticeIsInTheTable) {
    namespace fs = std::filesystem;
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    int notices = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(BV_SOURCE_DIR) / "src")) {
        if (e.path().extension() != ".cpp") continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string src = ss.str();
        for (size_t at = src.find("Notice::Post("); at != std::string::npos; at = src.find("Notice::Post(", at + 1)) {
            const std::string call = src.substr(at, src.find(");", at) - at);  // a text may hold a ";"
            for (auto m = std::sregex_iterator(call.begin(), call.end(), literal); m != std::sregex_iterator(); ++m) {
                std::string text = (*m)[1];
                for (size_t n = text.find("\\n"); n != std::string::npos; n = text.find("\\n", n))
                    text.replace(n, 2, "\n");
                ++notices;
                Scoped in(Lang::De);
                EXPECT_NE(TrPosted(text), text) << e.path().filename() << ": " << text;
            }
        }
    }
    EXPECT_GE(notices, 10);
    Scoped ru(Lang::Ru);
    EXPECT_EQ(TrPosted("not a notice"), "not a notice");
}
