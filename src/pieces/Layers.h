#pragma once
// Physics layers of the board. The numbers are fixed: templates, scene objects and the
// layer matrix all use these.
namespace Layers {
constexpr int Default = 0;
constexpr int Ball = 9;        // balls
constexpr int Brick = 10;      // numbered bricks (Item)
constexpr int Special = 11;    // lasers and extra-ball pickups (triggers only)
constexpr int Blast = 13;      // bomb blasts: bricks are destroyed outright
constexpr int Aim = 16;        // colliders that stop the aim ray
constexpr int Clearing = 17;   // clearing areas: pieces vanish silently
constexpr int LaserBeam = 18;  // laser beams: bricks take one hit
constexpr int Rotator = 19;    // the rotator's trigger: balls are flung upward

constexpr int Mask(int layer) { return 1 << layer; }
}  // namespace Layers

// Tag of the floor the balls land on.
inline constexpr const char* kTagBottom = "bottom";
