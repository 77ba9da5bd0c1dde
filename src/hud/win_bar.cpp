#include "hud/win_bar.h"

#include <algorithm>

#include "platform/time.h"

namespace outpost {

void WinBar::Start() {
    if (backround) width = backround->width();
    lerpComplete = true;
}

float WinBar::Share() const {
    const std::int32_t total = alliedCount + enemyCount;
    // Nobody stands on either side once the last enemy has fallen with every ally down: the field
    // is the player's, and an empty (all red) bar would read as a defeat.
    if (total == 0) return 1.0f;
    return static_cast<float>(alliedCount) / static_cast<float>(total);
}

void WinBar::PlaceShield() {
    if (playerShield && frontImage) playerShield->anchoredPosition = {frontImage->fillAmount() * width, 0.0f};
}

void WinBar::SetFillAmount(std::int32_t soldiersA, std::int32_t soldiersB) {
    alliedCount = soldiersA;
    enemyCount = soldiersB;
    endFillamount = Share();
    lerpComplete = true;
    if (frontImage) frontImage->setFillAmount(endFillamount);
    PlaceShield();
}

// Leaves the fill alone, so a change during a glide carries on from where the bar stands.
void WinBar::ResetTimer() {
    lerpComplete = false;
    curTickRate = 0.0f;
}

void WinBar::PlusAllied() {
    ResetTimer();
    alliedCount += 1;
    endFillamount = Share();
}

void WinBar::MinusAllied() {
    ResetTimer();
    alliedCount = std::max(alliedCount - 1, 0);
    endFillamount = Share();
}

void WinBar::MinusEnemy() {
    ResetTimer();
    enemyCount = std::max(enemyCount - 1, 0);
    endFillamount = Share();
}

void WinBar::Calculate() {
    ResetTimer();
    endFillamount = Share();
}

void WinBar::Update() {
    if (lerpComplete || !frontImage) return;
    curTickRate += engine::Time::deltaTime() * speed;
    // Each frame closes the fraction curTickRate of what is left: slow at first, then faster.
    const float current = frontImage->fillAmount();
    // With curTickRate at 0.25, a fill of 0.4 and a target of 0.6 give 0.45.
    frontImage->setFillAmount(current + std::clamp(curTickRate, 0.0f, 1.0f) * (endFillamount - current));
    PlaceShield();
    if (curTickRate > 1.0f) {
        frontImage->setFillAmount(endFillamount);
        PlaceShield();
        lerpComplete = true;
    }
}

}  // namespace outpost
