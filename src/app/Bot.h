#pragma once
// Our own player (--bot). It plays every turn through the real pointer path: a press on the
// touch area, a drag and a release, in window pixels. Its aim comes from a cheap look-ahead:
// for a few dozen angles it follows the aim ray through a couple of reflections and prefers
// the angles that reach low bricks with many neighbours, bricks the volley can break, bombs
// whose blasts reach many bricks and lasers in lines of bricks. When the play ends it writes
// one JSON line with the outcome.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Collider2D;
class GameControll;
class GameObject;

class Bot : public Component {
public:
    static inline bool finished = false;  // the play has ended (or timed out)
    // {"level": N, "result": "won" | "lost" | "timeout", "turns": T, "score": S, "stars": K, "seconds": G,
    //  "best_volley": V, "max_score": M, "balls": B, "recalls": R}: V is the most one volley scored, B the
    //  balls owned at the end, R the volleys the bot ended with the recall button
    static inline std::string resultJson;
    static inline bool acceptContinue = false;  // --bot-continue: take the continue offer
    static inline bool finishVolleys = false;   // --bot-finish: press the finish button when it shows
    // --level: the level to open from the home screen's list (0: press Play).
    static inline int wantLevel = 0;
    static void ResetStatics() {
        finished = false;
        resultJson.clear();
        acceptContinue = false;
        finishVolleys = false;
        wantLevel = 0;
    }
    // A bot on an object that survives scene loads.
    static Bot* Spawn();

    float timeLimit = 1200;  // game seconds a play may last before it counts as a timeout
    int angleCount = 48;     // directions tried by the look-ahead
    int reflections = 2;     // reflections followed after the first hit
    // Game seconds a volley may fly before the bot presses the recall button, as a player
    // would when the balls keep being flung up (a lattice of rotators).
    float recallAfter = 60;

    // The look-ahead's choice from the launch point (unit vector, pointing up).
    Vector2 ChooseAim(Vector2 launch);
    // Value of one direction (higher is better; 0 for a shot that reaches no brick).
    float Evaluate(Vector2 launch, Vector2 direction) const;
    float BrickWorth(const Collider2D* brick, Vector2 at, int balls) const;

    void Update() override;

private:
    enum class Phase { Idle, Pressed, Dragged, Released, Flying };
    void Finish(const char* result);
    void NoteVolley(int score);  // the volley that began at volleyFrom has reached score
    bool PressButton(GameObject* button);
    // On the home screen: Play, or the wanted level's button (scrolled into view), or the
    // wanted level opened directly when it is locked. True once done.
    bool UseHomeScreen();
    bool BricksAtBottomLine() const;
    static Vector2 ToScreen(Vector2 world);

    Phase phase = Phase::Idle;
    Weak<GameControll> play;  // the controller of the play being watched
    int level = 0;
    int turns = 0;
    int volleyFrom = 0;     // score when the current volley was aimed
    float volleyStart = 0;  // game time the current volley started
    bool recalled = false;  // the recall button was pressed for the current volley
    int recalls = 0;
    int bestVolley = 0;
    float playStart = 0;
    float bottomSince = -1;  // game time a brick was first seen at the bottom line
    int waitFrames = 0;
    Vector2 dragTo;
    bool continueUsed = false;
    bool buttonHeld = false;
    bool homeDone = false;
    int homeFrames = 0;
    int homeScrolls = 0;
    Vector2 buttonAt;
};
