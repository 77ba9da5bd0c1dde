#pragma once
// The parts of the content's JSON Schemas (content/schema/) that follow the game's rows, so that a
// new weapon or building kind needs no schema edit by hand: the weapon entries of game.json (one
// per weapon row, with the members its reader takes), the weapon models and firing clips an entry
// may name, the projectile templates, the pool tags and templates, the building types with their
// settings, and the weapon names and soldier classes a level may use. Everything else in those
// files is written by hand. `outpost --write-schemas` puts these parts into the files, and a test fails
// while a file in content/schema/ differs from what the rows give.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/weapon_kinds.h"
#include "content/content_registry.h"

namespace outpost::content {

using SchemaJson = nlohmann::ordered_json;  // keeps the members in the order the file has them

struct SchemaPart {
    std::string pointer;  // where in the schema (a JSON pointer)
    SchemaJson value;     // what stands there
};

// The schema files that have parts from the rows, by name in content/schema/.
inline constexpr std::string_view kRowSchemaFiles[] = {"game.schema.json", "level.schema.json"};

// The parts of `schemaFile` (one of kRowSchemaFiles; none for another).
std::vector<SchemaPart> RowSchemaParts(std::string_view schemaFile, const ContentRegistry& rows,
                                       std::span<const WeaponKind> weapons);

// `text`, a schema file, with its parts from the rows put in, as the file is written: two-space
// indents and a line feed at the end. Empty, with `fault` set, when the text is no JSON or has no
// place for a part.
std::string WithRowParts(const std::string& text, std::string_view schemaFile, const ContentRegistry& rows,
                         std::span<const WeaponKind> weapons, std::string& fault);

}  // namespace outpost::content
