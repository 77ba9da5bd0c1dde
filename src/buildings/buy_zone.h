#pragma once
// The pad that has to be paid before its building works. The building asks it for one token per
// contact tick; the last token of the price hides the pad, shows the bought building, reveals the
// next zones and puts the player beside the building.
#include <cstdint>
#include <vector>

#include "core/game_types.h"
#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "platform/ui/ui.h"

namespace outpost {

class BuyZone : public engine::Behaviour {
  public:
    static constexpr float TeleportOffsetX = 2.0f;  // [world units] the player lands this far along +x

    std::int32_t price = 0;                                        // content: full price in tokens
    std::int32_t curPrice = 0;                                     // tokens still to pay
    engine::Ref<engine::Text> priceText;                           // shows curPrice
    engine::Ref<engine::GameObject> purchasedObject;               // content: the working building, shown once paid
    engine::Ref<engine::GameObject> buyZoneObject;                 // content: the pad, shown while unpaid
    engine::Ref<engine::Transform> tokenBuyPoint;                  // content: where paid tokens fly to
    bool showWhenStart = false;                                    // content: visible when a level starts
    std::vector<engine::Ref<engine::GameObject>> openNextBuyZone;  // content: revealed by the purchase
    GameSound openSound = GameSound::BuildingUnlocked;             // heard when the price is paid: its kind row's

    // Closed at the full price; visible exactly when showWhenStart.
    void Init();
    // Takes one token from the player; true exactly when that token completed the price.
    bool TickPurcase();

  private:
    void OpenNextBuyZone();
    void UpdatePriceText();
};

}  // namespace outpost
