// JSON nested past any file's need ("[[[[..." hundreds of thousands deep) is refused by every
// reader of the game's JSON before it is parsed, with the usual one line naming the file and the
// place, instead of running the game out of stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/input_timeline.h"
#include "content/json_depth.h"
#include "content/publisher_settings_loader.h"
#include "support/content_copy.h"
#include "support/case_printing.h"

namespace outpost::content {
namespace {

using outpost::testing::ContentCopy;

// Nest(2, "1") gives "[[1]]". The brackets balance, so the text is valid JSON when the inside is
// empty or a single value, and depth is all that can be wrong with it.
std::string Nest(std::size_t depth, const std::string& inside = "") {
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

OUTPOST_PRINT_CASES_BY_NAME()

struct DepthCase {
    const char* name;
    std::string text;
    // Offset from 0 of the first bracket that goes too deep, or nullopt when the text stays within
    // the bound.
    std::optional<std::size_t> tooDeepAt;
};

class JsonDepth : public ::testing::TestWithParam<DepthCase> {};

// Two optionals are compared, so nullopt matches only nullopt, and an offset of 0 would not pass
// for "nothing found".
TEST_P(JsonDepth, FindsTheFirstBracketPastTheBound) { EXPECT_EQ(FirstTooDeep(GetParam().text), GetParam().tooDeepAt); }

// With kMaxJsonDepth openers at offsets 0 to kMaxJsonDepth - 1, the next one sits at offset
// kMaxJsonDepth, the answer in most failing rows. Two lists of 40 make 80 brackets but never more
// than 40 open at once. Ten stray closers fill offsets 0 to 9 and must not push the depth below
// zero, so the answer there moves on by just 10. Brackets within a string do not count, and an
// escaped quote must not end that string early. The unclosed row shows that no closer is needed to
// decide.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonDepth,
    ::testing::Values(
        DepthCase{"Flat", R"({"a": [1, 2], "b": {"c": 3}})", std::nullopt},
        DepthCase{"AtTheBound", Nest(kMaxJsonDepth), std::nullopt},
        DepthCase{"OnePast", Nest(kMaxJsonDepth + 1), kMaxJsonDepth},
        DepthCase{"ObjectsCountToo", std::string(kMaxJsonDepth, '[') + R"({"a": 1})", kMaxJsonDepth},
        DepthCase{"SideBySideDoNotAddUp", Nest(40) + "," + Nest(40), std::nullopt},
        DepthCase{"BracketsInAString", "[\"" + std::string(500, '[') + "\"]", std::nullopt},
        DepthCase{"AnEscapedQuoteKeepsTheString", "[\"\\\"" + std::string(500, '{') + "\"]", std::nullopt},
        DepthCase{"StrayClosersMakeNoRoom", std::string(10, ']') + Nest(kMaxJsonDepth + 1), 10 + kMaxJsonDepth},
        DepthCase{"UnclosedAndHuge", std::string(200000, '['), kMaxJsonDepth}),
    [](const ::testing::TestParamInfo<DepthCase>& i) { return std::string(i.param.name); });

// ---- Every reader --------------------------------------------------------------------------------

// 400 KB of a bare list nested 200,000 deep: what crashed the game before.
const std::string kDeep = Nest(200000);
// The text is one line of bare brackets and columns count from 1, so 64 allowed openers fill
// columns 1 to 64 and the first one too deep is at 65. The bound is written out here and in the
// message below, so both must follow a change of kMaxJsonDepth.
constexpr const char* kWhere = "line 1, column 65";
constexpr const char* kWhat = "nests lists and objects deeper than 64 levels";

bool Says(const std::vector<ContentError>& errors, const std::string& fileEnd) {
    return std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) {
        // The size test keeps the unsigned subtraction from wrapping when the reported name is the
        // shorter one. The place in the text is compared in the path field, since nothing has been
        // parsed that a JSON path could point into.
        return e.file.size() >= fileEnd.size() &&
               e.file.compare(e.file.size() - fileEnd.size(), fileEnd.size(), fileEnd) == 0 && e.path == kWhere &&
               e.message.find(kWhat) != std::string::npos;
    });
}
std::string Lines(const std::vector<ContentError>& errors) {
    std::string s;
    for (const ContentError& e : errors) s += e.ToString() + "\n";
    return s;
}

struct Reader {
    const char* name;
    const char* file;  // in the content folder
    // Reads the file through its reader and returns the faults.
    std::function<std::vector<ContentError>(const ContentCopy&)> read;
};

// Keeps only the errors; warnings are dropped, so they cannot disturb the count of one.
std::vector<ContentError> LoadAll(const ContentCopy& c) { return c.Load().errors; }

class DeepJsonFile : public ::testing::TestWithParam<Reader> {};

TEST_P(DeepJsonFile, IsRefusedWithOneLineBeforeItIsParsed) {
    const Reader& r = GetParam();
    ContentCopy copy("outpost-deep-json");
    // Replaces the whole file with the deep text, so no other content in it can cause a fault.
    copy.WriteBytes(r.file, kDeep);
    const std::vector<ContentError> errors = r.read(copy);
    // Exactly one line: the refusal must not bring follow-on faults, such as a parse error or
    // complaints about keys missing from the file.
    ASSERT_EQ(errors.size(), 1u) << Lines(errors);
    EXPECT_TRUE(Says(errors, r.file)) << Lines(errors);
}

// Game, level and animation files go through the full load. The other two files are handed to
// their own readers, wrapped so that every row returns its faults in the same way.
INSTANTIATE_TEST_SUITE_P(Table, DeepJsonFile,
                         ::testing::Values(Reader{"Game", "game.json", LoadAll},
                                           Reader{"Level", "levels/01-first-line.json", LoadAll},
                                           Reader{"Animation", "animation.json", LoadAll},
                                           Reader{"PublisherSettings", "publisher_settings.json",
                                                  [](const ContentCopy& c) {
                                                      std::vector<ContentError> errors;
                                                      // Takes the content folder and finds the file in it,
                                                      // while the timeline reader below is given the path
                                                      // of the file itself.
                                                      InstallPublisherSettings(c.dir().string(), errors);
                                                      return errors;
                                                  }},
                                           Reader{"InputTimeline", "timeline.json",
                                                  [](const ContentCopy& c) {
                                                      std::vector<ContentError> errors;
                                                      LoadInputTimeline((c.dir() / "timeline.json").string(), errors);
                                                      return errors;
                                                  }}),
                         [](const ::testing::TestParamInfo<Reader>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace outpost::content
