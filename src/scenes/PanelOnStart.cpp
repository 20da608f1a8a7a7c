/*
 * Opens the panel named by PanelOnStart::name half a second into its scene. The scene builders'
 * calls read the name at once, so it has to be set before a scene is built. On a match they create
 * an object whose Opener waits in a coroutine, then runs the stored closure.
 */
#include "scenes/PanelOnStart.h"

#include <array>
#include <functional>

#include "platform/core/Object.h"
#include "play/GameControll.h"
#include "screens/ControlEndgame.h"
#include "services/MoreAppController.h"

namespace {
constexpr std::array kPlayPanels = {"pause", "howto", "retry", "levels", "continue", "win", "lose"};
constexpr std::array kHomePanels = {"settings", "quit", "moregames", "daily", "records", "languages"};
constexpr float kAfter = 0.5f;  // game seconds after the scene starts: the level is laid out

bool In(const auto& list, const std::string& n) {
    for (const char* p : list)
        if (n == p) return true;
    return false;
}

class Opener final : public Component {
public:
    std::function<void()> open;
    void Start() override { StartCoroutine(Run()); }

private:
    Routine Run() {
        co_await WaitForSeconds(kAfter);
        if (open) open();
    }
};

void AddOpener(std::function<void()> open) {
    // Run reads `open` only after its wait, so assigning it after AddComponent is in time.
    GameObject::Create("PanelOnStart")->AddComponent<Opener>()->open = std::move(open);
}
}  // namespace

bool PanelOnStart::IsName(const std::string& n) { return In(kPlayPanels, n) || In(kHomePanels, n); }
bool PanelOnStart::InPlayScene(const std::string& n) { return In(kPlayPanels, n); }
const char* PanelOnStart::Names() {
    // Written by hand: keep it in step with the two arrays that IsName searches.
    return "pause, howto, retry, levels, continue, win, lose, settings, quit, moregames, daily, records, languages";
}

void AddPlayPanelOpener(GameControll* gc, GameObject* howToPlay, GameObject* retry, GameObject* levels) {
    const std::string n = PanelOnStart::name;
    if (!PanelOnStart::InPlayScene(n)) return;
    Weak<GameControll> weak(gc);
    AddOpener([n, weak, howToPlay, retry, levels] {
        GameControll* c = weak.get();
        if (!c) return;
        if (n == "continue") {
            c->panelContinue->SetActive(true);
        } else if (n == "win" || n == "lose") {
            // Set before the panel is activated, so code run by the activation sees the outcome. A
            // win also gets three stars and the full score.
            ControlEndgame::win = n == "win";
            if (ControlEndgame::win) c->star = 3, c->score = c->maxScore;
            c->panelEndgame->SetActive(true);
        } else {
            // The other layers open over the pause panel; "pause" itself matches none of the tests
            // below.
            c->ButtonPause();
            if (n == "howto") howToPlay->SetActive(true);
            if (n == "retry") retry->SetActive(true);
            if (n == "levels") levels->SetActive(true);
        }
    });
}

void AddHomePanelOpener(GameObject* settings, GameObject* quit) {
    const std::string n = PanelOnStart::name;
    // Without this return these three would reach the closure's last line, which opens `quit` for
    // a name other than "settings".
    if (!In(kHomePanels, n) || n == "daily" || n == "records" || n == "languages") return;
    AddOpener([n, settings, quit] {
        if (n == "moregames") {
            if (MoreAppController* more = MoreAppController::instance.get()) more->ShowSmartMoreApp();
            return;
        }
        (n == "settings" ? settings : quit)->SetActive(true);
    });
}

void PanelOnStart::OpenLater(const std::string& panel, GameObject* go) {
    if (name == panel) AddOpener([go] { go->SetActive(true); });
}
