#pragma once
// A notification of an outside service: a list of handlers taking the notification's
// arguments. Handlers run on the main thread (the services deliver them from their tick);
// a raise calls the handlers subscribed when it began, in subscription order.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;
    // Returns the id that removes the handler again.
    int Add(Handler h) {
        entries_.push_back({++nextId_, std::make_shared<Handler>(std::move(h))});
        return nextId_;
    }
    void Remove(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return;
            }
    }
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    void Raise(Args... args) const {
        auto snapshot = entries_;  // a handler may add or remove handlers
        for (auto& e : snapshot) (*e.fn)(args...);
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 0;
};
