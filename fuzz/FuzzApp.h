#pragma once
// What the fuzz programs share: a scratch data directory and assets directory made once per
// process, and a headless boot of the whole app on them, so every input goes through the same
// reading code as a real start.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Resources.h"
#include "play/GameControll.h"
#include "store/GameConfig.h"
#include "store/Levels.h"

namespace fuzz {

namespace fs = std::filesystem;

inline std::string MakeDir(const char* what) {
    std::string tmpl = (fs::temp_directory_path() / (std::string("bvfuzz-") + what + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
}

inline void WriteFile(const std::string& path, std::string_view text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A small map of three rows with a brick in each, and a ten-level ball table.
constexpr std::string_view kMap =
    "1,0,0,0,2,0,0,0,1,\n0,0,7,0,0,0,21,0,0,\n0,3,0,0,24,0,0,18,0\n."
    "5,0,0,0,4,0,0,0,3,\n0,0,2,0,0,0,0,0,0,\n0,6,0,0,0,0,0,0,0\n";
constexpr std::string_view kBalls = "3\n4\n5\n6\n7\n8\n9\n10\n11\n12";

struct Dirs {
    std::string data = MakeDir("data");
    std::string assets = MakeDir("assets");
    Dirs() {
        for (int level = 1; level <= 3; ++level) WriteFile(assets + "/mapdata" + std::to_string(level) + ".txt", kMap);
        WriteFile(assets + "/ball_starting.txt", kBalls);
    }
    ~Dirs() {
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::remove_all(assets, ec);
    }
    static Dirs& Get() {
        static Dirs dirs;
        return dirs;
    }
    // Empties the data directory: each input starts on a fresh install.
    void ClearData() const {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(data, ec)) fs::remove_all(e.path(), ec);
    }
};

// Boots the app headless on the scratch directories, runs `frames` frames, shuts it down.
inline void Play(std::vector<std::string> args, int frames) {
    const Dirs& d = Dirs::Get();
    std::vector<std::string> all = {"--headless", "--data-dir", d.data, "--assets", d.assets, "--seed", "1"};
    all.insert(all.end(), args.begin(), args.end());
    App app;
    std::string err;
    if (app.Boot(all, err))
        for (int i = 0; i < frames && !app.Done(); ++i) app.Frame();
    app.Shutdown();
}

// FNV-1a of the input: picks the inputs that take the slow path, the same ones every time.
inline uint32_t Hash(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

// One app for the whole run (booting is the slow part): each input enters the play scene
// afresh, on `level`, or with no level chosen (a saved game is then resumed).
class Session {
public:
    static Session& Get() {
        static Session* s = new Session;  // never torn down: statics it uses may go first at exit
        return *s;
    }
    // Forgets the texts read so far (the input has just rewritten one), then loads the play scene.
    void EnterPlay(int level) {
        Resources::SetAssetsDir(Dirs::Get().assets);
        Levels::CountMaps();
        GameControll::firstLoaded = false;
        GameConfig::levelPlaying = level;
        SceneManager::LoadSceneNow(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n && !Application::quitRequested(); ++i) app.Frame();
    }
    App app;

private:
    Session() {
        const Dirs& d = Dirs::Get();
        std::string err;
        if (!app.Boot({"--headless", "--data-dir", d.data, "--assets", d.assets, "--seed", "1"}, err)) {
            std::fprintf(stderr, "fuzz: boot failed: %s\n", err.c_str());
            std::abort();
        }
        EnterPlay(1);
        app.Frame();
        // Shut down before the engine's statics go at exit (registered after them, so run first).
        std::atexit([] { Get().app.Shutdown(); });
    }
};

}  // namespace fuzz
