#pragma once
// Store keys of the unlocked-level counter and of the saved game in progress.
struct DataString {
    static constexpr const char* levelUnlock = "b";       // int: highest unlocked level
    static constexpr const char* levelPlaying = "e";      // int: level of the saved play
    static constexpr const char* scorePlaying = "d";      // int: score
    static constexpr const char* totalBallPlaying = "f";  // int: balls
    static constexpr const char* maxScorePlaying = "g";   // int: maximum score (recomputed on restore)
    static constexpr const char* key = "h";               // text: piece codes of the board
    static constexpr const char* value = "i";             // text: numbers of the board
    static constexpr const char* playing = "j";           // int: 1 while resumable
    static constexpr const char* posXFirstBall = "m";     // float: launch point x
    static constexpr const char* posYFirstBall = "n";     // float: launch point y
    static constexpr const char* levelSave = "o";         // int: same as "e"
    static constexpr const char* moveTime = "moveTime";   // int: board advances of the play
};
