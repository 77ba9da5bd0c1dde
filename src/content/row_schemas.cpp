/*
 * Turns the weapon and building rows into JSON Schema fragments and puts them into a schema file's
 * text. Each row's settings reader is run on a SchemaOfReader, which records the members asked for
 * instead of reading values, so the schema follows the reader's code. RowSchemaParts pairs each
 * fragment with a JSON pointer, and WithRowParts parses the text, sets the fragments at those
 * pointers one by one and prints the result.
 */
#include "content/row_schemas.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "content/content_loader.h"
#include "content/reader_parts.h"
#include "core/settings_reader.h"

namespace outpost::content {
namespace {

// A whole number as an integer ("maximum": 50, not 50.0), as the hand-written parts have them.
SchemaJson Number(double v) {
    // Below 9.0e15 a double still holds each whole number exactly and the cast fits 64 bits. 50.0
    // becomes 50; 0.5, infinity and NaN stay doubles.
    if (std::floor(v) == v && std::fabs(v) < 9.0e15) return static_cast<std::int64_t>(v);
    return v;
}

// A settings reader that reads nothing: it notes each member a kind's reader asks for, and how,
// as the schema of the object the reader takes. The readers ask for every member they know on
// each pass, whatever the values, so one pass is the whole object.
class SchemaOfReader final : public SettingsReader {
  public:
    std::string Enum(std::string_view key, std::span<const std::string_view> names) override {
        SchemaJson e = SchemaJson::array();
        for (std::string_view n : names) e.push_back(n);
        Member(key, {{"enum", e}}, true);
        return {};
    }
    std::optional<std::int32_t> OptInt(std::string_view key, std::int64_t min, std::int64_t max) override {
        Member(key, {{"type", "integer"}, {"minimum", min}, {"maximum", max}}, false);
        return std::nullopt;
    }
    float PositiveFloat(std::string_view key, double max, float fallback) override {
        Member(key, {{"type", "number"}, {"exclusiveMinimum", 0}, {"maximum", Number(max)}}, true);
        return fallback;
    }
    std::optional<bool> OptBool(std::string_view key) override {
        Member(key, {{"type", "boolean"}}, false);
        return std::nullopt;
    }
    void Describe(std::string_view key, std::string_view about) override {
        // Works only after the read of the same key: a description for a member not yet noted is
        // dropped.
        if (properties.contains(key)) properties[std::string(key)]["description"] = about;
    }

    SchemaJson properties = SchemaJson::object();
    SchemaJson required = SchemaJson::array();

  private:
    void Member(std::string_view key, SchemaJson schema, bool mustBeThere) {
        properties[std::string(key)] = std::move(schema);
        if (mustBeThere) required.push_back(key);
    }
};

SchemaJson Names(const std::vector<std::string_view>& names) {
    SchemaJson out = SchemaJson::array();
    for (std::string_view n : names) out.push_back(n);
    return out;
}

// Keeps the order of the rows; blastOnly narrows the list to the kinds whose blast() holds, for
// the condition of the level schema's fireSource rule.
SchemaJson WeaponNames(std::span<const WeaponKind> weapons, bool blastOnly) {
    SchemaJson out = SchemaJson::array();
    for (const WeaponKind& w : weapons)
        if (!blastOnly || w.blast()) out.push_back(w.name);
    return out;
}

// One entry of game.json's weapons list: the fields every weapon has (#/$defs/weapon, by hand),
// its type, and the members its kind's reader takes.
SchemaJson WeaponEntry(const WeaponKind& kind) {
    SchemaOfReader own;
    // A kind without a reader adds no members, so its entry allows type and the shared weapon
    // fields alone.
    if (kind.readSettings) kind.readSettings(own, kind);
    SchemaJson properties = {{"type", {{"const", kind.name}}}};
    // update overwrites equal keys, so a kind's reader must not name a member of its own "type",
    // or the const that ties the entry to its kind is lost.
    properties.update(own.properties);
    SchemaJson entry = {{"$ref", "#/$defs/weapon"}, {"properties", properties}};
    if (!own.required.empty()) entry["required"] = own.required;
    // unevaluatedProperties counts the fields accepted through $ref as known; additionalProperties
    // would look only at the properties beside it and refuse the shared weapon fields.
    entry["unevaluatedProperties"] = false;
    entry["description"] = "The " + std::string(kind.name) + " template.";
    return entry;
}

SchemaJson Weapons(std::span<const WeaponKind> weapons) {
    SchemaJson entries = SchemaJson::array();
    std::string order;
    for (const WeaponKind& kind : weapons) {
        entries.push_back(WeaponEntry(kind));
        order += (order.empty() ? "" : ", ") + std::string(kind.name);
    }
    // prefixItems ties entry i to row i but accepts a shorter list: with three rows, two entries
    // would pass it. minItems demands the third, and items false refuses a fourth.
    return {{"type", "array"},
            {"prefixItems", entries},
            {"items", false},
            {"minItems", weapons.size()},
            {"maxItems", weapons.size()},
            {"description", "One weapon per WeaponType, in the order " + order + "."}};
}

// The content's "projectiles": one height curve (#/$defs/projectile, by hand) per weapon kind's
// projectile template, every one of them given.
SchemaJson ProjectileTemplates(std::span<const WeaponKind> weapons) {
    SchemaJson properties = SchemaJson::object();
    // The same name list fills "required" in RowSchemaParts, so the two cannot drift apart.
    for (std::string_view name : ProjectileTemplateNames(weapons))
        properties[std::string(name)] = {{"$ref", "#/$defs/projectile"}};
    return properties;
}

// Per building type: what its "settings" object holds (its row's reader), or that it has none.
SchemaJson BuildingSettings(const ContentRegistry& rows) {
    SchemaJson out = SchemaJson::array();
    SchemaJson without = SchemaJson::array();
    for (const BuildingType& type : rows.buildingTypes) {
        if (!type.readSettings) {
            without.push_back(type.name);
            continue;
        }
        SchemaOfReader settings;
        type.readSettings(settings);
        SchemaJson object = {{"type", "object"}, {"properties", settings.properties}};
        if (!settings.required.empty()) object["required"] = settings.required;
        object["additionalProperties"] = false;
        // The condition also requires "type": properties says nothing about an absent member, so
        // without this an entry lacking type would match every rule at once. The rule checks
        // settings where it is present but does not demand it.
        out.push_back(
            {{"if", {{"properties", {{"type", {{"const", type.name}}}}}, {"required", SchemaJson::array({"type"})}}},
             {"then", {{"properties", {{"settings", object}}}}}});
    }
    // Skipped when no type lacks a reader, since an empty enum could match nothing. "not" around
    // "required" forbids the member's presence, whatever its value.
    if (!without.empty())
        out.push_back(
            {{"if", {{"properties", {{"type", {{"enum", without}}}}}, {"required", SchemaJson::array({"type"})}}},
             {"then", {{"not", {{"required", SchemaJson::array({"settings"})}}}}}});
    return out;
}

}  // namespace

std::vector<SchemaPart> RowSchemaParts(std::string_view schemaFile, const ContentRegistry& rows,
                                       std::span<const WeaponKind> weapons) {
    if (schemaFile == "game.schema.json") {
        const std::vector<std::string_view> tags = PoolTagsOf(weapons);
        return {
            {"/properties/pools/items/properties/tag/enum", Names(tags)},
            {"/properties/pools/items/properties/template/enum", Names(rows.PoolTemplateNames())},
            {"/properties/pools/description", "One pool per tag, all " + CountInWords(tags.size()) + "."},
            {"/properties/weapons", Weapons(weapons)},
            {"/properties/projectiles/properties", ProjectileTemplates(weapons)},
            {"/properties/projectiles/required", Names(ProjectileTemplateNames(weapons))},
            {"/$defs/weapon/properties/model/enum", Names(WeaponModelNames(weapons))},
            {"/$defs/weapon/properties/animation/enum", Names(FiringAnimationNames(weapons))},
            {"/$defs/building/properties/type/enum", Names(rows.BuildingTypeNames())},
            {"/$defs/building/allOf", BuildingSettings(rows)},
        };
    }
    if (schemaFile == "level.schema.json")
        return {
            {"/properties/enemies/items/properties/class/enum", Names(kSoldierClasses)},
            {"/properties/enemies/items/properties/weapon/enum", WeaponNames(weapons, false)},
            {"/$defs/fireSource/properties/weapon/enum", WeaponNames(weapons, false)},
            {"/$defs/fireSource/if/properties/weapon/enum", WeaponNames(weapons, true)},
        };
    // With no parts, WithRowParts changes no values and only prints the text in its own layout.
    return {};
}

std::string WithRowParts(const std::string& text, std::string_view schemaFile, const ContentRegistry& rows,
                         std::span<const WeaponKind> weapons, std::string& fault) {
    SchemaJson schema = SchemaJson::parse(text, nullptr, false);
    if (schema.is_discarded()) {
        fault = std::string(schemaFile) + ": is no JSON";
        return {};
    }
    for (const SchemaPart& part : RowSchemaParts(schemaFile, rows, weapons)) {
        const SchemaJson::json_pointer at(part.pointer);
        // Only the last step of a pointer may be new. contains comes first because operator[] with
        // a pointer creates what is missing, which would hide an absent parent. For
        // /properties/pools/description, /properties/pools must already be an object.
        if (!schema.contains(at.parent_pointer()) || !schema[at.parent_pointer()].is_object()) {
            fault = std::string(schemaFile) + ": " + at.parent_pointer().to_string() +
                    ": is missing, so the rows' part " + part.pointer + " has no place";
            return {};
        }
        // Replaces the old value whole; a member already there keeps its place in the file, a new
        // one goes last in its parent.
        schema[at] = part.value;
    }
    return schema.dump(2) + "\n";
}

}  // namespace outpost::content
