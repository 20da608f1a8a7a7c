// The stored JSON records: the input is decoded as each record; what decodes must encode to
// a text that decodes to the same. Then the store holds it under each record's key and the
// app starts on it.
#include <cstdlib>

#include "FuzzApp.h"
#include "platform/store/JsonUtility.h"
#include "store/DBKey.h"
#include "store/Records.h"

namespace {
template <class R>
void RoundTrip(std::string_view text) {
    R r = JsonUtility::FromJson<R>(text);
    std::string once = JsonUtility::ToJson(r);
    if (JsonUtility::ToJson(JsonUtility::FromJson<R>(once)) != once) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Log::SetEnabled(false);
    RoundTrip<LevelComplete>(text);
    RoundTrip<SkipLevelTrack>(text);
    RoundTrip<LevelPassSingular>(text);
    Log::SetEnabled(true);
    // One start in 16: the whole boot is slow next to the decoding.
    if (size == 0 || data[0] % 16 != 0) return 0;
    auto& d = fuzz::Dirs::Get();
    d.ClearData();
    if (!PlayerPrefs::Open(d.data + "/prefs.sqlite3")) std::abort();
    for (const char* key : {DBKey::LEVEL_COMPLETE, DBKey::SKIP_LEVEL_TRACK, DBKey::LEVEL_PASS_SINGULAR})
        PlayerPrefs::SetString(key, text);
    PlayerPrefs::Close();
    fuzz::Play({"--level", "1"}, 3);
    return 0;
}
