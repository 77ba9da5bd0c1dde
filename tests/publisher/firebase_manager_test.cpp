// Start-up of the remote configuration: the settings switch, an unavailable service, and the
// values that end up in RemoteConfigValues.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/worker.h"
#include "platform/world.h"
#include "publisher/firebase_manager.h"
#include "publisher/publisher_settings.h"
#include "publisher/remote_config_service.h"
#include "publisher/remote_config_values.h"

using namespace engine;
using namespace outpost;

namespace {

// Counts calls and answers the dependency check with a chosen status.
class FakeService : public RemoteConfigService {
public:
    explicit FakeService(DependencyStatus s) : status(s) {}
    DependencyStatus status;
    std::atomic<int> calls{0};
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> c) override {
        ++calls;
        Worker::Run([this, c] { c(status); });
    }
    const void* DefaultInstance() override { return ++calls, this; }
    const void* DefaultRemoteConfigInstance() override { return ++calls, this; }
    void SetDefaultsAsync(ConfigDefaults, std::function<void(bool)> done) override {
        ++calls;
        Worker::Run([done] { done(false); });  // a failed task is not looked at
    }
    RemoteValue GetValue(std::string_view) override { return ++calls, RemoteValue(); }
};

struct RemoteConfigTest : ::testing::Test {
    World world;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("outpost-rc-" + std::to_string(::getpid()));
    RemoteConfigTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        RemoteConfigValues::ResetForTests();
        PublisherSettings::SetLoader([] {
            PublisherSettings s;
            s.Firebase = true;
            s.int_grace_time = 30.5;
            s.int_grace_level = 2;
            s.cooldown_between_INTs = 45.0;
            s.cooldown_after_RVs = 60.0;
            return s;
        });
    }
    ~RemoteConfigTest() override {
        Worker::JoinAll();
        PublisherSettings::SetLoader(nullptr);
        RemoteConfigValues::ResetForTests();
        std::filesystem::remove_all(dir);
    }
    FirebaseManager* Manager(std::shared_ptr<RemoteConfigService> service) {
        auto* m = world.CreateGameObject("Publisher")->AddComponent<FirebaseManager>();
        m->service = std::move(service);
        return m;
    }
    // Lets the workers finish, then one frame delivers what they posted.
    void Settle() {
        world.StepFrames(1);
        Worker::JoinAll();
        world.StepFrames(1);
    }
};

}  // namespace

TEST_F(RemoteConfigTest, WithTheSettingsFlagOffTheBehaviourIsGoneAndTheServiceUntouched) {
    PublisherSettings::SetLoader([] { return PublisherSettings{}; });
    auto fake = std::make_shared<FakeService>(DependencyStatus::Available);
    Ref<FirebaseManager> m = Manager(fake);
    Settle();
    EXPECT_FALSE(m);
    EXPECT_EQ(fake->calls.load(), 0);
}

TEST_F(RemoteConfigTest, AnUnavailableServiceWritesOneErrorLineAndLeavesTheValuesZero) {
    LogCapture log;
    Manager(std::make_shared<FakeService>(DependencyStatus::UnavailableMissing));
    Settle();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, "Could not resolve all Firebase dependencies: UnavailableMissing");
    EXPECT_EQ(RemoteConfigValues::int_grace_time, 0.0);
    EXPECT_EQ(RemoteConfigValues::int_grace_level, 0);
    EXPECT_EQ(RemoteConfigValues::cooldown_between_INTs, 0.0);
    EXPECT_EQ(RemoteConfigValues::cooldown_after_RVs, 0.0);
    EXPECT_FALSE(RemoteConfigValues::Show_int_if_fail);
    EXPECT_FALSE(RemoteConfigValues::INT_in_stage);
}

TEST_F(RemoteConfigTest, WithNothingPublishedTheValuesAreTheSettingsDefaults) {
    LogCapture log;
    Manager(std::make_shared<LocalRemoteConfigService>((dir / "remote_config.txt").string()));
    Settle();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(RemoteConfigValues::int_grace_time, 30.5);
    EXPECT_EQ(RemoteConfigValues::int_grace_level, 2);
    EXPECT_EQ(RemoteConfigValues::cooldown_between_INTs, 45.0);
    EXPECT_EQ(RemoteConfigValues::cooldown_after_RVs, 60.0);
    EXPECT_FALSE(RemoteConfigValues::Show_int_if_fail);
    EXPECT_FALSE(RemoteConfigValues::INT_in_stage);
}

TEST_F(RemoteConfigTest, PublishedValuesWinOverTheDefaults) {
    std::ofstream(dir / "remote_config.txt") << "# published for the game\nint_grace_level=5\nINT_in_stage=true\n";
    Manager(std::make_shared<LocalRemoteConfigService>((dir / "remote_config.txt").string()));
    Settle();
    EXPECT_EQ(RemoteConfigValues::int_grace_level, 5);
    EXPECT_TRUE(RemoteConfigValues::INT_in_stage);
    EXPECT_EQ(RemoteConfigValues::int_grace_time, 30.5);
}

TEST_F(RemoteConfigTest, AnUnreadablePublishedFileMakesTheServiceUnavailable) {
    std::ofstream(dir / "remote_config.txt") << "int_grace_level=five\n";
    LogCapture log;
    Manager(std::make_shared<LocalRemoteConfigService>((dir / "remote_config.txt").string()));
    Settle();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Could not resolve all Firebase dependencies: UnavailableInvalid");
    EXPECT_EQ(RemoteConfigValues::int_grace_level, 0);
}
