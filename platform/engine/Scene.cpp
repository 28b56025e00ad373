/*
 * Keeps a scene's objects in one flat owning list; parent links live in the transforms, so roots
 * are found by scanning it.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <atomic>

#include "engine/GameObject.h"

namespace engine {

Scene::~Scene() {
  // Children first, so no transform outlives the objects below it.
  while (!objects_.empty()) objects_.pop_back();
}

std::size_t Scene::NextLocalSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (!o->transform().parent()) roots.push_back(o.get());
  return roots;
}

GameObject& Scene::Emplace(std::unique_ptr<GameObject> object) {
  objects_.push_back(std::move(object));
  return *objects_.back();
}

std::unique_ptr<GameObject> Scene::Take(GameObject& object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &object; });
  // Null means this scene does not hold the object; otherwise ownership passes to the caller and
  // the object keeps its address, so plain pointers to it stay valid.
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  objects_.erase(it);
  return owned;
}

}  // namespace engine
