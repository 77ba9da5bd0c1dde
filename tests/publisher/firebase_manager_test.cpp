// Start-up of the remote configuration: the settings switch, an unavailable service, and the
// values that end up in RemoteConfigValues.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>
#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/worker.h"
#include "platform/world.h"
#include "publisher/firebase_manager.h"
#include "publisher/publisher_settings.h"
#include "publisher/remote_config_service.h"
#include "publisher/remote_config_values.h"
#include "support/game_statics.h"

using namespace engine;
using namespace outpost;

namespace {

// Counts calls and answers the dependency check with a chosen status.
class FakeService : public RemoteConfigService {
  public:
    explicit FakeService(DependencyStatus s) : status(s) {}
    DependencyStatus status;
    // Atomic because the manager calls the service from the main thread and from workers, and each
    // method adds to the one count.
    std::atomic<int> calls{0};
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> c) override {
        ++calls;
        // The status is delivered from a worker, never inside the call itself. The lambda holds a
        // bare this, so the fake has to live until Worker::JoinAll has returned.
        Worker::Run([this, c] { c(status); });
    }
    const void* DefaultInstance() override { return ++calls, this; }
    const void* DefaultRemoteConfigInstance() override { return ++calls, this; }
    void SetDefaultsAsync(ConfigDefaults, std::function<void(bool)> done) override {
        ++calls;
        Worker::Run([done] { done(false); });  // a failed task is not looked at
    }
    // An empty RemoteValue reads as 0.0, 0 and false, the same as a key that is neither published
    // nor defaulted.
    RemoteValue GetValue(std::string_view) override { return ++calls, RemoteValue(); }
};

// Gives each test a world, an empty directory for the published file and settings with the service
// switched on. RemoteConfigValues and the settings loader are static, so both are put back before
// and after each test; otherwise one test's values would show up in the next.
struct RemoteConfigTest : ::testing::Test {
    World world;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("outpost-rc-" + std::to_string(::getpid()));
    RemoteConfigTest() {
        // A process id can come round again, so a directory left by a run that died is cleared
        // before use.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        outpost::testing::ResetRemoteConfigValues();
        // The four numbers are non-zero and differ from one another, so a default that never
        // arrived or landed in the wrong field shows up in the checks.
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
        // Joined first, while the world and the other members still exist: a destructor's body
        // runs before its members are destroyed, so no worker is left running when they go.
        Worker::JoinAll();
        PublisherSettings::SetLoader(nullptr);
        outpost::testing::ResetRemoteConfigValues();
        std::filesystem::remove_all(dir);
    }
    // The service is set after AddComponent but before any frame is stepped. That order matters
    // because the manager starts in the first frame and would otherwise begin without the test's
    // service. The world holds the component, so the returned pointer is only good while the
    // behaviour exists.
    FirebaseManager* Manager(std::shared_ptr<RemoteConfigService> service) {
        auto* m = world.CreateGameObject("Publisher")->AddComponent<FirebaseManager>();
        m->service = std::move(service);
        return m;
    }
    // Lets the workers finish, then one frame delivers what they posted.
    void Settle() {
        // The first frame starts the manager and its dependency check. JoinAll then waits for the
        // whole chain, including the worker that SetDefaultsAsync starts from the check's
        // callback, and the second frame runs what was posted to the main thread.
        world.StepFrames(1);
        Worker::JoinAll();
        world.StepFrames(1);
    }
};

}  // namespace

TEST_F(RemoteConfigTest, WithTheSettingsFlagOffTheBehaviourIsGoneAndTheServiceUntouched) {
    // Replaces the fixture's loader before the manager starts; default-made settings leave
    // Firebase off.
    PublisherSettings::SetLoader([] { return PublisherSettings{}; });
    auto fake = std::make_shared<FakeService>(DependencyStatus::Available);
    // A Ref rather than a bare pointer, because the behaviour is expected to be destroyed during
    // Settle and the Ref then tests false.
    Ref<FirebaseManager> m = Manager(fake);
    Settle();
    EXPECT_FALSE(m);
    // Zero means that not even the dependency check was asked for.
    EXPECT_EQ(fake->calls.load(), 0);
}

TEST_F(RemoteConfigTest, AnUnavailableServiceWritesOneErrorLineAndLeavesTheValuesZero) {
    LogCapture log;
    Manager(std::make_shared<FakeService>(DependencyStatus::UnavailableMissing));
    Settle();
    // An ASSERT, since the next lines index the first entry and must not run on an empty list.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, "Could not resolve all Firebase dependencies: UnavailableMissing");
    // The loader offers 30.5, 2, 45 and 60, yet the values stay zero: the settings reach
    // RemoteConfigValues only through the service's defaults table, which is not used when the
    // check fails.
    EXPECT_EQ(RemoteConfigValues::int_grace_time, 0.0);
    EXPECT_EQ(RemoteConfigValues::int_grace_level, 0);
    EXPECT_EQ(RemoteConfigValues::cooldown_between_INTs, 0.0);
    EXPECT_EQ(RemoteConfigValues::cooldown_after_RVs, 0.0);
    EXPECT_FALSE(RemoteConfigValues::Show_int_if_fail);
    EXPECT_FALSE(RemoteConfigValues::INT_in_stage);
}

TEST_F(RemoteConfigTest, WithNothingPublishedTheValuesAreTheSettingsDefaults) {
    LogCapture log;
    // No test code has written this file, so a missing file counts as nothing published and not as
    // a fault; the empty log confirms it.
    Manager(std::make_shared<LocalRemoteConfigService>((dir / "remote_config.txt").string()));
    Settle();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(RemoteConfigValues::int_grace_time, 30.5);
    EXPECT_EQ(RemoteConfigValues::int_grace_level, 2);
    EXPECT_EQ(RemoteConfigValues::cooldown_between_INTs, 45.0);
    EXPECT_EQ(RemoteConfigValues::cooldown_after_RVs, 60.0);
    // The settings have no field for the two flags, so their default is false.
    EXPECT_FALSE(RemoteConfigValues::Show_int_if_fail);
    EXPECT_FALSE(RemoteConfigValues::INT_in_stage);
}

TEST_F(RemoteConfigTest, PublishedValuesWinOverTheDefaults) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // service looks for it. The first line shows that lines starting with # are passed over.
    std::ofstream(dir / "remote_config.txt") << "# published for the game\nint_grace_level=5\nINT_in_stage=true\n";
    Manager(std::make_shared<LocalRemoteConfigService>((dir / "remote_config.txt").string()));
    Settle();
    EXPECT_EQ(RemoteConfigValues::int_grace_level, 5);
    EXPECT_TRUE(RemoteConfigValues::INT_in_stage);
    // A key absent from the file keeps its own default, so publishing two keys does not disturb
    // the other four.
    EXPECT_EQ(RemoteConfigValues::int_grace_time, 30.5);
}

TEST_F(RemoteConfigTest, AnUnreadablePublishedFileMakesTheServiceUnavailable) {
    std::ofstream(dir / "remote_config.txt") << "int_grace_level=five\n";
    LogCapture log;
    Manager(std::make_shared<LocalRemoteConfigService>((dir / "remote_config.txt").string()));
    Settle();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Could not resolve all Firebase dependencies: UnavailableInvalid");
    // Zero and not the default 2: one bad value refuses the whole file, and the defaults are then
    // not applied either.
    EXPECT_EQ(RemoteConfigValues::int_grace_level, 0);
}

// A published file past the reader's cap is not read into memory: the service answers unavailable.
TEST_F(RemoteConfigTest, AnOversizedPublishedFileMakesTheServiceUnavailable) {
    {
        // The inner block closes the stream, so the line is written out before resize_file changes
        // the length.
        std::ofstream out(dir / "remote_config.txt");
        out << "int_grace_level=5\n";
    }
    // Growing the file pads it with zero bytes to one byte past the cap. Its first line is still a
    // valid level of 5, which must not reach the values.
    std::filesystem::resize_file(dir / "remote_config.txt", LocalRemoteConfigService::kMaxPublishedBytes + 1);
    LogCapture log;
    Manager(std::make_shared<LocalRemoteConfigService>((dir / "remote_config.txt").string()));
    Settle();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Could not resolve all Firebase dependencies: UnavailableInvalid");
    EXPECT_EQ(RemoteConfigValues::int_grace_level, 0);
}

namespace {

// Records which thread each operation ran on and the defaults table it was handed; answers
// reads from that table, as a service with nothing published does.
class RecordingService : public RemoteConfigService {
  public:
    // Guards the table, readThreads and setDefaultsThread where they are written. The tests read
    // the members without it, which holds only because they do so after Worker::JoinAll.
    std::mutex lock;
    // A default-made id stands for no thread, so a call that never happened can be told from one
    // that did.
    std::thread::id checkThread, instanceThread, remoteInstanceThread, setDefaultsThread;
    std::vector<std::thread::id> readThreads;
    ConfigDefaults table;
    bool setDefaultsSucceeds = true;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> c) override {
        checkThread = std::this_thread::get_id();
        Worker::Run([c] { c(DependencyStatus::Available); });
    }
    const void* DefaultInstance() override {
        instanceThread = std::this_thread::get_id();
        return this;
    }
    const void* DefaultRemoteConfigInstance() override {
        remoteInstanceThread = std::this_thread::get_id();
        return this;
    }
    void SetDefaultsAsync(ConfigDefaults defaults, std::function<void(bool)> done) override {
        {
            // Held only for the copy into the members and released before the worker starts, so
            // done never runs under it.
            std::lock_guard<std::mutex> g(lock);
            setDefaultsThread = std::this_thread::get_id();
            table = std::move(defaults);
        }
        Worker::Run([this, done] { done(setDefaultsSucceeds); });
    }
    RemoteValue GetValue(std::string_view key) override {
        std::lock_guard<std::mutex> g(lock);
        readThreads.push_back(std::this_thread::get_id());
        for (const auto& [k, v] : table)
            if (k == key) return RemoteValue(v);
        return RemoteValue();
    }
};

}  // namespace

TEST_F(RemoteConfigTest, TheCheckContinuesOnAWorkerAndTheRecordIsWrittenOnTheMainThread) {
    auto service = std::make_shared<RecordingService>();
    Manager(service);
    world.StepFrames(1);  // start: the check begins on the main thread
    // The test body steps the frames itself, so its own thread is the main thread.
    const std::thread::id main = std::this_thread::get_id();
    EXPECT_EQ(service->checkThread, main);
    Worker::JoinAll();
    // The workers are done, but nothing is written until a frame takes the posted work.
    EXPECT_NE(service->instanceThread, main);
    EXPECT_NE(service->remoteInstanceThread, main);
    EXPECT_NE(service->setDefaultsThread, main);
    // An id that was never set also differs from main and would pass the checks above; this one
    // proves that the call took place.
    EXPECT_NE(service->instanceThread, std::thread::id());
    EXPECT_TRUE(service->readThreads.empty());
    EXPECT_EQ(RemoteConfigValues::int_grace_level, 0);
    world.StepFrames(1);
    // One read for each of the six keys, all made within this single frame.
    ASSERT_EQ(service->readThreads.size(), 6u);
    for (std::thread::id t : service->readThreads) EXPECT_EQ(t, main);
    EXPECT_EQ(RemoteConfigValues::int_grace_level, 2);
}

TEST_F(RemoteConfigTest, TheDefaultsTableHoldsTheSixKeysInOrderWithBothFlagsFalse) {
    auto service = std::make_shared<RecordingService>();
    service->setDefaultsSucceeds = false;  // a failed task is not looked at: the keys are still read
    Manager(service);
    Settle();
    // The level is written as std::int64_t{2} so that it is held as a whole number, while the
    // times are doubles and the flags are bools.
    const ConfigDefaults expected{
        {"int_grace_time", 30.5},     {"int_grace_level", std::int64_t{2}}, {"cooldown_between_INTs", 45.0},
        {"cooldown_after_RVs", 60.0}, {"Show_int_if_fail", false},          {"INT_in_stage", false},
    };
    EXPECT_EQ(service->table, expected);
    EXPECT_EQ(RemoteConfigValues::int_grace_time, 30.5);
    EXPECT_EQ(RemoteConfigValues::cooldown_after_RVs, 60.0);
    EXPECT_FALSE(RemoteConfigValues::Show_int_if_fail);
}

TEST(RemoteValueReadings, EachFieldKindReadsAnyStoredValue) {
    struct Case {
        RemoteValue value;
        double asDouble;
        std::int64_t asLong;
        bool asBool;
    };
    // Each row reads one stored value in three ways. 2.75 loses its fraction as a long and gives
    // 2; any non-zero number, negative ones included, is true; and true counts as 1. A double
    // beyond the 64-bit range has to be clamped before the cast, because converting it directly is
    // undefined in C++.
    const Case cases[] = {
        {RemoteValue(), 0.0, 0, false},  // neither published nor defaulted
        {RemoteValue(ConfigValue{2.75}), 2.75, 2, true},
        {RemoteValue(ConfigValue{std::int64_t{-4}}), -4.0, -4, true},
        {RemoteValue(ConfigValue{true}), 1.0, 1, true},
        {RemoteValue(ConfigValue{0.0}), 0.0, 0, false},
        {RemoteValue(ConfigValue{1e300}), 1e300, INT64_MAX, true},  // held at the end of the range
        {RemoteValue(ConfigValue{-1e300}), -1e300, INT64_MIN, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.DoubleValue(), c.asDouble);
        EXPECT_EQ(c.value.LongValue(), c.asLong);
        EXPECT_EQ(c.value.BooleanValue(), c.asBool);
    }
    // Kept out of the table because NaN equals nothing, itself included, so the DoubleValue
    // comparison there could not pass.
    EXPECT_EQ(RemoteValue(ConfigValue{std::numeric_limits<double>::quiet_NaN()}).LongValue(), 0);
}

TEST_F(RemoteConfigTest, AHugePublishedNumberIsReadWithoutFault) {
    // Both texts are accepted as numbers, so the service stays available. The level is clamped to
    // the largest 64-bit value, while the double field keeps the NaN.
    std::ofstream(dir / "remote_config.txt") << "int_grace_level=1e300\ncooldown_after_RVs=nan\n";
    Manager(std::make_shared<LocalRemoteConfigService>((dir / "remote_config.txt").string()));
    Settle();
    EXPECT_EQ(RemoteConfigValues::int_grace_level, INT64_MAX);
    EXPECT_TRUE(std::isnan(RemoteConfigValues::cooldown_after_RVs));
}
