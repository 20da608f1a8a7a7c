/*
 * Runs posted jobs one after another on a single thread fed by a locked queue. Post wakes Loop,
 * which takes jobs from the front; Stop lets it empty the queue, then joins it. Without a running
 * thread Post runs the job in the caller.
 */
#include "platform/services/Worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace ServiceWorker {
namespace {
std::mutex mu;
std::condition_variable wake, idle;
std::deque<std::function<void()>> jobs;
std::thread thread;
bool stopping = false;
bool busy = false;
thread_local bool onWorker = false;

void Loop() {
    onWorker = true;
    std::unique_lock<std::mutex> lock(mu);
    for (;;) {
        wake.wait(lock, [] { return stopping || !jobs.empty(); });
        if (jobs.empty()) break;  // stopping with nothing left
        auto job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
        // Jobs run unlocked, so they can post further jobs.
        lock.unlock();
        job();
        lock.lock();
        busy = false;
        if (jobs.empty()) idle.notify_all();
    }
}
}  // namespace

void Start() {
#ifdef __EMSCRIPTEN__
    return;  // the browser build has no threads: jobs complete in place, on the main thread
#endif
    std::lock_guard<std::mutex> lock(mu);
    if (thread.joinable()) return;
    stopping = false;
    thread = std::thread(Loop);
}

void Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mu);
        // A job that posts while Stop waits runs the new job inside itself.
        if (thread.joinable() && !stopping) {
            jobs.push_back(std::move(job));
            wake.notify_one();
            return;
        }
    }
    job();  // no worker: complete in place
}

void Stop() {
    {
        std::lock_guard<std::mutex> lock(mu);
        if (!thread.joinable()) return;
        stopping = true;
        wake.notify_one();
    }
    // Joined without the lock, which Loop needs to finish.
    thread.join();
    std::lock_guard<std::mutex> lock(mu);
    stopping = false;
}

bool OnWorker() { return onWorker; }

// Not for use inside a job: busy would stay true and the wait would never end.
void Drain() {
    std::unique_lock<std::mutex> lock(mu);
    idle.wait(lock, [] { return jobs.empty() && !busy; });
}

}  // namespace ServiceWorker
