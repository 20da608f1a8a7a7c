// The saved game in progress: the input is one line per stored key, in the order below; a
// line that reads as a whole number is stored as an int (a float for "m" and "n"), any other
// line as a text, so wrong types are tried too. The play scene resumes it, or refuses it.
#include <charconv>
#include <cstdlib>

#include "FuzzApp.h"

namespace {
const char* const kKeys[] = {"e", "f", "d", "g", "h", "i", "m", "n", "o", "moveTime", "j", "b"};

void Store(const char* key, std::string_view line) {
    bool isFloat = (key[0] == 'm' && key[1] == 0) || (key[0] == 'n' && key[1] == 0);
    if (isFloat) {
        std::string s(line);
        char* end = nullptr;
        float f = std::strtof(s.c_str(), &end);
        if (!s.empty() && end == s.c_str() + s.size()) return PlayerPrefs::SetFloat(key, f);
    } else {
        int v = 0;
        auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), v);
        if (!line.empty() && ec == std::errc() && p == line.data() + line.size()) return PlayerPrefs::SetInt(key, v);
    }
    PlayerPrefs::SetString(key, line);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& s = fuzz::Session::Get();
    std::string_view in(reinterpret_cast<const char*>(data), size);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("j", 1);
    for (const char* key : kKeys) {
        if (in.empty()) break;
        size_t at = in.find('\n');
        Store(key, in.substr(0, at));
        in = at == std::string_view::npos ? std::string_view() : in.substr(at + 1);
    }
    s.EnterPlay(0);
    s.Frames(10);
    return 0;
}
