// Level maps: the input is the text of level 1's map, read by the play controller's parser.
// One input in eight (by its bytes, so a crash repeats) also goes through the whole level
// start: laid out, saved, then restored from the save and saved again.
#include "FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& d = fuzz::Dirs::Get();
    fuzz::WriteFile(d.assets + "/mapdata1.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    auto& s = fuzz::Session::Get();
    Resources::SetAssetsDir(d.assets);
    GameControll* gc = GameControll::instane.get();
    if (!gc) std::abort();
    int level = GameConfig::levelPlaying;
    GameConfig::levelPlaying = 1;
    try {
        gc->LoadDataMap();
    } catch (const AssetError&) {
    }
    GameConfig::levelPlaying = level;
    if (fuzz::Hash(data, size) % 8 != 0) return 0;
    s.EnterPlay(1);
    s.Frames(3);
    s.EnterPlay(0);  // resumes what the start saved
    s.Frames(2);
    return 0;
}
