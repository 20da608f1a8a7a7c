#pragma once
// Tunables of the board's pieces, one place: ball, blasts and beams, special pieces, effects
// and the bottom line. Each value has its unit and normal value; tune them here and nowhere
// else. Lengths are world units (y up), times seconds of game time.
#include "platform/physics/PhysicsSettings.h"

namespace PieceSettings {

// --- ball ---------------------------------------------------------------------------------
constexpr float kLaunchLineY = -5.445f;  // world y of every launch and landing point (-5.445)
constexpr float kBallForce = 12;         // launch speed, units per second (12)
// Each of the volley's two speed-ups multiplies every ball's velocity by this (2: x4 at most).
constexpr float kSpeedUpFactor = 2;
constexpr float kReturnSpeed = 20;  // glide home after landing, units per second (20)
// At every fifth contact a velocity component slower than this is set to +/-1 unit per
// second, so a ball cannot run along a wall or hover level for ever (0.5).
constexpr float kStuckSpeed = 0.5f;
// The rotator flings a ball with each component drawn from this range, units per second
// (25 to 35), upward, to the right two times in five.
constexpr float kFlingMin = 25;
constexpr float kFlingMax = 35;

// Box2D holds a body to kMaxBodySpeed; the game's own launches and flings stay under it.
// (A ball flung before a speed-up is doubled past it, and Box2D holds that one at the cap.)
constexpr float kTopLaunchSpeed = kBallForce * kSpeedUpFactor * kSpeedUpFactor;  // 48
constexpr float kTopFlingSpeed = kFlingMax * 1.41421356f;                        // 49.5
static_assert(kTopLaunchSpeed <= kMaxBodySpeed, "a launched ball would outrun Box2D's cap");
static_assert(kTopFlingSpeed <= kMaxBodySpeed, "a flung ball would outrun Box2D's cap");

// --- frame of the board --------------------------------------------------------------------
constexpr float kWallInnerX = 3.4f;  // inner faces of the side walls at x = +/-3.4

// --- blasts, beams and special pieces -----------------------------------------------------
constexpr float kBoardMiddleY = 0.59f;  // world y of vertical blasts and beams (0.59)
constexpr float kRotatorSpin = 800;     // the rotator's picture, degrees per second (800)

// --- effects ------------------------------------------------------------------------------
constexpr float kStartEffectSeconds = 2;   // the level-start animation is off after (2)
constexpr float kTouchHoldSeconds = 0.1f;  // a hit flash at full size and opacity (0.1)
// A hit on a brick whose flash came on at most this long ago brightens that flash (it is
// drawn once more) instead of starting another one: a stream of hits on one brick keeps a
// few flashes running, not one a frame.
constexpr float kTouchJoinSeconds = 0.05f;
constexpr float kTouchFadeAlpha = 0.9f;  // opacity the flash fades from (0.9)
constexpr float kTouchEndScale = 1.7f;   // size the flash grows to, times its own (1.7)
constexpr float kDebrisSeconds = 1;      // broken-brick debris is off after (1)
// A ball thrown by a rotator trails a streak this long, seconds (0.3), as long as the way it
// covers in this many seconds at first, shrinking to nothing (0.035: 1.5 units at 42 u/s).
constexpr float kFlingStreakSeconds = 0.3f;
constexpr float kFlingStreakReach = 0.035f;
// Narrower than this (width / height, 9:16 = 0.5625) the camera widens to keep the board in view.
constexpr float kNarrowestAspect = 0.5625f;

}  // namespace PieceSettings
