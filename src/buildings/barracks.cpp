#include "buildings/barracks.h"

#include <string>

#include "core/global_var.h"
#include "units/units_manager.h"

namespace outpost {

void Barracks::BuyZoneOpen() {
    if (curSoldiers < maxSoldiers) FlyToken();
}

void Barracks::PlusToken() {
    Building::PlusToken();
    // The last slot filled: the cycle starts as soon as the token's flight does.
    if (curTokens >= maxSlots && curSoldiers < maxSoldiers) {
        isProgress = true;
        if (breathAnim && !breathAnim->isPlaying()) breathAnim->Play();
    }
}

void Barracks::ProgressFunc() {
    curSoldiers += 1;
    MinusAllTokens();
    isProgress = false;
    // Counted and paid even when every soldier of the set is already in play.
    if (UnitsManager* units = UnitsManager::instance.get(); units && spawnPoint)
        units->SpawnSoldier(spawnPoint->position(), spawnClass);
    PlayReadySound(spawnPoint ? spawnPoint->position() : transform().position());
    if (breathAnim) breathAnim->Stop();
}

void Barracks::UpdateSlotsText() {
    if (soldierCountText)
        soldierCountText->text = std::to_string(curSoldiers) + GlobalVar::SlashString + std::to_string(maxSoldiers);
    if (maxSlotsText)
        maxSlotsText->text = curSoldiers < maxSoldiers
                                 ? std::to_string(curTokens) + GlobalVar::SlashString + std::to_string(maxSlots)
                                 : MaxText;
}

void Barracks::LevelRestart() {
    Restart();
    curSoldiers = 0;
    if (breathAnim) breathAnim->Stop();
    UpdateSlotsText();
}

}  // namespace outpost
