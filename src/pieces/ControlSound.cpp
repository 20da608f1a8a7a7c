// The sound player. Silent for now: every operation is in place for its callers and reports
// what it would play; the sources are played when the sound change lands.
#include "pieces/ControlSound.h"

void ControlSound::Awake() {
    if (!instance_) instance_ = this;
}
void ControlSound::Start() {}

void ControlSound::PlaySoundStart() { Played("start"); }
void ControlSound::PlaySoundTouchItem() { Played("touch_item"); }
void ControlSound::PlaySoundEndGameFail() { Played("end_game_fail"); }
void ControlSound::PlaySoundWarning() { Played("warning"); }
void ControlSound::PlaySoundButton() { Played("button"); }
void ControlSound::PlaySoundWin() { Played("win"); }
void ControlSound::PlaySoundTouchBottom() { Played("touch_bottom"); }
void ControlSound::PlaySoundBoom() { Played("boom"); }
void ControlSound::PlaySoundPlusBall() { Played("plus_ball"); }
void ControlSound::PlaySoundLazer() { Played("lazer"); }
void ControlSound::PlayBGMusic(bool) {}
void ControlSound::OffSound() {}
void ControlSound::OnSound() {}
