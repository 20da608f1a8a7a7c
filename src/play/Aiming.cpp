// Aiming: the touch path, the slider path, the two-segment preview and the ball markers.
#include <string>

#include "pieces/BallControll.h"
#include "pieces/Layers.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "play/PlaySettings.h"

namespace {
using namespace PlaySettings;

// The two lines are switched as a pair: PointerUp and PointerDrag treat them as one preview, and
// lineRenderer1's enabled state also tells a live aim from a suspended one.
void SetLines(LineRenderer* a, LineRenderer* b, bool on) {
    a->SetEnabled(on);
    b->SetEnabled(on);
}

void SetPoint(LineRenderer* lr, int i, Vector2 p) { lr->SetPosition(i, {p.x, p.y, 0}); }
}  // namespace

// Lowest world height at which a touch counts as an aim. It is worked out from the start ball's
// image on every call, so it follows that image when it moves.
float GameControll::AimThreshold() const {
    float y = ballImageStart->transform->position().y;
    return y + offset;
}

// Falls back to the world origin when there is no main camera.
Vector2 GameControll::PointerWorld() const {
    Camera* cam = Camera::main();
    if (!cam) return {};
    Vector3 w = cam->ScreenToWorldPoint({pointerScreen.x, pointerScreen.y, 0});
    return {w.x, w.y};
}

// The mask holds the Aim layer alone, so bricks don't stop this ray and the preview runs past them
// to the wall.
RaycastHit2D GameControll::CastAim(Vector2 d) const {
    return Physics2D::Raycast(posBallFirst, d, kAimLength, Layers::Mask(Layers::Aim));
}

// Maps the slider's 0 to 1 onto an arc from left to right: 0 gives (-1, 0.1), 0.5 gives (0, 1), 1
// gives (1, 0.1). The y part stays at 0.1 or more in that range, so the aim never points level or
// down. The result is not of unit length.
Vector2 GameControll::SliderDirection(float v) { return {2 * v - 1, (36 * v - 36 * v * v + 1) / 10}; }

void GameControll::DrawPreview(RaycastHit2D hit, Vector2 d, float reflectLength) {
    if (hit) {
        SetPoint(lineRenderer1, 1, hit.point);
        // Reflects the full vector from the launch point to the hit, hence the normalizing before
        // reflectLength scales it.
        Vector2 r = Vector2::Reflect(hit.point - posBallFirst, hit.normal);
        Vector2 n = r.normalized();
        SetPoint(lineRenderer2, 0, hit.point);
        // The reflected piece stops at the next wall it meets (near a corner, the side wall).
        Vector2 end = hit.point + reflectLength * n;
        // Starts a little off the wall; from the hit point itself the ray could meet the same wall
        // again at once.
        RaycastHit2D next =
            Physics2D::Raycast(hit.point + kReflectClearance * n, n, reflectLength, Layers::Mask(Layers::Aim));
        if (next) end = next.point;
        SetPoint(lineRenderer2, 1, end);
    } else {
        // Without a hit only the first line gets a new end; the second keeps its old points.
        endLine = posBallFirst + kAimLength * d;
        SetPoint(lineRenderer1, 1, endLine);
    }
}

// --- touch path ---------------------------------------------------------------------------
void GameControll::PointerDown() {
    if (!endTurn) return;
    tutorial->SetActive(false);
    Vector2 world = PointerWorld();
    if (world.y > AimThreshold()) {
        posHand = world;
        direction = (posHand - posBallFirst).normalized();
        pointDim = CastAim(direction);
        SetLines(lineRenderer1, lineRenderer2, true);
        SetPoint(lineRenderer1, 0, posBallFirst);
        if (pointDim) {
            ballDim->SetActive(true);
            ballDim->transform->SetPosition({pointDim.point.x, pointDim.point.y, 0});
        }
        DrawPreview(pointDim, direction, kTouchReflect);
        down = true;
    } else {
        // A press at or below the line (on the ball, on the floor) holds a suspended aim: a drag
        // above the line then aims, as a drag back from below does.
        SetLines(lineRenderer1, lineRenderer2, false);
        posHand = world;
        // The suspended aim goes into directionOut, leaving direction, which the volley fires
        // along, at the last valid aim.
        directionOut = (posHand - posBallFirst).normalized();
        pointDim = Physics2D::Raycast(posBallFirst, directionOut, kAimLength, layerWall);
        down = true;
    }
    ShowMarkersAtLaunch();
    baseScore = kBaseScore;
}

void GameControll::PointerDrag() {
    if (!down) return;
    Vector2 world = PointerWorld();
    handPosY = world.y;
    float threshold = AimThreshold();
    // pointDim is still the hit of the previous event here. After a suspended aim that hit may lie
    // below the threshold, so the first drag back above only recasts the ray below, and the next
    // one resumes the preview.
    if (handPosY >= threshold && pointDim.point.y > threshold) {
        SetLines(lineRenderer1, lineRenderer2, true);
        posHand = world;
        direction = (posHand - posBallFirst).normalized();
        pointDim = CastAim(direction);
        if (pointDim) {
            ballDim->SetActive(true);
            ballDim->transform->SetPosition({pointDim.point.x, pointDim.point.y, 0});
        }
        DrawPreview(pointDim, direction, kTouchReflect);
        return;
    }
    // Suspended: below the line, or just back above it after being below.
    SetLines(lineRenderer1, lineRenderer2, false);
    posHand = world;
    directionOut = (posHand - posBallFirst).normalized();
    pointDim = Physics2D::Raycast(posBallFirst, directionOut, kAimLength, layerWall);
}

void GameControll::PointerUp() {
    if (!down) return;
    // Disabled lines mean the aim is suspended, so a release then fires nothing even with the
    // pointer above the threshold.
    if (handPosY > AimThreshold() && lineRenderer1->enabled()) {
        down = false;
        StartVolley();
        return;
    }
    // A release that fires nothing leaves no line or marker behind (the next press aims afresh).
    ballDim->SetActive(false);
    SetLines(lineRenderer1, lineRenderer2, false);
}

void GameControll::PointerExit() {
    // With down cleared, later drags and the release of the same press are ignored.
    down = false;
    ballDim->SetActive(false);
    SetLines(lineRenderer1, lineRenderer2, false);
}

// --- slider path --------------------------------------------------------------------------
void GameControll::OnPointerDown() {
    if (!endTurn) return;
    tutorial->SetActive(false);
    SetLines(lineRenderer1, lineRenderer2, true);
    direction = SliderDirection(slider->value());
    pointDim = CastAim(direction);
    SetPoint(lineRenderer1, 0, posBallFirst);
    DrawPreview(pointDim, direction, kSliderReflect);
    if (pointDim) {
        ballDim->SetActive(true);
        ballDim->transform->SetPosition({pointDim.point.x, pointDim.point.y, 0});
    }
    shootBySlider = true;
    ShowMarkersAtLaunch();
    baseScore = kBaseScore;
    phyMaterial->bounciness = 1;
}

// Follows the slider while it is held: OnPointerDown sets shootBySlider, and a release or a cancel
// clears it.
void GameControll::ShootBallBySlider() {
    if (!shootBySlider) return;
    lineRenderer1->SetEnabled(true);
    direction = SliderDirection(slider->value());
    pointDim = CastAim(direction);
    DrawPreview(pointDim, direction, kSliderReflect);
    if (pointDim) ballDim->transform->SetPosition({pointDim.point.x, pointDim.point.y, 0});
}

void GameControll::OnPointerUp() {
    if (!shootBySlider) return;
    shootBySlider = false;
    StartVolley();
}

// Drops the aim without firing; OnPointerUp then finds the flag cleared and returns.
void GameControll::CancelSliderAim() {
    if (!shootBySlider) return;
    shootBySlider = false;
    ballDim->SetActive(false);
    SetLines(lineRenderer1, lineRenderer2, false);
}

// --- markers ------------------------------------------------------------------------------
void GameControll::SetPosBallFirst(float x, float y) {
    posBallFirst = {x, y};
    ballImageEnd->transform->SetPosition({x, y, 0});
    ballImageEnd->SetActive(true);
}

void GameControll::SetTextBall() { txtSllBallEnd->SetText("x" + std::to_string(BallControll::ballEndShow)); }
