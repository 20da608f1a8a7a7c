/*
 * Computes how the play screen fits a window and applies it to the camera, the registered elements
 * and the touch area. LateUpdate compares the screen size with applied_ and calls Apply when they
 * differ; Apply takes its numbers from FitPlay. Add clears applied_, so a new element is placed on
 * the next LateUpdate.
 */
#include "scenes/PlayLayout.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/ui/Layout.h"
#include "scenes/SceneSettings.h"

namespace S = SceneSettings;

namespace {
constexpr float kReference = 1920;                                 // canvas height at 9:16
constexpr float kFrameBottom = S::kFloorTop - S::kFloorThickness;  // the floor's lower edge
constexpr float kFrameTop = S::kBoardTop + S::kWallThickness;      // the top wall's upper edge
// Canvas units below the floor and above the top wall at 9:16: the slider's and the HUD's bands.
constexpr float kBelowFrame = (kFrameBottom - (S::kCameraY - S::kCameraSize)) * S::kCanvasPerUnit;
constexpr float kAboveFrame = (S::kCameraY + S::kCameraSize - kFrameTop) * S::kCanvasPerUnit;
}  // namespace

PlayFit FitPlay(Vector2 px) {
    PlayFit f;
    const float scale = Canvas::ScaleFor(px, {1080, kReference}, ScreenMatchMode::Expand, 1);
    f.canvas = px / scale;
    f.perUnit = S::kCanvasPerUnit;
    f.cameraSize = S::kCameraSize;
    f.cameraY = S::kCameraY;
    // A 1440 x 2560 screen gives a 1080 x 1920 canvas and stops here; 1080 x 2400 goes on. The
    // half unit absorbs rounding.
    if (f.canvas.y <= kReference + 0.5f) return f;  // 9:16 or wider: the fixed view
    const float frame = kFrameTop - kFrameBottom;
    const float byHeight = (f.canvas.y - kBelowFrame - kAboveFrame) / frame;
    const float byWidth = f.canvas.x / (2 * S::kFitHalfWidth);
    // The tighter of height and width sets the board's scale, never below the 9:16 one.
    f.perUnit = std::max(S::kCanvasPerUnit, std::min(byHeight, byWidth));
    // The height left is handed out in order: the top inset up to its cap, the HUD band's growth
    // up to its cap, then the rest split below and above the board.
    float spare = std::max(0.0f, f.canvas.y - kBelowFrame - kAboveFrame - frame * f.perUnit);
    f.topSpare = std::min(spare, S::kTallTopInset);
    spare -= f.topSpare;
    const float growth = std::min(spare, kAboveFrame * S::kTallHudGrowth);
    f.hudScale = 1 + growth / kAboveFrame;
    spare -= growth;
    f.bottomSpare = spare * S::kTallSpareBelow;
    f.boardGap = spare - f.bottomSpare;
    f.cameraSize = f.canvas.y / (2 * f.perUnit);
    // Puts the floor's lower edge at kBelowFrame + bottomSpare on the canvas, so the board rises
    // with the slider.
    f.cameraY = kFrameBottom + (f.canvas.y / 2 - kBelowFrame - f.bottomSpare) / f.perUnit;
    return f;
}

void PlayLayout::Add(RectTransform* rt, Keep keep, float worldY) {
    if (!rt) return;
    // Add an element before anything moves it: each Apply starts from this base, so repeated fits
    // don't add up.
    items_.push_back({Weak<RectTransform>(rt), keep, rt->anchoredPosition(), rt->transform->localScale(), worldY});
    applied_ = {};
}

void PlayLayout::LateUpdate() {
    if (applied_ != Vector2{float(Screen::width()), float(Screen::height())}) Apply();
}

void PlayLayout::Apply() {
    applied_ = {float(Screen::width()), float(Screen::height())};
    const PlayFit f = FitPlay(applied_);
    if (camera) {
        camera->SetOrthographicSize(f.cameraSize);
        Vector3 p = camera->transform->position();
        camera->transform->SetPosition({p.x, f.cameraY, p.z});
    }
    for (Item& it : items_) {
        RectTransform* rt = it.rt.get();
        if (!rt) continue;
        switch (it.keep) {
            case Keep::TopBar: rt->SetAnchoredPosition({it.base.x, it.base.y * f.hudScale - f.topSpare}); break;
            case Keep::Top:
                // Grows about its anchor: a corner button keeps its share of the side's margin.
                rt->SetAnchoredPosition({it.base.x * f.hudScale, it.base.y * f.hudScale - f.topSpare});
                rt->transform->SetLocalScale(it.scale * f.hudScale);
                break;
            case Keep::Bottom: rt->SetAnchoredPosition({it.base.x, it.base.y + f.bottomSpare}); break;
            // CanvasY counts from the bottom edge, the anchor is the middle.
            case Keep::World: rt->SetAnchoredPosition({it.base.x, f.CanvasY(it.worldY) - f.canvas.y / 2}); break;
        }
    }
    if (touchArea) {
        // From the slider's taps up to the ceiling: every press there aims.
        const float bottom = touchAreaBottom + f.bottomSpare, top = f.CanvasY(S::kBoardTop);
        // Full width, given as centre and height: 300 to 1700 becomes centre 1000, height 1400.
        touchArea->Place({0, 0}, {1, 0}, {0, (bottom + top) / 2}, {0, top - bottom});
    }
}
