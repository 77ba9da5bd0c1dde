/*
 * Holds the state of one level's battle and moves soldiers through it. LoadNewData builds the
 * posts, the set of allies, the enemy live list and the drop places; after that, allies are not
 * created but picked from those out of play. Posts are lent by ReturnFreePosition and given back
 * by RemoveFreePosition under the same index and class. The live lists are what soldiers draw
 * their targets from, and an empty enemy list completes the level. Supply drops go round through
 * PlayerTakeDrop, a delay and SpawnNewDrop.
 */
#include "units/units_manager.h"

#include <algorithm>
#include <numeric>

#include "combat/weapon.h"
#include "core/game_manager.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "core/level_data.h"
#include "core/object_pooler.h"
#include "hud/help_icon.h"
#include "hud/help_indicators.h"
#include "hud/win_bar.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/world.h"
#include "units/allied_soldier.h"
#include "units/enemy_soldier.h"

namespace outpost {

namespace {
// Where every level puts its first pile of tokens, at the front edge of the base.
constexpr engine::Vector3 kStartTokensPosition{0.0f, 0.0f, 24.5f};
constexpr std::int32_t kStartTokens = 5;
constexpr int kStartSoldiers = 5;
constexpr float kDropDelayMin = 20.0f;  // [seconds]
constexpr float kDropDelayMax = 45.0f;
}  // namespace

engine::Ref<UnitsManager> UnitsManager::instance;

void UnitsManager::Awake() { instance = this; }

void UnitsManager::Start() { GlobalEventManager::OnPlayerTakeDrop.AddListener(this, &UnitsManager::PlayerTakeDrop); }

void UnitsManager::OnDestroy() {
    // Another manager may have taken over instance in its own Awake; only the one still registered
    // clears it.
    if (instance == this) instance = nullptr;
}

// ---- Level load -------------------------------------------------------------------------------

void UnitsManager::LoadNewData(LevelData& levelData) {
    if (restartDrop) restartDrop();
    if (HelpIndicators* arrows = helpIndicators.get()) arrows->StartWork();
    // The order matters: InitSoldiersPositions sets alliedSoldierCount, which InitSoldiers uses to
    // size the set, and the spawns further down need both the allies and their posts. The bar
    // comes last because its enemy count is known only once liveEnemySoldiers is filled.
    InitSoldiersPositions(levelData);
    InitSoldiers(levelData);
    InitDropPositions(levelData);
    // Called directly, as if a drop had just been taken, to start the level's first delay.
    PlayerTakeDrop();
    if (ObjectPooler::Instance) ObjectPooler::Instance->SpawnToken(kStartTokensPosition, kStartTokens);
    // A call that finds no ally out of play does nothing, so a level with few posts starts with
    // fewer soldiers.
    for (int i = 0; i < kStartSoldiers; ++i) SpawnSoldierStartGame(SoldierClass::Soldier);
    if (WinBar* bar = winBar.get()) bar->SetFillAmount(0, static_cast<std::int32_t>(liveEnemySoldiers.size()));
}

void UnitsManager::InitSoldiersPositions(LevelData& levelData) {
    const std::vector<engine::Vector3> soldiers = levelData.GetSoldierPositions();
    const std::vector<engine::Vector3> mortars = levelData.GetMortarPositions();
    soldierPositions.clear();
    for (const engine::Vector3& p : soldiers) soldierPositions.push_back({true, p});
    // Indices into soldierPositions, remade with it so that they always fit: 4 posts give 0, 1, 2,
    // 3. ReturnFreePosition shuffles these indices and leaves the posts themselves in place, so an
    // index held by a soldier stays valid.
    randomPositions.resize(soldierPositions.size());
    std::iota(randomPositions.begin(), randomPositions.end(), 0);
    mortarPositions.clear();
    for (const engine::Vector3& p : mortars) mortarPositions.push_back({true, p});
    // One ally for each post of either kind: 10 soldier posts and 2 mortar posts make a set of 12.
    alliedSoldierCount = static_cast<std::int32_t>(soldierPositions.size() + mortarPositions.size());
}

void UnitsManager::InitSoldiers(LevelData& levelData) {
    // The old set goes wherever it is, carried bodies included.
    for (engine::Ref<AlliedSoldier>& old : alliedSoldiers)
        if (AlliedSoldier* s = old.get()) s->Destroy();
    alliedSoldiers.clear();
    alliedSoldiers.reserve(static_cast<std::size_t>(alliedSoldierCount));
    if (alliedSoldierTemplate) {
        for (std::int32_t i = 0; i < alliedSoldierCount; ++i) {
            engine::GameObject* copy = world().Instantiate(*alliedSoldierTemplate, nullptr);
            AlliedSoldier* soldier = copy->GetComponent<AlliedSoldier>();
            if (!soldier) {
                engine::Log::Error("UnitsManager: the allied soldier template '" + alliedSoldierTemplate->name +
                                   "' has no AlliedSoldier on its root");
                // Every further copy of this template would lack the component too, so the loop
                // stops at the first one.
                engine::Destroy(copy);
                break;
            }
            alliedSoldiers.emplace_back(soldier);
            // An ally who is not shown counts as out of play, which is how FirstOutOfPlay finds
            // him.
            soldier->Show(false, true);
        }
    } else if (alliedSoldierCount > 0) {
        engine::Log::Error("UnitsManager: no allied soldier template is set, so the level has no allies");
    }
    // Every ally may lie fallen at once, beside the hospital's, the drop's and the flag's arrows.
    if (HelpIndicators* arrows = helpIndicators.get()) arrows->Reserve(alliedSoldiers.size() + 3);

    liveEnemySoldiers.clear();
    liveEnemySoldiers.reserve(levelData.GetEnemySoldiers().size());
    for (const engine::Ref<Damageable>& enemy : levelData.GetEnemySoldiers()) {
        // The level lists its enemies as Damageable. A null entry or another kind of target fails
        // the cast and stays off the live list, so it is neither drawn as a target nor needed for
        // completing the level.
        auto* e = dynamic_cast<EnemySoldier*>(enemy.get());
        if (!e) continue;
        liveEnemySoldiers.emplace_back(e);
        e->ReadyToBattle();
    }
    // Left empty here: allies join one at a time through AddAlliedLiveSoldier, and there is room
    // for the whole set.
    liveAlliedSoldiers.clear();
    liveAlliedSoldiers.reserve(alliedSoldiers.size());
    // Every ally of the set may lie fallen at once, besides the hospital's, drop's and flag's
    // arrows: their registrations then allocate nothing while the level runs.
    if (HelpIndicators* arrows = helpIndicators.get()) arrows->helpIcon.reserve(alliedSoldiers.size() + 3);
}

void UnitsManager::InitDropPositions(LevelData& levelData) { dropPositions = levelData.GetDropPositions(); }

// ---- Bringing soldiers into play --------------------------------------------------------------

AlliedSoldier* UnitsManager::FirstOutOfPlay() const {
    for (const engine::Ref<AlliedSoldier>& s : alliedSoldiers)
        if (AlliedSoldier* soldier = s.get(); soldier && !soldier->IsShow()) return soldier;
    return nullptr;
}

void UnitsManager::SpawnSoldier(engine::Vector3 position, SoldierClass soldierClass) {
    AlliedSoldier* soldier = FirstOutOfPlay();
    // With the whole set in play the request is dropped, and the caller is not told.
    if (!soldier) return;
    // The class goes first, so that Spawn already finds it set.
    soldier->SetClass(soldierClass);
    soldier->Spawn(position, true, false);
}

void UnitsManager::SpawnSoldierStartGame(SoldierClass soldierClass) {
    AlliedSoldier* soldier = FirstOutOfPlay();
    if (!soldier) return;
    soldier->SetClass(soldierClass);
    soldier->Spawn(engine::Vector3(0.0f), false, true);
}

// ---- Battle positions -------------------------------------------------------------------------

bool UnitsManager::ReturnFreePosition(engine::Vector3& position, std::int32_t& numberPos, SoldierClass soldierClass,
                                      bool spawnOnPosition) {
    // When nothing is free, position stays zero and numberPos keeps what the caller had in it, so
    // the result must be checked before either is used.
    position = engine::Vector3(0.0f);
    std::vector<SoldierPosition>* list = &soldierPositions;
    int chosen = -1;
    if (soldierClass == SoldierClass::MortarGunner) {
        list = &mortarPositions;
        // Mortar gunners use only their own posts, the first free one in level order, whatever
        // spawnOnPosition says.
        for (std::size_t i = 0; i < mortarPositions.size(); ++i)
            if (mortarPositions[i].isFree) {
                chosen = static_cast<int>(i);
                break;
            }
    } else if (spawnOnPosition) {
        for (std::size_t i = 0; i < soldierPositions.size(); ++i)
            if (soldierPositions[i].isFree) {
                chosen = static_cast<int>(i);
                break;
            }
    } else {
        // Soldiers from the buildings spread over the line: every free position equally likely.
        GlobalVar::ShuffleArrays(randomPositions);
        // The first free post in shuffled order wins: with the order 2, 0, 1 and post 2 held, post
        // 0 is chosen. What is kept is the index into soldierPositions, not the place in the
        // shuffle.
        for (std::int32_t index : randomPositions)
            if (index >= 0 && static_cast<std::size_t>(index) < soldierPositions.size() &&
                soldierPositions[static_cast<std::size_t>(index)].isFree) {
                chosen = index;
                break;
            }
    }
    if (chosen < 0) return false;
    SoldierPosition& taken = (*list)[static_cast<std::size_t>(chosen)];
    // Marked within the same call, so the next soldier to ask cannot get this post as well.
    taken.isFree = false;
    numberPos = chosen;
    position = taken.position;
    return true;
}

// The class picks the list, so it must be the one the post was taken with: index 1 names one post
// among the soldiers' and a different one among the mortars'. Plain soldiers and grenadiers share
// a list.
void UnitsManager::RemoveFreePosition(std::int32_t numberPosition, SoldierClass soldierClass) {
    std::vector<SoldierPosition>* list = nullptr;
    switch (soldierClass) {
        case SoldierClass::Soldier:
        case SoldierClass::Grenadier:
            list = &soldierPositions;
            break;
        case SoldierClass::MortarGunner:
            list = &mortarPositions;
            break;
        default:
            engine::Log::Info("RemoveFreePosition(), null soldier class");
            return;
    }
    // A soldier who never got a position (none was free) has nothing to give back.
    if (numberPosition < 0 || static_cast<std::size_t>(numberPosition) >= list->size()) return;
    (*list)[static_cast<std::size_t>(numberPosition)].isFree = true;
}

// Settles a fallen ally's accounts: the bar gets back the count that RemoveAlliedLiveSoldier took
// off, his arrow goes, and his post can be lent to another. The live list is not touched, as he
// left it when he fell.
void UnitsManager::AlliedMedicTransporting(std::int32_t numberPosition, SoldierClass soldierClass, HelpIcon* helpIcon) {
    if (WinBar* bar = winBar.get()) bar->PlusAllied();
    if (HelpIndicators* arrows = helpIndicators.get()) arrows->Remove(helpIcon);
    RemoveFreePosition(numberPosition, soldierClass);
}

// ---- Live lists -------------------------------------------------------------------------------

void UnitsManager::AddAlliedLiveSoldier(AlliedSoldier* alliedSoldier) {
    if (alliedSoldier) liveAlliedSoldiers.emplace_back(alliedSoldier);
}

void UnitsManager::RemoveAlliedLiveSoldier(AlliedSoldier* alliedSoldier) {
    // From here on no enemy can draw him as a new target; those already aiming at him let go
    // through his dead flag.
    liveAlliedSoldiers.Remove(alliedSoldier);
    // Every fall counts on the bar, even of a soldier who never reached his post.
    if (WinBar* bar = winBar.get()) bar->MinusAllied();
}

void UnitsManager::RemoveEnemySoldierFromLive(EnemySoldier* enemySoldier) {
    liveEnemySoldiers.Remove(enemySoldier);
    // Tested after the removal, so that the fall of the last enemy is what completes the level.
    if (liveEnemySoldiers.empty()) GlobalEventManager::LevelComplete();
    if (WinBar* bar = winBar.get()) bar->MinusEnemy();
}

// The side passed in is the searcher's own: an enemy draws from the allies and an ally from the
// enemies. Each living opponent is equally likely; with 3 alive the index is 0, 1 or 2. For an
// empty list or any other side, value stays false and the result is null.
Soldier* UnitsManager::ReturnLiveEnemySoldier(SoldierOwn soldierOwn, bool& value) {
    value = false;
    if (soldierOwn == SoldierOwn::Enemy) {
        if (liveAlliedSoldiers.empty()) return nullptr;
        const int index = engine::Random::Range(0, static_cast<int>(liveAlliedSoldiers.size()));
        value = true;
        return liveAlliedSoldiers[static_cast<std::size_t>(index)].get();
    }
    if (soldierOwn == SoldierOwn::Allied) {
        if (liveEnemySoldiers.empty()) return nullptr;
        const int index = engine::Random::Range(0, static_cast<int>(liveEnemySoldiers.size()));
        value = true;
        return liveEnemySoldiers[static_cast<std::size_t>(index)].get();
    }
    return nullptr;
}

bool UnitsManager::ReturnDeadAlliedSoldier(Soldier*& soldier) {
    soldier = nullptr;
    // Searches the whole set, since the fallen are no longer on the live list. The order is
    // refilled and shuffled at each call so that no body is favoured by its place in the set, and
    // the member keeps its storage between searches.
    deadSearchOrder_.resize(alliedSoldiers.size());
    std::iota(deadSearchOrder_.begin(), deadSearchOrder_.end(), 0);
    GlobalVar::ShuffleArrays(deadSearchOrder_);
    for (std::int32_t index : deadSearchOrder_) {
        AlliedSoldier* candidate = alliedSoldiers[static_cast<std::size_t>(index)].get();
        if (candidate && candidate->GetIsFreeDeadOnScene()) {
            soldier = candidate;
            return true;
        }
    }
    return false;
}

// ---- Weapons ----------------------------------------------------------------------------------

const engine::ObjectTemplate* UnitsManager::GetWeapon(WeaponType weaponType) const {
    if (weaponTemplates.empty()) return nullptr;
    // The enum's number is the index into the templates. A number outside the list falls back to
    // the first template: with 4 templates, 5 gives the one at 0. The sign is tested apart,
    // because a negative number turns into a huge index when made unsigned.
    const auto index = static_cast<std::size_t>(static_cast<std::int32_t>(weaponType));
    const engine::TemplatePtr& chosen = static_cast<std::int32_t>(weaponType) >= 0 && index < weaponTemplates.size()
                                            ? weaponTemplates[index]
                                            : weaponTemplates.front();
    return chosen.get();
}

// Without an armory hooked up, everyone gets the default weapon. Asking can use up a box, so call
// this only for a soldier who is about to be armed.
WeaponType UnitsManager::ReturnArmoryWeapon() { return takeArmoryBox ? takeArmoryBox() : WeaponType::Riffle; }

// ---- Supply drops -----------------------------------------------------------------------------

void UnitsManager::PlayerTakeDrop() {
    const float delay = engine::Random::Range(kDropDelayMin, kDropDelayMax);
    // The delayed call holds a Ref instead of a bare this, so it does nothing if the manager is
    // gone when the delay ends. Without a GameManager no drop is scheduled.
    if (GameManager::instance)
        GameManager::instance->DelayMethod(
            [self = engine::Ref<UnitsManager>(this)] {
                if (self) self->SpawnNewDrop();
            },
            delay);
}

void UnitsManager::SpawnNewDrop() {
    // A delay that runs out while no battle is on puts nothing down and starts no new delay; that
    // is left to PlayerTakeDrop.
    if (!GlobalVar::BattleStart) return;
    if (dropPositions.empty()) {
        engine::Log::Warning("UnitsManager: the level has no drop positions, so the supply drop is not put down");
        return;
    }
    if (spawnDrop) spawnDrop(ReturnRandomDropPositions());
}

engine::Vector3 UnitsManager::ReturnRandomDropPositions() {
    // Zero stands for an empty list and cannot be told from a real place at the origin, which is
    // why SpawnNewDrop tests the list first.
    if (dropPositions.empty()) return engine::Vector3(0.0f);
    const int index = engine::Random::Range(0, static_cast<int>(dropPositions.size()));
    return dropPositions[static_cast<std::size_t>(index)];
}

}  // namespace outpost
