#pragma once
// Scenes registered by name and build index, loaded at once (effective next frame) or
// asynchronously with activation held: progress climbs to 0.9 and waits until activation is
// allowed. Loading disables and destroys the old scene's objects, except those kept across loads.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace engine {

class Scene;
class GameObject;

using SceneBuilder = std::function<void(Scene&)>;

// The progress of an asynchronous scene load.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allow_; }
  void SetAllowSceneActivation(bool allow) { allow_ = allow; }

 private:
  friend class Engine;
  friend class SceneManager;
  int sceneIndex_ = -1;
  float progress_ = 0.0f;
  bool allow_ = true;
  bool done_ = false;
};

class SceneManager {
 public:
  // Registers a scene; build indices follow registration order from 0.
  static void Register(std::string name, SceneBuilder builder);
  // Loads by name or build index at the start of the next frame; an unknown scene is logged and ignored.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
  // Keeps a root object (and its children) alive across scene loads.
  static void DontDestroyOnLoad(GameObject& object);
  // Raised after a load with the previous and the new active scene.
  static Event<Scene&, Scene&>& activeSceneChanged();
  static Event<Scene&>& sceneLoaded();
};

}  // namespace engine
