#pragma once
// The player character: camera-relative joystick movement on a physics body, the speed limit of
// the current zone, the model's heading, the animator's state, and the carrying of tokens and
// wounded soldiers (the token stack itself is PlayerStacking).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_types.h"
#include "core/global_var.h"
#include "platform/animation/animator.h"
#include "platform/behaviour.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/transform.h"

namespace outpost {

class AlliedSoldier;
class PlayerHealth;
class PlayerStacking;

class PlayerController : public engine::Behaviour {
  public:
    // The animator's identifier of the parameter name "AnimState".
    static const std::int32_t AnimState;

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float speed = 5.0f;                                // [world units / second] the current speed limit
    std::int32_t rotationSpeed = 8;                    // [interpolation fraction / second] turning of the model
    engine::Ref<engine::Animator> animator;            // content
    engine::Ref<engine::Transform> layingPoints;       // content: where carried bodies are stacked
    engine::Ref<PlayerStacking> playerStacking;        // content: the token stack on the back
    engine::Ref<engine::GameObject> stolObject;        // content: carrying prop, shown while bodies are carried
    engine::Ref<PlayerHealth> playerHealth;            // content
    std::vector<engine::Ref<AlliedSoldier>> soldiers;  // carried bodies, in the order taken
    engine::Vector3 spawnPosition{0.0f, 0.0f, 22.5f};  // [world] where each level puts the player
    std::int32_t bodies = 0;                           // carried bodies; always soldiers.size()
    std::int32_t maxBodies = 10;
    float offsetBody = 0.2f;  // [world units] height between two carried bodies
    // [world units / second] speed limits: [0] in the war zone, [1] carrying bodies, [2] otherwise.
    std::vector<float> speeds{2.5f, 4.5f, 5.5f};
    bool warZone = false;  // world z > WarZonePosZ (strictly)
    bool rescue = false;   // at least one body carried
    bool canControl = false;
    engine::Ref<engine::Camera> _camera;         // set at creation: the main camera
    engine::Vector3 moveVector{0.0f};            // wanted direction, from the joystick each frame
    engine::Ref<engine::Rigidbody> m_rigidbody;  // set at creation
    engine::Ref<engine::Transform> rotator;      // set at creation: the first child node (the model)

    void Awake() override;        // camera, body, rotator; playerStacking->Init()
    void Start() override;        // listens to OnPlayerDead
    void Update() override;       // Rotating while in control
    void FixedUpdate() override;  // Movement while in control

    // Control on or off; switching off shows the resting animation of the current mode.
    void CanControl(bool value);
    // Back to the spawn point for a new level: no control, empty stack, full health, no bodies.
    void Restart();
    // A physics move of the body to `position`, applied at the next physics step.
    void Teleporting(engine::Vector3 position);
    // Listener of OnPlayerDead.
    void Dead();

    // Carrying (tokens through the stack, wounded soldiers on the laying point).
    bool LoadToken(engine::Transform* token);
    bool UnloadToken(engine::Transform* endPosition, std::int32_t tokenNumber, float time, bool isActive,
                     bool convertWorld);
    void LoadBody(AlliedSoldier* alliedSoldier);
    // Hands the last-taken body to `endPoint`; the caller makes sure a body is carried.
    SoldierClass UnloadBody(engine::Transform* endPoint);
    bool CheckAvailableBody() const;  // bodies > 0
    bool CheckCanTakeBody() const;    // bodies < maxBodies

    // Steps of the frame and of the physics step.
    void GetInputs();
    void Movement();
    void Rotating();
    void SetAnimation(bool isTouched);
    void CheckWarZone();
    void ChangeAnimation(AnimationType state);
};

// The player the game manager keeps (GameManager::playerController); null while there is none, or
// when what it keeps is no player.
PlayerController* ThePlayer();

}  // namespace outpost
