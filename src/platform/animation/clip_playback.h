#pragma once
// What the animator and the clip player share: binding a clip's tracks to nodes, posing them, and
// delivering the events that playback passes. Internal to the animation folder.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/bound_track.h"
#include "platform/maths/portable_math.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace engine {
class Behaviour;
class GameObject;
class Transform;
}  // namespace engine

namespace engine::detail {

// Finds each track's node under `root` (empty name: root itself), reusing the vector's storage.
// Missing nodes are reported once here and skipped when posing.
void BindTracks(const AnimationClip& clip, GameObject& root, std::vector<BoundTrack>& nodes);
// Poses the bound nodes at clip time t [seconds].
void PoseTracks(const AnimationClip& clip, float t, std::vector<BoundTrack>& nodes);

// A player's pose at its latest time, written to the bound nodes only when one of them (or a node
// beneath) is next read or written, or when the player changes what it plays. Posing from any
// remembered key gives the same values, so a pose written late is the pose written at once.
class DeferredPose final : public PendingPose {
  public:
    DeferredPose() = default;
    DeferredPose(const DeferredPose&) = delete;
    DeferredPose& operator=(const DeferredPose&) = delete;
    ~DeferredPose() { Release(); }

    // Owes the pose of `nodes` by `clip` at time t; `clip` and `nodes` must stay as they are until
    // the next Write (the player writes before it changes either).
    void Owe(const AnimationClip& clip, float t, std::vector<BoundTrack>& nodes) {
        clip_ = &clip;
        nodes_ = &nodes;
        time_ = t;
        if (!owed_) OweToNodes();  // else every node still waits for this pose: only its time moved
    }
    void Write() override;
    // Gives up the owed pose without writing it: every node stops waiting for it.
    void Release();
    bool owed() const { return owed_; }

  private:
    void OweToNodes();
    const AnimationClip* clip_ = nullptr;
    std::vector<BoundTrack>* nodes_ = nullptr;
    float time_ = 0.0f;
    bool owed_ = false;
};

// Calls the method registered under `name` on every behaviour of `target`; false when none has it.
bool SendToBehaviours(GameObject& target, std::string_view name);

// A clip's events resolved to the behaviours and method indices that receive them on one object,
// so delivering an event is a call rather than a search by name. Made again when the clip, the
// object's component count or any behaviour's registered methods change.
struct EventReceivers {
    struct Call {
        Behaviour* behaviour = nullptr;
        ObjectHandle handle{};
        int method = -1;
    };
    const AnimationClip* clip = nullptr;
    std::uint64_t componentsVersion = 0;
    std::uint64_t methodsVersion = 0;
    std::vector<Call> calls;           // every event's receivers, event by event
    std::vector<std::uint32_t> first;  // event i's calls are calls[first[i] .. first[i + 1])
};

// Who plays the clip, for the one line logged when an event finds no receiver.
struct EventSink {
    GameObject* target = nullptr;
    bool* warned = nullptr;               // set after the first missing receiver, so content faults log once
    EventReceivers* receivers = nullptr;  // the player's cache; none: found by name each time
};

struct StepResult {
    float time = 0.0f;         // new clip time
    bool ended = false;        // a non-looping clip reached its end
    bool interrupted = false;  // an event receiver changed what plays; the caller keeps its new state
};

// Moves clip time from t0 by d seconds and delivers every event whose time is passed: times in
// (from, to], and time `from` itself when `includeStart` (entering the clip, and each loop wrap).
// A looping clip wraps; a non-looping one holds its end. `stillCurrent()` is asked after each
// event; when it turns false, delivery stops.
template <class StillCurrent>
StepResult StepClip(const AnimationClip& clip, float t0, float d, bool includeStart, const EventSink& sink,
                    StillCurrent&& stillCurrent);

// ---- implementation --------------------------------------------------------------------------

bool DeliverEvents(const AnimationClip& clip, float from, float to, bool includeFrom, const EventSink& sink,
                   bool (*still)(void*), void* ctx);

// Whether any of the clip's events falls in the span DeliverEvents would deliver: most frames of
// most clips pass none, and telling so here spares the call.
inline bool AnyEventPassed(const AnimationClip& clip, float from, float to, bool includeFrom) {
    for (const AnimationEvent& e : clip.events)
        if ((e.time > from || (includeFrom && e.time >= from)) && e.time <= to) return true;
    return false;
}

template <class StillCurrent>
StepResult StepClip(const AnimationClip& clip, float t0, float d, bool includeStart, const EventSink& sink,
                    StillCurrent&& stillCurrent) {
    auto still = [](void* ctx) { return (*static_cast<std::remove_reference_t<StillCurrent>*>(ctx))(); };
    void* ctx = &stillCurrent;
    const float len = clip.length > 1e-4f ? clip.length : 1e-4f;
    if (!(d > 0.0f)) d = 0.0f;
    if (t0 < 0.0f) t0 = 0.0f;
    float t1 = t0 + d;
    StepResult r;
    if (!clip.loop) {
        if (t0 >= len && !includeStart) return {len, true, false};
        if (t1 >= len) t1 = len;
        r.time = t1;
        r.ended = t1 >= len;
        if (AnyEventPassed(clip, t0, t1, includeStart) && !DeliverEvents(clip, t0, t1, includeStart, sink, still, ctx))
            r.interrupted = true;
        return r;
    }
    int wraps = 0;
    while (t1 >= len) {
        if (AnyEventPassed(clip, t0, len, includeStart) &&
            !DeliverEvents(clip, t0, len, includeStart, sink, still, ctx))
            return {len, false, true};
        t1 -= len;
        t0 = 0.0f;
        includeStart = true;
        // A frame many loops long (a tiny clip, a long hitch): skip the loops in between.
        if (++wraps >= 16 && t1 >= len) t1 = engine::maths::Fmod(t1, len);
    }
    r.time = t1;
    if (AnyEventPassed(clip, t0, t1, includeStart) && !DeliverEvents(clip, t0, t1, includeStart, sink, still, ctx))
        r.interrupted = true;
    return r;
}

}  // namespace engine::detail
