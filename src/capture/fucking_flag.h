#pragma once
// The enemy flag at the far end of the field. When the last enemy falls it opens its win zone and
// registers its edge arrow; the player walking into the zone lowers the enemy flag, swaps it for
// the allied one and raises it again over 4 seconds, and 5 seconds later the next level is built.
#include <vector>

#include "platform/animation/particle_system.h"
#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render_model/material.h"
#include "platform/routine.h"
#include "platform/transform.h"
#include "platform/ui/ui.h"

namespace outpost {

class HelpIcon;
class WinTrigger;

class FuckingFlag : public engine::Behaviour {
  public:
    // The engine's id of the flag material's main texture, looked up once.
    static const int MainTex;

    engine::Ref<engine::GameObject> winParent;  // content: the win zone's group; hidden until the level is complete
    engine::Ref<engine::Image> frontImage;      // content: capture progress, fill 0..1
    engine::Ref<engine::Transform> flagTrans;   // content: the flag that is lowered and raised
    std::vector<engine::TexturePtr> flags;      // content, at least two: [0] enemy flag, [1] allied flag
    engine::MaterialPtr flagMaterial;           // content: the flag's material; its "_MainTex" is swapped
    engine::Ref<WinTrigger> winTrigger;         // content: the win zone's trigger
    engine::Ref<HelpIcon> helpIcon;             // content: the flag's edge arrow
    engine::Ref<engine::ParticleSystem> winParticle;  // content: the win effect
    engine::Vector3 flagStartPosition{0.0f};          // [world] read at start; its y follows the flag during a capture
    float upFlagY = 3.5f;                             // [world units] height of the raised flag; lowered is 0

    // Listens to level complete (ShowWinTrigger) and level restart (LevelRestart); records the flag's position.
    void Start() override;

    // Called by the win zone: runs the capture on this behaviour.
    void StartCapture();

    // Exposed for tests; the bus and the capture are their callers in the game.
    void ShowWinTrigger();  // opens the win zone and registers the flag's arrow
    void Restart();         // closes an open win zone and puts the enemy flag back up; nothing when closed
    // On the level-restart event: a capture still running is called off (the player died during
    // it and the level is being built again), then Restart.
    void LevelRestart();

  private:
    bool isCapturing = false;  // the capture routine runs and has not yet reached its own Restart

    engine::Routine Capture();
    void PlaceFlag(float y);
    void ShowFlag(std::size_t index);
};

}  // namespace outpost
