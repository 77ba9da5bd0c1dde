#pragma once
// Background work off the main thread, for the few services that must not block a frame.
// Results come back through MainThread::Post.
#include <functional>

namespace engine {

class Worker {
  public:
    // Runs `work` on a worker thread soon (in a single-threaded browser build: at once, inline).
    static void Run(std::function<void()> work);
    // Waits until every piece of work started so far (and any it started) has finished.
    static void JoinAll();
};

}  // namespace engine
