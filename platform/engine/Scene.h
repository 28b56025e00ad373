#pragma once
// A scene: a named set of game objects built by a registered builder. The persistent scene holds
// the objects kept across loads.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // Position in the registered order; -1 for the persistent scene.
  int buildIndex() const { return buildIndex_; }
  // Objects without a parent, in creation order.
  std::vector<GameObject*> GetRootGameObjects() const;
  int objectCount() const { return static_cast<int>(objects_.size()); }

  // The scene's one T, made on first use and kept until the scene's objects are gone: for what a
  // library keeps per scene (the regions a brush may stamp) in place of a process-wide static.
  // Found by a slot number per type, without hashing: a brush asks for it at every stamp.
  template <class T>
  T& Local() {
    return *static_cast<T*>(Slot<T>().get());
  }
  // The same, shared, so a holder can tell when the scene has gone.
  template <class T>
  std::shared_ptr<T> SharedLocal() {
    return std::static_pointer_cast<T>(Slot<T>());
  }

 private:
  // Each type's slot number, given on its first use (only ever grows, never reset).
  static std::size_t NextLocalSlot();
  template <class T>
  static std::size_t LocalSlot() {
    static const std::size_t slot = NextLocalSlot();
    return slot;
  }
  template <class T>
  std::shared_ptr<void>& Slot() {
    const std::size_t slot = LocalSlot<T>();
    if (slot >= locals_.size()) locals_.resize(slot + 1);
    std::shared_ptr<void>& local = locals_[slot];
    if (!local) local = std::make_shared<T>();
    return local;
  }
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  GameObject& Emplace(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Take(GameObject& object);
  std::string name_;
  int buildIndex_;
  // Declared before the objects, so it outlives them as they are destroyed.
  std::vector<std::shared_ptr<void>> locals_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // every object of the scene, creation order
};

}  // namespace engine
