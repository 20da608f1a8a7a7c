#pragma once
#include <functional>
#include <vector>

// Handlers with arguments, called like Event: a raise calls exactly the handlers added
// before it began, in the order added.
template <class... Args>
class ListenerList {
public:
    // Returns an id for RemoveListener.
    int AddListener(std::function<void(Args...)> f) {
        entries_.push_back({++nextId_, std::move(f)});
        return nextId_;
    }
    void RemoveListener(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { entries_.clear(); }
    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Entry> run = entries_;
        for (auto& e : run) e.fn(args...);
    }
    int Count() const { return int(entries_.size()); }

private:
    struct Entry {
        int id;
        std::function<void(Args...)> fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 0;
};
