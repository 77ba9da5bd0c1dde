#pragma once
// A scene node: local placement relative to its parent, world placement derived from the chain.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class Collider;
class Transform;

// Where watched nodes report that their world placement went stale, so that a cache of world
// placements (the physics broad phase) learns what moved without walking everything it holds.
// Entries are null once their node stopped being watched or was freed.
struct MovedNodes {
    std::vector<Transform*> nodes;
};

// A copy of a node's world position kept where a system that reads the positions of thousands of
// nodes wants it (one dense array rather than a cache line of each node): while `fresh` it is the
// node's world position to the bit. The node clears `fresh` the moment its placement goes stale
// and fills the copy in again whenever it works its placement out, so a stale copy is read
// through the node itself (which refreshes it).
struct PositionCopy {
    Vector3 position{0.0f};
    bool fresh = false;
};

// A pose that an animation player has worked out the time of but not yet written to its nodes:
// most bones are never looked at between two frames (no camera in a headless run, a figure off
// screen), so the player leaves the pose owed and a node writes it the moment anyone reads or
// writes its placement, or a descendant's. What anyone sees is what posing at once would show.
class PendingPose {
  public:
    virtual void Write() = 0;  // writes the owed pose now and releases every node it was owed to

  protected:
    ~PendingPose() = default;
};

// Aligned to a cache line, so that the first line holds what a clean read of a node's world place
// touches (see the fields below): a soldier reading his target's position, an animator its nodes.
class alignas(64) Transform final : public Component {
  public:
    ~Transform() override;

    Vector3 localPosition() const {
        SettlePose();
        return localPosition_;
    }
    // Writing the value a node already holds changes nothing, so it marks nothing as moved (an
    // animation holding a pose, a soldier standing still).
    void setLocalPosition(Vector3 p) { Write(localPosition_, p); }
    Quaternion localRotation() const {
        SettlePose();
        return localRotation_;
    }
    void setLocalRotation(Quaternion q) { Write(localRotation_, q); }
    Vector3 localScale() const {
        SettlePose();
        return localScale_;
    }
    void setLocalScale(Vector3 s) { Write(localScale_, s); }

    Vector3 position() const {
        Refresh();
        return worldPosition_;
    }
    void setPosition(Vector3 world);
    Quaternion rotation() const {
        Refresh();
        return worldRotation_;
    }
    void setRotation(Quaternion world);
    Vector3 lossyScale() const {
        Refresh();
        return worldScale_;
    }

    Vector3 forward() const { return rotation() * kForward; }
    Vector3 right() const { return rotation() * kRight; }
    Vector3 up() const { return rotation() * kUp; }

    // Maps a point given relative to this node (its position, rotation and scale) to world space.
    const Matrix4& localToWorldMatrix() const {
        Refresh();
        return worldMatrix_;
    }
    Vector3 TransformPoint(Vector3 local) const { return Vector3(localToWorldMatrix() * Vector4(local, 1.0f)); }
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Turns about the node's own axes by Euler angles in degrees.
    void RotateLocal(Vector3 degrees);

    Transform* parent() const { return parent_; }
    // Re-parents; with keepWorld the world position, rotation and scale stay as they were.
    // A null parent puts the node at the top level of the scene.
    void SetParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;

    // Change stamps, so that caches of world placement (the physics broad phase) can tell cheaply
    // whether anything moved since they were filled: every change of a node's local placement or
    // parent stamps the node with a fresh value of one global clock. A node's world placement is
    // unchanged since clock value T when neither it nor any ancestor has a stamp above T.
    // Re-parenting also advances the hierarchy clock.
    std::uint64_t changeStamp() const {
        SettlePose();
        return changeStamp_;
    }
    // The latest stamp of this node and its ancestors: the world placement is unchanged since
    // clock value T when this is not above T. A load once the placement has been read since.
    std::uint64_t worldChangeStamp() const {
        Refresh();
        return worldStamp_;
    }
    static std::uint64_t changeClock() { return changeClock_; }
    static std::uint64_t hierarchyClock() { return hierarchyClock_; }

    // Reports this node to `log` each time its world placement goes from read to stale (its own
    // change or an ancestor's). A stale node is not reported again until its placement is read.
    void Watch(MovedNodes* log) { movedLog_ = log; }
    void Unwatch();
    // Takes the node off its log's list (its entry becomes null); it is reported at its next move.
    void ClearMoved() {
        if (movedSlot_ == kNotLogged) return;
        if (movedLog_) movedLog_->nodes[movedSlot_] = nullptr;
        movedSlot_ = kNotLogged;
    }
    // Called by the log's owner for an entry it has taken: the node may be reported again.
    void TakenFromLog() { movedSlot_ = kNotLogged; }

    // The cache line that a read or a write of the local placement touches: for prefetch hints.
    const void* localPlacementLine() const { return &pendingPose_; }

    // Keeps *copy (null: none) as a copy of this node's world position from now on; the copy's
    // owner moves or drops it before it goes away. One copy per node.
    void CopyPositionTo(PositionCopy* copy);

    // For animation players: `pose` is owed to this node until its Write. A pose owed by another
    // player is written first, as it would have been. The node (and all below it) reads as
    // stale, so that a read anywhere beneath comes up through here.
    void OwePose(PendingPose* pose) {
        if (pendingPose_ == pose) return;
        if (pendingPose_) pendingPose_->Write();
        pendingPose_ = pose;
        MarkWorldStale();
    }
    // For the pose's Write (or its player going away): the node no longer waits for `pose`.
    void ReleasePose(const PendingPose* pose) {
        if (pendingPose_ == pose) pendingPose_ = nullptr;
    }

  private:
    // The world placement, derived from the parent's on first read after a change. A node whose
    // cache is stale has every descendant stale too, so marking stops at the first stale node and
    // a clean read costs a load. The sums are formed exactly as a walk up the chain would form
    // them, so cached and uncached reads agree to the bit.
    void Refresh() const {
        if (worldStale_) RefreshWorld();
    }
    const Matrix4& WorldInverse() const;
    void RefreshWorld() const;
    void MarkWorldStale() {
        if (worldStale_) return;
        worldStale_ = true;
        if (positionCopy_) positionCopy_->fresh = false;
        if (movedLog_ && movedSlot_ == kNotLogged) {
            movedSlot_ = static_cast<std::uint32_t>(movedLog_->nodes.size());
            movedLog_->nodes.push_back(this);
        }
        for (Transform* child : children_) child->MarkWorldStale();
    }
    void MarkChanged() {
        changeStamp_ = ++changeClock_;
        MarkWorldStale();
    }
    void SettlePose() const {
        if (pendingPose_) pendingPose_->Write();
    }
    template <class T>
    void Write(T& field, const T& value) {
        SettlePose();
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        MarkChanged();
    }
    static inline std::uint64_t changeClock_ = 0;
    static inline std::uint64_t hierarchyClock_ = 0;
    friend class GameObject;
    friend class World;
    friend class PhysicsWorld;
    static constexpr std::uint32_t kNotLogged = ~0u;
    // The fields by the cache line they share with the component's own 32 bytes (handle, object):
    // line 0, the stale flags and the world position and rotation, all a clean read of the world
    // place touches; line 1, what a change of the local placement touches; line 2, the scale and
    // what marking stale and a refresh follow (the position copy, the parent, the children); then
    // the rest, the world pose's matrices last.
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;
    mutable Vector3 worldPosition_{0.0f};
    mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    std::uint32_t movedSlot_ = kNotLogged;  // this node's entry in movedLog_
    std::uint64_t changeStamp_ = ++changeClock_;
    PendingPose* pendingPose_ = nullptr;  // owed here; only ever set while the node is stale
    MovedNodes* movedLog_ = nullptr;      // where moves are reported while watched
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    Vector3 localScale_{1.0f};
    mutable Vector3 worldScale_{1.0f};
    PositionCopy* positionCopy_ = nullptr;  // beside what marking stale and a refresh touch
    mutable std::uint64_t worldStamp_ = 0;  // worldChangeStamp
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Collider* colliders_ = nullptr;  // the physics world's list of the colliders on this node
    mutable Matrix4 worldMatrix_{1.0f};
    mutable Matrix4 worldInverse_{1.0f};  // of worldMatrix_, made on the first write through this node as a parent
};

}  // namespace engine
