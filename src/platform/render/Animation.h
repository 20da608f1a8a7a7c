#pragma once
// Key-framed animation of an object's scale, position, rotation and alpha, and a small
// skeletal animation player built on it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

template <class T>
struct Keyframe {
    float time = 0;  // seconds from the clip's start
    T value{};
};

// Key frames of the object's local scale, local position, rotation (degrees) and alpha
// (of every Fadeable on the object and below it), sampled with linear interpolation.
// A property with no keys is left alone.
struct AnimationClip {
    AnimationClip() = default;
    explicit AnimationClip(float seconds, bool looping = false) : duration(seconds), loop(looping) {}

    float duration = 1;  // seconds; a looping clip starts again after this
    bool loop = false;
    std::vector<Keyframe<Vector3>> scale;
    std::vector<Keyframe<Vector3>> position;
    std::vector<Keyframe<float>> rotation;
    std::vector<Keyframe<float>> alpha;

    // Builders, chainable: clip.Scale(0, {1,1,1}).Scale(0.5f, {2,2,1}).
    AnimationClip& Scale(float t, Vector3 v) { return Key(scale, t, v); }
    AnimationClip& Position(float t, Vector3 v) { return Key(position, t, v); }
    AnimationClip& Rotation(float t, float deg) { return Key(rotation, t, deg); }
    AnimationClip& Alpha(float t, float a) { return Key(alpha, t, a); }

    // Values at time t (t clamped to the keys' range).
    static Vector3 Sample(const std::vector<Keyframe<Vector3>>& keys, float t);
    static float Sample(const std::vector<Keyframe<float>>& keys, float t);
    // Writes every keyed property at time t onto the object.
    void Apply(GameObject* target, float t) const;

private:
    // Keys stay sorted by time; a key at the time of another replaces it.
    template <class T>
    AnimationClip& Key(std::vector<Keyframe<T>>& keys, float t, T v) {
        auto it = keys.begin();
        while (it != keys.end() && it->time < t) ++it;
        if (it != keys.end() && it->time == t)
            it->value = v;
        else
            keys.insert(it, Keyframe<T>{t, v});
        return *this;
    }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays named states (clips) on its object, advancing in Update by the frame time.
class Animator final : public Component {
public:
    // The first state added is the default one: it starts whenever the object is enabled.
    void AddState(std::string name, AnimationClip clip);
    bool HasState(std::string_view name) const;
    // Starts the state from its beginning (even if it is already playing). An unknown name
    // logs a warning naming it and changes nothing.
    void Play(std::string_view name);
    void Stop();
    // A state is running: looping, or not yet at its end.
    bool IsPlaying() const { return playing_; }
    const std::string& currentStateName() const { return current_; }
    float stateTime() const { return time_; }  // seconds into the current state
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    AnimatorUpdateMode updateMode() const { return mode_; }
    void SetUpdateMode(AnimatorUpdateMode m) { mode_ = m; }
    // Advances the current state by dt seconds and applies it (Update calls it).
    void Advance(float dt);
    Event onComplete;  // a non-looping state reached its end

    void OnEnable() override;
    void Update() override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
    };
    int Find(std::string_view name) const;
    std::vector<State> states_;
    std::string current_;
    int currentIndex_ = -1;
    float time_ = 0;
    float speed_ = 1;
    bool playing_ = false;
    AnimatorUpdateMode mode_ = AnimatorUpdateMode::Normal;
};

// A skeletal animation player in miniature: a named animation moves "bones" (the object
// itself, or descendants found by name) with key-framed clips.
struct SkeletonBoneTrack {
    std::string bone;  // descendant object's name; empty for the player's own object
    AnimationClip clip;
};
struct SkeletonAnimationData {
    std::vector<SkeletonBoneTrack> tracks;
    float duration() const;  // the longest clip
};

struct TrackEntry {
    std::string animationName;
    bool loop = false;
    float trackTime = 0;
    float duration = 0;
    bool complete = false;  // a non-looping animation reached its end
    bool IsComplete() const { return complete; }
};

class SkeletonAnimation;
class AnimationState {
public:
    // Plays `name` on `track` (only track 0 exists), replacing what it played; returns the
    // entry, or nullptr (with a warning) for an unknown name or track.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* GetCurrent(int track);
    void ClearTrack(int track);
    float timeScale = 1;
    Event Complete;  // raised when a non-looping animation ends

private:
    friend class SkeletonAnimation;
    SkeletonAnimation* owner_ = nullptr;
    TrackEntry entry_;
    bool active_ = false;
};

class SkeletonAnimation final : public Component {
public:
    SkeletonAnimation() { state.owner_ = this; }
    void AddAnimation(std::string name, SkeletonAnimationData data);
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    AnimationState state;
    // Advances track 0 by dt and poses the bones (Update calls it with the game frame time).
    void Advance(float dt);

    void Update() override;

private:
    friend class AnimationState;
    void Pose(const SkeletonAnimationData& data, float t);
    struct Named {
        std::string name;
        SkeletonAnimationData data;
    };
    std::vector<Named> animations_;
};
