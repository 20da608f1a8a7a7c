/*
 * Plays the social SDK's start-up and the store's rating prompt with timers that run on the tick.
 * The two halves share no state. A caller gets a ReviewOperation and watches its isDone, which
 * Tick sets for requests and ClosePrompt for a prompt on screen. Click and Draw take their boxes
 * from the same functions, so what is drawn is what can be hit.
 */
#include "platform/services/Social.h"

#include <algorithm>
#include <vector>

#include "platform/render/Draw.h"
#include "platform/render/Sprites.h"

// --- social SDK -------------------------------------------------------------------------------
namespace {
bool socialInitialized = false;
bool socialInitPending = false;
float socialInitIn = 0;
int activations = 0;
bool socialInitFails = false;
std::function<void()> socialOnInit;
std::function<void(bool)> socialOnHide;
constexpr float kSocialInitSeconds = 0.3f;
}  // namespace

bool SocialSdk::IsInitialized() { return socialInitialized; }
// A second call before the first has ended replaces both handlers and starts the wait again.
void SocialSdk::Init(std::function<void()> onInit, std::function<void(bool)> onHide) {
    socialOnInit = std::move(onInit);
    socialOnHide = std::move(onHide);
    socialInitPending = true;
    socialInitIn = kSocialInitSeconds;
}
void SocialSdk::ActivateApp() { ++activations; }
int SocialSdk::Activations() { return activations; }
void SocialSdk::Reset() {
    // The failure flag is cleared too, so SetInitFails has to come after Reset and before the tick
    // that ends the initialisation.
    socialInitialized = socialInitPending = socialInitFails = false;
    activations = 0;
    socialOnInit = nullptr;
    socialOnHide = nullptr;
}
void SocialSdk::Tick(float dt) {
    if (!socialInitPending) return;
    socialInitIn -= dt;
    if (socialInitIn > 0) return;
    // Cleared before the handler runs, so a handler that calls Init again starts a new wait which
    // is not lost.
    socialInitPending = false;
    socialInitialized = !socialInitFails;
    // Runs after a failure as well; the handler learns the outcome from IsInitialized. The copy
    // keeps the function alive if it replaces socialOnInit while running.
    if (auto f = socialOnInit) f();
}
void SocialSdk::SetInitFails(bool fails) { socialInitFails = fails; }
void SocialSdk::SimulateHide(bool shown) {
    if (auto f = socialOnHide) f(shown);
}

// --- store review -----------------------------------------------------------------------------
namespace {
struct Review {
    bool headless = true;
    int nextError = 0;
    int requests = 0, launches = 0;
    // Shared with the callers, who can still read isDone after Tick has dropped the operation from
    // this list.
    std::vector<std::shared_ptr<ReviewOperation>> pending;
    std::shared_ptr<ReviewOperation> prompt;  // the launch whose prompt is on screen
    float promptTime = 0;
    int stars = 0;
};
Review& R() {
    static Review r;
    return r;
}
constexpr float kRequestSeconds = 0.2f;
constexpr float kHeadlessPromptSeconds = 1.0f;
constexpr float kWindowPromptSeconds = 8.0f;  // nobody answers: the prompt goes away

// The layout is made for a width of 360 units: an output 720 wide gives 2, so the 300-unit prompt
// is 600 wide. Without an output the scale is 1.
float Dp() {
    Vector2 out = ::Draw::OutputSize();
    return out.x > 0 ? out.x / 360.0f : 1.0f;
}
ScreenRect PromptRect() {
    float dp = Dp();
    Vector2 out = ::Draw::OutputSize();
    return ScreenRect::Centered({out.x / 2, out.y / 2}, {300 * dp, 190 * dp});
}
ScreenRect StarRect(int i) {
    ScreenRect p = PromptRect();
    float dp = Dp();
    // Steps of 48 leave 8 units between stars of 40; the last one ends at 30 + 4 * 48 + 40 = 262,
    // inside the 300 of the box.
    return {p.x + 30 * dp + i * 48 * dp, p.y + 78 * dp, 40 * dp, 40 * dp};
}
ScreenRect ButtonRect(int i) {  // 0: not now, 1: submit
    ScreenRect p = PromptRect();
    float dp = Dp();
    return {p.x + (i == 0 ? 20 : 160) * dp, p.y + 140 * dp, 120 * dp, 36 * dp};
}
// Both buttons and the timeout end here, with the same result: done, and the error left at 0.
void ClosePrompt() {
    Review& r = R();
    if (r.prompt) r.prompt->isDone = true;
    r.prompt.reset();
}
}  // namespace

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    op->left = kRequestSeconds;
    op->error = R().nextError;
    // Both branches count the request. On success its number is the record, so the third request
    // hands out 3 and never 0; on an error the record is 0, which LaunchReviewFlow refuses.
    op->reviewInfo = op->error == 0 ? ++R().requests : (++R().requests, 0);
    R().pending.push_back(op);
    return op;
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(int reviewInfo) {
    auto op = std::make_shared<ReviewOperation>();
    op->launch = true;
    op->reviewInfo = reviewInfo;
    ++R().launches;
    // Refused launches are done at once and already counted above. A prompt that is up keeps its
    // own operation, and the second launch ends without an error.
    if (reviewInfo == 0 || R().prompt) {
        op->isDone = true;  // nothing to show, or a prompt is already up
        op->error = reviewInfo == 0 ? -2 : 0;
        return op;
    }
    R().prompt = op;
    R().promptTime = 0;
    R().stars = 0;
    return op;
}

std::shared_ptr<ReviewManager> StoreReview::CreateManager() { return std::make_shared<ReviewManager>(); }

void StoreReview::Reset(bool headless) {
    R() = Review{};
    R().headless = headless;
}

void StoreReview::Tick(float dt) {
    Review& r = R();
    for (auto& op : r.pending) {
        op->left -= dt;
        if (op->left <= 0) op->isDone = true;
    }
    // Removed in a second pass, since erasing inside the loop above would invalidate its iterator.
    r.pending.erase(std::remove_if(r.pending.begin(), r.pending.end(), [](auto& op) { return op->isDone; }),
                    r.pending.end());
    if (r.prompt) {
        r.promptTime += dt;
        // The time runs from the launch; choosing stars does not extend it.
        if (r.promptTime >= (r.headless ? kHeadlessPromptSeconds : kWindowPromptSeconds)) ClosePrompt();
    }
}

bool StoreReview::Covering() { return R().prompt != nullptr; }

void StoreReview::Click(Vector2 p) {
    Review& r = R();
    if (!r.prompt) return;
    for (int i = 0; i < 5; ++i)
        if (StarRect(i).Contains(p)) r.stars = i + 1;
    // Submit does nothing until a star is chosen, while the other button closes at any time. Stars
    // end at 118 units and buttons begin at 140, so one click cannot do both.
    if (ButtonRect(0).Contains(p) || (ButtonRect(1).Contains(p) && r.stars > 0)) ClosePrompt();
}

void StoreReview::Draw() {
    Review& r = R();
    // The leading :: is needed: inside this class a plain Draw means this method, not the drawing
    // namespace.
    if (!r.prompt || !::Draw::Active()) return;
    float dp = Dp();
    Vector2 out = ::Draw::OutputSize();
    const Sprite* round = Sprites::Get(BasicShape::RoundedSquare);
    ::Draw::Quad(nullptr, {0, 0, out.x, out.y}, Color(0, 0, 0, 0.45f));
    ScreenRect box = PromptRect();
    ::Draw::NineSlice(round, box, Color::FromRGB(0xffffff), 0.25f, 16 * dp);
    ::Draw::NineSlice(round, {box.x + 20 * dp, box.y + 16 * dp, 36 * dp, 36 * dp}, Color::FromRGB(0x3d5afe), 0.25f,
                      8 * dp);
    ::Draw::Text("BV", {box.x + 38 * dp, box.y + 34 * dp}, int(14 * dp), Color(1, 1, 1), {0.5f, 0.5f});
    ::Draw::Text("Rate this app", {box.x + 66 * dp, box.y + 26 * dp}, int(16 * dp), Color::FromRGB(0x202124),
                 {0, 0.5f});
    ::Draw::Text("Tell others what you think", {box.x + 66 * dp, box.y + 46 * dp}, int(11 * dp),
                 Color::FromRGB(0x5f6368), {0, 0.5f});
    for (int i = 0; i < 5; ++i)
        ::Draw::Quad(Sprites::Get(BasicShape::Star), StarRect(i),
                     i < r.stars ? Color::FromRGB(0xf4b400) : Color::FromRGB(0xdadce0));
    const char* labels[] = {"Not now", "Submit"};
    for (int i = 0; i < 2; ++i) {
        ScreenRect b = ButtonRect(i);
        // Mirrors the rule in Click: Submit stays grey until there is a star.
        bool on = i == 0 || r.stars > 0;
        ::Draw::NineSlice(round, b, i == 1 && on ? Color::FromRGB(0x1a73e8) : Color::FromRGB(0xf1f3f4), 0.25f, 18 * dp);
        ::Draw::Text(labels[i], b.center(), int(13 * dp),
                     i == 1 && on ? Color(1, 1, 1) : Color::FromRGB(i == 1 ? 0xa0a0a0 : 0x1a73e8), {0.5f, 0.5f});
    }
}

void StoreReview::SetRequestError(int error) { R().nextError = error; }
int StoreReview::Requests() { return R().requests; }
int StoreReview::Launches() { return R().launches; }
