/*
 * Turns an animation document into a library of clips and controllers, gathering faults as it goes
 * instead of stopping at the first. LoadAnimationFile and ParseAnimations both lead to
 * ReadAnimations, which reads the clips before the controllers, because a controller's states look
 * their clips up in the library. The readers share one ErrorSink, and FaultScope compares its
 * count before and after an entry to decide whether the entry is kept. A single fault anywhere
 * empties the library, so a caller gets either the whole content or the list of faults.
 */
#include "content/animation_loader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "content/content_files.h"
#include "content/json_reader.h"

#include "core/game_types.h"
#include "platform/number_text.h"

namespace outpost::content {
namespace {

// The values of "AnimState" the game sets, as its enumerations name them.
template <class E>
constexpr auto AnimStateNames() {
    // Converting the values to int gives both enumerations the same element type, so AnimStateEnum
    // can return either table as one kind of span.
    std::array<AnimStateName, EnumValues<E>::entries.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {EnumValues<E>::entries[i].name, static_cast<int>(EnumValues<E>::entries[i].value)};
    return out;
}
constexpr auto kAnimationType = AnimStateNames<AnimationType>();
constexpr auto kAnimationSoldier = AnimStateNames<AnimationSoldier>();

// Ten minutes is longer than any move a figure makes; a longer clip is a typo.
constexpr float kMaxClipLength = 600.0f;
// Node poses stay within a figure's reach: offsets in units, angles in degrees, scale factors.
constexpr float kMaxPosition = 1000.0f, kMaxEuler = 3600.0f, kMaxScale = 1000.0f;

std::string Number(double v) { return engine::FormatNumber(v); }

// Accepts ASCII letters and underscores anywhere and digits after the first character: Shot3
// passes, 3Shot and an empty string do not.
bool IsIdentifier(std::string_view s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

// Counts the faults added while one entry is read, so that a faulty entry is left out.
class FaultScope {
  public:
    // Faults added by nested readers count as well, so scopes can nest: a faulty event is left out
    // of its clip and also makes the clip itself faulty.
    explicit FaultScope(ErrorSink& sink) : sink_(sink), before_(sink.count()) {}
    bool clean() const { return sink_.count() == before_; }

  private:
    ErrorSink& sink_;
    std::size_t before_;
};

// A time of the clip: a number within 0..length (`length` infinite while the length is faulty).
std::optional<float> ReadClipTime(const Json& v, const std::string& path, float length, ErrorSink& sink) {
    std::optional<float> t = ReadFloat(v, path, AnyNumber(), sink);
    // Both ends are allowed, so an event may sit exactly at 0 or at the clip's last moment. With
    // an infinite length only negative times are refused.
    if (t && (*t < 0.0f || *t > length)) {
        sink.Add(path, "time " + Number(*t) + " is outside 0.." + Number(length) + " (the clip's length)");
        return std::nullopt;
    }
    return t;
}

// Appends the sound events to the clip and then sorts them. The sort is stable, so events at the
// same time keep the order in which they were listed.
void ReadEvents(ObjectReader& c, float length, engine::AnimationClip& clip) {
    ErrorSink& sink = c.sink();
    c.Array("events", false, 0, [&](const Json& v, const std::string& at, std::size_t) {
        FaultScope scope(sink);
        ObjectReader e(v, at, sink);
        if (!e.ok()) return;
        engine::AnimationEvent ev;
        // A faulty time becomes 0 only to let the rest of the entry be checked; its fault makes
        // the scope unclean, so that 0 never reaches the clip.
        if (const Json* time = e.Raw("time"))
            ev.time = ReadClipTime(*time, e.PathOf("time"), length, sink).value_or(0.0f);
        else sink.Add(e.PathOf("time"), "is missing (expected a time within the clip)");
        ev.function = e.String("function");
        if (!ev.function.empty() && !IsIdentifier(ev.function))
            sink.Add(e.PathOf("function"), "'" + ev.function + "' is not a method name");
        e.ReportUnknownKeys();
        if (scope.clean()) clip.events.push_back(std::move(ev));
    });
    // Playback walks events in time order; designers may list them in any order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const engine::AnimationEvent& a, const engine::AnimationEvent& b) { return a.time < b.time; });
}

// Fills the track as far as it can and returns true only if nothing in it was faulty. After false
// the track may be half filled, and the caller must drop it.
bool ReadTrack(const Json& v, const std::string& at, float length, engine::AnimationTrack& track, ErrorSink& sink) {
    FaultScope scope(sink);
    ObjectReader t(v, at, sink);
    if (!t.ok()) return false;
    if (const Json* node = t.Raw("node")) track.node = ReadString(*node, t.PathOf("node"), sink, true).value_or("");
    else sink.Add(t.PathOf("node"), "is missing (expected a child's name, or \"\" for the object itself)");
    using P = engine::AnimationTrack::Property;
    // Starts at the widest of the three limits, so that with a missing or unknown property the
    // values are not also reported for breaking a range that may not be theirs.
    float limit = kMaxEuler;
    if (const Json* prop = t.Raw("property")) {
        if (auto p = ReadString(*prop, t.PathOf("property"), sink)) {
            if (*p == "position") track.property = P::LocalPosition, limit = kMaxPosition;
            else if (*p == "euler") track.property = P::LocalEulerAngles, limit = kMaxEuler;
            else if (*p == "scale") track.property = P::LocalScale, limit = kMaxScale;
            else sink.Add(t.PathOf("property"), "unknown node property '" + *p + "' (position, euler or scale)");
        }
    } else {
        sink.Add(t.PathOf("property"), "is missing (expected position, euler or scale)");
    }
    // Keeps the count that Array returns for the comparison with the values below; track.times
    // lacks the faulty times and could make equal lists look unequal.
    const std::size_t times = t.Array("times", true, 1, [&](const Json& tv, const std::string& path, std::size_t) {
        std::optional<float> time = ReadClipTime(tv, path, length, sink);
        if (!time) return;
        // Equal times are refused too: in 0, 0.5, 0.5 the third is reported.
        if (!track.times.empty() && *time <= track.times.back())
            sink.Add(path, "time " + Number(*time) + " does not come after the time before it (" +
                               Number(track.times.back()) + "); times must ascend");
        // A time out of order is still stored and becomes the one the next is compared with. In 0,
        // 2, 1, 1.5 only the 1 is reported, because 1.5 comes after 1.
        track.times.push_back(*time);
    });
    const std::size_t values = t.Array("values", true, 0, [&](const Json& vv, const std::string& path, std::size_t) {
        // A faulty value is replaced by zero rather than skipped; its fault already keeps the
        // track out of the clip.
        track.values.push_back(ReadVec3(vv, path, sink, Between(-limit, limit)).value_or(engine::Vector3(0.0f)));
    });
    // The lengths are compared only when both members are lists, so a missing or mistyped one does
    // not cause a second fault about the counts. Has comes before Raw because Raw gives null for
    // an absent member.
    const bool bothLists =
        t.Has("times") && t.Raw("times")->is_array() && t.Has("values") && t.Raw("values")->is_array();
    if (bothLists && values != times)
        sink.Add(t.PathOf("values"), "has " + std::to_string(values) + " values for " + std::to_string(times) +
                                         " times; each time needs one value");
    t.ReportUnknownKeys();
    return scope.clean();
}

// The reverse of the names ReadTrack accepts, used in messages; a new property needs its name in
// both places.
std::string PropertyName(engine::AnimationTrack::Property p) {
    switch (p) {
        case engine::AnimationTrack::Property::LocalPosition:
            return "position";
        case engine::AnimationTrack::Property::LocalEulerAngles:
            return "euler";
        case engine::AnimationTrack::Property::LocalScale:
            return "scale";
    }
    return "?";
}

// Returns null if anything in the clip is faulty, yet reads on to the end so that all its faults
// are reported in one go.
std::shared_ptr<engine::AnimationClip> ReadClip(const Json& v, const std::string& at, ErrorSink& sink) {
    FaultScope scope(sink);
    ObjectReader c(v, at, sink);
    if (!c.ok()) return nullptr;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = c.String("name");
    // Taken just before the length is read, so the comparison below sees faults of the length
    // alone and not one of the name.
    const std::size_t beforeLength = sink.count();
    clip->length = c.Float("length", {0.0, kMaxClipLength, true, false}, 0.0f);
    // Without a valid length, times cannot be checked against it; they are still checked otherwise.
    const float limit = sink.count() == beforeLength ? clip->length : INFINITY;
    // An absent member keeps the value a new clip starts with.
    clip->loop = c.OptBool("loop").value_or(clip->loop);
    ReadEvents(c, limit, *clip);
    c.Array("tracks", false, 0, [&](const Json& tv, const std::string& trackAt, std::size_t) {
        engine::AnimationTrack track;
        if (!ReadTrack(tv, trackAt, limit, track, sink)) return;
        // Node and property together identify a track: one node may have a position track and an
        // euler track, but not two euler tracks.
        for (const engine::AnimationTrack& other : clip->tracks)
            if (other.node == track.node && other.property == track.property) {
                sink.Add(trackAt, "a second " + PropertyName(track.property) + " track for node '" + track.node +
                                      "'; one track per node and property");
                return;
            }
        clip->tracks.push_back(std::move(track));
    });
    c.ReportUnknownKeys();
    return scope.clean() ? clip : nullptr;
}

// Returns null if the controller has a fault, or if one of its states names a clip that was itself
// faulty. The second case adds no fault of its own, since the clip's are listed already. The clips
// must have been read before, as lib and badClips together tell a faulty clip from an unknown one.
std::shared_ptr<engine::AnimatorController> ReadController(const Json& v, const std::string& at,
                                                           const AnimationLibrary& lib,
                                                           const std::set<std::string, std::less<>>& badClips,
                                                           ErrorSink& sink) {
    FaultScope scope(sink);
    ObjectReader c(v, at, sink);
    if (!c.ok()) return nullptr;
    auto ctrl = std::make_shared<engine::AnimatorController>();
    ctrl->name = c.String("name");

    std::span<const AnimStateName> names;
    std::string enumName;
    if (auto e = c.OptString("enum")) {
        enumName = *e;
        // An unknown enumeration leaves names empty, which also switches off the checks against it
        // below, so the mistake is reported once and not again for each state.
        names = AnimStateEnum(enumName);
        if (names.empty())
            sink.Add(c.PathOf("enum"), "unknown enumeration '" + enumName + "' (AnimationType or AnimationSoldier)");
    }

    int firstValue = 0;
    bool haveFirst = false, usesFaultyClip = false;
    std::map<int, std::string> seenAt;
    const std::string statesPath = c.PathOf("states");
    const bool haveStates = c.Has("states");
    c.Array("states", true, 1, [&](const Json& sv, const std::string& stateAt, std::size_t) {
        FaultScope stateScope(sink);
        ObjectReader s(sv, stateAt, sink);
        if (!s.ok()) return;
        const std::optional<std::int32_t> value =
            s.Has("value") ? ReadInt(*s.Raw("value"), s.PathOf("value"), AnyInt(), sink) : std::nullopt;
        if (!s.Has("value")) sink.Add(s.PathOf("value"), "is missing (expected an integer)");
        // The 0 only fills in for a missing or faulty value in the clip message below. The checks
        // on the value are skipped without one, and such a state is not stored.
        const int number = value.value_or(0);
        if (value) {
            if (auto seen = seenAt.find(number); seen != seenAt.end())
                sink.Add(s.PathOf("value"),
                         "duplicate state value " + std::to_string(number) + " (first at " + seen->second + ")");
            else seenAt.emplace(number, s.PathOf("value"));
            // The first readable value becomes the default state when the controller names none.
            if (!haveFirst) firstValue = number, haveFirst = true;
        }
        // The label is optional and is only a cross-check: it must be a name of the enumeration
        // and carry the same number as the value beside it.
        if (auto label = s.OptString("state"); label && !names.empty() && value) {
            auto it =
                std::find_if(names.begin(), names.end(), [&](const AnimStateName& n) { return n.name == *label; });
            if (it == names.end()) sink.Add(s.PathOf("state"), "'" + *label + "' is not a value of " + enumName);
            else if (it->value != number)
                sink.Add(s.PathOf("value"), enumName + " '" + *label + "' is " + std::to_string(it->value) + ", not " +
                                                std::to_string(number));
        }
        if (!names.empty() && value &&
            std::none_of(names.begin(), names.end(), [&](const AnimStateName& n) { return n.value == number; }))
            sink.Add(s.PathOf("value"), std::to_string(number) + " is not a value of " + enumName);
        const std::string clipName = s.String("clip");
        if (!clipName.empty()) {
            if (engine::ClipPtr found = lib.FindClip(clipName)) {
                // A duplicate value has made the scope unclean by now, so the clip of the first
                // state with that value is not overwritten.
                if (stateScope.clean()) ctrl->states[number] = found;
            } else if (badClips.count(clipName) == 0) {
                // A clip that is there but faulty has been reported already.
                sink.Add(s.PathOf("clip"),
                         "state " + std::to_string(number) + " refers to unknown clip '" + clipName + "'");
            } else {
                usesFaultyClip = true;  // left out with its clip, whose faults are listed already
            }
        }
        s.ReportUnknownKeys();
    });
    // With no states member these checks are skipped; otherwise each name of the enumeration would
    // be reported as lacking a state.
    if (haveStates) {
        // Looks in seenAt rather than in ctrl->states, so a state left out because of its clip is
        // not reported as missing as well. Without an enumeration names is empty and nothing is
        // required.
        for (const AnimStateName& n : names)
            if (seenAt.count(n.value) == 0)
                sink.Add(statesPath, "no state for " + enumName + " '" + std::string(n.name) + "' (" +
                                         std::to_string(n.value) + ")");
        ctrl->defaultState = firstValue;
        if (auto d = c.OptInt("default", AnyInt())) {
            // Checked against seenAt for the same reason: a default whose state has a faulty clip
            // still counts as one of the states.
            if (seenAt.count(*d) == 0)
                sink.Add(c.PathOf("default"), "default state " + std::to_string(*d) + " is not one of the states");
            else ctrl->defaultState = *d;
        }
    }
    c.ReportUnknownKeys();
    return scope.clean() && !usesFaultyClip ? ctrl : nullptr;
}

// The "name" of a list entry, whether or not the entry was sound.
std::string NameOf(const Json& entry) {
    if (!entry.is_object()) return {};
    auto it = entry.find("name");
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Gives null for a name the library lacks, which ReadController relies on to notice a bad
// reference.
engine::ClipPtr AnimationLibrary::FindClip(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

engine::ControllerPtr AnimationLibrary::FindController(std::string_view name) const {
    auto it = controllers.find(name);
    return it == controllers.end() ? nullptr : it->second;
}

// One fault to a line, in the order found; empty when the load had no faults.
std::string AnimationLoadResult::Report() const {
    std::string out;
    for (const ContentError& f : faults) out += f.ToString() + "\n";
    return out;
}

// The span views constants that last for the whole run, so it may be kept. An empty span means the
// name is unknown.
std::span<const AnimStateName> AnimStateEnum(std::string_view enumName) {
    if (enumName == "AnimationType") return kAnimationType;
    if (enumName == "AnimationSoldier") return kAnimationSoldier;
    return {};
}

AnimationLibrary ReadAnimations(const Json& doc, ErrorSink& sink) {
    // The sink may already hold faults from its owner; only those added after this point empty the
    // library.
    const std::size_t before = sink.count();
    ObjectReader root(doc, "", sink);
    if (!root.ok()) return {};

    AnimationLibrary lib;
    std::set<std::string, std::less<>>
        badClips;  // names of clips that failed, so references to them are not reported twice
    std::map<std::string, std::string, std::less<>> clipAt;
    root.Array("clips", true, 0, [&](const Json& v, const std::string& at, std::size_t) {
        std::shared_ptr<engine::AnimationClip> clip = ReadClip(v, at, sink);
        const std::string name = clip ? clip->name : NameOf(v);
        if (name.empty()) return;
        // The first entry with a name claims it, even when it is faulty. If a faulty Run is
        // followed by a sound Run, the second is reported as a duplicate and not stored, and Run
        // stays among the bad clips.
        if (auto seen = clipAt.find(name); seen != clipAt.end()) {
            sink.Add(ChildPath(at, "name"), "duplicate clip name '" + name + "' (first at " + seen->second + ")");
            return;
        }
        clipAt.emplace(name, ChildPath(at, "name"));
        // The name was copied out above, so moving the clip into the library does not disturb the
        // key.
        if (clip) lib.clips.emplace(name, std::move(clip));
        else badClips.insert(name);
    });
    std::map<std::string, std::string, std::less<>> ctrlAt;
    root.Array("controllers", true, 0, [&](const Json& v, const std::string& at, std::size_t) {
        // Relies on the clip list having been read completely, so a controller may name any clip
        // whatever the order within that list.
        std::shared_ptr<engine::AnimatorController> ctrl = ReadController(v, at, lib, badClips, sink);
        const std::string name = ctrl ? ctrl->name : NameOf(v);
        if (name.empty()) return;
        if (auto seen = ctrlAt.find(name); seen != ctrlAt.end()) {
            sink.Add(ChildPath(at, "name"), "duplicate controller name '" + name + "' (first at " + seen->second + ")");
            return;
        }
        ctrlAt.emplace(name, ChildPath(at, "name"));
        if (ctrl) lib.controllers.emplace(name, std::move(ctrl));
    });
    root.ReportUnknownKeys();
    // Discards even the sound entries, so no caller works with a library that has gaps.
    if (sink.count() != before) return {};
    return lib;
}

AnimationLoadResult ParseAnimations(std::string_view text, std::string_view file) {
    AnimationLoadResult result;
    // The sink writes into result.faults, so the result carries the faults on each way out,
    // including the early return for text that does not parse.
    ErrorSink sink(std::string(file), result.faults);
    std::optional<Json> doc = ParseJsonText(text, sink);
    if (!doc) return result;
    result.library = ReadAnimations(*doc, sink);
    return result;
}

AnimationLoadResult LoadAnimationFile(const std::string& path) {
    AnimationLoadResult result;
    // Faults name the file by its display path, while the reading itself uses the path as given.
    ErrorSink sink(DisplayPath(path), result.faults);
    std::optional<Json> doc = ReadJsonFile(path, sink);
    if (!doc) return result;
    result.library = ReadAnimations(*doc, sink);
    return result;
}

}  // namespace outpost::content
