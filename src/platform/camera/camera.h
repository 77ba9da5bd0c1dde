#pragma once
// The main camera and the virtual cameras it blends between.
#include <vector>

#include "platform/behaviour.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {

class Camera final : public Component {
public:
    ~Camera() override;
    float fieldOfView = 50.0f;  // [degrees, vertical]
    float nearClip = 0.3f;      // [world units]
    float farClip = 300.0f;
    Color background{0.53f, 0.75f, 0.92f, 1.0f};

    // The camera tagged as main (the first one made, unless another is tagged later).
    static Camera* main();
    void MakeMain();

    // World point to screen pixels (origin bottom-left) for the current Screen size; z is the
    // depth along the view direction (negative behind the camera).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;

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

    static const std::vector<VirtualCamera*>& all();

protected:
    void OnAttached() override;
    void OnDetaching() override;
};

// Makes the highest-priority live virtual camera drive the main camera, blending when it changes.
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
};

}  // namespace engine
