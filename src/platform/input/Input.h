#pragma once
// Pointer and keys. Mouse and the first finger are one pointer (id 0); the device back key is
// Escape. Events are queued as they arrive (from the window backend, a test or the bot, all
// through the same injection functions) and become state at step 1 of the next frame, so a
// press is seen by every component of one frame alike. Positions are screen pixels (the
// renderer's output pixels, as the render layer counts them), origin top-left, y down.
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

enum class KeyCode { None, Escape, Space, Return, Backspace, LeftArrow, RightArrow, UpArrow, DownArrow };

enum class PointerEventType : uint8_t { Down, Move, Up };

// One change of the pointer, as applied in this frame.
struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    Vector2 position;  // screen pixels
};

class Input {
public:
    // Pointer position in screen pixels (the last one known).
    static Vector2 mousePosition() { return position_; }
    // Button 0 is the pointer (left button or the first finger); other buttons read false.
    static bool GetMouseButton(int button) { return button == 0 && held_; }
    static bool GetMouseButtonDown(int button) { return button == 0 && downThisFrame_; }
    static bool GetMouseButtonUp(int button) { return button == 0 && upThisFrame_; }
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    // Fingers on the screen (the mouse is no touch).
    static int touchCount() { return touchCount_; }
    // The mouse wheel's turn this frame, in notches (y > 0: turned away from the user).
    static Vector2 mouseScrollDelta() { return scroll_; }

    // The pointer changes applied this frame, in order; consecutive moves are merged into one.
    static const std::vector<PointerEvent>& pointerEvents() { return frameEvents_; }
    // Counts the frames whose events were applied, so a reader can tell a new batch from one
    // it has seen.
    static uint64_t pointerBatch() { return batch_; }

    // Input from the window backend, tests and the bot: one queue for all.
    static void InjectPointerDown(Vector2 px);
    static void InjectPointerMove(Vector2 px);
    static void InjectPointerUp(Vector2 px);
    static void InjectPointer(PointerEventType type, Vector2 px);
    // A press and release of the key, both applied in the next frame (GetKeyDown reads true).
    static void InjectKey(KeyCode k);
    // A key going down or up on its own (a held key reads GetKey between the two).
    static void InjectKeyDown(KeyCode k);
    static void InjectKeyUp(KeyCode k);
    // Fingers now on the screen.
    static void InjectTouchCount(int count);
    // A turn of the mouse wheel, in notches, at the pointer's position.
    static void InjectScroll(Vector2 notches);

    // Forgets every state and queued event (boot).
    static void Reset();

    // Applies the queued events; called by InputSystem at step 1 of the frame.
    static void BeginFrame();

private:
    enum class QueuedKind : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, TouchCount, Scroll };
    struct Queued {
        QueuedKind kind;
        Vector2 position;
        KeyCode key = KeyCode::None;
        int count = 0;
    };
    static constexpr int kKeys = int(KeyCode::DownArrow) + 1;

    static void Push(Queued q);

    static inline std::vector<Queued> queue_;
    static inline std::vector<PointerEvent> frameEvents_;
    static inline Vector2 position_;
    static inline bool held_ = false;
    static inline bool downThisFrame_ = false;
    static inline bool upThisFrame_ = false;
    static inline bool keyHeld_[kKeys] = {};
    static inline bool keyDown_[kKeys] = {};
    static inline bool keyUp_[kKeys] = {};
    static inline int touchCount_ = 0;
    static inline Vector2 scroll_;
    static inline uint64_t batch_ = 0;
};

// Turns the queued input events into this frame's state. Register it before the UI system.
class InputSystem : public EngineSystem {
public:
    InputSystem() { ::Input::Reset(); }
    void Input() override { ::Input::BeginFrame(); }
};
