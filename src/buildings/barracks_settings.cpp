/*
 * Builds a BarracksSettings from a settings reader, keeping the struct's own default class
 * whenever the name read for "spawnClass" does not map to a SoldierClass.
 */
#include "buildings/barracks_settings.h"

#include <cstdint>
#include <vector>

namespace outpost {

BarracksSettings ReadBarracksSettings(SettingsReader& settings) {
    static const std::vector<std::string_view> kClasses = EnumNames<SoldierClass>();
    BarracksSettings out;
    out.spawnClass = EnumFromName<SoldierClass>(settings.Enum("spawnClass", kClasses)).value_or(out.spawnClass);
    out.maxSoldiers = settings.OptInt("maxSoldiers", 0, INT32_MAX);
    settings.Describe("maxSoldiers", "Soldiers it makes in a level.");
    return out;
}

}  // namespace outpost
