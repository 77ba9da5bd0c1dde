#pragma once
// A small, short shake of the picture when a blast goes off near the player or he is hurt, so a hit
// is felt. It moves only what is drawn (the camera's shake), never the camera the game projects
// with, and draws nothing from the game's random sources: it is a fixed wobble that dies away.
#include <cstdint>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace outpost {

class ObjectPooler;
class PlayerController;

class ScreenShake : public engine::Behaviour {
  public:
    engine::Ref<PlayerController> player;
    engine::Ref<ObjectPooler> pooler;  // its explosion pools tell where blasts go off
    bool enabled = true;               // and the player's "Screen shake" setting on
    float hurtKick = 0.35f;            // [world units] when the player is hit
    float blastKick = 0.25f;           // [world units] for a blast right by him, less farther away
    float blastReach = 12.0f;          // [world units] blasts farther than this are not felt
    float decay = 7.0f;                // [1 / seconds] how fast the shake dies away (about 0.3 s)
    float maxShake = 0.5f;             // [world units]

    void Start() override;
    void Update() override;

    float amplitude() const { return amplitude_; }  // [world units] now

  private:
    void Kick(float size);
    void WatchBlasts();

    float amplitude_ = 0.0f;
    float phase_ = 0.0f;
    std::int32_t lastHealth_ = -1;
    // Per explosion pool: how many copies it had handed out at the last look, so that only the
    // copies handed out since are looked at.
    std::vector<std::uint64_t> handedOut_;  // per weapon kind, in the rows' order
};

}  // namespace outpost
