// Component: enabling, delayed actions and the conveniences that forward to its object.
#include "platform/core/Component.h"

#include "platform/core/World.h"

// Forwards a component's switches and timers to the world, where the frame loop acts on them.
Component::~Component() = default;

// An override must not call this base version: it would mark its own component as having no
// FixedUpdate. Update and LateUpdate follow the same rule.
void Component::FixedUpdate() { W().MarkUnused(this, World::kNoFixedUpdate); }
void Component::Update() { W().MarkUnused(this, World::kNoUpdate); }
void Component::LateUpdate() { W().MarkUnused(this, World::kNoLateUpdate); }
void Component::OnCollisionEnter2D(const Collision2D&) { unusedCallbacks_ |= kCollisionEnter; }
void Component::OnTriggerEnter2D(Collider2D*) { unusedCallbacks_ |= kTriggerEnter; }
void Component::OnTriggerExit2D(Collider2D*) { unusedCallbacks_ |= kTriggerExit; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    W().Refresh(this, false);
}

void Component::Invoke(std::function<void()> action, float delaySeconds) {
    // The due time is in game time: 2 s asked at 10 s runs in the first frame whose gameTime
    // reaches 12.
    W().delayed.push_back({this, W().gameTime + double(delaySeconds), std::move(action)});
}

void Component::CancelInvoke() { W().CancelDelayed(this); }

bool Component::CompareTag(std::string_view t) const { return gameObject->CompareTag(t); }
const std::string& Component::name() const { return gameObject->name; }
