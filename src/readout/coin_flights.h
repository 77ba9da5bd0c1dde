#pragma once
// Coins that fly on the screen between the field and the tokens counter: a token picked up flies
// from the player into the counter's coin, a token paid flies from the counter down to the pad
// under him, so the count is seen to change. They only show.
#include <array>
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui/ui.h"

namespace outpost {

class PlayerController;

class CoinFlights : public engine::Behaviour {
  public:
    static constexpr std::size_t kCoins = 12;  // in flight at once; more starts take the oldest

    engine::Ref<PlayerController> player;
    engine::Ref<engine::RectTransform> counterCoin;                // where the counter shows its coin
    std::array<engine::Ref<engine::RectTransform>, kCoins> coins;  // hidden at rest
    float flightTime = 0.45f;                                      // [seconds]

    void Start() override;
    void Update() override;

    int flying() const;

  private:
    void Launch(bool intoCounter);

    struct Flight {
        float age = -1.0f;  // < 0: at rest
        bool intoCounter = true;
        engine::Vector2 from{0.0f};
    };
    std::array<Flight, kCoins> flights_{};
    std::size_t next_ = 0;
    std::int32_t lastCount_ = -1;
};

}  // namespace outpost
