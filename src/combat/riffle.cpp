#include "combat/riffle.h"

namespace outpost {

void Riffle::Shot(engine::Ref<Soldier> targetSoldier) { ShotSingleBullet(targetSoldier, muzzleFlash.get()); }

}  // namespace outpost
