#include "units/shoot_event.h"

#include "combat/weapon.h"
#include "units/soldier.h"

namespace outpost {

void ShootEvent::Awake() {
    RegisterMethod("Shot", [this] { Shot(); });
    RegisterMethod("ShotWithHideWeapon", [this] { ShotWithHideWeapon(); });
    RegisterMethod("ShowWeapon", [this] { ShowWeapon(); });
}

void ShootEvent::Shot() {
    if (Soldier* s = soldier.get()) s->Shot();
}

void ShootEvent::ShotWithHideWeapon() {
    Soldier* s = soldier.get();
    if (!s) return;
    s->Shot();
    // The grenade leaves the hand as it is thrown, target or not.
    if (Weapon* w = s->weapon.get()) w->Show(false);
}

void ShootEvent::ShowWeapon() {
    Soldier* s = soldier.get();
    if (!s) return;
    if (Weapon* w = s->weapon.get()) w->Show(true);
}

}  // namespace outpost
