#pragma once
// Parameterless handler lists. A raise calls exactly the handlers subscribed when it began,
// in subscription order; adds and removes during a raise count from the next raise.
// Member handlers are stored without allocating (a ball joins and leaves on every shot).
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

class Event {
public:
    template <class T>
    void Add(T* target, void (T::*method)()) {
        Entry e;
        e.target = target;
        static_assert(sizeof(method) <= sizeof(e.method));
        std::memcpy(e.method, &method, sizeof(method));
        e.call = &CallMember<T>;
        entries_.push_back(e);
    }
    template <class T>
    void Remove(T* target, void (T::*method)()) {
        Entry k;
        k.target = target;
        std::memcpy(k.method, &method, sizeof(method));
        k.call = &CallMember<T>;
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->SameAs(k)) {  // the latest subscription goes first, like delegate removal
                entries_.erase(std::next(it).base());
                return;
            }
    }
    // Free functions and lambdas, removed by the id returned.
    int Add(std::function<void()> f) {
        Entry e;
        e.id = ++nextId_;
        e.fn = std::make_shared<std::function<void()>>(std::move(f));
        int id = e.id;
        entries_.push_back(std::move(e));
        return id;
    }
    void Remove(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id && it->fn) {
                entries_.erase(it);
                return;
            }
    }
    void Invoke() {
        if (entries_.empty()) return;
        // Raises nest (a handler may raise again): each depth keeps its own copy.
        if (depth_ >= snapshots_.size()) snapshots_.resize(depth_ + 1);
        std::vector<Entry>& run = snapshots_[depth_];
        run.assign(entries_.begin(), entries_.end());
        ++depth_;
        struct Leave {
            size_t& d;
            ~Leave() { --d; }
        } leave{depth_};
        for (size_t i = 0; i < run.size(); ++i) run[i].Call();
        run.clear();
    }
    void operator()() { Invoke(); }
    int Count() const { return int(entries_.size()); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        void* target = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        void (*call)(void* target, const unsigned char* method) = nullptr;
        int id = 0;
        std::shared_ptr<std::function<void()>> fn;
        void Call() const {
            if (call) call(target, method);
            else if (fn && *fn) (*fn)();
        }
        bool SameAs(const Entry& o) const {
            return target == o.target && call == o.call && std::memcmp(method, o.method, sizeof method) == 0;
        }
    };
    template <class T>
    static void CallMember(void* target, const unsigned char* bytes) {
        void (T::*m)();
        std::memcpy(&m, bytes, sizeof(m));
        (static_cast<T*>(target)->*m)();
    }
    std::vector<Entry> entries_;
    std::deque<std::vector<Entry>> snapshots_;  // a deque keeps outer raises' copies in place
    size_t depth_ = 0;
    int nextId_ = 0;
};
