#include "content/animation_loader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/game_types.h"

namespace outpost::content {
namespace {

using Json = nlohmann::json;

// The values of "AnimState" the game sets, as its enumerations name them.
template <class E>
constexpr auto AnimStateNames() {
    std::array<AnimStateName, EnumValues<E>::entries.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {EnumValues<E>::entries[i].name, static_cast<int>(EnumValues<E>::entries[i].value)};
    return out;
}
constexpr auto kAnimationType = AnimStateNames<AnimationType>();
constexpr auto kAnimationSoldier = AnimStateNames<AnimationSoldier>();

std::string Child(const std::string& parent, std::string_view key) {
    std::string out = parent + "/";
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}
std::string Child(const std::string& parent, std::size_t index) { return parent + "/" + std::to_string(index); }

// A value as it stands in the file, kept short for messages.
std::string Shown(const Json& v) {
    switch (v.type()) {
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::null: return "null";
        default: break;
    }
    std::string s = v.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

std::string Number(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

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

class Reader {
public:
    Reader(std::string file, std::vector<AnimationFault>& faults) : file_(std::move(file)), faults_(faults) {}

    void Fault(const std::string& path, std::string message) {
        faults_.push_back({file_, path, std::move(message)});
    }

    // The object at `path`, or null after reporting what it is instead.
    const Json* Object(const Json& v, const std::string& path) {
        if (v.is_object()) return &v;
        Fault(path, "must be an object, got " + Shown(v));
        return nullptr;
    }

    // Reports keys other than `known`.
    void OnlyKeys(const Json& obj, const std::string& path, std::initializer_list<std::string_view> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
            std::string list;
            for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            Fault(Child(path, it.key()), "unknown field '" + it.key() + "' (known: " + list + ")");
        }
    }

    // A member that must be there.
    const Json* Required(const Json& obj, const std::string& path, std::string_view key) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            Fault(Child(path, key), "missing field '" + std::string(key) + "'");
            return nullptr;
        }
        return &*it;
    }
    const Json* Optional(const Json& obj, std::string_view key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    bool String(const Json& v, const std::string& path, std::string& out, bool allowEmpty = false) {
        if (!v.is_string()) {
            Fault(path, "must be a string, got " + Shown(v));
            return false;
        }
        out = v.get<std::string>();
        if (!allowEmpty && out.empty()) {
            Fault(path, "must not be empty");
            return false;
        }
        return true;
    }

    bool Float(const Json& v, const std::string& path, float& out) {
        if (!v.is_number()) {
            Fault(path, "must be a number, got " + Shown(v));
            return false;
        }
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e30) {
            Fault(path, "must be a finite number, got " + Shown(v));
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    bool Int(const Json& v, const std::string& path, int& out) {
        if (!v.is_number_integer()) {
            Fault(path, "must be an integer, got " + Shown(v));
            return false;
        }
        if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)
                                   : (v.get<std::int64_t>() < INT32_MIN || v.get<std::int64_t>() > INT32_MAX)) {
            Fault(path, "must be a 32-bit integer, got " + Shown(v));
            return false;
        }
        out = static_cast<int>(v.get<std::int64_t>());
        return true;
    }

    bool Bool(const Json& v, const std::string& path, bool& out) {
        if (!v.is_boolean()) {
            Fault(path, "must be true or false, got " + Shown(v));
            return false;
        }
        out = v.get<bool>();
        return true;
    }

    const Json* Array(const Json& v, const std::string& path) {
        if (v.is_array()) return &v;
        Fault(path, "must be an array, got " + Shown(v));
        return nullptr;
    }

    bool Vector(const Json& v, const std::string& path, engine::Vector3& out) {
        if (!v.is_array() || v.size() != 3) {
            Fault(path, "must be an array of three numbers [x, y, z], got " + Shown(v));
            return false;
        }
        bool ok = true;
        for (std::size_t i = 0; i < 3; ++i) ok = Float(v[i], Child(path, i), out[static_cast<int>(i)]) && ok;
        return ok;
    }

private:
    std::string file_;
    std::vector<AnimationFault>& faults_;
};

bool ReadEvents(Reader& r, const Json& list, const std::string& path, float length, engine::AnimationClip& clip) {
    bool ok = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Child(path, i);
        const Json* e = r.Object(list[i], at);
        if (!e) {
            ok = false;
            continue;
        }
        r.OnlyKeys(*e, at, {"time", "function"});
        engine::AnimationEvent ev;
        const Json* time = r.Required(*e, at, "time");
        const Json* fn = r.Required(*e, at, "function");
        bool good = time && fn;
        if (time && r.Float(*time, Child(at, "time"), ev.time)) {
            if (ev.time < 0.0f || ev.time > length) {
                r.Fault(Child(at, "time"), "time " + Number(ev.time) + " is outside 0.." + Number(length) +
                                               " (the clip's length)");
                good = false;
            }
        } else {
            good = false;
        }
        if (fn && r.String(*fn, Child(at, "function"), ev.function)) {
            if (!IsIdentifier(ev.function)) {
                r.Fault(Child(at, "function"), "'" + ev.function + "' is not a method name");
                good = false;
            }
        } else {
            good = false;
        }
        if (good) clip.events.push_back(std::move(ev));
        ok = ok && good;
    }
    // Playback walks events in time order; designers may list them in any order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const engine::AnimationEvent& a, const engine::AnimationEvent& b) { return a.time < b.time; });
    return ok;
}

bool ReadTrack(Reader& r, const Json& v, const std::string& at, float length, engine::AnimationTrack& track) {
    const Json* t = r.Object(v, at);
    if (!t) return false;
    r.OnlyKeys(*t, at, {"node", "property", "times", "values"});
    bool ok = true;
    const Json* node = r.Required(*t, at, "node");
    const Json* prop = r.Required(*t, at, "property");
    const Json* times = r.Required(*t, at, "times");
    const Json* values = r.Required(*t, at, "values");
    ok = node && prop && times && values;
    if (node && !r.String(*node, Child(at, "node"), track.node, true)) ok = false;
    if (prop) {
        std::string p;
        if (r.String(*prop, Child(at, "property"), p)) {
            using P = engine::AnimationTrack::Property;
            if (p == "position") track.property = P::LocalPosition;
            else if (p == "euler") track.property = P::LocalEulerAngles;
            else if (p == "scale") track.property = P::LocalScale;
            else {
                r.Fault(Child(at, "property"), "unknown node property '" + p + "' (position, euler or scale)");
                ok = false;
            }
        } else {
            ok = false;
        }
    }
    const Json* timeList = times ? r.Array(*times, Child(at, "times")) : nullptr;
    const Json* valueList = values ? r.Array(*values, Child(at, "values")) : nullptr;
    if (timeList) {
        const std::string tp = Child(at, "times");
        if (timeList->empty()) {
            r.Fault(tp, "must hold at least one time");
            ok = false;
        }
        for (std::size_t i = 0; i < timeList->size(); ++i) {
            float time = 0.0f;
            if (!r.Float((*timeList)[i], Child(tp, i), time)) {
                ok = false;
                continue;
            }
            if (time < 0.0f || time > length) {
                r.Fault(Child(tp, i), "time " + Number(time) + " is outside 0.." + Number(length) + " (the clip's length)");
                ok = false;
            } else if (!track.times.empty() && time <= track.times.back()) {
                r.Fault(Child(tp, i), "time " + Number(time) + " does not come after the time before it (" +
                                          Number(track.times.back()) + "); times must ascend");
                ok = false;
            }
            track.times.push_back(time);
        }
    } else {
        ok = false;
    }
    if (valueList) {
        const std::string vp = Child(at, "values");
        for (std::size_t i = 0; i < valueList->size(); ++i) {
            engine::Vector3 value(0.0f);
            if (!r.Vector((*valueList)[i], Child(vp, i), value)) ok = false;
            track.values.push_back(value);
        }
        if (timeList && valueList->size() != timeList->size()) {
            r.Fault(vp, "has " + std::to_string(valueList->size()) + " values for " + std::to_string(timeList->size()) +
                            " times; each time needs one value");
            ok = false;
        }
    } else {
        ok = false;
    }
    return ok;
}

std::string PropertyName(engine::AnimationTrack::Property p) {
    switch (p) {
        case engine::AnimationTrack::Property::LocalPosition: return "position";
        case engine::AnimationTrack::Property::LocalEulerAngles: return "euler";
        case engine::AnimationTrack::Property::LocalScale: return "scale";
    }
    return "?";
}

std::shared_ptr<engine::AnimationClip> ReadClip(Reader& r, const Json& v, const std::string& at) {
    const Json* c = r.Object(v, at);
    if (!c) return nullptr;
    r.OnlyKeys(*c, at, {"name", "length", "loop", "events", "tracks"});
    auto clip = std::make_shared<engine::AnimationClip>();
    bool ok = true;
    const Json* name = r.Required(*c, at, "name");
    if (!name || !r.String(*name, Child(at, "name"), clip->name)) ok = false;
    const Json* length = r.Required(*c, at, "length");
    bool lengthOk = length && r.Float(*length, Child(at, "length"), clip->length);
    if (lengthOk && !(clip->length > 0.0f)) {
        r.Fault(Child(at, "length"), "length must be above 0 seconds, got " + Shown(*length));
        lengthOk = false;
    }
    ok = ok && lengthOk;
    if (const Json* loop = r.Optional(*c, "loop"); loop && !r.Bool(*loop, Child(at, "loop"), clip->loop)) ok = false;
    // Without a valid length, times cannot be checked against it; they are still checked otherwise.
    const float limit = lengthOk ? clip->length : INFINITY;
    if (const Json* events = r.Optional(*c, "events")) {
        const std::string ep = Child(at, "events");
        if (const Json* list = r.Array(*events, ep)) ok = ReadEvents(r, *list, ep, limit, *clip) && ok;
        else ok = false;
    }
    if (const Json* tracks = r.Optional(*c, "tracks")) {
        const std::string tp = Child(at, "tracks");
        if (const Json* list = r.Array(*tracks, tp)) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                engine::AnimationTrack track;
                const std::string trackAt = Child(tp, i);
                if (!ReadTrack(r, (*list)[i], trackAt, limit, track)) {
                    ok = false;
                    continue;
                }
                for (const engine::AnimationTrack& other : clip->tracks)
                    if (other.node == track.node && other.property == track.property) {
                        r.Fault(trackAt, "a second " + PropertyName(track.property) + " track for node '" + track.node +
                                             "'; one track per node and property");
                        ok = false;
                    }
                clip->tracks.push_back(std::move(track));
            }
        } else {
            ok = false;
        }
    }
    return ok ? clip : nullptr;
}

std::shared_ptr<engine::AnimatorController> ReadController(Reader& r, const Json& v, const std::string& at,
                                                           const AnimationLibrary& lib,
                                                           const std::set<std::string, std::less<>>& badClips) {
    const Json* c = r.Object(v, at);
    if (!c) return nullptr;
    r.OnlyKeys(*c, at, {"name", "enum", "default", "states"});
    auto ctrl = std::make_shared<engine::AnimatorController>();
    bool ok = true;
    const Json* name = r.Required(*c, at, "name");
    if (!name || !r.String(*name, Child(at, "name"), ctrl->name)) ok = false;

    std::span<const AnimStateName> names;
    std::string enumName;
    if (const Json* e = r.Optional(*c, "enum")) {
        if (r.String(*e, Child(at, "enum"), enumName)) {
            names = AnimStateEnum(enumName);
            if (names.empty()) {
                r.Fault(Child(at, "enum"), "unknown enumeration '" + enumName + "' (AnimationType or AnimationSoldier)");
                ok = false;
            }
        } else {
            ok = false;
        }
    }

    const Json* states = r.Required(*c, at, "states");
    const Json* list = states ? r.Array(*states, Child(at, "states")) : nullptr;
    int firstValue = 0;
    bool haveFirst = false;
    if (list) {
        const std::string sp = Child(at, "states");
        if (list->empty()) {
            r.Fault(sp, "must hold at least one state");
            ok = false;
        }
        std::map<int, std::string> seenAt;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string stateAt = Child(sp, i);
            const Json* s = r.Object((*list)[i], stateAt);
            if (!s) {
                ok = false;
                continue;
            }
            r.OnlyKeys(*s, stateAt, {"state", "value", "clip"});
            const Json* value = r.Required(*s, stateAt, "value");
            const Json* clip = r.Required(*s, stateAt, "clip");
            int number = 0;
            bool good = value && clip;
            if (value && !r.Int(*value, Child(stateAt, "value"), number)) good = false;
            if (value && good) {
                if (auto seen = seenAt.find(number); seen != seenAt.end()) {
                    r.Fault(Child(stateAt, "value"), "duplicate state value " + std::to_string(number) + " (first at " +
                                                         seen->second + ")");
                    good = false;
                } else {
                    seenAt.emplace(number, Child(stateAt, "value"));
                }
                if (!haveFirst) {
                    firstValue = number;
                    haveFirst = true;
                }
            }
            if (const Json* stateName = r.Optional(*s, "state")) {
                std::string label;
                if (!r.String(*stateName, Child(stateAt, "state"), label)) {
                    good = false;
                } else if (!names.empty() && value && value->is_number_integer()) {
                    auto it = std::find_if(names.begin(), names.end(), [&](const AnimStateName& n) { return n.name == label; });
                    if (it == names.end()) {
                        r.Fault(Child(stateAt, "state"), "'" + label + "' is not a value of " + enumName);
                        good = false;
                    } else if (it->value != number) {
                        r.Fault(Child(stateAt, "value"), enumName + " '" + label + "' is " + std::to_string(it->value) +
                                                             ", not " + std::to_string(number));
                        good = false;
                    }
                }
            }
            if (!names.empty() && value && value->is_number_integer() &&
                std::none_of(names.begin(), names.end(), [&](const AnimStateName& n) { return n.value == number; })) {
                r.Fault(Child(stateAt, "value"), std::to_string(number) + " is not a value of " + enumName);
                good = false;
            }
            std::string clipName;
            if (clip && r.String(*clip, Child(stateAt, "clip"), clipName)) {
                engine::ClipPtr found = lib.FindClip(clipName);
                if (found) {
                    if (good) ctrl->states[number] = found;
                } else if (badClips.count(clipName) == 0) {
                    // A clip that is there but faulty has been reported already.
                    r.Fault(Child(stateAt, "clip"), "state " + std::to_string(number) + " refers to unknown clip '" +
                                                        clipName + "'");
                    good = false;
                } else {
                    good = false;
                }
            } else {
                good = false;
            }
            ok = ok && good;
        }
        for (const AnimStateName& n : names)
            if (seenAt.count(n.value) == 0) {
                r.Fault(sp, "no state for " + enumName + " '" + std::string(n.name) + "' (" + std::to_string(n.value) + ")");
                ok = false;
            }
        ctrl->defaultState = firstValue;
        if (const Json* d = r.Optional(*c, "default")) {
            int value = 0;
            if (!r.Int(*d, Child(at, "default"), value)) {
                ok = false;
            } else if (seenAt.count(value) == 0) {
                r.Fault(Child(at, "default"), "default state " + std::to_string(value) + " is not one of the states");
                ok = false;
            } else {
                ctrl->defaultState = value;
            }
        }
    } else {
        ok = false;
    }
    return ok ? ctrl : nullptr;
}

// Line and column (from 1) of a byte offset, for syntax errors.
std::string Place(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string AnimationFault::ToString() const {
    return path.empty() ? file + ": " + message : file + ": " + path + ": " + message;
}

engine::ClipPtr AnimationLibrary::FindClip(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

engine::ControllerPtr AnimationLibrary::FindController(std::string_view name) const {
    auto it = controllers.find(name);
    return it == controllers.end() ? nullptr : it->second;
}

std::string AnimationLoadResult::Report() const {
    std::string out;
    for (const AnimationFault& f : faults) out += f.ToString() + "\n";
    return out;
}

std::span<const AnimStateName> AnimStateEnum(std::string_view enumName) {
    if (enumName == "AnimationType") return kAnimationType;
    if (enumName == "AnimationSoldier") return kAnimationSoldier;
    return {};
}

AnimationLoadResult ParseAnimations(std::string_view text, std::string_view file) {
    AnimationLoadResult result;
    Reader r(std::string(file), result.faults);
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 2: ...";
        // keep only what is wrong, the place is given separately.
        if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        r.Fault(Place(text, e.byte > 0 ? e.byte - 1 : 0), "not valid JSON: " + what);
        return result;
    }
    const Json* root = r.Object(doc, "");
    if (!root) return result;
    r.OnlyKeys(*root, "", {"clips", "controllers"});

    AnimationLibrary lib;
    std::set<std::string, std::less<>> badClips;  // names of clips that failed, so references to them are not reported twice
    std::map<std::string, std::string, std::less<>> clipAt;
    if (const Json* clips = r.Required(*root, "", "clips")) {
        if (const Json* list = r.Array(*clips, "/clips")) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::string at = Child(std::string("/clips"), i);
                auto clip = ReadClip(r, (*list)[i], at);
                std::string name;
                if (clip) name = clip->name;
                else if ((*list)[i].is_object() && (*list)[i].contains("name") && (*list)[i]["name"].is_string())
                    name = (*list)[i]["name"].get<std::string>();
                if (name.empty()) continue;
                if (auto seen = clipAt.find(name); seen != clipAt.end()) {
                    r.Fault(Child(at, "name"), "duplicate clip name '" + name + "' (first at " + seen->second + ")");
                    continue;
                }
                clipAt.emplace(name, Child(at, "name"));
                if (clip) lib.clips.emplace(name, std::move(clip));
                else badClips.insert(name);
            }
        }
    }
    if (const Json* controllers = r.Required(*root, "", "controllers")) {
        if (const Json* list = r.Array(*controllers, "/controllers")) {
            std::map<std::string, std::string, std::less<>> ctrlAt;
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::string at = Child(std::string("/controllers"), i);
                auto ctrl = ReadController(r, (*list)[i], at, lib, badClips);
                std::string name;
                if (ctrl) name = ctrl->name;
                else if ((*list)[i].is_object() && (*list)[i].contains("name") && (*list)[i]["name"].is_string())
                    name = (*list)[i]["name"].get<std::string>();
                if (name.empty()) continue;
                if (auto seen = ctrlAt.find(name); seen != ctrlAt.end()) {
                    r.Fault(Child(at, "name"), "duplicate controller name '" + name + "' (first at " + seen->second + ")");
                    continue;
                }
                ctrlAt.emplace(name, Child(at, "name"));
                if (ctrl) lib.controllers.emplace(name, std::move(ctrl));
            }
        }
    }
    if (result.faults.empty()) result.library = std::move(lib);
    return result;
}

AnimationLoadResult LoadAnimationFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        AnimationLoadResult result;
        result.faults.push_back({path, "", "cannot be read (missing, or no permission)"});
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        AnimationLoadResult result;
        result.faults.push_back({path, "", "could not be read to its end"});
        return result;
    }
    return ParseAnimations(text.str(), path);
}

}  // namespace outpost::content
