#pragma once
// Parameterless handler lists. A raise calls exactly the handlers subscribed when it began,
// in subscription order; adds and removes during a raise count from the next raise.
// Member handlers are stored without allocating (a ball joins and leaves on every shot), and
// found by a hash index, so thousands of balls leaving at a volley's end cost O(1) each.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class Event {
public:
    template <class T>
    void Add(T* target, void (T::*method)()) {
        Push(Member(target, method));
    }
    template <class T>
    void Remove(T* target, void (T::*method)()) {
        RemoveLatest(Member(target, method));  // the latest subscription goes first, like delegate removal
    }
    // Free functions and lambdas, removed by the id returned.
    int Add(std::function<void()> f) {
        auto fn = std::make_unique<std::function<void()>>(std::move(f));
        Entry e;
        e.target = fn.get();
        const int id = ++nextId_;
        std::memcpy(e.method, &id, sizeof id);
        e.call = &CallFunction;
        functions_.push_back(std::move(fn));
        Push(e);
        return id;
    }
    void Remove(int id) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].call == &CallFunction && std::memcmp(entries_[i].method, &id, sizeof id) == 0) {
                Kill(i);
                return;
            }
    }
    void Invoke() {
        if (live_ == 0) return;
        // Raises nest (a handler may raise again): each depth keeps its own copy.
        if (depth_ >= snapshots_.size()) snapshots_.resize(depth_ + 1);
        std::vector<Entry>& run = snapshots_[depth_];
        run.clear();
        for (const Entry& e : entries_)
            if (e.call) run.push_back(e);
        ++depth_;
        struct Leave {
            Event& e;
            ~Leave() {
                if (--e.depth_ == 0) e.retired_.clear();
            }
        } leave{*this};
        for (size_t i = 0; i < run.size(); ++i) run[i].Call();
        run.clear();
    }
    void operator()() { Invoke(); }
    int Count() const { return int(live_); }
    bool Empty() const { return live_ == 0; }
    void Clear() {
        Retire(functions_.begin(), functions_.end());
        functions_.clear();
        entries_.clear();
        std::fill(index_.begin(), index_.end(), 0u);
        live_ = dead_ = indexed_ = 0;
    }

private:
    // 32 bytes: a member handler's object and method, or a function's object and id. A
    // removed entry has no call.
    struct Entry {
        void* target = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        void (*call)(void* target, const unsigned char* method) = nullptr;
        void Call() const {
            if (call) call(target, method);
        }
        bool SameAs(const Entry& o) const {
            return target == o.target && call == o.call && std::memcmp(method, o.method, sizeof method) == 0;
        }
        uint64_t Hash() const {
            uint64_t words[2 + sizeof method / sizeof(uint64_t)] = {};
            words[0] = uint64_t(reinterpret_cast<uintptr_t>(target));
            words[1] = uint64_t(reinterpret_cast<uintptr_t>(call));
            std::memcpy(&words[2], method, sizeof method);
            uint64_t h = 0x9e3779b97f4a7c15ull;
            for (uint64_t w : words) {
                h ^= w;
                h *= 0xff51afd7ed558ccdull;
                h ^= h >> 33;
            }
            return h;
        }
    };
    template <class T>
    static Entry Member(T* target, void (T::*method)()) {
        Entry e;
        e.target = target;
        static_assert(sizeof(method) <= sizeof(e.method));
        std::memcpy(e.method, &method, sizeof(method));
        e.call = &CallMember<T>;
        return e;
    }
    static void CallFunction(void* target, const unsigned char*) {
        auto* f = static_cast<std::function<void()>*>(target);
        if (*f) (*f)();
    }
    // A removed function is freed once no raise may still call it (it may be removing itself).
    template <class It>
    void Retire(It begin, It end) {
        if (depth_ > 0) retired_.insert(retired_.end(), std::make_move_iterator(begin), std::make_move_iterator(end));
    }
    void DropFunction(void* f) {
        for (size_t i = 0; i < functions_.size(); ++i)
            if (functions_[i].get() == f) {
                Retire(functions_.begin() + long(i), functions_.begin() + long(i) + 1);
                functions_.erase(functions_.begin() + long(i));
                return;
            }
    }
    template <class T>
    static void CallMember(void* target, const unsigned char* bytes) {
        void (T::*m)();
        std::memcpy(&m, bytes, sizeof(m));
        (static_cast<T*>(target)->*m)();
    }

    // The index: open addressing with linear probing over the live entries; a slot
    // holds an entry's position + 1 (0: empty). Kept at most half full.
    size_t Mask() const { return index_.size() - 1; }
    void IndexInsert(uint32_t pos) {
        size_t s = size_t(entries_[pos].Hash()) & Mask();
        while (index_[s]) s = (s + 1) & Mask();
        index_[s] = pos + 1;
        ++indexed_;
    }
    void IndexErase(size_t s) {  // backward-shift deletion keeps every probe chain whole
        index_[s] = 0;
        --indexed_;
        for (size_t j = (s + 1) & Mask(); index_[j]; j = (j + 1) & Mask()) {
            size_t home = size_t(entries_[index_[j] - 1].Hash()) & Mask();
            // The entry at j may move to s when its home is not within (s, j].
            if (((j - home) & Mask()) >= ((j - s) & Mask())) {
                index_[s] = index_[j];
                index_[j] = 0;
                s = j;
            }
        }
    }
    void Rehash(size_t size) {
        index_.assign(size, 0u);
        indexed_ = 0;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].call) {
                size_t s = size_t(entries_[i].Hash()) & Mask();
                while (index_[s]) s = (s + 1) & Mask();
                index_[s] = uint32_t(i + 1);
                ++indexed_;
            }
    }
    void Push(const Entry& e) {
        if ((indexed_ + 1) * 2 > index_.size()) Rehash(std::max<size_t>(16, index_.size() * 2));
        entries_.push_back(e);
        ++live_;
        IndexInsert(uint32_t(entries_.size() - 1));
    }
    void RemoveLatest(const Entry& k) {
        if (index_.empty()) return;
        size_t best = SIZE_MAX, bestSlot = 0;
        for (size_t s = size_t(k.Hash()) & Mask(); index_[s]; s = (s + 1) & Mask()) {
            size_t pos = index_[s] - 1;
            if (entries_[pos].SameAs(k) && (best == SIZE_MAX || pos > best)) {
                best = pos;
                bestSlot = s;
            }
        }
        if (best == SIZE_MAX) return;
        IndexErase(bestSlot);
        Kill(best, false);
    }
    // Marks an entry removed; the list drops removed entries once they outnumber the live ones.
    void Kill(size_t pos, bool unindex = true) {
        if (unindex)
            for (size_t s = size_t(entries_[pos].Hash()) & Mask(); index_[s]; s = (s + 1) & Mask())
                if (index_[s] - 1 == pos) {
                    IndexErase(s);
                    break;
                }
        if (entries_[pos].call == &CallFunction) DropFunction(entries_[pos].target);
        entries_[pos].call = nullptr;
        --live_;
        ++dead_;
        if (dead_ >= 32 && dead_ > live_) Compact();
    }
    void Compact() {
        size_t keep = 0;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].call) {
                if (keep != i) entries_[keep] = entries_[i];
                ++keep;
            }
        entries_.resize(keep);
        dead_ = 0;
        Rehash(index_.size());
    }

    std::vector<Entry> entries_;  // in subscription order; removed ones marked until compacted
    std::vector<std::unique_ptr<std::function<void()>>> functions_;  // the function entries' own
    std::vector<std::unique_ptr<std::function<void()>>> retired_;    // removed while a raise ran
    std::vector<uint32_t> index_;
    size_t live_ = 0, dead_ = 0, indexed_ = 0;
    std::deque<std::vector<Entry>> snapshots_;  // a deque keeps outer raises' copies in place
    size_t depth_ = 0;
    int nextId_ = 0;
};
