/*
 * Computes placement and edits the parent-child tree. Only local values are stored: world getters
 * recurse up the parents on every call, and world setters convert back through the parent, so
 * moving a parent carries its descendants along with no update pass. A link is held on both sides,
 * parent_ and the parent's children_, which must change together.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/HierarchyWalk.h"
#include "engine/Scene.h"

namespace engine {

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotation, then offset: local (1, 0, 0) with scale 2, no rotation and position (5,
  // 0, 0) gives (7, 0, 0).
  const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vector3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
  // An axis scaled to zero has no inverse, so it yields 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) { localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world; }

Quaternion Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world.Normalized();
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) return;  // refusing a cycle: a transform cannot be its own ancestor
  }
  GameObject& go = gameObject();
  // Read before detaching, since the active state and world values depend on the old parent.
  const bool wasActive = go.activeInHierarchy();
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  DetachFromParent();
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(this);
    Scene& target = newParent->gameObject().scene();
    if (&target != &go.scene()) {
      WalkHierarchy(
          go,
          [&](GameObject& g) {
            // Take must search the scene being left, so scene_ changes only afterwards.
            target.Emplace(g.scene_->Take(g));
            g.scene_ = &target;
          },
          ChildOrder::Reversed);
    }
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // A world scale of 6 under a parent scale of 2 becomes local 3; where the parent's axis is 0,
    // the world value itself is stored.
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
  }
  const bool nowActive = go.activeInHierarchy();
  if (wasActive != nowActive) Engine::Current().OnActiveChanged(go, nowActive);
}

Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // A miss below one match moves on to the next sibling of that name, so "a/b" is found even if
    // only the second "a" has a "b".
    if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  // The index counts positions after the removal: moving A to 1 in [A, B, C] gives [B, A, C]. The
  // clamp also absorbs SetAsLastSibling's count, which is one too large by now.
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(s.size())));
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform& other) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace engine
