/*
 * Drives the scene objects: it advances frames, delivers component lifecycle calls, and loads,
 * unloads and destroys what the scenes own. Tick fixes the order within a frame, and the lifecycle
 * code feeds it through behaviours_ (active components), startQueue_ (those awaiting Start) and
 * the destroy queues. Handlers may change the hierarchy at almost any point, so the code walks
 * snapshots of weak references, sets flags before calling out and checks state again afterwards.
 * Between BeginBuild and EndBuild, activation is collected in built_ so that whole trees wake
 * together.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <exception>

#include "engine/Camera.h"
#include "engine/Check.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HierarchyWalk.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

// The engine that was current is remembered and put back by the destructor, so engines may nest
// but must be destroyed in reverse order of creation. Both first scenes carry index -1 because
// they do not come from the registry.
Engine::Engine(EngineSettings s)
    : screenWidth(s.screenWidth), screenHeight(s.screenHeight), dpi(s.dpi), previous_(g_current) {
  previousMainThread_ = MainThread::Bind();
  g_current = this;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  active_ = std::make_unique<Scene>("Untitled", -1);
}

Engine::~Engine() {
  // Quitting: every object hears OnDisable and OnDestroy, the active scene first.
  UnloadScene(*active_);
  UnloadScene(*persistent_);
  // Handed back after both scenes are unloaded, because OnDisable handlers such as the camera's
  // still call Engine::Current().
  g_current = previous_;
  MainThread::Restore(previousMainThread_);
}

Engine& Engine::Current() {
  TP_CHECK(g_current, "no engine: create an engine::Engine before using scene objects");
  return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

template <class F>
void Engine::Call(Component& c, const char* what, F&& f) {
  // Callers set their state flags before coming here, so a handler that throws counts as having
  // run: a failed Awake or Start is logged and not tried again.
  try {
    f();
  } catch (const std::exception& e) {
    Log::PlatformError(std::string(c.TypeName()) + "." + what + " on '" + c.gameObject().name() +
                       "' failed: " + e.what());
  }
}

// --- frame ---------------------------------------------------------------------------------

void Engine::Tick(float realDelta) {
  TP_MAIN_THREAD_ONLY("Engine::Tick");
  clock_.Advance(realDelta);
  routines_.SetFrame(clock_.frameCount);

  // Loads run before input and the Start loop, so objects of a scene loaded here get their Start
  // and first Update in this same tick.
  StepSceneLoads();

  auto events = input_.BeginFrame();
  if (ui_.enabled) ui_.Process(events);

  // Start calls, including components enabled by other Start calls.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    // Indexed access, because a Start call may append to the queue and move its storage.
    Component* c = startQueue_[i].Get();
    // An entry disabled before its turn is dropped here without losing its Start: Activate queues
    // it again as long as started_ is false.
    if (!c || c->started_ || !c->activeAndEnabled_) continue;
    c->started_ = true;
    Call(*c, "Start", [c] { c->Start(); });
  }
  startQueue_.clear();

  // While walking_ is above zero, Deactivate blanks slots in behaviours_ but nothing is erased, so
  // the indices stay valid. The count is taken up front: components enabled during the walk are
  // appended past n and are not visited in it.
  ++walking_;
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->activeAndEnabled_ && c->started_) Call(*c, "Update", [c] { c->Update(); });
  }
  --walking_;
  CompactBehaviours();

  routines_.ResumeFrameWaits(clock_.frameCount, clock_.deltaTime, clock_.unscaledDeltaTime);

  if (tweenStep) tweenStep(clock_.deltaTime, clock_.unscaledDeltaTime);

  ++walking_;
  // Counted afresh, so a component re-enabled during Update can still get LateUpdate now. One
  // enabled for the first time has not started and is skipped until the next frame.
  const std::size_t m = behaviours_.size();
  for (std::size_t i = 0; i < m; ++i) {
    Component* c = behaviours_[i];
    if (c && c->activeAndEnabled_ && c->started_) Call(*c, "LateUpdate", [c] { c->LateUpdate(); });
  }
  --walking_;
  CompactBehaviours();
  if (servicesStep) servicesStep();
  if (afterLateUpdate) afterLateUpdate();

  if (draw) draw();

  routines_.ResumeEndOfFrame(clock_.frameCount);

  // Destruction of what was marked this frame (and anything marked by OnDestroy calls).
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    // The queue is swapped out before it is walked, since OnDestroy handlers may mark more
    // objects; those land in the new queue and the outer loop picks them up. Children already
    // destroyed with their parent come back as null.
    auto objects = std::exchange(destroyQueue_, {});
    for (auto& r : objects)
      if (GameObject* go = r.Get()) DestroyNow(*go);
    auto comps = std::exchange(destroyComponentQueue_, {});
    for (auto& r : comps)
      if (Component* c = r.Get()) DestroyComponentNow(*c);
  }

  if (frameEnd) frameEnd();
}

void Engine::RunFrames(int count, float step) {
  for (int i = 0; i < count; ++i) Tick(step);
}

void Engine::RunSeconds(float seconds, float step) {
  // The small tolerance keeps rounding in the summed time from costing an extra tick. The loop
  // relies on Tick moving unscaledTime forward, so step must be positive.
  const double end = clock_.unscaledTime + static_cast<double>(seconds) - 1e-9;
  while (clock_.unscaledTime < end) Tick(step);
}

bool Engine::RunUntil(const std::function<bool()>& condition, float maxSeconds, float step) {
  const double end = clock_.unscaledTime + static_cast<double>(maxSeconds);
  // The condition is tested before the time limit, so one that already holds returns true without
  // a tick, even with maxSeconds at 0.
  while (!condition()) {
    if (clock_.unscaledTime >= end) return false;
    Tick(step);
  }
  return true;
}

void Engine::CompactBehaviours() {
  // Walks can nest; the blanked slots are removed once the outermost one has ended.
  if (walking_ > 0) return;
  std::erase(behaviours_, nullptr);
}

// --- lifecycle -----------------------------------------------------------------------------

void Engine::OnComponentAttached(Component& c) {
  TP_MAIN_THREAD_ONLY("a scene object");
  if (building_ > 0) {
    DeferToBuildEnd(c.gameObject());  // also for objects that existed before the build
    return;
  }
  if (c.gameObject().activeInHierarchy()) Activate(c);
}

void Engine::Activate(Component& c) {
  // Safe to repeat: the flags let Awake run once and OnEnable once per activation. A component
  // whose enabled switch is off still gets its Awake here.
  if (c.IsMarkedForDestruction()) return;
  if (!c.awakened_) {
    c.awakened_ = true;
    Call(c, "Awake", [&c] { c.Awake(); });
  }
  // Everything is tested again because Awake may have disabled, deactivated or destroyed the
  // component.
  if (c.enabled_ && !c.activeAndEnabled_ && c.gameObject().activeInHierarchy() && !c.IsMarkedForDestruction()) {
    // Recorded before OnEnable runs, so a handler that disables its own component finds consistent
    // state for Deactivate to undo.
    c.activeAndEnabled_ = true;
    behaviours_.push_back(&c);
    if (!c.started_) startQueue_.emplace_back(&c);
    Call(c, "OnEnable", [&c] { c.OnEnable(); });
  }
}

void Engine::Deactivate(Component& c, bool leavingHierarchy) {
  if (c.activeAndEnabled_) {
    c.activeAndEnabled_ = false;
    // Blanked rather than erased, as a Tick loop may be walking this list by index.
    for (auto& b : behaviours_)
      if (b == &c) b = nullptr;
    CompactBehaviours();
    Call(c, "OnDisable", [&c] { c.OnDisable(); });
  }
  // Switching off just the component leaves its routines running; they stop when the object
  // becomes inactive or the component is destroyed.
  if (leavingHierarchy) routines_.StopAll(&c);
}

void Engine::OnEnabledChanged(Component& c) {
  TP_MAIN_THREAD_ONLY("a scene object");
  // A component the open build added wakes when the build closes; a live one switches at once.
  if (building_ > 0 && !c.awakened_) return;
  // On an inactive object the switch is merely stored; Activate reads it when the object becomes
  // active.
  if (!c.gameObject().activeInHierarchy()) return;
  if (c.enabled_)
    Activate(c);
  else
    Deactivate(c, false);
}

void Engine::OnActiveChanged(GameObject& go, bool nowActive) {
  TP_MAIN_THREAD_ONLY("a scene object");
  PropagateActive(go, nowActive);
}

void Engine::PropagateActive(GameObject& go, bool nowActive) {
  // Snapshot: handlers may add components or children while we walk.
  std::vector<Ref<Component>> comps;
  for (auto& c : go.components_) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.Get();
    if (!c) continue;
    if (nowActive) {
      // An earlier handler in this loop may have deactivated the object again; the remaining
      // components must then stay asleep.
      if (!go.activeInHierarchy()) continue;
      if (building_ > 0 && !c->awakened_)
        DeferToBuildEnd(go);
      else
        Activate(*c);
    } else {
      Deactivate(*c, true);
    }
  }
  // Listed after the component handlers have run, so children they added are included.
  std::vector<Ref<GameObject>> kids;
  for (Transform* t : go.transform().children()) kids.emplace_back(&t->gameObject());
  for (auto& r : kids) {
    GameObject* k = r.Get();
    // A child switched off itself is passed over with its subtree, which was inactive before and
    // stays so.
    if (k && k->activeSelf_) PropagateActive(*k, nowActive && go.activeInHierarchy());
  }
}

void Engine::BeginBuild() { ++building_; }

void Engine::NoteCreated(GameObject& go) {
  if (building_ > 0) DeferToBuildEnd(go);
}

void Engine::DeferToBuildEnd(GameObject& go) {
  // Repeats are harmless (activation is idempotent); skipping the common one keeps the list short.
  if (built_.empty() || built_.back().Get() != &go) built_.emplace_back(&go);
}

void Engine::EndBuild() {
  TP_CHECK(building_ > 0, "EndBuild without a matching BeginBuild");
  // Builds nest, and the outermost EndBuild wakes the objects. With the count back at zero,
  // objects created by the handlers below activate at once instead of being deferred.
  if (--building_ > 0) return;
  auto built = std::exchange(built_, {});
  for (auto& r : built) {
    GameObject* go = r.Get();
    // Objects left inactive by the builder are skipped; their Awake comes with their first
    // activation.
    if (!go || !go->activeInHierarchy()) continue;
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components_) comps.emplace_back(c.get());
    for (auto& cr : comps)
      if (Component* c = cr.Get(); c && go->activeInHierarchy()) Activate(*c);
  }
}

// --- destruction ---------------------------------------------------------------------------

void Engine::MarkForDestruction(GameObject& go) {
  TP_MAIN_THREAD_ONLY("a scene object");
  if (go.IsMarkedForDestruction()) return;
  go.MarkForDestruction();
  // Marking the components at once makes Activate refuse them for the rest of the frame, though
  // the actual destruction comes later.
  for (auto& c : go.components_) c->MarkForDestruction();
  // Queued before its children, so the whole subtree goes together, parents first.
  destroyQueue_.emplace_back(&go);
  for (Transform* t : go.transform().children()) MarkForDestruction(t->gameObject());
}

void Engine::MarkForDestruction(Component& c) {
  if (c.IsMarkedForDestruction()) return;
  if (&c == &c.gameObject().transform()) {
    Log::PlatformError("a Transform cannot be destroyed on its own; destroy its game object instead");
    return;
  }
  c.MarkForDestruction();
  destroyComponentQueue_.emplace_back(&c);
}

void Engine::DestroyNow(GameObject& go) {
  // Handlers run below, and one of them could lead to this object being destroyed already; the
  // weak reference tells before the object is touched again.
  Ref<GameObject> keep(&go);
  if (go.activeInHierarchy()) PropagateActive(go, false);
  // OnDestroy for the whole subtree, parents first.
  std::vector<Ref<Component>> all;
  WalkHierarchy(go, [&](GameObject& g) {
    for (auto& c : g.components_) all.emplace_back(c.get());
  });
  for (auto& r : all) {
    Component* c = r.Get();
    if (!c) continue;
    routines_.StopAll(c);
    // Components that never had Awake get no OnDestroy, and the flag prevents a second call when
    // destruction is reached by two ways.
    if (c->awakened_ && !c->destroyedCalled_) {
      c->destroyedCalled_ = true;
      Call(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  }
  if (!keep) return;
  go.transform().DetachFromParent();
  std::vector<std::unique_ptr<GameObject>> owned;
  // The list grows while it is walked, parents ahead of children. For A with children B and C, and
  // D under B, it becomes A, B, C, D, and popping from the back frees D, C, B, A.
  std::vector<GameObject*> subtree{&go};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Transform* t : subtree[i]->transform().children()) subtree.push_back(&t->gameObject());
  owned.reserve(subtree.size());
  for (GameObject* g : subtree) owned.push_back(g->scene_->Take(*g));
  while (!owned.empty()) owned.pop_back();  // children before their parents
}

void Engine::DestroyComponentNow(Component& c) {
  Deactivate(c, true);
  if (c.awakened_ && !c.destroyedCalled_) {
    c.destroyedCalled_ = true;
    Call(c, "OnDestroy", [&c] { c.OnDestroy(); });
  }
  // Erasing the owning pointer frees the component, so c must not be used after this.
  auto& list = c.gameObject().components_;
  std::erase_if(list, [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Engine::UnloadScene(Scene& scene) {
  for (GameObject* root : scene.GetRootGameObjects()) {
    // Marked first, so that no handler can activate parts of the tree again, then destroyed at
    // once instead of at the end of the frame.
    MarkForDestruction(*root);
    DestroyNow(*root);
  }
  // What else was marked meanwhile (an OnDestroy may destroy a kept object) still goes at frame end.
  std::erase_if(destroyQueue_, [](const Ref<GameObject>& r) { return !r; });
}

// --- scenes --------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  sceneRegistry_.push_back({std::move(name), std::move(builder)});
}

int Engine::SceneIndex(const std::string& name) const {
  // With duplicate names, the scene registered first is found.
  for (std::size_t i = 0; i < sceneRegistry_.size(); ++i)
    if (sceneRegistry_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::PlatformError("scene " + std::to_string(buildIndex) + " is not registered; load ignored");
    return;
  }
  // Only a request: the load happens in the next StepSceneLoads, and a later call before then
  // replaces it.
  pendingLoad_ = buildIndex;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::PlatformError("scene " + std::to_string(buildIndex) + " is not registered; load ignored");
    op->done_ = true;
    return op;
  }
  op->sceneIndex_ = buildIndex;
  asyncLoads_.push_back(op);
  return op;
}

void Engine::StepSceneLoads() {
  // Background loads advance 0.3 a frame up to 0.9, then wait for activation.
  for (std::size_t i = 0; i < asyncLoads_.size();) {
    auto op = asyncLoads_[i];
    if (op->progress_ < 0.9f) {
      // Starting from 0, progress reads 0.3, 0.6 and 0.9 after three ticks, so the scene can be
      // activated on the fourth at the earliest.
      op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
      ++i;
      continue;
    }
    if (!op->allow_) {
      ++i;
      continue;
    }
    // Removed before the load, which may run handlers that request further loads. The index stays
    // put because the next entry moves into this place; the local op keeps the operation alive.
    asyncLoads_.erase(asyncLoads_.begin() + static_cast<std::ptrdiff_t>(i));
    PerformLoad(op->sceneIndex_);
    op->progress_ = 1.0f;
    op->done_ = true;
  }
  // Cleared before loading, so a LoadScene call made by a handler during the load is kept for the
  // next tick. Running last, this load decides the active scene when background loads finish in
  // the same tick.
  if (pendingLoad_ >= 0) PerformLoad(std::exchange(pendingLoad_, -1));
}

void Engine::PerformLoad(int buildIndex) {
  const SceneEntry& entry = sceneRegistry_.at(static_cast<std::size_t>(buildIndex));
  // The new scene is active before the old one unloads: objects spawned by OnDisable/OnDestroy of
  // the old objects land in it rather than in a scene that is going away.
  std::unique_ptr<Scene> old = std::exchange(active_, std::make_unique<Scene>(entry.name, buildIndex));
  UnloadScene(*old);
  // Drops the entries whose components went away with the old scene.
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), [](auto& r) { return !r; }),
                    startQueue_.end());
  BeginBuild();
  try {
    if (entry.builder) entry.builder(*active_);
  } catch (const std::exception& e) {
    // A builder that throws leaves what it made so far in the scene, and EndBuild still runs so
    // that the build count stays balanced.
    Log::PlatformError("building scene '" + entry.name + "' failed: " + e.what());
  }
  EndBuild();
  sceneLoaded.Invoke(*active_);
  // The old scene is already unloaded but lives until this function returns; listeners must not
  // keep the reference.
  activeSceneChanged.Invoke(*old, *active_);
}

std::vector<Scene*> Engine::loadedScenes() { return {active_.get(), persistent_.get()}; }

void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object.transform().root().gameObject();
  if (root->scene_ == persistent_.get()) return;
  if (root != &object) {
    Log::Warning("DontDestroyOnLoad only works for root objects; keeping '" + root->name() + "' instead");
  }
  // Move the whole subtree.
  WalkHierarchy(
      *root,
      [&](GameObject& g) {
        persistent_->Emplace(g.scene_->Take(g));
        // Set after Take, which needs the former owner; DestroyNow later uses scene_ to find who
        // owns the object.
        g.scene_ = persistent_.get();
      },
      ChildOrder::Reversed);
}

// --- misc ----------------------------------------------------------------------------------

void Engine::SetApplicationPaused(bool paused) {
  // A copy, since handlers may enable or disable components and so change behaviours_. The active
  // flag is read at each turn, so one disabled by an earlier handler is skipped, while one still
  // waiting for Start is called.
  auto list = behaviours_;
  for (Component* c : list)
    if (c && c->activeAndEnabled_) Call(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

void Engine::CallOnGUI() {
  auto list = behaviours_;
  for (Component* c : list)
    if (c && c->activeAndEnabled_) Call(*c, "OnGUI", [c] { c->OnGUI(); });
}

void Engine::RegisterCamera(Camera& c) { cameras_.push_back(&c); }
void Engine::UnregisterCamera(Camera& c) { std::erase(cameras_, &c); }

}  // namespace engine
