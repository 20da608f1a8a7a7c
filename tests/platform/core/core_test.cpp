// The object world, the frame and routines, as the game code relies on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SmallList.h"
#include "platform/core/Time.h"
#include "platform/core/Wiring.h"

namespace {
// Runs the object world in fixed steps of a sixtieth of a second and checks what each step did.
// Probe components write their callbacks or routine steps into a log, the tests switch, destroy or
// load things between frames, and the exact order of that log is the evidence. Tests on the Fresh
// fixture boot the engine first and shut it down after, then empty the scene registry. Tests that
// need no game objects run without it.
constexpr float kFrame = 1.0f / 60.0f;

// Gives each test its own engine run, so objects and game time from one test do not reach the
// next.
struct Fresh : ::testing::Test {
    void SetUp() override { Engine::Boot(); }
    void TearDown() override {
        Engine::Shutdown();
        // Scene registrations are dropped in a separate step, so a test may register the same
        // build index again with another builder.
        SceneManager::ClearRegistry();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(kFrame);
    }
    // Rounds to the nearest whole number of frames, because the float division can land just under
    // it: 0.4 s gives about 24.0, plus 0.5 is 24.5, cut to 24 frames.
    static void Seconds(float s) {
        int n = int(s / kFrame + 0.5f);
        Frames(n);
    }
};

// Shared by every Recorder in the file. The fixture does not empty it, so a test that reads it
// clears it first.
std::vector<std::string> trace;

// Writes one "tag.Callback" entry per lifecycle call, so a single list shows the order across
// several objects.
struct Recorder : Component {
    explicit Recorder(std::string t = "") : tag(std::move(t)) {}
    std::string tag;
    int field = 0;
    // Keeps what field held when Awake ran. The -1 tells "Awake has not run" apart from "Awake ran
    // before the field was set", which would leave 0.
    int fieldAtAwake = -1;
    void Awake() override {
        fieldAtAwake = field;
        trace.push_back(tag + ".Awake");
    }
    void OnEnable() override { trace.push_back(tag + ".OnEnable"); }
    void Start() override { trace.push_back(tag + ".Start"); }
    void Update() override { trace.push_back(tag + ".Update"); }
    void OnDisable() override { trace.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { trace.push_back(tag + ".OnDestroy"); }
};

// Picks one component's entries in their order. Callers include the dot in the prefix, so that
// "c." does not also match another tag that merely begins with c.
std::vector<std::string> Only(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& t : trace)
        if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
}
}  // namespace

TEST_F(Fresh, LifecycleOrderAndParentDeactivation) {
    trace.clear();
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform);
    // The child is active and so is its parent, so both callbacks run inside AddComponent, while
    // Start waits for the next frame.
    child->AddComponent<Recorder>("c");  // added to a live object: Awake, OnEnable at once
    Frames(2);
    // Only the parent is switched, yet the child's component gets OnDisable now and OnEnable
    // later. The frame in between adds no Update.
    parent->SetActive(false);
    Frames(1);
    parent->SetActive(true);
    Frames(1);
    // Two frames give one Start and two Updates. After the second OnEnable there is an Update but
    // no new Start, since Start belongs to the component's life and not to each activation.
    EXPECT_EQ(Only("c."), (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.Update",
                                                    "c.OnDisable", "c.OnEnable", "c.Update"}));
    // The child's own flag is separate from its parent's and was not changed by the parent's
    // switching.
    EXPECT_TRUE(child->activeSelf());
}

// Adds a new component from inside its own Start, so the set of components grows while the engine
// is in the middle of starting them.
struct Spawner : Recorder {
    using Recorder::Recorder;
    void Start() override {
        Recorder::Start();
        GameObject::Create("late")->AddComponent<Recorder>("late");
    }
};

// Effects switch on and off by the hundred: every component starts once, before its first
// Update, and the update order stays the order of switching on, with holes in the list or not.
TEST_F(Fresh, ManySwitchesKeepStartOnceAndUpdateOrder) {
    trace.clear();
    std::vector<GameObject*> fx;
    for (int i = 0; i < 40; ++i) fx.push_back(GameObject::Create("fx"));
    // The tag ends in a dot and the callback name adds another, giving entries such as
    // "f3..Update".
    for (int i = 0; i < 40; ++i) fx[size_t(i)]->AddComponent<Recorder>("f" + std::to_string(i) + ".");
    Frames(1);
    // Switches off 10 of the 40: 0, 4, 8 and so on up to 36.
    for (int i = 0; i < 40; i += 4) fx[size_t(i)]->SetActive(false);  // a few holes: kept for now
    GameObject* quick = GameObject::Create("quick");
    quick->AddComponent<Recorder>("q.");
    // No frame has run since the component was added, so it has had Awake and OnEnable but still
    // owes its Start. That debt must survive being switched off.
    quick->SetActive(false);  // on and off before its first Start
    GameObject::Create("spawner")->AddComponent<Spawner>("s.");
    Frames(1);
    for (int i = 1; i < 40; ++i)
        if (i % 4) fx[size_t(i)]->SetActive(false);  // most switch off: the list closes up
    // Switching on again puts it at the end of the update order, behind the spawner and the late
    // object, although it was created before both.
    quick->SetActive(true);
    Frames(2);
    for (const char* tag : {"q..", "s..", "late."}) {
        auto calls = Only(tag);
        ASSERT_FALSE(calls.empty()) << tag;
        // Exactly one Start each, including the one switched off before its first frame and the
        // one born during another's Start.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string(tag) + "Start"), 1) << tag;
        auto start = std::find(calls.begin(), calls.end(), std::string(tag) + "Start");
        auto update = std::find(calls.begin(), calls.end(), std::string(tag) + "Update");
        EXPECT_LT(start, update) << tag;
    }
    trace.clear();
    // Switched on in the order 3, then 1, to show that the order of activation decides and not the
    // order of creation.
    fx[3]->SetActive(true);
    fx[1]->SetActive(true);
    Frames(1);
    // Gathers the Update entries of all components in one list, since the order between components
    // is what matters here. The length test keeps size minus 6 from wrapping round on a short
    // entry.
    std::vector<std::string> updates;
    for (auto& t : trace)
        if (t.size() > 6 && t.compare(t.size() - 6, 6, "Update") == 0) updates.push_back(t);
    EXPECT_EQ(updates, (std::vector<std::string>{"s..Update", "late.Update", "q..Update", "f3..Update", "f1..Update"}));
}

TEST_F(Fresh, InactiveObjectAwakesOnFirstActivation) {
    trace.clear();
    GameObject* g = GameObject::Create("g");
    g->SetActive(false);
    // Adding to an inactive object runs no callback at all, and the frame after it does not
    // either.
    g->AddComponent<Recorder>("r");
    Frames(1);
    EXPECT_TRUE(trace.empty());
    g->SetActive(true);
    // Activation makes up for the missed Awake before OnEnable. Start is absent because no frame
    // has run since.
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

// A component added to a live object awakes inside AddComponent, before the caller can set its
// fields. Instantiate has to hold Awake back until the builder has returned.
TEST_F(Fresh, TemplatesSetFieldsBeforeAwake) {
    Prefab p{"brick", [] {
                 GameObject* g = GameObject::Create("brick");
                 auto* r = g->AddComponent<Recorder>();
                 r->tag = "t";
                 r->field = 42;
                 return g;
             }};
    GameObject* a = Instantiate(p);
    GameObject* b = Instantiate(p, Vector3(1, 2, 0));
    // 42 means Awake saw the builder's value; 0 would mean it ran inside AddComponent, and -1 that
    // it did not run.
    EXPECT_EQ(a->GetComponent<Recorder>()->fieldAtAwake, 42);
    EXPECT_EQ(b->transform->position(), Vector3(1, 2, 0));
}

TEST_F(Fresh, DestroyHappensAtEndOfFrameAndWeakHandlesEmpty) {
    trace.clear();
    GameObject* g = GameObject::Create("doomed");
    auto* r = g->AddComponent<Recorder>("d");
    Weak<Recorder> weak(r);
    Weak<GameObject> weakObj(g);
    GameObject* child = GameObject::Create("child", g->transform);
    child->AddComponent<Recorder>("k");
    // Marks the object, its components and its children at once, but leaves them in memory until
    // the frame ends, so raw pointers such as r can still be read on the lines below.
    Destroy(g);
    EXPECT_TRUE(weak);  // still there until the frame ends, but known to be going
    EXPECT_TRUE(r->IsDestroyed());
    EXPECT_TRUE(child->IsDestroyed());
    Frames(1);
    EXPECT_FALSE(weak);
    EXPECT_FALSE(weakObj);
    EXPECT_EQ(GameObject::FindIncludingInactive("doomed"), nullptr);
    EXPECT_EQ(Only("d.").back(), "d.OnDestroy");
    // The child was marked before its first frame, yet it still gets Start and Update in that
    // frame; OnDisable and OnDestroy follow at its end.
    EXPECT_EQ(Only("k."),
              (std::vector<std::string>{"k.Awake", "k.OnEnable", "k.Start", "k.Update", "k.OnDisable", "k.OnDestroy"}));

    // The next objects watched take the dead ones' places: the old handles stay empty, the new
    // ones and their copies see their own objects until those go too.
    GameObject* next = GameObject::Create("next");
    // Two handles to one object, the second copied from the first: both must empty when it goes,
    // not just the one made from the pointer.
    Weak<GameObject> first(next), copy = first;
    Weak<Recorder> other(next->AddComponent<Recorder>("n"));
    EXPECT_FALSE(weak);
    EXPECT_FALSE(weakObj);
    EXPECT_EQ(copy.get(), next);
    EXPECT_TRUE(other);
    Destroy(next);
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(other);
}

TEST_F(Fresh, TransformHierarchy) {
    GameObject* board = GameObject::Create("board");
    GameObject* brick = GameObject::Create("brick", board->transform);
    brick->transform->SetLocalPosition({1, 2, 0});
    board->transform->SetPosition({0, -0.74f, 0});
    // The brick's local y of 2 plus the board's -0.74 gives 1.26.
    EXPECT_NEAR(brick->transform->position().y, 1.26f, 1e-6);
    // The stamp must rise when a parent moves, not only when the brick's own local values change;
    // code that keeps results derived from a position can compare stamps to notice.
    uint64_t stamp = brick->transform->changeStamp();
    board->transform->SetPosition({0, -1.48f, 0});
    EXPECT_GT(brick->transform->changeStamp(), stamp);  // moved through its parent
    board->transform->SetLocalScale({2, 2, 1});
    board->transform->SetRotation(90);
    Vector3 p = brick->transform->position();
    // Scale comes first, then rotation, then the parent's position: local (1, 2) doubles to (2,
    // 4), a quarter turn anticlockwise makes it (-4, 2), and the board's y of -1.48 brings it to
    // (-4, 0.52).
    EXPECT_NEAR(p.x, -4.0f, 1e-5);
    EXPECT_NEAR(p.y, -1.48f + 2.0f, 1e-5);
    // Reparenting keeps the world position.
    brick->transform->SetParent(nullptr);
    EXPECT_NEAR(brick->transform->position().x, -4.0f, 1e-5);
}

// --- routines ----------------------------------------------------------------------------
namespace {
// Holds routines that log between their waits, so the last entry tells which wait a routine is
// standing at.
struct Runner : Component {
    std::vector<std::string> log;
    bool flag = false;
    // Passes through one wait of each kind in turn, ending with another routine awaited as a step:
    // "after nested" may come only once that one has finished.
    Routine Waits() {
        log.push_back("start");
        co_await WaitForSeconds(0.5f);
        log.push_back("0.5s");
        co_await NextFrame();
        log.push_back("frame");
        co_await WaitUntil([this] { return flag; });
        log.push_back("until");
        co_await Nested();
        log.push_back("after nested");
    }
    Routine Nested() {
        co_await WaitForFixedUpdate();
        log.push_back("nested");
    }
    // Takes the name by value because the coroutine keeps its own copy of a parameter; a reference
    // to the caller's temporary string would dangle after the first suspension.
    Routine Forever(std::string name) {
        for (;;) {
            log.push_back(name);
            co_await NextFrame();
        }
    }
    Routine StopsEverything() {
        log.push_back("before stop");
        co_await NextFrame();
        // The routine is running while it is stopped, so its state must stay alive until it next
        // suspends. The line after this one still runs; the code after the next wait must not.
        StopAllCoroutines();  // its own routines, itself included
        log.push_back("rest of step");
        co_await NextFrame();
        log.push_back("resumed (wrong)");
    }
};
}  // namespace

TEST_F(Fresh, RoutineWaits) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Waits());
    EXPECT_EQ(r->log, std::vector<std::string>{"start"});  // first step runs at once
    // 24 frames, short of the 30 that half a second takes.
    Seconds(0.4f);
    EXPECT_EQ(r->log.size(), 1u);
    // 12 more make 36, enough for the half second and the single frame after it. The routine then
    // stands at the flag.
    Seconds(0.2f);
    EXPECT_EQ(r->log.back(), "frame");
    Frames(3);
    EXPECT_EQ(r->log.back(), "frame");
    r->flag = true;
    // The condition is looked at again each frame, so one frame after the flag is set is enough.
    Frames(1);
    EXPECT_EQ(r->log.back(), "until");
    Frames(3);
    EXPECT_EQ(r->log.back(), "after nested");
}

// A routine belongs to its component's active time: switching off a parent ends it for good, even
// when the parent comes back before another frame has run.
TEST_F(Fresh, DeactivationStopsRoutines) {
    GameObject* parent = GameObject::Create("p");
    auto* r = GameObject::Create("r", parent->transform)->AddComponent<Runner>();
    r->StartCoroutine(r->Forever("tick"));
    Frames(2);
    size_t n = r->log.size();
    parent->SetActive(false);
    parent->SetActive(true);
    Frames(5);
    EXPECT_EQ(r->log.size(), n);  // not restarted by reactivation
}

// Two routines run on the same component, so stopping must end both the other one and the one that
// is making the call.
TEST_F(Fresh, RoutineStoppingItsOwnerNeitherCrashesNorResumes) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Forever("other"));
    r->StartCoroutine(r->StopsEverything());
    Frames(10);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "rest of step"), 1);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "resumed (wrong)"), 0);
    size_t n = r->log.size();
    Frames(5);
    EXPECT_EQ(r->log.size(), n);
}

TEST_F(Fresh, StopCoroutineStopsOnlyThatOne) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    // The handle names this one run. Both routines come from the same method on the same
    // component, so the method alone could not tell them apart.
    Coroutine a = r->StartCoroutine(r->Forever("a"));
    r->StartCoroutine(r->Forever("b"));
    r->StopCoroutine(a);
    // Each routine has already logged once from its first step, so those entries are dropped
    // before counting frames.
    r->log.clear();
    Frames(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"b", "b", "b"}));
}

namespace {
// Starts its routine during AddComponent, before OnEnable and before any frame.
struct StartsInAwake : Runner {
    void Awake() override { StartCoroutine(Forever("awake")); }
};
}  // namespace

TEST_F(Fresh, AwakeMayStartRoutines) {
    auto* r = GameObject::Create("r")->AddComponent<StartsInAwake>();
    Frames(2);
    // One entry from the first step inside Awake, then one for each of the two frames.
    EXPECT_EQ(r->log, (std::vector<std::string>{"awake", "awake", "awake"}));
}

TEST_F(Fresh, InactiveComponentStartsNoRoutine) {
    GameObject* g = GameObject::Create("r");
    auto* r = g->AddComponent<Runner>();
    g->SetActive(false);
    // The refusal shows as an empty handle. Calling Forever only makes the routine; its body does
    // not begin until it is started, so the log stays empty too.
    EXPECT_FALSE(r->StartCoroutine(r->Forever("x")));
    EXPECT_TRUE(r->log.empty());
}

TEST_F(Fresh, TimeScaleZeroFreezesWaitsButNotFrames) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Waits());
    Time::timeScale = 0;
    // 120 frames pass, but scaled time stands still, so the half-second wait gets no nearer its
    // end.
    Seconds(2);
    EXPECT_EQ(r->log.size(), 1u);
    EXPECT_FLOAT_EQ(Time::time, 0);
    Time::timeScale = 1;
    // 33 frames: the wait needs about 30 and NextFrame one more, which leaves a small margin for
    // float rounding.
    Seconds(0.55f);
    EXPECT_EQ(r->log.back(), "frame");
}

TEST_F(Fresh, DelayedActionsRunInGameTime) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    int calls = 0;
    // 0.3 s is about 18 frames: 15 have passed at the first check and 21 at the second.
    r->Invoke([&] { ++calls; }, 0.3f);
    Seconds(0.25f);
    EXPECT_EQ(calls, 0);
    Seconds(0.1f);
    EXPECT_EQ(calls, 1);
    r->Invoke([&] { ++calls; }, 0.1f);
    // Drops the action that is still waiting; the 0.5 s that follow would have been ample for it
    // to run.
    r->CancelInvoke();
    Seconds(0.5f);
    EXPECT_EQ(calls, 1);
}

// --- events ------------------------------------------------------------------------------
namespace {
// Unsubscribes on its first hit, which changes the event's list while the event is walking it.
struct Listener : Component {
    Event* ev = nullptr;
    int hits = 0;
    void OnHit() {
        ++hits;
        ev->Remove(this, &Listener::OnHit);  // leaves the list from inside its own handler
    }
};
}  // namespace

TEST_F(Fresh, EventRaiseUsesTheListAtItsStart) {
    Event ev;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    a->ev = b->ev = &ev;
    ev.Add(a, &Listener::OnHit);
    ev.Add(b, &Listener::OnHit);
    ev.Invoke();
    // The first listener's leaving must not make the raise skip the second, as it would if the
    // entries simply moved down under a running index.
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(b->hits, 1);
    EXPECT_TRUE(ev.Empty());
    ev.Invoke();
    EXPECT_EQ(a->hits, 1);
}

// A small list holds its first entries inside itself and a longer run on the heap, in order,
// through growing past its room, shrinking, growing again and losing a run.
TEST(SmallListTest, KeepsItsEntriesInOrderInsideAndPastItsRoom) {
    // Room for two entries inside the object itself; a third forces the move to the heap.
    SmallList<int, 2> list;
    std::vector<int> model;
    // Remembered so that a later comparison of addresses shows where the entries live.
    const int* inside = list.data();
    for (int i : {1, 2}) list.push_back(i), model.push_back(i);
    EXPECT_EQ(list.data(), inside);
    EXPECT_EQ(list.capacity(), 2u);
    for (int i = 3; i <= 9; ++i) list.push_back(i), model.push_back(i);
    EXPECT_NE(list.data(), inside);
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), model);
    list.resize(3);
    list.resize(5);  // grown back with zeros
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{1, 2, 3, 0, 0}));
    // Removes the half-open run at indexes 1 and 2, the values 2 and 3. That leaves 1, 0, 0, which
    // the reverse iterators read as 0, 0, 1.
    list.erase(list.begin() + 1, list.begin() + 3);
    EXPECT_EQ(std::vector<int>(list.rbegin(), list.rend()), (std::vector<int>{0, 0, 1}));
    const size_t room = list.capacity();
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), room);  // a grown list keeps its room
}

// A function that removes itself, or clears the whole list, from inside a raise: it runs on
// to its end, the raise still calls every handler it began with, and the next one none.
TEST(EventList, AFunctionRemovedDuringARaiseRunsOnAndIsGoneAfter) {
    for (bool clear : {false, true}) {
        Event ev;
        std::vector<std::string> got;
        int self = 0;
        // The id is known only after Add returns, so self is captured by reference and read when
        // the function runs. The captured string is long so that it normally has its own heap
        // memory, which would be gone if removal destroyed the function at once.
        self = ev.Add([&ev, &got, &self, clear, word = std::string(40, 'a')] {
            if (clear)
                ev.Clear();
            else
                ev.Remove(self);
            got.push_back(word);  // its own capture, after leaving the list
        });
        ev.Add([&got] { got.push_back("second"); });
        ev.Invoke();
        // The second function is called even when the first has cleared the whole list: the raise
        // keeps to the handlers it began with.
        EXPECT_EQ(got, (std::vector<std::string>{std::string(40, 'a'), "second"})) << clear;
        EXPECT_EQ(ev.Count(), clear ? 0 : 1);
        got.clear();
        ev.Invoke();
        EXPECT_EQ(got, clear ? std::vector<std::string>{} : std::vector<std::string>{"second"});
    }
}

// Many handlers joining and leaving in a mixed order, twice-subscribed ones and removals of
// what is not there included: every raise calls what a plain list would, in its order.
namespace {
// Turns a target and method into one number, so a raise leaves a plain list of codes: target 3
// gives 6 for A and 7 for B.
struct Counter {
    std::vector<int>* log = nullptr;
    int id = 0;
    void A() { log->push_back(id * 2); }
    void B() { log->push_back(id * 2 + 1); }
};
}  // namespace

TEST(EventList, ThousandsJoinAndLeaveAsAPlainListWould) {
    Event ev;
    std::vector<int> got, want;
    // Sized once and not grown afterwards, because the event is given pointers to these elements.
    std::vector<Counter> targets(300);
    for (int i = 0; i < int(targets.size()); ++i) targets[i] = {&got, i};
    // Volleys: balls join one by one, then each leaves twice (on landing and on switching off).
    for (int n : {1, 2, 9, 40, 100}) {
        Event volley;
        for (int i = 0; i < n; ++i) volley.Add(&targets[size_t(i)], &Counter::A);
        for (int i = 0; i < n; ++i) {
            volley.Remove(&targets[size_t(i)], &Counter::A);
            volley.Remove(&targets[size_t(i)], &Counter::A);
            // The count falls by one per pair of removals, so the second one finds nothing and
            // takes nobody else's place.
            ASSERT_EQ(volley.Count(), n - 1 - i) << n << " balls";
        }
    }
    std::vector<int> model;  // codes in subscription order
    uint32_t seed = 99;
    // A fixed seed makes every run repeat the same mix. The low 8 bits are shifted away because in
    // a generator of this kind they repeat after short cycles; unsigned overflow wraps by
    // definition.
    auto rnd = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 40; ++round) {
        for (int op = 0; op < 400; ++op) {
            int code = int(rnd(uint32_t(targets.size() * 2)));
            Counter* t = &targets[size_t(code / 2)];
            auto method = code % 2 ? &Counter::B : &Counter::A;
            const bool growing = round < 20;  // then mostly leaving
            // The draw is nonzero two times in three. In the first 20 rounds that means adding, in
            // the last 20 removing, so the list swells and then shrinks.
            if ((rnd(3) != 0) == growing) {
                ev.Add(t, method);
                model.push_back(code);
            } else {
                ev.Remove(t, method);
                // Searches from the back because removal takes the latest of several equal
                // subscriptions: removing 4 from 4, 9, 4 leaves 4, 9. The order of calls would
                // differ if the first one went.
                for (auto it = model.rbegin(); it != model.rend(); ++it)
                    if (*it == code) {
                        // A reverse iterator's base lies one past its element, so it is advanced
                        // once to make erase hit the match itself. The loop must end here, as the
                        // erase invalidates its iterators.
                        model.erase(std::next(it).base());
                        break;
                    }
            }
        }
        got.clear();
        ev.Invoke();
        ASSERT_EQ(got, model) << "round " << round;
        ASSERT_EQ(ev.Count(), int(model.size()));
    }
    // Everything leaves, the oldest first (the order balls come home in), each one twice as a
    // ball does (on landing and on switching off): the second time finds nothing.
    for (int code : std::vector<int>(model)) {
        auto method = code % 2 ? &Counter::B : &Counter::A;
        ev.Remove(&targets[size_t(code / 2)], method);
        model.erase(model.begin());
        // The second removal is made only when no equal code remains; otherwise it would take out
        // a real subscription and the counts would part.
        if (std::find(model.begin(), model.end(), code) == model.end()) ev.Remove(&targets[size_t(code / 2)], method);
        ASSERT_EQ(ev.Count(), int(model.size()));
    }
    EXPECT_TRUE(ev.Empty());
    got.clear();
    ev.Invoke();
    EXPECT_TRUE(got.empty());
    int id = ev.Add([&got] { got.push_back(-1); });
    ev.Add(&targets[0], &Counter::A);
    ev.Invoke();
    // Functions and object methods share one list and run in the order they were added: -1 from
    // the function, then 0 from target 0's A.
    EXPECT_EQ(got, (std::vector<int>{-1, 0}));
    ev.Remove(id);
    EXPECT_EQ(ev.Count(), 1);
}

// --- scenes ------------------------------------------------------------------------------
TEST_F(Fresh, SceneLoadsReplaceObjectsButKeepSurvivors) {
    SceneManager::Register(0, "Entry", [] { GameObject::Create("entryThing"); });
    SceneManager::Register(2, "Start", [] { GameObject::Create("homeThing"); });
    SceneManager::LoadSceneNow(0);
    // Made while the first scene is active, and must still be found after the next scene has
    // replaced it.
    DontDestroyOnLoad(GameObject::Create("sound"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Entry");
    // Only asks for the load, so code later in the same frame can still use the old scene's
    // objects; LoadSceneNow above switches within the call.
    SceneManager::LoadScene("Start");
    EXPECT_NE(GameObject::Find("entryThing"), nullptr);  // loads at the end of the frame
    Frames(1);
    EXPECT_EQ(GameObject::Find("entryThing"), nullptr);
    EXPECT_NE(GameObject::Find("homeThing"), nullptr);
    EXPECT_NE(GameObject::Find("sound"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);

    auto op = SceneManager::LoadSceneAsync(0);
    Frames(1);
    // An asynchronous load is still unfinished after one frame and done after the second, so
    // callers must wait on isDone.
    EXPECT_FALSE(op->isDone);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("entryThing"), nullptr);
}

// Outside the anonymous namespace, so its name reads the same with every compiler.
struct WiredPanel : Component {
    GameObject* button = nullptr;
    GameObject* label = nullptr;
    void CheckWiring(Wiring& w) const override {
        w.Need("button", button);
        w.Need("label", label);
    }
};
namespace {
void BuildHalfWiredScene() {
    auto* p = GameObject::Create("pausePanel")->AddComponent<WiredPanel>();
    p->button = GameObject::Create("resume");
    // The second panel has neither field set and the first has only its button, so the report must
    // handle one and two missing names.
    GameObject::Create("settingsPanel")->AddComponent<WiredPanel>();
}
}  // namespace

TEST_F(Fresh, WiringCheckNamesEveryEmptyFieldOfTheSceneInOneLine) {
    // With no components to check the report is an empty string, which stands for "nothing
    // missing".
    EXPECT_EQ(Wiring::CheckAll("Empty"), "");
    BuildHalfWiredScene();
    EXPECT_EQ(Wiring::CheckAll("Pause"),
              "Pause: WiredPanel on 'pausePanel' misses label; "
              "WiredPanel on 'settingsPanel' misses button, label");
}

TEST_F(Fresh, ASceneBuiltWithAnEmptyReferenceIsCaughtAtItsLoad) {
    SceneManager::Register(1, "Pause", BuildHalfWiredScene);
#if defined(BV_ASSERTS) || !defined(NDEBUG)
    // The death test runs the load in a child process, so the failing assertion ends that process
    // and not the test run. The dot in the pattern matches any one character.
    EXPECT_DEATH(SceneManager::LoadSceneNow(1), "miswired.empty");
#else
    // With assertions off the load goes on and leaves its report in the log instead. Old entries
    // are cleared so that the last one belongs to this load.
    Log::ClearRecent();
    SceneManager::LoadSceneNow(1);
    ASSERT_FALSE(Log::Recent().empty());
    EXPECT_NE(Log::Recent().back().find("'settingsPanel' misses button, label"), std::string::npos);
#endif
}

// --- random, application -----------------------------------------------------------------
TEST(RandomTest, RangesAndSeeds) {
    Random::InitState(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // the upper end is exclusive
        // The lower end must really come up: bounds checks alone would also pass if 0 were left
        // out.
        sawLow |= v == 0;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow);
    // An empty range gives back its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
    // Seeding again with the same number restarts the sequence, so the first draw after each
    // seeding is equal.
    Random::InitState(7);
    int a = Random::Range(0, 1000000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

namespace {
struct FocusProbe : Component {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};
// Lives outside the test so that the opener can be a lambda without captures.
std::vector<std::string> opened;
}  // namespace

TEST_F(Fresh, ApplicationNotifiesEveryLiveComponent) {
    auto* a = GameObject::Create("a")->AddComponent<FocusProbe>();
    GameObject* off = GameObject::Create("off");
    auto* b = off->AddComponent<FocusProbe>();
    off->SetActive(false);
    Application::SetFocus(false);
    Application::SetFocus(true);
    Application::NotifyQuit();
    Application::NotifyQuit();
    // Losing focus also pauses and regaining it also resumes, in that order. The second quit call
    // adds nothing, so quit handlers run once.
    EXPECT_EQ(a->seen, (std::vector<std::string>{"blur", "pause", "focus", "resume", "quit"}));
    // A component on an inactive object hears none of it, not even the quit.
    EXPECT_TRUE(b->seen.empty());
}

TEST(ApplicationTest, OpensOnlyWebAndStoreLinks) {
    opened.clear();
    Application::urlOpener = [](const std::string& u) {
        opened.push_back(u);
        return true;
    };
    EXPECT_TRUE(Application::OpenURL("https://example.org/game"));
    EXPECT_TRUE(Application::OpenURL("market://details?id=x"));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    // The scheme is an accepted one, but the line break inside the text is enough to refuse it.
    EXPECT_FALSE(Application::OpenURL("https://x\n--flag"));
    // The refused links did not reach the opener at all.
    EXPECT_EQ(opened.size(), 2u);
    // The hook is static and outlives this test, so it is taken out again.
    Application::urlOpener = nullptr;
}
