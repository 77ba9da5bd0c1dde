#pragma once
// What a weapon's entry of game.json sets for its own kind, beyond the fields every weapon has
// (model, animation, damage, speed). The members sit beside those fields in the entry, not in an
// object of their own; each kind's row names the reader that takes them.
#include "core/settings_reader.h"

namespace outpost {

struct WeaponKind;

constexpr double kMaxBlastRadius = 50.0;  // [world units] past it a radius is a typo, not a design

struct WeaponSettings {
    float radius = 0.0f;  // "radius" [world units, > 0] blast kinds: what the blast reaches
    bool showDangerZone =
        false;  // "showDangerZone" blast kinds: a marker where it lands (a grenade: also hurts the player)
};

// Reads a blast kind's members: "radius" must be there (a missing or faulty one leaves the kind's
// default), "showDangerZone" may be (off when absent).
WeaponSettings ReadBlastSettings(SettingsReader& entry, const WeaponKind& kind);

}  // namespace outpost
