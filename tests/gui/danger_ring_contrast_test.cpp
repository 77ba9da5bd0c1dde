// The grenade and shell danger ring stays plain against the grass for colour-blind players:
// measured on a frame of the shipped game at a phone's 720 x 1280, the ring's pixels and the
// grass around it, both passed through the three dichromacy simulations of Machado, Oliveira and
// Fernandes (2009, full severity), still differ by at least 30 in CIEDE2000.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "core/object_pooler.h"
#include "gui_test_support.h"
#include "platform/camera/camera.h"
#include "platform/storage.h"
#include "player/player_controller.h"
#include "scene/scene_builder.h"
#include "session/game_session.h"
#include "scene/game_registry.h"

namespace {

namespace fs = std::filesystem;
using Rgb = std::array<double, 3>;  // sRGB, 0 to 1
using Matrix = std::array<Rgb, 3>;

constexpr int kW = 720, kH = 1280;
constexpr double kPi = 3.14159265358979323846;

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The matrices have negative weights and weights above 1, so a simulated channel can leave the
// range a screen shows: pure red under protanopia gives a linear blue of -0.003882, which the
// clamp takes to 0.
double ToSrgb(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// Machado et al. 2009, severity 1.0, applied to linear RGB.
struct Simulation {
    const char* name;
    Matrix m;
};
// Each matrix row sums to 1 within rounding, so greys and white pass through unchanged: 0.152286 +
// 1.052583 - 0.204868 = 1.000001.
const Simulation kSimulations[] = {
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

Rgb Simulate(const Rgb& c, const Matrix& m) {
    const Rgb l{ToLinear(c[0]), ToLinear(c[1]), ToLinear(c[2])};
    Rgb out{};
    for (int i = 0; i < 3; ++i) out[i] = ToSrgb(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]);
    return out;
}

// Goes from sRGB through linear RGB and XYZ to Lab. Dividing x and z by those of the white point,
// whose y is 1, makes white come out at L 100 with a and b at 0.
Rgb ToLab(const Rgb& c) {  // D65
    const double r = ToLinear(c[0]), g = ToLinear(c[1]), b = ToLinear(c[2]);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // Near black a straight line replaces the cube root, whose slope would grow without bound. The
    // two meet at t = 216/24389, where both give 24/116; at t = 0 the line gives 16/116, hence L
    // 0.
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// CIEDE2000 (Sharma, Wu and Dalal's formulation).
double DeltaE2000(const Rgb& lab1, const Rgb& lab2) {
    const auto deg = [](double r) { return r * 180.0 / kPi; };
    const auto rad = [](double d) { return d * kPi / 180.0; };
    const double c1 = std::hypot(lab1[1], lab1[2]), c2 = std::hypot(lab2[1], lab2[2]);
    const double cBar7 = std::pow(0.5 * (c1 + c2), 7.0);
    // g stretches the a axis for dull colours: it is 0.5 at zero chroma, making a half as long
    // again, and falls towards 0 as the mean chroma rises well past 25.
    const double g = 0.5 * (1.0 - std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * lab1[1], a2 = (1.0 + g) * lab2[1];
    const double c1p = std::hypot(a1, lab1[2]), c2p = std::hypot(a2, lab2[2]);
    // atan2 answers from -180 to 180 degrees; adding 360 and taking the remainder brings that into
    // 0 to 360, so -90 becomes 270. A grey has no hue and is given 0.
    const auto hue = [&](double b, double a) {
        return a == 0.0 && b == 0.0 ? 0.0 : std::fmod(deg(std::atan2(b, a)) + 360.0, 360.0);
    };
    const double h1 = hue(lab1[2], a1), h2 = hue(lab2[2], a2);
    const double dL = lab2[0] - lab1[0], dC = c2p - c1p;
    // Hues are compared the short way round the circle: from 350 to 10 the plain difference is
    // -340, and adding 360 gives 20. If either colour has no chroma the difference stays 0.
    double dh = 0.0;
    if (c1p * c2p != 0.0)
        dh = std::fabs(h2 - h1) <= 180.0 ? h2 - h1 : (h2 - h1 > 180.0 ? h2 - h1 - 360.0 : h2 - h1 + 360.0);
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2.0));
    const double lBar = 0.5 * (lab1[0] + lab2[0]), cBarP = 0.5 * (c1p + c2p);
    // The mean hue must lie on the short arc too: 350 and 10 average to 0, not 180. If one colour
    // is grey its hue is 0, so the plain sum is already the other's hue.
    double hBar = h1 + h2;
    if (c1p * c2p != 0.0)
        hBar = std::fabs(h1 - h2) <= 180.0 ? 0.5 * (h1 + h2)
                                           : (h1 + h2 < 360.0 ? 0.5 * (h1 + h2 + 360.0) : 0.5 * (h1 + h2 - 360.0));
    const double t = 1.0 - 0.17 * std::cos(rad(hBar - 30.0)) + 0.24 * std::cos(rad(2.0 * hBar)) +
                     0.32 * std::cos(rad(3.0 * hBar + 6.0)) - 0.20 * std::cos(rad(4.0 * hBar - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hBar - 275.0) / 25.0, 2.0));
    const double cBarP7 = std::pow(cBarP, 7.0);
    const double rc = 2.0 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7.0)));
    const double sl = 1.0 + 0.015 * std::pow(lBar - 50.0, 2.0) / std::sqrt(20.0 + std::pow(lBar - 50.0, 2.0));
    const double sc = 1.0 + 0.045 * cBarP, sh = 1.0 + 0.015 * cBarP * t;
    // The rotation term couples the chroma and hue differences of blues: dTheta peaks at 30 when
    // hBar is 275, giving rt = -0.866 rc, and fades quickly away from there.
    const double rt = -std::sin(rad(2.0 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2.0) + std::pow(dC / sc, 2.0) + std::pow(dH / sh, 2.0) +
                     rt * (dC / sc) * (dH / sh));
}

// The three pairs take different ways through the formula: two blues near hue 270, where the
// rotation term counts; a grey against a colour, which skips the hue difference; and a pair far
// apart in lightness, chroma and hue.
TEST(DeltaE2000, MatchesThePublishedTestPairs) {
    // Sharma, Wu and Dalal (2005), table 1: pairs 1, 7 and 17.
    EXPECT_NEAR(DeltaE2000({50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(DeltaE2000({50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}), 2.3669, 1e-4);
    EXPECT_NEAR(DeltaE2000({50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}), 27.1492, 1e-4);
}

// The median of each channel: soldiers or a token over a few samples cannot move it.
Rgb Median(std::vector<Rgb> samples) {
    // The channels are handled apart, so the result may be a colour no sample has. It needs at
    // least one sample, which the test's asserts on the sample counts ensure. For an even count it
    // takes the upper of the two middle values.
    Rgb out{};
    for (int k = 0; k < 3; ++k) {
        std::vector<double> v;
        for (const Rgb& s : samples) v.push_back(s[k]);
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        out[k] = v[v.size() / 2];
    }
    return out;
}

TEST(DangerRing, StaysPlainAgainstTheGrassUnderEachColourBlindness) {
    GUI_REQUIRE_GPU();
    const fs::path data = fs::temp_directory_path() / ("outpost-gui-danger-ring-" + std::to_string(::getpid()));
    fs::create_directories(data);
    engine::Screen::SetSize(kW, kH);
    outpost::session::SessionOptions o;
    o.seed = 1;
    o.dataDir = data.string();
    std::vector<outpost::content::ContentError> errors;
    auto session = outpost::session::GameSession::Create(o, outpost::scene::GameRows(), errors);
    ASSERT_TRUE(session) << (errors.empty() ? std::string("no session") : errors[0].ToString());
    session->StepSeconds(8.0);  // the intro is over: the camera follows the player at the base

    // A grenade's warning on the open grass in front of the player, as it stands once the
    // grenade is in the air (a third of its flight).
    const outpost::PlayerController* player = session->scene().player.get();
    ASSERT_NE(player, nullptr);
    const engine::Vector3 centre = player->transform().position() + engine::Vector3(0.0f, 0.0f, 5.0f);
    constexpr float kRadius = 2.0f;
    outpost::ObjectPooler::Instance->SpawnDangerZone(centre, kRadius, 3.0f);
    session->StepSeconds(1.0);
    const gui_test::Picture frame = gui_test::Render(kW, kH, "danger_ring_contrast");
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);

    auto around = [&](float radius) {
        std::vector<Rgb> samples;
        for (int i = 0; i < 90; ++i) {
            const float a = static_cast<float>(i) * 2.0f * static_cast<float>(kPi) / 90.0f;
            const engine::Vector3 p = centre + engine::Vector3(radius * std::cos(a), 0.0f, radius * std::sin(a));
            const engine::Vector3 s = camera->WorldToScreenPoint(p, static_cast<float>(kW), static_cast<float>(kH));
            const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
            // Points behind the camera or off the picture are dropped, as they have no pixel; the
            // 90 points lie 4 degrees apart, and the asserts below ask that at least 60 remain.
            if (s.z <= 0.0f || x < 0 || y < 0 || x >= kW || y >= kH) continue;
            const engine::Vector4 c = frame.At(x, y);
            samples.push_back({c.x, c.y, c.z});
        }
        return samples;
    };
    // The ring's stroke lies at nine tenths of the blast's radius; the grass well outside it.
    const std::vector<Rgb> ringSamples = around(0.9f * kRadius), grassSamples = around(1.7f * kRadius);
    ASSERT_GE(ringSamples.size(), 60u) << "the ring is on the screen";
    ASSERT_GE(grassSamples.size(), 60u);
    const Rgb ring = Median(ringSamples), grass = Median(grassSamples);
    std::printf("ring %.0f %.0f %.0f, grass %.0f %.0f %.0f\n", 255 * ring[0], 255 * ring[1], 255 * ring[2],
                255 * grass[0], 255 * grass[1], 255 * grass[2]);
    EXPECT_GT(grass[1], grass[0]) << "the grass is green";
    EXPECT_GT(DeltaE2000(ToLab(ring), ToLab(grass)), 30.0) << "to everyone else as well";
    for (const Simulation& s : kSimulations) {
        const double d = DeltaE2000(ToLab(Simulate(ring, s.m)), ToLab(Simulate(grass, s.m)));
        std::printf("%s: delta E 2000 %.1f\n", s.name, d);
        EXPECT_GE(d, 30.0) << s.name;
    }
    // The session goes before the directory it was given for its data. The error code overload
    // keeps a failed removal from throwing out of the test.
    session.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
