#pragma once
// Checks of what is on screen now, over every live canvas: texts that leave their boxes,
// controls under an ad, controls too small for a thumb. Each returns one line per fault
// (the element's path and the figures), empty when all is well, so a test over every panel,
// screen size or language reads as EXPECT_THAT(..., IsEmpty()).
#include <string>
#include <vector>

class GameObject;

namespace LayoutCheck {

// Every shown text whose drawn extent leaves its own rectangle, the nearest visible box (an
// image) it lies in, or the screen (the part a list's mask shows), by more than `slackPixels`.
std::vector<std::string> TextsOutsideBoxes(float slackPixels = 1.5f);

// Every shown text that had to shrink below `share` of its normal size (large text's aside) to
// fit its box: too small to read at a glance (a long translation wants a shorter wording or a
// larger box).
std::vector<std::string> ShrunkTexts(float share);

// Texts of one size and one place in sibling entries (a list's rows, a row's buttons: paths that
// differ in one step at most) drawn at shares of their size further apart than `tolerance`: one
// label shrunk to fit and its neighbours not, so the entries read unevenly.
std::vector<std::string> UnevenSiblings(float tolerance = 0.03f);

// Every control the pointer reaches (at its centre) whose tap area (in a list, the part its
// mask shows) meets the banner (counted on every screen, shown or not) or a shown MREC view.
std::vector<std::string> ControlsUnderAds();

// The same for the labels on buttons, which have room to keep more of their size.
std::vector<std::string> ShrunkLabels(float share);

// Every control the pointer reaches whose tap area is narrower or lower than `pixels`.
std::vector<std::string> SmallControls(float pixels);

// The same in canvas units: every control whose tap area is narrower or lower than `units`
// of the canvas it lies on (whatever the screen's pixels).
std::vector<std::string> SmallControlsOnCanvas(float units);

// Every button's label whose drawn text comes nearer to the left or right edge of the button's
// face than `share` of the face's height: a label that fills its button edge to edge.
std::vector<std::string> CrampedLabels(float share);

// Pairs of controls the pointer reaches whose tap areas overlap (the list and the board's
// touch area, large by nature, aside): one of them hides part of the other.
std::vector<std::string> OverlappingControls();

// Panel boxes (the rounded box of a modal and its title strip) closer than `pixels` to the
// screen's top, or to its sides unless `sides` is false (a panel sliding in comes from there).
std::vector<std::string> BoxesAtTheEdge(float pixels, bool sides = true);

// "Canvas/panelPause/frame/box/ButContinue"
std::string PathOf(const GameObject* g);

}  // namespace LayoutCheck
