// A battle in which whole volleys of soldiers fall: once the battle has run and one wave has
// fallen, later waves (more wounded lying, more arrows, fewer live soldiers, the blasts' queries
// finding new crowds) take no new memory. Every list they touch is sized at the level's build or
// keeps the room it once had.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "units_test_support.h"

namespace {
std::atomic<std::uint64_t> gAllocations{0};
}

// Counts every allocation of this test program; the tests read the count around stretches of play.
// (The pairs below are new with free and malloc with delete only in gcc's eyes: each new is a malloc.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// The library's temporary buffers (stable_sort) take the no-throw forms: they count too, and come
// from the same heap as the others, so that any delete may free them.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace outpost::battle {
namespace {

class DeathWaveTest : public UnitsTest {
  protected:
    // Two lines facing each other: every kind of weapon on the enemy side, riflemen and grenadiers
    // on the allied side, all of them firing real projectiles.
    static BattleOptions Field(int perSide) {
        BattleOptions o;
        o.realWeapons = true;
        o.projectilePool = perSide * 4 + 16;
        o.alliedSpeed = 6.0f;
        o.levels[0].soldierPositions.clear();
        for (int i = 0; i < perSide; ++i) {
            const float x = -10.0f + static_cast<float>(i % 20);
            const float row = static_cast<float>(i / 20);
            o.levels[0].soldierPositions.emplace_back(x, 0.0f, 26.0f + 0.8f * row);
            EnemyLayout e;
            e.position = engine::Vector3(x + 0.5f, 0.0f, 44.0f + 0.8f * row);
            e.weaponType = i % 3 == 0 ? WeaponType::MachineGun : WeaponType::Riffle;
            if (i % 8 == 3) e.soldierClass = SoldierClass::Grenadier;
            if (i % 10 == 7) e.soldierClass = SoldierClass::MortarGunner;
            e.maxHealth = 1000000000;
            o.levels[0].enemies.push_back(e);
        }
        return o;
    }

    // A tenth of each side's standing soldiers fall in one frame.
    int KillWave(int perSide) {
        const int wave = std::max(1, perSide / 10);
        int killed = 0;
        auto kill = [&](Soldier* soldier, int& left) {
            if (!soldier || soldier->IsDead() || left == 0) return;
            soldier->isGod = false;
            soldier->Damaged(soldier->health);
            --left;
            ++killed;
        };
        int enemiesLeft = wave, alliesLeft = wave;
        for (const auto& enemy : scene.Level()->enemySoldiers) kill(dynamic_cast<Soldier*>(enemy.get()), enemiesLeft);
        for (const auto& ally : scene.units->alliedSoldiers)
            if (ally && ally->IsShow()) kill(ally.get(), alliesLeft);
        return killed;
    }
};

TEST_F(DeathWaveTest, LaterWavesOfFallingSoldiersTakeNoNewMemory) {
    constexpr int kPerSide = 80;
    Boot(Field(kPerSide));
    scene.units->restartDrop = nullptr;
    scene.units->spawnDrop = nullptr;
    for (const auto& ally : scene.units->alliedSoldiers)
        if (ally && ally->IsShow()) ally->health = 1000000000;
    for (int i = 5; i < kPerSide; ++i)
        scene.units->SpawnSoldier(engine::Vector3(static_cast<float>(i % 20) - 10.0f, 0.0f, 12.0f),
                                  i % 6 == 0 ? SoldierClass::Grenadier : SoldierClass::Soldier);
    world->StepSeconds(12.0f);
    int fighting = 0;
    for (const auto& ally : scene.units->alliedSoldiers) {
        if (!ally) continue;
        fighting += ally->state == SoldierState::Combat;
        ally->isGod = false;
        ally->immortalityTickRate = 0.0f;
        ally->health = 1000000000;
    }
    ASSERT_EQ(fighting, kPerSide) << "the whole allied line should be at its posts";
    world->StepSeconds(6.0f);
    // Warm-up: the first wave, and the battle going on after it.
    ASSERT_GT(KillWave(kPerSide), 0);
    world->StepSeconds(1.0f);

    const std::size_t enemiesBefore = scene.units->liveEnemySoldiers.size();
    const std::uint64_t before = gAllocations.load();
    int fallen = 0;
    for (int wave = 0; wave < 6; ++wave) {
        fallen += KillWave(kPerSide);
        world->StepSeconds(0.5f);
    }
    const std::uint64_t allocations = gAllocations.load() - before;
    EXPECT_EQ(fallen, 6 * 2 * (kPerSide / 10));
    EXPECT_EQ(scene.units->liveEnemySoldiers.size(), enemiesBefore - 6 * (kPerSide / 10));
    EXPECT_EQ(allocations, 0u) << "allocations during six waves of deaths after the first";
}

}  // namespace
}  // namespace outpost::battle
