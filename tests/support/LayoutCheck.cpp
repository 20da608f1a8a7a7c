/*
 * Measures the user interface as it stands on screen and lists what breaks a layout rule, one line
 * of text for each finding, so an empty list means nothing was found. The checks on texts and
 * boxes walk the active elements with ForEachElement, and those on controls go through
 * ForEachReachableControl, which keeps only what a tap can really hit. Rectangles are compared in
 * window pixels. Nothing here steps a frame, so the caller must bring the screen to the state it
 * wants checked first.
 */
#include "support/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "ads/ApplovinMaxController.h"
#include "platform/render/Camera.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UISystem.h"

namespace LayoutCheck {
namespace {

// Rounded to whole pixels, so two rectangles in a report may look flush though they differ by a
// fraction.
std::string Px(const ScreenRect& r) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.0f,%.0f %.0fx%.0f px)", r.x, r.y, r.w, r.h);
    return b;
}

// The comparisons are strict: spans 0 to 10 and 10 to 20 only touch and do not overlap. An empty
// rectangle overlaps nothing.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
    // An empty `a` is the starting value of a running union. Without this line, adding (100,200
    // 50x40) to it would stretch the result back to the origin.
    if (a.w <= 0 || a.h <= 0) return b;
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet would give a negative size. Clamped to zero they read as empty,
    // which callers test with w <= 0 or h <= 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Every active element under every live root canvas, parents before children.
void ForEachElement(const std::function<void(GameObject*)>& f) {
    // An inactive object ends the walk for its whole subtree. The lambda is held in a
    // std::function so that it can call itself by name.
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (!g->activeInHierarchy()) return;
        f(g);
        for (Transform* c : g->transform->children()) walk(c->gameObject);
    };
    // Nested canvases are reached through their root. Starting from them as well would visit their
    // elements twice.
    for (Canvas* c : Canvas::Sorted())
        if (c->isActiveAndEnabled() && !c->IsDestroyed() && c->isRootCanvas()) walk(c->gameObject);
}

// The component that makes an object a control, if it is one that takes taps now.
UIBehaviour* ControlOn(GameObject* g) {
    // The first match wins, and a disabled button falls through to the other kinds on the same
    // object. Callers here only ask whether the result is null.
    if (auto* b = g->GetComponent<Button>(); b && b->isActiveAndEnabled() && b->interactable()) return b;
    if (auto* s = g->GetComponent<Slider>(); s && s->isActiveAndEnabled() && s->interactable()) return s;
    if (auto* a = g->GetComponent<PointerArea>(); a && a->isActiveAndEnabled() && a->raycastTarget()) return a;
    if (auto* r = g->GetComponent<ScrollRect>(); r && r->isActiveAndEnabled()) return r;
    return nullptr;
}

// True if at least one enabled component on the object itself catches the pointer; its children
// are not looked at.
bool TakesPointer(GameObject* g) {
    for (auto& c : g->components()) {
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->isActiveAndEnabled() && gr->raycastTarget())
            return true;
        if (auto* a = dynamic_cast<PointerArea*>(c.get()); a && a->isActiveAndEnabled() && a->raycastTarget())
            return true;
    }
    return false;
}

// Where a control takes taps: its own and its pieces' rectangles that take the pointer for it.
ScreenRect TapArea(GameObject* control) {
    // The result is one bounding rectangle, so gaps between pieces count as part of it: pieces at
    // x 0 to 40 and 60 to 100 give 0 to 100. A nested control is left out with its subtree, as its
    // taps are its own.
    ScreenRect area{};
    std::function<void(GameObject*, bool)> walk = [&](GameObject* g, bool top) {
        if (!g->activeInHierarchy()) return;
        if (!top && ControlOn(g)) return;  // a control of its own
        if (TakesPointer(g))
            if (auto* rt = g->GetComponent<RectTransform>()) area = Union(area, rt->screenRect());
        for (Transform* c : g->transform->children()) walk(c->gameObject, false);
    };
    walk(control, true);
    return area;
}

// Controls the pointer reaches at the middle of their tap area.
template <class F>
void ForEachReachableControl(F&& f) {
    UISystem* ui = UISystem::Instance();
    ForEachElement([&](GameObject* g) {
        if (!ControlOn(g)) return;
        ScreenRect area = TapArea(g);
        // A control with nothing that catches the pointer has no middle to test, so it is passed
        // over.
        if (area.w <= 0 || area.h <= 0) return;
        GameObject* hit = ui ? ui->Raycast(area.center()) : nullptr;
        // The ray may hit a child such as a face or a label, so the climb looks for the control
        // among the ancestors of what was hit. A control covered at its middle by something
        // outside it is not visited, while a list whose row is hit still is. Without a UISystem no
        // control is visited.
        for (GameObject* h = hit; h; h = h->transform->parent() ? h->transform->parent()->gameObject : nullptr)
            if (h == g) return f(g, area);
    });
}

// An image that is almost clear, with alpha 0.05 or less, does not count as a visible box, nor
// does one on a canvas object.
bool IsBox(GameObject* g) {
    auto* img = g->GetComponent<Image>();
    return img && img->isActiveAndEnabled() && img->color().a > 0.05f && !g->GetComponent<Canvas>();
}

}  // namespace

std::string PathOf(const GameObject* g) {
    std::string p;
    // Climbs from the object to its root and puts each name in front, giving a path such as
    // "root/panel/label".
    for (const GameObject* o = g; o; o = o->transform->parent() ? o->transform->parent()->gameObject : nullptr)
        p = o->name + (p.empty() ? "" : "/" + p);
    return p;
}

// Each text meets up to three tests in order: its own rectangle, the screen, then the nearest box
// around it. The first failure ends the tests, so a text gives at most one line.
std::vector<std::string> TextsOutsideBoxes(float slack) {
    std::vector<std::string> out;
    const ScreenRect screen{0, 0, float(Screen::width()), float(Screen::height())};
    ForEachElement([&](GameObject* g) {
        auto* t = g->GetComponent<Text>();
        if (!t || !t->isActiveAndEnabled() || t->text().empty() || t->drawColor().a <= 0) return;
        UIFrame f = t->rectTransform()->frame();
        // DrawnRect gives the area of the laid-out text in local coordinates. Put into a copy of
        // the element's frame, it goes to the screen through the same conversion as the element's
        // own rectangle.
        Rect local = t->DrawnRect(f);
        UIFrame drawn = f;
        drawn.rect = local;
        const ScreenRect ink = drawn.screenRect();
        auto outside = [&](const ScreenRect& box) {
            // `slack` is allowed on each side: with a slack of 2, ink that ends 2 px past the box
            // passes and 3 px is reported.
            return ink.x < box.x - slack || ink.y < box.y - slack || ink.x + ink.w > box.x + box.w + slack ||
                   ink.y + ink.h > box.y + box.h + slack;
        };
        auto report = [&](const std::string& what, const ScreenRect& box) {
            out.push_back(PathOf(g) + " \"" + t->text() + "\" " + Px(ink) + " leaves " + what + " " + Px(box));
        };
        if (outside(f.screenRect())) return report("its rectangle", f.screenRect());
        // Under a mask (a list), only its part inside the mask shows.
        ScreenRect shown = ink;
        for (Transform* p = g->transform->parent(); p; p = p->parent())
            if (p->gameObject->GetComponent<RectMask2D>()) {
                // Only the nearest mask cuts the text; the break leaves out masks further up.
                shown = Intersection(ink, p->gameObject->GetComponent<RectTransform>()->screenRect());
                break;
            }
        if (shown.w <= 0 || shown.h <= 0) return;  // scrolled out of view
        if (shown.x < -slack || shown.y < -slack || shown.x + shown.w > screen.w + slack ||
            shown.y + shown.h > screen.h + slack)
            return report("the screen", screen);
        // The box it lies in (a title strip may stand over its panel's edge, its text may not
        // stand over the strip's), unless a mask comes first: a list clips its rows on purpose.
        for (Transform* p = g->transform->parent(); p; p = p->parent()) {
            GameObject* pg = p->gameObject;
            if (pg->GetComponent<RectMask2D>()) break;
            if (!IsBox(pg)) continue;
            // Only the nearest box judges the text: the break below ends the climb whether the
            // text fits or not.
            ScreenRect box = pg->GetComponent<RectTransform>()->screenRect();
            if (outside(box)) report(PathOf(pg), box);
            break;
        }
    });
    return out;
}

namespace {
bool OnAButton(GameObject* g) {
    // The climb starts at the parent, so a text on the same object as the button does not count as
    // its label.
    for (Transform* p = g->transform->parent(); p; p = p->parent())
        if (p->gameObject->GetComponent<Button>()) return true;
    return false;
}

std::vector<std::string> Shrunk(float share, bool labelsOnly) {
    std::vector<std::string> out;
    ForEachElement([&](GameObject* g) {
        auto* t = g->GetComponent<Text>();
        if (!t || !t->isActiveAndEnabled() || t->text().empty() || t->drawColor().a <= 0) return;
        if (labelsOnly && !OnAButton(g)) return;
        t->DrawnRect(t->rectTransform()->frame());  // laid out at the size it is shown
        // Of its normal size: large text may give back its growth where a box is full.
        const float shown = t->fitShare() * Text::SizeScale();
        // A fit share of 0.8 at a size scale of 1.25 gives 1.0, the normal size, and passes. The
        // small margin keeps float rounding from reporting a text that sits exactly at the limit.
        if (shown < share - 1e-4f) {
            char b[32];
            std::snprintf(b, sizeof b, " at %.0f%%", 100 * shown);
            out.push_back(PathOf(g) + " \"" + t->text() + "\"" + b);
        }
    });
    return out;
}
}  // namespace

std::vector<std::string> ShrunkTexts(float share) { return Shrunk(share, false); }
std::vector<std::string> ShrunkLabels(float share) { return Shrunk(share, true); }

// Finds texts that play the same part in repeated pieces of a screen but were shrunk by different
// amounts. Each text is laid out first, then recorded with its path, font size and fit share, and
// the records are compared in pairs.
std::vector<std::string> UnevenSiblings(float tolerance) {
    struct Shown {
        GameObject* g;
        std::vector<std::string> steps;
        int size;
        float share;
    };
    std::vector<Shown> shown;
    ForEachElement([&](GameObject* g) {
        auto* t = g->GetComponent<Text>();
        if (!t || !t->isActiveAndEnabled() || t->text().empty() || t->drawColor().a <= 0) return;
        t->DrawnRect(t->rectTransform()->frame());
        Shown s{g, {}, t->fontSize(), t->fitShare()};
        // The climb runs from the text to the root and inserts at the front, so steps.front() is
        // the root and steps.back() the text's own name.
        for (Transform* p = g->transform; p; p = p->parent()) s.steps.insert(s.steps.begin(), p->gameObject->name);
        shown.push_back(std::move(s));
    });
    auto siblings = [](const Shown& a, const Shown& b) {
        if (a.size != b.size || a.steps.size() != b.steps.size() || a.steps.back() != b.steps.back()) return false;
        int differ = 0;
        // Paths may differ in one step at most: "list/row1/label" and "list/row2/label" are
        // siblings, but "list/row1/left/label" and "list/row2/right/label" differ in two and are
        // not. Equal paths count as siblings too.
        for (size_t i = 0; i < a.steps.size(); ++i) {
            if (a.steps[i] == b.steps[i]) continue;
            // Two panels, one over the other, are no row.
            if (a.steps[i].rfind("panel", 0) == 0 && b.steps[i].rfind("panel", 0) == 0) return false;
            ++differ;
        }
        return differ <= 1;
    };
    std::vector<std::string> out;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown &a = shown[i], &b = shown[j];
            // `j` starts after `i`, so a pair is compared once. With a tolerance of 0.05, shares
            // of 0.90 and 0.94 pass while 0.90 and 1.00 are reported. The shares are compared
            // without the size scale, which is common to both.
            if (!siblings(a, b) || std::fabs(a.share - b.share) <= tolerance) continue;
            char f[48];
            std::snprintf(f, sizeof f, " at %.0f%% and %.0f%%", 100 * a.share, 100 * b.share);
            out.push_back(PathOf(a.g) + " \"" + a.g->GetComponent<Text>()->text() + "\" beside " + PathOf(b.g) + " \"" +
                          b.g->GetComponent<Text>()->text() + "\"" + f);
        }
    return out;
}

std::vector<std::string> ControlsUnderAds() {
    std::vector<std::string> out;
    std::vector<std::pair<std::string, ScreenRect>> ads;
    // Without a controller the list of ads stays empty and nothing can be reported.
    if (auto* max = Vorn::Ad::ApplovinMaxController::Instance()) {
        ads.emplace_back("the banner", AdNetwork::ViewRect(max->bannerAdUnitId));
        // The MREC joins the list only while its unit is visible. The banner's rectangle is added
        // without that question, and Overlap ignores it if it is empty.
        if (AdNetwork::Unit(max->mrecAdUnitId).visible)
            ads.emplace_back("the MREC", AdNetwork::ViewRect(max->mrecAdUnitId));
    }
    // `area` is taken by value because it is cut down to the mask before the comparison.
    ForEachReachableControl([&](GameObject* g, ScreenRect area) {
        // In a list, only the part its mask shows takes taps.
        for (Transform* p = g->transform->parent(); p; p = p->parent())
            if (p->gameObject->GetComponent<RectMask2D>()) {
                area = Intersection(area, p->gameObject->GetComponent<RectTransform>()->screenRect());
                break;
            }
        for (auto& [name, r] : ads)
            if (Overlap(area, r)) out.push_back(PathOf(g) + " " + Px(area) + " lies under " + name + " " + Px(r));
    });
    return out;
}

std::vector<std::string> SmallControls(float pixels) {
    std::vector<std::string> out;
    ForEachReachableControl([&](GameObject* g, const ScreenRect& area) {
        if (g->GetComponent<ScrollRect>() || g->GetComponent<PointerArea>()) return;  // large areas by nature
        // Either side being short is enough. The half pixel forgives rounding in the layout: for a
        // limit of 48, a width of 47.6 passes and 47.4 is reported.
        if (area.w + 0.5f < pixels || area.h + 0.5f < pixels) out.push_back(PathOf(g) + " takes taps over " + Px(area));
    });
    return out;
}

std::vector<std::string> SmallControlsOnCanvas(float units) {
    std::vector<std::string> out;
    ForEachReachableControl([&](GameObject* g, const ScreenRect& area) {
        if (g->GetComponent<ScrollRect>() || g->GetComponent<PointerArea>()) return;
        Canvas* c = g->GetComponent<RectTransform>()->canvas();
        // The limit follows the canvas: 80 units at a scale factor of 0.5 become 40 px. An element
        // without a canvas is measured at one pixel to the unit.
        const float px = units * (c ? c->scaleFactor() : 1);
        if (area.w + 0.5f < px || area.h + 0.5f < px)
            out.push_back(PathOf(g) + " takes taps over " + Px(area) + ", less than " + std::to_string(int(units)) +
                          " canvas units");
    });
    return out;
}

// Judges only labels built as a button holding "face" holding "label", matched by those exact
// names. Renaming either object takes its label out of this check without a failure.
std::vector<std::string> CrampedLabels(float share) {
    std::vector<std::string> out;
    ForEachElement([&](GameObject* g) {
        auto* t = g->GetComponent<Text>();
        Transform* face = g->transform->parent();
        if (!t || g->name != "label" || !face || face->gameObject->name != "face" || !face->parent() ||
            !face->parent()->gameObject->GetComponent<Button>() || t->text().empty())
            return;
        // The margin is measured from the drawn text, not from the label's rectangle, which says
        // nothing of how close the letters come to the edge.
        UIFrame f = t->rectTransform()->frame();
        UIFrame drawn = f;
        drawn.rect = t->DrawnRect(f);
        const ScreenRect ink = drawn.screenRect();
        const ScreenRect box = face->gameObject->GetComponent<RectTransform>()->screenRect();
        // The smaller of the left and right gaps, negative if the text runs past the face. On a
        // face of 200x60 at x 0, ink from 12 to 188 leaves 12 px; a share of 0.25 asks for 15, so
        // it is reported.
        const float margin = std::min(ink.x - box.x, box.x + box.w - ink.x - ink.w);
        if (margin + 0.5f < share * box.h) {
            char b[64];
            std::snprintf(b, sizeof b, " %.0f px from its face's edge", margin);
            out.push_back(PathOf(g) + " \"" + t->text() + "\"" + b + " " + Px(box));
        }
    });
    return out;
}

std::vector<std::string> OverlappingControls() {
    std::vector<std::string> out;
    std::vector<std::pair<GameObject*, ScreenRect>> seen;
    ForEachReachableControl([&](GameObject* g, const ScreenRect& area) {
        // Lists and pointer areas can hold other controls, so overlapping them is no finding.
        if (g->GetComponent<ScrollRect>() || g->GetComponent<PointerArea>()) return;
        for (auto& [other, r] : seen)
            if (Overlap(area, r))
                out.push_back(PathOf(g) + " " + Px(area) + " overlaps " + PathOf(other) + " " + Px(r));
        // Added after the comparison, so a control is not held against itself and each pair is
        // reported once.
        seen.emplace_back(g, area);
    });
    return out;
}

std::vector<std::string> BoxesAtTheEdge(float pixels, bool sides) {
    std::vector<std::string> out;
    const float w = float(Screen::width());
    ForEachElement([&](GameObject* g) {
        // Picks its elements by these two names alone, so a box under another name is not checked.
        if (g->name != "box" && g->name != "titleStrip") return;
        ScreenRect r = g->GetComponent<RectTransform>()->screenRect();
        // Looks at the edge where y is 0 and, with `sides`, at left and right; the opposite edge
        // in y is not tested. On a screen 1080 wide with a limit of 20, a box from x 30 to 1070
        // passes on the left but is reported, as 1070 is beyond 1060.
        if (r.y < pixels || (sides && (r.x < pixels || r.x + r.w > w - pixels)))
            out.push_back(PathOf(g) + " " + Px(r) + " within " + std::to_string(int(pixels)) +
                          " px of the screen's edge");
    });
    return out;
}

}  // namespace LayoutCheck
