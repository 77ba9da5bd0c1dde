// Where objects live: blocks by size from the arenas, cache-line nodes, and handles that stay
// honest when a freed object's memory is handed to a new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_arena.h"
#include "platform/world.h"

using namespace engine;

namespace {

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(ObjectArenaTest, BlocksOfEverySizeAreAlignedAndDisjoint) {
    // Small, odd, line-sized, the largest served and one beyond it (the general heap).
    const std::size_t sizes[] = {
        1, 24, 48, 64, 200, 320, 384, detail::kArenaLargestBlock, detail::kArenaLargestBlock + 8};
    std::vector<std::pair<std::uintptr_t, std::size_t>> blocks;
    for (std::size_t size : sizes) {
        for (int i = 0; i < 3; ++i) {
            void* p = detail::ArenaAllocate(size);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(Address(p) % 16, 0u) << "size " << size;
            if (size % detail::kArenaAlignment == 0 && size <= detail::kArenaLargestBlock) {
                EXPECT_EQ(Address(p) % detail::kArenaAlignment, 0u) << "size " << size;
            }
            std::memset(p, 0xAB, size);  // the whole block is ours
            blocks.emplace_back(Address(p), size);
        }
    }
    std::sort(blocks.begin(), blocks.end());
    for (std::size_t i = 1; i < blocks.size(); ++i)
        EXPECT_LE(blocks[i - 1].first + blocks[i - 1].second, blocks[i].first) << "blocks overlap";
    for (auto [at, size] : blocks) detail::ArenaFree(reinterpret_cast<void*>(at), size);
}

struct Probe : Behaviour {
    int value = 7;
};

TEST(ObjectArenaTest, NodesStartOnACacheLine) {
    World world;
    for (int i = 0; i < 20; ++i) {
        GameObject* o = world.CreateGameObject("Node");
        EXPECT_EQ(Address(&o->transform()) % 64, 0u);
    }
}

TEST(ObjectArenaTest, AHandleToAFreedObjectStaysEmptyWhenANewOneTakesItsMemory) {
    World world;
    std::vector<Ref<Probe>> gone;
    std::vector<std::uintptr_t> freedAt;
    for (int i = 0; i < 8; ++i) {
        Probe* p = world.CreateGameObject("Gone")->AddComponent<Probe>();
        gone.emplace_back(p);
        freedAt.push_back(Address(p));
        world.Destroy(&p->gameObject());
    }
    world.StepFrames(1);
    // New probes are given the freed blocks (in the arenas) or fresh ones (under the sanitizers'
    // heap); either way the old handles must not see them.
    std::vector<Ref<Probe>> fresh;
    int reused = 0;
    for (int i = 0; i < 8; ++i) {
        Probe* p = world.CreateGameObject("Fresh")->AddComponent<Probe>();
        p->value = 100 + i;
        fresh.emplace_back(p);
        reused += std::find(freedAt.begin(), freedAt.end(), Address(p)) != freedAt.end();
    }
    for (const Ref<Probe>& r : gone) EXPECT_FALSE(r) << "a freed probe's handle reads a new probe";
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(fresh[i]);
        EXPECT_EQ(fresh[i]->value, 100 + i);
    }
    RecordProperty("reused", reused);
}

}  // namespace
