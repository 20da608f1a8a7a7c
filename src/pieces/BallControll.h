#pragma once
// One ball of a volley. It launches itself when activated, bounces under physics, lands on
// the floor (tagged "bottom") and glides home to the landing point. The first ball to land
// fixes the landing point; the last one home ends the turn. The statics are the volley-wide
// counters the play controller reads and resets.
#include "pieces/PieceSettings.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class Rigidbody2D;
class CircleCollider2D;

class BallControll : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("rgb", rgb);
        w.Need("circleBox", circleBox);
    }
    static inline Event eventEndTurn;  // raised right after GameControll::EndTurn
    Rigidbody2D* rgb = nullptr;
    float force = PieceSettings::kBallForce;  // launch speed, world units per second
    CircleCollider2D* circleBox = nullptr;
    static inline Vector2 direction;                               // launch direction of the next ball activated
    static inline int ballEnd = 0;                                 // balls of this volley counted home (0: none landed)
    static inline int ballEndShow = 0;                             // count shown at the landing point
    static inline Vector2 posEnd{0, PieceSettings::kLaunchLineY};  // the landing point, on the launch line
    static inline int duplicate = 1;                               // speed multiplier for balls activated from now on
    bool end = false;                                              // returning to the landing point
    int touch = 0;                                                 // solid contacts since activation

    void IncreaVelocity();
    void BallComeBack();
    // The speed-up and the recall reach every active ball, in the order they were activated:
    // each links itself into one list on enable and out on disable (no entry of its own
    // elsewhere). A ball activated during a raise waits for the next; one deactivated
    // during it is still called, as by an event.
    static void SpeedUpAll() { RaiseListening(&BallControll::IncreaVelocity); }
    static void RecallAll() { RaiseListening(&BallControll::BallComeBack); }
    static int Listening() { return listeningCount_; }
    Routine MoveEnd();
    // The recall wait, run on the play controller after it raised its recall event.
    static Routine CheckEndTurn();

    // The anti-stuck fix for a velocity read at a fifth contact.
    static Vector2 AntiStuck(Vector2 v);
    // Back to the values of a fresh start (app boot).
    static void ResetStatics();

    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    void Fling();
    void LeaveEvents();
    static void RaiseListening(void (BallControll::*method)());
    bool listening_ = false;
    BallControll* prevListening_ = nullptr;
    BallControll* nextListening_ = nullptr;
    static inline BallControll* firstListening_ = nullptr;
    static inline BallControll* lastListening_ = nullptr;
    static inline int listeningCount_ = 0;
    // Ends the turn when every fired ball is home and firing is over.
    static void EndTurnIfLast();
};
