// Adding a building kind takes a file of src/building_kinds/ (its behaviour class and its row), its
// entry in that folder's list and its entry in game.json, nothing more: here a watchtower (a
// building that only keeps the tokens paid into it) joins the shipped base. The scene builds it with its row's model,
// slot icon and opening sound, and the test player buys it by its row's rank, in a headless run of the shipped
// campaign.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "building_kinds/barracks.h"
#include "building_kinds/building_kinds.h"
#include "buildings/building.h"
#include "content/content_registry.h"
#include "core/game_sound.h"
#include "platform/audio/audio.h"
#include "platform/game_object.h"
#include "scene/scene_builder.h"
#include "session/game_session.h"
#include "support/content_copy.h"
#include "scene/game_registry.h"

namespace outpost::building_kinds {
namespace {

namespace fs = std::filesystem;

// src/building_kinds/watchtower.{h,cpp}, as the kind's own files would hold them.
// The whole behaviour of the new kind: it takes the player's tokens into its slots.
class Watchtower : public Building {
  public:
    void BuyZoneOpen() override {
        if (curTokens < maxSlots) FlyToken();
    }
    void ProgressFunc() override {}
    void UpdateSlotsText() override {}
    void LevelRestart() override { Restart(); }
};

// The row.
content::BuildingType WatchtowerKind() {
    content::BuildingType tower{"watchtower", BarracksLook, nullptr,
                                [](engine::GameObject& root, const content::BuildingContent&, const models::ModelNodes&,
                                   content::BuildContext&) -> Building* { return root.AddComponent<Watchtower>(); }};
    tower.slotIcon = {"star", {0.9f, 0.9f, 0.3f, 1.0f}};
    tower.buyRank = [](const Building&) { return 0; };  // before everything else
    tower.openSound = GameSound::PlayerDeath;           // no other sound of a run the test player wins
    return tower;
}

TEST(NewBuildingKind, ARowAndAGameJsonEntryBuildItAndTheTestPlayerBuysIt) {
    testing::ContentCopy copy("outpost-new-kind");
    copy.Edit("game.json", [](testing::ContentCopy::Json& game) {
        game["buildings"].push_back({{"id", "watchtower"},
                                     {"type", "watchtower"},
                                     {"title", "TOWER"},
                                     {"position", {-12, 0, 22}},
                                     {"buyZone", {{"price", 2}, {"showWhenStart", true}}},
                                     {"maxSlots", 3},
                                     {"progressTime", 5},
                                     {"tokenStock", true}});
    });
    // The kind's entry in BuildingKinds() (src/building_kinds/building_kinds.cpp), after the others;
    // the scene's rows take that list as it stands.
    std::vector<content::BuildingType> kinds = BuildingKinds();
    kinds.push_back(WatchtowerKind());
    content::ContentRegistry registry = scene::GameRows();
    registry.buildingTypes = kinds;

    const fs::path data = fs::temp_directory_path() / ("outpost-new-kind-data-" + std::to_string(::getpid()));
    fs::remove_all(data);
    session::SessionOptions o;
    o.contentDir = copy.dir().string();
    o.seed = 1;
    o.dataDir = data.string();
    std::vector<content::ContentError> errors;
    std::unique_ptr<session::GameSession> session = session::GameSession::Create(o, registry, errors);
    ASSERT_TRUE(session) << (errors.empty() ? std::string("no session") : errors[0].ToString());
    ASSERT_TRUE(session->SetStartLevel(0));

    const scene::SceneContext& scene = session->scene();
    ASSERT_EQ(scene.buildings.size(), session->content().buildings.size());
    Watchtower* tower = dynamic_cast<Watchtower*>(scene.buildings.back().get());
    ASSERT_TRUE(tower) << "the row's factory made the building";
    EXPECT_EQ(scene.buildingTypes.back()->name, "watchtower");
    bool starIcon = false;
    std::vector<engine::Transform*> todo{&tower->transform()};
    while (!todo.empty()) {
        engine::Transform* t = todo.back();
        todo.pop_back();
        starIcon = starIcon || t->gameObject().name() == "Icon_star";
        for (int i = 0; i < t->childCount(); ++i) todo.push_back(t->GetChild(i));
    }
    EXPECT_TRUE(starIcon) << "the slot counter shows the row's icon";

    std::vector<engine::Vector3> opened;
    engine::Audio::SetObserver([&opened](engine::SoundId id, engine::Vector3 where, bool) {
        if (id == SoundIdOf(GameSound::PlayerDeath)) opened.push_back(where);
    });
    session->SetAutoPlay();
    session->StepSeconds(120.0);
    engine::Audio::SetObserver(nullptr);
    EXPECT_TRUE(tower->isOpen) << "the test player bought the tower by its rank";
    ASSERT_EQ(opened.size(), 1u) << "the tower's own opening sound, once";
    EXPECT_LT(glm::length(opened[0] - tower->transform().position()), 0.1f);
    session.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
}

// The scene keeps no building kind of its own: its rows are this folder's list, in its order, so a
// kind added to the list is a kind of the game.
TEST(NewBuildingKind, TheGameRowsAreTheFoldersList) {
    std::vector<std::string> listed;
    for (const content::BuildingType& t : BuildingKinds()) listed.push_back(t.name);
    std::vector<std::string> rows;
    for (const content::BuildingType& t : scene::GameRows().buildingTypes) rows.push_back(t.name);
    EXPECT_EQ(rows, listed);
    EXPECT_FALSE(listed.empty());
}

}  // namespace
}  // namespace outpost::building_kinds
