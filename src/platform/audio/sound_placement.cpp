/*
 * Turns a world position into gain and pan: distance sets the gain, then the projection onto the
 * screen lowers it for sounds out of view and sets the pan.
 */
#include "platform/audio/sound_placement.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/game_object.h"

namespace engine {

SoundPlacement PlaceSound(const AudioSettings& settings, const Camera* listener, Vector3 position, float screenWidth,
                          float screenHeight) {
    SoundPlacement p;
    if (!listener || !(screenWidth > 0.0f) || !(screenHeight > 0.0f)) return p;
    const float distance = glm::length(position - listener->transform().position());
    const float reference = std::max(settings.referenceDistance, 1e-3f);
    // Within the reference distance the gain stays 1. With reference 10 and rolloff 1, distance 20
    // gives 0.5.
    if (distance > reference) p.gain = std::pow(reference / distance, std::max(settings.rolloff, 1e-3f));

    const Vector3 screen = listener->WorldToScreenPoint(position, screenWidth, screenHeight);
    if (screen.z <= 0.0f) {
        // Behind the camera the projection mirrors: such a sound is heard from the middle, one
        // screen out of view.
        p.pan = 0.0f;
        p.gain /= 1.0f + settings.offscreenFalloff;
        return p;
    }
    const float x = screen.x / screenWidth, y = screen.y / screenHeight;  // 0..1 across the view
    // The largest overshoot past one edge, in screens: x = 1.5 gives 0.5, and a falloff of 2 then
    // halves the gain.
    const float outside = std::max({0.0f, -x, x - 1.0f, -y, y - 1.0f});
    p.gain /= 1.0f + settings.offscreenFalloff * outside;
    p.pan = std::clamp(2.0f * x - 1.0f, -1.0f, 1.0f) * std::clamp(settings.panWidth, 0.0f, 1.0f);
    return p;
}

}  // namespace engine
