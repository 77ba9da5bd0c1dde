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
    const std::size_t n = agents_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (moving_[i]) agents_[i]->Tick(dt);
}

void NavigationWorld::Register(NavMeshAgent* agent) {
    if (!agent || std::find(agents_.begin(), agents_.end(), agent) != agents_.end()) return;
    agent->listIndex_ = agents_.size();
    agents_.push_back(agent);
    moving_.push_back(agent->enabled() && agent->gameObject().activeInHierarchy());
}

void NavigationWorld::Unregister(NavMeshAgent* agent) {
    const auto it = std::find(agents_.begin(), agents_.end(), agent);
    if (it == agents_.end()) return;
    const std::size_t at = static_cast<std::size_t>(it - agents_.begin());
    agents_.erase(it);
    moving_.erase(moving_.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::size_t i = at; i < agents_.size(); ++i) agents_[i]->listIndex_ = i;
}

void NavigationWorld::SetMoving(const NavMeshAgent* agent, bool moving) {
    const std::size_t i = agent->listIndex_;
    if (i < agents_.size() && agents_[i] == agent) moving_[i] = moving;
}

}  // namespace engine
