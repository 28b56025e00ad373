#pragma once
// A scene object: a name, an activity switch, a transform and a list of components. The scene
// owns it; keep Ref<GameObject> across frames, never a raw pointer.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

// Service objects are kept out of the hierarchy the game walks and out of anything saved.
enum class HideFlags { None, HideAndDontSave };

class GameObject final : public Object {
 public:
  // Creates an object in the active scene, or under `parent` (in the parent's scene).
  static GameObject& Create(std::string name, Transform* parent = nullptr);
  // The first active object with this name in the loaded scenes, or nullptr.
  static GameObject* Find(std::string_view name);

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Switches the object on or off; components get OnEnable/OnDisable and lose their routines
  // when the object leaves the hierarchy's active set.
  void SetActive(bool value);
  Transform& transform() const { return *transform_; }
  // A free label; the camera tagged "MainCamera" is the main camera.
  std::string tag = "Untagged";
  HideFlags hideFlags = HideFlags::None;
  Scene& scene() const { return *scene_; }

  // Adds a component, constructed with the given arguments.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsMarkedForDestruction()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsMarkedForDestruction()) out.push_back(t);
    return out;
  }
  // Depth-first over this object and its descendants; inactive objects skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(*this, includeInactive, out);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Scenes create objects through Create; this is public only for std::make_unique.
  GameObject(std::string name, Scene& scene);
  ~GameObject() override;

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  template <class T>
  static void CollectInChildren(const GameObject& go, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !go.activeInHierarchy()) return;
    for (auto* c : go.GetComponents<T>()) out.push_back(c);
    for (Transform* child : go.transform().children()) CollectInChildren<T>(child->gameObject(), includeInactive, out);
  }
  void Attach(std::unique_ptr<Component> component);

  std::string name_;
  bool activeSelf_ = true;
  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
