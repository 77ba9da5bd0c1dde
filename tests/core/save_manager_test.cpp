// The save file: its exact bytes, the strict reader, and safe replacement on disk.
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/save_manager.h"
#include "core_test_support.h"
#include "support/case_printing.h"

namespace outpost {
namespace {

using testing::CoreTest;
using testing::ReadBytes;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Pins down the save format and its handling on disk. Shape holds a valid file field by field, so
// a case changes the fields it needs, calls Build and passes the bytes to DecodeSaveData. The
// remaining tests go through SaveGameData and LoadGameData, and plant or inspect files at Path()
// and TempPath(). A load that meets an unusable file logs one error and returns level 0, while a
// missing file gives level 0 silently, so tests check the log as well as the level.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Adds neither a terminator nor a length, so callers put the length byte in front themselves.
Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// A file in the saved shape, with each field open to change so that damaged variants are easy
// to state.
struct Shape {
    // One type byte, then four little-endian 32-bit numbers: root id 1, header id -1, major
    // version 1, minor version 0. The reject table hits these through offsets 0, 1, 5, 9 and 13.
    Bytes header{0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    Bytes libraryRecord{0x0C};
    // classLibraryId below must hold the same number; the reader refuses a class that points at a
    // different library.
    Bytes libraryId{0x02, 0x00, 0x00, 0x00};
    // The length prefix here is a single byte, which holds for names under 128 bytes. Longer ones
    // need a second byte, as the 200-byte case shows.
    Bytes libraryName =
        Concat({{static_cast<std::uint8_t>(SaveManager::LibraryName.size())}, Text(SaveManager::LibraryName)});
    Bytes classRecord{0x05};
    Bytes objectId{0x01, 0x00, 0x00, 0x00};
    Bytes className = Concat({{0x08}, Text("SaveData")});
    Bytes memberCount{0x01, 0x00, 0x00, 0x00};
    Bytes memberName = Concat({{0x03}, Text("lvl")});
    Bytes binaryType{0x00};
    // Type 8 is a 32-bit integer, matching the four bytes of `value`. The reject table puts 9 here
    // for a 64-bit one.
    Bytes primitiveType{0x08};
    Bytes classLibraryId{0x02, 0x00, 0x00, 0x00};
    Bytes value{0x01, 0x00, 0x00, 0x00};
    Bytes end{0x0B};
    // Empty in a valid file; whatever is put here follows the end record and must make the reader
    // refuse the file.
    Bytes trailing;

    // Joins the fields in file order and corrects nothing. A wrong length or id goes into the
    // bytes as it stands, which the damaged cases rely on.
    Bytes Build() const {
        return Concat({header, libraryRecord, libraryId, libraryName, classRecord, objectId, className, memberCount,
                       memberName, binaryType, primitiveType, classLibraryId, value, end, trailing});
    }
};

class SaveManagerTest : public CoreTest {};

TEST_F(SaveManagerTest, WritesTheRecordsByteForByte) {
    const Bytes bytes = SaveManager::EncodeSaveData({1});
    EXPECT_EQ(bytes, Shape{}.Build());
    // The fixed part is header 17, library record 1, id 4 and name length 1, class record 1,
    // object id 4, class name 9, member count 4, member name 4, two type bytes, library id 4,
    // value 4 and end 1: 56 in all.
    EXPECT_EQ(bytes.size(), 56u + SaveManager::LibraryName.size());
    ASSERT_TRUE(SaveManager::SaveGameData({1}));
    EXPECT_EQ(ReadBytes(SaveManager::Path()), bytes);
    EXPECT_EQ(SaveManager::Path(), DataDir() + "/dat.sm");
}

TEST_F(SaveManagerTest, RoundTripsEveryIndex) {
    // 127 and 128 straddle the sign bit of the lowest byte, and the negative and extreme values
    // exercise the top byte.
    for (std::int32_t lvl : {0, 1, 2, 127, 128, -1, INT_MAX, INT_MIN}) {
        ASSERT_TRUE(SaveManager::SaveGameData({lvl}));
        engine::LogCapture log;
        EXPECT_EQ(SaveManager::LoadGameData().lvl, lvl);
        // Level 0 is also the answer for an unusable file, so the empty log is what proves that 0
        // was really read.
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(SaveManagerTest, AcceptsAnyLibraryNameAndAnyConsistentLibraryId) {
    struct Case {
        const char* name;
        std::function<void(Shape&)> change;
    };
    const std::vector<Case> cases{
        {"short name",
         [](Shape& s) {
             s.libraryName = Concat({{0x01}, Text("X")});
         }},
        {"empty name", [](Shape& s) { s.libraryName = {0x00}; }},
        {"name of 200 bytes (two-byte length)",
         [](Shape& s) {
             // Seven bits per byte, low bits first, with the top bit meaning that more follows:
             // 0xC8 carries 72, 0x01 carries 1 * 128, together 200.
             s.libraryName = Concat({{0xC8, 0x01}, Bytes(200, 'n')});
         }},
        {"library id 7 referred to as 7",
         [](Shape& s) {
             // Both places change together, since it is their agreement that counts and not the
             // number 2.
             s.libraryId = {0x07, 0x00, 0x00, 0x00};
             s.classLibraryId = {0x07, 0x00, 0x00, 0x00};
         }},
    };
    for (const Case& c : cases) {
        Shape s;
        // Differs from Shape's default of 1. Reading 2 back shows that the reader found the value
        // even where a name of another length has shifted it.
        s.value = {0x02, 0x00, 0x00, 0x00};
        c.change(s);
        std::string error;
        auto data = SaveManager::DecodeSaveData(s.Build(), &error);
        ASSERT_TRUE(data.has_value()) << c.name << ": " << error;
        EXPECT_EQ(data->lvl, 2) << c.name;
    }
}

TEST_F(SaveManagerTest, RejectsEveryOtherShape) {
    struct Case {
        const char* name;
        std::function<void(Shape&)> change;
    };
    const std::vector<Case> cases{
        {"header record type", [](Shape& s) { s.header[0] = 0x01; }},
        {"root id", [](Shape& s) { s.header[1] = 0x02; }},
        {"header id", [](Shape& s) { s.header[5] = 0x00; }},
        {"major version", [](Shape& s) { s.header[9] = 0x02; }},
        {"minor version", [](Shape& s) { s.header[13] = 0x01; }},
        {"library record type", [](Shape& s) { s.libraryRecord = {0x0D}; }},
        {"library id 0",
         [](Shape& s) {
             // Both ids are set alike, so the refusal comes from the zero and not from a mismatch.
             s.libraryId = s.classLibraryId = {0x00, 0x00, 0x00, 0x00};
         }},
        {"negative library id",
         [](Shape& s) {
             // These bytes are -2 in little-endian order, again in both places.
             s.libraryId = s.classLibraryId = {0xFE, 0xFF, 0xFF, 0xFF};
         }},
        {"class refers to another library",
         [](Shape& s) {
             s.classLibraryId = {0x03, 0x00, 0x00, 0x00};
         }},
        {"library name longer than the file", [](Shape& s) { s.libraryName[0] = 0x7F; }},
        {"library name length of 2^31",
         [](Shape& s) {
             // The fifth byte adds 8 << 28 = 2^31, one more than a signed 32-bit length can hold.
             s.libraryName = Concat({{0x80, 0x80, 0x80, 0x80, 0x08}, s.libraryName});
         }},
        {"length of six bytes",
         [](Shape& s) {
             // The value is 1 and fits the name "X", so the sixth byte is the sole fault.
             s.libraryName = Concat({{0x81, 0x80, 0x80, 0x80, 0x80, 0x00}, Text("X")});
         }},
        {"length not in shortest form",
         [](Shape& s) {
             // Again the value 1 with a fitting name, but spelled in two bytes where one would do.
             s.libraryName = Concat({{0x81, 0x00}, Text("X")});
         }},
        {"class record type (ClassWithMembers)", [](Shape& s) { s.classRecord = {0x03}; }},
        {"object id",
         [](Shape& s) {
             s.objectId = {0x02, 0x00, 0x00, 0x00};
         }},
        {"class name",
         [](Shape& s) {
             // Same length as the right name, with just the last letter changed, so a check of the
             // length alone would let it through.
             s.className = Concat({{0x08}, Text("SaveDatb")});
         }},
        {"qualified class name",
         [](Shape& s) {
             // 0x10 is 16, the true length of this text, so it is refused for the name and not for
             // a bad length.
             s.className = Concat({{0x10}, Text("Outpost.SaveData")});
         }},
        {"class name longer than the file", [](Shape& s) { s.className[0] = 0x70; }},
        {"two members",
         [](Shape& s) {
             // Claims two members while the bytes that follow still describe one.
             s.memberCount = {0x02, 0x00, 0x00, 0x00};
         }},
        {"no members",
         [](Shape& s) {
             s.memberCount = {0x00, 0x00, 0x00, 0x00};
         }},
        {"member name",
         [](Shape& s) {
             s.memberName = Concat({{0x03}, Text("lvL")});
         }},
        {"string member", [](Shape& s) { s.binaryType = {0x01}; }},
        {"Int64 member", [](Shape& s) { s.primitiveType = {0x09}; }},
        {"end record type", [](Shape& s) { s.end = {0x0A}; }},
        {"a trailing byte", [](Shape& s) { s.trailing = {0x00}; }},
        {"a second graph", [](Shape& s) { s.trailing = Shape{}.Build(); }},
    };
    for (const Case& c : cases) {
        // A fresh Shape for each case keeps one case's damage out of the next.
        Shape s;
        c.change(s);
        std::string error;
        EXPECT_FALSE(SaveManager::DecodeSaveData(s.Build(), &error).has_value()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // rfind with position 0 can match only at the start, so this requires the message to begin
        // with the byte offset.
        EXPECT_EQ(error.rfind("at byte ", 0), 0u) << c.name << ": " << error;
    }
}

TEST_F(SaveManagerTest, RejectsEveryTruncation) {
    const Bytes full = SaveManager::EncodeSaveData({3});
    // Starts at 0, so the empty input is covered, and stops one byte short of the whole file.
    for (std::size_t n = 0; n < full.size(); ++n) {
        std::string error;
        EXPECT_FALSE(SaveManager::DecodeSaveData({full.data(), n}, &error).has_value()) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
    // The uncut bytes are accepted, so the failures above come from the cutting. It also shows
    // that a null error pointer is allowed.
    EXPECT_TRUE(SaveManager::DecodeSaveData(full, nullptr).has_value());
}

TEST_F(SaveManagerTest, MissingFileIsAFirstRun) {
    engine::LogCapture log;
    EXPECT_EQ(SaveManager::LoadGameData().lvl, 0);
    EXPECT_TRUE(log.lines().empty());
    // Loading does not create the file.
    EXPECT_FALSE(std::filesystem::exists(SaveManager::Path()));
}

TEST_F(SaveManagerTest, RejectedFilesGiveLevelZeroOneErrorAndStayUntouched) {
    Shape wrongType;
    wrongType.primitiveType = {0x09};
    Shape wrongLibrary;
    wrongLibrary.classLibraryId = {0x05, 0x00, 0x00, 0x00};
    Bytes truncated = SaveManager::EncodeSaveData({2});
    // Drops the end record and the two highest bytes of the value, so the file stops in the middle
    // of a number.
    truncated.resize(truncated.size() - 3);
    Bytes damaged = SaveManager::EncodeSaveData({2});
    // After the class name come 4 + 4 + 2 + 4 + 4 + 1 = 19 bytes, so the 25th byte from the end is
    // the "v" of "SaveData". Flipping its bits is certain to change it.
    damaged[damaged.size() - 25] ^= 0xFF;  // inside the class name
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Case> cases{
        {"zero-length", {}},
        {"truncated", truncated},
        {"damaged", damaged},
        {"wrong member type", wrongType.Build()},
        {"wrong library id", wrongLibrary.Build()},
        {"oversized", Bytes(200 * 1024, 0x00)},
        {"text", Text("lvl=2\n")},
    };
    for (const Case& c : cases) {
        WriteBytes(SaveManager::Path(), c.bytes);
        // Opened anew for each case, so the count of one belongs to a single load.
        engine::LogCapture log;
        EXPECT_EQ(SaveManager::LoadGameData().lvl, 0) << c.name;
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error) << c.name;
        EXPECT_NE(log.lines()[0].text.find(SaveManager::Path()), std::string::npos) << log.lines()[0].text;
        // A refused file is neither deleted nor overwritten; its bytes stay on disk as they were.
        EXPECT_EQ(ReadBytes(SaveManager::Path()), c.bytes) << c.name;
    }
}

TEST_F(SaveManagerTest, ARejectedFileMakesTheGameStartAtLevelZero) {
    // An empty file exists, so it counts as a refused save and not as a first run.
    WriteBytes(SaveManager::Path(), {});
    engine::LogCapture log;
    auto s = testing::BuildCoreScene(*world, {testing::MakeLevel("L0"), testing::MakeLevel("L1")});
    world->StepFrames(1);
    EXPECT_EQ(GlobalVar::level, 0);
    EXPECT_EQ(s.LevelCopies(*world).at(0)->name(), "L0");
    int errors = 0;
    // The comparison adds 1 or 0. Just errors are counted, so other log lines from building the
    // scene do not matter.
    for (const auto& line : log.lines()) errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(ReadBytes(SaveManager::Path()).empty());
}

TEST_F(SaveManagerTest, ASavedFileIsAlwaysWholeAndLeavesNoTempFile) {
    ASSERT_TRUE(SaveManager::SaveGameData({1}));
    // The second save has to replace a file that is already there, unlike the first.
    ASSERT_TRUE(SaveManager::SaveGameData({2}));
    EXPECT_FALSE(std::filesystem::exists(SaveManager::TempPath()));
    EXPECT_EQ(ReadBytes(SaveManager::Path()), SaveManager::EncodeSaveData({2}));
}

TEST_F(SaveManagerTest, AStrayTempFileFromACrashIsRemovedAtStart) {
    ASSERT_TRUE(SaveManager::SaveGameData({2}));
    WriteBytes(SaveManager::TempPath(), {0x00, 0x01});  // a save cut off before its rename
    engine::LogCapture log;
    EXPECT_EQ(SaveManager::LoadGameData().lvl, 2);
    // The load itself clears the leftover and, as the empty log shows, says nothing about it.
    EXPECT_FALSE(std::filesystem::exists(SaveManager::TempPath()));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SaveManagerTest, AFailedWriteLogsOneErrorAndLeavesNoTempFile) {
    // A folder where the file should be: the rename cannot replace it.
    std::filesystem::create_directories(SaveManager::Path());
    engine::LogCapture log;
    EXPECT_FALSE(SaveManager::SaveGameData({1}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    // The failed save cleans up after itself instead of leaving that to the next load.
    EXPECT_FALSE(std::filesystem::exists(SaveManager::TempPath()));
    EXPECT_TRUE(std::filesystem::is_directory(SaveManager::Path()));
    // Reading it later is one error too, not a crash.
    log.Clear();
    EXPECT_EQ(SaveManager::LoadGameData().lvl, 0);
    // The log was cleared after the save, so this one line comes from the load.
    EXPECT_EQ(log.lines().size(), 1u);
}

// What a hand can plant at the temp file's name before a save: the save never follows it, the
// planted thing is removed (a link itself, not what it points at), and the saved file is a plain
// file in the data folder.
OUTPOST_PRINT_CASES_BY_NAME()

struct PlantedTemp {
    // Also becomes the test's name suffix, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    // Runs just before the save. `outside` does not exist at that point; a case that needs a
    // target there has to create it.
    std::function<void(const std::filesystem::path& tmp, const std::filesystem::path& outside)> plant;
};

// Adds the parameter through WithParamInterface because the fixture already derives from the test
// base class; TestWithParam would bring in a second one.
class SaveThroughAPlantedTempFile : public SaveManagerTest, public ::testing::WithParamInterface<PlantedTemp> {};

TEST_P(SaveThroughAPlantedTempFile, LandsInTheDataFolderAndLeavesTheTargetAlone) {
    namespace fs = std::filesystem;
    const fs::path tmp = SaveManager::TempPath();
    // Two steps up from the file is the folder that contains the data folder. The process id keeps
    // runs at the same time from sharing a target.
    const fs::path outside = fs::path(SaveManager::Path()).parent_path().parent_path() /
                             ("outpost-save-target-" + std::to_string(::getpid()));
    fs::remove_all(outside);
    GetParam().plant(tmp, outside);
    ASSERT_TRUE(SaveManager::SaveGameData({3}));
    // symlink_status looks at the link itself. A plain exists follows it and would report a
    // leftover dangling link as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp))) << "the temp name is left behind";
    EXPECT_FALSE(fs::is_symlink(SaveManager::Path())) << "the save became a link";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SaveManager::Path())));
    EXPECT_EQ(ReadBytes(SaveManager::Path()), SaveManager::EncodeSaveData({3}));
    // The target is there from the start in the first case alone. In the dangling case a save that
    // followed the link would create it, and the comparison would then fail on the save's bytes.
    if (fs::exists(outside)) {
        EXPECT_EQ(ReadBytes(outside.string()), Text("not a save")) << "the link's target was written";
    }
    EXPECT_EQ(SaveManager::LoadGameData().lvl, 3);
    // The target lies beside the data folder, not in it, so it is removed here.
    fs::remove_all(outside);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveThroughAPlantedTempFile,
    ::testing::Values(PlantedTemp{"LinkToAFileOutside",
                                  [](const std::filesystem::path& tmp, const std::filesystem::path& outside) {
                                      // The file has to be written before the link exists, and its
                                      // text is what the test later expects to find unchanged.
                                      WriteBytes(outside.string(), Text("not a save"));
                                      std::filesystem::create_symlink(outside, tmp);
                                  }},
                      PlantedTemp{"DanglingLink",
                                  [](const std::filesystem::path& tmp, const std::filesystem::path& outside) {
                                      // The same link without a target, so opening it for writing
                                      // could create a file outside the data folder.
                                      std::filesystem::create_symlink(outside, tmp);
                                  }},
                      PlantedTemp{"LeftoverFile",
                                  [](const std::filesystem::path& tmp, const std::filesystem::path&) {
                                      WriteBytes(tmp.string(), {0x00, 0x01});
                                  }}),
    [](const ::testing::TestParamInfo<PlantedTemp>& i) { return std::string(i.param.name); });

// A dangling link left at the temp name by a crash is removed when the game starts.
TEST_F(SaveManagerTest, AStrayLinkAtTheTempNameIsRemovedAtStart) {
    std::filesystem::create_symlink("/nonexistent/outpost-save", SaveManager::TempPath());
    EXPECT_EQ(SaveManager::LoadGameData().lvl, 0);
    // Asks about the link itself, because its missing target would make a plain exists return
    // false even if the link were still there.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(SaveManager::TempPath())));
}

}  // namespace
}  // namespace outpost
