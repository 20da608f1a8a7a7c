#pragma once
// Physics tunables, one place. Lengths are world units (Box2D metres), times seconds.
#include <box2d/b2_common.h>

// Solver iterations per step (Box2D's recommended 8 and 3).
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Restitution threshold, world units per second: 0 so slow balls keep bouncing (Box2D's
// default of 1 would let a ball slower than that stick to a wall).
constexpr float kRestitutionThreshold = 0.0f;

// Longest ray or cast, world units, used for "infinite" distances (the board is about 12
// high; Box2D wants a finite segment).
constexpr float kMaxCastDistance = 10000.0f;

// Shapes closer than this count as overlapping in overlap queries, world units (touching).
constexpr float kOverlapSlop = 1e-5f;

// The normal physics step, seconds (Time::fixedDeltaTime unless a game changes it): 0.02.
constexpr float kNormalStep = 0.02f;
// Box2D moves a body at most b2_maxTranslation (2 units) per step, and the swept bodies keep
// to it too; a faster body is slowed to it. At the normal step: 100 units per second. The
// game's settings assert that its balls stay under it.
constexpr float kMaxBodySpeed = b2_maxTranslation / kNormalStep;

// Bounces a swept body (a ball) takes within one step at most; past them it waits for the
// next step where it stands (two parallel walls closer than the ball, say).
constexpr int kMaxSweptHits = 8;

// Room made up front, so sweeping allocates nothing in play: triggers one swept body overlaps
// at once (normally 0 to 2; a ball holds this room inside itself all its life, so it is kept
// small, and a body that once overlaps more grows it once), and shapes within one body's
// reach in a step (normally under 10).
constexpr int kSweptTouches = 2;  // the room Rigidbody2D keeps inside itself
constexpr int kSweptCandidates = 256;
// Shapes swept bodies can meet (bricks, walls, triggers of a board: about a hundred).
constexpr int kSweepTreeProxies = 1024;
// Areas (triggers without a body) on at once and colliders changed in a step (a busy volley's
// beams: a few hundred), and what one area overlaps at once (a row of bricks and two walls).
constexpr int kAreasReserved = 1024;
constexpr int kAreaTouches = 16;
// Contacts of one step kept without growing (a busy volley records a few hundred).
constexpr int kContactsReserved = 1024;
// Cell of the grid the swept bodies find their candidates in, world units: about one brick
// of a board (0.75) or a ball's reach in a step at four times its speed (0.9). A world wider
// than kSweepGridCells such cells gets larger ones.
constexpr float kSweepGridCell = 0.75f;
constexpr int kSweepGridCells = 4096;
