/*
 * Puts the armory together in two stages that share one ModelNodes value. The look stage assembles
 * shed, helipad, helicopter and weapon boxes from primitives and records the nodes needed later.
 * The create stage adds an Armory component to the root and hands it the boxes, rotors and
 * helicopter clips, so it relies on what the look has filled in. ArmoryKind joins both stages with
 * the role, sound, buy rank and battle hook in one BuildingType.
 */
#include "building_kinds/armory.h"

#include <array>
#include <string>

#include "building_kinds/kind_parts.h"
#include "building_kinds/look_parts.h"
#include "buildings/armory.h"
#include "platform/animation/animation.h"
#include "platform/game_object.h"

namespace outpost::building_kinds {
namespace {

using namespace models;

// Everything hangs under one node that is itself a child of the pad, so moving that node carries
// the hull and both rotors along. The transforms stored in `n` let later code reach them.
void BuildHelicopter(Builder& b, GameObject& pad, ModelNodes& n) {
    using enum PrimitiveMesh;
    GameObject& heli = b.Node(pad, "Helicopter");
    n.helicopter = &heli.transform();
    const Color drab = Rgb(0.36f, 0.44f, 0.28f);
    b.Part(heli, "Fuselage", Sphere, {0.0f, 1.0f, 0.15f}, {1.3f, 1.1f, 2.1f}, drab);
    b.Part(heli, "Cockpit", Sphere, {0.0f, 1.12f, 0.78f}, {0.98f, 0.72f, 0.95f}, kGlass);
    b.Part(heli, "TailBoom", Cylinder, {0.0f, 1.15f, -1.55f}, {0.26f, 2.2f, 0.26f}, drab, kAlongZ);
    b.Part(heli, "TailFin", Box, {0.0f, 1.45f, -2.6f}, {0.06f, 0.65f, 0.40f}, drab, {-12.0f, 0.0f, 0.0f});
    b.Part(heli, "Stabilizer", Box, {0.0f, 1.15f, -2.45f}, {0.85f, 0.05f, 0.26f}, drab);
    b.Part(heli, "SideStar", Box, {0.66f, 1.0f, 0.0f}, {0.02f, 0.26f, 0.26f}, kWhite, {45.0f, 0.0f, 0.0f});
    b.Part(heli, "Mast", Cylinder, {0.0f, 1.62f, 0.1f}, {0.16f, 0.26f, 0.16f}, kDark);
    for (int side = 0; side < 2; ++side) {
        // Mirrors the landing gear: side 0 gives s = -1, so its skid sits at x = -0.58 and its
        // struts tilt by +12 degrees; side 1 gets +0.58 and -12.
        const float s = side == 0 ? -1.0f : 1.0f;
        const std::string lr = side == 0 ? "L" : "R";
        b.Part(heli, "Skid" + lr, Cylinder, {0.58f * s, 0.05f, 0.2f}, {0.07f, 2.1f, 0.07f}, kDark, kAlongZ);
        b.Part(heli, "StrutF" + lr, Cylinder, {0.52f * s, 0.3f, 0.75f}, {0.05f, 0.52f, 0.05f}, kDark,
               {0.0f, 0.0f, -12.0f * s});
        b.Part(heli, "StrutB" + lr, Cylinder, {0.52f * s, 0.3f, -0.35f}, {0.05f, 0.52f, 0.05f}, kDark,
               {0.0f, 0.0f, -12.0f * s});
    }
    // Rotors: code spins the main rotor about its y axis and the tail rotor about its x axis.
    GameObject& mainRotor = b.Node(heli, "RotorMain", {0.0f, 1.78f, 0.1f});
    n.rotorMain = &mainRotor.transform();
    b.Shape(mainRotor, Cylinder, {0.26f, 0.10f, 0.26f}, kDark);
    b.Part(mainRotor, "BladeA", Box, kZero, {4.3f, 0.03f, 0.22f}, Rgb(0.14f, 0.14f, 0.15f));
    b.Part(mainRotor, "BladeB", Box, kZero, {0.22f, 0.03f, 4.3f}, Rgb(0.14f, 0.14f, 0.15f));
    // Offset 0.08 sideways, with the blades 0.03 further, so they turn at x = 0.11, clear of the
    // fin, whose side is at 0.03.
    GameObject& tailRotor = b.Node(heli, "RotorTail", {0.08f, 1.42f, -2.72f});
    n.rotorTail = &tailRotor.transform();
    b.Part(tailRotor, "TailBladeA", Box, {0.03f, 0.0f, 0.0f}, {0.03f, 0.95f, 0.10f}, Rgb(0.14f, 0.14f, 0.15f));
    b.Part(tailRotor, "TailBladeB", Box, {0.03f, 0.0f, 0.0f}, {0.03f, 0.10f, 0.95f}, Rgb(0.14f, 0.14f, 0.15f));
}

ModelNodes BuildArmory(Builder& b) {
    using enum PrimitiveMesh;
    ModelNodes n;
    GameObject& r = b.root();
    GameObject& body = b.Node(r, "Body");
    // Helipad, boxes and pedestal are children of the root, not of `body`, so moving the breathing
    // node leaves them still.
    n.breathNode = &body.transform();
    b.Part(body, "Walls", Box, {0.0f, 1.2f, 0.0f}, {3.2f, 2.4f, 3.0f}, Rgb(0.78f, 0.75f, 0.62f), kZero,
           TexturedMaterial("metal"));
    b.Part(body, "Roof", Box, {0.0f, 2.48f, 0.0f}, {3.4f, 0.16f, 3.2f}, Rgb(0.36f, 0.37f, 0.36f));
    // The wall's front is at z = 1.5. Door, stripe, sign and rounds are each centred a little
    // further out than the one before, which keeps their faces from coinciding and flickering.
    b.Part(body, "RollerDoor", Box, {0.0f, 0.86f, 1.51f}, {1.8f, 1.7f, 0.05f}, Rgb(0.60f, 0.60f, 0.56f), kZero,
           TexturedMaterial("metal"));
    b.Part(body, "DoorStripe", Box, {0.0f, 1.80f, 1.52f}, {1.95f, 0.14f, 0.06f}, kWhite, kZero,
           TexturedMaterial("stripes"));
    b.Part(body, "SignBoard", Box, {0.0f, 2.13f, 1.53f}, {1.2f, 0.34f, 0.06f}, kOlive);
    b.Part(body, "SignRoundA", Capsule, {-0.2f, 2.13f, 1.57f}, {0.06f, 0.24f, 0.03f}, kGold, {0.0f, 0.0f, 90.0f});
    b.Part(body, "SignRoundB", Capsule, {0.2f, 2.13f, 1.57f}, {0.06f, 0.24f, 0.03f}, kGold, {0.0f, 0.0f, 90.0f});

    GameObject& pad = b.Node(r, "Helipad", {3.9f, 0.0f, 0.0f});
    b.Part(pad, "HelipadBase", Cylinder, {0.0f, 0.04f, 0.0f}, {3.4f, 0.08f, 3.4f}, kConcrete);
    b.Part(pad, "HelipadMark", Plane, {0.0f, 0.085f, 0.0f}, {3.0f, 1.0f, 3.0f}, kWhite, kZero,
           TexturedMaterial("helipad"));
    for (int i = 0; i < 4; ++i) {
        // Starts at 45 degrees and steps by 90, which puts the lights on the diagonals: i = 0
        // gives x = z = 1.6 * 0.707, about 1.13.
        const float a = 0.785398f + 1.570796f * static_cast<float>(i);
        b.Glow(pad, "PadLight" + std::to_string(i), Sphere,
               {1.6f * engine::maths::Cos(a), 0.1f, 1.6f * engine::maths::Sin(a)}, {0.1f, 0.1f, 0.1f},
               Rgb(0.3f, 1.0f, 0.4f));
    }
    BuildHelicopter(b, pad, n);

    // Weapon boxes wait in front of the door; the armory shows them as they are delivered.
    for (int i = 0; i < 3; ++i) {
        const float x = -0.9f + 0.9f * static_cast<float>(i);
        GameObject& box = b.Node(r, "WeaponBox" + std::to_string(i), {x, 0.0f, 2.3f});
        b.Shape(box, Box, {0.72f, 0.40f, 0.46f}, Rgb(0.30f, 0.39f, 0.22f), {0.0f, 0.20f, 0.0f});
        b.Part(box, "WeaponBoxLid" + std::to_string(i), Box, {0.0f, 0.42f, 0.0f}, {0.74f, 0.05f, 0.48f},
               Rgb(0.24f, 0.31f, 0.18f));
        b.Part(box, "WeaponBoxBand" + std::to_string(i), Box, {0.0f, 0.22f, 0.0f}, {0.74f, 0.08f, 0.48f}, kHazard);
        // Hidden from the start, and stored left to right, so the first entry is the box at x =
        // -0.9.
        box.SetActive(false);
        n.boxes.push_back(&box);
    }
    TokenPedestal(b, r, {-2.2f, 0.0f, 1.1f}, n);
    n.labelPoint = &b.Node(r, "LabelPoint", {0.0f, 3.6f, 0.0f}).transform();
    // Repeats the helipad's x of 3.9 because this point hangs from the root; if the pad moves,
    // both must change.
    n.effectPoint = &b.Node(r, "EffectPoint", {3.9f, 0.1f, 0.0f}).transform();
    return n;
}

using engine::GameObject;

Building* CreateArmory(GameObject& root, const content::BuildingContent&, const models::ModelNodes& nodes,
                       content::BuildContext& scene) {
    GameObject& model = ModelObject(root);
    auto* armory = root.AddComponent<Armory>();
    armory->helicopterAnim = Clips(model, scene, {Armory::HelicopterIdleClip.c_str(), Armory::HelicopterClip.c_str()});
    for (GameObject* box : nodes.boxes) armory->boxes.emplace_back(box);
    // Passed on as they are, so a look used with this function has to set both rotors, as
    // BuildHelicopter does.
    armory->rotorMain = nodes.rotorMain;
    armory->rotorTail = nodes.rotorTail;
    return armory;
}

}  // namespace

models::ModelNodes ArmoryLook(engine::GameObject& root) { return models::BuildWith<BuildArmory>(root); }

content::BuildingType ArmoryKind() {
    content::BuildingType armory{"armory", ArmoryLook, nullptr, CreateArmory};
    armory.role = content::BuildingRole::Armory;
    armory.readySound = GameSound::WeaponBoxReady;
    armory.buyRank = [](const Building&) { return 3; };
    // The cast is unchecked. It holds because CreateArmory, set in the same row, returns an
    // Armory; a create function returning another class would make this call undefined behaviour.
    armory.joinBattle = [](Building& b, UnitsManager& units) { static_cast<Armory&>(b).SupplyUnits(units); };
    return armory;
}

}  // namespace outpost::building_kinds
