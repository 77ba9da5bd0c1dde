#pragma once
// Navigation of one scene: the baked mesh and every agent. (Stub: filled in by the navigation layer.)
namespace engine {
class NavigationWorld {
public:
    NavigationWorld();
    ~NavigationWorld();
    // Plans new paths and moves every enabled agent by `dt` seconds along its path.
    void Update(float dt);
};
}  // namespace engine
