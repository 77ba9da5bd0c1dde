#pragma once
// The world's list of frame routines and timed invocations, resumed in the order they were started.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace engine {

class Behaviour;

struct RoutineScheduler {
    enum class Kind : std::uint8_t { Routine, Invoke, Step };
    // A frame step: called once a frame (the first time inside StartStep) until it returns false.
    // Plain state on its owner instead of a coroutine frame, for the many short-lived things
    // (projectiles in flight) whose step is one small function.
    using StepFunction = bool (*)(Behaviour& owner);
    // One cache line each: the pass reads every entry every frame, so what only an invocation
    // needs is kept small (its name is an index into the scheduler's names).
    struct Entry {
        Kind kind = Kind::Routine;
        bool dead = false;
        std::uint32_t epoch = 0;
        Behaviour* owner = nullptr;
        ObjectHandle ownerHandle{};
        std::uint64_t startFrame = 0;  // steps: the frame of the latest step
        union {
            Routine::Handle handle{};  // Kind::Routine
            StepFunction step;         // Kind::Step
        };
        // Invocations:
        double due = 0.0;
        int method = -1;
        float period = -1.0f;  // < 0: once
        std::uint32_t name = 0;
    };

    ~RoutineScheduler();

    void Start(Behaviour* owner, Routine routine, std::uint64_t frame);
    // Like Start: the first step runs now, the next in the next frame's pass, in start order
    // among the routines; deactivating or destroying the owner ends it as it ends routines.
    void StartStep(Behaviour* owner, StepFunction step, std::uint64_t frame);
    void AddInvoke(Behaviour* owner, std::string_view name, int method, double due, float period, std::uint64_t frame);
    void CancelInvoke(const Behaviour* owner, std::string_view name);  // empty name: all
    bool IsInvoking(const Behaviour* owner, std::string_view name) const;
    // Resumes every routine whose wait is over and fires due invocations.
    void ResumePass(double time, std::uint64_t frame);
    void Clear();
    std::size_t liveCount() const;
    // How many routines, steps and invocations were ever started: equal counts at two moments mean
    // nothing was started between them.
    std::uint64_t startedCount() const { return started_; }

  private:
    // Appends an entry of `kind` for `owner`, started in `frame`; returns its index.
    std::size_t Push(Kind kind, Behaviour* owner, std::uint64_t frame);
    bool OwnerGone(const Entry& e) const;
    void Kill(Entry& e);
    void Compact();
    std::uint32_t NameIndex(std::string_view name);
    std::vector<Entry> entries_;
    std::vector<std::string> invokeNames_;  // every name an invocation was added under, kept for the world's life
    std::size_t deadCount_ = 0;
    std::uint64_t started_ = 0;
};

}  // namespace engine
