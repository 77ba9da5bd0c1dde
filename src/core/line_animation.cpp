/*
 * Derives the scroll offset from total game time, so uneven frames add no drift.
 */
#include "core/line_animation.h"

#include "platform/time.h"

namespace outpost {

void LineAnimation::RotateLine() {
    if (_material) _material->SetTextureOffset("_MainTex", engine::Vector2(engine::Time::time() * scrollSpeed, 0.0f));
}

}  // namespace outpost
