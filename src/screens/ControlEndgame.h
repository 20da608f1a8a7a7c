#pragma once
// The end-of-level screen: a win shows a drawn win picture and lights the stars earned one
// by one, stores the best stars and reports milestone levels; a loss shows the failure
// picture and offers Retry and a Skip by rewarded video. Close goes back home.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"
#include "store/ScreenState.h"

class Animator;
class ControlSound;
class GameControll;
class PlayMode;
class EffectStar;
class Image;
class NoVideoNotice;
class Text;
struct Sprite;

class ControlEndgame : public Component, public ControlEndgameState {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("imgStatus", imgStatus);
        w.Need("txtStage", txtStage);
        w.Need("butNext", butNext);
        w.Need("butReplay", butReplay);
        w.Need("butSkip", butSkip);
        w.Need("spriteFail", spriteFail);
        w.Need("animStatus", animStatus);
    }
    Image* imgStatus = nullptr;
    Text* txtStage = nullptr;  // "Level - N"
    GameObject* butNext = nullptr;
    GameObject* butReplay = nullptr;
    GameObject* butSkip = nullptr;
    Sprite* spriteFail = nullptr;
    std::vector<EffectStar*> effectStar;  // first star first; at least three
    std::vector<Sprite*> winImg;          // at least one
    Animator* animStatus = nullptr;
    // Optional parts of the scene: the headline ("Level Complete!" / "Level Failed") in the
    // colour of the outcome, the score of the play, what only a win or only a loss shows,
    // and a "pop" played on each star as it lights.
    Text* txtStatus = nullptr;
    Color winColor = Color::white();
    Color loseColor = Color::white();
    Text* txtScore = nullptr;
    GameObject* winGroup = nullptr;
    GameObject* loseGroup = nullptr;
    std::vector<Animator*> starPop;
    NoVideoNotice* noVideo = nullptr;  // says so when Skip finds no video loaded (optional)

    // Stores the stars of the play as the level's best when they are better.
    static void SetEndGame();
    void ButtonNext();
    void ButtonRetry();
    void ButtonSkip();
    void ButtonClose();

    void OnEnable() override;

    int starsToLight() const { return unitStar; }

private:
    void TrackingWinGame();
    // The end of an endless run or a day's challenge: its own headline and results.
    void ShowModeEnd(PlayMode& mode, GameControll* gc, ControlSound* sound);
    static bool HaveSkip();
    void NextLevelAds();
    void RandomWinImg();
    Routine AnimStar();
    Routine CallNewLevel(float time);
    Routine CallSceneMenu(float time);
    float Delay() const;
    // A button has taken effect: the panel ignores the others until it opens again.
    bool Busy();

    int unitStar = 0;
    bool busy = false;
};
