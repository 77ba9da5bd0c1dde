#pragma once
// Small scenes for the player, building and pickup tests: a camera, the game manager, the object
// pool with field tokens, and the player character with its stack, health bar and animator.
// Static game state is reset before and after every test.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "buildings/drop_box_trigger.h"
#include "buildings/token_trigger.h"
#include "core/game_manager.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "core/object_pooler.h"
#include "hud/progress_bar.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "support/event_counter.h"
#include "support/game_statics.h"
#include "support/test_data_dir.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage.h"
#include "platform/template.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "player/player_health.h"
#include "player/player_stacking.h"
#include "scene/level_cycle_links.h"
#include "units/units_manager.h"

namespace outpost::testing {

inline constexpr int kPlayerLayer = 6;
inline constexpr int kTokenLayer = 11;
inline constexpr int kBuildingLayer = 8;

// Trigger volumes of tokens, buildings and drops react to the player's layer alone, as the
// game's layer matrix has it.
inline void PlayerOnlyTriggers() {
    engine::Physics::ResetLayerMatrix();
    for (int trigger : {0, kBuildingLayer, kTokenLayer})
        for (int other = 0; other < 32; ++other)
            if (other != kPlayerLayer) engine::Physics::IgnoreLayerCollision(trigger, other, true);
}

// A field token as the pool holds it: a pickup box on the token layer with its TokenTrigger.
inline engine::TemplatePtr TokenTemplate() {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = "Token";
    t->build = [](engine::GameObject& root) {
        root.setLayer(kTokenLayer);
        auto* box = root.AddComponent<engine::BoxCollider>();
        box->setIsTrigger(true);
        box->size = engine::Vector3(0.4f, 0.1f, 0.4f);
        auto* trigger = root.AddComponent<TokenTrigger>();
        trigger->boxCollider = box;
    };
    return t;
}

inline engine::TemplatePtr EffectTemplate(std::string name) {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = std::move(name);
    t->build = [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); };
    return t;
}

// A fill bar: ProgressBar with its front image on one object.
inline ProgressBar* MakeBar(engine::World& w, const char* name, engine::Transform* parent = nullptr) {
    engine::GameObject* o = w.CreateGameObject(name, parent);
    auto* bar = o->AddComponent<ProgressBar>();
    bar->frontImage = o->AddComponent<engine::Image>();
    return bar;
}

struct PlayerRig {
    PlayerController* controller = nullptr;
    PlayerStacking* stacking = nullptr;
    PlayerHealth* health = nullptr;
    ProgressBar* healthBar = nullptr;
    engine::Animator* animator = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Transform* model = nullptr;  // the first child: the rotator
    engine::Transform* tokenPosition = nullptr;
    engine::Transform* layingPoints = nullptr;
    engine::GameObject* stol = nullptr;

    int Anim() const { return animator->GetInteger(PlayerController::AnimState); }
    engine::Vector3 Position() const { return controller->transform().position(); }
};

struct SceneOptions {
    int tokenPoolSize = 60;
    std::int32_t maxHealth = 100;
    engine::Vector3 playerPosition{0.0f, 0.0f, 22.5f};
};

class GameSceneTest : public ::testing::Test {
  protected:
    GameSceneTest() {
        engine::Log::SetEcho(false);
        ResetGameStatics();
        world = std::make_unique<engine::World>();
        world->SetInputSource(&input);
        // The layer matrix and the query setting belong to the world, so they are set once it exists.
        PlayerOnlyTriggers();
        engine::Physics::setQueriesHitTriggers(true);
    }
    ~GameSceneTest() override {
        world.reset();
        ResetGameStatics();
        engine::Physics::ResetLayerMatrix();
    }

    // Camera looking along +z, game manager, pool and player, built in one scope so that every
    // creation runs before any start. The first frame has not been stepped yet.
    void BuildScene(SceneOptions options = {}) {
        engine::World& w = *world;
        w.BeginBuild();
        camera = w.CreateGameObject("MainCamera")->AddComponent<engine::Camera>();
        camera->transform().setPosition(engine::Vector3(0.0f, 10.0f, 10.0f));
        gameManager = w.CreateGameObject("GameManager")->AddComponent<GameManager>();
        engine::GameObject* poolerObject = w.CreateGameObject("ObjectPooler");
        pooler = poolerObject->AddComponent<ObjectPooler>();
        pooler->pools.push_back({"Token", TokenTemplate(), options.tokenPoolSize});
        pooler->pools.push_back({ObjectPooler::ExplosionClouds, EffectTemplate("Clouds"), 2});
        player = BuildPlayer(options);
        gameManager->playerController = player.controller;
        ConnectBodyCarrier();
        w.EndBuild();
    }

    PlayerRig BuildPlayer(const SceneOptions& options) {
        engine::World& w = *world;
        PlayerRig rig;
        engine::GameObject* root = w.CreateGameObject("Player");
        root->setLayer(kPlayerLayer);
        root->transform().setPosition(options.playerPosition);
        rig.model = &w.CreateGameObject("Model", &root->transform())->transform();
        rig.tokenPosition = &w.CreateGameObject("TokenPosition", &root->transform())->transform();
        rig.tokenPosition->setLocalPosition(engine::Vector3(0.0f, 1.2f, -0.4f));
        rig.layingPoints = &w.CreateGameObject("LayingPoints", &root->transform())->transform();
        rig.layingPoints->setLocalPosition(engine::Vector3(0.0f, 1.5f, 0.0f));
        rig.stol = w.CreateGameObject("Stol", &root->transform());
        rig.stol->SetActive(false);
        rig.healthBar = MakeBar(w, "HealthBar", &root->transform());
        rig.healthBar->gameObject().SetActive(false);

        rig.body = root->AddComponent<engine::Rigidbody>();
        auto* capsule = root->AddComponent<engine::CapsuleCollider>();
        capsule->center = engine::Vector3(0.0f, 1.0f, 0.0f);
        capsule->radius = 0.4f;
        capsule->height = 2.0f;
        rig.animator = root->AddComponent<engine::Animator>();
        rig.stacking = root->AddComponent<PlayerStacking>();
        rig.stacking->tokenPosition = rig.tokenPosition;
        rig.health = root->AddComponent<PlayerHealth>();
        rig.health->progressBar = rig.healthBar;
        rig.health->maxHealth = options.maxHealth;
        rig.health->healparticle = root->AddComponent<engine::ParticleSystem>();
        rig.controller = root->AddComponent<PlayerController>();
        rig.controller->animator = rig.animator;
        rig.controller->layingPoints = rig.layingPoints;
        rig.controller->playerStacking = rig.stacking;
        rig.controller->stolObject = rig.stol;
        rig.controller->playerHealth = rig.health;
        return rig;
    }

    // A pooled token put on the field at `position` (as drops and soldiers do).
    engine::GameObject* FieldToken(engine::Vector3 position) {
        return pooler->SpawnFromPool("Token", position, engine::Identity());
    }

    // The player's contact with a token, as the physics step delivers it: the pickup asks the
    // player to take the token and switches its volume off when it did. True when taken.
    bool Collect(engine::GameObject* token) {
        const std::int32_t before = player.stacking->tokenCount;
        token->GetComponent<TokenTrigger>()->OnTriggerStay(*player.controller->GetComponent<engine::Collider>());
        return player.stacking->tokenCount > before;
    }

    // Loads n field tokens onto the player's back, waiting out the cooldown after each.
    void GiveTokens(int n) {
        for (int i = 0; i < n; ++i) {
            engine::GameObject* token = FieldToken(engine::Vector3(50.0f, 0.0f, 50.0f + static_cast<float>(i)));
            ASSERT_TRUE(Collect(token)) << "token " << i;
            world->StepFrames(7);  // past the 0.1 s cooldown
        }
        world->StepFrames(20);  // the last flight lands
    }

    // Active copies of the token pool.
    int ActiveTokens() const {
        int n = 0;
        const PoolQueue& q = pooler->poolDictionary.at("Token");
        for (std::size_t i = 0; i < q.size(); ++i)
            if (q.At(i) && q.At(i)->activeSelf()) ++n;
        return n;
    }

    std::unique_ptr<engine::World> world;
    engine::ManualInput input;
    engine::Camera* camera = nullptr;
    GameManager* gameManager = nullptr;
    ObjectPooler* pooler = nullptr;
    PlayerRig player;

  private:
    TestDataDir dataDir_{"outpost-player-test"};  // made before the world, removed after it
};

}  // namespace outpost::testing
