// Level maps: the input is the text of level 1's map, read by the map parser directly. One
// input in eight (by its bytes, so a crash repeats) also goes through the whole level start:
// loaded from the assets, laid out, saved, then restored from the save and saved again.
#include "FuzzApp.h"
#include "store/MapText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    MapText::ReadMap("mapdata1", std::string(text));
    if (fuzz::Hash(data, size) % 8 != 0) return 0;
    auto& d = fuzz::Dirs::Get();
    fuzz::WriteFile(d.assets + "/mapdata1.txt", text);
    auto& s = fuzz::Session::Get();
    Resources::SetAssetsDir(d.assets);
    s.EnterPlay(1);
    s.Frames(3);
    s.EnterPlay(0);  // resumes what the start saved
    s.Frames(2);
    return 0;
}
