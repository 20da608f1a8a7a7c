#pragma once
// A small board for the pieces' tests: the engine with physics, the 28 pools built from the
// real templates under "ObjectPooling", a play controller that is registered but never
// started (its object stays inactive, so only its fields and plain operations are used), the
// game's sound player on a silent device, whose plays are recorded (a fresh store, so its
// switch is on), and helpers to place bricks and walls.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pieces/BallControll.h"
#include "pieces/Bounds.h"
#include "pieces/ControlSound.h"
#include "pieces/Effects.h"
#include "pieces/Item.h"
#include "pieces/Layers.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "scenes/Templates.h"
#include "support/Harness.h"

// Names of the sounds requested since the fixture started, in order.
inline std::vector<std::string>& SoundsPlayed() {
    static std::vector<std::string> played;
    return played;
}
inline int CountSound(const std::string& name) {
    int n = 0;
    for (auto& s : SoundsPlayed()) n += s == name;
    return n;
}

// Centre of grid cell (row, column) and its cell index, as the controller lays the board out.
inline Vector2 Cell(int row, int col) { return {3.0f - 0.75f * float(col), -2.41f + 0.75f * float(row)}; }
inline int CellIndex(int row, int col) { return row * 9 + col; }

// Hosts routines that belong to no piece (the recall wait).
class RoutineHost : public Component {};

class BoardTest : public ::testing::Test {
protected:
    std::unique_ptr<PhysicsSystem> physics;
    std::unique_ptr<AudioSystem> audio;
    GameObject* board = nullptr;
    ObjectPoolerManager* pools = nullptr;
    GameControll* gc = nullptr;
    int endTurnEvents = 0;
    std::string dataDir;

    void SetUp() override {
        dataDir = MakeTempDir();
        PlayerPrefs::Open(dataDir + "/prefs.sqlite3");
        Engine::Boot();
        Random::InitState(11);
        physics = std::make_unique<PhysicsSystem>();
        Engine::AddSystem(physics.get());
        audio = AudioSystem::Create(true);
        Engine::AddSystem(audio.get());
        BallControll::ResetStatics();
        GameControll::eventX2.Clear();
        GameControll::eventBallComeBack.Clear();
        GameControll::keysDim.assign(81, 0);
        GameControll::totalBall = 0;
        SoundsPlayed().clear();
        ControlSound::onPlay = [](const char* s) { SoundsPlayed().emplace_back(s); };

        GameObject* cgo = GameObject::Create("GameControll");
        cgo->SetActive(false);
        gc = cgo->AddComponent<GameControll>();
        gc->values.assign(81, 0);
        WireController();
        GameControll::instane = gc;

        Instantiate(Templates::SoundPlayer());

        {
            BuildScope scope;
            board = GameObject::Create("ObjectPooling");
            pools = board->AddComponent<ObjectPoolerManager>();
            Templates::Assign(*pools);
        }
        BallControll::eventEndTurn.Add([this] { ++endTurnEvents; });
    }

    void TearDown() override {
        ControlSound::onPlay = nullptr;
        BallControll::ResetStatics();
        GameControll::eventX2.Clear();
        GameControll::eventBallComeBack.Clear();
        Engine::Shutdown();
        Engine::RemoveSystem(physics.get());
        physics.reset();
        Engine::RemoveSystem(audio.get());
        audio.reset();
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // The scene references the pieces reach through the controller (markers, turn-end
    // controls, score and stars), as stand-ins under its inactive object: code past a scene's
    // wiring check uses them without testing them.
    void WireController() {
        Transform* t = gc->transform;
        auto child = [t](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->transform->SetParent(t, false);
            return go;
        };
        gc->ballImageEnd = child("ballImageEnd");
        gc->groupShootBall = child("groupShootBall");
        gc->groupBallComeBack = child("groupBallComeBack");
        gc->x2 = child("x2");
        gc->txtSllBallEnd = child("txtSllBallEnd")->AddComponent<TextMesh>();
        gc->txtScore = UI::CreateElement("txtScore", t)->AddComponent<Text>();
        gc->imgRunStar = UI::CreateElement("imgRunStar", t)->AddComponent<Image>();
        gc->slider = UI::CreateElement("slider", t)->AddComponent<Slider>();
        for (EffectStar** star : {&gc->effectStar1, &gc->effectStar2, &gc->effectStar3}) {
            GameObject* go = UI::CreateElement("effectStar", t);
            *star = go->AddComponent<EffectStar>();
            (*star)->img = go->AddComponent<Image>();
            (*star)->rectTransform = go->GetComponent<RectTransform>();
        }
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(Engine::kHeadlessFrame);
    }
    static void Seconds(float s) { Frames(int(s / Engine::kHeadlessFrame + 0.5f)); }
    // Frames until `done` holds or `maxSeconds` pass; true if it held.
    static bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        for (float t = 0; t < maxSeconds; t += Engine::kHeadlessFrame) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // A brick from `pool` for cell `cell`, placed and activated as the spawner does.
    Item* PlaceBrick(ObjectPooler* pool, int cell, int code, int value, Vector2 at) {
        GameControll::keysDim[size_t(cell)] = code;
        gc->values[size_t(cell)] = value;
        GameObject* go = pool->GetPooledObject();
        go->transform->SetPosition({at.x, at.y, 0});
        Item* item = go->GetComponent<Item>();
        item->value = code == 2 ? 2 * value : value;
        item->stt = cell;
        go->SetActive(true);
        return item;
    }

    // A solid box in the world (walls, floor, obstacles).
    static GameObject* Solid(const char* name, Vector2 center, Vector2 size, const char* tag = "Untagged") {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform->SetPosition({center.x, center.y, 0});
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }
    // A trigger area on a layer.
    static GameObject* Area(const char* name, int layer, Vector2 center, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform->SetPosition({center.x, center.y, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(true);
        return go;
    }
    // The board's frame: side walls at x = +/-3.4, a ceiling at y = 4 and the floor (tagged
    // "bottom" unless told otherwise) with its top just below the launch line.
    static void BuildFrame(bool floorIsBottom = true) {
        Solid("WallLeft", {-3.55f, 0}, {0.3f, 14});
        Solid("WallRight", {3.55f, 0}, {0.3f, 14});
        Solid("Ceiling", {0, 4.15f}, {7.4f, 0.3f});
        Solid("Floor", {0, -5.545f - 0.15f}, {7.4f, 0.3f}, floorIsBottom ? "bottom" : "Untagged");
    }

    // Fires a ball from the pool as the controller's firing routine does.
    BallControll* Fire(Vector2 from, Vector2 dir) {
        GameObject* go = pools->ballPooler->GetPooledObject();
        go->transform->SetPosition({from.x, from.y, 0});
        BallControll::direction = dir.normalized();
        go->SetActive(true);
        gc->ballShooted += 1;
        return go->GetComponent<BallControll>();
    }

    static int ActiveCount(ObjectPooler* pool) {
        int n = 0;
        for (int i = 0; i < pool->Count(); ++i) n += pool->At(i)->activeSelf();
        return n;
    }
};
