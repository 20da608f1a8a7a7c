#pragma once
// Every setting of the scenes in one place: geometry, layers, colours and layout. World
// values are in world units (y up), UI values in canvas units (1080 x 1920 reference).
// Normal values are the ones below; tune them here and nowhere else.
#include <cstdint>

#include "pieces/PieceSettings.h"
#include "platform/core/Math.h"
#include "screens/ScreenSettings.h"
#include "store/Strings.h"

namespace SceneSettings {

// --- scenes -------------------------------------------------------------------------------
constexpr int kEntryScene = ScreenSettings::kEntryScene;  // moves on to the play scene at once (0)
constexpr int kPlayScene = ScreenSettings::kPlayScene;    // (1)
constexpr int kHomeScene = ScreenSettings::kHomeScene;    // named "Start" (2)

// --- camera -------------------------------------------------------------------------------
// The view keeps the score band above the top wall, and the aim slider and the banner ad's
// strip (the lowest 250 canvas units at 9:16) below the floor, so the ad never covers the
// launch line, its labels or the slider. Taller screens are fitted by PlayLayout.
constexpr float kCameraSize = 7.35f;                           // half the visible height; at 9:16 x spans +/-4.13
constexpr float kCameraY = -0.48f;                             // centre of the view: the board sits a little high
constexpr uint32_t kBackdrop = 0x0b0d14;                       // behind everything
constexpr float kCanvasPerUnit = 1920.0f / (2 * kCameraSize);  // canvas units per world unit (130.6)
// Screens taller than 9:16 grow the board until its frame and this margin fill the width (the
// frame's outer half-width is 3.7) and keep the slider below it at its 9:16 distance. The
// height left over goes first to a band at the screen's top (a phone's status bar and notch),
// then to a larger HUD (the score bar and score up to this share larger, every row that much
// further down), and what remains this share below the slider, the rest between the HUD and
// the board.
constexpr float kFitHalfWidth = 3.85f;
constexpr float kTallTopInset = 96;
constexpr float kTallHudGrowth = 0.25f;
constexpr float kTallSpareBelow = 0.5f;

// --- grid (world) -------------------------------------------------------------------------
constexpr float kXspace = -0.25f;                            // gap between columns; pitch 0.75
constexpr float kYspace = -0.25f;                            // gap between rows; pitch 0.75, one board step 0.74
constexpr float kXstart = 3.0f;                              // x of cell 0 (rightmost column)
constexpr float kYstart = -2.41f;                            // y of cell 0 (lowest row); nine rows centred on y = 0.59
constexpr float kBoardTop = 4.0f;                            // ceiling face and lower edge of the clearing area
constexpr float kLaunchLineY = PieceSettings::kLaunchLineY;  // every launch and landing point (-5.445)
constexpr float kBallRadius = 0.1f;

// --- frame of the board (world) -----------------------------------------------------------
constexpr float kWallInnerX = PieceSettings::kWallInnerX;  // inner faces of the side walls (3.4)
constexpr float kWallThickness = 0.3f;
// The floor lies a little below a ball resting on the launch line: a ball launched from the
// line must not start in contact with it.
constexpr float kFloorGap = 0.05f;
constexpr float kFloorTop = kLaunchLineY - kBallRadius - kFloorGap;
constexpr float kFloorThickness = 0.3f;
// The bottom line: a thin trigger about three board steps below row 0. A brick of row 0
// survives two advances and reaches it at the third.
constexpr float kBottomLineY = -4.75f;
constexpr float kBottomLineHeight = 0.1f;
// The danger zone, just ahead of the bottom line: a brick one advance away enters it.
constexpr float kDangerTop = -4.0f;
constexpr float kDangerBottom = kBottomLineY + kBottomLineHeight / 2;
// The clearing area above the top row: pieces pushed into it by a move-up vanish.
constexpr float kClearingHeight = 3.0f;
// Area of the bricks-in-view test: the board from the bottom line up to the ceiling.
constexpr float kCheckAllBottom = kBottomLineY;
constexpr float kCheckAllTop = kBoardTop - 0.03f;

// --- physics layers -----------------------------------------------------------------------
// The piece layers are fixed (pieces/Layers.h); this one is the scene's own.
constexpr int kLayerBounds = 20;  // bottom line and danger zone: they see bricks only

// --- aim preview (world) ------------------------------------------------------------------
constexpr float kPreviewWidth = 0.07f;   // dot diameter
constexpr float kPreviewSpacing = 0.2f;  // one dot every
constexpr uint32_t kPreviewColor = 0xe8f0ff;
constexpr float kPreviewAlpha = 0.85f;
constexpr float kPreviewEndAlpha = 0.25f;  // the dots fade along the line
constexpr float kAimMarkerAlpha = 0.45f;   // ball drawn at the first hit

// --- board look (world) -------------------------------------------------------------------
constexpr uint32_t kBoardColor = 0x151a28;
constexpr uint32_t kWallColor = 0x2c3552;
constexpr uint32_t kFloorColor = 0x242c44;
constexpr uint32_t kLaunchLineColor = 0x3a4566;
constexpr uint32_t kBottomLineColor = 0xff4d5e;
constexpr float kBottomLineAlpha = 0.45f;
constexpr uint32_t kDangerColor = 0xff3344;
constexpr int kDangerOutlines = 27;            // bricks the danger preview can outline at once (three rows)
constexpr float kGhostAlpha = 0.3f;            // the last shot's ghost line, at the launch point
constexpr uint32_t kBrickAimColor = 0xffd27a;  // the aim's path through the first brick
constexpr uint32_t kBallColor = 0xf4f7ff;
constexpr float kBallLabelSize = 0.075f;    // character size of the "x" labels (0.22 units high)
constexpr float kPanelGuardSeconds = 0.3f;  // a layer ignores presses this long after it opens, real s (0.3)
constexpr float kWallFlickerSeconds = 0.18f;
constexpr float kWallFlashAlpha = 0.55f;  // the white flash over a hit wall at its brightest (0.55)

// --- HUD (canvas) -------------------------------------------------------------------------
constexpr uint32_t kTextColor = 0xf2f4fa;
// Dim text reads at 4.5:1 or more on every ground it stands on, a list's lit strips too.
constexpr uint32_t kDimTextColor = 0xaab2ca;
constexpr uint32_t kAccent = 0xffc83d;  // score bar, stars
constexpr uint32_t kButtonColor = 0x2f6bff;
constexpr uint32_t kButtonAltColor = 0x3a4160;
constexpr int kTitleFont = 64;  // "Level N"
constexpr int kScoreFont = 56;
constexpr int kHintFont = 44;
constexpr float kTopBarY = 1842;      // centre line of the title and the corner buttons
constexpr float kCornerButton = 110;  // pause and recall buttons' pictures, square (taps: kMinHit)
constexpr float kCornerInset = 90;    // their centres from the screen's side
constexpr float kCornerGap = 24;      // between the recall button and the finish button beside it
constexpr float kUndoArrowSize = 84;  // the undo arrow by the launch marker, square (taps: kMinHit)

// The fine-aim magnifier.
constexpr float kMagnifierSize = 340;           // the fine-aim magnifier's frame, square (canvas units)
constexpr float kMagnifierY = 2.4f;             // its centre, world y: under the top rows' first bricks
constexpr uint32_t kMagnifierFrame = 0xe8f0ff;  // its border

constexpr float kScoreBarY = 1725;
constexpr float kScoreBarWidth = 620;
constexpr float kScoreBarHeight = 26;
constexpr float kStarSize = 74;
constexpr float kScoreY = 1630;
// The banner ad is 50 points high, 150 canvas units at every screen size (the ad network lays
// its views out on a screen of at least 360 x 640 points); nothing that takes a tap lies there.
constexpr float kBannerStrip = 150;
// Every control takes taps over at least this many canvas units each way: 44 points on a
// 390 x 844 phone (0.36 pixels a unit), whatever the size of its picture.
constexpr float kMinHit = 122;
constexpr float kSliderY = 212;  // under the floor, its taps clear of the banner ad
constexpr float kSliderWidth = 760;
constexpr float kSliderHeight = 56;   // the knob's picture; the slider takes taps over kMinHit
constexpr float kSliderCancel = 150;  // a drag this far above or below the track lets go

// --- panels (canvas) ----------------------------------------------------------------------
constexpr float kPanelWidth = 820;
constexpr float kPanelHeight = 760;
constexpr uint32_t kPanelColor = 0x1d2335;
constexpr float kDimAlpha = 0.72f;     // the screen behind an open panel
constexpr float kContinueSeconds = 5;  // countdown of the continue offer

}  // namespace SceneSettings

// ==== Screens: home, level list, panels (screens helper) ======================================
namespace SceneSettings {
// Palette shared with the board: deep navy surfaces, gold for stars and rewards, blue for
// the main action, green for go, coral for leaving.
constexpr uint32_t kStarShade = 0xd98a00;   // gold star, shaded side
constexpr uint32_t kStarLight = 0xffe27a;   // gold star, lit side
constexpr uint32_t kStarDim = 0x3a4160;     // an unlit star's tint
constexpr uint32_t kPanelRim = 0x39436a;    // thin light rim inside a panel's edge
constexpr uint32_t kTitleStrip = 0x2f6bff;  // title strip of a panel
constexpr uint32_t kGoColor = 0x27c46b;     // Next, Play, Yes
constexpr uint32_t kWarnColor = 0xff5468;   // Close, No, Quit
constexpr uint32_t kVideoColor = 0xff9a1f;  // buttons that play a rewarded video
constexpr uint32_t kHomeTop = 0x1b2250;     // home backdrop, top
constexpr uint32_t kHomeBottom = 0x0b0d14;  // home backdrop, bottom
constexpr uint32_t kTileColor = 0x2f6bff;   // an unlocked level
constexpr uint32_t kTileLocked = 0x2a3150;  // a locked level
constexpr uint32_t kPathColor = 0x252d4d;   // the path joining the levels
constexpr uint32_t kBossColor = 0xff5468;   // the boss mark of every 25th level
constexpr int kBossEvery = 25;              // boss levels: 25, 50, ...
constexpr bool IsBossLevel(int level) { return level > 0 && level % kBossEvery == 0; }
// Home screen layout (canvas units; the home canvas is 1080 wide and at least 1920 high).
constexpr float kLevelRowHeight = 220;      // one row of five level buttons
constexpr float kLevelTile = 164;           // side of a level button
constexpr float kLevelPitch = 194;          // centre to centre along a row
constexpr int kLevelRows = 120;             // 600 levels
constexpr float kHomeListTop = 470;         // the list's top edge below the screen's top
constexpr float kHomeListFade = 64;         // the list's top edge fades out over this height
constexpr float kHomeListBottom = 420;      // the list's bottom edge above the screen's bottom (over Play)
constexpr float kPanelSlideDistance = 500;  // settings panel slides in this far (canvas units)
constexpr float kPanelSlideSpeed = 800;     // ... at this many canvas units per game second
constexpr float kEndButtonDelay = ScreenSettings::kEndButtonDelay;  // end-screen buttons, with AFTER (0.2 s)
// Links (settings): the store page and the more-games page.
constexpr const char* kStoreLink = "https://play.google.com/store/apps/details?id=com.brickvolley.game&hl=en_US&gl=US";
constexpr const char* kMoreGamesLink = "https://play.google.com/store/apps/developer?id=Brickvolley";
}  // namespace SceneSettings
// ==== end of screens ===========================================================================

// --- templates of the board's pieces (written with the templates) -------------------------
// ==== Board templates (pieces helper) ========================================================
// Tunables of the 28 piece templates in src/scenes/Templates.cpp.
namespace TemplateSettings {
constexpr float kBrickSize = 0.68f;                        // side of a brick, world units (cell pitch 0.75)
constexpr float kBallRadius = SceneSettings::kBallRadius;  // world units (0.1)
constexpr float kBallForce = PieceSettings::kBallForce;    // launch speed, world units per second (12; x4 at most: 48)
constexpr int kBakedArtSize = 128;                         // pixels of the baked brick and flash pictures
// The eight brick colours by colour index: red, blue, green, extreme blue, orange, pink,
// more blue, yellow. Bright, so the dark number reads on every one; the pink is a deep one so
// that it stays apart from the cyan after it for deuteranopes.
constexpr Color kBrickColors[8] = {Color::FromRGB(0xFF5468), Color::FromRGB(0x4FA3FF), Color::FromRGB(0x45E08A),
                                   Color::FromRGB(0x8F7CFF), Color::FromRGB(0xFFA53D), Color::FromRGB(0xF050A4),
                                   Color::FromRGB(0x3FE3F0), Color::FromRGB(0xFFE04A)};
constexpr Color kBrickNumberColor = Color::FromRGB(0x141628);  // number on a coloured brick
constexpr Color kBombFace = Color::FromRGB(0x2C3052);          // bomb bricks: dark face
constexpr Color kBombMarking = Color::FromRGB(0xFFB52E);       // bomb arrows and lines
constexpr Color kBombNumberColor = Color::FromRGB(0xFFFFFF);
constexpr float kTextCharacterSize = 0.1f;     // a font size of 30 is 0.3 world units high
constexpr int kBrickFontSize = 30;             // number on a square brick
constexpr int kTriangleFontSize = 22;          // number on a triangle brick
constexpr float kBrickNumberWidth = 0.5f;      // widest number on a square brick (two digits fit; more shrink)
constexpr float kTriangleNumberWidth = 0.32f;  // widest number on a triangle, inside its corner
constexpr Color kBallCore = Color::FromRGB(0xF4FDFF);
constexpr Color kBallGlow = Color::FromRGB(0x38E1FF, 0.8f);
constexpr float kBallGlowSize = 3.6f;      // halo diameter, in ball diameters
constexpr float kFlingStreakWidth = 1.6f;  // a thrown ball's streak, in ball diameters
constexpr float kFlashFill = 0.3f;         // touch flash: opacity inside its bright rim
constexpr float kFlashSeconds = 0.2f;      // touch flash fade (after its 0.1 s at full size)
constexpr float kRowLength = 6.8f;         // blasts and beams across the board (walls at +/-3.4)
// Vertical blasts and beams sit at y = 0.59 but reach from the floor to the ceiling, never over
// the top wall or the score band: their areas and pictures are shifted down inside them.
constexpr float kColumnBottom = SceneSettings::kFloorTop;                  // -5.595
constexpr float kColumnTop = SceneSettings::kBoardTop;                     // 4.0
constexpr float kColumnLength = kColumnTop - kColumnBottom;                // 9.595
constexpr float kColumnOffset = (kColumnTop + kColumnBottom) / 2 - 0.59f;  // centre below y = 0.59 (-1.39)
constexpr float kBlastThickness = 0.5f;   // reaches its own row or column only (pitch 0.75)
constexpr float kSquareBlastSize = 1.5f;  // the 3 x 3 square around a bomb
constexpr float kBlastSeconds = 0.3f;     // a blast stays active this long
constexpr Color kBlastColor = Color::FromRGB(0xFF8A1F);
constexpr float kBeamThickness = 0.3f;  // laser beams
constexpr float kBeamSeconds = 0.2f;
constexpr Color kLaserColor = Color::FromRGB(0xFF3B6B);
constexpr Color kLaserTile = Color::FromRGB(0x4A1430);  // the laser's own tile under its glowing line
constexpr float kSpecialRadius = 0.25f;                 // trigger of lasers, pickups and rotators
constexpr Color kPlusBallColor = Color::FromRGB(0x6BFF9A);
constexpr Color kXoayColor = Color::FromRGB(0xFFC43D);
constexpr float kPlusBallEffectSeconds = 0.7f;  // the pickup's burst and its rising "+1"
constexpr int kPlusBallFontSize = 44;           // "+1", 0.44 units high
constexpr float kPlusBallRise = 0.45f;          // world units the "+1" rises (stays under the top wall)
constexpr float kXoayPopSeconds = 0.25f;        // the rotator's picture pops as it flings a ball
constexpr int kShardCount = 8;                  // debris of a broken brick
constexpr float kShardSize = 0.14f;
constexpr float kShardReach = 0.7f;  // world units a shard flies
constexpr float kShardSeconds = 0.55f;
constexpr const char* kStartAnimation = "start";  // the level-start effect's animation
}  // namespace TemplateSettings
// ==== end of board templates ===================================================================

// ==== Sound player (sound helper) ==============================================================
// Volumes of the sound player's sources, 0 to 1. Mixed so that a volley of fifty balls reads
// as a soft patter under the music: the touch sound is quiet and never overlaps itself, and
// the rarer events (boom, pickup, win, loss) stand out above both.
namespace SoundSettings {
constexpr float kMusicVolume = 0.45f;        // bgMusic, looping
constexpr float kStartVolume = 0.7f;         // soundStart
constexpr float kTouchItemVolume = 0.32f;    // soundTouchItem: every brick hit
constexpr float kEndGameFailVolume = 0.85f;  // soundEndGameFail
constexpr float kWarningVolume = 0.6f;       // soundWarning
constexpr float kButtonVolume = 0.7f;        // soundButton
constexpr float kWinVolume = 0.85f;          // soundWin
constexpr float kTouchBottomVolume = 0.8f;   // soundTouchBottom
constexpr float kBoomVolume = 0.65f;         // soundBoom
constexpr float kPlusBallVolume = 0.7f;      // soundPlusBall
constexpr float kLazerVolume = 0.28f;        // soundLazer: a ball crosses a laser (every 0.25 s in a big volley)
constexpr float kLockedVolume = 0.6f;        // soundLocked: a tap on a locked level
constexpr float kLaserBeamVolume = 0.18f;    // each beam's own sound
// Beams sounding at once. A volley through lasers fires a beam every few hundredths of a
// second; unlimited, fifty balls stacked fifteen beam sounds into a clipping roar.
constexpr int kLaserBeamVoices = 1;
}  // namespace SoundSettings
// ==== end of sound player ======================================================================

// ==== services of the entry scene (ads, remote values, start-up, cross-promotion) ================
namespace ServiceSceneSettings {
// Development values of the ad settings; DATA/ads.json overrides each ("sdk_key",
// "banner_ad_unit", "interstitial_ad_unit", "rewarded_ad_unit", "mrec_ad_unit").
constexpr const char* kAdsFile = "ads.json";
constexpr const char* kDevSdkKey =
    "DEVbrickvolleyStandInSdkKey-0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTU";
constexpr const char* kDevBannerAdUnit = "dev-banner-0001";
constexpr const char* kDevInterstitialAdUnit = "dev-inter-0001";
constexpr const char* kDevRewardedAdUnit = "dev-rewarded-0001";
constexpr const char* kDevMrecAdUnit = "dev-mrec-0001";
constexpr bool kUseBannerAdaptive = true;  // ask for an adaptive banner
constexpr bool kEnableFocusAd = false;     // no interstitial on return to the app
constexpr bool kLogEnabled = true;         // the test switch: the game writes its log
// The cross-promotion panel: our own apps, their store links (opened by the system's opener).
struct MoreAppEntry {
    const char* title;
    Str description;
    const char* storeUrl;
    uint32_t color;  // the picture's colour
    const char* initial;
};
constexpr const char* kMoreAppId = "org.brickvolley.game";
constexpr MoreAppEntry kMoreApps[] = {
    {"Tile Drop", Str::AboutTileDrop, "https://play.google.com/store/apps/details?id=org.brickvolley.tiledrop",
     0x3D8BFF, "T"},
    {"Orbit Golf", Str::AboutOrbitGolf, "https://play.google.com/store/apps/details?id=org.brickvolley.orbitgolf",
     0x2ECC8F, "O"},
    {"Word Garden", Str::AboutWordGarden, "https://play.google.com/store/apps/details?id=org.brickvolley.wordgarden",
     0xFF7A45, "W"},
};
constexpr int kMoreAppCanvasOrder = 50;  // above the play screen's canvas
constexpr float kMoreAppWidth = 940;     // the panel's box, canvas units
constexpr float kMoreAppRowHeight = 300;
constexpr uint32_t kMoreAppBoxColor = 0x1E2438;
constexpr uint32_t kMoreAppRowColor = 0x2A3150;
constexpr uint32_t kMoreAppGetColor = 0x35C46A;
}  // namespace ServiceSceneSettings
// ==== end of services =============================================================================
