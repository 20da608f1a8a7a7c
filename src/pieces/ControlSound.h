#pragma once
// The one sound player of the game: an audio source per sound effect plus the music,
// kept across scene changes. Everything else plays sounds through it.
//
// The stored switch MUSIC_STATUS gates every operation: while it is off nothing starts and
// nothing is stopped. OffSound and OnSound flip it and mute or unmute every source; a muted
// music keeps running silently, so switching back on goes on from where it got to.
// Beside it, music and effects each have a setting of their own (SoundLevels): with the switch
// on, a part set off is muted and starts nothing, the other plays on.
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class AudioSource;

class ControlSound : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("soundStart", soundStart);
        w.Need("soundTouchItem", soundTouchItem);
        w.Need("soundEndGameFail", soundEndGameFail);
        w.Need("soundWarning", soundWarning);
        w.Need("soundButton", soundButton);
        w.Need("soundWin", soundWin);
        w.Need("soundTouchBottom", soundTouchBottom);
        w.Need("soundBoom", soundBoom);
        w.Need("soundPlusBall", soundPlusBall);
        w.Need("soundLazer", soundLazer);
        w.Need("bgMusic", bgMusic);
    }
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
    AudioSource* soundLocked = nullptr;  // a tap on a locked level (optional)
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
    void PlaySoundLocked();
    void PlayBGMusic(bool play);
    void OffSound();
    void OnSound();
    // Store the music or effects setting and mute or unmute that part at once.
    void SetMusicOn(bool on);
    void SetEffectsOn(bool on);

    // Hears the name of every sound effect an operation starts ("boom", "touch_item", ...):
    // the bot's log and the tests listen here. A plain function, so playing allocates nothing.
    static inline void (*onPlay)(const char* sound) = nullptr;

    // Plays through the instance when there is one (pieces call these).
    static void TouchItem() {
        if (auto* s = instance()) s->PlaySoundTouchItem();
    }
    static void Boom() {
        if (auto* s = instance()) s->PlaySoundBoom();
    }

    void Awake() override;
    void Start() override;

private:
    static bool Enabled();         // the stored switch
    static bool EffectsEnabled();  // the switch and the effects setting
    static bool MusicEnabled();    // the switch and the music setting
    // From the beginning, cutting a play still running.
    static void Restart(AudioSource* source, const char* sound);
    // Only when the source is not already playing.
    static void StartIfIdle(AudioSource* source, const char* sound);
    // Mutes each source whose part is off and starts the music when it may play.
    void ApplyLevels();
    static inline Weak<ControlSound> instance_;
};
