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
std::vector<std::thread>& Threads() {
    static std::vector<std::thread> threads;
    return threads;
}
struct JoinAtExit {
    ~JoinAtExit() { Worker::JoinAll(); }
} gJoinAtExit;
}  // namespace

void Worker::Run(std::function<void()> work) {
    std::lock_guard<std::mutex> g(Lock());
    Threads().emplace_back(std::move(work));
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
