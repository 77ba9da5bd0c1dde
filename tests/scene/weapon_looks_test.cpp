// The scene dresses each weapon in the look its content entry names among the weapon rows' looks,
// and each projectile in its row's: a rifle entry naming the machine gun's model is drawn as a
// machine gun and still fires as a rifle, and every projectile flies in its row's look.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/projectile_system.h"
#include "combat/riffle.h"
#include "combat/weapon_kinds.h"
#include "content/content_registry.h"
#include "core/object_pooler.h"
#include "platform/game_object.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/render_model/model_instances.h"
#include "platform/world.h"
#include "scene/game_registry.h"
#include "session/game_session.h"
#include "support/content_copy.h"
#include "support/test_data_dir.h"
#include "units/units_manager.h"

namespace outpost::scene {
namespace {

TEST(WeaponLooks, EachWeaponWearsTheRowLookItsEntryNames) {
    outpost::testing::ContentCopy copy("outpost-weapon-looks");
    copy.Edit("game.json", [](outpost::testing::ContentCopy::Json& game) {
        ASSERT_EQ(game["weapons"][0]["type"], "Riffle");
        game["weapons"][0]["model"] = "weapon_machinegun";
    });
    outpost::testing::TestDataDir data("outpost-weapon-looks-data");
    session::SessionOptions o;
    o.contentDir = copy.dir().string();
    o.seed = 1;
    o.dataDir = data.path().string();
    std::vector<content::ContentError> errors;
    auto session = session::GameSession::Create(o, scene::GameRows(), errors);
    ASSERT_TRUE(session) << (errors.empty() ? std::string("no session") : errors[0].ToString());
    session->StepSeconds(0.1);
    ASSERT_TRUE(UnitsManager::instance);
    const auto& templates = UnitsManager::instance->weaponTemplates;
    ASSERT_EQ(templates.size(), WeaponKinds().size());

    struct Case {
        WeaponType type;
        const char* part;  // a part only its look has
    };
    for (const Case& c : {Case{WeaponType::Riffle, "GunDrum"}, Case{WeaponType::Grenade, "GrenadeBody"},
                          Case{WeaponType::Mortar, "MortarTube"}, Case{WeaponType::MachineGun, "GunDrum"}}) {
        SCOPED_TRACE(EnumName(c.type));
        engine::GameObject* weapon = engine::Instantiate(*templates[static_cast<std::size_t>(c.type)]);
        ASSERT_NE(weapon, nullptr);
        EXPECT_NE(weapon->FindChild(c.part), nullptr) << "the look the entry names";
        EXPECT_EQ(weapon->FindChild("RifleBody"), nullptr);
    }
    engine::GameObject* rifle = engine::Instantiate(*templates[0]);
    EXPECT_NE(rifle->GetComponent<Riffle>(), nullptr) << "the row's behaviour, whatever it looks like";

    // Each projectile's flights are drawn in its row's look: the same shapes as that look built
    // as an object (a tracer's glowing head, a grenade, a finned shell).
    ProjectileSystem* projectiles = ProjectileSystem::Instance.get();
    ASSERT_NE(projectiles, nullptr);
    for (std::string_view name : ProjectileTemplateNames(WeaponKinds())) {
        SCOPED_TRACE(name);
        const engine::ModelInstances* model = projectiles->Model(projectiles->FindLook(name));
        ASSERT_NE(model, nullptr);
        std::multiset<engine::PrimitiveMesh> drawn;
        for (const engine::ModelInstances::Part& part : model->parts) drawn.insert(part.mesh);
        engine::GameObject* object = session->world().CreateGameObject(std::string(name));
        ASSERT_TRUE(FindProjectileLook(name)(*object).built);
        std::vector<engine::MeshRenderer*> parts;
        object->GetComponentsInChildren(parts, true);
        std::multiset<engine::PrimitiveMesh> built;
        for (const engine::MeshRenderer* part : parts) built.insert(part->mesh);
        EXPECT_EQ(drawn, built);
    }
}

}  // namespace
}  // namespace outpost::scene
