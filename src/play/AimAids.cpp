// Aim aids beside the rules: the ghost of the last shot, the aim's path through the first brick,
// the desktop keys, the fine-aim magnifier and the danger preview.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/input/Input.h"

#include "pieces/ControlSound.h"
#include "pieces/Layers.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "play/PlayAids.h"
#include "play/PlaySettings.h"
#include "store/PlayOptions.h"

namespace {
void Segment(LineRenderer* lr, Vector2 a, Vector2 b) {
    lr->SetPosition(0, {a.x, a.y, 0});
    lr->SetPosition(1, {b.x, b.y, 0});
}
constexpr float kBounceLength = 1.5f;  // the drawn bounce off the first brick (world units)
constexpr int kBrickPathWalls = 3;     // wall bounces the path to the first brick follows, at most
constexpr float kKeyNudge = 0.25f;     // degrees an arrow key turns the aim
constexpr float kKeyMinAngle = 8;      // the keys' aim stays this many degrees above the launch line

// The aim's path from `from` along d: off up to kBrickPathWalls walls to the first brick, and
// the bounce off it up to what that meets next.
struct AimPath {
    Vector2 p[kBrickPathWalls + 3];
    int n = 0;
    bool brick = false;  // it met a brick, at p[n - 2]
};
AimPath TraceAimPath(Vector2 from, Vector2 d) {
    const int mask = Layers::Mask(Layers::Aim) | Layers::Mask(Layers::Brick);
    AimPath path;
    path.p[path.n++] = from;
    for (int wall = 0; wall <= kBrickPathWalls; ++wall) {
        Vector2 start = wall == 0 ? from : from + PlaySettings::kReflectClearance * d;
        RaycastHit2D hit = Physics2D::Raycast(start, d, PlaySettings::kAimLength, mask);
        if (!hit) break;
        path.p[path.n++] = hit.point;
        Vector2 bounce = Vector2::Reflect(d, hit.normal).normalized();
        if (hit.collider->gameObject->layer == Layers::Brick) {
            RaycastHit2D next =
                Physics2D::Raycast(hit.point + PlaySettings::kReflectClearance * bounce, bounce, kBounceLength, mask);
            path.p[path.n++] = next ? next.point : hit.point + kBounceLength * bounce;
            path.brick = true;
            break;
        }
        from = hit.point;
        d = bounce;
    }
    return path;
}
}  // namespace

void AimAids::ShowRulesPreview(bool on) {
    GameControll* gc = GameControll::instane.get();
    if (!gc || on != rulesHidden_) return;
    LineRenderer* lines[2] = {gc->lineRenderer1, gc->lineRenderer2};
    auto* marker = gc->ballDim->GetComponent<SpriteRenderer>();
    if (!on) {  // keep their colours, draw them clear: their switches stay the rules' own
        for (int i = 0; i < 2; ++i) {
            saved_[i][0] = lines[i]->startColor();
            saved_[i][1] = lines[i]->endColor();
            lines[i]->SetAlpha(0);
        }
        if (marker) saved_[2][0] = marker->color(), marker->SetAlpha(0);
    } else {
        for (int i = 0; i < 2; ++i) lines[i]->SetColor(saved_[i][0], saved_[i][1]);
        if (marker) marker->SetColor(saved_[2][0]);
    }
    rulesHidden_ = !on;
}

void AimAids::LateUpdate() {
    GameControll* gc = GameControll::instane.get();
    if (!gc || !ghost || !brickPath) return;
    // The direction of each volley, taken at its start.
    if (!gc->endTurn && !volley_ && !gc->ballEnd) {
        volley_ = true;
        haveLast_ = true;
        last_ = gc->direction;
    } else if (gc->endTurn) {
        volley_ = false;
    }
    const bool aiming = gc->endTurn && gc->lineRenderer1->enabled();
    const bool waiting = gc->endTurn && !aiming && !gc->down && !gc->shootBySlider;

    Keys(gc, waiting);
    // The ghost: from the launch point along the last shot, to the walls.
    bool showGhost = waiting && haveLast_;
    if (showGhost) {
        RaycastHit2D hit = gc->CastAim(last_);
        Segment(ghost, gc->posBallFirst, hit ? hit.point : gc->posBallFirst + PlaySettings::kAimLength * last_);
    }
    if (ghost->enabled() != showGhost) ghost->SetEnabled(showGhost);

    // Through the first brick: the path off the walls to the first brick, and the bounce off it.
    bool showBrick = aiming && PlayOptions::AimThroughBrick();
    if (showBrick) showBrick = DrawBrickPath(gc->posBallFirst, gc->direction.normalized()) >= 3;
    if (brickPath->enabled() != showBrick) brickPath->SetEnabled(showBrick);
    ShowRulesPreview(!showBrick);
}

int AimAids::DrawBrickPath(Vector2 from, Vector2 d) {
    AimPath path = TraceAimPath(from, d);
    brickPath->SetPositionCount(path.n);
    for (int i = 0; i < path.n; ++i) brickPath->SetPosition(i, {path.p[i].x, path.p[i].y, 0});
    return path.n;
}

void GameControll::FireAlong(Vector2 d) {
    if (!endTurn) return;
    // What an aim press and a valid release do.
    tutorial->SetActive(false);
    ShowMarkersAtLaunch();
    baseScore = 10;
    direction = d.normalized();
    StartVolley();
}

void AimAids::Keys(GameControll* gc, bool waiting) {
    if (!waiting || Time::timeScale == 0) return;
    int turn = (Input::GetKey(KeyCode::LeftArrow) ? 1 : 0) - (Input::GetKey(KeyCode::RightArrow) ? 1 : 0);
    if (turn != 0) {
        Vector2 d = haveLast_ ? last_.normalized() : Vector2(0, 1);
        float deg = std::atan2(d.y, d.x) * Mathf::Rad2Deg + float(turn) * kKeyNudge;
        deg = std::clamp(deg, kKeyMinAngle, 180 - kKeyMinAngle);
        last_ = {std::cos(deg * Mathf::Deg2Rad), std::sin(deg * Mathf::Deg2Rad)};
        haveLast_ = keyAimed_ = true;
    }
    if (haveLast_ && (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return))) {
        keyAimed_ = false;
        gc->FireAlong(last_);
    }
}

void DangerPreview::LateUpdate() {
    GameControll* gc = GameControll::instane.get();
    if (!gc || !bottomLine) return;
    const bool resting = gc->endTurn && gc->boardLaidOut && !gc->boardAdvancing && !gc->panelContinue->activeSelf() &&
                         !gc->panelEndgame->activeSelf();
    if (!resting) {
        if (shown_)
            for (SpriteRenderer* o : outlines) o->gameObject->SetActive(false);
        shown_ = false;
        count_ = 0;
        return;
    }
    if (!shown_) {
        shown_ = true;
        // Bricks whose box, one board step lower, meets the bottom line (and does not yet).
        Bounds line = bottomLine->bounds();
        Vector2 size(line.size.x, line.size.y), at(line.center.x, line.center.y);
        const int mask = Layers::Mask(Layers::Brick);
        std::vector<Collider2D*> now = Physics2D::OverlapBoxAll(at, size, 0, mask);
        for (Collider2D* c : Physics2D::OverlapBoxAll(at + gc->vectorUnit, size, 0, mask)) {
            if (count_ >= int(outlines.size())) break;
            bool already = false;
            for (Collider2D* n : now) already = already || n == c;
            if (already) continue;
            Bounds b = c->bounds();
            SpriteRenderer* o = outlines[size_t(count_++)];
            o->transform->SetPosition({b.center.x, b.center.y, 0});
            o->SetSize({b.size.x + 0.12f, b.size.y + 0.12f});
            o->gameObject->SetActive(true);
        }
        if (count_ > 0)
            if (auto* s = ControlSound::instance()) s->PlaySoundWarning();
    }
    // A pulse of about one a second, on real time (the pause stops nothing here).
    float a = 0.45f + 0.45f * std::sin(Time::unscaledTime * 6.0f);
    for (int i = 0; i < count_; ++i) outlines[size_t(i)]->SetAlpha(a);
}

void FineAimMagnifier::Show(bool on) {
    shown_ = on;
    if (camera && camera->gameObject->activeSelf() != on) camera->gameObject->SetActive(on);
    if (frame && frame->gameObject->activeSelf() != on) frame->gameObject->SetActive(on);
}

void FineAimMagnifier::LateUpdate() {
    GameControll* gc = GameControll::instane.get();
    const bool aiming =
        gc && gc->endTurn && gc->lineRenderer1->enabled() && (gc->down || gc->shootBySlider) && Time::timeScale != 0;
    if (!aiming) {
        tracking_ = false;
        if (shown_) Show(false);
        return;
    }
    Vector2 d = gc->direction.normalized();
    const float deg = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    const float now = Time::unscaledTime;
    if (!tracking_) {
        tracking_ = true;
        anchorDeg_ = deg;
        since_ = now;
    }
    const float turned = std::fabs(deg - anchorDeg_);
    if (!shown_) {
        if (turned > kStill) {
            anchorDeg_ = deg;
            since_ = now;
        } else if (now - since_ >= kHold) {
            Show(true);
        }
    } else if (turned > kLeave) {
        Show(false);
        anchorDeg_ = deg;
        since_ = now;
    }
    if (!shown_ || !camera || !frame) return;

    // What it magnifies: where the aim, off the walls, first meets a brick (else its first wall).
    AimPath path = TraceAimPath(gc->posBallFirst, d);
    Vector2 at = path.brick ? path.p[path.n - 2] : path.n > 1 ? path.p[1] : gc->posBallFirst + 3.0f * d;
    // On the side away from that point, so it never covers what it shows.
    Vector2 pos = frame->anchoredPosition();
    RectTransform* area =
        frame->transform->parent() ? frame->transform->parent()->gameObject->GetComponent<RectTransform>() : nullptr;
    float half = area ? area->rect().width * 0.5f : 540.0f;
    float x = half - kSideInset - frame->sizeDelta().x * 0.5f;
    frame->SetAnchoredPosition({at.x > 0 ? -x : x, pos.y});
    Camera* main = Camera::main();
    if (!main) return;
    ScreenRect px = frame->screenRect();
    const float border = px.w * kFramePixels;
    const float sw = float(Screen::width()), sh = float(Screen::height());
    camera->SetViewport(
        {(px.x + border) / sw, (px.y + border) / sh, (px.w - 2 * border) / sw, (px.h - 2 * border) / sh});
    camera->SetOrthographicSize(main->orthographicSize() * camera->viewport().h / kZoom);
    camera->transform->SetPosition({at.x, at.y, main->transform->position().z});
    if (angle) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f\xC2\xB0", double(deg));
        if (angle->text() != text) angle->SetText(text);
    }
}
