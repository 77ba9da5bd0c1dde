#include "units/shoot_event.h"

#include "units/soldier.h"

namespace outpost {

void ShootEvent::Awake() {}
void ShootEvent::Shot() {}
void ShootEvent::ShotWithHideWeapon() {}
void ShootEvent::ShowWeapon() {}

}  // namespace outpost
