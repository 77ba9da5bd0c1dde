#pragma once
// A walking agent on the world's navigation mesh.
//
// remainingDistance reads 0 in the frame a destination is set (the path is planned in the
// navigation phase of the frame), then the length of the path still ahead. The agent ends
// exactly on its destination: once within `speed * dt` it steps onto it and reads 0.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class NavMeshAgent final : public Component {
public:
    ~NavMeshAgent() override;

    bool enabled() const { return enabled_; }
    // Switching on places the agent on the mesh where its object stands; off keeps it still and
    // forgets its path.
    void setEnabled(bool on);

    void SetDestination(Vector3 destination);
    Vector3 destination() const { return destination_; }
    float remainingDistance() const { return remainingDistance_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pathPending_; }

    float speed = 3.5f;         // [world units / second]
    float angularSpeed = 720.0f;  // [degrees / second] turning toward the way ahead
    float radius = 0.4f;        // [world units] for the renderer and gizmos; the mesh is baked for one radius
    bool updateRotation = true;   // face the way ahead while walking

    // Moves the agent by dt along its path; called by the navigation world.
    void Advance(float dt);
    void PlanPath();

protected:
    void OnAttached() override;
    void OnDetaching() override;

private:
    bool enabled_ = true;
    bool pathPending_ = false;
    bool hasPath_ = false;
    Vector3 destination_{0.0f};
    float remainingDistance_ = 0.0f;
    std::vector<Vector3> corners_;
    std::size_t nextCorner_ = 0;
};

}  // namespace engine
