#pragma once
// A level for the undo's tests and what an undo puts back: the score, balls, stars, launch
// point and the board's pieces.
#include <cstdio>
#include <ostream>
#include <string>

#include "play/PlayFixture.h"

// Level 6: two rows of strong bricks and a row of weak ones with an extra ball, so a volley
// scores, collects a ball and moves the launch point, and the level lasts. Level 7: one weak
// brick, won by the first volley.
inline TestAssets& UndoAssets() {
    static TestAssets a;
    static bool made = false;
    if (!made) {
        a.Map(6, Rows{"1,1,1,1,1,1,1,1,1", "1,2,1,0,21,0,1,2,1", "1,1,1,1,1,1,1,1,1"} + EmptyRows(3),
              Rows{"90,90,90,90,90,90,90,90,90", "40,20,40,0,1,0,40,20,40", "2,2,2,2,2,2,2,2,2"} + EmptyRows(3));
        a.Map(7, Rows{"0,0,0,0,1,0,0,0,0"}, Rows{"0,0,0,0,1,0,0,0,0"});
        made = true;
    }
    return a;
}

// What an undo puts back, and the board's pieces from the lowest saved row up.
struct TurnState {
    int score, balls, star;
    float x, y;
    std::string board;  // the saved strings without the empty rows above the pieces
    bool operator==(const TurnState&) const = default;
    // One line for a pipe: "score balls star x y board" (the board's strings joined by '/').
    std::string Line() const {
        char head[96];
        std::snprintf(head, sizeof head, "%d %d %d %.9g %.9g ", score, balls, star, double(x), double(y));
        std::string b = board;
        for (char& c : b)
            if (c == '\n') c = '/';
        return head + b;
    }
};
inline void PrintTo(const TurnState& s, std::ostream* os) {
    *os << "score " << s.score << " balls " << s.balls << " star " << s.star << " at (" << s.x << ", " << s.y << ")\n"
        << s.board;
}
inline std::string WithoutLeadingEmpty(std::string s) {
    while (s.rfind("0,", 0) == 0) s.erase(0, 2);
    return s;
}
inline TurnState TurnStateOf(GameControll* gc) {
    std::string codes, numbers;
    gc->BuildBoardStrings(codes, numbers);
    return {gc->score,          GameControll::totalBall,
            gc->star,           gc->posBallFirst.x,
            gc->posBallFirst.y, WithoutLeadingEmpty(codes) + "\n" + WithoutLeadingEmpty(numbers)};
}

// A volley along `aim` and the wait for the next aim.
inline void PlayTurn(PlayWorld& w, Vector2 aim) {
    w.Shoot(aim);
    ASSERT_FALSE(w.gc()->endTurn);
    ASSERT_TRUE(w.WaitForAim(120));
}
