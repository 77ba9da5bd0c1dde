/*
 * Models a medical car and makes it a healing station with a medic of its own. The look stage
 * builds the car and records the points behind it in ModelNodes; the create stage reads them to
 * set up an AutoMedic component, then asks the build context for a medic, places it at the car and
 * hands it over. The order matters, since the medic's position comes from the point stored just
 * before. AutoMedicKind joins both stages in one BuildingType.
 */
#include "building_kinds/auto_medic.h"

#include <array>
#include <string>

#include "building_kinds/kind_parts.h"
#include "building_kinds/look_parts.h"
#include "buildings/auto_medic_building.h"
#include "platform/animation/animation.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"
#include "platform/world.h"
#include "units/allied_medic.h"

namespace outpost::building_kinds {
namespace {

using namespace models;

ModelNodes BuildMedicalCar(Builder& b) {
    using enum PrimitiveMesh;
    ModelNodes n;
    GameObject& r = b.root();
    GameObject& body = b.Node(r, "Body");
    // The car moves with this node, while the spawn, label and effect points hang from the root
    // and keep their place.
    n.breathNode = &body.transform();
    b.Part(body, "CarBox", Box, {0.0f, 1.2f, -0.5f}, {1.9f, 1.6f, 2.6f}, kWhite);
    b.Part(body, "Cab", Box, {0.0f, 0.98f, 1.35f}, {1.9f, 1.16f, 1.1f}, kWhite);
    b.Part(body, "Chassis", Box, {0.0f, 0.45f, 0.1f}, {1.86f, 0.3f, 3.8f}, kGunMetal);
    b.Part(body, "Windshield", Box, {0.0f, 1.25f, 1.9f}, {1.7f, 0.48f, 0.05f}, kGlass, {-12.0f, 0.0f, 0.0f});
    b.Part(body, "SideWindowL", Box, {-0.955f, 1.25f, 1.4f}, {0.02f, 0.4f, 0.7f}, kGlass);
    b.Part(body, "SideWindowR", Box, {0.955f, 1.25f, 1.4f}, {0.02f, 0.4f, 0.7f}, kGlass);
    b.Part(body, "Stripe", Box, {0.0f, 0.82f, 0.1f}, {1.92f, 0.16f, 3.82f}, kMedicalRed);
    // An unrotated plane lies flat, facing up, as CrossTop does. Rolling it by +90 degrees about z
    // turns it to face -x, and -90 turns it to +x, so each cross looks outward. At x = 0.96 they
    // stand 0.01 off the box's sides at 0.95.
    b.Part(body, "CrossL", Plane, {-0.96f, 1.45f, -0.5f}, {0.95f, 1.0f, 0.95f}, kWhite, {0.0f, 0.0f, 90.0f},
           TexturedMaterial("cross"));
    b.Part(body, "CrossR", Plane, {0.96f, 1.45f, -0.5f}, {0.95f, 1.0f, 0.95f}, kWhite, {0.0f, 0.0f, -90.0f},
           TexturedMaterial("cross"));
    b.Part(body, "CrossTop", Plane, {0.0f, 2.01f, -0.5f}, {1.1f, 1.0f, 1.1f}, kWhite, kZero, TexturedMaterial("cross"));
    b.Part(body, "RearDoor", Box, {0.0f, 1.2f, -1.81f}, {1.6f, 1.3f, 0.04f}, Rgb(0.88f, 0.88f, 0.88f));
    b.Part(body, "RearWindow", Box, {0.0f, 1.55f, -1.835f}, {1.0f, 0.3f, 0.02f}, kGlass);
    b.Part(body, "BumperF", Box, {0.0f, 0.42f, 1.95f}, {1.95f, 0.18f, 0.12f}, kDark);
    b.Part(body, "BumperB", Box, {0.0f, 0.42f, -1.86f}, {1.95f, 0.18f, 0.12f}, kDark);
    b.Part(body, "LightBar", Box, {0.0f, 1.62f, 1.35f}, {1.2f, 0.10f, 0.26f}, kDark);
    b.Glow(body, "LightRed", Box, {-0.35f, 1.70f, 1.35f}, {0.42f, 0.10f, 0.22f}, Rgb(1.0f, 0.15f, 0.12f));
    b.Glow(body, "LightBlue", Box, {0.35f, 1.70f, 1.35f}, {0.42f, 0.10f, 0.22f}, Rgb(0.2f, 0.45f, 1.0f));
    int w = 0;
    for (float z : {1.25f, -1.2f})
        for (float x : {-0.88f, 0.88f}) {
            // Counts across both loops, so names stay unique: 0 and 1 are the front pair at z =
            // 1.25, 2 and 3 the rear pair, with the negative x side first.
            const std::string id = std::to_string(w++);
            b.Part(body, "Wheel" + id, Cylinder, {x, 0.32f, z}, {0.64f, 0.28f, 0.64f}, kDark, kAlongX);
            b.Part(body, "Hub" + id, Cylinder, {x * 1.04f, 0.32f, z}, {0.30f, 0.26f, 0.30f}, Rgb(0.7f, 0.7f, 0.72f),
                   kAlongX);
        }
    // The medic leaves and returns behind the car, where healed soldiers step out too.
    n.spawnPoint = &b.Node(r, "MedicalCarPoint", {0.0f, 0.0f, -2.6f}).transform();
    TokenPedestal(b, r, {1.8f, 0.0f, 1.2f}, n);
    n.labelPoint = &b.Node(r, "LabelPoint", {0.0f, 3.0f, 0.0f}).transform();
    // Shares its z with MedicalCarPoint, so effects play where the medic and healed soldiers
    // appear; the two should be moved together. It is raised 0.05 off the ground.
    n.effectPoint = &b.Node(r, "EffectPoint", {0.0f, 0.05f, -2.6f}).transform();
    return n;
}

using engine::GameObject;

Building* CreateAutoMedic(GameObject& root, const content::BuildingContent&, const models::ModelNodes& nodes,
                          content::BuildContext& scene) {
    GameObject& model = ModelObject(root);
    auto* station = root.AddComponent<AutoMedic>();
    station->medicalCarPoint = NodeOr(nodes.spawnPoint, model, "MedicalCarPoint", {0, 0, 2.2f});
    station->breathAnim = Clips(model, scene, {"MedicBreath"});
    station->healField = HealField(model, nodes);
    // The station works with the medic it is given; a context that can make none leaves it without.
    GameObject* medicObject = scene.makeMedic ? scene.makeMedic(root.world()) : nullptr;
    // Covers both a context without a makeMedic function and one whose function returned null. The
    // point, clip and heal field are already set, so the station is returned complete except for
    // its medic.
    if (!medicObject) return station;
    medicObject->transform().setPosition(station->medicalCarPoint->position());
    // An object without an AlliedMedic component is not handed over, and the station then has no
    // medic, just as when none was made.
    if (auto* medic = medicObject->GetComponent<AlliedMedic>()) station->TakeMedic(*medic);
    return station;
}

}  // namespace

models::ModelNodes MedicalCarLook(engine::GameObject& root) { return models::BuildWith<BuildMedicalCar>(root); }

content::BuildingType AutoMedicKind() {
    content::BuildingType medic{"auto_medic", MedicalCarLook, nullptr, CreateAutoMedic};
    medic.role = content::BuildingRole::Medic;
    medic.readySound = GameSound::SoldierHealed;
    // The same rank for any building of this kind, one below the armory's 3.
    medic.buyRank = [](const Building&) { return 2; };
    return medic;
}

}  // namespace outpost::building_kinds
