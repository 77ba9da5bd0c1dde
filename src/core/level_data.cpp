/*
 * Turns a level's marker transforms into world positions, read afresh at each call, and switches
 * off bulletEnv when the level-complete event is raised.
 */
#include "core/level_data.h"

#include "core/global_event_manager.h"

namespace outpost {
namespace {
std::vector<engine::Vector3> WorldPositions(const std::vector<engine::Ref<engine::Transform>>& markers) {
    std::vector<engine::Vector3> out;
    out.reserve(markers.size());
    // An empty marker gives the origin instead of being skipped, so indexes still match the marker
    // list: {A, empty, B} becomes {A, origin, B}.
    for (const auto& marker : markers) out.push_back(marker ? marker->position() : engine::Vector3(0.0f));
    return out;
}
}  // namespace

void LevelData::Start() { GlobalEventManager::OnLevelComplete.AddListener(this, &LevelData::CompleteLevel); }

std::vector<engine::Vector3> LevelData::GetSoldierPositions() const { return WorldPositions(soldierTransPos); }
std::vector<engine::Vector3> LevelData::GetMortarPositions() const { return WorldPositions(mortarTransPos); }
std::vector<engine::Vector3> LevelData::GetDropPositions() const { return WorldPositions(dropTransPos); }

void LevelData::CompleteLevel() {
    if (bulletEnv) bulletEnv->SetActive(false);
}

}  // namespace outpost
