/*
 * Checks parsed JSON values against rules and turns them into typed values, collecting faults
 * instead of stopping at the first. The free Read functions each check one value and return
 * nullopt after reporting a bad one; ObjectReader looks keys up in an object, remembers which were
 * asked for and passes the values to those functions. When a reader is destroyed it reports the
 * keys nobody asked for, so code must ask for each key it accepts, even one it has no use for. The
 * JSON value and the sink must both outlive the reader.
 */
#include "content/json_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/number_text.h"

namespace outpost::content {
namespace {

std::string FormatNumber(double v) { return engine::FormatNumber(v); }

// Names and texts from the file reach messages as they are written; a control character in one
// (a key with a line break) would split the fault's line, so it is shown escaped.
std::string OneLine(std::string s) {
    // The bytes are taken as unsigned: where char is signed, the bytes of a UTF-8 letter such as
    // "é" would be negative and count as below 0x20.
    if (std::none_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; })) return s;
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

// The path is left out when it is empty, as for a fault of the whole file. Otherwise a line reads
// like "game.json: /pools/0/size: must be ...".
std::string ContentError::ToString() const {
    if (path.empty()) return file + ": " + message;
    return file + ": " + path + ": " + message;
}

void ErrorSink::Add(std::string path, std::string message) {
    // A file with thousands of faults is one big mistake; the first ones say enough.
    constexpr std::size_t kMaxPerFile = 50;
    // Faults past the limit are still counted, though their texts are dropped.
    ++count_;
    if (count_ > kMaxPerFile) return;
    // The fault that brings the count to 50 gives its place to this notice, so the list holds at
    // most 49 real faults of the sink and the notice.
    if (count_ == kMaxPerFile) {
        out_->push_back({file_, "", "more faults follow; fix the ones above first"});
        return;
    }
    out_->push_back({OneLine(file_), OneLine(std::move(path)), OneLine(std::move(message))});
}

// Warnings do not touch the fault count and have no limit; without a list to receive them they are
// dropped.
void ErrorSink::Warn(std::string path, std::string message) {
    if (warnings_) warnings_->push_back({OneLine(file_), OneLine(std::move(path)), OneLine(std::move(message))});
}

std::string IntRule::Describe() const {
    // A bound at the end of the 32-bit range counts as no bound, so min 1 with max INT32_MAX reads
    // "an integer ≥ 1".
    const bool lo = min > INT32_MIN, hi = max < INT32_MAX;
    if (lo && hi) return "an integer from " + std::to_string(min) + " to " + std::to_string(max);
    if (lo) return "an integer \u2265 " + std::to_string(min);
    if (hi) return "an integer \u2264 " + std::to_string(max);
    return "an integer";
}

std::string FloatRule::Describe() const {
    // "from ... to" would suggest that both ends are allowed, so it serves only two inclusive
    // bounds. An exclusive 0 and an inclusive 1 give "a number > 0 and ≤ 1".
    if (min && max && !minExclusive && !maxExclusive)
        return "a number from " + FormatNumber(*min) + " to " + FormatNumber(*max);
    std::string s = "a number";
    if (min) s += (minExclusive ? " > " : " \u2265 ") + FormatNumber(*min);
    if (min && max) s += " and";
    if (max) s += (maxExclusive ? " < " : " \u2264 ") + FormatNumber(*max);
    return s;
}

bool FloatRule::Accepts(double v) const {
    // This must come first: NaN compares false with every bound and would pass both tests below.
    if (!std::isfinite(v)) return false;
    if (min && (minExclusive ? v <= *min : v < *min)) return false;
    if (max && (maxExclusive ? v >= *max : v > *max)) return false;
    return true;
}

// Builds a JSON Pointer step, in which "/" separates keys and "~" starts an escape. Going through
// the key once, character by character, keeps the "~" of an escape from being escaped again: the
// key "a~/b" under "/x" gives "/x/a~0~1b".
std::string ChildPath(std::string_view parent, std::string_view key) {
    std::string out(parent);
    out += '/';
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string ChildPath(std::string_view parent, std::size_t index) {
    return std::string(parent) + "/" + std::to_string(index);
}

std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = value.get_ref<const std::string&>();
            // Counted in bytes: 37 and the three dots make 40. The cut can split a UTF-8
            // character, which dump() would throw on by default; the replace handler below puts a
            // replacement character there instead.
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            // dump() escapes control characters and quotes, so the message stays one line.
            return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        default:
            return value.dump();
    }
}

// The number is first gathered in 64 bits. An empty `n` afterwards means that the value is no
// number, has a fraction or is too large, and all of these end in the same message as a value out
// of range.
std::optional<std::int32_t> ReadInt(const Json& v, const std::string& path, const IntRule& rule, ErrorSink& sink) {
    std::optional<std::int64_t> n;
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            // An unsigned value above INT64_MAX would turn negative in the cast and might then
            // fall inside the rule's range, so `n` stays empty.
            if (u <= static_cast<std::uint64_t>(INT64_MAX)) n = static_cast<std::int64_t>(u);
        } else {
            n = v.get<std::int64_t>();
        }
    } else if (v.is_number_float()) {
        // 5.0 is a whole number as far as a designer is concerned.
        double d = v.get<double>();
        // The limit lies just under 2^53, up to which a double holds every whole number exactly,
        // and it keeps the cast within 64 bits. 1e3 becomes 1000; 5.5 is refused.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15) n = static_cast<std::int64_t>(d);
    }
    // The range is tested before the narrowing cast below, which would make 1 out of 4294967297.
    if (!n || *n < rule.min || *n > rule.max) {
        sink.Add(path, "must be " + rule.Describe() + " (got " + Describe(v) + ")");
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*n);
}

std::optional<float> ReadFloat(const Json& v, const std::string& path, const FloatRule& rule, ErrorSink& sink) {
    // The type test comes first because get<double>() throws on a text. The last test catches
    // doubles such as 1e39, which are finite and pass a rule without bounds but do not fit a
    // float.
    if (!v.is_number() || !rule.Accepts(v.get<double>()) || std::fabs(v.get<double>()) > 3.0e38) {
        sink.Add(path, "must be " + rule.Describe() + " (got " + Describe(v) + ")");
        return std::nullopt;
    }
    return static_cast<float>(v.get<double>());
}

std::optional<bool> ReadBool(const Json& v, const std::string& path, ErrorSink& sink) {
    // Nothing is converted: 0, 1 and "true" are refused.
    if (!v.is_boolean()) {
        sink.Add(path, "must be true or false (got " + Describe(v) + ")");
        return std::nullopt;
    }
    return v.get<bool>();
}

std::optional<std::string> ReadString(const Json& v, const std::string& path, ErrorSink& sink, bool allowEmpty) {
    if (!v.is_string() || (!allowEmpty && v.get_ref<const std::string&>().empty())) {
        sink.Add(path,
                 std::string("must be ") + (allowEmpty ? "a text" : "a non-empty text") + " (got " + Describe(v) + ")");
        return std::nullopt;
    }
    return v.get<std::string>();
}

namespace {
template <int N>
std::optional<glm::vec<N, float>> ReadVector(const Json& v, const std::string& path, ErrorSink& sink,
                                             const FloatRule& rule) {
    const char* shape = N == 3 ? "an array of 3 numbers [x, y, z]" : "an array of 2 numbers";
    // The length is settled before any element is touched. For an array of the wrong length the
    // message adds its size, as in "got an array of 4".
    if (!v.is_array() || v.size() != N) {
        sink.Add(path, std::string("must be ") + shape + " (got " + Describe(v) +
                           (v.is_array() ? " of " + std::to_string(v.size()) : std::string()) + ")");
        return std::nullopt;
    }
    glm::vec<N, float> out(0.0f);
    bool good = true;
    // The loop goes on after a bad component so that one run reports them all, each under its own
    // index, such as "/spawn/1". A single bad one still refuses the whole vector.
    for (int i = 0; i < N; ++i) {
        auto c = ReadFloat(v[static_cast<std::size_t>(i)], ChildPath(path, static_cast<std::size_t>(i)), rule, sink);
        if (c) out[i] = *c;
        else good = false;
    }
    if (!good) return std::nullopt;
    return out;
}
}  // namespace

std::optional<engine::Vector3> ReadVec3(const Json& v, const std::string& path, ErrorSink& sink,
                                        const FloatRule& rule) {
    return ReadVector<3>(v, path, sink, rule);
}

std::optional<engine::Vector2> ReadVec2(const Json& v, const std::string& path, ErrorSink& sink,
                                        const FloatRule& rule) {
    return ReadVector<2>(v, path, sink, rule);
}

std::optional<std::string> ReadEnum(const Json& v, const std::string& path, std::span<const std::string_view> names,
                                    ErrorSink& sink) {
    // The comparison is exact, capitals included. A value that is not a text falls through to the
    // same message as an unknown name.
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        for (auto n : names)
            if (s == n) return s;
    }
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    if (names.empty()) list = "(none available in this build)";
    sink.Add(path, "must be one of " + list + " (got " + Describe(v) + ")");
    return std::nullopt;
}

// ---- ObjectReader ----------------------------------------------------------------------------

ObjectReader::ObjectReader(std::string path, ErrorSink& sink) : path_(std::move(path)), sink_(&sink) {
    reported_ = true;  // nothing to report for an absent object
}

ObjectReader::ObjectReader(const Json& value, std::string path, ErrorSink& sink)
    : path_(std::move(path)), sink_(&sink) {
    if (value.is_object()) {
        object_ = &value;
    } else {
        // The root's path is empty, which ToString would leave out, so "/" stands in for it.
        sink_->Add(path_.empty() ? "/" : path_, "must be an object { ... } (got " + Describe(value) + ")");
        reported_ = true;
    }
}

ObjectReader ObjectReader::Absent(std::string path, ErrorSink& sink) { return ObjectReader(std::move(path), sink); }

ObjectReader::ObjectReader(ObjectReader&& other) noexcept
    : object_(other.object_),
      path_(std::move(other.path_)),
      sink_(other.sink_),
      read_(std::move(other.read_)),
      reported_(other.reported_) {
    // The moved-from reader is destroyed too. With its read_ list handed over it would otherwise
    // call every key unknown, so it is marked as done and left without an object.
    other.reported_ = true;
    other.object_ = nullptr;
}

ObjectReader::~ObjectReader() { ReportUnknownKeys(); }

// Does not mark the key as known: a key that is only tested here is still reported as unknown at
// the end.
bool ObjectReader::Has(std::string_view key) const { return object_ && object_->contains(key); }

// Every lookup of a value goes through here, which is what keeps read_ complete. The result points
// into the JSON object and is null when the key or the object itself is absent.
const Json* ObjectReader::Find(std::string_view key) {
    if (!object_) return nullptr;
    // Every key asked for counts as known, present or not, so the typo hint lists them all.
    if (std::find(read_.begin(), read_.end(), key) == read_.end()) read_.emplace_back(key);
    auto it = object_->find(key);
    if (it == object_->end()) return nullptr;
    return &*it;
}

// For values the caller checks itself: the key counts as known, and its absence is no fault.
const Json* ObjectReader::Raw(std::string_view key) { return Find(key); }

const Json* ObjectReader::Required(std::string_view key, const std::string& expected) {
    // Without an object this stays silent, so a missing or mistyped parent gives one fault and not
    // another for each of its required keys.
    if (!object_) return nullptr;
    const Json* v = Find(key);
    if (!v) sink_->Add(PathOf(key), "is missing (expected " + expected + ")");
    return v;
}

// The fallback comes back both for a missing key and for a bad value, so that reading can go on;
// it is not checked against the rule. Float, Bool, Vec3 and Vec2 work the same way.
std::int32_t ObjectReader::Int(std::string_view key, const IntRule& rule, std::int32_t fallback) {
    const Json* v = Required(key, rule.Describe());
    if (!v) return fallback;
    return ReadInt(*v, PathOf(key), rule, *sink_).value_or(fallback);
}

float ObjectReader::Float(std::string_view key, const FloatRule& rule, float fallback) {
    const Json* v = Required(key, rule.Describe());
    if (!v) return fallback;
    return ReadFloat(*v, PathOf(key), rule, *sink_).value_or(fallback);
}

bool ObjectReader::Bool(std::string_view key, bool fallback) {
    const Json* v = Required(key, "true or false");
    if (!v) return fallback;
    return ReadBool(*v, PathOf(key), *sink_).value_or(fallback);
}

// A fault gives an empty text. Where allowEmpty is set, the result alone does not tell that from
// an empty text in the file; the sink does.
std::string ObjectReader::String(std::string_view key, bool allowEmpty) {
    const Json* v = Required(key, "a text");
    if (!v) return {};
    return ReadString(*v, PathOf(key), *sink_, allowEmpty).value_or(std::string());
}

engine::Vector3 ObjectReader::Vec3(std::string_view key, const FloatRule& rule, engine::Vector3 fallback) {
    const Json* v = Required(key, "[x, y, z]");
    if (!v) return fallback;
    return ReadVec3(*v, PathOf(key), *sink_, rule).value_or(fallback);
}

engine::Vector2 ObjectReader::Vec2(std::string_view key, const FloatRule& rule, engine::Vector2 fallback) {
    const Json* v = Required(key, "an array of 2 numbers");
    if (!v) return fallback;
    return ReadVec2(*v, PathOf(key), *sink_, rule).value_or(fallback);
}

std::string ObjectReader::Enum(std::string_view key, std::span<const std::string_view> names) {
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    const Json* v = Required(key, "one of " + list);
    if (!v) return {};
    return ReadEnum(*v, PathOf(key), names, *sink_).value_or(std::string());
}

// An empty result means either an absent key, which is no fault, or a bad value, which has been
// reported. A caller's value_or() therefore keeps its default in both cases. The other Opt readers
// of single values follow the same rule.
std::optional<std::int32_t> ObjectReader::OptInt(std::string_view key, const IntRule& rule) {
    const Json* v = Find(key);
    return v ? ReadInt(*v, PathOf(key), rule, *sink_) : std::nullopt;
}

std::optional<float> ObjectReader::OptFloat(std::string_view key, const FloatRule& rule) {
    const Json* v = Find(key);
    return v ? ReadFloat(*v, PathOf(key), rule, *sink_) : std::nullopt;
}

std::optional<bool> ObjectReader::OptBool(std::string_view key) {
    const Json* v = Find(key);
    return v ? ReadBool(*v, PathOf(key), *sink_) : std::nullopt;
}

std::optional<std::string> ObjectReader::OptString(std::string_view key, bool allowEmpty) {
    const Json* v = Find(key);
    return v ? ReadString(*v, PathOf(key), *sink_, allowEmpty) : std::nullopt;
}

std::optional<engine::Vector3> ObjectReader::OptVec3(std::string_view key, const FloatRule& rule) {
    const Json* v = Find(key);
    return v ? ReadVec3(*v, PathOf(key), *sink_, rule) : std::nullopt;
}

std::optional<engine::Vector2> ObjectReader::OptVec2(std::string_view key, const FloatRule& rule) {
    const Json* v = Find(key);
    return v ? ReadVec2(*v, PathOf(key), *sink_, rule) : std::nullopt;
}

std::optional<std::string> ObjectReader::OptEnum(std::string_view key, std::span<const std::string_view> names) {
    const Json* v = Find(key);
    return v ? ReadEnum(*v, PathOf(key), names, *sink_) : std::nullopt;
}

// A missing key is reported here once, and the Absent reader then answers every lookup with
// nothing and reports no more. A value of another type is reported by the constructor, with the
// same effect.
ObjectReader ObjectReader::Object(std::string_view key) {
    const Json* v = Required(key, "an object { ... }");
    if (!v) return Absent(PathOf(key), *sink_);
    return ObjectReader(*v, PathOf(key), *sink_);
}

// Differs from Object only in that a missing key is no fault; a value that is present must still
// be an object.
ObjectReader ObjectReader::OptObject(std::string_view key) {
    const Json* v = Find(key);
    if (!v) return Absent(PathOf(key), *sink_);
    return ObjectReader(*v, PathOf(key), *sink_);
}

// Calls `each` with the value, path and index of the entries in order. The result is the length
// written in the file, which can exceed the number of calls, and 0 when the key is absent or no
// array.
std::size_t ObjectReader::Array(std::string_view key, bool required, std::size_t minCount,
                                const std::function<void(const Json&, const std::string&, std::size_t)>& each,
                                std::size_t maxCount) {
    const std::string expected =
        minCount > 0 ? "an array of at least " + std::to_string(minCount) + (minCount == 1 ? " entry" : " entries")
                     : "an array [ ... ]";
    const Json* v = required ? Required(key, expected) : Find(key);
    if (!v) return 0;
    const std::string path = PathOf(key);
    if (!v->is_array()) {
        sink_->Add(path, "must be " + expected + " (got " + Describe(*v) + ")");
        return 0;
    }
    // An array that is too short is reported but still walked, so the faults in its entries show
    // up in the same run.
    if (v->size() < minCount) {
        sink_->Add(path, "must be " + expected + " (got " + std::to_string(v->size()) + ")");
    }
    if (v->size() > maxCount)
        sink_->Add(path, "has " + std::to_string(v->size()) + " entries; at most " + std::to_string(maxCount) +
                             " are allowed here");
    // Entries past the maximum are not visited: with 12 entries and a maximum of 10, `each` runs
    // for indices 0 to 9 and the method returns 12.
    const std::size_t n = std::min(v->size(), maxCount);
    for (std::size_t i = 0; i < n; ++i) each((*v)[i], ChildPath(path, i), i);
    return v->size();
}

void ObjectReader::ReportUnknownKeys() {
    if (reported_ || !object_) return;
    // Set before the work so that a later call, such as the destructor's, does not report the same
    // keys twice.
    reported_ = true;
    std::string known;
    // Lists the keys in the order they were asked for, including those the file leaves out, as a
    // hint at the right spelling.
    for (const auto& k : read_) known += (known.empty() ? "" : ", ") + k;
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        // Only this object's own keys are compared; a nested object is checked by the reader made
        // for it.
        if (std::find(read_.begin(), read_.end(), it.key()) != read_.end()) continue;
        // A file names its JSON Schema at its root, for editors to check and complete it.
        if (path_.empty() && it.key() == kSchemaKey) {
            // Any text passes, and its content is not looked at. In a nested object, where path_
            // is not empty, the same key goes on to the unknown-key report below.
            if (!it->is_string())
                sink_->Add("/$schema",
                           "must be a string: the address of the file's JSON Schema (got " + Describe(*it) + ")");
            continue;
        }
        sink_->Add(ChildPath(path_, it.key()),
                   "unknown key (a typo?" + (known.empty() ? std::string(")") : "; known here: " + known + ")"));
    }
}

}  // namespace outpost::content
