#include "building_kinds/barracks.h"

#include "building_kinds/kind_parts.h"
#include "buildings/barracks.h"
#include "buildings/barracks_settings.h"
#include "platform/game_object.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "readout/presentation.h"

namespace outpost::building_kinds {
namespace {

using engine::GameObject;

Building* CreateBarracks(GameObject& root, const content::BuildingContent& b, const models::ModelNodes& nodes,
                         content::BuildContext& scene) {
    GameObject& model = ModelObject(root);
    auto* barracks = root.AddComponent<Barracks>();
    const auto* own = std::any_cast<BarracksSettings>(&b.settings);
    const BarracksSettings settings = own ? *own : BarracksSettings{};
    barracks->spawnClass = settings.spawnClass;
    barracks->maxSoldiers = settings.maxSoldiers.value_or(barracks->maxSoldiers);
    barracks->spawnPoint = NodeOr(nodes.spawnPoint, model, "SpawnPoint", {0, 0, 2.2f});
    barracks->breathAnim = Clips(model, scene, {"BarracksBreath"});
    // The count of soldiers made floats above the slot label.
    GameObject* canvas = model.world().CreateGameObject("SoldierCountLabel", &model.transform());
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

content::BuildingType BarracksKind() {
    content::BuildingType barracks{"barracks", models::BarracksModel,
                                   [](SettingsReader& s) -> std::any { return ReadBarracksSettings(s); },
                                   CreateBarracks};
    barracks.role = content::BuildingRole::Barracks;
    barracks.readySound = GameSound::SoldierReady;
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
