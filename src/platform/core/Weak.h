#pragma once
// Object, the base of everything that can be destroyed, and Weak<T>, a handle that reads as
// empty once its object is really gone; use it for any reference that can outlive its target.
#include <cstddef>
#include <memory>

// Base of everything that can be destroyed: gives out weak handles. The token a handle watches
// is made with the first handle (on the main thread, as every object's use is): most objects,
// a volley's thousands of balls and their parts, are never watched and carry none.
class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    const std::shared_ptr<char>& LifeToken() const {
        if (!life_) life_ = std::make_shared<char>(0);
        return life_;
    }

private:
    mutable std::shared_ptr<char> life_;
};

// A handle that empties itself when its object is destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}  // NOLINT
    Weak(T* p) : ptr_(p) {   // NOLINT: assign from a raw pointer as from a reference
        if (p) token_ = static_cast<const Object*>(p)->LifeToken();
    }
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};
