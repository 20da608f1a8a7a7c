// The settings files the services read from the data directory: the first byte picks the
// file, the rest is its text; the app starts, runs a few seconds (ads load, the remote values
// arrive) and stops.
#include "FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kFiles[] = {"ads.json", "remote_config.json", "remote_settings.json"};
    if (size == 0) return 0;
    auto& d = fuzz::Dirs::Get();
    d.ClearData();
    const char* file = kFiles[data[0] % 3];
    fuzz::WriteFile(d.data + "/" + file, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    fuzz::Play({"--level", "1", "--bot"}, 240);
    return 0;
}
