/*
 * Starts and stops the game's sound effects and music through one surviving instance. Effects pass
 * through Restart or StartIfIdle, which check the settings, start the source and report its name
 * to onPlay; music goes through PlayBGMusic, which reports nothing. The setters write to the store
 * first and then call ApplyLevels, which reads the new state back and passes it on to the sources.
 */
#include "pieces/ControlSound.h"

#include "platform/audio/Audio.h"
#include "store/DBController.h"
#include "store/SoundLevels.h"

void ControlSound::Awake() {
    if (ControlSound* first = instance(); first && first != this) {
        // A later scene's own copy: the player already in use stays.
        Destroy(gameObject);
        // Returning here keeps instance_ on the first player.
        return;
    }
    instance_ = this;
    DontDestroyOnLoad(gameObject);
}

void ControlSound::Start() {
    // A copy that lost out in Awake must not start a second track over the first.
    if (instance() == this) PlayBGMusic(true);
}

bool ControlSound::Enabled() { return DBController::Instance()->MUSIC_STATUS(); }
bool ControlSound::EffectsEnabled() { return Enabled() && SoundLevels::EffectsOn(); }
bool ControlSound::MusicEnabled() { return Enabled() && SoundLevels::MusicOn(); }

void ControlSound::Restart(AudioSource* source, const char* sound) {
    if (!EffectsEnabled()) return;
    source->Play();
    // Reached only after the source was told to play, so a listener hears nothing of an effect
    // that is switched off.
    if (onPlay) onPlay(sound);
}

void ControlSound::StartIfIdle(AudioSource* source, const char* sound) {
    // Playing first: the switches are read from the store, and bricks call this on every hit.
    if (source->isPlaying() || !EffectsEnabled()) return;
    source->Play();
    if (onPlay) onPlay(sound);
}

void ControlSound::PlaySoundStart() { Restart(soundStart, "start"); }
void ControlSound::PlaySoundTouchItem() { StartIfIdle(soundTouchItem, "touch_item"); }
void ControlSound::PlaySoundEndGameFail() {
    if (!Enabled()) return;
    // The music stops even with effects off, since only the main switch was checked above; Restart
    // then decides by itself whether the effect sounds.
    PlayBGMusic(false);
    Restart(soundEndGameFail, "end_game_fail");
}
void ControlSound::PlaySoundWarning() { Restart(soundWarning, "warning"); }
void ControlSound::PlaySoundButton() { Restart(soundButton, "button"); }
void ControlSound::PlaySoundWin() {
    if (!Enabled()) return;
    PlayBGMusic(false);
    Restart(soundWin, "win");
}
void ControlSound::PlaySoundTouchBottom() { Restart(soundTouchBottom, "touch_bottom"); }
void ControlSound::PlaySoundBoom() { Restart(soundBoom, "boom"); }
void ControlSound::PlaySoundPlusBall() { Restart(soundPlusBall, "plus_ball"); }
void ControlSound::PlaySoundLazer() { StartIfIdle(soundLazer, "lazer"); }
void ControlSound::PlaySoundLocked() {
    if (soundLocked) Restart(soundLocked, "locked");
}

void ControlSound::PlayBGMusic(bool play) {
    if (!MusicEnabled()) return;
    if (!play)
        bgMusic->Stop();
    else if (!bgMusic->isPlaying())
        bgMusic->Play();
}

void ControlSound::ApplyLevels() {
    const bool effectsMuted = !EffectsEnabled();
    for (AudioSource* s : {soundStart, soundTouchItem, soundEndGameFail, soundWarning, soundButton, soundWin,
                           soundTouchBottom, soundBoom, soundPlusBall, soundLazer})
        s->SetMute(effectsMuted);
    // Kept out of the list above because this source may be null.
    if (soundLocked) soundLocked->SetMute(effectsMuted);
    bgMusic->SetMute(!MusicEnabled());
    // Needed when music was off at launch: Start then left the source idle, and unmuting alone
    // would not set it going.
    PlayBGMusic(true);
}

void ControlSound::OffSound() {
    DBController::Instance()->SetMUSIC_STATUS(false);
    ApplyLevels();
}

void ControlSound::OnSound() {
    DBController::Instance()->SetMUSIC_STATUS(true);
    ApplyLevels();
}

void ControlSound::SetMusicOn(bool on) {
    SoundLevels::SetMusic(on);
    ApplyLevels();
}

void ControlSound::SetEffectsOn(bool on) {
    SoundLevels::SetEffects(on);
    ApplyLevels();
}
