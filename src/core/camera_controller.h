#pragma once
// The level intro: the flying camera is live for a moment, then the view blends to the player
// camera, and only once the blend has had time to finish does the player get control (6 s).
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/game_types.h"
#include "core/global_var.h"
#include "platform/behaviour.h"
#include "platform/camera/camera.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace outpost {

;

class CameraController : public engine::Behaviour {
  public:
    static engine::Ref<CameraController> instance;  // empty once it is destroyed

    std::vector<engine::Ref<engine::VirtualCamera>> cmvcams;  // [0] player camera, [1] flying camera
    engine::Ref<engine::Transform> flyingPoint;               // anchor of the flying camera
    engine::Vector3 startPoint{0.0f, 0.0f, 45.0f};            // where flyingPoint goes at each intro
    // Hands control to the player at the end of the intro; the scene's assembly connects it
    // (ConnectLevelCycle), and unset it is skipped.
    std::function<void()> givePlayerControl;

    void Awake() override;
    void OnDestroy() override;

    // flyingPoint to startPoint, flying camera live, DelayStart after 0.1 s.
    void StartFlyingCamera();
    // Player camera live (the brain blends to it), StartPlayerCamera after 5.9 s.
    void DelayStart();
    // The player gets control (givePlayerControl).
    void StartPlayerCamera();
    // Priority 99 for cameraName's camera, i for every other index i.
    void SetCameraPriority(CameraName cameraName);
    void SetPosition(CameraName cameraName, engine::Vector3 position, engine::Quaternion rotation);
};

}  // namespace outpost
