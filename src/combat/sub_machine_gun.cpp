#include "combat/sub_machine_gun.h"

namespace outpost {

void SubMachineGun::Shot(engine::Ref<Soldier> targetSoldier) { ShotSingleBullet(targetSoldier, muzzleFlash.get()); }

}  // namespace outpost
