// The grenade in the hand and the one in flight: one shape, the thrown one a little larger so it reads in the air.
#include "combat/weapon_looks.h"

#include "models/model_builder.h"

namespace outpost {
namespace {

using namespace models;

// Offsets and sizes are multiplied by scale but the angles are not, so the parts keep their
// proportions and stay joined: at 1.2 the body's height of 0.14 becomes 0.168. A part added here
// needs the factor on both vectors.
void GrenadeShape(Builder& b, GameObject& r, float scale) {
    using enum PrimitiveMesh;
    b.Part(r, "GrenadeBody", Sphere, kZero, Vector3{0.12f, 0.14f, 0.12f} * scale, Rgb(0.30f, 0.38f, 0.21f));
    Builder::NoShadow(b.Part(r, "GrenadeCap", Cylinder, Vector3{0.0f, 0.075f, 0.0f} * scale,
                             Vector3{0.05f, 0.04f, 0.05f} * scale, kGunMetal));
    Builder::NoShadow(b.Part(r, "GrenadeLever", Box, Vector3{0.0f, 0.05f, 0.035f} * scale,
                             Vector3{0.02f, 0.09f, 0.02f} * scale, kGunMetal, {20.0f, 0.0f, 0.0f}));
    // The quarter turn about z lays the thin cylinder's axis along x, so the ring stands upright
    // beside the cap.
    Builder::NoShadow(b.Part(r, "GrenadeRing", Cylinder, Vector3{0.035f, 0.085f, 0.0f} * scale,
                             Vector3{0.04f, 0.008f, 0.04f} * scale, kGold, {0.0f, 0.0f, 90.0f}));
}

ModelNodes BuildGrenadeWeapon(Builder& b) {
    ModelNodes n;
    GrenadeShape(b, b.root(), 1.0f);
    n.muzzle = &b.Node(b.root(), "Muzzle").transform();
    return n;
}

// Returns no nodes: unlike the hand weapon, the thrown grenade has no muzzle.
ModelNodes BuildGrenadeProjectile(Builder& b) {
    GrenadeShape(b, b.root(), 1.2f);
    return {};
}

}  // namespace

models::ModelNodes GrenadeLook(engine::GameObject& root) { return BuildWith<BuildGrenadeWeapon>(root); }
models::ModelNodes GrenadeProjectileLook(engine::GameObject& root) { return BuildWith<BuildGrenadeProjectile>(root); }

}  // namespace outpost
