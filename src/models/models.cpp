#include "models/models.h"

#include "models/model_builder.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/maths/portable_math.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/world.h"

namespace outpost::models {
namespace {

constexpr Color kSkin = Rgb(0.93f, 0.74f, 0.58f);

// What a figure wears. Allies and enemies must read apart at a glance from the steep camera:
// green uniforms with blue vests and helmet bands against sand uniforms with red ones.
struct Outfit {
    Color shirt, trousers, vest, helmet, band, boots, pack;
};

Outfit SoldierOutfit(Team team) {
    if (team == SoldierOwn::Allied)
        return {Rgb(0.34f, 0.50f, 0.28f), Rgb(0.27f, 0.39f, 0.22f), Rgb(0.20f, 0.38f, 0.78f), Rgb(0.26f, 0.42f, 0.23f),
                Rgb(0.30f, 0.55f, 0.98f), Rgb(0.17f, 0.15f, 0.12f), Rgb(0.36f, 0.43f, 0.26f)};
    if (team == SoldierOwn::Enemy)
        return {Rgb(0.82f, 0.71f, 0.48f), Rgb(0.71f, 0.60f, 0.40f), Rgb(0.74f, 0.16f, 0.13f), Rgb(0.76f, 0.64f, 0.42f),
                Rgb(0.90f, 0.20f, 0.15f), Rgb(0.27f, 0.19f, 0.12f), Rgb(0.62f, 0.51f, 0.34f)};
    return {Rgb(0.55f, 0.56f, 0.55f), Rgb(0.45f, 0.46f, 0.46f), Rgb(0.38f, 0.39f, 0.40f), Rgb(0.48f, 0.49f, 0.48f),
            Rgb(0.80f, 0.80f, 0.80f), Rgb(0.18f, 0.18f, 0.18f), Rgb(0.50f, 0.50f, 0.48f)};
}

// The player is the one figure the eye must find first: a bright blue shirt and a yellow cap.
constexpr Outfit kPlayerOutfit{Rgb(0.18f, 0.45f, 0.92f), Rgb(0.20f, 0.22f, 0.29f), Rgb(0.14f, 0.30f, 0.66f),
                               Rgb(0.99f, 0.74f, 0.16f), Rgb(0.99f, 0.74f, 0.16f), Rgb(0.15f, 0.12f, 0.10f),
                               Rgb(0.92f, 0.50f, 0.14f)};
constexpr Outfit kMedicOutfit{
    Rgb(0.95f, 0.95f, 0.95f), Rgb(0.84f, 0.86f, 0.90f), Rgb(0.97f, 0.97f, 0.97f), Rgb(0.97f, 0.97f, 0.97f), kMedicalRed,
    Rgb(0.20f, 0.20f, 0.22f), Rgb(0.86f, 0.18f, 0.16f)};

// ---- Figures --------------------------------------------------------------------------------

enum class Headgear { Helmet, Cap, MedicHelmet };

struct FigureStyle {
    Outfit outfit;
    Headgear headgear = Headgear::Helmet;
    bool backpack = true;
    bool redCross = false;
};

// The shared body: about 1.83 tall with the helmet. Joints are nodes at the pivot, with their
// shape hanging from it, so that a clip's Euler angles bend limbs the way bodies bend:
// x < 0 swings an arm or leg forward, x > 0 bends a knee, x < 0 bends an elbow.
ModelNodes BuildFigure(Builder& b, const FigureStyle& style) {
    ModelNodes n;
    n.bodyMaterial = std::make_shared<engine::Material>();
    const MaterialPtr& body = n.bodyMaterial;
    const Outfit& o = style.outfit;
    using enum PrimitiveMesh;

    // Every shaped part of the body shares the body material.
    auto part = [&](GameObject& parent, const std::string& name, PrimitiveMesh mesh, Vector3 position, Vector3 size,
                    Color albedo, Vector3 euler = kZero) -> GameObject& {
        return b.Part(parent, name, mesh, position, size, albedo, euler, body);
    };
    // The figure's shadow comes from its hips, limbs, torso, head and headgear alone: the
    // details on them (belt, boots, vest, eyes, bands, hands...) lie inside that outline or
    // add a sliver to it no one sees on the ground.
    auto detail = [&](GameObject& parent, const std::string& name, PrimitiveMesh mesh, Vector3 position, Vector3 size,
                      Color albedo, Vector3 euler = kZero) -> GameObject& {
        return Builder::NoShadow(part(parent, name, mesh, position, size, albedo, euler));
    };
    auto joint = [&](GameObject& parent, const std::string& name, Vector3 position, PrimitiveMesh mesh, Vector3 size,
                     Vector3 shapeOffset, Color albedo) -> GameObject& {
        GameObject& j = b.Node(parent, name, position);
        b.Shape(j, mesh, size, albedo, shapeOffset, kZero, body);
        return j;
    };

    GameObject& model = b.Node(b.root(), "Model");
    n.rotator = &model.transform();

    GameObject& hips = joint(model, "Hips", {0.0f, 0.95f, 0.0f}, Box, {0.36f, 0.20f, 0.22f}, kZero, o.trousers);
    n.hips = &hips.transform();
    detail(hips, "Belt", Box, {0.0f, 0.08f, 0.0f}, {0.38f, 0.06f, 0.24f}, kDark);

    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        const std::string lr = side == 0 ? "L" : "R";
        GameObject& leg = joint(hips, "Leg" + lr, {0.10f * s, -0.06f, 0.0f}, Capsule, {0.16f, 0.48f, 0.16f},
                                {0.0f, -0.22f, 0.0f}, o.trousers);
        GameObject& shin = joint(leg, "Shin" + lr, {0.0f, -0.44f, 0.0f}, Capsule, {0.14f, 0.42f, 0.14f},
                                 {0.0f, -0.19f, 0.0f}, o.trousers);
        detail(shin, "Boot" + lr, Box, {0.0f, -0.40f, 0.04f}, {0.15f, 0.10f, 0.26f}, o.boots);
    }

    GameObject& torso =
        joint(hips, "Torso", {0.0f, 0.08f, 0.0f}, Box, {0.42f, 0.48f, 0.25f}, {0.0f, 0.24f, 0.0f}, o.shirt);
    detail(torso, "Vest", Box, {0.0f, 0.25f, 0.0f}, {0.44f, 0.32f, 0.27f}, o.vest);
    if (style.redCross) {
        detail(torso, "CrossChestV", Box, {0.0f, 0.27f, 0.138f}, {0.07f, 0.20f, 0.01f}, kMedicalRed);
        detail(torso, "CrossChestH", Box, {0.0f, 0.27f, 0.139f}, {0.20f, 0.07f, 0.01f}, kMedicalRed);
        detail(torso, "CrossBackV", Box, {0.0f, 0.27f, -0.138f}, {0.07f, 0.20f, 0.01f}, kMedicalRed);
        detail(torso, "CrossBackH", Box, {0.0f, 0.27f, -0.139f}, {0.20f, 0.07f, 0.01f}, kMedicalRed);
    }
    if (style.backpack) detail(torso, "Backpack", Box, {0.0f, 0.28f, -0.19f}, {0.30f, 0.32f, 0.13f}, o.pack);

    GameObject& head =
        joint(torso, "Head", {0.0f, 0.50f, 0.0f}, Sphere, {0.26f, 0.27f, 0.26f}, {0.0f, 0.15f, 0.0f}, kSkin);
    n.head = &head.transform();
    detail(head, "Neck", Cylinder, {0.0f, 0.02f, 0.0f}, {0.12f, 0.07f, 0.12f}, kSkin);
    detail(head, "EyeL", Box, {-0.06f, 0.16f, 0.125f}, {0.04f, 0.05f, 0.02f}, kDark);
    detail(head, "EyeR", Box, {0.06f, 0.16f, 0.125f}, {0.04f, 0.05f, 0.02f}, kDark);
    switch (style.headgear) {
        case Headgear::Helmet:
        case Headgear::MedicHelmet:
            part(head, "Helmet", Sphere, {0.0f, 0.22f, -0.005f}, {0.31f, 0.20f, 0.32f}, o.helmet);
            detail(head, "HelmetBand", Cylinder, {0.0f, 0.19f, 0.0f}, {0.305f, 0.04f, 0.315f}, o.band);
            if (style.headgear == Headgear::MedicHelmet) {
                detail(head, "HelmetCrossV", Box, {0.0f, 0.26f, 0.15f}, {0.035f, 0.09f, 0.02f}, kMedicalRed,
                       {-25, 0, 0});
                detail(head, "HelmetCrossH", Box, {0.0f, 0.26f, 0.152f}, {0.09f, 0.035f, 0.02f}, kMedicalRed,
                       {-25, 0, 0});
            }
            break;
        case Headgear::Cap:
            part(head, "Cap", Sphere, {0.0f, 0.21f, -0.005f}, {0.29f, 0.17f, 0.30f}, o.helmet);
            detail(head, "CapBrim", Box, {0.0f, 0.195f, 0.17f}, {0.24f, 0.03f, 0.15f}, o.band);
            break;
    }

    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        const std::string lr = side == 0 ? "L" : "R";
        GameObject& arm = joint(torso, "Arm" + lr, {0.27f * s, 0.44f, 0.0f}, Capsule, {0.13f, 0.34f, 0.13f},
                                {0.0f, -0.14f, 0.0f}, o.shirt);
        if (side == 0) detail(arm, "Armband", Cylinder, {0.0f, -0.10f, 0.0f}, {0.14f, 0.05f, 0.14f}, o.band);
        GameObject& forearm = joint(arm, "Forearm" + lr, {0.0f, -0.29f, 0.0f}, Capsule, {0.12f, 0.30f, 0.12f},
                                    {0.0f, -0.13f, 0.0f}, o.shirt);
        detail(forearm, "Hand" + lr, Sphere, {0.0f, -0.28f, 0.0f}, {0.11f, 0.11f, 0.11f}, kSkin);
        if (side == 1) {
            // Turned so that a weapon's +z (its muzzle) points where the hand's fingers point
            // when the arm is raised forward.
            GameObject& slot = b.Node(forearm, "WeaponSlot", {0.0f, -0.30f, 0.02f}, {90.0f, 0.0f, 0.0f});
            n.weaponSlot = &slot.transform();
        }
    }
    return n;
}

ModelNodes BuildSoldier(Builder& b, Team team) {
    ModelNodes n = BuildFigure(b, {SoldierOutfit(team), Headgear::Helmet, true, false});
    // A mortar is set down on the ground in front of the gunner and turns with him.
    GameObject& model = n.rotator->gameObject();
    n.mortarPoint = &b.Node(model, "MortarPoint", {0.0f, 0.0f, 0.75f}).transform();
    return n;
}

ModelNodes BuildPlayer(Builder& b) {
    ModelNodes n = BuildFigure(b, {kPlayerOutfit, Headgear::Cap, false, false});
    GameObject& model = n.rotator->gameObject();
    GameObject* torso = model.FindChild("Torso");
    b.Part(*torso, "PackFrame", PrimitiveMesh::Box, {0.0f, 0.24f, -0.16f}, {0.34f, 0.42f, 0.05f}, kPlayerOutfit.pack,
           kZero, n.bodyMaterial);
    // The token stack rises from the back. It hangs off the model rather than the torso so the
    // stack stays upright; the player's clips move "TokenStack" down onto the back when he crawls.
    // A carried token is placed at its base's own local position plus its stack height, in the
    // base's frame, so the base handed to the stack sits at the origin of the node the clips move:
    // otherwise every token would float at twice the distance from the model, off the back.
    GameObject& tokenCarrier = b.Node(model, "TokenStack", {0.0f, 0.80f, -0.38f});
    n.tokenStack = &b.Node(tokenCarrier, "TokenBase").transform();

    // The stretcher is carried over the head with both hands; bodies are stacked on it.
    GameObject& stretcher = b.Node(model, "Stretcher", {0.0f, 2.0f, 0.0f});
    b.Shape(stretcher, PrimitiveMesh::Box, {0.62f, 0.05f, 1.9f}, Rgb(0.56f, 0.60f, 0.44f));
    b.Part(stretcher, "StretcherPoleL", PrimitiveMesh::Cylinder, {-0.32f, 0.0f, 0.0f}, {0.05f, 2.2f, 0.05f}, kWood,
           kAlongZ);
    b.Part(stretcher, "StretcherPoleR", PrimitiveMesh::Cylinder, {0.32f, 0.0f, 0.0f}, {0.05f, 2.2f, 0.05f}, kWood,
           kAlongZ);
    stretcher.SetActive(false);
    n.stretcher = &stretcher.transform();
    // Last child of the model, so that the nodes of carried bodies are found after the player's
    // own when clips look nodes up by name. Like the token base, the laying point itself stays at
    // the origin of its carrier on the stretcher's top: bodies are placed at the laying point's
    // local position plus their stack height, in its own frame.
    GameObject& bodyCarrier = b.Node(model, "BodyCarrier", {0.0f, 2.03f, 0.0f});
    n.layingPoint = &b.Node(bodyCarrier, "LayingPoint").transform();
    return n;
}

ModelNodes BuildMedic(Builder& b) {
    ModelNodes n = BuildFigure(b, {kMedicOutfit, Headgear::MedicHelmet, false, true});
    GameObject& model = n.rotator->gameObject();
    GameObject* hips = model.FindChild("Hips");
    b.Part(*hips, "MedBag", PrimitiveMesh::Box, {0.22f, -0.02f, 0.05f}, {0.10f, 0.18f, 0.22f}, kMedicalRed, kZero,
           n.bodyMaterial);
    // A fetched body is dragged behind him, facing away, so its arms reach up to his hands.
    n.layingPoint = &b.Node(model, "LoadBodyPoint", {0.0f, 0.0f, -0.55f}, {0.0f, 180.0f, 0.0f}).transform();
    return n;
}

// ---- Pickups --------------------------------------------------------------------------------

ModelNodes BuildToken(Builder& b) {
    using enum PrimitiveMesh;
    ModelNodes n;
    // Lies flat with its bottom at the origin, so stacks of tokens 0.05 apart sit face on face.
    // Wide enough to be picked out on a phone from the player camera (about 20 pixels).
    GameObject& spin = b.Node(b.root(), "Spin");
    b.Part(spin, "TokenDisc", Cylinder, {0.0f, 0.025f, 0.0f}, {0.56f, 0.05f, 0.56f}, kGold);
    b.Part(spin, "TokenFace", Cylinder, {0.0f, 0.026f, 0.0f}, {0.41f, 0.054f, 0.41f}, kGoldLight);
    b.Part(spin, "TokenMarkA", Box, {0.0f, 0.026f, 0.0f}, {0.22f, 0.058f, 0.07f}, kGoldDeep, {0.0f, 45.0f, 0.0f});
    b.Part(spin, "TokenMarkB", Box, {0.0f, 0.026f, 0.0f}, {0.22f, 0.058f, 0.07f}, kGoldDeep, {0.0f, -45.0f, 0.0f});
    n.spinNode = &spin.transform();
    return n;
}

ModelNodes BuildSupplyDrop(Builder& b) {
    using enum PrimitiveMesh;
    ModelNodes n;
    GameObject& r = b.root();
    GameObject& crate = b.Node(r, "Crate", {0.0f, 0.35f, 0.0f});
    b.Shape(crate, Box, {0.90f, 0.70f, 0.90f}, Rgb(0.78f, 0.60f, 0.38f), kZero, kZero, TexturedMaterial("wood"));
    b.Part(crate, "CrateBandA", Box, {0.0f, 0.0f, 0.0f}, {0.93f, 0.10f, 0.93f}, kGunMetal);
    b.Part(crate, "CrateBandB", Box, {0.0f, 0.0f, 0.0f}, {0.10f, 0.73f, 0.93f}, kGunMetal);
    b.Part(crate, "CrateCoin", Cylinder, {0.0f, 0.36f, 0.0f}, {0.44f, 0.03f, 0.44f}, kGold);
    b.Part(crate, "CrateCoinMark", Box, {0.0f, 0.375f, 0.0f}, {0.20f, 0.02f, 0.06f}, kGoldDeep, {0.0f, 45.0f, 0.0f});
    // The parachute it came down on, spilled behind it.
    b.Part(r, "Parachute", Sphere, {0.15f, 0.10f, -0.95f}, {1.30f, 0.22f, 0.75f}, Rgb(0.95f, 0.55f, 0.18f));
    b.Part(r, "ParachuteStripe", Sphere, {0.15f, 0.11f, -0.95f}, {0.50f, 0.23f, 0.76f}, kWhite);
    b.Part(r, "CordL", Cylinder, {-0.15f, 0.22f, -0.55f}, {0.015f, 0.55f, 0.015f}, kWhite, {70.0f, 0.0f, 0.0f});
    b.Part(r, "CordR", Cylinder, {0.25f, 0.22f, -0.55f}, {0.015f, 0.55f, 0.015f}, kWhite, {70.0f, 0.0f, 0.0f});
    // A blinking beacon on a short mast: what the idle clip pulses.
    b.Part(r, "BeaconMast", Cylinder, {0.38f, 0.95f, 0.38f}, {0.03f, 0.50f, 0.03f}, kGunMetal);
    GameObject& beacon = b.Node(r, "Beacon", {0.38f, 1.22f, 0.38f});
    b.Glow(beacon, "BeaconLight", Sphere, kZero, {0.10f, 0.10f, 0.10f}, Rgb(1.0f, 0.35f, 0.15f));
    n.spinNode = &beacon.transform();
    n.effectPoint = &b.Node(r, "EffectPoint", {0.0f, 0.5f, 0.0f}).transform();
    return n;
}

// ---- Cover and scenery: unit footprints, scaled by the root ----------------------------------

ModelNodes BuildSandbag(Builder& b) {
    using enum PrimitiveMesh;
    GameObject& r = b.root();
    const Color sand = Rgb(0.80f, 0.70f, 0.50f);
    b.Part(r, "SandbagWall", Box, {0.0f, 0.42f, 0.0f}, {1.0f, 0.84f, 1.0f}, sand, kZero, TexturedMaterial("sandbag"));
    for (int i = 0; i < 3; ++i) {
        const float x = -0.33f + 0.33f * static_cast<float>(i);
        b.Part(r, "SandbagTop" + std::to_string(i), Capsule, {x, 0.88f, 0.0f}, {0.18f, 0.32f, 0.92f},
               Rgb(0.76f, 0.66f, 0.46f), {0.0f, 0.0f, 90.0f});
    }
    return {};
}

ModelNodes BuildCrate(Builder& b) {
    using enum PrimitiveMesh;
    GameObject& r = b.root();
    b.Part(r, "CrateBox", Box, {0.0f, 0.5f, 0.0f}, kOne, Rgb(0.80f, 0.62f, 0.40f), kZero, TexturedMaterial("wood"));
    int i = 0;
    for (float x : {-0.48f, 0.48f})
        for (float z : {-0.48f, 0.48f})
            b.Part(r, "CrateEdge" + std::to_string(i++), Box, {x, 0.5f, z}, {0.07f, 1.01f, 0.07f},
                   Rgb(0.42f, 0.28f, 0.16f));
    b.Part(r, "CrateRimTop", Box, {0.0f, 0.97f, 0.0f}, {1.02f, 0.06f, 1.02f}, Rgb(0.42f, 0.28f, 0.16f));
    return {};
}

ModelNodes BuildWall(Builder& b) {
    using enum PrimitiveMesh;
    GameObject& r = b.root();
    b.Part(r, "WallBody", Box, {0.0f, 0.45f, 0.0f}, {1.0f, 0.90f, 1.0f}, kConcrete, kZero,
           TexturedMaterial("concrete"));
    b.Part(r, "WallCap", Box, {0.0f, 0.95f, 0.0f}, {1.03f, 0.10f, 1.03f}, Rgb(0.55f, 0.55f, 0.54f));
    return {};
}

ModelNodes BuildGround(Builder& b) {
    GameObject& r = b.root();
    auto& shape = b.Shape(b.Node(r, "GroundPlane"), PrimitiveMesh::Plane, kOne, Rgb(0.47f, 0.63f, 0.33f), kZero, kZero,
                          TexturedMaterial("ground"));
    shape.castShadows = false;
    // The land goes on past the playing field, a little lower so the field's own plane wins where
    // both lie: a camera near the field's end sees more grass, not the sky under the world's rim.
    auto& land = b.Shape(b.Node(r, "Surroundings", {0.0f, -0.03f, 0.0f}), PrimitiveMesh::Plane, {8.0f, 1.0f, 8.0f},
                         Rgb(0.47f, 0.63f, 0.33f), kZero, kZero, TexturedMaterial("ground"));
    land.castShadows = false;
    return {};
}

ModelNodes BuildDangerZone(Builder& b) {
    GameObject& ring = b.Glow(b.root(), "DangerRing", PrimitiveMesh::Plane, {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 2.0f},
                              Rgb(1.0f, 0.22f, 0.15f));
    ring.GetComponent<engine::MeshRenderer>()->material = TexturedMaterial("target");
    return {};
}

// Where an open hospital takes the wounded: a glowing green ring, 2 across, on the ground.
ModelNodes BuildDropOffRing(Builder& b) {
    GameObject& ring = b.Glow(b.root(), "DropOffRing", PrimitiveMesh::Plane, {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 2.0f},
                              Rgb(0.3f, 1.0f, 0.45f));
    ring.GetComponent<engine::MeshRenderer>()->material = TexturedMaterial("target");
    return {};
}

// ---- Flag -----------------------------------------------------------------------------------

constexpr float kPoleHeight = 4.6f;

void BuildPole(Builder& b) {
    using enum PrimitiveMesh;
    GameObject& r = b.root();
    b.Part(r, "PoleBase", Cylinder, {0.0f, 0.10f, 0.0f}, {0.45f, 0.20f, 0.45f}, kConcrete);
    b.Part(r, "Pole", Cylinder, {0.0f, kPoleHeight * 0.5f, 0.0f}, {0.09f, kPoleHeight, 0.09f},
           Rgb(0.78f, 0.79f, 0.80f));
    b.Part(r, "PoleTop", Sphere, {0.0f, kPoleHeight + 0.05f, 0.0f}, {0.16f, 0.16f, 0.16f}, kGold);
}

ModelNodes BuildFlag(Builder& b, Team team) {
    ModelNodes n;
    BuildPole(b);
    // The capture moves this carrier between height 0 and 3.5; the cloth rises above it so a
    // lowered flag still shows on the ground.
    GameObject& carrier = b.Node(b.root(), "FlagTrans", {0.0f, 3.5f, 0.0f});
    n.flagTrans = &carrier.transform();
    GameObject& cloth = b.Node(carrier, "Cloth", {0.05f, 0.0f, 0.0f});
    n.flagMaterial = std::make_shared<engine::Material>();
    n.flagMaterial->mainTexture = FlagTexture(team);
    // A plane stood upright (its +z edge up), hinged on the pole at its left edge.
    auto& shape = b.Shape(cloth, PrimitiveMesh::Plane, {1.4f, 1.0f, 0.9f}, kWhite, {0.7f, 0.45f, 0.0f},
                          {-90.0f, 0.0f, 0.0f}, n.flagMaterial);
    shape.castShadows = true;
    n.spinNode = &cloth.transform();
    return n;
}

ModelNodes BuildBuyPad(Builder& b) {
    using enum PrimitiveMesh;
    ModelNodes n;
    GameObject& r = b.root();
    GameObject& pad = b.Node(r, "Pad");
    n.spinNode = &pad.transform();
    b.Part(pad, "PadBase", Box, {0.0f, 0.02f, 0.0f}, {2.2f, 0.04f, 2.2f}, Rgb(0.20f, 0.22f, 0.26f));
    const MaterialPtr stripes = TexturedMaterial("stripes");
    b.Part(pad, "PadBorderN", Box, {0.0f, 0.035f, 1.05f}, {2.2f, 0.05f, 0.12f}, kWhite, kZero, stripes);
    b.Part(pad, "PadBorderS", Box, {0.0f, 0.035f, -1.05f}, {2.2f, 0.05f, 0.12f}, kWhite, kZero, stripes);
    b.Part(pad, "PadBorderE", Box, {1.05f, 0.035f, 0.0f}, {0.12f, 0.05f, 2.0f}, kWhite, kZero, stripes);
    b.Part(pad, "PadBorderW", Box, {-1.05f, 0.035f, 0.0f}, {0.12f, 0.05f, 2.0f}, kWhite, kZero, stripes);
    b.Part(pad, "PadCoin", Cylinder, {0.0f, 0.05f, 0.35f}, {0.70f, 0.03f, 0.70f}, kGold);
    b.Part(pad, "PadCoinMark", Box, {0.0f, 0.066f, 0.35f}, {0.30f, 0.01f, 0.09f}, kGoldDeep, {0.0f, 45.0f, 0.0f});
    n.tokenPoint = &b.Node(r, "TokenBuyPoint", {0.0f, 0.1f, 0.35f}).transform();
    n.labelPoint = &b.Node(r, "LabelPoint", {0.0f, 0.08f, -0.5f}).transform();
    return n;
}

// ---- Kinds ----------------------------------------------------------------------------------

using BuildFn = ModelNodes (*)(Builder&, Team);

struct KindEntry {
    std::string_view name;
    BuildFn build;
};

template <ModelNodes (*F)(Builder&)>
ModelNodes NoTeam(Builder& b, Team) {
    return F(b);
}

const std::array<KindEntry, 15> kKinds{{
    {"player", NoTeam<BuildPlayer>},
    {"soldier", BuildSoldier},
    {"medic", NoTeam<BuildMedic>},
    {"buy_pad", NoTeam<BuildBuyPad>},
    {"token", NoTeam<BuildToken>},
    {"supply_drop", NoTeam<BuildSupplyDrop>},
    {"sandbag", NoTeam<BuildSandbag>},
    {"crate", NoTeam<BuildCrate>},
    {"wall", NoTeam<BuildWall>},
    {"flag", BuildFlag},
    {"flagpole",
     [](Builder& b, Team) {
         BuildPole(b);
         return ModelNodes{};
     }},
    {"ground", NoTeam<BuildGround>},
    {"danger_zone", NoTeam<BuildDangerZone>},
    {"drop_off_ring", NoTeam<BuildDropOffRing>},
    {"weapon_box",
     [](Builder& b, Team) {
         // A loose weapon box, as the armory shows them (shown, for scenery).
         b.Shape(b.root(), PrimitiveMesh::Box, {0.72f, 0.40f, 0.46f}, Rgb(0.30f, 0.39f, 0.22f), {0.0f, 0.20f, 0.0f});
         b.Part(b.root(), "WeaponBoxBand", PrimitiveMesh::Box, {0.0f, 0.22f, 0.0f}, {0.74f, 0.08f, 0.48f}, kHazard);
         return ModelNodes{};
     }},
}};

const std::array<std::string_view, kKinds.size()> kKindNames = [] {
    std::array<std::string_view, kKinds.size()> names{};
    for (std::size_t i = 0; i < kKinds.size(); ++i) names[i] = kKinds[i].name;
    return names;
}();

}  // namespace

ModelNodes Build(engine::GameObject& root, std::string_view kind, Team team) {
    for (const KindEntry& k : kKinds) {
        if (k.name != kind) continue;
        Builder b(root);
        ModelNodes n = k.build(b, team);
        n.built = true;
        return n;
    }
    engine::Log::Error("Models: unknown model kind '" + std::string(kind) + "' for '" + root.name() + "'");
    return {};
}

std::span<const std::string_view> Kinds() { return kKindNames; }

engine::TexturePtr FlagTexture(Team team) {
    static const engine::TexturePtr enemy = NamedTexture("flag_enemy");
    static const engine::TexturePtr allied = NamedTexture("flag_allied");
    return team == SoldierOwn::Allied ? allied : enemy;
}

}  // namespace outpost::models
