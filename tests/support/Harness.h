#pragma once
// The game harness: boots the app headless on a fresh data directory with a seed, steps
// frames or game seconds, finds objects, reads the prefs, and reopens the app in-process.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/core/Math.h"

class GameObject;

class GameHarness {
public:
    // A fresh temporary data directory; `args` are extra command-line options (e.g. "--level", "3").
    // The system's language is `systemLocale` (LANG; "C": none the game ships, so English).
    explicit GameHarness(std::vector<std::string> args = {}, uint64_t seed = 7, std::string systemLocale = "C.UTF-8");
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Closes the app and opens it again on the same data directory ("close and open the app").
    void Reopen(std::vector<std::string> args = {});
    void Close();

    void Frames(int n);
    void Seconds(float s);
    // Steps until `done` holds or `maxSeconds` of game time pass; true if it held.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);

    // Finds an object by name, inactive ones too.
    GameObject* Find(const std::string& name) const;

    // The pointer in window pixels, through the real input path (applied next frame).
    void PointerDown(Vector2 px);
    void PointerMove(Vector2 px);
    void PointerUp(Vector2 px);
    // Presses and releases the pointer at the centre of a UI element (a frame each).
    void Click(GameObject* uiElement);
    // World point to window pixels through the main camera.
    Vector2 WorldToScreen(Vector2 world) const;
    void BackKey();

    int PrefInt(const std::string& key, int def = 0) const;
    float PrefFloat(const std::string& key, float def = 0) const;
    std::string PrefString(const std::string& key, const std::string& def = "") const;
    bool HasPref(const std::string& key) const;
    // Lines of DATA/analytics.jsonl, as text.
    std::vector<std::string> AnalyticsLines() const;

    const std::string& dataDir() const { return dataDir_; }
    App& app() { return app_; }

private:
    void Boot(std::vector<std::string> args);
    App app_;
    std::string dataDir_;
    uint64_t seed_;
    std::string systemLocale_;
};

// Runs the game binary with arguments; returns the exit status and fills stdout/stderr.
int RunBinary(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr);
// A fresh empty temporary directory (removed by the caller if wanted).
std::string MakeTempDir();
// A fresh data directory whose store holds each of `keysOn` as the int 1 (settings switched on).
std::string MakeDataDirWith(const std::vector<std::string>& keysOn);
