/*
 * Posted work waits in one mutex-guarded queue until Drain takes the whole batch and runs it.
 */
#include "platform/main_thread.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}
}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> g(Lock());
    Queue().push_back(std::move(work));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> g(Lock());
        if (Queue().empty()) return;
        batch.swap(Queue());
    }
    // The lock is released by now, so work may itself call Post; what it adds waits for the next
    // Drain.
    for (auto& w : batch) w();
}

std::size_t MainThread::Pending() {
    std::lock_guard<std::mutex> g(Lock());
    return Queue().size();
}

}  // namespace engine
