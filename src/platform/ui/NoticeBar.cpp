/*
 * Shows pending notices one at a time in a strip over the game. Spawn builds the canvas, strip and
 * label and leaves the strip hidden. Update then takes notices from Notice, whose Showing text,
 * not a flag here, tells whether one is up.
 */
#include "platform/ui/NoticeBar.h"

#include "platform/core/Destroy.h"
#include "platform/core/Notice.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphics.h"

namespace {
constexpr int kSortingOrder = 1000;  // over every scene's canvases
constexpr float kHeight = 190;       // canvas units, at the top edge
}  // namespace

NoticeBar* NoticeBar::Spawn() {
    GameObject* canvas = UI::CreateCanvas("Notices", kSortingOrder);
    DontDestroyOnLoad(canvas);
    auto* bar = canvas->AddComponent<NoticeBar>();
    bar->strip = UI::CreateElement("NoticeStrip", canvas->transform);
    // The pivot is central, so the centre sits 190 / 2 + 20 = 115 units down, leaving 20 above the
    // strip and 20 at each side.
    bar->strip->GetComponent<RectTransform>()->Place({0, 1}, {1, 1}, {0, -kHeight / 2 - 20}, {-40, kHeight});
    auto* back = bar->strip->AddComponent<Image>();
    back->SetColor(Color(0.08f, 0.08f, 0.12f, 0.88f));
    back->SetRaycastTarget(false);
    GameObject* label = UI::CreateElement("NoticeText", bar->strip->transform);
    label->GetComponent<RectTransform>()->Place({0, 0}, {1, 1}, {0, 0}, {-40, -20});
    bar->text = label->AddComponent<Text>();
    bar->text->SetFontSize(36);
    bar->text->SetShrinkToFit(true);  // a long translation keeps to the strip
    bar->text->SetAlignment(TextAnchor::MiddleCenter);
    bar->text->SetColor(Color(1, 0.93f, 0.75f));
    bar->text->SetRaycastTarget(false);
    // The bar component is on the canvas, so hiding the strip leaves it active.
    bar->strip->SetActive(false);
    return bar;
}

void NoticeBar::Update() {
    bool up = !Notice::Showing().empty();
    // With nothing up, a new notice need not wait out the time.
    if (up && Time::unscaledTime - shownAt < kSeconds) return;
    std::string next;
    if (Notice::Next(next)) {
        text->SetText(Notice::Translated(next));
        Notice::SetShowing(next);
        shownAt = Time::unscaledTime;
        strip->SetActive(true);
    } else if (up) {
        Notice::SetShowing({});
        strip->SetActive(false);
    }
}
