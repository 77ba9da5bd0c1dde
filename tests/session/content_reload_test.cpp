// Reloading the content into a running game: a good folder rebuilds everything from it (the
// pools and the level list too), a faulty one leaves the running game exactly as it was; and the
// watcher reports a saved change once, when the files have kept still.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "autoplay/auto_player.h"
#include "content/content_registry.h"
#include "core/global_var.h"
#include "core/object_pooler.h"
#include "platform/world.h"
#include "session/content_watcher.h"
#include "session/game_session.h"
#include "support/content_copy.h"
#include "support/test_data_dir.h"
#include "scene/game_registry.h"

namespace outpost::session {
namespace {

using outpost::testing::ContentCopy;

std::unique_ptr<GameSession> StartOn(const ContentCopy& content, const outpost::testing::TestDataDir& data) {
    SessionOptions o;
    o.contentDir = content.dir().string();
    o.seed = 7;
    o.dataDir = data.path().string();
    std::vector<content::ContentError> errors;
    return GameSession::Create(o, scene::GameRows(), errors);
}

std::size_t TokenPoolSize() {
    ObjectPooler* pooler = ObjectPooler::Instance.get();
    if (!pooler) return 0;
    auto it = pooler->poolDictionary.find("Token");
    return it == pooler->poolDictionary.end() ? 0 : it->second.size();
}

TEST(ContentReloadInSession, AGoodFolderRebuildsPoolsAndLevelListAndAFaultyOneChangesNothing) {
    ContentCopy content("outpost-reload");
    outpost::testing::TestDataDir data("outpost-reload-data");
    auto session = StartOn(content, data);
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->SetStartLevel(6));
    session->SetAutoPlay(PlaySkill::Casual);
    session->StepSeconds(8.0);
    ASSERT_EQ(TokenPoolSize(), 120u);

    // Read only at start by the game: the pools and the length of the level list.
    content.Edit("game.json", [](content::Json& g) {
        for (content::Json& p : g["pools"])
            if (p["tag"] == "Token") p["size"] = 150;
        while (g["levels"].size() > 5) g["levels"].erase(g["levels"].size() - 1);
    });
    std::vector<content::ContentError> faults;
    ASSERT_TRUE(session->ReloadContent(faults)) << (faults.empty() ? "" : faults.front().ToString());
    EXPECT_EQ(session->content().levels.size(), 5u);
    EXPECT_EQ(TokenPoolSize(), 150u);
    EXPECT_EQ(GlobalVar::level, 4) << "past the shorter list's end, its last level plays";
    ASSERT_NE(session->autoPlayer(), nullptr) << "the test player steers on, with its skill";
    EXPECT_EQ(session->autoPlayer()->skill(), PlaySkill::Casual);
    session->StepSeconds(8.0);
    EXPECT_EQ(session->Summary().level, 4);
    EXPECT_NEAR(session->Summary().seconds, 16.0, 0.05) << "the summary counts the whole run";
    EXPECT_EQ(session->recorder()->generations, 2) << "the first build and the reload's";

    // A fault anywhere: nothing of the running game changes.
    engine::World* world = &session->world();
    const std::uint64_t frames = world->frameCount();
    const std::uint64_t hash = session->StateHashNow();
    content.Edit("levels/02-crossfire.json", [](content::Json& l) { l["enemies"][0]["health"] = 0; });
    content.Edit("game.json", [](content::Json& g) { g["pools"][0]["size"] = -1; });
    faults.clear();
    EXPECT_FALSE(session->ReloadContent(faults));
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].ToString().find("game.json: /pools/0/size"), std::string::npos) << faults[0].ToString();
    EXPECT_NE(faults[1].ToString().find("02-crossfire.json: /enemies/0/health"), std::string::npos)
        << faults[1].ToString();
    EXPECT_EQ(&session->world(), world);
    EXPECT_EQ(world->frameCount(), frames);
    EXPECT_EQ(session->StateHashNow(), hash);
    EXPECT_EQ(session->content().levels.size(), 5u);
    session->StepSeconds(1.0);  // and it plays on
    EXPECT_GT(world->frameCount(), frames);
}

TEST(ContentWatcher, ReportsASavedChangeOnceWhenTheFilesKeepStill) {
    ContentCopy content("outpost-watcher");
    ContentWatcher watcher(content.dir().string());
    double t = 0.0;
    auto pollFor = [&](double seconds) {
        int reports = 0;
        for (double end = t + seconds; t < end; t += 0.05) reports += watcher.Poll(t) ? 1 : 0;
        return reports;
    };
    EXPECT_EQ(pollFor(2.0), 0) << "nothing changed";
    content.Edit("levels/03-heavy-guns.json", [](content::Json& l) { l["name"] = "Heavier guns"; });
    EXPECT_EQ(pollFor(1.0), 1);
    EXPECT_EQ(pollFor(2.0), 0) << "one change, one report";
    // A new level file, and one taken away, are changes too; a file of another kind is not.
    content.WriteBytes("levels/99-new.json", "{}");
    EXPECT_EQ(pollFor(1.0), 1);
    content.Remove("levels/99-new.json");
    EXPECT_EQ(pollFor(1.0), 1);
    content.WriteBytes("levels/notes.txt", "ideas");
    EXPECT_EQ(pollFor(1.0), 0);
    // A file written again and again is read once it keeps still.
    int reports = 0;
    for (int i = 0; i < 10; ++i) {
        content.WriteBytes("game.json", std::string(static_cast<std::size_t>(100 + i), ' '));
        reports += pollFor(0.2);
    }
    EXPECT_EQ(reports, 0) << "still being written";
    EXPECT_EQ(pollFor(1.0), 1);
}

}  // namespace
}  // namespace outpost::session
