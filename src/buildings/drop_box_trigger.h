#pragma once
// The one supply drop: put on the field by the units manager, collectable 6 seconds later, and
// burst into ten field tokens when the player reaches it.
#include "platform/animation/particle_system.h"
#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics/collider.h"

namespace outpost {

class HelpIcon;
class UnitsManager;

class DropBoxTrigger : public engine::Behaviour {
  public:
    static constexpr float EnableDelay = 6.0f;  // [seconds] from Spawn until the drop can be taken
    static constexpr int TokensInDrop = 10;

    engine::Ref<engine::GameObject> dropBoxGO;            // content: the box moved, shown and hidden
    engine::Ref<engine::BoxCollider> boxCollider;         // content: the pickup volume
    engine::Ref<HelpIcon> helpIcon;                       // content: the drop's edge arrow
    engine::Ref<engine::ParticleSystem> sparkleParticle;  // content: sparkle around the waiting drop
    bool spawned = false;                                 // a drop is on the field

    // Puts the drop at `position` (world); ignored while one is out.
    void Spawn(engine::Vector3 position);
    // Takes away a drop that is on the field.
    void Restart();
    // `units` puts this drop down and clears it with each level.
    void ServeUnits(UnitsManager& units);
    // The pick-up.
    void OnTriggerStay(engine::Collider& other) override;

  private:
    void EnableCollider();
    void Hide();
};

}  // namespace outpost
