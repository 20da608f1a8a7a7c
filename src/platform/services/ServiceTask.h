#pragma once
// An asynchronous operation of a service. It completes on the services' worker; handlers
// given to ContinueWith run there too, once, after completion (at once if already done).
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ServiceTask : public std::enable_shared_from_this<ServiceTask> {
public:
    enum class Status { Running, Succeeded, Faulted, Canceled };
    static std::shared_ptr<ServiceTask> Make() { return std::make_shared<ServiceTask>(); }

    Status status() const { return status_.load(); }
    bool IsCompleted() const { return status() != Status::Running; }
    bool IsFaulted() const { return status() == Status::Faulted; }
    bool IsCanceled() const { return status() == Status::Canceled; }

    void ContinueWith(std::function<void(const ServiceTask&)> next);
    // The service ends the operation (on the worker).
    void Complete(Status s);

private:
    std::atomic<Status> status_{Status::Running};
    std::mutex mu_;
    std::vector<std::function<void(const ServiceTask&)>> next_;
};
