#pragma once
// Object, the base of everything that can be destroyed, and Weak<T>, a handle that reads as
// empty once its object is really gone; use it for any reference that can outlive its target.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace detail {
// The lives of watched objects, by slot: a slot's generation goes up when its object dies, so
// a handle holding the old generation reads as empty, and the slot is given to the next object
// watched. Slot 0 is nobody's. Never destroyed: objects may die during the program's exit.
struct Lives {
    std::vector<uint32_t> generation{0};
    std::vector<uint32_t> free;
    static Lives& Get() {
        static Lives* lives = new Lives;
        return *lives;
    }
};
}  // namespace detail

// Base of everything that can be destroyed: gives out weak handles. The slot a handle watches
// is taken with the first handle (on the main thread, as every object's use is): most objects,
// a volley's thousands of balls and their parts, are never watched. Watching costs no
// allocation, only the slot's four bytes.
class Object {
public:
    Object() = default;
    virtual ~Object() {
        if (!lifeSlot_) return;
        detail::Lives& l = detail::Lives::Get();
        ++l.generation[lifeSlot_];
        l.free.push_back(lifeSlot_);
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    uint32_t LifeSlot() const {
        if (!lifeSlot_) {
            detail::Lives& l = detail::Lives::Get();
            if (l.free.empty()) {
                lifeSlot_ = uint32_t(l.generation.size());
                l.generation.push_back(0);
            } else {
                lifeSlot_ = l.free.back();
                l.free.pop_back();
            }
        }
        return lifeSlot_;
    }

private:
    mutable uint32_t lifeSlot_ = 0;  // 0: never watched
};

// A handle that empties itself when its object is destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}  // NOLINT
    Weak(T* p) : ptr_(p) {   // NOLINT: assign from a raw pointer as from a reference
        if (p) {
            slot_ = static_cast<const Object*>(p)->LifeSlot();
            generation_ = detail::Lives::Get().generation[slot_];
        }
    }
    T* get() const { return ptr_ && detail::Lives::Get().generation[slot_] == generation_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT
    void reset() {
        ptr_ = nullptr;
        slot_ = generation_ = 0;
    }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0, generation_ = 0;
};
