// The rifle's look, and the tracer its bullets (and the machine gun's) are drawn as.
#include "combat/weapon_looks.h"

#include "models/model_builder.h"

namespace outpost {
namespace {

using namespace models;

ModelNodes BuildRifle(Builder& b) {
    using enum PrimitiveMesh;
    ModelNodes n;
    GameObject& r = b.root();
    b.Part(r, "RifleBody", Box, {0.0f, 0.03f, 0.10f}, {0.07f, 0.10f, 0.50f}, kGunMetal);
    Builder::NoShadow(b.Part(r, "RifleStock", Box, {0.0f, 0.00f, -0.26f}, {0.06f, 0.12f, 0.30f}, kWood));
    Builder::NoShadow(b.Part(r, "RifleForegrip", Box, {0.0f, 0.01f, 0.33f}, {0.075f, 0.07f, 0.22f}, kWood));
    Builder::NoShadow(
        b.Part(r, "RifleBarrel", Cylinder, {0.0f, 0.05f, 0.55f}, {0.035f, 0.40f, 0.035f}, kDark, kAlongZ));
    Builder::NoShadow(
        b.Part(r, "RifleMag", Box, {0.0f, -0.08f, 0.16f}, {0.05f, 0.16f, 0.08f}, kDark, {-15.0f, 0.0f, 0.0f}));
    Builder::NoShadow(b.Part(r, "RifleGrip", Box, {0.0f, -0.05f, -0.02f}, {0.05f, 0.10f, 0.05f}, kDark));
    n.muzzle = &b.Node(r, "Muzzle", {0.0f, 0.05f, 0.77f}).transform();
    return n;
}

ModelNodes BuildBullet(Builder& b) {
    // A round glowing head: a bullet keeps the rotation it was pooled with whichever way it
    // flies, so a shape with a length would lie across its flight. The renderer draws the streak
    // behind it along the way it moves.
    b.Glow(b.root(), "TracerHead", PrimitiveMesh::Sphere, kZero, {0.11f, 0.11f, 0.11f}, Rgb(1.0f, 0.93f, 0.62f));
    return {};
}

}  // namespace

models::ModelNodes RifleLook(engine::GameObject& root) { return BuildWith<BuildRifle>(root); }
models::ModelNodes TracerLook(engine::GameObject& root) { return BuildWith<BuildBullet>(root); }

}  // namespace outpost
