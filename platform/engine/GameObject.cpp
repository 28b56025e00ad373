/*
 * Builds scene objects and tells the engine when their components or activity change. The scene
 * owns each object, the object owns its components, and parent links are plain pointers. Create
 * and Attach both announce the new component to the engine only once its links are in place.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {
  // Wired by hand instead of through Attach, so the engine hears of the transform only from
  // Create, after the parent link is set.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go before the object; children are owned by the scene, not by us.
  components_.clear();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  Engine& e = Engine::Current();
  Scene& scene = parent ? parent->gameObject().scene() : e.activeScene();
  GameObject& go = scene.Emplace(std::make_unique<GameObject>(std::move(name), scene));
  e.NoteCreated(go);
  if (parent) {
    go.transform_->parent_ = parent;
    parent->children_.push_back(go.transform_);
  }
  // The transform is a component like any other; it gets its lifecycle calls too.
  e.OnComponentAttached(*go.transform_);
  return go;
}

GameObject* GameObject::Find(std::string_view name) {
  for (Scene* s : Engine::Current().loadedScenes())
    for (const auto& o : s->objects_)
      if (o->name() == name && o->activeInHierarchy() && !o->IsMarkedForDestruction()) return o.get();
  return nullptr;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Only a change in the effective state is announced: under an inactive parent, switching this
  // object on leaves both values false and the engine is not called.
  const bool was = activeInHierarchy();
  activeSelf_ = value;
  const bool now = activeInHierarchy();
  if (was != now) Engine::Current().OnActiveChanged(*this, now);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  Engine::Current().OnComponentAttached(c);
}

}  // namespace engine
