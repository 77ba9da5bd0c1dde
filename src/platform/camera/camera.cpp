/*
 * Projects world points to the screen, builds the matrices for drawing, and lets a brain drive a
 * real camera from virtual ones. Cameras join per-world lists when attached and leave them on
 * detaching, and those lists are how main() and the brain find them. Each late update the brain
 * poses the active virtual cameras, picks the highest priority, and writes its pose and field of
 * view to the real camera, mixed with a saved starting pose while a blend runs.
 */
#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/maths/portable_math.h"
#include "platform/render_model/per_world_list.h"
#include "platform/storage.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace engine {
namespace {
// The list is built on first use, so the start-up order of source files does not matter.
detail::PerWorldList<Camera>& Cameras() {
    static detail::PerWorldList<Camera> list;
    return list;
}
detail::PerWorldList<VirtualCamera>& VirtualCameras() {
    static detail::PerWorldList<VirtualCamera> list;
    return list;
}
// The camera tagged as main per world (at most one entry each; the tag is dropped on detach).
detail::PerWorldList<Camera, &Camera::mainTagSlot>& MainTags() {
    static detail::PerWorldList<Camera, &Camera::mainTagSlot> list;
    return list;
}

float SmoothStep01(float t) {
    t = Clamp01(t);
    // The slope is zero at both ends, so a blend starts and stops gently.
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

// ---- Camera --------------------------------------------------------------------------------------

Camera::~Camera() {
    // Removal has to accept a camera that is not listed: OnDetaching may have run already, and an
    // untagged camera was never in the second list.
    Cameras().Remove(this);
    MainTags().Remove(this);
}

void Camera::OnAttached() { Cameras().Add(&gameObject().world(), this); }
void Camera::OnDetaching() {
    Cameras().Remove(this);
    MainTags().Remove(this);
}

Camera* Camera::main() {
    const auto& tagged = MainTags().Current();
    if (!tagged.empty()) return tagged.back();
    const auto& all = Cameras().Current();
    return all.empty() ? nullptr : all.front();
}

// Emptying the tags first also covers a camera that is main already: it is taken out and added
// again, not listed twice.
void Camera::MakeMain() {
    const World* w = &gameObject().world();
    while (!MainTags().Of(w).empty()) MainTags().Remove(MainTags().Of(w).back());
    MainTags().Add(w, this);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToScreenPoint(world, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, float screenWidth, float screenHeight) const {
    const Transform& node = transform();
    // Camera space: x right, y up, z forward (the depth).
    Vector3 local = glm::inverse(node.rotation()) * (world - node.position());
    float depth = local.z;
    // A point in the camera's plane has no projection; nudge it so the result stays finite.
    float w = std::abs(depth) < 1e-6f ? (depth < 0.0f ? -1e-6f : 1e-6f) : depth;
    // A height of zero falls back to a square shape instead of dividing by it.
    float aspect = screenHeight > 0.0f ? screenWidth / screenHeight : 1.0f;
    float tanHalf = engine::maths::Tan(glm::radians(fieldOfView) * 0.5f);
    float ndcX = local.x / (w * tanHalf * aspect);
    float ndcY = local.y / (w * tanHalf);
    // Maps -1..1 to pixels. With a 90 degree field of view on a 200 by 100 screen, the
    // camera-space point (10, 5, 10) gives 0.5 on both axes and lands at (150, 75) with depth 10.
    return {(ndcX + 1.0f) * 0.5f * screenWidth, (ndcY + 1.0f) * 0.5f * screenHeight, depth};
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& node = transform();
    Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), node.position()) * glm::mat4_cast(node.rotation());
    // The z flip comes after the inverse, so a point 5 units ahead ends at z = -5. Only position
    // and rotation go in; the node's scale does not stretch the view.
    return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    // glm::perspective's right-handed, -1..1 depth matrix, with the portable tangent so that the
    // projection and WorldToScreenPoint agree to the bit.
    const float tanHalf = engine::maths::Tan(glm::radians(fieldOfView) * 0.5f);
    const float a = aspect > 0.0f ? aspect : 1.0f;
    Matrix4 m(0.0f);
    m[0][0] = 1.0f / (a * tanHalf);
    m[1][1] = 1.0f / tanHalf;
    // With the term in m[3][2], this puts nearClip at -1 and farClip at 1 after the division by w.
    // The two must differ, or both terms divide by zero.
    m[2][2] = -(farClip + nearClip) / (farClip - nearClip);
    // Puts the distance ahead into w, which makes far things smaller.
    m[2][3] = -1.0f;
    m[3][2] = -(2.0f * farClip * nearClip) / (farClip - nearClip);
    return m;
}

// ---- VirtualCamera -------------------------------------------------------------------------------

VirtualCamera::~VirtualCamera() { VirtualCameras().Remove(this); }
void VirtualCamera::OnAttached() { VirtualCameras().Add(&gameObject().world(), this); }
void VirtualCamera::OnDetaching() { VirtualCameras().Remove(this); }

const std::vector<VirtualCamera*>& VirtualCamera::all() { return VirtualCameras().Current(); }

void VirtualCamera::UpdatePose(float dt) {
    Transform& node = transform();
    if (Transform* f = follow.get()) {
        Vector3 target = f->position() + followOffset;
        if (followDamping > 0.0f && dt > 0.0f) {
            // Frame-rate independent approach: the same share of the gap closes per second.
            float k = 1.0f - engine::maths::Exp(-dt / followDamping);
            // With dt and damping both 0.5, k is about 0.63; two steps of 0.25 close the same
            // share in total.
            node.setPosition(node.position() + (target - node.position()) * k);
        } else {
            node.setPosition(target);
        }
    }
    // Turning comes after following, so the direction is taken from the node's new position.
    if (Transform* l = lookAt.get()) {
        Vector3 dir = l->position() - node.position();
        // A target at the node's own position gives no direction, so the old rotation stays.
        if (glm::length(dir) > 1e-5f) node.setRotation(LookRotation(dir));
    }
}

// ---- CameraBrain ---------------------------------------------------------------------------------

void CameraBrain::LateUpdate() {
    Camera* cam = gameObject().GetComponent<Camera>();
    if (!cam) cam = Camera::main();
    float dt = world().deltaTime();

    VirtualCamera* best = nullptr;
    // Index loop: a pose update never adds cameras, but keep it safe against it.
    const auto& cams = VirtualCamera::all();
    for (std::size_t i = 0; i < cams.size(); ++i) {
        VirtualCamera* vc = cams[i];
        // Inactive cameras are not posed either, so a damped one resumes from where it stopped.
        if (!vc->gameObject().activeInHierarchy()) continue;
        vc->UpdatePose(dt);
        if (!best || vc->Priority > best->Priority) best = vc;
    }

    if (best != live_.get()) {
        if (cam && hasDriven_ && blendTime > 0.0f) {
            // The blend starts from the real camera's present pose, not the previous virtual
            // camera's, so a change in the middle of a blend does not jump.
            fromPos_ = cam->transform().position();
            fromRot_ = cam->transform().rotation();
            fromFov_ = cam->fieldOfView;
            blendElapsed_ = 0.0f;
        } else {
            // Elapsed time equal to blendTime makes blending() false, and the pose is copied
            // unmixed.
            blendElapsed_ = blendTime;
        }
        live_ = best;
    }
    VirtualCamera* vc = live_.get();
    // With no active virtual camera the real one keeps its last pose. hasDriven_ stays set, so the
    // next to go live is blended in.
    if (!vc || !cam) return;
    hasDriven_ = true;

    Transform& node = cam->transform();
    Vector3 pos = vc->transform().position();
    Quaternion rot = vc->transform().rotation();
    float fov = vc->fieldOfView;
    if (blending()) {
        // Time advances before easing, so a 2 second blend with dt 0.5 starts at t = 0.25 and a
        // weight of about 0.16. The far end is read afresh each frame, so a moving virtual camera
        // is followed during the blend.
        blendElapsed_ += dt;
        float e = SmoothStep01(blendTime > 0.0f ? blendElapsed_ / blendTime : 1.0f);
        pos = fromPos_ + (pos - fromPos_) * e;
        rot = Slerp(fromRot_, rot, e);
        fov = fromFov_ + (fov - fromFov_) * e;
    }
    node.setPosition(pos);
    node.setRotation(rot);
    cam->fieldOfView = fov;
}

}  // namespace engine
