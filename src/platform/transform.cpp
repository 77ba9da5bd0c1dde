/*
 * Works out world placement lazily: a change of local placement stamps the node and marks it and
 * its descendants stale, and the next read refreshes the parent chain first, then caches the
 * result. World-space setters convert into the parent's space and store only local values. An owed
 * animation pose is written before local values are read or changed, since a later write would
 * overwrite them.
 */
#include "platform/transform.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"

namespace engine {

World& Component::world() const { return gameObject_->world(); }

Transform::~Transform() { Unwatch(); }

void Transform::Unwatch() {
    // Needs movedLog_ still set, to null this node's entry there.
    ClearMoved();
    movedLog_ = nullptr;
}

void Transform::RefreshWorld() const {
    // The parent first: an ancestor's owed pose may be the one that moves this node too.
    if (parent_) parent_->Refresh();
    SettlePose();
    const Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4(1.0f), localScale_);
    if (const Transform* up = parent_) {
        worldMatrix_ = up->worldMatrix_ * local;
        worldPosition_ = Vector3(up->worldMatrix_ * Vector4(localPosition_, 1.0f));
        worldRotation_ = glm::normalize(up->worldRotation_ * localRotation_);
        worldScale_ = up->worldScale_ * localScale_;
        // Parent stamp 7 and own stamp 4 give 7, so an ancestor's move shows here too.
        worldStamp_ = std::max(up->worldStamp_, changeStamp_);
    } else {
        worldMatrix_ = local;
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldStamp_ = changeStamp_;
    }
    worldStale_ = false;
    inverseStale_ = true;
    if (positionCopy_) *positionCopy_ = {worldPosition_, true};
}

void Transform::CopyPositionTo(PositionCopy* copy) {
    positionCopy_ = copy;
    if (!copy) return;
    copy->position = worldPosition_;
    copy->fresh = !worldStale_;
}

const Matrix4& Transform::WorldInverse() const {
    Refresh();
    if (inverseStale_) {
        worldInverse_ = glm::inverse(worldMatrix_);
        inverseStale_ = false;
    }
    return worldInverse_;
}

void Transform::setPosition(Vector3 world) {
    Write(localPosition_, parent_ ? Vector3(parent_->WorldInverse() * Vector4(world, 1.0f)) : world);
}

void Transform::setRotation(Quaternion world) {
    Write(localRotation_, parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return Vector3(WorldInverse() * Vector4(world, 1.0f)); }

void Transform::RotateLocal(Vector3 degrees) {
    SettlePose();
    // Multiplying on the right turns about the node's own axes. This bypasses Write, so even a
    // zero turn counts as a change.
    localRotation_ = glm::normalize(localRotation_ * Euler(degrees));
    MarkChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // IsChildOf counts the node itself, so parenting a node to itself is refused here too.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '" + gameObject().name() + "' cannot become a child of its own descendant");
        return;
    }
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    // A node put under a stale parent must be stale as well, because MarkWorldStale stops at the
    // first stale node.
    MarkChanged();
    ++hierarchyClock_;
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        // World scale 6 under parent scale 2 gives 3; an axis where the parent's scale is 0 takes
        // the world value. Assigned without Write: the node is still stale from MarkChanged, so
        // the next read picks it up.
        localScale_ =
            Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                    ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
    gameObject().RefreshHierarchyActive();
}

}  // namespace engine
