#pragma once
// A play in this process: the app booted by the game harness on level N, with test maps when
// wanted, and helpers to aim, fire and watch the board.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Resources.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "scenes/Scenes.h"
#include "screens/SettingPause.h"
#include "screens/StartGame.h"
#include "store/GameConfig.h"
#include "support/Harness.h"

// A directory of text assets made for one test: level maps and the starting-ball table.
class TestAssets {
public:
    TestAssets() : dir_(MakeTempDir()) { Write("ball_starting", "3\n4\n5\n6\n7\n8\n9\n10\n11\n12"); }
    ~TestAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& name, const std::string& text) const {
        FILE* f = std::fopen((dir_ + "/" + name + ".txt").c_str(), "wb");
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    // A map from rows of codes and rows of numbers (first row = highest), 9 tokens a row.
    void Map(int level, const std::vector<std::string>& codes, const std::vector<std::string>& numbers) const {
        auto join = [](const std::vector<std::string>& rows) {
            std::string s;
            for (size_t i = 0; i < rows.size(); ++i) s += rows[i] + (i + 1 < rows.size() ? ",\n" : "\n");
            return s;
        };
        Write("mapdata" + std::to_string(level), join(codes) + "." + join(numbers));
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// A fresh install's first Play opens the how-to-play slides on the home screen: closed at
// once, as a player who knows the game would.
inline void CloseFirstHowToPlay(GameHarness& h) {
    h.Frames(1);
    HowtoPlay* how = StartGame::homeHowToPlay.get();
    if (!how || !how->gameObject->activeInHierarchy()) return;
    h.Seconds(0.35f);  // the layer takes taps once it has opened
    h.Click(h.Find("ButClose"));
}

// Rows of a map: n empty rows.
using Rows = std::vector<std::string>;
inline std::vector<std::string> EmptyRows(int n) { return std::vector<std::string>(size_t(n), "0,0,0,0,0,0,0,0,0"); }
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The app booted headless on a data directory (a fresh one unless given), opened on level N as
// the level list would open it, and stepped until the play scene has started.
class PlayWorld {
public:
    // level 0: the normal flow, Play on the home screen (the unlocked level, or the saved game).
    explicit PlayWorld(int level = 1, uint64_t seed = 7, std::string dataDir = "", std::string assets = "")
        : dataDir_(std::move(dataDir)),
          assets_(std::move(assets)),
          logCleared_((Log::ClearRecent(), true)),
          harness_(Args(level), seed) {
        WaitForStart(level);
    }
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    // Closes the app and opens it again on the same data ("close and open the app").
    void Reopen(int level) {
        harness_.Reopen(Args(level));
        WaitForStart(level);
    }

    void Frames(int n) { harness_.Frames(n); }
    void Seconds(float s) { harness_.Seconds(s); }
    template <class F>
    bool RunUntil(F done, float maxSeconds) {
        return harness_.RunUntil(done, maxSeconds);
    }

    GameControll* gc() const { return GameControll::instane.get(); }
    ObjectPoolerManager* pools() const { return ObjectPoolerManager::Instance(); }
    const std::string& dataDir() const { return dataDir_.empty() ? harness_.dataDir() : dataDir_; }
    GameHarness& harness() { return harness_; }

    // World point to window pixels (headless: screen pixels).
    static Vector2 Px(Vector2 world) {
        Vector3 s = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    // A press, a drag to `to` and a release on the touch area, a frame each.
    void Aim(Vector2 from, Vector2 to) {
        Input::InjectPointerDown(Px(from));
        Frames(1);
        Input::InjectPointerMove(Px(to));
        Frames(1);
        Input::InjectPointerUp(Px(to));
        Frames(1);
    }

    // Fires a volley from the launch point along d (through the touch area).
    // The press lies just above the aim threshold, the drag a little further; both over the board.
    void Shoot(Vector2 d) {
        Vector2 p = gc()->posBallFirst;
        d = d.normalized();
        float t1 = 0.45f / d.y, t2 = 2 * t1;
        if (d.x != 0) t2 = std::min(t2, (3.3f - std::fabs(p.x)) / std::fabs(d.x));
        Aim(p + d * t1, p + d * t2);
    }
    // Steps until the controller may aim again (or the play has ended).
    bool WaitForAim(float maxSeconds = 60) {
        return RunUntil([this] { return gc()->endTurn || gc()->panelEndgame->activeSelf(); }, maxSeconds);
    }
    // Active objects of a pool.
    static int ActiveIn(ObjectPooler* pool) {
        int n = 0;
        for (int i = 0; pool && i < pool->Count(); ++i)
            if (GameObject* b = pool->At(i); b && b->activeInHierarchy()) ++n;
        return n;
    }
    // Lines of DATA/analytics.jsonl holding `part` (an event's name, a parameter).
    int Sent(const std::string& part) {
        int n = 0;
        for (auto& l : harness_.AnalyticsLines()) n += l.find(part) != std::string::npos;
        return n;
    }
    static bool Logged(const std::string& line) {
        for (auto& l : Log::Recent())
            if (l.find(line) != std::string::npos) return true;
        return false;
    }

    // Active balls of the ball pool.
    int ActiveBalls() const {
        int n = 0;
        if (ObjectPooler* pool = pools()->ballPooler)
            for (int i = 0; i < pool->Count(); ++i)
                if (GameObject* b = pool->At(i); b && b->activeInHierarchy()) ++n;
        return n;
    }

private:
    std::vector<std::string> Args(int level) const {
        std::vector<std::string> args;
        if (level > 0) args = {"--level", std::to_string(level)};
        if (!dataDir_.empty()) args.insert(args.end(), {"--data-dir", dataDir_});
        if (!assets_.empty()) args.insert(args.end(), {"--assets", assets_});
        return args;
    }
    // The entry scene moves on to the home screen; --level opens its level from there, and
    // without one the player presses Play. The controller starts at its first frame.
    void WaitForStart(int level) {
        if (level == 0) {
            bool home = harness_.RunUntil(
                [this] {
                    GameObject* play = harness_.Find("ButtonPlay");
                    return play && play->activeInHierarchy() && SceneManager::GetActiveScene().name == "Start";
                },
                2);
            if (!home) throw std::runtime_error("the home screen did not open");
            harness_.Frames(2);
            harness_.Click(harness_.Find("ButtonPlay"));
            CloseFirstHowToPlay(harness_);
        }
        bool started = harness_.RunUntil(
            [] {
                GameControll* gc = GameControll::instane.get();
                return gc && !gc->keys.empty();
            },
            2);
        if (!started) throw std::runtime_error("the play scene did not start");
    }

    std::string dataDir_, assets_;
    bool logCleared_;  // the log of an earlier play in this process is forgotten before the boot
    GameHarness harness_;
};
