/*
 * Turns joystick axes into motion of a physics body and keeps the books on the wounded it carries.
 * The frame update reads the axes into moveVector and turns the model; the physics step reuses
 * that vector, picks a speed limit from position and load, pushes the body and chooses the
 * animation. Loading and unloading change bodies, soldiers and rescue together, and later physics
 * steps read rescue for both speed and animation. Control starts off, so neither update does any
 * work until it is switched on.
 */
#include "player/player_controller.h"

#include <cstddef>

#include "core/game_manager.h"
#include "core/game_sound.h"
#include "core/global_event_manager.h"
#include "player/player_health.h"
#include "player/player_stacking.h"
#include "platform/input.h"
#include "platform/time.h"
#include "units/allied_soldier.h"

namespace outpost {

const std::int32_t PlayerController::AnimState = engine::Animator::StringToHash("AnimState");

namespace {
constexpr float kBodyFlyTime = 0.3f;                // [seconds] a body's flight onto or off the player
constexpr float kTurnThresholdSq = 9.9999994e-11f;  // below this a direction counts as zero

// A missing entry yields a limit of 0, so a shortened speeds list holds the player still instead
// of reading past the end.
float SpeedAt(const std::vector<float>& speeds, std::size_t i) { return i < speeds.size() ? speeds[i] : 0.0f; }
}  // namespace

void PlayerController::Awake() {
    _camera = engine::Camera::main();
    m_rigidbody = GetComponent<engine::Rigidbody>();
    rotator = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    // Init sizes the token places; until it has run, AddToken refuses every token.
    if (playerStacking) playerStacking->Init();
}

void PlayerController::Start() { GlobalEventManager::OnPlayerDead.AddListener(this, &PlayerController::Dead); }

void PlayerController::Update() {
    if (canControl) Rotating();
}

void PlayerController::FixedUpdate() {
    if (canControl) Movement();
}

void PlayerController::CanControl(bool value) {
    canControl = value;
    // Movement no longer runs once control is off, so without this call the running animation
    // would stay on.
    if (!value) SetAnimation(false);
}

void PlayerController::Restart() {
    canControl = false;
    if (playerStacking) playerStacking->Restart();
    if (playerHealth) playerHealth->FullHp();
    bodies = 0;
    if (stolObject) stolObject->SetActive(false);
    soldiers.clear();
    // speed needs no reset here: the first Movement after control returns derives it again from
    // the position and rescue.
    warZone = false;
    rescue = false;
    ChangeAnimation(AnimationType::Idle);
    transform().setPosition(spawnPosition);
    transform().setRotation(engine::Identity());
}

void PlayerController::Teleporting(engine::Vector3 position) {
    if (m_rigidbody) {
        m_rigidbody->MovePosition(position);
    } else {
        transform().setPosition(position);
    }
}

void PlayerController::Dead() {
    // Also keeps Movement from replacing the death animation at the next physics step.
    canControl = false;
    ChangeAnimation(AnimationType::Death);
}

// ---- Carrying -------------------------------------------------------------------------------

bool PlayerController::LoadToken(engine::Transform* token) {
    return playerStacking ? playerStacking->AddToken(token) : false;
}

bool PlayerController::UnloadToken(engine::Transform* endPosition, std::int32_t tokenNumber, float time, bool isActive,
                                   bool convertWorld) {
    return playerStacking ? playerStacking->DeleteToken(endPosition, tokenNumber, time, isActive, convertWorld) : false;
}

void PlayerController::LoadBody(AlliedSoldier* alliedSoldier) {
    if (!alliedSoldier) return;
    bodies += 1;
    // The raised count doubles as the stack place, so the first body flies to place 1. With
    // maxBodies at 10, an eleventh call counts to 11, falls back to 10 and does not store the
    // soldier.
    if (bodies > maxBodies) {
        bodies = maxBodies;
    } else {
        if (GameManager* manager = GameManager::instance.get())
            manager->StackingObject(&alliedSoldier->transform(), layingPoints.get(), offsetBody, bodies, true, true,
                                    kBodyFlyTime, true);
        soldiers.emplace_back(alliedSoldier);
        PlaySound(GameSound::WoundedPickedUp, transform().position());
        GlobalEventManager::PlayerLoadNewBody();
    }
    // With maxBodies at 0 the count is back at 0 here, and the carrying state stays off.
    if (bodies > 0) {
        rescue = true;
        if (stolObject) stolObject->SetActive(true);
    }
}

SoldierClass PlayerController::UnloadBody(engine::Transform* endPoint) {
    // The hospital asks CheckAvailableBody first; a call with nothing carried hands over nothing.
    if (bodies <= 0 || soldiers.empty()) return SoldierClass::Soldier;
    bodies -= 1;
    // The lowered count is the index of the last body taken: with 3 carried, bodies becomes 2 and
    // soldiers[2] leaves. The clamp below keeps the index valid should the list be shorter than
    // the count.
    std::size_t index = static_cast<std::size_t>(bodies);
    if (index >= soldiers.size()) index = soldiers.size() - 1;

    SoldierClass soldierClass = SoldierClass::Soldier;
    // A null entry is still erased below, and the result is then the default class.
    if (AlliedSoldier* soldier = soldiers[index].get()) {
        soldierClass = soldier->soldierClass;
        if (GameManager* manager = GameManager::instance.get())
            manager->StackingObject(&soldier->transform(), endPoint, offsetBody, bodies, false, false, kBodyFlyTime,
                                    false);
        // Off the character at once, so the body does not walk away with it while it flies.
        soldier->transform().SetParent(nullptr, true);
    }
    soldiers.erase(soldiers.begin() + static_cast<std::ptrdiff_t>(index));
    // The prop, the flag and the event change only when the last body leaves.
    if (bodies > 0) return soldierClass;

    if (stolObject) stolObject->SetActive(false);
    rescue = false;
    // Holds until the next Movement, which picks the war zone's limit instead if the player stands
    // there.
    speed = SpeedAt(speeds, 2);
    GlobalEventManager::PlayerUnloadNewBody();
    return soldierClass;
}

bool PlayerController::CheckAvailableBody() const { return bodies > 0; }

bool PlayerController::CheckCanTakeBody() const { return bodies < maxBodies; }

// ---- Movement and animation -----------------------------------------------------------------

void PlayerController::GetInputs() {
    const float h = engine::Input::GetAxis(horizontalAxis);
    const float v = engine::Input::GetAxis(verticalAxis);
    if (!_camera) _camera = engine::Camera::main();  // a camera made after the player
    // Without a camera the joystick keeps the world's own axes.
    const engine::Vector3 right = _camera ? _camera->transform().right() : engine::kRight;
    const engine::Vector3 forward = _camera ? _camera->transform().forward() : engine::kForward;
    // Normalised before the height is dropped: a camera looking down shortens forward input.
    const engine::Vector3 w = engine::NormalizedOrZero(right * h + forward * v);
    // With a camera pitched 60 degrees down and facing +z, h = 0 and v = 1 give w = (0, -0.87,
    // 0.5), so moveVector is only 0.5 long. A half-pushed stick gives the same vector, since
    // normalising drops its deflection.
    moveVector = engine::Vector3(w.x, 0.0f, w.z);
}

void PlayerController::Rotating() {
    // Comes before the rotator test because Movement needs moveVector even when there is no model
    // to turn.
    GetInputs();
    if (!rotator) return;
    const engine::Vector3 position = transform().position();
    const engine::Vector3 d = (position + moveVector) - position;
    if (glm::dot(d, d) < kTurnThresholdSq) return;  // released joystick: keep the last heading
    // Each frame covers a fraction of the remaining angle: at 60 frames per second and
    // rotationSpeed 8 it is 8/60, about 0.13, so the turn slows as it nears the heading.
    rotator->setLocalRotation(engine::Slerp(rotator->localRotation(), engine::LookRotation(d, engine::kUp),
                                            engine::Time::deltaTime() * static_cast<float>(rotationSpeed)));
}

void PlayerController::CheckWarZone() {
    // Refreshed while carrying too, so the flag is current when the last body is handed over.
    warZone = transform().position().z > GlobalVar::WarZonePosZ;
    // Carrying wins over the zone.
    if (rescue) {
        speed = SpeedAt(speeds, 1);
    } else if (warZone) {
        speed = SpeedAt(speeds, 0);
    } else {
        speed = SpeedAt(speeds, 2);
    }
}

void PlayerController::Movement() {
    // Must come first: the speed cap and the animation below depend on what it sets.
    CheckWarZone();
    // Read anew: a joystick touched along the camera's view alone can still give a zero move vector.
    const bool isTouched =
        engine::Input::GetAxis(horizontalAxis) != 0.0f || engine::Input::GetAxis(verticalAxis) != 0.0f;
    if (m_rigidbody) {
        m_rigidbody->AddForce(moveVector * speed, engine::ForceMode::VelocityChange);
        const float length = glm::length(m_rigidbody->velocity);
        // Scales the whole velocity, vertical part included, down to the limit: (3, 0, 4) has
        // length 5 and becomes (1.5, 0, 2) at speed 2.5. The second test avoids dividing by zero
        // when both speed and velocity are 0.
        if (length >= speed && length > 0.0f) m_rigidbody->velocity = m_rigidbody->velocity / length * speed;
    }
    SetAnimation(isTouched);
}

void PlayerController::SetAnimation(bool isTouched) {
    // Same precedence as in CheckWarZone, so animation and speed limit agree on the mode.
    if (rescue) {
        ChangeAnimation(isTouched ? AnimationType::RunResque : AnimationType::IdleResque);
    } else if (warZone) {
        ChangeAnimation(isTouched ? AnimationType::CrawlFwd : AnimationType::IdleCraw);
    } else {
        ChangeAnimation(isTouched ? AnimationType::Run : AnimationType::Idle);
    }
}

void PlayerController::ChangeAnimation(AnimationType state) {
    if (animator) animator->SetInteger(AnimState, GlobalVar::IntValue(state));
}

PlayerController* ThePlayer() {
    GameManager* manager = GameManager::instance.get();
    // dynamic_cast of a null pointer gives null, so an empty playerController needs no test of its
    // own.
    return manager ? dynamic_cast<PlayerController*>(manager->playerController.get()) : nullptr;
}

}  // namespace outpost
