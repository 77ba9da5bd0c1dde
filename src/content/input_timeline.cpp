/*
 * Turns a JSON timeline into the entries that drive scripted input. LoadInputTimeline reads and
 * parses the file, then hands the value to ReadInputTimeline, which walks the entries in file
 * order and carries axis values and the last time from one to the next. A faulty value does not
 * stop the walk: a stand-by value takes its place and the fault goes to the sink, so a caller must
 * look at the errors before it uses the entries.
 */
#include "content/input_timeline.h"

#include <array>
#include <utility>

#include "content/content_files.h"

namespace outpost::content {
namespace {

using engine::KeyCode;
// KeyFromName and KeyNames both read this table, so a new row is accepted in files and listed in
// messages at once. The count must match the rows: a larger one would leave rows with an empty
// name.
constexpr std::array<std::pair<std::string_view, KeyCode>, 15> kKeys{{
    {"Q", KeyCode::Q},
    {"W", KeyCode::W},
    {"E", KeyCode::E},
    {"R", KeyCode::R},
    {"A", KeyCode::A},
    {"S", KeyCode::S},
    {"D", KeyCode::D},
    {"Up", KeyCode::Up},
    {"Down", KeyCode::Down},
    {"Left", KeyCode::Left},
    {"Right", KeyCode::Right},
    {"Space", KeyCode::Space},
    {"Escape", KeyCode::Escape},
    {"M", KeyCode::M},
    {"NextLevel", KeyCode::NextLevel},
}};

}  // namespace

// The match is exact, capitals included: "Space" is found, "space" is not.
std::optional<KeyCode> KeyFromName(std::string_view name) {
    for (const auto& [n, k] : kKeys)
        if (n == name) return k;
    return std::nullopt;
}

std::vector<std::string_view> KeyNames() {
    std::vector<std::string_view> out;
    for (const auto& [n, k] : kKeys) out.push_back(n);
    return out;
}

std::vector<engine::ScriptedInput::Entry> ReadInputTimeline(const Json& json, ErrorSink& sink) {
    std::vector<engine::ScriptedInput::Entry> out;
    // Either the entries themselves, or an object holding them under "timeline" with an optional
    // "description"; a bare list is read as the "timeline" of an object.
    Json wrapped;
    // The reader keeps a pointer to this value and looks at it again when destroyed, so `wrapped`
    // is declared before `root` to outlive it.
    const Json* doc = &json;
    if (json.is_array()) {
        wrapped = Json::object({{"timeline", json}});
        doc = &wrapped;
    }
    ObjectReader root(*doc, "", sink);
    if (!root.ok()) return out;
    const std::string listPath = json.is_array() ? "" : "/timeline";
    // The text is not used; asking for it keeps the key from being reported as unknown.
    root.OptString("description", true);
    const auto keyNames = KeyNames();
    float horizontal = 0.0f, vertical = 0.0f;
    double lastTime = 0.0;
    root.Array("timeline", true, 0, [&](const Json& v, const std::string& entryPath, std::size_t index) {
        // Paths name the entry where it stands in the file.
        const std::string path = ChildPath(listPath, index);
        (void)entryPath;
        ObjectReader r(v, path, sink);
        if (!r.ok()) return;
        engine::ScriptedInput::Entry e;
        // A day of play is more than any scripted run needs; beyond it a time is a typo.
        e.time = r.Float("time", Between(0, 86400), static_cast<float>(lastTime));
        // Equal times pass. After a fault lastTime keeps the highest time, so 5, 3, 4 reports both
        // the 3 and the 4.
        if (e.time < lastTime)
            sink.Add(r.PathOf("time"), "comes before the time of the entry above (times must not go down)");
        else lastTime = e.time;
        ObjectReader axes = r.OptObject("axes");
        if (axes.ok()) {
            horizontal = axes.OptFloat("Horizontal", Between(-1, 1)).value_or(horizontal);
            vertical = axes.OptFloat("Vertical", Between(-1, 1)).value_or(vertical);
        }
        e.horizontal = horizontal;
        e.vertical = vertical;
        r.Array("keys", false, 0, [&](const Json& k, const std::string& keyPath, std::size_t) {
            // The dereference holds because ReadEnum returns only names that came from kKeys.
            if (auto name = ReadEnum(k, keyPath, keyNames, sink)) e.keys.push_back(*KeyFromName(*name));
        });
        out.push_back(std::move(e));
    });
    return out;
}

std::vector<engine::ScriptedInput::Entry> LoadInputTimeline(const std::string& path,
                                                            std::vector<ContentError>& errors) {
    ErrorSink sink(DisplayPath(path), errors);
    auto text = ReadTextFile(path, sink);
    if (!text) return {};
    auto json = ParseJsonValue(*text, sink);
    if (!json) return {};
    return ReadInputTimeline(*json, sink);
}

}  // namespace outpost::content
