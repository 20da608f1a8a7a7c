#pragma once
// The eight stored values of the game, loaded when the controller is created; every
// assignment writes through to the preference store at once.
#include <string>
#include <type_traits>

#include "platform/core/Singleton.h"
#include "platform/store/JsonUtility.h"
#include "platform/store/PlayerPrefs.h"
#include "store/DBKey.h"
#include "store/Records.h"

class DBController : public Singleton<DBController> {
public:
    bool FIRST_INSTALL() const { return firstInstall; }
    void SetFIRST_INSTALL(bool v) {
        firstInstall = v;
        Save(DBKey::FIRST_INSTALL, v);
    }
    int GAME_PLAY_NUM() const { return gamePlay; }
    void SetGAME_PLAY_NUM(int v) {
        gamePlay = v;
        Save(DBKey::GAME_PLAY_NUM, v);
    }
    // GAME_PLAY_NUM + 1, added to the stored count when the write lands: a second process
    // counting plays on the same store loses no count. Held at INT_MAX.
    void CountGamePlay();
    const LevelComplete& LEVEL_COMPLETE() const { return levelComplete; }
    void SetLEVEL_COMPLETE(const LevelComplete& v) {
        levelComplete = v;
        Save(DBKey::LEVEL_COMPLETE, v);
    }
    const SkipLevelTrack& SKIP_LEVEL_TRACK() const { return skipLevelTrack; }
    void SetSKIP_LEVEL_TRACK(const SkipLevelTrack& v) {
        skipLevelTrack = v;
        Save(DBKey::SKIP_LEVEL_TRACK, v);
    }
    const LevelPassSingular& LEVEL_PASS_SINGULAR() const { return levelPassSingular; }
    void SetLEVEL_PASS_SINGULAR(const LevelPassSingular& v) {
        levelPassSingular = v;
        Save(DBKey::LEVEL_PASS_SINGULAR, v);
    }
    bool MUSIC_STATUS() const { return musicStatus; }
    void SetMUSIC_STATUS(bool v) {
        musicStatus = v;
        Save(DBKey::MUSIC_STATUS, v);
    }
    bool SOUND_STATUS() const { return soundStatus; }
    void SetSOUND_STATUS(bool v) {
        soundStatus = v;
        Save(DBKey::SOUND_STATUS, v);
    }
    int COIN() const { return coin; }
    void SetCOIN(int v) {
        coin = v;
        Save(DBKey::COIN, v);
    }

    // Stores one value, its form chosen by its type: int, text, bool (1/0), float, else JSON.
    template <class V>
    static void Save(const std::string& key, const V& values) {
        if constexpr (std::is_same_v<V, int>)
            PlayerPrefs::SetInt(key, values);
        else if constexpr (std::is_convertible_v<V, std::string_view>)
            PlayerPrefs::SetString(key, values);
        else if constexpr (std::is_same_v<V, bool>)
            PlayerPrefs::SetInt(key, values ? 1 : 0);
        else if constexpr (std::is_same_v<V, float>)
            PlayerPrefs::SetFloat(key, values);
        else
            PlayerPrefs::SetString(key, JsonUtility::ToJson(values));
    }
    static void Delete(const std::string& key) { PlayerPrefs::DeleteKey(key); }
    static void DeleteAll() { PlayerPrefs::DeleteAll(); }

protected:
    void CustomAwake() override { Initializing(); }

private:
    void Initializing();
    template <class F>
    void CheckDependency(const char* key, F onComplete) {
        if (!PlayerPrefs::HasKey(key)) onComplete(key);
    }
    void Load();
    // A stored record that does not decode is replaced by its default, which is written back.
    template <class R>
    void LoadRecord(const char* key, R& into, R (*makeDefault)());

    bool firstInstall = false;
    int gamePlay = 0;
    LevelComplete levelComplete;
    SkipLevelTrack skipLevelTrack;
    LevelPassSingular levelPassSingular;
    bool musicStatus = false;
    bool soundStatus = false;
    int coin = 0;
};
