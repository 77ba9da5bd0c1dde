#pragma once
// Work handed to the main thread by other threads. The world drains the queue at the start of
// each frame, before anything else runs, so posted work sees a consistent scene.
#include <functional>

namespace engine {

class MainThread {
  public:
    // Safe from any thread.
    static void Post(std::function<void()> work);
    // Runs everything posted so far, in posting order; called by the world on the main thread.
    static void Drain();
    static std::size_t Pending();
};

}  // namespace engine
