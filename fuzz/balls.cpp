// The starting-ball table: the input is its text; levels 1 and 3 start with it.
#include "FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& d = fuzz::Dirs::Get();
    fuzz::WriteFile(d.assets + "/ball_starting.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    auto& s = fuzz::Session::Get();
    s.EnterPlay(1);
    s.Frames(2);
    s.EnterPlay(3);
    s.Frames(2);
    return 0;
}
