#include "building_kinds/barracks.h"

#include <array>
#include <string>

#include "building_kinds/kind_parts.h"
#include "building_kinds/look_parts.h"
#include "buildings/barracks.h"
#include "buildings/barracks_settings.h"
#include "platform/game_object.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "readout/presentation.h"

namespace outpost::building_kinds {
namespace {

using namespace models;

// The front is towards +z. The walls are 3.0 deep, so their face is at z = 1.5. The door and
// windows, centred at 1.51 and 0.05 thick, stand out from it by 0.035; if the walls' depth
// changes, these must move too.
ModelNodes BuildBarracks(Builder& b) {
    using enum PrimitiveMesh;
    ModelNodes n;
    GameObject& r = b.root();
    GameObject& body = b.Node(r, "Body");
    // What hangs on Body follows its transform. The pedestal and the named points hang on the root
    // instead, so moving or scaling Body leaves them where they are.
    n.breathNode = &body.transform();
    b.Part(body, "Walls", Box, {0.0f, 1.1f, 0.0f}, {4.0f, 2.2f, 3.0f}, Rgb(0.92f, 0.95f, 0.88f), kZero,
           TexturedMaterial("camo"));
    b.Part(body, "Footing", Box, {0.0f, 0.08f, 0.0f}, {4.1f, 0.16f, 3.1f}, kConcrete);
    // Width, depth and wall height repeat the Walls box. The ridge comes to 2.2 + 0.85 = 3.05, the
    // height the label point has to clear.
    GableRoof(b, body, 4.0f, 3.0f, 2.2f, 0.85f, Rgb(0.25f, 0.33f, 0.20f), Rgb(0.38f, 0.46f, 0.29f));
    b.Part(body, "Door", Box, {0.0f, 0.78f, 1.51f}, {0.90f, 1.45f, 0.05f}, Rgb(0.32f, 0.24f, 0.15f));
    b.Part(body, "Step", Box, {0.0f, 0.06f, 1.72f}, {1.2f, 0.12f, 0.4f}, kConcrete);
    b.Part(body, "WindowL", Box, {-1.3f, 1.35f, 1.51f}, {0.62f, 0.46f, 0.05f}, kGlass);
    b.Part(body, "WindowR", Box, {1.3f, 1.35f, 1.51f}, {0.62f, 0.46f, 0.05f}, kGlass);
    b.Part(body, "Sign", Box, {0.0f, 1.85f, 1.53f}, {1.3f, 0.36f, 0.06f}, Rgb(0.18f, 0.36f, 0.76f));
    // Two equal squares, one turned by 45 degrees, make an eight-pointed star. The 0.005 between
    // their centres keeps the front faces from sharing a plane, where they would flicker.
    b.Part(body, "SignStarA", Box, {0.0f, 1.85f, 1.565f}, {0.20f, 0.20f, 0.02f}, kWhite, {0.0f, 0.0f, 45.0f});
    b.Part(body, "SignStarB", Box, {0.0f, 1.85f, 1.57f}, {0.20f, 0.20f, 0.02f}, kWhite);
    b.Part(body, "Antenna", Cylinder, {1.6f, 3.1f, -1.1f}, {0.04f, 1.5f, 0.04f}, kGunMetal);
    b.Part(body, "DoorBagL", Capsule, {-0.85f, 0.2f, 1.75f}, {0.3f, 0.6f, 0.3f}, Rgb(0.76f, 0.66f, 0.46f), kAlongX);
    b.Part(body, "DoorBagR", Capsule, {0.85f, 0.2f, 1.75f}, {0.3f, 0.6f, 0.3f}, Rgb(0.76f, 0.66f, 0.46f), kAlongX);
    TokenPedestal(b, r, {2.5f, 0.0f, 1.1f}, n);
    n.spawnPoint = &b.Node(r, "SpawnPoint", {0.0f, 0.0f, 2.5f}).transform();
    // Just over the roof's ridge (3.05) and towards the back, the side the camera sees from: the
    // count of soldiers made floats higher up over the middle, and seen from above, height alone
    // would not keep the slot label under it apart from it.
    n.labelPoint = &b.Node(r, "LabelPoint", {0.0f, 3.35f, -0.9f}).transform();
    n.effectPoint = &b.Node(r, "EffectPoint", {0.0f, 0.1f, 2.2f}).transform();
    return n;
}

using engine::GameObject;

// Hangs the component on the root, but the clip player and the count label on the model object.
Building* CreateBarracks(GameObject& root, const content::BuildingContent& b, const models::ModelNodes& nodes,
                         content::BuildContext& scene) {
    GameObject& model = ModelObject(root);
    auto* barracks = root.AddComponent<Barracks>();
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, so a barracks without settings is built from the defaults.
    const auto* own = std::any_cast<BarracksSettings>(&b.settings);
    const BarracksSettings settings = own ? *own : BarracksSettings{};
    barracks->spawnClass = settings.spawnClass;
    // An allowance left out of the settings keeps the component's own default of 5.
    barracks->maxSoldiers = settings.maxSoldiers.value_or(barracks->maxSoldiers);
    barracks->spawnPoint = NodeOr(nodes.spawnPoint, model, "SpawnPoint", {0, 0, 2.2f});
    barracks->breathAnim = Clips(model, scene, {"BarracksBreath"});
    // The count of soldiers made floats above the slot label.
    GameObject* canvas = model.world().CreateGameObject("SoldierCountLabel", &model.transform());
    // The height follows the footprint: one 3 high puts the canvas at y = 5 in the model's space.
    canvas->transform().setLocalPosition({0.0f, b.footprint.y + 2.0f, 0.0f});
    canvas->AddComponent<engine::Canvas>()->mode = engine::Canvas::Mode::WorldSpace;
    GameObject* label = model.world().CreateGameObject("SoldierCount", &canvas->transform());
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->sizeDelta = {150, 50};
    labelRect->anchoredPosition = {0.0f, 36.0f};  // clear of the slot label under it
    auto* backing = label->AddComponent<engine::Image>();
    backing->sprite = "rounded";
    backing->color = {0.05f, 0.07f, 0.1f, 0.62f};
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 40.0f;
    text->color = {0.7f, 0.9f, 1.0f, 1.0f};
    // Barracks::UpdateSlotsText writes "made/allowed" through this reference and skips it when it
    // is null.
    barracks->soldierCountText = text;
    // A soldier in front of the count, so it reads apart from the token slots under it.
    GameObject* icon = model.world().CreateGameObject("Icon_soldier", &label->transform());
    icon->AddComponent<Presentation>();
    auto* iconRect = icon->AddComponent<engine::RectTransform>();
    iconRect->anchoredPosition = {-79.0f, 0.0f};
    iconRect->sizeDelta = {40, 40};
    auto* iconImage = icon->AddComponent<engine::Image>();
    iconImage->sprite = "soldier";
    iconImage->color = {0.7f, 0.9f, 1.0f, 1.0f};
    return barracks;
}

}  // namespace

models::ModelNodes BarracksLook(engine::GameObject& root) { return models::BuildWith<BuildBarracks>(root); }

// One row serves every class of barracks, because the class comes from the settings and not from
// the kind.
content::BuildingType BarracksKind() {
    content::BuildingType barracks{"barracks", BarracksLook,
                                   [](SettingsReader& s) -> std::any { return ReadBarracksSettings(s); },
                                   CreateBarracks};
    barracks.role = content::BuildingRole::Barracks;
    barracks.readySound = GameSound::SoldierReady;
    // The rank is read from the built component, after CreateBarracks has set spawnClass. The cast
    // is unchecked, so this may be called only with a building that is a Barracks. Riflemen get 1,
    // right after the hospital's 0; grenadiers get 4 and any other class 5, which leaves 2 and 3
    // for kinds bought in between.
    barracks.buyRank = [](const Building& b) {
        switch (static_cast<const Barracks&>(b).spawnClass) {
            case SoldierClass::Soldier:
                return 1;
            case SoldierClass::Grenadier:
                return 4;
            default:
                return 5;
        }
    };
    return barracks;
}

}  // namespace outpost::building_kinds
