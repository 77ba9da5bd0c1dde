#pragma once
// A walking agent on the world's navigation mesh.
//
// remainingDistance reads 0 in the frame a destination is set (the path is planned in the
// navigation phase of the frame), then the length of the path still ahead. The agent ends
// exactly on its destination: once within `speed * dt` it steps onto it and reads 0.
// A destination off the mesh (inside an obstacle, beyond the ground) is planned to the nearest
// reachable point, and the agent ends there. Without a baked mesh the agent walks a straight line.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class NavigationWorld;

class NavMeshAgent final : public Component {
  public:
    ~NavMeshAgent() override;

    bool enabled() const { return enabled_; }
    // Switching on places the agent on the mesh where its object stands; off keeps it still and
    // forgets its path.
    void setEnabled(bool on);

    // Ignored, with a warning, while the agent is off.
    void SetDestination(Vector3 destination);
    Vector3 destination() const { return destination_; }
    float remainingDistance() const { return remainingDistance_; }
    // A path is being followed and its end is not reached yet.
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pathPending_; }
    // Corner points of the path being followed (the first is where it was planned from).
    const std::vector<Vector3>& corners() const { return corners_; }
    // Where the path ends: the destination, or the nearest reachable point to it.
    Vector3 pathEnd() const { return corners_.empty() ? destination_ : corners_.back(); }

    float speed = 3.5f;           // [world units / second]
    float angularSpeed = 720.0f;  // [degrees / second] turning toward the way ahead
    float radius = 0.4f;          // [world units] for the renderer and gizmos; the mesh is baked for one radius
    bool updateRotation = true;   // face the way ahead while walking

    // Moves the agent by dt along its path; called by the navigation world.
    void Advance(float dt);
    // Plans the path to the destination from where the object stands now.
    void PlanPath();

    NavMeshAgent();

  protected:
    void OnAttached() override;
    void OnDetaching() override;
    void OnHierarchyActiveChanged(bool active) override;

  private:
    friend class NavigationWorld;
    // The navigation phase of a frame for this agent: placement, planning, walking.
    void Tick(float dt);
    void PlaceOnMesh();
    void ForgetPath();
    void FaceToward(Vector3 direction, float dt);
    float PathLengthFrom(Vector3 position) const;

    bool enabled_ = true;
    bool pathPending_ = false;
    bool hasPath_ = false;
    bool placePending_ = true;    // put on the mesh at the next navigation phase
    bool replanPending_ = false;  // the mesh changed or the object was moved by someone else
    Vector3 destination_{0.0f};
    float remainingDistance_ = 0.0f;
    std::vector<Vector3> corners_;
    std::size_t nextCorner_ = 0;
    Vector3 lastPosition_{0.0f};  // where the agent left its object, to notice outside moves
    NavigationWorld* navigation_ = nullptr;
    std::size_t listIndex_ = 0;  // its place in the navigation world's list
};

}  // namespace engine
