// The sound player. Silent for now: every operation is in place for its callers, and the
// sources are played when the sound change lands.
#include "pieces/ControlSound.h"

void ControlSound::Awake() {
    if (!instance_) instance_ = this;
}
void ControlSound::Start() {}

void ControlSound::PlaySoundStart() {}
void ControlSound::PlaySoundTouchItem() {}
void ControlSound::PlaySoundEndGameFail() {}
void ControlSound::PlaySoundWarning() {}
void ControlSound::PlaySoundButton() {}
void ControlSound::PlaySoundWin() {}
void ControlSound::PlaySoundTouchBottom() {}
void ControlSound::PlaySoundBoom() {}
void ControlSound::PlaySoundPlusBall() {}
void ControlSound::PlaySoundLazer() {}
void ControlSound::PlayBGMusic(bool) {}
void ControlSound::OffSound() {}
void ControlSound::OnSound() {}
