// The publisher settings asset as designers write it: the five fields, their checks, and what the
// SDK then gets on each request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/publisher_settings_loader.h"
#include "publisher/publisher_settings.h"
#include "support/case_printing.h"

using namespace outpost;
using namespace outpost::content;

namespace {

// 30.5 and 60.25 are exact in binary, so the tests can compare with plain equality. 45 has no
// decimal point, which shows that a whole number is accepted for a time.
constexpr const char* kGood = R"({"Firebase": true, "int_grace_time": 30.5, "int_grace_level": 2,
  "cooldown_between_INTs": 45, "cooldown_after_RVs": 60.25})";

// Gives each test an empty content directory named after the process, so test programs running
// side by side do not share one.
struct SettingsDir : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("outpost-publisher-settings-" + std::to_string(::getpid()));
    SettingsDir() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~SettingsDir() override {
        // InstallPublisherSettings changes what PublisherSettings::Load returns for the whole
        // process, so the loader is cleared here to keep it from reaching later tests.
        PublisherSettings::SetLoader(nullptr);
        std::filesystem::remove_all(dir);
    }
    // Opening the stream truncates the file, so a second Write replaces the text; the temporary
    // closes at the end of the statement, before anything reads it.
    void Write(const std::string& text) { std::ofstream(dir / "publisher_settings.json") << text; }
};

}  // namespace

TEST(PublisherSettingsParse, ReadsTheFiveFields) {
    std::vector<ContentError> errors;
    auto s = ParsePublisherSettings(kGood, "publisher_settings.json", errors);
    // The message looks at errors[0] only when there is one, since indexing an empty vector is
    // undefined.
    ASSERT_TRUE(s) << (errors.empty() ? "" : errors[0].ToString());
    EXPECT_TRUE(s->Firebase);
    EXPECT_EQ(s->int_grace_time, 30.5);
    EXPECT_EQ(s->int_grace_level, 2);
    EXPECT_EQ(s->cooldown_between_INTs, 45.0);
    EXPECT_EQ(s->cooldown_after_RVs, 60.25);
}

TEST(PublisherSettingsParse, PacingNumbersKeepTheirFullPrecision) {
    std::vector<ContentError> errors;
    // The two zeros also show that the lower limit is inclusive: 0 passes where -1 is refused.
    auto s = ParsePublisherSettings(R"({"Firebase": false, "int_grace_time": 0.1, "int_grace_level": 5000000000,
        "cooldown_between_INTs": 0, "cooldown_after_RVs": 0})",
                                    "p.json", errors);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->int_grace_time, 0.1);            // not a 32-bit float's 0.100000001
    EXPECT_EQ(s->int_grace_level, 5000000000LL);  // past the 32-bit range
}

OUTPOST_PRINT_CASES_BY_NAME()

struct BadSettings {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    const char* text;
    // Where the fault lies: a slash and the key for a bad field, a lone slash for the root, or a
    // line and column when the text is not valid JSON.
    const char* path;
    const char* message;  // start of the expected message
};

class PublisherSettingsFaults : public ::testing::TestWithParam<BadSettings> {};

TEST_P(PublisherSettingsFaults, NameTheFileThePathAndTheFault) {
    const BadSettings& c = GetParam();
    std::vector<ContentError> errors;
    EXPECT_FALSE(ParsePublisherSettings(c.text, "content/publisher_settings.json", errors));
    // Every case holds a single fault, so a second entry would mean that one mistake was reported
    // twice.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "content/publisher_settings.json");
    EXPECT_EQ(errors[0].path, c.path);
    // rfind with position 0 can match only at the very start, which makes this a starts-with test.
    // An empty expected message always matches, so the last two cases check just the file and the
    // path.
    EXPECT_EQ(errors[0].message.rfind(c.message, 0), 0u) << errors[0].ToString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PublisherSettingsFaults,
    ::testing::Values(
        BadSettings{
            "flag_missing",
            R"({"int_grace_time": 1, "int_grace_level": 1, "cooldown_between_INTs": 1, "cooldown_after_RVs": 1})",
            "/Firebase", "is missing (expected true or false)"},
        BadSettings{
            "flag_not_bool",
            R"({"Firebase": "yes", "int_grace_time": 1, "int_grace_level": 1, "cooldown_between_INTs": 1, "cooldown_after_RVs": 1})",
            "/Firebase", "must be true or false (got \"yes\")"},
        BadSettings{
            "negative_time",
            R"({"Firebase": true, "int_grace_time": -1, "int_grace_level": 1, "cooldown_between_INTs": 1, "cooldown_after_RVs": 1})",
            "/int_grace_time", "must be a number ≥ 0 (got -1)"},
        BadSettings{
            "level_not_whole",
            R"({"Firebase": true, "int_grace_time": 1, "int_grace_level": 1.5, "cooldown_between_INTs": 1, "cooldown_after_RVs": 1})",
            "/int_grace_level", "must be a whole number ≥ 0 (got 1.5)"},
        BadSettings{
            "level_negative",
            R"({"Firebase": true, "int_grace_time": 1, "int_grace_level": -3, "cooldown_between_INTs": 1, "cooldown_after_RVs": 1})",
            "/int_grace_level", "must be a whole number ≥ 0 (got -3)"},
        BadSettings{"cooldown_missing",
                    R"({"Firebase": true, "int_grace_time": 1, "int_grace_level": 1, "cooldown_between_INTs": 1})",
                    "/cooldown_after_RVs", "is missing (expected a number ≥ 0)"},
        BadSettings{
            "cooldown_text",
            R"({"Firebase": true, "int_grace_time": 1, "int_grace_level": 1, "cooldown_between_INTs": "45", "cooldown_after_RVs": 1})",
            "/cooldown_between_INTs", "must be a number ≥ 0 (got \"45\")"},
        BadSettings{
            "typo_in_a_key",
            R"({"Firebase": true, "int_grace_time": 1, "int_grace_level": 1, "cooldown_between_INTs": 1, "cooldown_after_RVs": 1, "Show_int_if_fail": true})",
            "/Show_int_if_fail", "unknown key"},
        BadSettings{"root_not_object", "[1, 2]", "/", ""},
        BadSettings{"syntax", "{\"Firebase\": true,\n  }", "line 2, column 3", ""}),
    [](const ::testing::TestParamInfo<BadSettings>& c) { return std::string(c.param.name); });

TEST_F(SettingsDir, AnInstalledAssetIsWhatEveryRequestGets) {
    Write(kGood);
    std::vector<ContentError> errors;
    ASSERT_TRUE(InstallPublisherSettings(dir.string(), errors));
    EXPECT_TRUE(errors.empty());
    // Changing the file afterwards changes nothing: the asset was checked and stored at start-up.
    Write("{}");
    // Asked twice to show that the stored settings are not used up by the first request.
    for (int i = 0; i < 2; ++i) {
        PublisherSettings s = PublisherSettings::Load();
        EXPECT_TRUE(s.Firebase);
        EXPECT_EQ(s.int_grace_level, 2);
        EXPECT_EQ(s.cooldown_after_RVs, 60.25);
    }
}

TEST_F(SettingsDir, ABadAssetStopsTheStartWithItsFaultsAndLeavesTheServiceUnused) {
    // A loader that answers true is put in first. Without it the final check would pass even if
    // the failed install had left the earlier loader in place.
    PublisherSettings::SetLoader([] {
        PublisherSettings s;
        s.Firebase = true;
        return s;
    });
    Write(R"({"Firebase": true})");
    std::vector<ContentError> errors;
    EXPECT_FALSE(InstallPublisherSettings(dir.string(), errors));
    // Four entries show that the parser goes on after a fault and gathers them all, so a designer
    // sees every missing field at once.
    EXPECT_EQ(errors.size(), 4u);  // the four numbers are missing
    // Searched for rather than compared, because the reported file name may carry the directory in
    // front.
    EXPECT_NE(errors[0].file.find("publisher_settings.json"), std::string::npos);
    EXPECT_FALSE(PublisherSettings::Load().Firebase);
}

TEST_F(SettingsDir, WithoutTheFileTheRemoteConfigurationIsNotUsed) {
    // As in the bad asset's test, starting from true proves that the install itself switched the
    // service off.
    PublisherSettings::SetLoader([] {
        PublisherSettings s;
        s.Firebase = true;
        return s;
    });
    std::vector<ContentError> errors;
    // A missing file is a valid state: the install succeeds without errors, unlike a file that is
    // present but faulty.
    EXPECT_TRUE(InstallPublisherSettings(dir.string(), errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(PublisherSettings::Load().Firebase);
}

TEST(PublisherSettingsContent, TheShippedAssetPassesItsChecks) {
    std::vector<ContentError> errors;
    // The directory macro has to expand to a string literal, since it is joined to "/content" at
    // compile time.
    EXPECT_TRUE(InstallPublisherSettings(OUTPOST_SOURCE_DIR "/content", errors))
        << (errors.empty() ? "" : errors[0].ToString());
    EXPECT_TRUE(PublisherSettings::Load().Firebase);
    // This test has no fixture to clean up after it, so it clears the installed settings itself.
    PublisherSettings::SetLoader(nullptr);
}
