/*
 * Runs the level intro as a chain of delayed calls, each step switching cameras by rewriting their
 * priorities before it queues the next. The waits run on the game manager, so without one the
 * chain stops where it stands and control is not handed over.
 */
#include "core/camera_controller.h"

#include "core/game_manager.h"

namespace outpost {

engine::Ref<CameraController> CameraController::instance;

void CameraController::Awake() { instance = this; }

void CameraController::OnDestroy() {
    // A newer controller may already have taken the slot in its own Awake; it must stay
    // registered.
    if (instance == this) instance = nullptr;
}

void CameraController::StartFlyingCamera() {
    if (flyingPoint) flyingPoint->setPosition(startPoint);
    SetCameraPriority(CameraName::Flying);
    if (GameManager::instance)
        GameManager::instance->DelayMethod(
            [self = engine::Ref<CameraController>(this)] {
                // The queued call can outlive this controller, so it holds a handle and checks it.
                if (self) self->DelayStart();
            },
            0.1f);
}

void CameraController::DelayStart() {
    SetCameraPriority(CameraName::Player);
    // Long enough for the camera system's blend to the player camera to finish.
    if (GameManager::instance)
        GameManager::instance->DelayMethod(
            [self = engine::Ref<CameraController>(this)] {
                if (self) self->StartPlayerCamera();
            },
            5.9f);
}

void CameraController::StartPlayerCamera() {
    if (givePlayerControl) givePlayerControl();
}

void CameraController::SetCameraPriority(CameraName cameraName) {
    const std::int32_t live = GlobalVar::IntValue(cameraName);
    // With two cameras, Flying (1) gives priorities 0 and 99, Player (0) gives 99 and 1.
    for (std::size_t i = 0; i < cmvcams.size(); ++i)
        if (cmvcams[i]) cmvcams[i]->Priority = static_cast<std::int32_t>(i) == live ? 99 : static_cast<int>(i);
}

void CameraController::SetPosition(CameraName cameraName, engine::Vector3 position, engine::Quaternion rotation) {
    const auto index = static_cast<std::size_t>(GlobalVar::IntValue(cameraName));
    // A negative value casts to a huge index, so this one comparison rejects both ends.
    if (index >= cmvcams.size() || !cmvcams[index]) return;
    engine::Transform& node = cmvcams[index]->transform();
    node.setPosition(position);
    node.setRotation(rotation);
}

}  // namespace outpost
