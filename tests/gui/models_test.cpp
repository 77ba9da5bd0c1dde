// Every model the game builds, drawn on a real GL context: each kind shows up on screen framed by
// its own size, teams read apart, and every animation state of the figures moves their limbs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "combat/weapon_kinds.h"
#include "content/animation_loader.h"
#include "content/content_registry.h"
#include "models/models.h"
#include "gui_test_support.h"
#include "platform/animation/animator.h"
#include "platform/storage.h"
#include "scene/game_registry.h"

using namespace engine;
namespace models = outpost::models;

namespace {

constexpr int kSide = 256;

struct Bounds {
    Vector3 min{std::numeric_limits<float>::max()};
    Vector3 max{-std::numeric_limits<float>::max()};
    bool empty() const { return min.x > max.x; }
};

// The world box around every drawn part under `root` (each part's unit shape through its matrix).
Bounds BoundsOf(GameObject& root) {
    std::vector<MeshRenderer*> parts;
    root.GetComponentsInChildren(parts, false);
    Bounds b;
    for (MeshRenderer* r : parts) {
        if (!r->enabled) continue;
        const Matrix4 m = r->gameObject().transform().localToWorldMatrix() * glm::translate(Matrix4(1.0f), r->offset) *
                          glm::mat4_cast(r->rotation) * glm::scale(Matrix4(1.0f), r->scale);
        for (int i = 0; i < 8; ++i) {
            const Vector4 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f);
            const Vector3 w = Vector3(m * corner);
            b.min = glm::min(b.min, w);
            b.max = glm::max(b.max, w);
        }
    }
    return b;
}

// Puts the main camera above and behind the box, far enough that all of it fits the view.
void FrameCamera(World& world, const Bounds& b) {
    const Vector3 centre = (b.min + b.max) * 0.5f;
    const float radius = std::max(0.25f, glm::length(b.max - b.min) * 0.5f);
    const float distance = radius / std::sin(glm::radians(50.0f * 0.5f)) * 1.1f;
    const Vector3 dir = glm::normalize(Vector3(0.35f, 0.8f, -1.0f));
    gui_test::AddCamera(world, centre + dir * distance, centre);
}

int PixelsApart(const gui_test::Picture& a, const gui_test::Picture& b, int tolerance = 24) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < std::min(a.rgba.size(), b.rgba.size()); i += 4) {
        const int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                      std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
        if (d > tolerance) ++n;
    }
    return n;
}

gui_test::Picture EmptyField() {
    World world;
    Screen::SetSize(kSide, kSide);
    gui_test::AddCamera(world, {0, 4, -4}, {0, 0, 0});
    return gui_test::Render(kSide, kSide, "model_none");
}

// Every named kind, then every building kind's and weapon kind's model as its row names it, and the
// looks of the weapons' projectiles.
TEST(Models, EveryKindIsDrawnWhereItStands) {
    GUI_REQUIRE_GPU();
    const gui_test::Picture background = EmptyField();
    struct Kind {
        std::string name;
        std::function<models::ModelNodes(GameObject&)> build;
    };
    std::vector<Kind> kinds;
    for (std::string_view kind : models::Kinds())
        kinds.push_back({std::string(kind),
                         [kind](GameObject& root) { return models::Build(root, kind, outpost::SoldierOwn::Allied); }});
    for (const outpost::content::BuildingType& type : outpost::scene::GameRows().buildingTypes)
        kinds.push_back({"building_" + type.name, type.model});
    auto addLook = [&kinds](std::string_view name, models::KindModel look) {
        for (const auto& k : kinds)
            if (k.name == name) return;  // a look two rows share
        kinds.push_back({std::string(name), look});
    };
    for (const outpost::WeaponKind& weapon : outpost::WeaponKinds()) {
        addLook(weapon.look.name, weapon.look.build);
        addLook(weapon.projectileTemplate, weapon.projectileLook);
    }
    for (const auto& [kind, build] : kinds) {
        SCOPED_TRACE(kind);
        World world;
        Screen::SetSize(kSide, kSide);
        GameObject* root = world.CreateGameObject(kind);
        ASSERT_TRUE(build) << "a kind without a model";
        const models::ModelNodes nodes = build(*root);
        ASSERT_TRUE(nodes.built);
        // Flat kinds come at unit size: give them the size the game gives them.
        if (kind == "ground") root->transform().setLocalScale({6, 1, 6});
        if (kind == "danger_zone") root->transform().setLocalScale({2, 1, 2});
        const Bounds b = BoundsOf(*root);
        ASSERT_FALSE(b.empty()) << "the model has no visible part";
        FrameCamera(world, b);
        const gui_test::Picture p = gui_test::Render(kSide, kSide, "model_" + kind);
        const int changed = PixelsApart(p, background);
        // A bare flagpole is the thinnest kind: about 1.4% of the picture.
        EXPECT_GT(changed, kSide * kSide / 100) << "the model covers next to nothing of a view framed on it";
    }
}

// A figure's team shows in its clothes: allied blue against enemy red, seen from the camera.
TEST(Models, AlliesAndEnemiesWearColoursAPlayerTellsApart) {
    GUI_REQUIRE_GPU();
    World world;
    Screen::SetSize(kSide, kSide);
    GameObject* ally = world.CreateGameObject("Ally");
    ally->transform().setPosition({-0.8f, 0, 0});
    models::Build(*ally, "soldier", outpost::SoldierOwn::Allied);
    GameObject* enemy = world.CreateGameObject("Enemy");
    enemy->transform().setPosition({0.8f, 0, 0});
    models::Build(*enemy, "soldier", outpost::SoldierOwn::Enemy);
    gui_test::AddCamera(world, {0, 1.6f, -3.4f}, {0, 1.0f, 0});
    const gui_test::Picture p = gui_test::Render(kSide, kSide, "model_teams");
    // Mean colour of each half's figure pixels (those that are not the sky).
    auto meanOfHalf = [&](int x0, int x1) {
        Vector4 sum(0.0f);
        int n = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = x0; x < x1; ++x) {
                const Vector4 c = p.At(x, y);
                if (c.z > c.x + 0.1f && c.z > 0.6f && c.y > 0.55f) continue;  // sky
                sum += c;
                ++n;
            }
        return n ? sum / static_cast<float>(n) : sum;
    };
    const Vector4 left = meanOfHalf(0, kSide / 2), right = meanOfHalf(kSide / 2, kSide);
    EXPECT_GT(left.z - left.x, right.z - right.x + 0.1f) << "the ally is bluer than the enemy";
    EXPECT_GT(right.x - right.z, left.x - left.z + 0.1f) << "the enemy is redder than the ally";
}

struct FigureCase {
    const char* kind;
    const char* controller;
};

// Each state of a figure's controller poses its body differently from standing idle: a clip
// whose tracks name nodes the model lacks would leave the figure frozen.
TEST(Models, EveryAnimationStateMovesTheFigure) {
    GUI_REQUIRE_GPU();
    const outpost::content::AnimationLoadResult loaded =
        outpost::content::LoadAnimationFile(std::string(OUTPOST_SOURCE_DIR) + "/content/animation.json");
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    for (const FigureCase& c : {FigureCase{"player", "player"}, FigureCase{"soldier", "soldier"}}) {
        const ControllerPtr controller = loaded.library.FindController(c.controller);
        ASSERT_NE(controller, nullptr) << c.controller;
        auto poseIn = [&](int state, const std::string& picture) {
            World world;
            Screen::SetSize(kSide, kSide);
            GameObject* root = world.CreateGameObject(c.kind);
            models::Build(*root, c.kind, outpost::SoldierOwn::Allied);
            auto* animator = root->AddComponent<Animator>();
            animator->controller = controller;
            animator->SetInteger("AnimState", state);
            world.StepFrames(18);  // 0.3 s into the clip: past every clip's first pose
            gui_test::AddCamera(world, {2.2f, 2.2f, -2.6f}, {0, 0.8f, 0});
            return gui_test::Render(kSide, kSide, picture);
        };
        const int idleValue = std::string(c.kind) == "player" ? 0 : 5;
        const gui_test::Picture idle = poseIn(idleValue, std::string(c.kind) + "_idle");
        for (const auto& [value, clip] : controller->states) {
            if (value == idleValue) continue;
            SCOPED_TRACE(std::string(c.kind) + " state " + std::to_string(value) + " " + clip->name);
            const gui_test::Picture posed = poseIn(value, std::string(c.kind) + "_" + clip->name);
            EXPECT_GT(PixelsApart(posed, idle), 200);
        }
    }
}

}  // namespace
