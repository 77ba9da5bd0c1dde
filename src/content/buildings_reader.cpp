// The buildings of game.json: each entry, its buy zone and its kind's own settings (its row's reader).
#include "content/reader_parts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "buildings/armory.h"
#include "content/json_settings_reader.h"
#include "core/game_types.h"

namespace outpost::content {

namespace {

// Ids appear in summaries as "zone.<id>=<price>", so they stay plain words.
bool IsPlainId(const std::string& id) {
    // An empty id passes here, because all_of over nothing is true, so the caller tests for that
    // itself. The lambda takes unsigned char because isalnum is undefined for the negative values
    // that plain char can give for non-ASCII bytes.
    return id.size() <= 40 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

}  // namespace

// Works in two passes. The array callback reads each entry and gathers its id and the ids its zone
// reveals; those names are resolved only after the last entry, so a zone may open a building
// listed further down. Faults go to the sink and reading goes on, so the caller must look there
// before using g.buildings.
void ReadBuildings(ObjectReader& root, GameContent& g, const ContentRegistry& registry, const GroundCheck& onGround) {
    ErrorSink& sink = root.sink();
    const auto types = registry.BuildingTypeNames();
    std::map<std::string, std::string> pathOfId;
    std::vector<std::pair<std::string, std::string>> references;  // id, path of the reference
    root.Array(
        "buildings", true, 0,
        [&](const Json& v, const std::string& path, std::size_t) {
            ObjectReader r(v, path, sink);
            if (!r.ok()) return;
            BuildingContent b;
            b.id = r.String("id");
            if (!b.id.empty() && !IsPlainId(b.id)) {
                sink.Add(r.PathOf("id"), "must be made of letters, digits, - and _ (got " + Describe(Json(b.id)) + ")");
                // An id cleared here is not registered in pathOfId, so an openNextBuyZone that
                // names it is reported as well, and the hidden-zone check at the end passes over
                // this entry.
                b.id.clear();
            }
            if (!b.id.empty()) {
                // emplace leaves an existing key alone, so with three entries of one id the second
                // and third faults both cite the first entry's path.
                auto [it, fresh] = pathOfId.emplace(b.id, path);
                if (!fresh)
                    sink.Add(r.PathOf("id"), "repeats the id of " + it->second + " (ids name one building each)");
            }
            b.type = r.Enum("type", types);
            b.title = r.OptString("title").value_or("");
            b.position = r.Vec3("position");
            onGround(b.position, r.PathOf("position"), sink, kStandsOnGround);
            b.yaw = r.OptFloat("yaw", Between(-360, 360)).value_or(0.0f);
            {
                ObjectReader z = r.Object("buyZone");
                if (z.ok()) {
                    b.buyZone.price = z.Int("price", IntBetween(0, kMaxPrice));
                    b.buyZone.showWhenStart = z.Bool("showWhenStart", true);
                    z.Array("openNextBuyZone", false, 0, [&](const Json& idv, const std::string& idPath, std::size_t) {
                        if (auto id = ReadString(idv, idPath, sink)) {
                            b.buyZone.openNextBuyZone.push_back(*id);
                            references.emplace_back(*id, idPath);
                            // A building's own id is already in references by now, so the
                            // hidden-zone check counts it as a reveal; without this test a zone
                            // named only by itself would pass.
                            if (*id == b.id)
                                sink.Add(idPath, "names the building's own zone (a zone cannot reveal itself)");
                        }
                    });
                    b.buyZone.padSize = z.OptVec2("padSize", PositiveUpTo(kMaxBoxSide)).value_or(b.buyZone.padSize);
                }
            }
            b.maxSlots = r.Int("maxSlots", IntBetween(1, 1000), b.maxSlots);
            b.progressTime = r.Float("progressTime", PositiveUpTo(kMaxTime), b.progressTime);
            b.tokenStock = r.Bool("tokenStock", b.tokenStock);
            b.modelOffset = r.OptVec3("modelOffset", Between(-kMaxOffset, kMaxOffset)).value_or(b.modelOffset);
            b.footprint = r.OptVec3("footprint", PositiveUpTo(kMaxBoxSide)).value_or(b.footprint);
            // The range above is shared by the three sides; the height, element 1 of the list, has
            // a limit of its own.
            if (b.footprint.y > kMaxBoxHeight)
                sink.Add(ChildPath(r.PathOf("footprint"), 1),
                         "must be at most " + std::to_string(static_cast<int>(kMaxBoxHeight)) +
                             " (the model's height; got " + Describe(Json(b.footprint.y)) + ")");
            if (const Json* s = r.Raw("settings")) {
                // An unknown type gives null, and then neither branch runs: the settings stay
                // unread, because no row says how to read them. A known type without readSettings
                // makes the member itself a fault.
                const BuildingType* type = registry.FindBuildingType(b.type);
                if (type && !type->readSettings) {
                    sink.Add(r.PathOf("settings"), "is not read by buildings of type \"" + b.type + "\" (remove it)");
                } else if (type) {
                    ObjectReader settings(*s, r.PathOf("settings"), sink);
                    if (settings.ok()) {
                        JsonSettingsReader kindsOwn(settings);
                        b.settings = type->readSettings(kindsOwn);
                    }
                }
            }
            // Pushed even when some fields were faulty, so that its zone still takes part in the
            // hidden-zone check.
            g.buildings.push_back(std::move(b));
        },
        kMaxBuildings);
    for (const auto& [id, path] : references)
        if (!pathOfId.count(id)) sink.Add(path, "no building has the id \"" + id + "\"");
    // A zone that starts hidden and that no purchase reveals can never be bought.
    for (std::size_t i = 0; i < g.buildings.size(); ++i) {
        const BuildingContent& b = g.buildings[i];
        if (b.buyZone.showWhenStart || b.id.empty()) continue;
        bool revealed =
            std::any_of(references.begin(), references.end(), [&](const auto& r) { return r.first == b.id; });
        if (!revealed)
            sink.Add(
                ChildPath(ChildPath(ChildPath("/buildings", i), "buyZone"), "showWhenStart"),
                "is false, but no other buy zone's openNextBuyZone reveals \"" + b.id + "\": it could never be bought");
    }
}

}  // namespace outpost::content
