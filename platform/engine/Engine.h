#pragma once
// The engine: owns the scenes, clocks, input, UI events, routines and registries, and runs the
// frame. One engine is current at a time (tests make their own). Frame order:
//   1 clocks   2 pending scene load   3 input, then UI pointer events   4 Start calls
//   5 Update calls   6 routines waiting for a frame, seconds or a condition   7 tweens
//   8 LateUpdate calls, then servicesStep (the simulated services' step: callbacks due by now
//     delivered, then the SDK continuations they queued), then afterLateUpdate (the main-thread
//     dispatcher's drain)   9 drawing (cameras, UI, overlay)
//   10 routines waiting for the end of the frame   11 destruction of marked objects
//   then the preference store commits what the frame changed.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Event.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class Scene;

struct EngineSettings {
  int screenWidth = 1080;
  int screenHeight = 1920;
  float dpi = 420.0f;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Runs one frame of the given real duration.
  void Tick(float realDelta);
  // Runs frames of a fixed step.
  void RunFrames(int count, float step = 1.0f / 120.0f);
  // Runs fixed-step frames until `seconds` of real time have passed.
  void RunSeconds(float seconds, float step = 1.0f / 120.0f);
  // Runs fixed-step frames until the condition holds or maxSeconds pass; returns the condition.
  bool RunUntil(const std::function<bool()>& condition, float maxSeconds, float step = 1.0f / 120.0f);

  Clock& clock() { return clock_; }
  InputSystem& input() { return input_; }
  UiEventSystem& ui() { return ui_; }
  RoutineScheduler& routines() { return routines_; }
  ApplicationInfo& app() { return app_; }

  // Frame services of the layers above the object model (tweens, dispatcher, store, drawing).
  std::function<void(float scaledDelta, float unscaledDelta)> tweenStep;
  // servicesStep advances the simulated services (ServiceHost::Attach) and then runs the SDK
  // continuations (SimAnalyticsServices::AttachContinuations chains them on); afterLateUpdate
  // drains the main-thread dispatcher (ThreadDispatcher installs it while its component is enabled).
  std::function<void()> servicesStep;
  std::function<void()> afterLateUpdate;
  std::function<void()> draw;
  std::function<void()> frameEnd;

  // Scenes.
  void RegisterScene(std::string name, SceneBuilder builder);
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  int SceneIndex(const std::string& name) const;
  int sceneCount() const { return static_cast<int>(sceneRegistry_.size()); }
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  std::vector<Scene*> loadedScenes();
  void DontDestroyOnLoad(GameObject& object);
  Event<Scene&, Scene&> activeSceneChanged;
  Event<Scene&> sceneLoaded;

  // Templates.
  std::map<std::string, std::shared_ptr<const Template>>& templates() { return templates_; }

  // Screen, device and settings state.
  int screenWidth, screenHeight;
  float dpi;
  int sleepTimeout = Screen::SystemSetting;
  int memoryMB = 4096, clockMHz = 2000, cores = 4;
  int qualityLevel = 2;
  bool audioPaused = false;
  // Audio held by the platform while another activity covers the application, apart from the
  // game's own pause (audioPaused, the audio listener's).
  bool audioSuspended = false;
  float masterVolume = 1.0f;

  // Pauses or resumes the application: every active component hears OnApplicationPause.
  void SetApplicationPaused(bool paused);
  // Calls OnGUI of every active component (the backend calls it while drawing).
  void CallOnGUI();

  // Object model plumbing, used by GameObject, Component and Transform.
  void OnComponentAttached(Component& c);
  void OnActiveChanged(GameObject& go, bool nowActive);
  void OnEnabledChanged(Component& c);
  void MarkForDestruction(GameObject& go);
  void MarkForDestruction(Component& c);
  void RegisterCamera(Camera& c);
  void UnregisterCamera(Camera& c);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // While a build scope is open, created objects get their lifecycle calls when it closes.
  void BeginBuild();
  void EndBuild();
  bool IsBuilding() const { return building_ > 0; }
  void NoteCreated(GameObject& go);

 private:
  void Activate(Component& c);
  void Deactivate(Component& c, bool leavingHierarchy);
  void PropagateActive(GameObject& go, bool nowActive);
  void DeferToBuildEnd(GameObject& go);
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void UnloadScene(Scene& scene);
  void PerformLoad(int buildIndex);
  void StepSceneLoads();
  template <class F>
  void Call(Component& c, const char* what, F&& f);
  void CompactBehaviours();

  Clock clock_;
  InputSystem input_;
  UiEventSystem ui_;
  RoutineScheduler routines_;
  ApplicationInfo app_;

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<SceneEntry> sceneRegistry_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  int pendingLoad_ = -1;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;

  std::map<std::string, std::shared_ptr<const Template>> templates_;
  std::vector<Component*> behaviours_;  // enabled and active, in enabling order; nullptr = removed
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  std::vector<Camera*> cameras_;
  int building_ = 0;
  std::vector<Ref<GameObject>> built_;
  int walking_ = 0;
  Engine* previous_ = nullptr;
  std::thread::id previousMainThread_;
};

}  // namespace engine
