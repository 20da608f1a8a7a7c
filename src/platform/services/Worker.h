#pragma once
// The services' worker thread: asynchronous operations of the stand-ins complete here, off
// the main thread, as the real SDKs' task completions do. Jobs run one at a time in order.
#include <functional>

namespace ServiceWorker {

// Starts the thread if it is not running.
void Start();
// Queues a job; it runs on the worker (inline at once when threads are off).
void Post(std::function<void()> job);
// Runs every queued job to its end and stops the thread (boot and shutdown).
void Stop();
// True on the worker thread.
bool OnWorker();
// Waits until the queue is empty and no job runs (tests).
void Drain();

}  // namespace ServiceWorker
