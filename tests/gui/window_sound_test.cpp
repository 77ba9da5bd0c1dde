// The window plays its mix on the sound device through OpenAL. OpenAL Soft is pointed at its own
// wave writer backend, so the test hears what a speaker would; and with no device the game says so
// in one line and plays on silently.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/test_data_dir.h"

namespace {

// Each run gets an X server of its own: a window that loses its focus to another test's window
// pauses (as it should for a player), and would then never reach the end of its seconds.
std::string RunGame(const std::string& environment, const std::string& args) {
    return outpost::testing::RunCombined(args, environment + " timeout 120 xvfb-run -a -s '-screen 0 1280x1280x24'")
        .output;
}

std::uint32_t Le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    return v;
}

// The device's output as OpenAL Soft's wave writer left it: loudness (root mean square, full
// scale 1) of each half second. Its samples are 32-bit floats or 16-bit integers.
std::vector<double> HalfSecondLoudness(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> out;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return out;
    int channels = 0, rate = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = Le(b, at + 4, 4);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            channels = static_cast<int>(Le(b, at + 10, 2));
            rate = static_cast<int>(Le(b, at + 12, 4));
            bits = static_cast<int>(Le(b, at + 22, 2));
        } else if (std::memcmp(b.data() + at, "data", 4) == 0 && channels > 0 && rate > 0) {
            const std::size_t bytes = std::min<std::size_t>(size, b.size() - at - 8);
            const std::size_t sampleBytes = bits == 32 ? 4 : 2;
            const std::size_t count = bytes / sampleBytes;
            const std::size_t window = static_cast<std::size_t>(rate / 2 * channels);
            for (std::size_t w = 0; w + window <= count; w += window) {
                double sum = 0.0;
                for (std::size_t i = w; i < w + window; ++i) {
                    const unsigned char* p = b.data() + at + 8 + i * sampleBytes;
                    double x = 0.0;
                    if (bits == 32) {
                        float f = 0.0f;
                        std::memcpy(&f, p, 4);
                        x = f;
                    } else {
                        x = static_cast<std::int16_t>(p[0] | (p[1] << 8)) / 32768.0;
                    }
                    sum += x * x;
                }
                out.push_back(std::sqrt(sum / static_cast<double>(window)));
            }
            break;
        }
        at += 8 + size + (size & 1u);
    }
    return out;
}

TEST(WindowSound, TheWindowsBattleReachesTheSoundDevice) {
    outpost::testing::TestDataDir dir("outpost-window-sound");
    const std::string wav = (dir.path() / "device.wav").string();
    const std::string conf = (dir.path() / "alsoft.conf").string();
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << wav << "\n";
    const std::string out = RunGame("ALSOFT_CONF='" + conf + "'",
                                    "--autoplay --seconds 5 --data-dir '" + (dir.path() / "data").string() + "'");
    if (out.find("frames=") == std::string::npos) GTEST_SKIP() << "no window could be opened: " << out;
    EXPECT_EQ(out.find("Sound:"), std::string::npos) << out;  // the device was found
    const std::vector<double> loudness = HalfSecondLoudness(wav);
    ASSERT_GE(loudness.size(), 8u) << out;
    // After the first second of the intro, the battle is heard in most half seconds.
    const auto heard = std::count_if(loudness.begin() + 2, loudness.end(), [](double r) { return r > 0.003; });
    EXPECT_GE(static_cast<double>(heard), 0.6 * static_cast<double>(loudness.size() - 2));
    EXPECT_LT(*std::max_element(loudness.begin(), loudness.end()), 0.9);
}

TEST(WindowSound, WithoutASoundDeviceTheGameSaysSoOnceAndPlaysOn) {
    outpost::testing::TestDataDir dir("outpost-window-sound");
    const std::string out =
        RunGame("ALSOFT_DRIVERS=no-such-backend", "--seconds 2 --data-dir '" + (dir.path() / "data").string() + "'");
    if (out.find("frames=") == std::string::npos) GTEST_SKIP() << "no window could be opened: " << out;
    const std::string line = "Sound: no sound device could be opened; the game plays silently";
    const auto first = out.find(line);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << out;
    EXPECT_EQ(out.find("ALSA"), std::string::npos) << out;
    EXPECT_EQ(out.find("AL lib"), std::string::npos) << out;
}

}  // namespace
