#pragma once
// The play scene's controller: reads a level map and lays out the board, handles aiming,
// fires volleys, ends turns, advances the board, scores, and saves and restores a game in
// progress. One class; its operations are spread over one .cpp per concern in src/play/.
//
// Pieces reach the board state through the statics (`instane`, `keysDim`, `totalBall`)
// and the public fields; they never keep the lists.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"
#include "platform/physics/Physics.h"
#include "play/PlaySettings.h"

class Slider;
class Text;
class Image;
class TextMesh;
class LineRenderer;
class EffectStar;
class PlayMode;
struct SavedPlay;

class GameControll : public Component {
public:
    enum class PlacementIntersAds : int { BEFORE = 0, AFTER = 1 };

    // Every scene reference above, checked when the play scene is built.
    void CheckWiring(Wiring& w) const override {
        w.Need("tutorial", tutorial);
        w.Need("panelContinue", panelContinue);
        w.Need("ballDim", ballDim);
        w.Need("x2", x2);
        w.Need("dangreous", dangreous);
        w.Need("txtScore", txtScore);
        w.Need("phyMaterial", phyMaterial);
        w.Need("effectStar1", effectStar1);
        w.Need("effectStar2", effectStar2);
        w.Need("effectStar3", effectStar3);
        w.Need("imgRunStar", imgRunStar);
        w.Need("panelEndgame", panelEndgame);
        w.Need("boxCheckAll", boxCheckAll);
        w.Need("txtStage", txtStage);
        w.Need("groupShootBall", groupShootBall);
        w.Need("groupBallComeBack", groupBallComeBack);
        w.Need("panelPause", panelPause);
        w.Need("lineRenderer1", lineRenderer1);
        w.Need("lineRenderer2", lineRenderer2);
        w.Need("ballImageStart", ballImageStart);
        w.Need("ballImageEnd", ballImageEnd);
        w.Need("txtSllBallStart", txtSllBallStart);
        w.Need("txtSllBallEnd", txtSllBallEnd);
        w.Need("slider", slider);
        w.Need("panelLoadFailed", panelLoadFailed);
        w.Need("txtLoadFailed", txtLoadFailed);
        w.Need("butLoadFailedBack", butLoadFailedBack);
        w.Need("butFinishVolley", butFinishVolley);
        w.Need("finishSweep", finishSweep);
    }

    // --- fields, in the declared order of the play controller ---------------------------
    static inline Event eventBallComeBack;     // recall, raised just before every active ball flies home
    static inline Event eventX2;               // speed-up, raised just before every active ball doubles its velocity
    float handPosY = 0;                        // world y of the last drag position
    float offset = 0.35f;                      // an aiming touch must be this far above the launch marker
    static inline Weak<GameControll> instane;  // the controller in use
    PlacementIntersAds placementIntersAds = PlacementIntersAds::BEFORE;
    GameObject* tutorial = nullptr;       // aiming hint of level 1
    GameObject* panelContinue = nullptr;  // continue offer
    GameObject* ballDim = nullptr;        // marker at the first hit of the aim ray
    GameObject* x2 = nullptr;             // speed-up indicator
    GameObject* dangreous = nullptr;      // danger warning
    Text* txtScore = nullptr;
    PhysicsMaterial2D* phyMaterial = nullptr;  // the balls' shared material
    EffectStar* effectStar1 = nullptr;
    EffectStar* effectStar2 = nullptr;
    EffectStar* effectStar3 = nullptr;
    Image* imgRunStar = nullptr;  // score bar (filled image)
    GameObject* panelEndgame = nullptr;
    BoxCollider2D* boxCheckAll = nullptr;     // area of the bricks-in-view test
    Text* txtStage = nullptr;                 // "Level N"
    GameObject* groupShootBall = nullptr;     // controls while aiming
    GameObject* groupBallComeBack = nullptr;  // controls during a volley (recall button)
    GameObject* panelPause = nullptr;
    float Xspace = 0, Yspace = 0, Xstart = 0, Ystart = 0;  // grid geometry (world units)
    LineRenderer* lineRenderer1 = nullptr;                 // preview: launch point to first hit
    LineRenderer* lineRenderer2 = nullptr;                 // preview: the reflected piece
    int layerWall = 0;                                     // layers cast against while the finger is below the line
    GameObject* ballImageStart = nullptr;
    GameObject* ballImageEnd = nullptr;
    TextMesh* txtSllBallStart = nullptr;
    TextMesh* txtSllBallEnd = nullptr;
    Vector2 posBallFirst;             // launch point
    static inline int totalBall = 0;  // balls of the next volley
    int totalBallNow = 0;             // balls of the current volley
    bool endTurn = false;             // the player may aim
    Slider* slider = nullptr;
    static inline std::vector<int> startBalls;  // starting balls of level n at n - 1
    static inline std::vector<int> keysDim;     // piece codes of every cell (the same list as keys)
    std::vector<std::string> valueData{2};      // the two sections being parsed
    std::vector<int>& keys = keysDim;
    std::vector<int> values;            // number of every cell
    std::vector<Vector2> posSpawnItem;  // the 81 grid positions
    Vector2 posHand;
    Vector2 direction;
    Vector2 directionOut;
    Vector2 endLine;
    Vector2 vectorUnit;  // one board step down
    bool down = false;
    int loaded = 0;    // cells already placed
    int moveTime = 0;  // board advances in this play
    bool shootBySlider = false;
    Vector2 posSpawnBall;                // launch point of the current volley
    Transform* ObjectPooling = nullptr;  // the board container
    int baseScore = PlaySettings::kBaseScore;
    int score = 0, maxScore = 0;
    int totalBricks = 0;
    int star = 0;
    float ratioScore = 0;
    bool ballEnd = true;    // the current turn has ended
    bool shotBall = false;  // the volley is still firing
    int ballShooted = 0;
    float previousTime = 0;
    RaycastHit2D pointDim;                      // the last aim ray hit
    static inline bool firstLoaded = false;     // a level has been started in this run
    static inline bool finishAdsVideo = false;  // a rewarded video of the continue is under way
    std::vector<RaycastHit2D> hits;             // last bricks-in-view test
    bool checkKey = false;                      // last brick-code test
    int slMoveNext = 0;                         // net rows advanced since the layout
    std::string strKey, strValue;
    float setFillAmountOneStar = 0;

    // --- engine events ------------------------------------------------------------------
    void Awake() override;              // registration and store defaults
    void Start() override;              // the scene start
    void OnApplicationQuit() override;  // records a cleared level
    void OnDestroy() override;

    // --- level map and board (map) ------------------------------------------------------
    void LoadDataMap();
    void GetDataKeys();
    void GetDataValues();
    void GetPositionSpawnItem();
    void SpawnItemFirst();
    void CheckKeys();
    // Places cell k of the lists at grid position p, by the table of piece codes.
    void SpawnItem(int k, int p);
    // A code of that table: a cell that holds a piece (any other code is an empty cell).
    static bool IsPieceCode(int code);
    // The bricks-in-view test: fills `hits`, true when a brick overlaps `boxCheckAll`.
    bool CheckBricksInView();
    // No brick in view and no brick code left.
    bool LevelCleared();

    // --- level start and lifecycle ------------------------------------------------------
    void Init();
    void StartPlay();
    void SetAdsAfterOrBefore();
    void ButtonPause();
    void FinishAds();
    void SkipAds();
    void WinGame();

    // --- aiming -------------------------------------------------------------------------
    void PointerDown();
    void PointerDrag();
    void PointerUp();
    void PointerExit();
    void OnPointerDown();
    void ShootBallBySlider();
    void OnPointerUp();
    // A slider aim let go without a shot (a tap on the track, or a drag off it): the preview goes.
    void CancelSliderAim();
    void SetPosBallFirst(float x, float y);
    void SetTextBall();
    // The aim threshold: y of the launch marker plus `offset`.
    float AimThreshold() const;
    // The aim ray (aim layer, length 50) along d from the launch point.
    RaycastHit2D CastAim(Vector2 d) const;
    // Slider direction for value v in [0, 1], not normalized.
    static Vector2 SliderDirection(float v);

    // --- volley and turn end ------------------------------------------------------------
    void StartVolley();
    Routine ShootBall();
    Routine Duplicated();
    Routine Duplicated2();
    void ButtonBallComeBack();
    void EndTurn();
    Routine EndTurnWait();

    // --- board advance ------------------------------------------------------------------
    Routine ObjectMoveNext();
    Routine ObjectMoveUp();

    // --- score and stars ----------------------------------------------------------------
    void CalculateScore();
    void CalculateMaxScore();
    void SetStar();
    Routine RunLineStar();
    void TrackingLevelFinish(int level);

    // --- saved game in progress ---------------------------------------------------------
    void SaveGame();
    // "j" = 1 and SaveGame in one store transaction: a resumable play always has one whole save.
    void SaveResumable();
    void LoadGame();
    void LoadDataMapPlaying();

    // Screen pixels of the pointer at the last event of the touch area (set by its bindings).
    Vector2 pointerScreen;
    // Turn ends seen in this run of the scene (the bot reads it).
    int turnsPlayed = 0;

    // The notice shown in a window when a level's map cannot be loaded, and its way back.
    GameObject* panelLoadFailed = nullptr;
    Text* txtLoadFailed = nullptr;
    GameObject* butLoadFailedBack = nullptr;
    void ButtonLoadFailedBack();
    // The board of the current level was laid out (from its map or a saved game); a level
    // that failed to load is never taken for a cleared one.
    bool boardLaidOut = false;
    Text* txtX2 = nullptr;  // the speed-up indicator's label (optional)
    // "b" as it stood before this play's win was recorded (0: no win recorded in this play).
    int unlockedBeforeWin = 0;
    // The board is stepping down (from the start of the advance until its row has entered).
    bool boardAdvancing = false;
    static constexpr int kMaxMoveTime = 1000000;  // advances a play counts, at most

    // Starting balls of a level; a level beyond the table is reported and gets the last entry.
    static int StartBallsOf(int level);

    // --- beside the rules: finishing a volley at once (FinishVolley.cpp) ------------------
    GameObject* butFinishVolley = nullptr;      // beside the recall button, from 2 s into a volley
    GameObject* finishSweep = nullptr;          // the sweep a finish shows once it takes a while
    float volleyStartTime = 0;                  // game time of the release
    bool finishingVolley = false;               // the rest of the volley is being run ahead
    bool volleyRecalled = false;                // the recall button was pressed in this volley
    float speedUpFirst = 0, speedUpSecond = 0;  // this volley's speed-up times (the setting)
    // A volley has run kFinishOffered seconds, is neither recalled nor being finished.
    bool FinishVolleyOffered() const;
    // Runs the rest of the volley at once: the same steps, nothing drawn, one sound for all.
    void ButtonFinishVolley();

    // Fires along d from the launch point, as an aim press and its release would (the desktop keys).
    void FireAlong(Vector2 d);

    // --- beside the rules: one undo a play (Undo.cpp) --------------------------------------
    GameObject* butUndo = nullptr;  // the arrow by the launch marker
    int undoState = 0;              // PlayOptions::undoState
    std::string undoPoint;          // the save before the last volley, as stored
    std::string undoTaken;          // the save at this volley's release, stored with the turn's save
    // After a turn, while aiming, once a play, neither after the continue nor once it has ended.
    bool UndoOffered() const;
    // Lays the board out as it was before the last volley.
    void ButtonUndo();
    // Keeps the save as it stands now (the volley's release) in undoTaken.
    void UndoTakeSnapshot();
    // The board strings SaveGame writes (cells from the highest down to the grid's lowest row).
    // Up to cell end - 1 (a mode whose rows are made as it goes saves only the made ones).
    void BuildBoardStrings(std::string& codes, std::string& numbers, int end = INT32_MAX) const;

private:
    bool LayOut();  // Init, or the notice (window) or exit 1 (headless) when the map fails
    void LevelLoadFailed(const std::string& why);
    // Resumes the saved game, or starts its level from the map when the save is damaged.
    bool Resume();
    // The same for a mode's saved game: resumed, or the mode's board from its start.
    bool ResumeMode(PlayMode& mode);
    // Lays out a saved game (the board, balls, launch point and score).
    void LoadPlay(const SavedPlay& saved, const std::string& title);
    // Why the saved game cannot be resumed with `unlocked` the unlocked level, empty when it can.
    std::string SavedGameFault(int32_t unlocked) const;
    void ScenePlayStart();  // steps 8 to 11 of the scene start
    void CountPlay();       // start time and play counters
    void ShowStartEffect();
    void BeginPlay();              // a play's counters, flags and star bar from the start
    void PlayStartSounds();        // the music again and the start sound
    void PlaceLaunch(Vector2 at);  // the launch and landing point, the speed-up off
    void SpawnBoard();             // the loaded board's first rows placed, its score and stars set
    void ShowMoreAppWhenFree();
    void ShowSpeedUp(const char* label);  // the speed-up indicator, reading "x2" or "x4"   // the cross-promotion
                                          // panel, once no drag and no layer is open
    void RecordWin();                     // "b" and the best stars raised, "j" = 0
    void AwaitWinScreen();                // the end screen to come shows a win; the back key waits for it
    void KeepWin();                       // a cleared board left: its win and best stars recorded
    void ShowMarkersAtLaunch();           // launch marker and label at the landing point, landing marker hidden
    void DrawPreview(RaycastHit2D hit, Vector2 d, float reflectLength);
    Vector2 PointerWorld() const;
};

// Rounds to the nearest whole number, a half to the even neighbour.
int RoundHalfEven(float v);
