#include "combat/weapon_settings.h"

#include "combat/weapon_kinds.h"

namespace outpost {

WeaponSettings ReadBlastSettings(SettingsReader& entry, const WeaponKind& kind) {
    WeaponSettings out;
    out.radius = entry.PositiveFloat("radius", kMaxBlastRadius, kind.defaultRadius);
    out.showDangerZone = entry.OptBool("showDangerZone").value_or(false);
    return out;
}

}  // namespace outpost
