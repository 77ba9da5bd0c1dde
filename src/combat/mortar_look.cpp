// The mortar's look, set down on its base plate, and the shell it lobs.
#include "combat/weapon_looks.h"

#include "models/model_builder.h"

namespace outpost {
namespace {

using namespace models;

ModelNodes BuildMortarWeapon(Builder& b) {
    using enum PrimitiveMesh;
    ModelNodes n;
    GameObject& r = b.root();
    // Centred at half its thickness, the plate rests on y = 0 and its top, 0.05, is where the
    // tube's node sits.
    b.Part(r, "MortarPlate", Box, {0.0f, 0.025f, 0.0f}, {0.50f, 0.05f, 0.50f}, kDark);
    // The tube leans 25 degrees toward the enemy.
    GameObject& tube = b.Node(r, "MortarTube", {0.0f, 0.05f, 0.0f}, {25.0f, 0.0f, 0.0f});
    // Half the length as offset puts the tube's foot on the node's origin, so changing the lean
    // pivots it there.
    b.Shape(tube, Cylinder, {0.12f, 0.90f, 0.12f}, kOlive, {0.0f, 0.45f, 0.0f});
    Builder::NoShadow(b.Part(tube, "MortarMouth", Cylinder, {0.0f, 0.88f, 0.0f}, {0.15f, 0.05f, 0.15f}, kDark));
    Builder::NoShadow(b.Part(tube, "MortarCollar", Cylinder, {0.0f, 0.50f, 0.0f}, {0.16f, 0.06f, 0.16f}, kDark));
    // The legs mirror each other: x and the z angle change sign together.
    Builder::NoShadow(b.Part(r, "MortarLegL", Cylinder, {-0.14f, 0.24f, 0.36f}, {0.03f, 0.52f, 0.03f}, kDark,
                             {-10.0f, 0.0f, -18.0f}));
    Builder::NoShadow(
        b.Part(r, "MortarLegR", Cylinder, {0.14f, 0.24f, 0.36f}, {0.03f, 0.52f, 0.03f}, kDark, {-10.0f, 0.0f, 18.0f}));
    // A child of the tube, so it follows the lean. It lies just past the mouth, whose rim ends at
    // 0.88 + 0.025 = 0.905.
    n.muzzle = &b.Node(tube, "Muzzle", {0.0f, 0.92f, 0.0f}).transform();
    return n;
}

ModelNodes BuildShell(Builder& b) {
    using enum PrimitiveMesh;
    // A shell turns to face its way, nose first along +z.
    GameObject& r = b.root();
    // The size is given before the turn: the 0.30 on y becomes the length along z.
    b.Part(r, "ShellBody", Capsule, kZero, {0.11f, 0.30f, 0.11f}, Rgb(0.30f, 0.34f, 0.22f), kAlongZ);
    Builder::NoShadow(b.Part(r, "ShellNose", Cone, {0.0f, 0.0f, 0.17f}, {0.10f, 0.10f, 0.10f}, kGoldDeep, kAlongZ));
    // The fins are not turned, so their sizes are in the shell's own axes. They span z from -0.20
    // to -0.12, overlapping the tail.
    Builder::NoShadow(b.Part(r, "ShellFinA", Box, {0.0f, 0.0f, -0.16f}, {0.16f, 0.015f, 0.08f}, kDark));
    Builder::NoShadow(b.Part(r, "ShellFinB", Box, {0.0f, 0.0f, -0.16f}, {0.015f, 0.16f, 0.08f}, kDark));
    return {};
}

}  // namespace

models::ModelNodes MortarLook(engine::GameObject& root) { return BuildWith<BuildMortarWeapon>(root); }
models::ModelNodes ShellLook(engine::GameObject& root) { return BuildWith<BuildShell>(root); }

}  // namespace outpost
