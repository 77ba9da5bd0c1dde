// The fill bar over buildings and the player.
#include <gtest/gtest.h>

#include "hud/progress_bar.h"
#include "platform/game_object.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "support/case_printing.h"

namespace outpost {
namespace {

// Each test calls the bar directly and reads the result without stepping the world, so fill and
// visibility must change inside the call itself. The fill is read from the image wired in as the
// bar's front image, visibility from the active flag of the object that carries both. Two tests
// add an activation counter to that object to catch needless re-activation.
class ProgressBarTest : public ::testing::Test {
  protected:
    ProgressBarTest() {
        engine::GameObject* o = world.CreateGameObject("Bar");
        bar = o->AddComponent<ProgressBar>();
        image = o->AddComponent<engine::Image>();
        bar->frontImage = image;
    }
    bool Shown() const { return bar->gameObject().activeSelf(); }

    engine::World world;
    ProgressBar* bar = nullptr;
    engine::Image* image = nullptr;
};

// Counts activations of the bar's object, to tell a real change from a repeated one.
struct ActivationCounter : engine::Behaviour {
    int enables = 0;
    void OnEnable() override { ++enables; }
};

TEST_F(ProgressBarTest, FillWithShowOnAHiddenBarFillsAndShowsItOnce) {
    auto* counter = bar->gameObject().AddComponent<ActivationCounter>();
    bar->Show(false);
    // The counter joined while the object was still active, so the baseline is taken after the
    // hide and only the difference counts.
    const int before = counter->enables;
    bar->FillAmount(70.0f, 100.0f, true);
    EXPECT_NEAR(image->fillAmount(), 0.7f, 1e-6f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(counter->enables, before + 1);
    bar->FillAmount(70.0f, 100.0f, true);
    EXPECT_EQ(counter->enables, before + 1);  // not re-activated
    EXPECT_TRUE(Shown());
}

OUTPOST_PRINT_CASES_BY_NAME()

struct FillCase {
    const char* name;
    // The amount and the full amount, in that order, not two bounds: 9 of 8 is 1.125, held to 1. A
    // full amount of 0 has no ratio, so 2 of 0 counts as full and 0 of 0 as empty.
    float min, max;
    float fill;
};

class ProgressBarFillTest : public ProgressBarTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ProgressBarFillTest, TheFillStaysWithinTheBar) {
    const FillCase& c = GetParam();
    bar->FillAmount(c.min, c.max);
    EXPECT_NEAR(image->fillAmount(), c.fill, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Ratios, ProgressBarFillTest,
                         ::testing::Values(FillCase{"Half", 4.0f, 8.0f, 0.5f}, FillCase{"Overfull", 9.0f, 8.0f, 1.0f},
                                           FillCase{"Negative", -3.0f, 8.0f, 0.0f},
                                           FillCase{"NothingToFillYetSomething", 2.0f, 0.0f, 1.0f},
                                           FillCase{"NothingAtAll", 0.0f, 0.0f, 0.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ProgressBarTest, ANegativeAmountWithShowIsAnEmptyShownBar) {
    bar->Show(false);
    bar->FillAmount(-20.0f, 100.0f, true);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    EXPECT_TRUE(Shown());
}

TEST_F(ProgressBarTest, FullAndEmpty) {
    bar->FillAmount(false);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    bar->FillAmount(true);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(ProgressBarTest, FillWithoutShowHidesTheBar) {
    // Hiding does not skip the fill: 30 of 100 still reaches the image.
    bar->FillAmount(30.0f, 100.0f, false);
    EXPECT_FALSE(Shown());
    EXPECT_NEAR(image->fillAmount(), 0.3f, 1e-6f);
}

TEST_F(ProgressBarTest, HidingAHiddenBarChangesNothing) {
    bar->Show(false);
    // Added once the bar is hidden, so a single activation would show as 1.
    auto* counter = bar->gameObject().AddComponent<ActivationCounter>();
    bar->Show(false);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(counter->enables, 0);
}

TEST_F(ProgressBarTest, ABarWithoutItsImageOnlyShowsAndHides) {
    bar->frontImage = nullptr;
    bar->FillAmount(5.0f, 10.0f, false);
    // Filling up without an image must not bring the hidden bar back.
    bar->FillAmount(true);
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace outpost
