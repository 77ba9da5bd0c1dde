#include "platform/worker.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
// Never destroyed: services may still call JoinAll from their own static destructors at exit,
// and a destroyed list of joinable threads would end the program. main() joins before it returns.
std::vector<std::thread>& Threads() {
    static auto* threads = new std::vector<std::thread>();
    return *threads;
}
}  // namespace

void Worker::Run(std::function<void()> work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without cross-origin isolation has no threads: the job runs here, and its result
    // still reaches the game through the main-thread queue at the next frame, as from a thread.
    work();
#else
    std::lock_guard<std::mutex> g(Lock());
    Threads().emplace_back(std::move(work));
#endif
}

void Worker::JoinAll() {
    for (;;) {
        std::vector<std::thread> batch;
        {
            std::lock_guard<std::mutex> g(Lock());
            batch.swap(Threads());
        }
        if (batch.empty()) return;
        for (auto& t : batch)
            if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
            else if (t.joinable()) t.detach();
    }
}

}  // namespace engine
