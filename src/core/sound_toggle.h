#pragma once
// M on a keyboard mutes the game's sound, or brings it back; the choice is kept in the
// preferences, so the next run starts the way the player left it.
#include "platform/behaviour.h"

namespace outpost {

class SoundToggle : public engine::Behaviour {
  public:
    void Update() override;
};

}  // namespace outpost
