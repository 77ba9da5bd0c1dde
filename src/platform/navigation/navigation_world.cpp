#include "platform/navigation/navigation_world.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace engine {

NavigationWorld::NavigationWorld() : mesh_(std::make_unique<NavMesh>()) { agents_.reserve(64); }

NavigationWorld::~NavigationWorld() {
    // Agents outliving their world must not reach back into it.
    for (NavMeshAgent* agent : agents_) agent->navigation_ = nullptr;
}

bool NavigationWorld::Bake(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& obstacles) {
    const bool ok = mesh_->Bake(settings, obstacles);
    // Paths planned on the old mesh may cross the new obstacles: plan them again from where each
    // agent stands, and put every agent onto the new ground.
    for (NavMeshAgent* agent : agents_) {
        agent->placePending_ = true;
        if (agent->hasPath_) agent->replanPending_ = true;
    }
    return ok;
}

void NavigationWorld::Update(float dt) {
    // Agents only move here and call no game code, so the list cannot change during the pass.
    for (NavMeshAgent* agent : agents_)
        if (agent->enabled() && agent->gameObject().activeInHierarchy()) agent->Tick(dt);
}

void NavigationWorld::Register(NavMeshAgent* agent) {
    if (agent && std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavigationWorld::Unregister(NavMeshAgent* agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
}

}  // namespace engine
