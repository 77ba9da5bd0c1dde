#pragma once
// Once the last enemy has fallen, a big bouncing pointer hangs over the flag's win zone until the
// player walks in and the capture starts, so the way to end the level is seen, not guessed (the
// edge arrow takes over while the flag is off screen). It only shows; it changes nothing in play.
#include "platform/behaviour.h"
#include "platform/object.h"

namespace outpost {

class FuckingFlag;

class CapturePointer : public engine::Behaviour {
  public:
    engine::Ref<FuckingFlag> flag;
    engine::Ref<engine::GameObject> pointer;  // a world canvas with the arrow; hidden at rest
    // [world units] over the zone's near edge (the side the player comes from), so it stays on
    // screen while the flag itself stands at the top of the picture.
    float height = 2.4f;
    float bobHeight = 0.5f;  // [world units]

    void Update() override;

    // True while the pointer shows: the win zone is open and no capture has started.
    bool pointing() const;

  private:
    float bob_ = 0.0f;
};

}  // namespace outpost
