#pragma once
// The one sound player of the game: an audio source per sound effect plus the music,
// kept across scene changes. Everything else plays sounds through it.
#include "platform/core/Object.h"

class AudioSource;

class ControlSound : public Component {
public:
    static ControlSound* instance() { return instance_.get(); }

    AudioSource* soundStart = nullptr;
    AudioSource* soundTouchItem = nullptr;
    AudioSource* soundEndGameFail = nullptr;
    AudioSource* soundWarning = nullptr;
    AudioSource* soundButton = nullptr;
    AudioSource* soundWin = nullptr;
    AudioSource* soundTouchBottom = nullptr;
    AudioSource* soundBoom = nullptr;
    AudioSource* soundPlusBall = nullptr;
    AudioSource* soundLazer = nullptr;
    AudioSource* bgMusic = nullptr;

    void PlaySoundStart();
    void PlaySoundTouchItem();
    void PlaySoundEndGameFail();
    void PlaySoundWarning();
    void PlaySoundButton();
    void PlaySoundWin();
    void PlaySoundTouchBottom();
    void PlaySoundBoom();
    void PlaySoundPlusBall();
    void PlaySoundLazer();
    void PlayBGMusic(bool play);
    void OffSound();
    void OnSound();

    // Hears the name of every sound an operation plays ("boom", "touch_item", ...): the
    // bot's log and the tests listen here. A plain function, so playing allocates nothing.
    static inline void (*onPlay)(const char* sound) = nullptr;

    // Plays through the instance when there is one (pieces call these).
    static void TouchItem() { if (auto* s = instance()) s->PlaySoundTouchItem(); }
    static void Boom() { if (auto* s = instance()) s->PlaySoundBoom(); }

    void Awake() override;
    void Start() override;

private:
    static void Played(const char* sound) {
        if (onPlay) onPlay(sound);
    }
    static inline Weak<ControlSound> instance_;
};
