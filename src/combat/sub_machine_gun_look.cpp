// The machine gun's look: a longer, heavier gun than the rifle, with a drum and a bipod.
#include "combat/weapon_looks.h"

#include "models/model_builder.h"

namespace outpost {
namespace {

using namespace models;

// Every part hangs directly from the root, so each position is an offset from the grip and moving
// one part leaves the others where they are.
ModelNodes BuildMachineGun(Builder& b) {
    using enum PrimitiveMesh;
    ModelNodes n;
    GameObject& r = b.root();
    const Color body = Rgb(0.20f, 0.24f, 0.20f);
    // The body is the one part not handed to NoShadow.
    b.Part(r, "GunBody", Box, {0.0f, 0.03f, 0.12f}, {0.10f, 0.14f, 0.62f}, body);
    Builder::NoShadow(b.Part(r, "GunStock", Box, {0.0f, -0.01f, -0.30f}, {0.08f, 0.14f, 0.28f}, kDark));
    Builder::NoShadow(
        b.Part(r, "GunShroud", Cylinder, {0.0f, 0.05f, 0.58f}, {0.075f, 0.36f, 0.075f}, kGunMetal, kAlongZ));
    Builder::NoShadow(b.Part(r, "GunBarrel", Cylinder, {0.0f, 0.05f, 0.84f}, {0.035f, 0.20f, 0.035f}, kDark, kAlongZ));
    Builder::NoShadow(b.Part(r, "GunDrum", Cylinder, {0.0f, -0.10f, 0.14f}, {0.20f, 0.09f, 0.20f}, kDark, kAlongX));
    Builder::NoShadow(b.Part(r, "GunHandle", Box, {0.0f, 0.13f, 0.16f}, {0.03f, 0.05f, 0.18f}, kDark));
    Builder::NoShadow(b.Part(r, "GunGrip", Box, {0.0f, -0.06f, -0.04f}, {0.05f, 0.11f, 0.05f}, kDark));
    // The legs mirror each other: x and the last angle change sign (0.05 and 15 degrees), the rest
    // is equal, so a change to one belongs in both.
    Builder::NoShadow(b.Part(r, "GunBipodL", Cylinder, {-0.05f, -0.08f, 0.72f}, {0.018f, 0.24f, 0.018f}, kDark,
                             {-25.0f, 0.0f, -15.0f}));
    Builder::NoShadow(b.Part(r, "GunBipodR", Cylinder, {0.05f, -0.08f, 0.72f}, {0.018f, 0.24f, 0.018f}, kDark,
                             {-25.0f, 0.0f, 15.0f}));
    // Shares the barrel's x and y and lies 0.12 ahead of its centre (0.84 + 0.12 = 0.96), so shots
    // leave in line with the barrel.
    n.muzzle = &b.Node(r, "Muzzle", {0.0f, 0.05f, 0.96f}).transform();
    return n;
}

}  // namespace

models::ModelNodes MachineGunLook(engine::GameObject& root) { return BuildWith<BuildMachineGun>(root); }

}  // namespace outpost
