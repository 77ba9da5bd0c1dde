#include "platform/maths/portable_math.h"
#include "platform/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/navigation_world.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace engine {
namespace {

// How far from the mesh an object may stand and still be put onto it [world units]: a unit
// spawned against a sandbag is pushed out; one standing off the field is a content mistake.
constexpr float kPlaceDistance = 2.0f;
// A move of the object larger than this, made by anyone but the agent, means it was put
// somewhere else and its path no longer starts where it stands [world units].
constexpr float kOutsideMove = 1e-3f;
// Corner buffers are reserved up front so walking and re-planning allocate nothing; a level's
// paths seldom turn more than a few times.
constexpr std::size_t kReservedCorners = 32;
// A corner closer than this beyond the step is reached in the same step: summed float steps
// would otherwise stop a hair short of the end and take one more frame for a millimetre, and the
// game reads "arrived" as a remaining distance below 0.01 [world units].
constexpr float kReachSlack = 1e-3f;

std::string Describe(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

NavMeshAgent::NavMeshAgent() { corners_.reserve(kReservedCorners); }

NavMeshAgent::~NavMeshAgent() {
    if (navigation_) navigation_->Unregister(this);
}

void NavMeshAgent::OnAttached() {
    navigation_ = &world().navigation();
    navigation_->Register(this);
    // The object is often placed after its components are added (template code): put the
    // agent on the mesh in the first navigation phase, not now.
    placePending_ = true;
    lastPosition_ = transform().position();
}

void NavMeshAgent::OnDetaching() {
    if (navigation_) navigation_->Unregister(this);
    navigation_ = nullptr;
}

void NavMeshAgent::OnHierarchyActiveChanged(bool active) {
    // The object's state as it stands, not `active`: a callback before this one may have changed it.
    if (navigation_) navigation_->SetMoving(this, enabled_ && gameObject().activeInHierarchy());
    // A hidden unit does not keep walking once shown again; it starts from where it reappears.
    if (!active) ForgetPath();
    else placePending_ = true;
}

void NavMeshAgent::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (navigation_) navigation_->SetMoving(this, on && gameObject().activeInHierarchy());
    if (!on) {
        ForgetPath();
        return;
    }
    PlaceOnMesh();
}

void NavMeshAgent::SetDestination(Vector3 destination) {
    if (!enabled_ || !gameObject().activeInHierarchy()) {
        Log::Warning("NavMeshAgent on '" + gameObject().name() + "': SetDestination " + Describe(destination) +
                     " ignored: the agent is " + (enabled_ ? "on an inactive object" : "off"));
        return;
    }
    if (!Finite(destination)) {
        Log::Warning("NavMeshAgent on '" + gameObject().name() + "': SetDestination ignored: the destination " +
                     Describe(destination) + " is not a finite point");
        return;
    }
    destination_ = destination;
    pathPending_ = true;
    hasPath_ = false;
    remainingDistance_ = 0.0f;
}

void NavMeshAgent::ForgetPath() {
    pathPending_ = false;
    hasPath_ = false;
    replanPending_ = false;
    corners_.clear();
    nextCorner_ = 0;
    remainingDistance_ = 0.0f;
}

void NavMeshAgent::PlaceOnMesh() {
    placePending_ = false;
    Transform& t = transform();
    Vector3 p = t.position();
    if (navigation_ && navigation_->mesh().baked()) {
        Vector3 onMesh;
        if (navigation_->mesh().SamplePosition(p, onMesh, kPlaceDistance)) {
            t.setPosition(onMesh);
            p = t.position();
        }
        // Off the mesh: left where it is; planning says so if it is asked for a path.
    }
    lastPosition_ = p;
}

void NavMeshAgent::Tick(float dt) {
    if (placePending_) {
        PlaceOnMesh();
    } else if (glm::length(transform().position() - lastPosition_) > kOutsideMove) {
        PlaceOnMesh();
        if (hasPath_) replanPending_ = true;
    }
    if (pathPending_ || replanPending_) PlanPath();
    Advance(dt);
}

void NavMeshAgent::PlanPath() {
    pathPending_ = false;
    replanPending_ = false;
    hasPath_ = false;
    corners_.clear();
    nextCorner_ = 1;  // corner 0 is where the agent stands
    remainingDistance_ = 0.0f;

    Transform& t = transform();
    Vector3 position = t.position();
    if (navigation_ && navigation_->mesh().baked()) {
        const NavMesh& mesh = navigation_->mesh();
        Vector3 start;
        if (!mesh.SamplePosition(position, start, kPlaceDistance)) {
            Log::Warning("NavMeshAgent on '" + gameObject().name() + "': not on the navigation mesh at " +
                         Describe(position) + "; no path to " + Describe(destination_));
            return;
        }
        if (!mesh.FindPath(start, destination_, corners_)) {
            Log::Warning("NavMeshAgent on '" + gameObject().name() + "': no path from " + Describe(position) + " to " +
                         Describe(destination_));
            return;
        }
        // The first corner is the start on the mesh: where the agent already stands, at the
        // ground's height.
        t.setPosition(corners_.front());
        position = t.position();
        lastPosition_ = position;
    } else {
        // No mesh (a level without ground, or a test of other parts): a straight line.
        corners_.push_back(position);
        corners_.push_back(destination_);
    }
    hasPath_ = true;
    remainingDistance_ = PathLengthFrom(position);
}

float NavMeshAgent::PathLengthFrom(Vector3 position) const {
    if (nextCorner_ >= corners_.size()) return 0.0f;
    float length = glm::length(corners_[nextCorner_] - position);
    for (std::size_t i = nextCorner_ + 1; i < corners_.size(); ++i)
        length += glm::length(corners_[i] - corners_[i - 1]);
    return length;
}

void NavMeshAgent::Advance(float dt) {
    if (!enabled_ || !hasPath_) return;
    Transform& t = transform();
    Vector3 position = t.position();
    float step = std::max(speed, 0.0f) * std::max(dt, 0.0f);
    Vector3 heading{0.0f};
    while (nextCorner_ < corners_.size()) {
        const Vector3 toCorner = corners_[nextCorner_] - position;
        const float length = glm::length(toCorner);
        if (length > 0.0f) heading = toCorner / length;
        if (length <= step + kReachSlack) {
            // Reach the corner exactly and spend what is left of the step on the next leg.
            position = corners_[nextCorner_];
            step = std::max(step - length, 0.0f);
            ++nextCorner_;
            continue;
        }
        position += heading * step;
        break;
    }
    if (nextCorner_ >= corners_.size()) {
        // The last leg was shorter than the step: stand on the end point itself, no creeping.
        position = corners_.back();
        hasPath_ = false;
        remainingDistance_ = 0.0f;
    } else {
        remainingDistance_ = PathLengthFrom(position);
    }
    t.setPosition(position);
    lastPosition_ = t.position();
    if (updateRotation) FaceToward(heading, dt);
}

void NavMeshAgent::FaceToward(Vector3 direction, float dt) {
    const Vector3 flat{direction.x, 0.0f, direction.z};
    if (glm::length(flat) <= 1e-5f) return;
    const float maxDegrees = angularSpeed * dt;
    if (!(maxDegrees > 0.0f)) return;
    Transform& t = transform();
    const Quaternion current = t.rotation();
    const Quaternion target = LookRotation(flat);
    const float cosHalf = std::min(1.0f, std::fabs(glm::dot(current, target)));
    const float angle = glm::degrees(2.0f * engine::maths::Acos(cosHalf));
    t.setRotation(angle <= maxDegrees ? target : Slerp(current, target, maxDegrees / angle));
}

}  // namespace engine
