// The home screen's Endless, Daily and Records entries and their panels.
#include "scenes/ModeScreens.h"
#include "art/SpriteArt.h"

#include <memory>
#include <string>

#include "modes/Daily.h"
#include "modes/Endless.h"
#include "modes/ModeClock.h"
#include "modes/ModeKeys.h"
#include "modes/PlayRecords.h"
#include "pieces/ControlSound.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/PanelOnStart.h"
#include "scenes/SceneSettings.h"
#include "scenes/UiKit.h"
#include "screens/StartGame.h"
#include "store/Strings.h"

using namespace Kit;
namespace S = SceneSettings;

namespace {
constexpr float kRowY = 460;        // the entries' centre above the screen's bottom, over Play (canvas units)
constexpr float kRowHeight = 122;   // their height: a thumb's
constexpr float kListBottom = 540;  // the level list's bottom edge, raised above the entries
constexpr int kCalendarDays = 30;   // days the daily screen shows
// The entries' width, and from one's middle to the next's.
constexpr float kEntryWidth = 310, kEntryStep = 335;
constexpr uint32_t kWonColor = 0x27c46b, kLostColor = 0x8a3a4a, kMissedColor = 0x2a3045, kTodayColor = 0x2f6bff;

void Click() {
    if (auto* s = ControlSound::instance()) s->PlaySoundButton();
}

// The back key closes the panel it sits on, and only that: the home screen's back key is told
// a layer of its own is open (a status it leaves alone), and gets its status back on close.
class BackClosesPanel final : public Component {
public:
    static constexpr int kStatus = 20;  // BackDeviceStart's status while a mode panel is open
    void OnEnable() override {
        under_ = BackDeviceStart::status;
        BackDeviceStart::status = kStatus;
    }
    void OnDisable() override {
        if (BackDeviceStart::status == kStatus) BackDeviceStart::status = under_;
    }
    // After the home screen's own back key has looked (and left this status alone).
    void LateUpdate() override {
        if (!Input::GetKeyDown(KeyCode::Escape) || BackDeviceStart::status != kStatus) return;
        Click();
        gameObject->SetActive(false);
    }

private:
    int under_ = 0;
};

// The daily screen: today's date, the streak, 30 days of results and Play.
class DailyScreen final : public Component {
public:
    Text* date = nullptr;
    Text* streak = nullptr;
    Text* note = nullptr;
    Button* play = nullptr;
    std::vector<Image*> cells;
    std::vector<Text*> labels;
    void OnEnable() override {
        Daily::SeeToday();
        const int today = ModeClock::Today();
        Localize(date, [today] {
            return Tr(Str::WeekdayDate,
                      {Tr(Str(int(Str::Monday) + ModeClock::Weekday(today))), ModeClock::Short(today)});
        });
        int now = Daily::CurrentStreak(), best = PlayerPrefs::GetInt(ModeKeys::dailyStreakBest);
        Localize(streak, [now, best] {
            return TrCount(Str::StreakDays, now) + "   " + Tr(Str::BestN, {std::to_string(best)});
        });
        for (int i = 0; i < kCalendarDays; ++i) {
            int d = ModeClock::AddDays(today, i - (kCalendarDays - 1));  // the last cell is today
            Daily::Day state = Daily::StateOf(d);
            uint32_t c = state == Daily::Day::Won    ? kWonColor
                         : state == Daily::Day::Lost ? kLostColor
                         : d == today                ? kTodayColor
                                                     : kMissedColor;
            cells[size_t(i)]->SetColor(Rgb(c));
            std::string text = std::to_string(d % 100);
            if (state == Daily::Day::Won)
                for (int k = Daily::StarsOn(d); k > 0; --k) text += k == Daily::StarsOn(d) ? "\n\u2605" : "\u2605";
            labels[size_t(i)]->SetText(text);
        }
        std::string why;
        bool open = Daily::CanPlayToday(why);
        play->SetInteractable(open);
        int stars = Daily::StarsOn(today);
        Localize(note, [open, stars] {
            std::string why;
            Daily::CanPlayToday(why);
            return !open ? why : stars ? TrCount(Str::WonTodayStars, stars) : Tr(Str::DailyAbout);
        });
    }
};

// The records panel: one line a record, filled when it opens. A record's name takes the strip's
// width its value leaves, so a long name shrinks only when the two do not fit side by side.
class RecordsScreen final : public Component {
public:
    static constexpr float kInset = 30, kGap = 36;  // from the strip's ends; between name and value
    std::vector<Text*> names, values;
    void LateUpdate() override {
        for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
            const float ink = values[i]->DrawnRect(values[i]->rectTransform()->frame()).width;
            const float right = kInset + ink + kGap;
            RectTransform* rt = names[i]->rectTransform();
            if (rt->sizeDelta().x != -(kInset + right))
                rt->Place({0, 0}, {1, 1}, {(kInset - right) / 2, 0}, {-(kInset + right), 0});
        }
    }
    void OnEnable() override {
        PlayRecords::Summary s = PlayRecords::Read();
        using std::to_string;
        const std::function<std::string()> lines[] = {
            [s] { return to_string(s.levelsWon); },
            [s] {
                return Tr(Str::StarsWithThree, {to_string(s.stars), to_string(s.threeStarLevels)});
            },
            [s] { return to_string(s.bestVolley); },
            [s] { return to_string(s.bricks); },
            [s] { return to_string(s.balls); },
            [s] { return PlayRecords::Duration(s.seconds); },
            [s] {
                return Tr(Str::ScoreAtTurn, {to_string(s.endlessBestScore), to_string(s.endlessBestTurn)});
            },
            [s] {
                return Tr(Str::StreakBest, {to_string(s.dailyStreak), to_string(s.dailyStreakBest)});
            },
        };
        for (size_t i = 0; i < values.size() && i < std::size(lines); ++i) Localize(values[i], lines[i]);
    }
};

GameObject* Modal(Transform* root, const char* name, Str title, float w, float h, Transform*& box) {
    GameObject* panel = MakeModal(name, root, w, h, box, S::kPanelColor);
    MakeModalTitle(box, h, title);
    Button* close = MakeButton("ButtonClose", box, "", {S::kWarnColor, 50, 30, 10}, ArtId::IconClose);
    Place(close->gameObject, {1, 1}, {-10, -10}, {110, 110});
    EnlargeHit(close, S::kMinHit);
    close->onClick.Add([panel] {
        Click();
        panel->SetActive(false);
    });
    panel->AddComponent<BackClosesPanel>();
    return panel;
}

GameObject* BuildDaily(Transform* root, GameObject* loading) {
    Transform* box = nullptr;
    const float w = 940, h = 1440;
    GameObject* panel = Modal(root, "panelDaily", Str::DailyChallenge, w, h, box);
    auto* screen = panel->AddComponent<DailyScreen>();
    screen->date = MakeText("txtDate", box, "", 64, Rgb(S::kTextColor));
    PlaceCentre(screen->date->gameObject, 0, h / 2 - 190, 820, 90);
    screen->streak = MakeText("txtStreak", box, "", 46, Rgb(S::kAccent));
    PlaceCentre(screen->streak->gameObject, 0, h / 2 - 280, 820, 70);
    // Six rows of five days, the oldest top left, today bottom right.
    const float cell = 116, gap = 12, top = h / 2 - 390;
    for (int i = 0; i < kCalendarDays; ++i) {
        int r = i / 5, c = i % 5;
        Image* img = MakeRound("day" + std::to_string(i), box, Rgb(kMissedColor), 22);
        PlaceCentre(img->gameObject, (float(c) - 2) * (cell + gap), top - float(r) * (cell + gap), cell, cell);
        Text* t = MakeText("txt", img->transform, "", 40, Rgb(S::kTextColor));
        t->rectTransform()->Stretch(4);
        screen->cells.push_back(img);
        screen->labels.push_back(t);
    }
    screen->note = MakeText("txtNote", box, "", 36, Rgb(S::kDimTextColor));
    screen->note->SetHorizontalOverflow(HorizontalWrapMode::Wrap);  // two even lines where one is too long
    screen->note->SetBalancedWrap(true);
    PlaceCentre(screen->note->gameObject, 0, -h / 2 + 250, 840, 100);
    screen->play = MakeButton("ButtonPlayDaily", box, Str::PlayToday, {S::kGoColor, 60, 40, 14}, ArtId::IconPlay);
    PlaceCentre(screen->play->gameObject, 0, -h / 2 + 108, 640, 130);
    screen->play->onClick.Add([loading] {
        Click();
        Daily::Start(ModeClock::Today());
        loading->SetActive(true);
    });
    return panel;
}

GameObject* BuildRecords(Transform* root) {
    Transform* box = nullptr;
    const float w = 940, h = 1200;
    GameObject* panel = Modal(root, "panelRecords", Str::Records, w, h, box);
    auto* screen = panel->AddComponent<RecordsScreen>();
    const Str names[] = {Str::LevelsWon,  Str::Stars,      Str::BestVolley,        Str::BricksBroken,
                         Str::BallsFired, Str::TimePlayed, Str::EndlessBestRecord, Str::DailyStreak};
    // The names at one size and the values at one size, however long each is.
    auto* sameNames = panel->AddComponent<SameTextSize>();
    auto* sameValues = panel->AddComponent<SameTextSize>();
    float y = h / 2 - 225;  // as far under the title strip as the last row is over the bottom
    for (size_t i = 0; i < std::size(names); ++i, y -= 118) {
        Image* strip = MakeRound("strip", box, Rgb(i % 2 ? S::kPanelColor : S::kButtonAltColor), 20);
        PlaceCentre(strip->gameObject, 0, y, 840, 104);
        Text* name = MakeText("name", strip->transform, names[i], 42, Rgb(S::kDimTextColor), TextAnchor::MiddleLeft);
        name->rectTransform()->Place({0, 0}, {0.5f, 1}, {30, 0}, {0, 0});
        Text* value = MakeText("value", strip->transform, "", 44, Rgb(S::kTextColor), TextAnchor::MiddleRight);
        value->rectTransform()->Place({0.4f, 0}, {1, 1}, {-30, 0}, {0, 0});
        screen->names.push_back(name);
        screen->values.push_back(value);
        sameNames->Add(name);
        sameValues->Add(value);
    }
    return panel;
}
}  // namespace

void AddModeEntries(Transform* root, GameObject* loading) {
    // The level list makes room for the entries.
    if (Transform* list = root->Find("LevelList"))
        list->gameObject->GetComponent<RectTransform>()->Place({0, 0}, {1, 1}, {0, (kListBottom - S::kHomeListTop) / 2},
                                                               {0, -(kListBottom + S::kHomeListTop)});
    GameObject* daily = BuildDaily(root, loading);
    GameObject* records = BuildRecords(root);
    PanelOnStart::OpenLater("daily", daily);
    PanelOnStart::OpenLater("records", records);
    struct Entry {
        const char* name;
        std::function<std::string()> label;
        uint32_t color;
        float x;
    };
    const int best = PlayerPrefs::GetInt(ModeKeys::endlessBestScore);
    const Entry entries[] = {
        {"ButtonEndless",
         [saved = EndlessMode::HasSavedRun(), best] {
             return saved  ? Tr(Str::EndlessContinue)
                    : best ? Tr(Str::EndlessBest, {std::to_string(best)})
                           : Tr(Str::Endless);
         },
         S::kVideoColor, -kEntryStep},
        {"ButtonDaily", [streak = Daily::CurrentStreak()] { return Tr(Str::DailyEntry, {std::to_string(streak)}); },
         S::kButtonColor, 0},
        {"ButtonRecords", [] { return Tr(Str::RecordsEntry); }, S::kButtonAltColor, kEntryStep},
    };
    // Beside Play in the drawing order: under the panels of the screen, which cover them.
    Transform* play = root->Find("ButtonPlay");
    int at = play ? play->GetSiblingIndex() + 1 : -1;
    auto* same = root->gameObject->AddComponent<SameTextSize>();  // the three read as one row
    for (const Entry& e : entries) {
        Button* b = MakeButton(e.name, root, e.label(), {e.color, 40, 34, 12});
        Localize(LabelOf(b), e.label);
        same->Add(LabelOf(b));
        Place(b->gameObject, {0.5f, 0}, {e.x, kRowY}, {kEntryWidth, kRowHeight});
        if (at >= 0) b->transform->SetSiblingIndex(at++);
        std::string name = e.name;
        if (name == "ButtonEndless") {
            b->onClick.Add([loading] {
                Click();
                PlayMode::Set(std::make_unique<EndlessMode>(uint64_t(Random::Range(0, 0x7FFFFFFF))));
                loading->SetActive(true);
            });
        } else {
            GameObject* panel = name == "ButtonDaily" ? daily : records;
            b->onClick.Add([panel] {
                Click();
                panel->SetActive(true);
            });
        }
    }
    // The panels lie over the entries, and the loading panel over everything.
    daily->transform->SetAsLastSibling();
    records->transform->SetAsLastSibling();
    loading->transform->SetAsLastSibling();
}
