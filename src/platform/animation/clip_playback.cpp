#include "platform/animation/clip_playback.h"

#include <algorithm>
#include <string>

#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace engine::detail {

void BindTracks(const AnimationClip& clip, GameObject& root, std::vector<Ref<Transform>>& nodes) {
    nodes.resize(clip.tracks.size());
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        GameObject* node = track.node.empty() ? &root : root.FindChild(track.node);
        if (!node)
            Log::Warning("Animation clip '" + clip.name + "' on '" + root.name() + "': no child node '" +
                         track.node + "'; its track is skipped");
        nodes[i] = node ? &node->transform() : nullptr;
    }
}

namespace {
Vector3 Sample(const AnimationTrack& track, float t) {
    const std::size_t n = std::min(track.times.size(), track.values.size());
    if (n == 0) return Vector3(0.0f);
    if (n == 1 || t <= track.times[0]) return track.values[0];
    if (t >= track.times[n - 1]) return track.values[n - 1];
    auto it = std::upper_bound(track.times.begin(), track.times.begin() + static_cast<std::ptrdiff_t>(n), t);
    std::size_t hi = static_cast<std::size_t>(it - track.times.begin());
    std::size_t lo = hi - 1;
    float span = track.times[hi] - track.times[lo];
    float f = span > 0.0f ? (t - track.times[lo]) / span : 1.0f;
    return track.values[lo] + (track.values[hi] - track.values[lo]) * f;
}
}  // namespace

void PoseTracks(const AnimationClip& clip, float t, const std::vector<Ref<Transform>>& nodes) {
    const std::size_t n = std::min(clip.tracks.size(), nodes.size());
    for (std::size_t i = 0; i < n; ++i) {
        Transform* node = nodes[i].get();
        if (!node) continue;
        const AnimationTrack& track = clip.tracks[i];
        Vector3 v = Sample(track, t);
        switch (track.property) {
            case AnimationTrack::Property::LocalPosition: node->setLocalPosition(v); break;
            case AnimationTrack::Property::LocalEulerAngles: node->setLocalRotation(Euler(v)); break;
            case AnimationTrack::Property::LocalScale: node->setLocalScale(v); break;
        }
    }
}

bool SendToBehaviours(GameObject& target, std::string_view name) {
    bool any = false;
    // Index loop: a receiver may add components to its object.
    for (std::size_t i = 0; i < target.components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(target.components()[i].get());
        if (!b) continue;
        int m = b->FindMethod(name);
        if (m < 0) continue;
        any = true;
        b->CallMethodAt(m);
    }
    return any;
}

bool DeliverEvents(const AnimationClip& clip, float from, float to, bool includeFrom, const EventSink& sink,
                   bool (*still)(void*), void* ctx) {
    for (const AnimationEvent& e : clip.events) {
        bool passed = (e.time > from || (includeFrom && e.time >= from)) && e.time <= to;
        if (!passed) continue;
        if (!sink.target) continue;
        if (!SendToBehaviours(*sink.target, e.function) && sink.warned && !*sink.warned) {
            *sink.warned = true;
            Log::Error("Animation event '" + e.function + "' of clip '" + clip.name + "' on '" +
                       sink.target->name() + "' has no receiver");
        }
        if (!still(ctx)) return false;
    }
    return true;
}

}  // namespace engine::detail
