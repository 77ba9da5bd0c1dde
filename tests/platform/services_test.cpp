// Small engine services: random ranges, input timelines, preferences and the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/input.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/world.h"

using namespace engine;

// The first argument can be drawn and the second cannot, so 15 to 45 leaves 45 - 15 = 30 possible
// values. The set must reach exactly that size, which catches a range that stops short as well as
// one that runs over.
TEST(RandomTest, IntegerRangeExcludesItsMaximumAndFloatRangeIncludesBothEnds) {
    // A fixed seed makes the draws the same on each run, so the count of distinct values cannot
    // fail by bad luck.
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(15, 45);
        ASSERT_GE(v, 15);
        ASSERT_LT(v, 45);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 30u);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    for (int i = 0; i < 2000; ++i) {
        float f = Random::Range(0.5f, 2.0f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 2.0f);
    }
}

// The second draw is compared too, so seeding has to restart the whole sequence, across both the
// integer and the float calls. Exact equality is right here because nothing is computed
// differently.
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
    // Each step gives a time, the horizontal axis, the vertical axis and the keys pressed. The
    // frame counts below need 41 frames to end between 0.5 and 1.0 and 81 to end past 1.0; at 60
    // frames a second that is about 0.68 and 1.35.
    ScriptedInput script({{0.0, 0.0f, 1.0f, {}}, {0.5, -1.0f, 0.0f, {KeyCode::Q}}, {1.0, 0.0f, 0.0f, {}}});
    world.SetInputSource(&script);
    world.StepFrames(1);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    int presses = 0;
    // Summing over all the frames shows that the key goes down in one frame only, while the axis
    // of the same step is still held at the end of the loop.
    for (int i = 0; i < 40; ++i) {
        world.StepFrames(1);
        presses += Input::GetKeyDown(KeyCode::Q);
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    world.StepFrames(40);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // An axis name the input does not know reads as zero.
    EXPECT_EQ(Input::GetAxis("Other"), 0.0f);
}

TEST(StorageTest, PreferencesPersistInTheDataFolderAndDeleteAllEmptiesThem) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("outpost-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Storage::SetPersistentDataPath(dir.string());
    PlayerPrefs::SetInt("volume", 7);
    // These are the characters that a file of name=value lines would trip over: unescaped, the key
    // would be split at its own equals sign or at the line break.
    PlayerPrefs::SetString("name=odd\nkey", "a=b\\c");
    // Reloading forgets the values in memory, so the reads below show what reached the file.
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
#include "support/case_printing.h"

TEST(MainThreadTest, WorkPostedFromAnotherThreadRunsAtTheStartOfTheNextFrameInOrder) {
    World world;
    std::vector<int> order;
    std::thread::id ranOn;
    Worker::Run([&] {
        // The list and the thread id need no lock, since the posted work touches them on the main
        // thread, inside StepFrames.
        MainThread::Post([&] { order.push_back(1), ranOn = std::this_thread::get_id(); });
        MainThread::Post([&] { order.push_back(2); });
    });
    // Both posts are queued once the worker has ended, so an empty list here shows that posting
    // alone runs nothing.
    Worker::JoinAll();
    EXPECT_TRUE(order.empty());
    world.StepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// The reader of files from outside: only regular files, never more than the cap read, and never
// blocked by what stands at the name.
OUTPOST_PRINT_CASES_BY_NAME()

struct BoundedRead {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
    const char* expected;  // the text read, or nullptr when refused
    const char* why;       // part of the reason when refused
};

std::ostream& operator<<(std::ostream& o, const BoundedRead& c) { return o << c.name; }

class BoundedFileRead : public ::testing::TestWithParam<BoundedRead> {};

TEST_P(BoundedFileRead, ReadsOnlyRegularFilesWithinTheCap) {
    const BoundedRead& c = GetParam();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("outpost-bounded-read-" + std::to_string(::getpid()));
    // The cases of one process share this folder, and a failed ASSERT_TRUE returns before the last
    // line removes it, so each case clears it first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "file";
    c.plant(file);
    std::string why;
    const std::optional<std::string> text = Storage::ReadBoundedFile(file.string(), 8, &why);
    // The pointer decides, not the text: an empty expected string still means the read must
    // succeed. A case with no expected text must give a reason, since it is searched for below.
    if (c.expected) {
        ASSERT_TRUE(text) << why;
        EXPECT_EQ(*text, c.expected);
    } else {
        EXPECT_FALSE(text);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    std::filesystem::remove_all(dir);
}

// The temporary stream closes at the end of the statement, so the file is complete before it is
// read. Empty text still creates the file.
void WriteText(const std::filesystem::path& p, const char* text) { std::ofstream(p, std::ios::binary) << text; }

// With a cap of 8, eight bytes are read and nine refused. Nobody writes to the pipe, so a reader
// that simply opened it would hang the test instead of failing it.
INSTANTIATE_TEST_SUITE_P(
    Table, BoundedFileRead,
    ::testing::Values(
        BoundedRead{"Small", [](const std::filesystem::path& p) { WriteText(p, "abc"); }, "abc", nullptr},
        BoundedRead{"Empty", [](const std::filesystem::path& p) { WriteText(p, ""); }, "", nullptr},
        BoundedRead{"AtTheCap", [](const std::filesystem::path& p) { WriteText(p, "12345678"); }, "12345678", nullptr},
        BoundedRead{"OneByteOver", [](const std::filesystem::path& p) { WriteText(p, "123456789"); }, nullptr,
                    "is too large (9 bytes; at most 8)"},
        BoundedRead{"LinkToAFile",
                    [](const std::filesystem::path& p) {
                        // The link's target is a regular file, so it is read; the link to a device
                        // further down is refused for what it leads to.
                        WriteText(p.string() + ".real", "linked");
                        std::filesystem::create_symlink(p.string() + ".real", p);
                    },
                    "linked", nullptr},
        BoundedRead{"Missing", [](const std::filesystem::path&) {}, nullptr, "no such file"},
        BoundedRead{"Folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, nullptr,
                    "is a folder, not a file"},
        BoundedRead{"Fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, nullptr,
                    "named pipe (FIFO)"},
        BoundedRead{"LinkToAnEndlessDevice",
                    [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }, nullptr,
                    "device or socket"}),
    [](const ::testing::TestParamInfo<BoundedRead>& i) { return std::string(i.param.name); });
