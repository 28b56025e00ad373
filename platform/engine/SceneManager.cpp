/*
 * Forwards each call to the current engine and keeps no state of its own. Scene names are turned
 * into build indices here, and an unknown name is logged and goes no further; an index given
 * directly is passed on unchecked.
 */
#include "engine/SceneManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

void SceneManager::Register(std::string name, SceneBuilder builder) {
  Engine::Current().RegisterScene(std::move(name), std::move(builder));
}

void SceneManager::LoadScene(const std::string& name) {
  const int i = Engine::Current().SceneIndex(name);
  // Index 0 is a valid scene, so only a negative result means that the name is unknown.
  if (i < 0) {
    Log::PlatformError("scene '" + name + "' is not registered; load ignored");
    return;
  }
  Engine::Current().LoadScene(i);
}

void SceneManager::LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  const int i = Engine::Current().SceneIndex(name);
  if (i < 0) {
    Log::PlatformError("scene '" + name + "' is not registered; load ignored");
    auto op = std::make_shared<AsyncOperation>();
    // The caller gets a finished operation instead of null, so a loop polling isDone() ends at
    // once, although progress() stays at 0.
    op->done_ = true;
    return op;
  }
  return Engine::Current().LoadSceneAsync(i);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return Engine::Current().LoadSceneAsync(buildIndex);
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
int SceneManager::sceneCountInBuildSettings() { return Engine::Current().sceneCount(); }
void SceneManager::DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }
Event<Scene&, Scene&>& SceneManager::activeSceneChanged() { return Engine::Current().activeSceneChanged; }
Event<Scene&>& SceneManager::sceneLoaded() { return Engine::Current().sceneLoaded; }

}  // namespace engine
