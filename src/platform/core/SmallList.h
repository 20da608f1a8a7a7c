#pragma once
// A list that keeps its first N entries inside itself and only a longer one on the heap: for
// rooms that are nearly always small and held by thousands of objects (what a ball overlaps at
// once). Plain values only; a grown list keeps its room.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>

template <class T, size_t N>
class SmallList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    SmallList() = default;
    SmallList(const SmallList&) = delete;
    SmallList& operator=(const SmallList&) = delete;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return heap_ ? cap_ : N; }
    T* data() { return heap_ ? heap_.get() : inline_; }
    const T* data() const { return heap_ ? heap_.get() : inline_; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    std::reverse_iterator<T*> rbegin() { return std::reverse_iterator<T*>(end()); }
    std::reverse_iterator<T*> rend() { return std::reverse_iterator<T*>(begin()); }
    std::reverse_iterator<const T*> rbegin() const { return std::reverse_iterator<const T*>(end()); }
    std::reverse_iterator<const T*> rend() const { return std::reverse_iterator<const T*>(begin()); }

    void push_back(const T& v) {
        if (size_ == capacity()) Grow(capacity() * 2);
        data()[size_++] = v;
    }
    void resize(size_t n) {
        reserve(n);
        std::fill(data() + size_, data() + std::max<size_t>(n, size_), T{});
        size_ = uint32_t(n);
    }
    void clear() { size_ = 0; }
    T* erase(T* first, T* last) {
        T* out = std::copy(last, end(), first);
        size_ = uint32_t(out - data());
        return first;
    }
    void reserve(size_t n) {
        if (n > capacity()) Grow(n);
    }

private:
    void Grow(size_t n) {
        auto room = std::make_unique<T[]>(n);
        std::copy(data(), data() + size_, room.get());
        heap_ = std::move(room);
        cap_ = uint32_t(n);
    }
    T inline_[N]{};
    std::unique_ptr<T[]> heap_;
    uint32_t size_ = 0, cap_ = 0;
};
