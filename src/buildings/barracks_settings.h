#pragma once
// What a barracks entry of game.json sets for its own kind: the class of soldier it sends out and
// how many of them it makes at most.
#include <cstdint>
#include <optional>

#include "core/game_types.h"
#include "core/settings_reader.h"

namespace outpost {

struct BarracksSettings {
    SoldierClass spawnClass = SoldierClass::Soldier;  // "spawnClass"
    std::optional<std::int32_t> maxSoldiers;          // "maxSoldiers" [>= 0]; none: the barracks' own
};

// Reads and checks a barracks' "settings" object.
BarracksSettings ReadBarracksSettings(SettingsReader& settings);

}  // namespace outpost
