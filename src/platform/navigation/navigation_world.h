#pragma once
// Navigation of one scene: the baked mesh and every agent, moved in the frame's navigation phase.
#include <memory>
#include <vector>

#include "platform/navigation/nav_mesh.h"

namespace engine {

class NavMeshAgent;

class NavigationWorld {
  public:
    NavigationWorld();
    ~NavigationWorld();

    NavMesh& mesh() { return *mesh_; }
    // Bakes anew (at level load); agents keep walking on the new mesh.
    bool Bake(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& obstacles);

    // Plans new paths and moves every enabled agent by `dt` seconds along its path, in the
    // order the agents were created.
    void Update(float dt);

    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    // Every agent, in the order they were created.
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

  private:
    friend class NavMeshAgent;
    // The agent's moving flag (enabled and active in the scene) changed.
    void SetMoving(const NavMeshAgent* agent, bool moving);

    std::unique_ptr<NavMesh> mesh_;
    std::vector<NavMeshAgent*> agents_;
    // One flag per agent, beside the list: the pass reads these, not the agents, so the many
    // standing still (soldiers at their posts, hidden copies) cost a byte each.
    std::vector<unsigned char> moving_;
};

}  // namespace engine
