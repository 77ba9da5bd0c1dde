// Small engine services: random ranges, input timelines, preferences and the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/input.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/world.h"

using namespace engine;

TEST(RandomTest, IntegerRangeExcludesItsMaximumAndFloatRangeIncludesBothEnds) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(15, 45);
        ASSERT_GE(v, 15);
        ASSERT_LT(v, 45);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 30u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    for (int i = 0; i < 2000; ++i) {
        float f = Random::Range(0.5f, 2.0f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 2.0f);
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(42);
    int a = Random::Range(0, 1000000);
    float b = Random::value();
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::value(), b);
}

TEST(InputTest, ScriptedTimelineHoldsAxesAndPressesKeysOnce) {
    World world;
    ScriptedInput script({{0.0, 0.0f, 1.0f, {}}, {0.5, -1.0f, 0.0f, {KeyCode::Q}}, {1.0, 0.0f, 0.0f, {}}});
    world.SetInputSource(&script);
    world.StepFrames(1);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    int presses = 0;
    for (int i = 0; i < 40; ++i) {
        world.StepFrames(1);
        presses += Input::GetKeyDown(KeyCode::Q);
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    world.StepFrames(40);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Other"), 0.0f);
}

TEST(StorageTest, PreferencesPersistInTheDataFolderAndDeleteAllEmptiesThem) {
    auto dir = std::filesystem::temp_directory_path() / ("outpost-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Storage::SetPersistentDataPath(dir.string());
    PlayerPrefs::SetInt("volume", 7);
    PlayerPrefs::SetString("name=odd\nkey", "a=b\\c");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("name=odd\nkey"), "a=b\\c");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
    std::filesystem::remove_all(dir);
}

#include <thread>

#include "platform/main_thread.h"
#include "platform/worker.h"

TEST(MainThreadTest, WorkPostedFromAnotherThreadRunsAtTheStartOfTheNextFrameInOrder) {
    World world;
    std::vector<int> order;
    std::thread::id ranOn;
    Worker::Run([&] {
        MainThread::Post([&] { order.push_back(1), ranOn = std::this_thread::get_id(); });
        MainThread::Post([&] { order.push_back(2); });
    });
    Worker::JoinAll();
    EXPECT_TRUE(order.empty());
    world.StepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}
