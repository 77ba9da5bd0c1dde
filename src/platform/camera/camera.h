#pragma once
// The main camera and the virtual cameras it blends between.
#include <vector>

#include "platform/behaviour.h"
#include "platform/component.h"
#include "platform/list_slot.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {

class Camera final : public Component {
  public:
    ~Camera() override;
    float fieldOfView = 50.0f;  // [degrees, vertical]
    // [width / height, > 0 to use] fieldOfView is then the vertical angle on a portrait screen of
    // this shape; any other screen sees the world at the same size against its short side (the
    // same width of field upright, more of it across in landscape). 0: fieldOfView as it stands.
    float referenceAspect = 0.0f;
    // [world units, camera space] a shake added to the picture only: drawing sees the camera
    // moved by it, projections for the game (WorldToScreenPoint) and the camera's node do not.
    Vector3 shake{0.0f};
    float nearClip = 0.3f;  // [world units]
    float farClip = 300.0f;
    Color background{0.53f, 0.75f, 0.92f, 1.0f};

    // The camera tagged as main in the current world (the first one made, unless another is
    // tagged later); null when the world has no camera.
    static Camera* main();
    void MakeMain();

    // World point to screen pixels (origin bottom-left) for the current Screen size; z is the
    // depth along the view direction (negative behind the camera). A point behind the camera
    // projects through the camera's centre, so it lands mirrored on the far side of the screen.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world, float screenWidth, float screenHeight) const;
    // The camera looks along its node's forward (+z) with +x to the right. For OpenGL the view
    // matrix turns that into the usual eye space (looking down -z, x right, y up), so it pairs
    // with the right-handed perspective of ProjectionMatrix (clip depth -1..1).
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    // The tangent of half the vertical angle seen on a screen of this width / height.
    float TanHalfFieldOfView(float aspect) const;

    // Kept by the engine's lists of cameras and of main cameras; not for game code.
    mutable detail::ListSlot listSlot;
    mutable detail::ListSlot mainTagSlot;

  protected:
    void OnAttached() override;
    void OnDetaching() override;
};

// A candidate pose for the main camera. Its own node is the pose; with `follow` set it keeps
// `followOffset` (world axes) from the followed node, and with `lookAt` it turns toward it.
class VirtualCamera final : public Component {
  public:
    ~VirtualCamera() override;
    int Priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{0.0f, 14.0f, -9.0f};
    float fieldOfView = 50.0f;
    float followDamping = 0.0f;  // [seconds] 0 follows exactly

    // Moves its own node to where it wants the camera (called by the brain each late update).
    void UpdatePose(float dt);

    // Every virtual camera of the current world, in creation order.
    static const std::vector<VirtualCamera*>& all();

    // Kept by the engine's list of virtual cameras; not for game code.
    mutable detail::ListSlot listSlot;

  protected:
    void OnAttached() override;
    void OnDetaching() override;
};

// Makes the highest-priority virtual camera (of those active in the scene) drive the camera on
// the brain's own object (or the main camera when it has none), blending when it changes. Equal
// priorities go to the one made first. The first camera to go live is cut to, not blended.
class CameraBrain final : public Behaviour {
  public:
    float blendTime = 2.0f;  // [seconds] ease-in-out blend between live cameras
    Ref<VirtualCamera> live() const { return live_; }
    bool blending() const { return blendElapsed_ < blendTime; }
    void LateUpdate() override;

  private:
    Ref<VirtualCamera> live_;
    Vector3 fromPos_{0.0f};
    Quaternion fromRot_{1.0f, 0.0f, 0.0f, 0.0f};
    float fromFov_ = 50.0f;
    float blendElapsed_ = 1e9f;
    bool hasDriven_ = false;  // some camera has been live, so a change is blended
};

}  // namespace engine
