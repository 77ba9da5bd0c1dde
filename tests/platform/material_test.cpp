// Materials and the renderer registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/render_model/material.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/world.h"
#include "support/case_printing.h"

using namespace engine;

// Checks how a material answers to property names and ids, and how the list of renderers follows
// the objects that carry them. The Material cases write through SetColor, SetTexture and
// SetTextureOffset and read back both through the getters and the plain fields, so the two views
// must agree. The RenderRegistry cases share one static list across worlds, which makes the
// lifetime of each World part of what is tested. Destroying an object takes effect at the end of a
// frame, so a frame is stepped before the list is read again.
TEST(Material, PropertyIdsAreStableAndDistinct) {
    EXPECT_EQ(Material::PropertyToID("_Color"), Material::PropertyToID(std::string("_Col") + "or"));
    EXPECT_NE(Material::PropertyToID("_Color"), Material::PropertyToID("_MainTex"));
    EXPECT_NE(Material::PropertyToID("_Color"), Material::PropertyToID("_color"));
}

TEST(Material, ColourTextureAndOffsetByNameOrId) {
    Material m;
    const Color grey{0.05f, 0.05f, 0.05f, 1.0f};
    m.SetColor("_Color", grey);
    EXPECT_EQ(m.color, grey);
    EXPECT_EQ(m.GetColor(Material::PropertyToID("_Color")), grey);
    m.SetColor("_EmissionColor", Color{1, 0, 0, 1});  // not a property of ours: ignored
    EXPECT_EQ(m.color, grey);
    // An unknown property reads as all zeros, alpha included, and not as the material's own
    // colour.
    EXPECT_EQ(m.GetColor("_EmissionColor"), (Color{0, 0, 0, 0}));

    auto enemy = std::make_shared<Texture>(Texture{"flag_enemy"});
    auto allied = std::make_shared<Texture>(Texture{"flag_allied"});
    // An id looked up once can be kept and used in place of the name: the write by id here and the
    // one by name below land in the same mainTexture.
    static const int kMainTex = Material::PropertyToID("_MainTex");
    m.SetTexture(kMainTex, enemy);
    EXPECT_EQ(m.mainTexture, enemy);
    m.SetTexture("_MainTex", allied);
    EXPECT_EQ(m.GetTexture("_MainTex"), allied);
    m.SetTexture("_BumpMap", enemy);
    EXPECT_EQ(m.mainTexture, allied);
    EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);

    m.SetTextureOffset("_MainTex", {2.5f, 0.0f});
    EXPECT_EQ(m.mainTextureOffset, Vector2(2.5f, 0.0f));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(2.5f, 0.0f));
    m.SetTextureOffset("_Other", {9.0f, 9.0f});
    EXPECT_EQ(m.mainTextureOffset, Vector2(2.5f, 0.0f));
}

TEST(MeshRenderer, SharedMaterialTintsEveryRendererThatUsesIt) {
    World world;
    GameObject* body = world.CreateGameObject("Body");
    auto* torso = body->AddComponent<MeshRenderer>();
    auto* head = world.CreateGameObject("Head", &body->transform())->AddComponent<MeshRenderer>();
    Material& m = torso->EnsureMaterial();
    // The two renderers now share one material object, so a colour set through the reference m
    // shows on the head too. A copy would leave the head's colour as it was.
    head->material = torso->material;
    EXPECT_EQ(&torso->EnsureMaterial(), &m);  // made once
    m.SetColor("_Color", Color{0, 0, 0, 1});
    EXPECT_EQ(head->material->color, (Color{0, 0, 0, 1}));
}

TEST(RenderRegistry, ListsTheRenderersOfTheCurrentWorldOnly) {
    {
        // The inner scope ends this world before the second one is made. Its box and ball must
        // leave the static list with it, or the emptiness check below would find two entries.
        World first;
        first.CreateGameObject("Box")->AddComponent<MeshRenderer>();
        first.CreateGameObject("Ball")->AddComponent<MeshRenderer>()->mesh = PrimitiveMesh::Sphere;
        ASSERT_EQ(RenderRegistry::renderers().size(), 2u);
        EXPECT_EQ(RenderRegistry::renderers()[1]->mesh, PrimitiveMesh::Sphere);  // creation order
    }
    World second;
    EXPECT_TRUE(RenderRegistry::renderers().empty());
    GameObject* o = second.CreateGameObject("Crate");
    o->AddComponent<MeshRenderer>();
    EXPECT_EQ(RenderRegistry::renderers().size(), 1u);
    second.Destroy(o);
    second.StepFrames(1);
    EXPECT_TRUE(RenderRegistry::renderers().empty());
}

// Renderers leaving from anywhere in the list (a pool's copies freed, a model destroyed) leave the
// rest in the order they were made, and a renderer re-registered is listed once.
TEST(RenderRegistry, RemovingRenderersKeepsTheOthersInCreationOrder) {
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(world.CreateGameObject("Part " + std::to_string(i)));
        // The scale doubles as a label: Part 3 has scale 3, so the list's order can be read back
        // as plain numbers.
        objects.back()->AddComponent<MeshRenderer>()->scale = Vector3(static_cast<float>(i));
    }
    // Part 2 is already listed. A second entry for it would show as another 2 in the order below.
    RenderRegistry::Register(objects[2]->GetComponent<MeshRenderer>());
    world.Destroy(objects[1]);
    world.Destroy(objects[4]);
    world.StepFrames(1);
    std::vector<float> order;
    for (const MeshRenderer* r : RenderRegistry::renderers()) order.push_back(r->scale.x);
    // Six parts 0 to 5, less the destroyed 1 and 4, leave 0, 2, 3, 5.
    EXPECT_EQ(order, (std::vector<float>{0, 2, 3, 5}));
    world.Destroy(objects[0]);
    world.StepFrames(1);
    // Made after the first entry has gone: the newcomer must join at the end and not fill the gap
    // at the front.
    GameObject* late = world.CreateGameObject("Late");
    late->AddComponent<MeshRenderer>()->scale = Vector3(9.0f);
    order.clear();
    for (const MeshRenderer* r : RenderRegistry::renderers()) order.push_back(r->scale.x);
    EXPECT_EQ(order, (std::vector<float>{2, 3, 5, 9}));
}

// A run without a window never reads the renderers' list, while pools and level builds make and
// free renderers all the time: the list keeps to the renderers alive, not to every one ever made.
OUTPOST_PRINT_CASES_BY_NAME()

struct Churn {
    const char* name;
    int keptAlive;  // renderers that stay for the whole run
    int perRound;   // made and freed again each frame
};
// Prints the case by its name where the test framework would otherwise have to describe the
// struct's contents.
std::ostream& operator<<(std::ostream& o, const Churn& c) { return o << c.name; }

class RenderListChurn : public ::testing::TestWithParam<Churn> {};

TEST_P(RenderListChurn, StaysNearTheRenderersAliveWhenNobodyReadsIt) {
    const Churn& c = GetParam();
    World world;
    for (int i = 0; i < c.keptAlive; ++i)
        world.CreateGameObject("Kept")->AddComponent<MeshRenderer>()->scale = Vector3(static_cast<float>(i));
    for (int round = 0; round < 2000; ++round) {
        std::vector<GameObject*> made;
        for (int i = 0; i < c.perRound; ++i) {
            made.push_back(world.CreateGameObject("Shell"));
            // The mark -1 differs from every kept renderer's scale, which runs from 0 upwards, so
            // a short-lived one left in the list would show in the checks at the end.
            made.back()->AddComponent<MeshRenderer>()->scale = Vector3(-1.0f);
        }
        for (GameObject* o : made) world.Destroy(o);
        world.StepFrames(1);
    }
    const std::size_t alive = static_cast<std::size_t>(c.keptAlive);
    // Read before the first call to renderers(), so the count is of a list nobody has read. For
    // AFewKeptAmongMany the limit is 2 * (5 + 40) + 65 = 155 slots, against the 80,000 short-lived
    // renderers made over 2000 rounds.
    EXPECT_LE(RenderRegistry::slotCount(), 2 * (alive + static_cast<std::size_t>(c.perRound)) + 65);
    // Closing up keeps the order the renderers were made in.
    std::vector<float> order;
    for (const MeshRenderer* r : RenderRegistry::renderers()) order.push_back(r->scale.x);
    ASSERT_EQ(order.size(), alive);
    for (std::size_t i = 0; i < alive; ++i) EXPECT_EQ(order[i], static_cast<float>(i));
}

INSTANTIATE_TEST_SUITE_P(Table, RenderListChurn,
                         ::testing::Values(Churn{"OnlyShortLived", 0, 3}, Churn{"AFewKeptAmongMany", 5, 40},
                                           Churn{"ManyKept", 300, 2}),
                         [](const ::testing::TestParamInfo<Churn>& i) { return std::string(i.param.name); });
