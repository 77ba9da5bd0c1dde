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
    struct Entry {
        Kind kind = Kind::Routine;
        bool dead = false;
        Behaviour* owner = nullptr;
        ObjectHandle ownerHandle{};
        std::uint32_t epoch = 0;
        Routine::Handle handle{};
        StepFunction step = nullptr;
        // Invocations:
        int method = -1;
        std::string name;
        double due = 0.0;
        float period = -1.0f;          // < 0: once
        std::uint64_t startFrame = 0;  // steps: the frame of the latest step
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

  private:
    // Appends an entry of `kind` for `owner`, started in `frame`; returns its index.
    std::size_t Push(Kind kind, Behaviour* owner, std::uint64_t frame);
    bool OwnerGone(const Entry& e) const;
    void Kill(Entry& e);
    void Compact();
    std::vector<Entry> entries_;
    std::size_t deadCount_ = 0;
};

}  // namespace engine
