/*
 * Keeps handlers until the operation ends, then runs them in the order given; later ones go
 * through the worker.
 */
#include "platform/services/ServiceTask.h"

#include "platform/services/Worker.h"

void ServiceTask::ContinueWith(std::function<void(const ServiceTask&)> next) {
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (!IsCompleted()) {
            next_.push_back(std::move(next));
            return;
        }
    }
    auto self = shared_from_this();
    ServiceWorker::Post([self, next = std::move(next)] { next(*self); });
}

void ServiceTask::Complete(Status s) {
    std::vector<std::function<void(const ServiceTask&)>> run;
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (IsCompleted()) return;
        status_ = s;
        run.swap(next_);
    }
    // Runs without the lock, so a handler may call ContinueWith on this same task.
    for (auto& f : run) f(*this);
}
