#include "buildings/buy_zone.h"

#include <string>

#include "core/game_haptics.h"
#include "core/game_sound.h"
#include "core/global_var.h"
#include "player/player_controller.h"

namespace outpost {

void BuyZone::Init() {
    curPrice = price;
    UpdatePriceText();
    if (purchasedObject) purchasedObject->SetActive(false);
    if (buyZoneObject) buyZoneObject->SetActive(true);
    // A zone that a purchase revealed during the last level is hidden again.
    gameObject().SetActive(showWhenStart);
}

bool BuyZone::TickPurcase() {
    if (curPrice <= 0) return false;
    PlayerController* player = ThePlayer();
    // Every paid token flies to the same place, one step above the pay point.
    if (!player || !player->UnloadToken(tokenBuyPoint.get(), 1, GlobalVar::TokenFlyUnload, false, false)) return false;
    curPrice -= 1;
    UpdatePriceText();
    if (curPrice > 0) return false;

    PlaySound(openSound, transform().position());
    engine::Vibration::Pulse(kBuildingOpenedPulseMs);
    if (purchasedObject) purchasedObject->SetActive(true);
    if (buyZoneObject) buyZoneObject->SetActive(false);
    OpenNextBuyZone();
    // The player steps aside, next to the building it has just bought.
    player->Teleporting(transform().position() + engine::Vector3(TeleportOffsetX, 0.0f, 0.0f));
    return true;
}

void BuyZone::OpenNextBuyZone() {
    for (const auto& zone : openNextBuyZone)
        if (zone) zone->SetActive(true);
}

void BuyZone::UpdatePriceText() {
    if (priceText) priceText->text = std::to_string(curPrice);
}

}  // namespace outpost
