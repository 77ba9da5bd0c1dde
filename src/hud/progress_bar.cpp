#include "hud/progress_bar.h"

#include "platform/game_object.h"

namespace outpost {

namespace {
// A bar with no full amount has nothing to divide by: it reads full once there is anything at
// all, and empty otherwise, instead of handing the image an infinite or undefined ratio.
float Ratio(float min, float max) {
    if (max == 0.0f) return min > 0.0f ? 1.0f : 0.0f;
    return min / max;
}
}  // namespace

void ProgressBar::FillAmount(bool full) {
    if (frontImage) frontImage->setFillAmount(full ? 1.0f : 0.0f);
}

void ProgressBar::FillAmount(float min, float max) {
    if (frontImage) frontImage->setFillAmount(Ratio(min, max));
}

void ProgressBar::FillAmount(float min, float max, bool withShow) {
    if (frontImage) frontImage->setFillAmount(min < 0.0f ? 0.0f : Ratio(min, max));
    Show(withShow);
}

void ProgressBar::Show(bool setActive) {
    // Only a real change touches the flag, so showing a shown bar does not re-run its activation.
    if (gameObject().activeSelf() != setActive) gameObject().SetActive(setActive);
}

}  // namespace outpost
