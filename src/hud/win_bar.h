#pragma once
// The balance bar at the top of the screen: the allied share of allied + enemy soldiers, with a
// shield marker riding at the end of the allied fill. Count changes glide over two seconds.
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/ui/ui.h"

namespace outpost {

class WinBar : public engine::Behaviour {
  public:
    engine::Ref<engine::RectTransform> backround;     // the bar's background; its width is the bar's length
    engine::Ref<engine::RectTransform> playerShield;  // x of its anchored position = fill × width
    engine::Ref<engine::Image> frontImage;            // the allied part; fill amount 0..1
    float curTickRate = 0.0f;                         // progress of the running glide, from 0
    float speed = 0.5f;                               // [glide progress / second]
    float endFillamount = 0.0f;                       // the share the bar glides to
    float width = 0.0f;                               // [interface units] read at start
    bool lerpComplete = false;                        // no glide running
    std::int32_t alliedCount = 0;
    std::int32_t enemyCount = 0;

    void Start() override;
    void Update() override;

    // Sets both counts and shows their share at once.
    void SetFillAmount(std::int32_t soldiersA, std::int32_t soldiersB);
    void PlusAllied();
    void MinusAllied();  // not below 0
    void MinusEnemy();   // not below 0
    void Calculate();    // glides to the share of the current counts

  private:
    void ResetTimer();
    // allied / (allied + enemy); an empty field (both 0) shows an empty bar rather than 0 / 0.
    float Share() const;
    void PlaceShield();
};

}  // namespace outpost
