/*
 * Picks the language texts are drawn in and turns a key into finished text for it. A lookup reads
 * the table entry (Raw), cuts out one plural form (Form) and puts the values in (Fill); Tr takes
 * the first form, TrCount the one PluralForm picks. Language codes and locales are brought to one
 * spelling by Normal before they are compared. The chosen language and a change counter are shared
 * state: SetCurrent moves both, and a LocalizedText compares the counter it last saw with the
 * shared one to know when to rebuild its text.
 */
#include "store/Strings.h"

#include <algorithm>
#include <cctype>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphics.h"
#include "store/StringTable.h"

namespace Strings {
namespace {

struct LangInfo {
    const char* code;
    const char* name;
    int plurals;
};
// Indexed by Lang, so the rows must follow its order; the assertion below checks the number of
// rows, not their order.
constexpr LangInfo kLangs[] = {
    {"en", "English", 2},    {"es", "Español", 2},          {"pt-BR", "Português (Brasil)", 2},
    {"fr", "Français", 2},   {"de", "Deutsch", 2},          {"ru", "Русский", 3},
    {"vi", "Tiếng Việt", 1}, {"id", "Bahasa Indonesia", 1}, {"tr", "Türkçe", 1},
};
static_assert(std::size(kLangs) == size_t(Lang::Count));

Lang current = Lang::En;
int generation = 0;

// "pt_BR.UTF-8" -> "pt-br"; "de-AT@euro" -> "de-at".
std::string Normal(std::string_view code) {
    std::string out;
    for (char c : code) {
        if (c == '.' || c == '@') break;
        out += c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

const char* Code(Lang lang) { return kLangs[size_t(lang) % size_t(Lang::Count)].code; }
const char* NativeName(Lang lang) { return kLangs[size_t(lang) % size_t(Lang::Count)].name; }
int Plurals(Lang lang) { return kLangs[size_t(lang) % size_t(Lang::Count)].plurals; }

Lang FromCode(std::string_view code) {
    const std::string n = Normal(code);
    for (size_t i = 0; i < size_t(Lang::Count); ++i)
        if (n == Normal(kLangs[i].code)) return Lang(i);
    return Lang::Count;
}

Lang ForLocale(std::string_view locale) {
    const std::string n = Normal(locale);
    if (n.empty()) return Lang::Count;
    if (Lang exact = FromCode(n); exact != Lang::Count) return exact;
    // By the language alone: Portuguese of any region reads the Brazilian texts.
    const std::string language = n.substr(0, n.find('-'));
    // The first row with the same language part wins: "de-at" is cut to "de" and finds Deutsch,
    // while "zh-cn" is cut to "zh" and finds none.
    for (size_t i = 0; i < size_t(Lang::Count); ++i) {
        const std::string c = Normal(kLangs[i].code);
        if (c.substr(0, c.find('-')) == language) return Lang(i);
    }
    return Lang::Count;
}

Lang ForLocales(const std::vector<std::string>& locales) {
    for (const std::string& l : locales)
        if (Lang lang = ForLocale(l); lang != Lang::Count) return lang;
    return Lang::En;
}

std::string CodeList() {
    std::string out;
    for (const LangInfo& l : kLangs) out += (out.empty() ? "" : ", ") + std::string(l.code);
    return out;
}

int PluralForm(Lang lang, int64_t n) {
    const int64_t a = n < 0 ? -n : n;
    switch (lang) {
        case Lang::Vi:
        case Lang::Id:
        case Lang::Tr: return 0;
        case Lang::Fr:
        case Lang::PtBr: return a <= 1 ? 0 : 1;  // 0 and 1 both count as one
        case Lang::Ru: {
            const int64_t d = a % 10, h = a % 100;
            if (d == 1 && h != 11) return 0;
            // The last two digits keep the teens apart: 22 has d = 2 and h = 22 and takes form 1,
            // but 12 has h = 12 and falls to form 2, as 11 does; 21 takes form 0.
            if (d >= 2 && d <= 4 && (h < 12 || h > 14)) return 1;
            return 2;
        }
        default: return a == 1 ? 0 : 1;
    }
}

Lang Current() { return current; }

void SetCurrent(Lang lang) {
    if (lang >= Lang::Count || lang == current) return;
    current = lang;
    ++generation;
}

int Generation() { return generation; }

const char* Raw(Str key, Lang lang) {
    // The remainder keeps the index inside the table even for Str::Count, which lands on the first
    // entry.
    const StringEntry& e = kStringTable[size_t(key) % size_t(Str::Count)];
    const char* t = lang < Lang::Count ? e.text[size_t(lang)] : nullptr;
    return t && *t ? t : e.text[0];
}

}  // namespace Strings

namespace {
// Values go in as they are and are not searched for further placeholders. A placeholder with no
// matching value vanishes: "{0}/{1}" with the single value "3" gives "3/".
std::string Fill(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
            text[i + 2] == '}') {
            const size_t k = size_t(text[i + 1] - '0');
            if (k < args.size()) out += *(args.begin() + k);
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Form `form` of a text split by '|' (the last one when it has fewer).
std::string_view Form(std::string_view text, int form) {
    // "a|b" with form 2 drops "a|", finds no other bar and yields "b".
    for (; form > 0; --form) {
        size_t bar = text.find('|');
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    return text.substr(0, text.find('|'));
}
}  // namespace

std::string Tr(Str key, Lang lang, std::initializer_list<std::string_view> args) {
    return Fill(Form(Strings::Raw(key, lang), 0), args);
}

std::string Tr(Str key, std::initializer_list<std::string_view> args) { return Tr(key, Strings::Current(), args); }

std::string TrPosted(const std::string& english) {
    // Only a whole, exact English entry matches, so a notice with a value already filled in comes
    // back unchanged.
    for (size_t i = 0; i < size_t(Str::Count); ++i)
        if (english == kStringTable[i].text[0]) return Tr(Str(i));
    return english;
}

std::string TrCount(Str key, int64_t n, std::initializer_list<std::string_view> args) {
    const Lang lang = Strings::Current();
    const std::string number = std::to_string(n);
    // The first view points into `number`, which must therefore outlive the call to Fill.
    std::vector<std::string_view> all{number};
    all.insert(all.end(), args.begin(), args.end());
    std::string_view text = Form(Strings::Raw(key, lang), Strings::PluralForm(lang, n));
    // Fill takes a list; up to three values follow the count.
    const auto at = [&](size_t i) { return i < all.size() ? all[i] : std::string_view{}; };
    return Fill(text, {at(0), at(1), at(2), at(3)});
}

void LocalizedText::Apply() {
    // Recorded even when `make` is empty, so LateUpdate does not come back here every frame until
    // the language changes.
    generation_ = Strings::Generation();
    if (!make) return;
    if (auto* t = GetComponent<Text>()) t->SetText(make());
}

void Localize(Text* text, std::function<std::string()> make) {
    if (!text) return;
    auto* l = text->GetComponent<LocalizedText>();
    if (!l) l = text->gameObject->AddComponent<LocalizedText>();
    l->make = std::move(make);
    l->Apply();
}
