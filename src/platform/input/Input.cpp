/*
 * Turns queued pointer, key, touch and wheel input into state that holds still for a frame. The
 * Inject functions only append to one queue through Push; BeginFrame replays it in arrival order
 * and empties it, and the getters read the result. Held keys, the pointer's position and the touch
 * count last until an event changes them, while presses, releases, scroll and the event list cover
 * one frame.
 */
#include "platform/input/Input.h"

bool Input::GetKey(KeyCode k) { return k != KeyCode::None && keyHeld_[int(k)]; }
bool Input::GetKeyDown(KeyCode k) { return k != KeyCode::None && keyDown_[int(k)]; }
bool Input::GetKeyUp(KeyCode k) { return k != KeyCode::None && keyUp_[int(k)]; }

void Input::Push(Queued q) { queue_.push_back(q); }

void Input::InjectPointerDown(Vector2 px) { Push({QueuedKind::PointerDown, px}); }
void Input::InjectPointerMove(Vector2 px) { Push({QueuedKind::PointerMove, px}); }
void Input::InjectPointerUp(Vector2 px) { Push({QueuedKind::PointerUp, px}); }
void Input::InjectPointer(PointerEventType type, Vector2 px) {
    switch (type) {
        case PointerEventType::Down: return InjectPointerDown(px);
        case PointerEventType::Move: return InjectPointerMove(px);
        case PointerEventType::Up: return InjectPointerUp(px);
    }
}
void Input::InjectKey(KeyCode k) {
    InjectKeyDown(k);
    InjectKeyUp(k);
}
void Input::InjectKeyDown(KeyCode k) {
    // None is dropped here, so BeginFrame can index the key arrays without testing for it.
    if (k != KeyCode::None) Push({QueuedKind::KeyDown, {}, k});
}
void Input::InjectKeyUp(KeyCode k) {
    if (k != KeyCode::None) Push({QueuedKind::KeyUp, {}, k});
}
void Input::InjectTouchCount(int count) { Push({QueuedKind::TouchCount, {}, KeyCode::None, count}); }
void Input::InjectScroll(Vector2 notches) { Push({QueuedKind::Scroll, notches}); }

void Input::BeginFrame() {
    ++batch_;
    frameEvents_.clear();
    // Only the one-frame values are cleared; held_ stays, or a long press would end after a frame.
    downThisFrame_ = upThisFrame_ = false;
    scroll_ = {};
    for (int i = 0; i < kKeys; ++i) keyDown_[i] = keyUp_[i] = false;
    for (const Queued& q : queue_) {
        switch (q.kind) {
            case QueuedKind::PointerDown:
                position_ = q.position;
                if (held_) break;  // a second press without a release: the pointer is down already
                held_ = true;
                downThisFrame_ = true;
                frameEvents_.push_back({PointerEventType::Down, q.position});
                break;
            case QueuedKind::PointerMove:
                if (q.position == position_) break;
                position_ = q.position;
                // Only neighbouring moves merge: Move, Move, Down, Move gives Move, Down, Move, so
                // the press keeps its place in the order.
                if (!frameEvents_.empty() && frameEvents_.back().type == PointerEventType::Move)
                    frameEvents_.back().position = q.position;
                else
                    frameEvents_.push_back({PointerEventType::Move, q.position});
                break;
            case QueuedKind::PointerUp:
                position_ = q.position;
                // A release with no press before it still moves the pointer but reports nothing.
                if (!held_) break;
                held_ = false;
                upThisFrame_ = true;
                frameEvents_.push_back({PointerEventType::Up, q.position});
                break;
            case QueuedKind::KeyDown:
                // A repeated down while the key is held is no new press. Down and up in one batch
                // leave keyDown_ and keyUp_ both true and keyHeld_ false.
                if (!keyHeld_[int(q.key)]) keyDown_[int(q.key)] = true;
                keyHeld_[int(q.key)] = true;
                break;
            case QueuedKind::KeyUp:
                if (keyHeld_[int(q.key)]) keyUp_[int(q.key)] = true;
                keyHeld_[int(q.key)] = false;
                break;
            case QueuedKind::TouchCount: touchCount_ = q.count; break;
            case QueuedKind::Scroll: scroll_ += q.position; break;
        }
    }
    queue_.clear();
}

// batch_ is left alone, so a batch number a reader remembers does not come round again.
void Input::Reset() {
    queue_.clear();
    frameEvents_.clear();
    position_ = {};
    held_ = downThisFrame_ = upThisFrame_ = false;
    for (int i = 0; i < kKeys; ++i) keyHeld_[i] = keyDown_[i] = keyUp_[i] = false;
    touchCount_ = 0;
    scroll_ = {};
}
