// outpost --plan-view: every shipped level drawn from above into a PNG of its own, each in its own
// colours with the legend beside the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "support/game_run.h"
#include "support/test_data_dir.h"

namespace {

using outpost::testing::GameRun;
using outpost::testing::RunGame;

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Pixels of exactly this colour in the columns from x0 on.
    int Count(unsigned char r, unsigned char g, unsigned char b, int x0 = 0) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = x0; x < width; ++x) {
                const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                n += p[0] == r && p[1] == g && p[2] == b;
            }
        return n;
    }
};

Image Decode(const std::filesystem::path& file) {
    Image img;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &img.width, &img.height, &channels, 4);
    if (!data) return img;
    img.rgba.assign(data, data + static_cast<std::size_t>(img.width) * img.height * 4);
    stbi_image_free(data);
    return img;
}

struct Colour {
    const char* what;
    unsigned char r, g, b;
};
// The plan's colours of the things every level has.
constexpr Colour kSymbols[] = {
    {"battle position", 40, 110, 220}, {"mortar position", 20, 170, 200}, {"enemy", 210, 40, 40},
    {"supply drop", 245, 130, 20},     {"player's spawn", 20, 150, 110},  {"win zone", 40, 170, 70},
    {"buy zone", 235, 190, 40},        {"building", 110, 112, 120},       {"obstacle", 150, 120, 80},
};

TEST(PlanView, DrawsEveryShippedLevelDistinctlyWithItsLegendAndSymbols) {
    outpost::testing::TestDataDir out("outpost-plans");
    const GameRun r = RunGame("--plan-view '" + (out.path() / "plans").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::set<std::string> bytes;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out.path() / "plans")) {
        ++files;
        bytes.insert(outpost::testing::ReadAll(entry.path()));
        const Image img = Decode(entry.path());
        ASSERT_GT(img.width, 600) << entry.path();
        // The legend stands right of the field (the field is 30 units at 14 pixels a unit).
        const int legend = 24 + 30 * 14 + 24;
        for (const Colour& c : kSymbols) {
            EXPECT_GT(img.Count(c.r, c.g, c.b), 40) << entry.path() << ": " << c.what;
            EXPECT_GT(img.Count(c.r, c.g, c.b, legend), 20) << entry.path() << ": no legend entry for " << c.what;
        }
    }
    EXPECT_EQ(files, 8);
    EXPECT_EQ(bytes.size(), 8u) << "two levels drew the same plan";
    // Fire sources, where a level has them.
    const Image crossfire = Decode(out.path() / "plans" / "02-crossfire.png");
    EXPECT_GT(crossfire.Count(150, 60, 190), 100);
}

TEST(PlanView, OneLevelIntoOneFileIsThatLevelsPlan) {
    outpost::testing::TestDataDir out("outpost-plan");
    const std::string file = (out.path() / "fourth.png").string();
    const GameRun one = RunGame("--plan-view '" + file + "' --level 3");
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const GameRun all = RunGame("--plan-view '" + (out.path() / "all").string() + "'");
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(outpost::testing::ReadAll(file), outpost::testing::ReadAll(out.path() / "all" / "04-shell-alley.png"));
    const GameRun past = RunGame("--plan-view '" + file + "' --level 8");
    EXPECT_EQ(past.exitCode, 2);
    EXPECT_NE(past.err.find("past the last level"), std::string::npos) << past.err;
}

}  // namespace
