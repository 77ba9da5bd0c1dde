/*
 * Turns a clip's time into node poses and event calls. Binding pairs each track with a node;
 * posing then samples every bound track, and on the way stores converted rotation keys and a
 * constant-track shortcut on the clip's own tracks, where all players of that clip share them.
 * What belongs to one player, the last key used per track, lives in its bound nodes. A deferred
 * pose puts that sampling off by marking the nodes as waiting, and clears the marks before it
 * writes. Events take a separate path: a time span picks them, and a per-player cache or a search
 * by name finds their receivers.
 */
#include "platform/animation/clip_playback.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace engine::detail {

namespace {
// [degrees] the largest turn about any axis between two rotation keys; over this short a step,
// blending two rotations and blending their angles agree to a small fraction of a degree.
constexpr float kMaxKeyTurn = 10.0f;

// Converts angle keys to quaternions, adding keys in between so that a wide turn keeps its path: 0
// to 360 degrees becomes 36 steps of 10, where the two end rotations alone would show no turn at
// all. Runs once per track, since made is set here and checked by the callers.
void MakeRotations(const AnimationTrack& track) {
    AnimationTrack::Rotations& r = track.rotations;
    r.made = true;
    r.times.clear();
    r.keys.clear();
    // Times and values may differ in length; only the pairs that have both count as keys.
    const std::size_t n = std::min(track.times.size(), track.values.size());
    auto add = [&r](float time, Vector3 degrees) {
        Quaternion q = Euler(degrees);
        // q and -q are the same rotation, but blending component by component between opposite
        // signs would take the long way round, so each key is flipped to the side of the one
        // before.
        if (!r.keys.empty() && glm::dot(r.keys.back(), q) < 0.0f) q = -q;
        r.times.push_back(time);
        r.keys.push_back(q);
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            const Vector3 from = track.values[i - 1], to = track.values[i];
            const Vector3 turn = glm::abs(to - from);
            const float most = std::max({turn.x, turn.y, turn.z});
            // A turn of 25 degrees gives ceil(2.5) = 3 pieces, so two keys are added at one and
            // two thirds; 10 degrees or less adds none. The cap bounds the keys made for one huge
            // turn.
            const int pieces = std::min(360, static_cast<int>(std::ceil(most / kMaxKeyTurn)));
            for (int k = 1; k < pieces; ++k) {
                const float f = static_cast<float>(k) / static_cast<float>(pieces);
                add(track.times[i - 1] + (track.times[i] - track.times[i - 1]) * f, from + (to - from) * f);
            }
        }
        add(track.times[i], track.values[i]);
    }
}
}  // namespace

void BindTracks(const AnimationClip& clip, GameObject& root, std::vector<BoundTrack>& nodes) {
    nodes.resize(clip.tracks.size());
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        if (track.property == AnimationTrack::Property::LocalEulerAngles && !track.rotations.made) MakeRotations(track);
        GameObject* node = track.node.empty() ? &root : root.FindChild(track.node);
        if (!node)
            Log::Warning("Animation clip '" + clip.name + "' on '" + root.name() + "': no child node '" + track.node +
                         "'; its track is skipped");
        // The remembered key restarts at 0, because an index from the previous clip means nothing
        // in this one.
        nodes[i] = {node ? &node->transform() : nullptr, 0};
    }
}

namespace {
// The key before t among n ascending times (times[lo] <= t < times[lo + 1]), for t inside
// (times[0], times[n - 1]): the remembered key or the next when they fit, else a search.
std::size_t KeyBefore(const std::vector<float>& times, std::size_t n, float t, std::size_t& key) {
    // With key 3 this tries the spans 3 to 4 and 4 to 5. The test against n also keeps a
    // remembered key beyond the end from being read.
    for (std::size_t lo = key; lo < key + 2 && lo + 1 < n; ++lo)
        if (times[lo] <= t && t < times[lo + 1]) return key = lo;
    // The first time greater than t, less one, is the last time not after t. It can't fall below
    // index 0, because t lies after times[0].
    auto it = std::upper_bound(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(n), t);
    return key = static_cast<std::size_t>(it - times.begin()) - 1;
}

// Holds the first and last values outside the keys and blends linearly between: with keys at 1 s
// and 3 s, t = 1.5 gives f = 0.25. A track without keys gives zero.
Vector3 Sample(const AnimationTrack& track, float t, std::size_t& key) {
    const std::size_t n = std::min(track.times.size(), track.values.size());
    if (n == 0) return Vector3(0.0f);
    if (n == 1 || t <= track.times[0]) return track.values[0];
    if (t >= track.times[n - 1]) return track.values[n - 1];
    const std::size_t lo = KeyBefore(track.times, n, t, key);
    const std::size_t hi = lo + 1;
    float span = track.times[hi] - track.times[lo];
    float f = span > 0.0f ? (t - track.times[lo]) / span : 1.0f;
    return track.values[lo] + (track.values[hi] - track.values[lo]) * f;
}

Quaternion SampleRotation(const AnimationTrack::Rotations& r, float t, std::size_t& key) {
    const std::size_t n = r.keys.size();
    if (n == 0) return Identity();
    if (n == 1 || t <= r.times[0]) return r.keys[0];
    if (t >= r.times[n - 1]) return r.keys[n - 1];
    const std::size_t lo = KeyBefore(r.times, n, t, key);
    const std::size_t hi = lo + 1;
    const float span = r.times[hi] - r.times[lo];
    const float f = span > 0.0f ? (t - r.times[lo]) / span : 1.0f;
    const Quaternion& a = r.keys[lo];
    const Quaternion& b = r.keys[hi];
    const Quaternion q(a.w + (b.w - a.w) * f, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
    // Blending two unit quaternions by component gives one slightly shorter than 1, so it is
    // scaled back to unit length.
    return q / std::sqrt(glm::dot(q, q));
}
// Compares bits, not values, so 0.0 and -0.0 count as different. An empty vector gives true;
// callers test for that first.
template <class T>
bool AllSameBits(const std::vector<T>& v) {
    for (const T& x : v)
        if (std::memcmp(&x, &v.front(), sizeof(T)) != 0) return false;
    return true;
}

// Rotation tracks must have their quaternion keys made before this, since it judges those and not
// the angles.
void MakeStill(const AnimationTrack& track) {
    AnimationTrack::Still& s = track.still;
    s.known = true;
    const std::size_t n = std::min(track.times.size(), track.values.size());
    if (track.property == AnimationTrack::Property::LocalEulerAngles) {
        const AnimationTrack::Rotations& r = track.rotations;
        s.constant = !r.keys.empty() && AllSameBits(r.keys);
        if (!s.constant) return;
        // As SampleRotation blends two equal keys.
        const Quaternion& a = r.keys.front();
        // Adding 0.0f turns -0.0 into 0.0 and the division may shift the last bits, so this can
        // differ from the key itself; keeping both makes the shortcut match full sampling bit for
        // bit.
        const Quaternion q(a.w + 0.0f, a.x + 0.0f, a.y + 0.0f, a.z + 0.0f);
        s.insideRotation = q / std::sqrt(glm::dot(q, q));
    } else {
        s.constant = n > 0 && track.values.size() == n && AllSameBits(track.values);
        if (s.constant) s.inside = track.values.front() + Vector3(0.0f);  // as Sample blends two equal keys
    }
}

// A constant track's pose at t: its key at and beyond the ends, the blended value between.
bool Inside(const std::vector<float>& times, std::size_t n, float t) {
    return n > 1 && t > times[0] && t < times[n - 1];
}
}  // namespace

void PoseTracks(const AnimationClip& clip, float t, std::vector<BoundTrack>& nodes) {
    const std::size_t n = std::min(clip.tracks.size(), nodes.size());
    for (std::size_t i = 0; i < n; ++i) {
        Transform* node = nodes[i].node.get();
        if (!node) continue;
        const AnimationTrack& track = clip.tracks[i];
        if (track.property == AnimationTrack::Property::LocalEulerAngles && !track.rotations.made) MakeRotations(track);
        if (!track.still.known) MakeStill(track);
        // Needs neither key search nor blend. A constant track has at least one key, so front() is
        // valid below.
        if (track.still.constant) {
            if (track.property == AnimationTrack::Property::LocalEulerAngles) {
                const auto& r = track.rotations;
                node->setLocalRotation(Inside(r.times, r.keys.size(), t) ? track.still.insideRotation : r.keys.front());
            } else {
                const std::size_t keys = std::min(track.times.size(), track.values.size());
                const Vector3 v = Inside(track.times, keys, t) ? track.still.inside : track.values.front();
                if (track.property == AnimationTrack::Property::LocalPosition) node->setLocalPosition(v);
                else node->setLocalScale(v);
            }
            continue;
        }
        std::size_t& key = nodes[i].key;
        switch (track.property) {
            case AnimationTrack::Property::LocalPosition:
                node->setLocalPosition(Sample(track, t, key));
                break;
            case AnimationTrack::Property::LocalEulerAngles:
                if (!track.rotations.made) MakeRotations(track);
                node->setLocalRotation(SampleRotation(track.rotations, t, key));
                break;
            case AnimationTrack::Property::LocalScale:
                node->setLocalScale(Sample(track, t, key));
                break;
        }
    }
}

// Called only when no pose is owed yet, so a node isn't asked twice to wait for the same one.
void DeferredPose::OweToNodes() {
    owed_ = true;
    for (BoundTrack& b : *nodes_)
        if (Transform* node = b.node.get()) node->OwePose(this);
}

void DeferredPose::Release() {
    if (!owed_) return;
    owed_ = false;
    for (BoundTrack& b : *nodes_)
        if (Transform* node = b.node.get()) node->ReleasePose(this);
}

void DeferredPose::Write() {
    if (!owed_) return;
    // Must come before posing: setting a node that still waits for this pose would call back into
    // Write.
    Release();
    PoseTracks(*clip_, time_, *nodes_);
}

bool SendToBehaviours(GameObject& target, std::string_view name) {
    bool any = false;
    // Index loop: a receiver may add components to its object.
    for (std::size_t i = 0; i < target.components().size(); ++i) {
        auto* b = target.components()[i]->AsBehaviour();
        if (!b) continue;
        int m = b->FindMethod(name);
        if (m < 0) continue;
        any = true;
        b->CallMethodAt(m);
    }
    return any;
}

namespace {
// Stores the receivers of all events in one flat list with offsets: events with 2, 0 and 1
// receivers give first = 0, 2, 2, 3, so the second event has an empty range.
void Resolve(const AnimationClip& clip, GameObject& target, EventReceivers& r) {
    r.clip = &clip;
    r.componentsVersion = GameObject::componentsVersion();
    r.methodsVersion = Behaviour::methodsVersion();
    r.calls.clear();
    r.first.clear();
    for (const AnimationEvent& e : clip.events) {
        r.first.push_back(static_cast<std::uint32_t>(r.calls.size()));
        for (const auto& component : target.components()) {
            Behaviour* b = component->AsBehaviour();
            if (!b) continue;
            const int m = b->FindMethod(e.function);
            if (m >= 0) r.calls.push_back({b, b->handle(), m});
        }
    }
    // The closing offset lets the last event read first[index + 1] like the others.
    r.first.push_back(static_cast<std::uint32_t>(r.calls.size()));
}

// The cached form of SendToBehaviours for event `index`.
bool CallReceivers(const AnimationClip& clip, std::size_t index, GameObject& target, EventReceivers& r) {
    if (r.clip != &clip || r.componentsVersion != GameObject::componentsVersion() ||
        r.methodsVersion != Behaviour::methodsVersion())
        Resolve(clip, target, r);
    const std::uint32_t begin = r.first[index], end = r.first[index + 1];
    for (std::uint32_t k = begin; k < end; ++k) {
        // By value: a receiver may change the object, and with it the cache.
        const EventReceivers::Call call = r.calls[k];
        // An earlier receiver may have destroyed this behaviour, so the handle is checked before
        // the pointer is used.
        if (Object::IsLive(call.handle)) call.behaviour->CallMethodAt(call.method);
        if (r.clip != &clip) break;  // made again for another clip meanwhile: the rest is stale
    }
    // Tells whether receivers were found, not whether each was called.
    return end > begin;
}
}  // namespace

// Goes through events in the clip's list order, not by time. Returns false as soon as still does,
// leaving the remaining events undelivered.
bool DeliverEvents(const AnimationClip& clip, float from, float to, bool includeFrom, const EventSink& sink,
                   bool (*still)(void*), void* ctx) {
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        const AnimationEvent& e = clip.events[i];
        // The end is included and the start normally isn't, so steps 0.2 to 0.5 and 0.5 to 0.8
        // fire an event at 0.5 once, in the first.
        bool passed = (e.time > from || (includeFrom && e.time >= from)) && e.time <= to;
        if (!passed) continue;
        if (!sink.target) continue;
        const bool received = sink.receivers ? CallReceivers(clip, i, *sink.target, *sink.receivers)
                                             : SendToBehaviours(*sink.target, e.function);
        if (!received && sink.warned && !*sink.warned) {
            *sink.warned = true;
            Log::Error("Animation event '" + e.function + "' of clip '" + clip.name + "' on '" + sink.target->name() +
                       "' has no receiver");
        }
        if (!still(ctx)) return false;
    }
    return true;
}

}  // namespace engine::detail
