#pragma once
// The 28 templates behind the board's pools: bricks, the ball, special pieces, blasts,
// beams and effects. Each builds one object tree; the pools copy them.
#include "platform/core/Object.h"

class ObjectPoolerManager;

namespace Templates {
// Bricks (piece codes 1 to 10; codes 1 and 2 share the square brick).
Prefab Square();
Prefab TriangleBottomLeft();
Prefab TriangleBottomRight();
Prefab TriangleTopLeft();
Prefab TriangleTopRight();
Prefab SquareHorizontalBom();
Prefab SquareVerticalBom();
Prefab SquareCrossBom();
Prefab SquareSquareBom();
// The ball of a volley.
Prefab Ball();
// Special pieces (codes 18 to 21, 24).
Prefab LaserHorizontal();
Prefab LaserVertical();
Prefab LaserCross();
Prefab PlusBall();
Prefab Xoay();
// Blasts (a full row, a full column, a 3 x 3 square) and laser beams (a row, a column).
Prefab EffectBoomHorizontal();
Prefab EffectBoomVertical();
Prefab EffectBoomSquare();
Prefab EffectLazerHorizontal();
Prefab EffectLazerVertical();
// Effects.
Prefab Broken();
Prefab EffectPlusBall();
Prefab EffectStart();
Prefab EffectTouchSquare();
Prefab EffectTouchTgbl();
Prefab EffectTouchTgbr();
Prefab EffectTouchTgtl();
Prefab EffectTouchTgtr();

// The game's sound player: a ControlSound with its eleven sources and their clips. Every
// scene carries one; a later scene's copy removes itself and the first one plays on.
Prefab SoundPlayer();

// Sets all 28 template references of a manager (before its Awake, inside the scene build).
void Assign(ObjectPoolerManager& manager);
}  // namespace Templates
