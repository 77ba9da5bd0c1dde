#pragma once
// Reading designers' JSON with the checks the game needs. Every fault is reported as
// "<file>: <JSON path>: <what is wrong>", and reading goes on with a fallback value, so that one
// run of the loader lists every fault of a file instead of only the first.
//
//   ErrorSink sink("content/game.json", errors);
//   ObjectReader player(json["player"], "/player", sink);
//   int hp = player.Int("maxHealth", AtLeast(1));      // reports "/player/maxHealth: ..."
//   // unknown keys of /player are reported when `player` goes out of scope (they are typos)
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace outpost::content {

using Json = nlohmann::json;

// The root key that names a file's JSON Schema ("$schema": "schema/level.schema.json"); every
// reader accepts it at the root of its file and reads nothing from it.
inline constexpr std::string_view kSchemaKey = "$schema";

struct ContentError {
    std::string file;     // as shown to the player: relative to the working folder when inside it
    std::string path;     // JSON pointer ("/pools/3/size"), "line 4, column 7", or empty (whole file)
    std::string message;  // what is wrong, with the offending value where there is one

    // "file: path: message" ("file: message" when there is no path).
    std::string ToString() const;
};

// Collects the faults of one file.
class ErrorSink {
  public:
    ErrorSink(std::string file, std::vector<ContentError>& out, std::vector<ContentError>* warnings = nullptr)
        : file_(std::move(file)), out_(&out), warnings_(warnings) {}
    void Add(std::string path, std::string message);
    // Content the game accepts but that does not do what it seems to say (a value it ignores):
    // one line naming the place, and loading goes on. Dropped when nobody listens for warnings.
    void Warn(std::string path, std::string message);
    const std::string& file() const { return file_; }
    // Faults added through this sink.
    std::size_t count() const { return count_; }

  private:
    std::string file_;
    std::vector<ContentError>* out_;
    std::vector<ContentError>* warnings_;
    std::size_t count_ = 0;
};

// Limits of an integer value; the message names them ("an integer ≥ 1").
struct IntRule {
    std::int64_t min = INT32_MIN;
    std::int64_t max = INT32_MAX;
    std::string Describe() const;
};
inline IntRule AnyInt() { return {}; }
inline IntRule AtLeast(std::int64_t min) { return {min, INT32_MAX}; }
inline IntRule IntBetween(std::int64_t min, std::int64_t max) { return {min, max}; }

// Limits of a number; either end may be open, included or excluded.
struct FloatRule {
    std::optional<double> min, max;
    bool minExclusive = false;
    bool maxExclusive = false;
    std::string Describe() const;
    bool Accepts(double v) const;
};
inline FloatRule AnyNumber() { return {}; }
inline FloatRule NonNegative() { return {0.0, std::nullopt, false, false}; }
inline FloatRule Between(double min, double max) { return {min, max, false, false}; }
// Above 0 and at most `max`: a size, a speed or a time that must be there and stay sane.
inline FloatRule PositiveUpTo(double max) { return {0.0, max, true, false}; }

// A JSON pointer child step, escaped as RFC 6901 wants ("~" -> "~0", "/" -> "~1").
std::string ChildPath(std::string_view parent, std::string_view key);
std::string ChildPath(std::string_view parent, std::size_t index);

// A short rendering of a value for messages: scalars as written, containers by kind.
std::string Describe(const Json& value);

// Single values at a path. Each reports its fault and returns nullopt.
std::optional<std::int32_t> ReadInt(const Json& v, const std::string& path, const IntRule& rule, ErrorSink& sink);
std::optional<float> ReadFloat(const Json& v, const std::string& path, const FloatRule& rule, ErrorSink& sink);
std::optional<bool> ReadBool(const Json& v, const std::string& path, ErrorSink& sink);
std::optional<std::string> ReadString(const Json& v, const std::string& path, ErrorSink& sink, bool allowEmpty = false);
// [x, y, z]; each component must pass `rule`.
std::optional<engine::Vector3> ReadVec3(const Json& v, const std::string& path, ErrorSink& sink,
                                        const FloatRule& rule = AnyNumber());
std::optional<engine::Vector2> ReadVec2(const Json& v, const std::string& path, ErrorSink& sink,
                                        const FloatRule& rule = AnyNumber());
// One of `names`, exactly (case-sensitive); the message lists them.
std::optional<std::string> ReadEnum(const Json& v, const std::string& path, std::span<const std::string_view> names,
                                    ErrorSink& sink);

// Reads the members of one JSON object. Reports when the value is not an object (every read then
// returns its fallback without further messages), a required key that is missing, values that
// break their rule, and, when the reader ends, every key that was never read.
class ObjectReader {
  public:
    ObjectReader(const Json& value, std::string path, ErrorSink& sink);
    // A reader of an optional object member that is absent: reads nothing, reports nothing.
    static ObjectReader Absent(std::string path, ErrorSink& sink);
    ~ObjectReader();
    ObjectReader(ObjectReader&& other) noexcept;
    ObjectReader(const ObjectReader&) = delete;
    ObjectReader& operator=(const ObjectReader&) = delete;
    ObjectReader& operator=(ObjectReader&&) = delete;

    // The value is an object (and present).
    bool ok() const { return object_ != nullptr; }
    bool Has(std::string_view key) const;
    const std::string& path() const { return path_; }
    ErrorSink& sink() const { return *sink_; }
    // The raw member (marked as read), or null when absent.
    const Json* Raw(std::string_view key);
    std::string PathOf(std::string_view key) const { return ChildPath(path_, key); }

    // Required members: a missing one is reported and the fallback returned.
    std::int32_t Int(std::string_view key, const IntRule& rule, std::int32_t fallback = 0);
    float Float(std::string_view key, const FloatRule& rule, float fallback = 0.0f);
    bool Bool(std::string_view key, bool fallback = false);
    std::string String(std::string_view key, bool allowEmpty = false);
    engine::Vector3 Vec3(std::string_view key, const FloatRule& rule = AnyNumber(), engine::Vector3 fallback = {});
    engine::Vector2 Vec2(std::string_view key, const FloatRule& rule = AnyNumber(), engine::Vector2 fallback = {});
    std::string Enum(std::string_view key, std::span<const std::string_view> names);

    // Optional members: absent gives nullopt silently; a present but faulty one is reported.
    std::optional<std::int32_t> OptInt(std::string_view key, const IntRule& rule);
    std::optional<float> OptFloat(std::string_view key, const FloatRule& rule);
    std::optional<bool> OptBool(std::string_view key);
    std::optional<std::string> OptString(std::string_view key, bool allowEmpty = false);
    std::optional<engine::Vector3> OptVec3(std::string_view key, const FloatRule& rule = AnyNumber());
    std::optional<engine::Vector2> OptVec2(std::string_view key, const FloatRule& rule = AnyNumber());
    std::optional<std::string> OptEnum(std::string_view key, std::span<const std::string_view> names);

    // A nested object; a required one that is missing is reported.
    ObjectReader Object(std::string_view key);
    ObjectReader OptObject(std::string_view key);

    // Calls each(element, elementPath, index) for every element of an array member. Reports a
    // member that is not an array, or has fewer than minCount or more than maxCount elements (only
    // the first maxCount are read then). Returns the element count (0 when absent or faulty).
    std::size_t Array(std::string_view key, bool required, std::size_t minCount,
                      const std::function<void(const Json&, const std::string&, std::size_t)>& each,
                      std::size_t maxCount = SIZE_MAX);

    // Reports every key that no read has asked for (once); the destructor calls it too.
    void ReportUnknownKeys();

  private:
    ObjectReader(std::string path, ErrorSink& sink);
    const Json* Find(std::string_view key);  // marks as read
    const Json* Required(std::string_view key, const std::string& expected);

    const Json* object_ = nullptr;
    std::string path_;
    ErrorSink* sink_;
    std::vector<std::string> read_;
    bool reported_ = false;
};

}  // namespace outpost::content
