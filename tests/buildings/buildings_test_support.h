#pragma once
// Small base scenes for the building tests: the player scene of the player tests plus the units
// manager (with its edge arrows and a hidden allied set for the buildings to send out), and
// buildings put together in code the way the base content puts them together: one trigger volume
// on the building's object, a buy zone with its pad and bought model, a progress bar, a slot label
// and a token point for the slot stack.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buy_zone.h"
#include "hud/help_icon.h"
#include "hud/help_indicators.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui.h"
#include "player/player_test_support.h"
#include "units/allied_soldier.h"
#include "units/soldier_animation.h"
#include "units/units_manager.h"

namespace outpost::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// The parts every building shares, for the tests to look at.
struct BuildingRig {
    engine::GameObject* root = nullptr;
    BuyZone* zone = nullptr;
    engine::Text* priceText = nullptr;
    engine::Text* slotsText = nullptr;
    ProgressBar* bar = nullptr;
    engine::Transform* tokenPoint = nullptr;
    engine::GameObject* pad = nullptr;
    engine::GameObject* bought = nullptr;

    std::string Slots() const { return slotsText->text; }
    float Fill() const { return bar->frontImage->fillAmount(); }
};

// A looping clip player with one clip, its default.
inline engine::Animation* LoopAnimation(engine::GameObject& on, const std::string& clip) {
    auto* a = on.AddComponent<engine::Animation>();
    auto c = std::make_shared<engine::AnimationClip>();
    c->name = clip;
    c->length = 1.0f;
    c->loop = true;
    a->clips.push_back(c);
    a->defaultClip = clip;
    return a;
}

inline engine::ParticleSystem* LoopEffect(engine::GameObject& on) {
    auto* p = on.AddComponent<engine::ParticleSystem>();
    p->loop = true;
    return p;
}

class BuildingSceneTest : public GameSceneTest {
  protected:
    static constexpr int kAlliedSet = 8;

    BuildingSceneTest() {
        BuildScene();
        engine::World& w = *world;
        engine::GameObject* unitsObject = w.CreateGameObject("UnitsManager");
        units = unitsObject->AddComponent<UnitsManager>();
        indicators = w.CreateGameObject("HelpIndicators")->AddComponent<HelpIndicators>();
        units->helpIndicators = indicators;
        for (int i = 0; i < kAlliedSet; ++i) {
            AlliedSoldier* soldier = Ally("Ally" + std::to_string(i));
            soldier->gameObject().SetActive(false);
            units->alliedSoldiers.emplace_back(soldier);
        }
    }

    // An allied soldier with his animation driver, as the soldier template has him.
    AlliedSoldier* Ally(const std::string& name) {
        engine::GameObject* o = world->CreateGameObject(name);
        auto* animation = o->AddComponent<SoldierAnimation>();
        animation->animator = o->AddComponent<engine::Animator>();
        return o->AddComponent<AlliedSoldier>();
    }

    // Soldier `index` of the allied set falls at `at` and lies there.
    AlliedSoldier* Fallen(int index, engine::Vector3 at) {
        AlliedSoldier* s = units->alliedSoldiers[static_cast<std::size_t>(index)].get();
        s->gameObject().SetActive(true);
        s->transform().setPosition(at);
        s->Death();
        return s;
    }

    // Puts together a building of kind B at `position` whose buy zone asks `price` tokens. Its
    // trigger volume is a 6 x 3 x 6 box on the building layer, so the player stays inside after
    // the purchase moves it 2 units aside. Start runs at the next frame.
    template <class B>
    B* MakeBuilding(const std::string& name, engine::Vector3 position, std::int32_t price, BuildingRig& rig,
                    bool tokenStock = true) {
        engine::World& w = *world;
        rig.root = w.CreateGameObject(name);
        rig.root->setLayer(kBuildingLayer);
        rig.root->transform().setPosition(position);
        auto* volume = rig.root->AddComponent<engine::BoxCollider>();
        volume->setIsTrigger(true);
        volume->center = engine::Vector3(0.0f, 1.5f, 0.0f);
        volume->size = engine::Vector3(6.0f, 3.0f, 6.0f);

        engine::GameObject* zoneObject = w.CreateGameObject(name + "BuyZone", &rig.root->transform());
        rig.zone = zoneObject->AddComponent<BuyZone>();
        rig.zone->price = price;
        rig.zone->showWhenStart = true;
        rig.priceText = w.CreateGameObject("Price", &zoneObject->transform())->AddComponent<engine::Text>();
        rig.zone->priceText = rig.priceText;
        rig.pad = w.CreateGameObject("Pad", &zoneObject->transform());
        rig.zone->buyZoneObject = rig.pad;
        rig.bought = w.CreateGameObject("Bought", &rig.root->transform());
        rig.zone->purchasedObject = rig.bought;
        rig.zone->tokenBuyPoint = &w.CreateGameObject("PayPoint", &zoneObject->transform())->transform();

        rig.bar = MakeBar(w, "ProgressBar", &rig.root->transform());
        rig.slotsText = w.CreateGameObject("Slots", &rig.root->transform())->AddComponent<engine::Text>();
        rig.tokenPoint = &w.CreateGameObject("TokenPoint", &rig.root->transform())->transform();
        rig.tokenPoint->setLocalPosition(engine::Vector3(1.0f, 2.0f, 0.0f));

        auto* b = rig.root->AddComponent<B>();
        b->buyZone = rig.zone;
        b->progressBar = rig.bar;
        b->maxSlotsText = rig.slotsText;
        b->tokenStock = tokenStock;
        b->tokenPoint = rig.tokenPoint;
        b->tokenTemplate = TokenTemplate();
        return b;
    }

    // The player walks into (or out of) a building's volume; contact ticks come with the
    // physics steps from the next frame on.
    void Enter(const BuildingRig& rig) { player.controller->transform().setPosition(rig.root->transform().position()); }
    void Leave() { player.controller->transform().setPosition(engine::Vector3(-40.0f, 0.0f, 0.0f)); }

    void StepSeconds(float seconds) { world->StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Steps frames until `done` holds, at most `maxFrames`; the frames stepped, or -1.
    template <class F>
    int StepUntil(F done, int maxFrames = 3000) {
        for (int i = 1; i <= maxFrames; ++i) {
            world->StepFrames(1);
            if (done()) return i;
        }
        return -1;
    }

    std::int32_t Carried() const { return player.stacking->tokenCount; }

    // Soldiers of the allied set now in play, in set order.
    std::vector<AlliedSoldier*> InPlay() const {
        std::vector<AlliedSoldier*> out;
        for (const auto& s : units->alliedSoldiers)
            if (s && s->IsShow()) out.push_back(s.get());
        return out;
    }

    // A wounded allied soldier lying at `at`, outside the units manager's set.
    AlliedSoldier* Wounded(SoldierClass soldierClass, engine::Vector3 at) {
        AlliedSoldier* s = Ally("Wounded");
        s->transform().setPosition(at);
        s->soldierClass = soldierClass;
        return s;
    }

    int Registrations(const HelpIcon* icon) const {
        int n = 0;
        for (const auto& i : indicators->helpIcon)
            if (i.get() == icon) ++n;
        return n;
    }

    UnitsManager* units = nullptr;
    HelpIndicators* indicators = nullptr;
};

}  // namespace outpost::testing
