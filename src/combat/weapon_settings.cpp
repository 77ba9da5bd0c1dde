/*
 * Reads the members a blast kind adds to its weapon entry, with the kind's row supplying the
 * fallback radius, and describes each member beside its reading.
 */
#include "combat/weapon_settings.h"

#include "combat/weapon_kinds.h"

namespace outpost {

WeaponSettings ReadBlastSettings(SettingsReader& entry, const WeaponKind& kind) {
    WeaponSettings out;
    out.radius = entry.PositiveFloat("radius", kMaxBlastRadius, kind.defaultRadius);
    entry.Describe("radius", "Blast radius [units].");
    out.showDangerZone = entry.OptBool("showDangerZone").value_or(false);
    entry.Describe("showDangerZone", "A marker where it lands (a grenade's also hurts the player).");
    return out;
}

}  // namespace outpost
