// The battle's live lists: whatever is added and taken out, in whatever order, they read exactly
// as a list from which the removed entries were erased, so every draw by position picks the same
// soldier as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/behaviour.h"
#include "platform/world.h"
#include "units/live_list.h"

namespace outpost {
namespace {

struct Listed : engine::Behaviour {
    std::int32_t liveListSlot = -1;
};

struct LiveListTest : ::testing::Test {
    engine::World world;
    std::vector<Listed*> soldiers;
    LiveListTest() {
        for (int i = 0; i < 300; ++i) soldiers.push_back(world.CreateGameObject("s")->AddComponent<Listed>());
    }
};

void ExpectSame(const LiveList<Listed>& list, const std::vector<Listed*>& model, int step) {
    ASSERT_EQ(list.size(), model.size()) << "step " << step;
    ASSERT_EQ(list.empty(), model.empty());
    for (std::size_t k = 0; k < model.size(); ++k) ASSERT_EQ(list[k].get(), model[k]) << "step " << step << " k " << k;
    std::vector<Listed*> walked;
    for (const auto& ref : list) walked.push_back(ref.get());
    ASSERT_EQ(walked, model) << "step " << step;
}

TEST_F(LiveListTest, ReadsAsAListWithRemovedEntriesErased) {
    struct Case {
        const char* what;
        int adds;         // soldiers added at the start, in order
        int removeEvery;  // removals: every n-th step of the mixed phase
        bool duplicates;  // some soldiers are added twice
    };
    const Case cases[] = {
        {"deaths in waves from a full line", 300, 1, false},
        {"a line that fills while it loses soldiers", 40, 3, false},
        {"soldiers listed twice lose their first entry first", 120, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Listed* s : soldiers) s->liveListSlot = -1;
        LiveList<Listed> list;
        list.clear();
        std::vector<Listed*> model;
        for (int i = 0; i < c.adds; ++i) {
            list.emplace_back(soldiers[i]);
            model.push_back(soldiers[i]);
        }
        ExpectSame(list, model, -1);
        std::uint32_t seed = 99;
        auto rnd = [&seed](std::size_t n) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<std::size_t>(seed >> 8) % n;
        };
        int next = c.adds;
        for (int step = 0; step < 600; ++step) {
            if (step % c.removeEvery == 0 && !model.empty()) {
                Listed* gone = model[rnd(model.size())];
                EXPECT_TRUE(list.Remove(gone));
                model.erase(std::find(model.begin(), model.end(), gone));
            } else if (c.duplicates && step % 5 == 1 && !model.empty()) {
                Listed* again = model[rnd(model.size())];
                list.emplace_back(again);
                model.push_back(again);
            } else if (next < static_cast<int>(soldiers.size())) {
                list.emplace_back(soldiers[next]);
                model.push_back(soldiers[next++]);
            }
            ExpectSame(list, model, step);
        }
        // Someone not listed (any more) is not found, and nothing changes.
        Listed* outside = soldiers.back();
        if (std::find(model.begin(), model.end(), outside) == model.end()) {
            EXPECT_FALSE(list.Remove(outside));
            ExpectSame(list, model, 600);
        }
        EXPECT_FALSE(list.Remove(nullptr));
    }
}

// A soldier freed while listed still takes his place until removed (his entry reads empty), as
// in a plain list of handles.
TEST_F(LiveListTest, AFreedSoldierKeepsHisPlaceAndReadsEmpty) {
    LiveList<Listed> list;
    for (int i = 0; i < 3; ++i) list.emplace_back(soldiers[i]);
    engine::Destroy(&soldiers[1]->gameObject());
    world.StepFrames(1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].get(), soldiers[0]);
    EXPECT_EQ(list[1].get(), nullptr);
    EXPECT_EQ(list[2].get(), soldiers[2]);
    EXPECT_TRUE(list.Remove(soldiers[2]));
    EXPECT_EQ(list.size(), 2u);
}

}  // namespace
}  // namespace outpost
