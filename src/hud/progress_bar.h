#pragma once
// A small fill bar hung in the scene over what it describes: a building's production timer or the
// player's health. A thin wrapper around one fill image.
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui/ui.h"

namespace outpost {

class ProgressBar : public engine::Behaviour {
  public:
    // content: the filled part; the image keeps its fill within [0, 1] by itself.
    engine::Ref<engine::Image> frontImage;

    // Fill 1 when `full`, else 0.
    void FillAmount(bool full);
    // Fill min / max (`min` the current amount, `max` the full amount, > 0).
    void FillAmount(float min, float max);
    // Fill min / max, or 0 when min < 0; then Show(withShow).
    void FillAmount(float min, float max, bool withShow);
    // Sets the bar's own active flag only when it differs from setActive.
    void Show(bool setActive);
};

}  // namespace outpost
