#pragma once
// Counters the player reads at a glance: the tokens he carries (a coin and a number, always in
// sight), and the allied and enemy counts at the two ends of the balance bar. They only show
// what the game holds; a label is rewritten when its number changes, not every frame.
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui/ui.h"

namespace outpost {

class PlayerStacking;
class WinBar;

class TokenCounter : public engine::Behaviour {
  public:
    engine::Ref<PlayerStacking> stacking;  // the player's token stack
    engine::Ref<engine::Text> countText;   // shows the tokens carried
    void Update() override;

  private:
    std::int32_t shown_ = -1;
};

class BalanceCounts : public engine::Behaviour {
  public:
    engine::Ref<WinBar> winBar;
    engine::Ref<engine::Text> alliedText;  // at the bar's allied (left) end
    engine::Ref<engine::Text> enemyText;   // at the bar's enemy (right) end
    void Update() override;

  private:
    std::int32_t shownAllied_ = -1, shownEnemy_ = -1;
};

// Writes `value` into `text` when it differs from `shown`; short numbers stay in the string's
// own storage, so this never allocates.
void ShowCount(engine::Text& text, std::int32_t value, std::int32_t& shown);

}  // namespace outpost
