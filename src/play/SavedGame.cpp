// The game in progress: the board, balls, launch point, score and level in the preference
// store, written whole in one transaction, and laid out again on the next start.
#include <string>

#include "pieces/BallControll.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "store/DataString.h"
#include "store/GameConfig.h"

void GameControll::SaveGame() {
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt(DataString::totalBallPlaying, totalBall);
    PlayerPrefs::SetInt(DataString::levelPlaying, GameConfig::levelPlaying);
    PlayerPrefs::SetInt(DataString::scorePlaying, score);
    PlayerPrefs::SetInt(DataString::maxScorePlaying, maxScore);
    PlayerPrefs::SetFloat(DataString::posXFirstBall, posBallFirst.x);
    PlayerPrefs::SetFloat(DataString::posYFirstBall, posBallFirst.y);
    PlayerPrefs::SetInt(DataString::levelSave, GameConfig::levelPlaying);
    PlayerPrefs::SetInt(DataString::moveTime, moveTime);

    // Cells from the highest down to the one now in the grid's lowest row; cells below
    // cell 0 (after a continue) are written as empty.
    int start = 9 * slMoveNext;
    int n = int(keysDim.size());
    strKey.clear();
    strValue.clear();
    for (int i = n - 1; i >= start; --i) {
        if (i < 0) {
            strKey += ",0";
            strValue += ",0";
        } else {
            int v = i < int(values.size()) ? values[size_t(i)] : 0;
            strKey += std::to_string(keysDim[size_t(i)]);
            strValue += std::to_string(v);
            if (i != start && i != 0) {
                strKey += ',';
                strValue += ',';
            }
        }
    }
    PlayerPrefs::SetString(DataString::key, strKey);
    PlayerPrefs::SetString(DataString::value, strValue);
    t.Commit();
}

void GameControll::SaveResumable() {
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt(DataString::playing, 1);
    SaveGame();
    t.Commit();
}

void GameControll::LoadGame() {
    moveTime = PlayerPrefs::GetInt(DataString::moveTime);
    ShowStartEffect();
    GameConfig::levelPlaying = PlayerPrefs::GetInt(DataString::levelPlaying);
    totalBall = PlayerPrefs::GetInt(DataString::totalBallPlaying);
    if (txtStage) txtStage->SetText("Level " + std::to_string(GameConfig::levelPlaying));
    posBallFirst = {PlayerPrefs::GetFloat(DataString::posXFirstBall), PlayerPrefs::GetFloat(DataString::posYFirstBall)};
    BallControll::posEnd = posBallFirst;
    BallControll::duplicate = 1;
    ShowMarkersAtLaunch();
    score = PlayerPrefs::GetInt(DataString::scorePlaying);
    star = 0;
    StopAllCoroutines();
    LoadDataMapPlaying();
    GetPositionSpawnItem();
    SpawnItemFirst();
    CalculateMaxScore();
    SetStar();
}

void GameControll::LoadDataMapPlaying() {
    valueData = {PlayerPrefs::GetString(DataString::key), PlayerPrefs::GetString(DataString::value)};
    GetDataKeys();
    GetDataValues();
}
