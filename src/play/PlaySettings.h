#pragma once
// Tunables of the play controller, one place: the volley, the board advance, aiming, stars
// and the timing of the level's panels and ads. Each value has its unit and normal value;
// tune them here and nowhere else. Lengths are world units, times seconds of game time.
#include "store/PieceCode.h"

namespace PlaySettings {

// --- board (fixed by the level maps) -------------------------------------------------------
constexpr int kRowCells = MapGrid::kRowCells;                       // cells of a row, and rows of the grid
constexpr int kGridCells = kRowCells * kRowCells;                   // 81 spawn positions
constexpr int kTopRow = kGridCells - kRowCells;                     // 72: first grid position of the top row
constexpr int kAppendedZeros = MapGrid::kAppendedRows * kRowCells;  // 72: empty cells read after a map
constexpr float kBoardStep = 0.99f;  // one board step is Yspace + this, world units (0.74)

// --- volley --------------------------------------------------------------------------------
constexpr float kShotSpacing = 0.08f;   // between two balls, at least (0.08)
constexpr float kFirstSpeedUp = 5;      // after the release (5)
constexpr float kSecondSpeedUp = 7;     // after the first speed-up (7: 12 s after the release)
constexpr float kEndPanelDelay = 0.3f;  // end screen after the last move, placement BEFORE (0.3)

// --- beside the rules: finishing a volley, the faster speed-up --------------------------------
constexpr float kFinishOffered = 2;        // the finish button shows this long after the release (2)
constexpr int kFinishMaxFrames = 72000;    // frames a finish runs ahead at most: 20 min of game time (72000)
constexpr float kFinishSlice = 0.1f;       // wall seconds before a long finish shows its sweep (0.1)
constexpr float kFasterFirstSpeedUp = 2;   // "faster": the first speed-up after the release (2)
constexpr float kFasterSecondSpeedUp = 3;  // and the second after the first (3: 5 s after the release)

// --- board advance -------------------------------------------------------------------------
constexpr float kAdvanceDelay = 0.3f;  // before the board moves down (0.3)
constexpr float kAdvanceSpeed = 3;     // units per second (3)
constexpr float kMoveUpDelay = 0.5f;   // before an earned continue moves it up (0.5)
constexpr float kMoveUpSpeed = 4.5f;   // units per second (4.5)
constexpr int kMoveUpSteps = 4;        // board steps an earned continue moves up (4)

// --- aiming --------------------------------------------------------------------------------
constexpr float kAimLength = 50;            // the aim ray (50)
constexpr float kTouchReflect = 2;          // the preview's reflected piece, touch path (2)
constexpr float kSliderReflect = 1;         // and slider path (1)
constexpr float kReflectClearance = 0.01f;  // the reflected piece's cast starts this far off the wall

// --- saved game ----------------------------------------------------------------------------
// A saved launch point further than this from the launch line is refused (0.05).
constexpr float kSavedLaunchSlack = 0.05f;

// --- score ---------------------------------------------------------------------------------
constexpr int kBaseScore = 10;  // the first brick broken in a volley (10)
constexpr int kScoreStep = 10;  // each further brick of the volley, this much more (10)
// The top score of levels 1 to 5, fixed; a later level's follows from its pieces: k bricks of
// one volley, k = ceil(pieces * kMaxScorePieceShare + kMaxScoreExtraBricks), score 5 k (k + 1).
constexpr int kFirstLevelsMaxScore[] = {30, 60, 270, 550, 780};
constexpr float kMaxScorePieceShare = 0.5f;
constexpr float kMaxScoreExtraBricks = 2.0f;

// --- stars ---------------------------------------------------------------------------------
constexpr int kOneStarScore = 10;      // points for the first star (10)
constexpr float kOneStarFill = 0.05f;  // score bar value the first star shows (0.05)
constexpr float kTwoStarShare = 0.7f;  // share of the level's top score for two stars (0.7)

// --- ads and panels around the play ---------------------------------------------------------
constexpr float kFirstBannerDelay = 1;  // the banner after the scene starts (1)
constexpr float kNextBannerDelay = 3;   // and after a next or repeated level (3)
constexpr float kMoreAppDelay = 2;      // cross-promotion on a level opened from home (2)
constexpr float kMoreAppRetry = 0.1f;   // checks again after a drag or a layer held it back (0.1)

}  // namespace PlaySettings
