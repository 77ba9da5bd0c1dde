// What the JSON reader every content file goes through says of a text that is not JSON: the line
// and column an editor shows with the parser's reason, or, for a number no float can hold, the
// reason alone; and a sound text comes back whole. The browser build reads the same way without
// exceptions, so the faults must come from the parse itself, not from a catch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_files.h"

namespace outpost::content {
namespace {

struct TextCase {
    const char* name;
    std::string text;
    std::string path;     // where the one fault is; unused for a sound text
    std::string message;  // how the fault's message begins; empty: the text is sound
};
std::ostream& operator<<(std::ostream& o, const TextCase& c) { return o << c.name; }

class JsonText : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonText, ParsesOrNamesThePlaceAndTheReason) {
    const TextCase& c = GetParam();
    std::vector<ContentError> errors;
    ErrorSink sink("file.json", errors);
    const std::optional<Json> json = ParseJsonValue(c.text, sink);
    if (c.message.empty()) {
        ASSERT_TRUE(json.has_value());
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(*json, Json::parse(c.text));
        return;
    }
    EXPECT_FALSE(json.has_value());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "file.json");
    EXPECT_EQ(errors[0].path, c.path);
    EXPECT_EQ(errors[0].message.rfind(c.message, 0), 0u) << errors[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonText,
    ::testing::Values(
        TextCase{"Sound", R"({"a": [1, 2.5, "x"], "b": {"c": null, "d": true}})", "", ""},
        TextCase{"ABareValueIsJsonToo", "[1, 2]", "", ""},
        TextCase{"AMissingValue", "{\n  \"a\": ,\n}", "line 2, column 8",
                 "is not valid JSON: syntax error while parsing value - unexpected ','"},
        TextCase{"ATrailingComma", "{\"a\": 1,\n}", "line 2, column 1",
                 "is not valid JSON: syntax error while parsing object key - unexpected '}'"},
        TextCase{"SomethingAfterTheDocument", "{} {}", "line 1, column 4",
                 "is not valid JSON: syntax error while parsing value - unexpected '{'; expected end of input"},
        TextCase{"Nothing", "", "line 1, column 1",
                 "is not valid JSON: syntax error while parsing value - unexpected end of input"},
        TextCase{"AnUnclosedString", "{\"a\": \"b", "line 1, column 9",
                 "is not valid JSON: syntax error while parsing value - invalid string: missing closing quote"},
        TextCase{"ANumberPastAnyFloat", "{\"a\": 1e999}", "",
                 "is not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"}),
    [](const ::testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace outpost::content
