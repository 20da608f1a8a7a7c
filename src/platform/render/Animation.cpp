// Key-framed clips, the Animator that plays them by state name, and the small skeletal
// animation player whose animations move named child objects.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Animation.h"
#include "platform/render/Fadeable.h"

namespace {

// Samples time-sorted key frames onto objects and drives that sampling with two players. Each
// player adds scaled frame time to a clock, turns it into a clip time and ends in
// AnimationClip::Apply. Animator keeps the clock of its one current state itself, while
// SkeletonAnimation keeps it in the entry of its AnimationState and applies one clip per bone.
// Starting an animation poses it at time 0 at once; later poses come from Advance, which raises
// the end event as its last step.
template <class T>
T Lerp(const T& a, const T& b, float f);
template <>
float Lerp(const float& a, const float& b, float f) {
    return a + (b - a) * f;
}
template <>
Vector3 Lerp(const Vector3& a, const Vector3& b, float f) {
    return a + (b - a) * f;
}

// Needs keys sorted by time. Keys 1 at 0 s and 2 at 0.5 s, sampled at 0.125 s, give f = 0.25 and
// the value 1.25.
template <class T>
T SampleKeys(const std::vector<Keyframe<T>>& keys, float t) {
    if (keys.empty()) return T{};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // A number that passed both checks above lies strictly between the first and last key times,
    // so hi is neither begin nor end and hi - 1 exists.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe<T>& k) { return v < k.time; });
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    float f = span > 0 ? (t - lo->time) / span : 1.0f;
    return Lerp(lo->value, hi->value, f);
}

// Alpha goes to every Fadeable on the object and its active descendants (the caller checked
// that the root is not going).
void FadeTree(GameObject* g, float a) {
    for (auto& c : g->components())
        if (!c->SelfDestroyed())
            if (auto* f = dynamic_cast<Fadeable*>(c.get())) f->SetAlpha(a);
    // An inactive child cuts off its whole subtree, which keeps the alpha it had.
    for (Transform* ch : g->transform->children())
        if (ch->gameObject->activeSelf()) FadeTree(ch->gameObject, a);
}

// Depth first, inactive objects included, and g itself is not tested. Where names repeat, a match
// deep below the first child wins over the second child.
GameObject* FindDescendant(GameObject* g, std::string_view name) {
    for (Transform* ch : g->transform->children()) {
        if (ch->gameObject->name == name) return ch->gameObject;
        if (GameObject* d = FindDescendant(ch->gameObject, name)) return d;
    }
    return nullptr;
}

// Play position of a clip after `t` seconds.
float ClipTime(const AnimationClip& c, float t) {
    if (c.duration <= 0) return 0;
    // With a duration of 2, t = 5 gives 1 when looping and 2 when not.
    return c.loop ? Mathf::Repeat(t, c.duration) : std::min(t, c.duration);
}

}  // namespace

// --- clip ------------------------------------------------------------------------------

Vector3 AnimationClip::Sample(const std::vector<Keyframe<Vector3>>& keys, float t) { return SampleKeys(keys, t); }
float AnimationClip::Sample(const std::vector<Keyframe<float>>& keys, float t) { return SampleKeys(keys, t); }

// t is not wrapped or held to the duration here; callers do that first. Sampling only clamps it to
// the range of each property's keys.
void AnimationClip::Apply(GameObject* target, float t) const {
    if (!target) return;
    Transform* tr = target->transform;
    if (!position.empty()) tr->SetLocalPosition(Sample(position, t));
    if (!scale.empty()) tr->SetLocalScale(Sample(scale, t));
    if (!rotation.empty()) tr->SetLocalRotation(Sample(rotation, t));
    if (!alpha.empty() && !target->IsDestroyed()) FadeTree(target, Sample(alpha, t));
}

// --- animator --------------------------------------------------------------------------

int Animator::Find(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

void Animator::AddState(std::string name, AnimationClip clip) {
    if (int i = Find(name); i >= 0) {
        // The index stays the same, so a state that is playing carries on from its current time
        // with the new clip.
        states_[size_t(i)].clip = std::move(clip);
        return;
    }
    states_.push_back({std::move(name), std::move(clip)});
    // The default state of an animator already enabled starts as it is added.
    if (states_.size() == 1 && isActiveAndEnabled() && currentIndex_ < 0) Play(states_.front().name);
}

bool Animator::HasState(std::string_view name) const { return Find(name) >= 0; }

void Animator::Play(std::string_view name) {
    int i = Find(name);
    if (i < 0) {
        Log::Warning("Animator on '" + (gameObject ? gameObject->name : std::string("?")) + "': no state named '" +
                     std::string(name) + "'");
        return;
    }
    // An index stays valid when AddState makes the vector grow, where a pointer to the state would
    // not.
    currentIndex_ = i;
    current_ = states_[size_t(i)].name;
    time_ = 0;
    playing_ = true;
    states_[size_t(i)].clip.Apply(gameObject, 0);
}

// The pose and time stay as they are and onComplete is not raised. Only Play sets playing_ again,
// so a stopped state can't resume midway.
void Animator::Stop() { playing_ = false; }

void Animator::Advance(float dt) {
    if (!playing_ || currentIndex_ < 0) return;
    const AnimationClip& clip = states_[size_t(currentIndex_)].clip;
    time_ += dt * speed_;
    // time_ itself is not wrapped, so for a looping clip stateTime() counts through all its
    // rounds.
    clip.Apply(gameObject, ClipTime(clip, time_));
    if (!clip.loop && time_ >= clip.duration) {
        // A clip of 1 s at 0.95 s, advanced by 0.1, is posed at 1 and its time set back from 1.05
        // to 1. The fields are settled before the event, so a handler may call Play and its new
        // state stands.
        time_ = clip.duration;
        playing_ = false;
        onComplete.Invoke();
    }
}

void Animator::OnEnable() {
    // Enabling again restarts the first state, whichever one was playing before.
    if (!states_.empty()) Play(states_.front().name);
}

void Animator::Update() {
    Advance(mode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

// --- skeleton --------------------------------------------------------------------------

float SkeletonAnimationData::duration() const {
    float d = 0;
    for (auto& t : tracks) d = std::max(d, t.clip.duration);
    return d;
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const std::string who = owner_ && owner_->gameObject ? owner_->gameObject->name : std::string("?");
    if (track != 0) {
        Log::Warning("SkeletonAnimation on '" + who + "': track " + std::to_string(track) + " does not exist (only 0)");
        return nullptr;
    }
    const SkeletonAnimationData* data = owner_ ? owner_->FindAnimation(name) : nullptr;
    if (!data) {
        Log::Warning("SkeletonAnimation on '" + who + "': no animation named '" + std::string(name) + "'");
        return nullptr;
    }
    // The entry is overwritten in place, so a pointer returned earlier now shows this animation.
    // The duration is a copy: replacing the animation's data later doesn't change it.
    entry_ = TrackEntry{std::string(name), loop, 0, data->duration(), false};
    active_ = true;
    // Bones without a track in the new animation keep the pose the last one left.
    owner_->Pose(*data, 0);
    return &entry_;
}

// A completed animation is still returned here until the track is cleared.
TrackEntry* AnimationState::GetCurrent(int track) { return track == 0 && active_ ? &entry_ : nullptr; }
void AnimationState::ClearTrack(int track) {
    if (track == 0) active_ = false;
}

void SkeletonAnimation::AddAnimation(std::string name, SkeletonAnimationData data) {
    for (auto& a : animations_)
        if (a.name == name) {
            a.data = std::move(data);
            return;
        }
    animations_.push_back({std::move(name), std::move(data)});
}

const SkeletonAnimationData* SkeletonAnimation::FindAnimation(std::string_view name) const {
    for (auto& a : animations_)
        if (a.name == name) return &a.data;
    return nullptr;
}

// Every bone's clip runs on the track's clock; a looping animation loops as a whole.
void SkeletonAnimation::Pose(const SkeletonAnimationData& data, float t) {
    for (auto& track : data.tracks) {
        GameObject* bone = track.bone.empty() ? gameObject : FindDescendant(gameObject, track.bone);
        // A track of 0.5 s in an animation of 2 s holds its end pose for the remaining 1.5 s; the
        // clip's own loop flag is not read.
        if (bone) track.clip.Apply(bone, std::min(t, track.clip.duration));
    }
}

void SkeletonAnimation::Advance(float dt) {
    TrackEntry& e = state.entry_;
    if (!state.active_ || e.complete) return;
    // Looked up by name on each advance, because adding animations can move the stored data.
    const SkeletonAnimationData* data = FindAnimation(e.animationName);
    if (!data) return;
    e.trackTime += dt * state.timeScale;
    float t = e.trackTime;
    if (e.loop && e.duration > 0) t = Mathf::Repeat(t, e.duration);
    Pose(*data, t);
    if (!e.loop && e.trackTime >= e.duration) {
        // Set before the event: a handler that calls SetAnimation resets this same entry, and a
        // later write would mark the new animation complete.
        e.complete = true;
        state.Complete.Invoke();
    }
}

void SkeletonAnimation::Update() { Advance(Time::deltaTime); }
