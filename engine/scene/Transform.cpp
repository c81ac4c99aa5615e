/*
 * Derives world placement from local values and the parent chain, and keeps the parent and child
 * links consistent. World values are computed on demand and cached; a change clears the cache down
 * the subtree. World-space setters convert to local values through the parent. SetParent also
 * refreshes the active state and runs activation hooks once the links are settled. Stamps let a
 * reader detect movement without comparing positions.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransformLog.h"

namespace engine {

void Transform::EnsureWorld() const {
    if (worldKnown_) return;
    if (parent_) {
        // Computing the parent first means a known transform has only known ancestors, which
        // InvalidateWorld relies on.
        parent_->EnsureWorld();
        // With an unrotated parent at x = 1 and scale 2, local x = 3 gives world x = 1 + 2 * 3 =
        // 7.
        worldPosition_ = parent_->TransformPoint(localPosition_);
        // Normalized so rounding errors do not build up along a deep chain.
        worldRotation_ = (parent_->rotation() * localRotation_).normalized();
        worldScale_ = Vector3::Scale(parent_->lossyScale(), localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldKnown_ = true;
}

void Transform::InvalidateWorld() {
    // If this one is unknown, its descendants are too, so the walk can stop here.
    if (!worldKnown_) return;
    worldKnown_ = false;
    for (Transform* c : children_) c->InvalidateWorld();
}

Vector3 Transform::position() const {
    EnsureWorld();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    EnsureWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    EnsureWorld();
    return worldScale_;
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 s = lossyScale();
    Vector3 l = Quaternion::Inverse(rotation()) * (world - position());
    // Undoes TransformPoint in reverse order: offset, rotation, then scale. An axis scaled to zero
    // cannot be undone and gives 0.
    return {s.x != 0 ? l.x / s.x : 0, s.y != 0 ? l.y / s.y : 0, s.z != 0 ? l.z / s.z : 0};
}

Vector3 Transform::TransformVector(Vector3 local) const {
    return rotation() * Vector3::Scale(lossyScale(), local);
}

// Leaves out the position, so it suits offsets; zero-scaled axes give 0 here as well.
Vector3 Transform::InverseTransformVector(Vector3 world) const {
    Vector3 s = lossyScale();
    Vector3 l = Quaternion::Inverse(rotation()) * world;
    return {s.x != 0 ? l.x / s.x : 0, s.y != 0 ? l.y / s.y : 0, s.z != 0 ? l.z / s.z : 0};
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes.
        SetLocalRotation(localRotation_ * q);
    } else {
        Quaternion w = rotation();
        // The product reduces to q * w, a turn about the world axes, in the same order as the
        // axis-angle overload.
        SetRotation(w * (Quaternion::Inverse(w) * q * w));
    }
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angleDeg, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angleDeg, axis) * rotation());
    }
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 d = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Only unlinks and clears caches; SetParent does the stamping, scene notice and activation hooks.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    InvalidateWorld();
    owner_->InvalidateActive();
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // Refuse cycles: a transform cannot be parented under its own descendant.
    for (Transform* t = newParent; t; t = t->parent_) {
        if (t == this) return;
    }
    // The active state and world values depend on the old parent, so they are read before the link
    // is cut.
    bool wasActive = owner_->activeInHierarchy();
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    // Needed for a former root, for which DetachFromParent returned before clearing anything.
    InvalidateWorld();
    owner_->InvalidateActive();
    owner_->scene().NoteChange();
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // Divides axis by axis, ignoring relative rotation: world scale 6 under a parent scale of
        // 2 becomes local 3. A zero parent axis takes the old world scale as its local value.
        SetLocalScale(
            {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    // With keepWorld false no setter has run, so this call is what stamps the move.
    Touch();
    // Comes last, so hooks see the new parent and final placement.
    owner_->OnHierarchyChanged(wasActive);
}

// Searches direct children only, inactive ones included, and returns the first match in sibling
// order.
Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->owner_->name == name) return c;
    }
    return nullptr;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Sibling order affects searches but no world value, so no cache is cleared.
void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.push_back(this);
}

Transform::~Transform() {
    if (log_) log_->Forget(*this);
}

void Transform::Touch() {
    InvalidateWorld();
    // Without a log, the transform counts its own writes.
    stamp_ = log_ ? log_->Record(*this) : stamp_ + 1;
}

// Touch stamps only the transform written to, so ancestors are consulted here: an own stamp of 5
// under a parent stamped 9 gives 9.
uint64_t Transform::version() const {
    uint64_t v = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) v = std::max(v, t->stamp_);
    return v;
}

}  // namespace engine
