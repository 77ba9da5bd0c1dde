/*
 * Runs coroutines, plain step functions and timed calls from one list, in the order they were
 * added. An awaitable writes its wait into the promise and suspends; ResumePass reads that wait to
 * decide when to resume. An ended entry is marked dead and stays in place until Compact runs at
 * the end of a pass, so indices hold while callbacks append entries. Appending can move the
 * vector's storage, so entries are looked up again by index after a callback.
 */
#include "platform/routine.h"

#include <array>
#include <cstdlib>
#include <new>

#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/routine_scheduler.h"
#include "platform/world.h"

namespace engine {

// ---- Frame allocation: size classes of 64 bytes up to 2 KiB, each a free list ----
namespace {
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 32;
struct FreeNode {
    FreeNode* next;
};
std::array<FreeNode*, kClasses>& FreeLists() {
    static std::array<FreeNode*, kClasses> lists{};
    return lists;
}
}  // namespace

void* RoutinePromise::operator new(std::size_t size) {
    // Rounds up to whole classes: 65 bytes take class 2, a 128-byte block, while 2049 bytes would
    // need class 33 and go to the general allocator.
    std::size_t cls = (size + kClass - 1) / kClass;
    if (cls == 0 || cls > kClasses) return ::operator new(size);
    auto& head = FreeLists()[cls - 1];
    if (head) {
        FreeNode* n = head;
        head = n->next;
        return n;
    }
    return ::operator new(cls* kClass);
}

void RoutinePromise::operator delete(void* p, std::size_t size) {
    // Must reach the same class as operator new did for this size, or the block would land in a
    // list of another block size. Listed blocks are kept for reuse, and the lists have no lock, so
    // frames must be made and freed on one thread.
    std::size_t cls = (size + kClass - 1) / kClass;
    if (cls == 0 || cls > kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = FreeLists()[cls - 1];
    FreeLists()[cls - 1] = n;
}

void RoutinePromise::unhandled_exception() {
    finished = true;
    try {
        // Rethrows the exception in flight so the handlers below can tell its type. It is logged
        // and goes no further, so the other entries of the pass still run.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A frame routine failed: ") + e.what());
    } catch (...) {
        Log::Error("A frame routine failed with an unknown error");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame already held has to be destroyed first, or it would leak; the exchange then
        // leaves the source empty, so one owner remains.
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace detail {
std::uint64_t CurrentFrameCount() { return World::HasCurrent() ? World::Current().frameCount() : 0; }
}  // namespace detail

void NextFrame::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.waitFrame = detail::CurrentFrameCount();
}

void Seconds::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    p.waitFrame = detail::CurrentFrameCount();
    // Seconds(0.5) at game time 2.0 is due at 2.5. A zero or negative wait still lasts until the
    // next frame, because the pass checks waitFrame first.
    p.resumeAt = (World::HasCurrent() ? World::Current().time() : 0.0) + static_cast<double>(seconds);
}

// ---- Scheduler ----

static_assert(sizeof(RoutineScheduler::Entry) <= 64, "a scheduler entry should fit one cache line");

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    // The handle shares a union with the step function, so the kind must be tested before it is
    // read. Killed routines have an empty handle and are not destroyed twice.
    for (auto& e : entries_)
        if (e.kind == Kind::Routine && e.handle) e.handle.destroy();
    entries_.clear();
    deadCount_ = 0;
}

bool RoutineScheduler::OwnerGone(const Entry& e) const {
    // Liveness comes first because the owner pointer may be read only while its object lives. A
    // changed epoch ends routines and steps, but not invocations.
    if (!Object::IsLive(e.ownerHandle)) return true;
    return e.kind != Kind::Invoke && e.owner->routineEpoch() != e.epoch;
}

void RoutineScheduler::Kill(Entry& e) {
    if (e.dead) return;
    // The entry is marked dead and its handle emptied before the frame is destroyed, since
    // destroying it runs the locals' destructors, which may call back into the scheduler.
    e.dead = true;
    ++deadCount_;
    if (e.kind == Kind::Routine && e.handle) {
        auto h = e.handle;
        e.handle = {};
        h.destroy();
    }
}

std::size_t RoutineScheduler::Push(Kind kind, Behaviour* owner, std::uint64_t frame) {
    Entry e;
    e.kind = kind;
    e.owner = owner;
    e.ownerHandle = owner->handle();
    e.epoch = owner->routineEpoch();
    e.startFrame = frame;
    entries_.push_back(std::move(e));
    ++started_;
    return entries_.size() - 1;
}

void RoutineScheduler::Start(Behaviour* owner, Routine routine, std::uint64_t frame) {
    // Release takes the frame from the parameter, whose destructor would otherwise destroy it when
    // this call returns.
    Routine::Handle h = routine.Release();
    if (!h) return;
    const std::size_t index = Push(Kind::Routine, owner, frame);
    entries_[index].handle = h;
    // The first step runs inside the starting call.
    h.resume();
    Entry& after = entries_[index];  // the vector may have grown meanwhile
    if (h.promise().finished || OwnerGone(after)) Kill(after);
}

void RoutineScheduler::StartStep(Behaviour* owner, StepFunction step, std::uint64_t frame) {
    if (!step) return;
    const std::size_t index = Push(Kind::Step, owner, frame);
    entries_[index].step = step;
    // The entry is already in the list here, so anything the first step starts comes after it in
    // the order.
    const bool more = step(*owner);
    Entry& after = entries_[index];
    if (!more || OwnerGone(after)) Kill(after);
}

void RoutineScheduler::AddInvoke(Behaviour* owner, std::string_view name, int method, double due, float period,
                                 std::uint64_t frame) {
    Entry e;
    e.kind = Kind::Invoke;
    e.owner = owner;
    e.ownerHandle = owner->handle();
    e.method = method;
    e.name = NameIndex(name);
    e.due = due;
    e.period = period;
    e.startFrame = frame;
    entries_.push_back(std::move(e));
    ++started_;
}

// Returns the index of a known name or appends a new one. Names are not removed, so stored indices
// stay valid.
std::uint32_t RoutineScheduler::NameIndex(std::string_view name) {
    for (std::size_t i = 0; i < invokeNames_.size(); ++i)
        if (invokeNames_[i] == name) return static_cast<std::uint32_t>(i);
    invokeNames_.emplace_back(name);
    return static_cast<std::uint32_t>(invokeNames_.size() - 1);
}

// Kill only marks entries, so a method fired by the pass can cancel invocations while the pass is
// still walking the list.
void RoutineScheduler::CancelInvoke(const Behaviour* owner, std::string_view name) {
    for (auto& e : entries_)
        if (!e.dead && e.kind == Kind::Invoke && e.owner == owner && (name.empty() || invokeNames_[e.name] == name))
            Kill(e);
}

// Entries of a destroyed owner can remain until a pass kills them, so liveness is checked as well
// as the pointer.
bool RoutineScheduler::IsInvoking(const Behaviour* owner, std::string_view name) const {
    for (auto& e : entries_)
        if (!e.dead && e.kind == Kind::Invoke && e.owner == owner && Object::IsLive(e.ownerHandle) &&
            (name.empty() || invokeNames_[e.name] == name))
            return true;
    return false;
}

std::size_t RoutineScheduler::liveCount() const { return entries_.size() - deadCount_; }

void RoutineScheduler::ResumePass(double time, std::uint64_t frame) {
    // Entries added during the pass (routines started by a resumed routine) wait for the next pass.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.dead) continue;
        if (OwnerGone(e)) {
            Kill(e);
            continue;
        }
        if (e.kind == Kind::Invoke) {
            // An invocation fires no earlier than the frame after it was added. The small
            // tolerance keeps rounding in the time sum from delaying it by a frame.
            if (e.startFrame >= frame || time + 1e-9 < e.due) continue;
            if (e.period < 0.0f) {
                // Ended before the call, so the method sees itself as no longer pending and can
                // schedule itself again.
                Kill(e);
            } else {
                // Counts from the due time, not the current time, so late frames cause no drift:
                // due at 1.0 with period 0.5 and fired at 1.1, it is next due at 1.5. A zero
                // period fires once per frame.
                e.due = e.period > 0.0f ? e.due + e.period : time;
            }
            Behaviour* owner = entries_[i].owner;
            int method = entries_[i].method;
            owner->CallMethodAt(method);
            continue;
        }
        if (e.kind == Kind::Step) {
            if (e.startFrame >= frame) continue;
            // Stamped before the call, so another pass with the same frame number would skip this
            // step.
            e.startFrame = frame;
            Behaviour* owner = e.owner;
            const StepFunction step = e.step;
            // A step that goes on although its owner went meanwhile is ended by the owner check
            // before its next call: a step holds no frame whose locals would wait for it.
            if (!step(*owner)) Kill(entries_[i]);
            continue;
        }
        RoutinePromise& p = e.handle.promise();
        if (p.waitFrame >= frame) continue;
        bool ready = false;
        switch (p.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = time + 1e-9 >= p.resumeAt;
                break;
            case WaitKind::While:
                ready = !p.predicate(p.predicateState);
                break;
        }
        if (!ready) continue;
        // Reset before resuming, because the routine's next co_await writes its new wait during
        // resume and a later reset would erase it.
        p.wait = WaitKind::None;
        auto h = e.handle;
        h.resume();
        Entry& after = entries_[i];
        if (h.promise().finished || OwnerGone(after)) Kill(after);
    }
    // Compacts only when more than 64 entries and over half the list are dead: 100 dead of 150
    // qualify, 100 of 300 do not. This keeps the cost of moving entries small per ended entry.
    if (deadCount_ > 64 && deadCount_ * 2 > entries_.size()) Compact();
}

void RoutineScheduler::Compact() {
    std::size_t w = 0;
    // Moves survivors forward without reordering them, which preserves the start order that passes
    // follow.
    for (std::size_t r = 0; r < entries_.size(); ++r) {
        if (entries_[r].dead) continue;
        if (w != r) entries_[w] = std::move(entries_[r]);
        ++w;
    }
    entries_.resize(w);
    deadCount_ = 0;
}

}  // namespace engine
