#pragma once
// Parameterless handler lists. A raise calls exactly the handlers subscribed when it began,
// in subscription order; adds and removes during a raise count from the next raise.
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

class Event {
public:
    template <class T>
    void Add(T* target, void (T::*method)()) {
        entries_.push_back({Key(target, method), [target, method] { (target->*method)(); }});
    }
    template <class T>
    void Remove(T* target, void (T::*method)()) {
        auto k = Key(target, method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->key == k) {  // the latest subscription goes first, like delegate removal
                entries_.erase(std::next(it).base());
                return;
            }
    }
    // Free functions and lambdas without a target, removed by the id returned.
    int Add(std::function<void()> f) {
        int id = ++nextId_;
        entries_.push_back({KeyType{nullptr, {}, id}, std::move(f)});
        return id;
    }
    void Remove(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->key.id == id && !it->key.target) {
                entries_.erase(it);
                return;
            }
    }
    void Invoke() {
        if (entries_.empty()) return;
        std::vector<Entry> run = entries_;
        for (auto& e : run) e.fn();
    }
    void operator()() { Invoke(); }
    int Count() const { return int(entries_.size()); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

private:
    struct KeyType {
        const void* target;
        unsigned char method[2 * sizeof(void*)];
        int id;
        bool operator==(const KeyType& o) const {
            return target == o.target && id == o.id && std::memcmp(method, o.method, sizeof method) == 0;
        }
    };
    template <class T>
    static KeyType Key(T* target, void (T::*method)()) {
        KeyType k{target, {}, 0};
        static_assert(sizeof(method) <= sizeof(k.method));
        std::memcpy(k.method, &method, sizeof(method));
        return k;
    }
    struct Entry {
        KeyType key;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 0;
};
