/*
 * Attaches recorders to game objects, changes or destroys those objects, and compares the logged
 * calls with the exact order expected. Take empties the log, so a comparison covers what happened
 * since the previous Take; a bare Take after a Tick throws away the setup calls. Within a frame
 * the expected order is Start for new components, then Update, then LateUpdate, then the teardown
 * of what was marked for destruction. Expected errors are taken with Logged, or the fixture fails
 * the test at its end.
 */
#include <stdexcept>
#include <string>

#include "EngineTestSupport.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"

namespace engine::testing {
namespace {

using LifecycleTest = EngineTest;

TEST_F(LifecycleTest, AddedToAnActiveObjectAwakesAtOnceAndStartsBeforeTheFirstUpdateOfTheNextFrame) {
  AddRecorder(GameObject::Create("a"), "a");
  AddRecorder(GameObject::Create("b"), "b");
  EXPECT_EQ(calls.Take(), (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, SetActiveAndSetEnabledSwitchCallsOffAndOnWithoutASecondStart) {
  auto& parent = GameObject::Create("p");
  auto& child = GameObject::Create("c", &parent.transform());
  AddRecorder(parent, "p");
  auto& c = AddRecorder(child, "c");
  // Both components get their Start here, so that a second one would show up in the lists below.
  Tick();
  calls.Take();

  parent.SetActive(false);
  EXPECT_EQ(calls.Take(), (Lines{"p.OnDisable", "c.OnDisable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  Tick();
  EXPECT_EQ(calls.Take(), Lines{});

  child.SetActive(false);  // already off through its parent: no call
  // The child keeps its own switch, so turning the parent on enables the parent alone.
  parent.SetActive(true);
  EXPECT_EQ(calls.Take(), Lines{"p.OnEnable"});
  child.SetActive(true);
  EXPECT_EQ(calls.Take(), Lines{"c.OnEnable"});

  c.SetEnabled(false);
  EXPECT_EQ(calls.Take(), Lines{"c.OnDisable"});
  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"p.Update", "p.LateUpdate"}));
  c.SetEnabled(true);
  EXPECT_EQ(calls.Take(), Lines{"c.OnEnable"});
  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOfAnInactiveObjectAwakesOnlyAtItsFirstActivation) {
  auto& go = GameObject::Create("sleeper");
  go.SetActive(false);
  AddRecorder(go, "on");
  // Activation still gives a disabled component its Awake, but neither OnEnable nor Start.
  AddRecorder(go, "off").SetEnabled(false);
  Tick();
  EXPECT_EQ(calls.Take(), Lines{});

  go.SetActive(true);
  EXPECT_EQ(calls.Take(), (Lines{"on.Awake", "on.OnEnable", "off.Awake"}));
  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"on.Start", "on.Update", "on.LateUpdate"}));
}

TEST_F(LifecycleTest, InstantiatedTemplateWakesAfterItsBuilderWiredEverythingInObjectOrder) {
  // Still null if an Awake runs before the builder has finished, which the hook would report as
  // unwired.
  Recorder* wiredLast = nullptr;
  Resources::Register("Prefabs/Pair", "Pair", [this, &wiredLast](GameObject& root) {
    auto& head = AddRecorder(root, "root");
    head.onAwake = [this, &head, &wiredLast] {
      // The position given to Instantiate must already be set by the time Awake runs.
      const bool placed = head.transform().position() == Vector3{1.0f, 2.0f, 0.0f};
      calls.Add(std::string(wiredLast ? "wired" : "unwired") + (placed ? ", placed" : ", unplaced"));
    };
    auto& child = GameObject::Create("child", &root.transform());
    wiredLast = &AddRecorder(child, "child");
    calls.Add("built");
  });
  const auto pair = Resources::Load("Prefabs/Pair");
  ASSERT_NE(pair, nullptr);

  GameObject& clone = Instantiate(*pair, Vector3{1.0f, 2.0f, 0.0f}, Quaternion::Identity());
  EXPECT_EQ(calls.Take(),
            (Lines{"built", "root.Awake", "wired, placed", "root.OnEnable", "child.Awake", "child.OnEnable"}));
  EXPECT_EQ(clone.name(), "Pair(Clone)");

  EXPECT_EQ(Resources::Load("Prefabs/Missing"), nullptr);
  EXPECT_TRUE(Logged("Prefabs/Missing"));
}

TEST_F(LifecycleTest, BuilderChangesToObjectsThatAlreadyExistTakeEffect) {
  auto& existing = GameObject::Create("existing");
  auto& old = AddRecorder(existing, "old");
  auto& other = GameObject::Create("other");
  AddRecorder(other, "other");
  Tick();
  calls.Take();

  // What the builder creates wakes after it returns, and so does a component it adds to an
  // existing object. Switching existing ones off acts at once, hence both OnDisable lines come
  // before new.Awake.
  Resources::Register("Prefabs/Meddler", "Meddler", [&](GameObject& root) {
    AddRecorder(root, "new");
    AddRecorder(existing, "added");
    old.SetEnabled(false);
    other.SetActive(false);
  });
  Instantiate(*Resources::Load("Prefabs/Meddler"));
  EXPECT_EQ(calls.Take(),
            (Lines{"old.OnDisable", "other.OnDisable", "new.Awake", "new.OnEnable", "added.Awake", "added.OnEnable"}));

  Tick();
  EXPECT_EQ(calls.Take(),
            (Lines{"new.Start", "added.Start", "new.Update", "added.Update", "new.LateUpdate", "added.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesEveryRef) {
  auto& parent = GameObject::Create("p");
  auto& child = GameObject::Create("c", &parent.transform());
  auto& p = AddRecorder(parent, "p");
  auto& c = AddRecorder(child, "c");
  auto& watcher = AddRecorder(GameObject::Create("w"), "w");
  Tick();
  calls.Take();

  const Ref<GameObject> parentRef(parent);
  const Ref<GameObject> childRef(child);
  const Ref<Recorder> childComponent(c);
  const Ref<Transform> childTransform(child.transform());
  // Destroy merely marks the parent, so the rest of this frame still runs for it and its child;
  // OnDisable and OnDestroy follow after the last LateUpdate.
  p.onUpdate = [&parent] { Destroy(parent); };
  // A Ref converts to false once its object is gone, so the watcher can report on the parent
  // without touching it.
  watcher.onUpdate = [this, parentRef] { calls.Add(parentRef ? "p still there" : "p gone"); };

  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"p.Update", "c.Update", "w.Update", "p still there", "p.LateUpdate", "c.LateUpdate",
                                 "w.LateUpdate", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(childComponent);
  EXPECT_FALSE(childTransform);
  // Testing an empty Ref is allowed; reaching through one throws.
  EXPECT_THROW((void)parentRef->name(), MissingReferenceError);
  EXPECT_THROW((void)*childComponent, MissingReferenceError);
  EXPECT_EQ(GameObject::Find("c"), nullptr);
  // The watcher's object is the one left; the child went with its parent.
  EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), 1);

  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"w.Update", "p gone", "w.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObjectAndTheOthers) {
  auto& go = GameObject::Create("go");
  auto& doomed = AddRecorder(go, "doomed");
  auto& kept = AddRecorder(go, "kept");
  Tick();
  calls.Take();

  Destroy(doomed);
  EXPECT_EQ(go.GetComponent<Recorder>(), &kept);  // a marked component is no longer found
  // The doomed component still gets its calls in this frame, although GetComponent already skips
  // it.
  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"doomed.Update", "kept.Update", "doomed.LateUpdate", "kept.LateUpdate",
                                 "doomed.OnDisable", "doomed.OnDestroy"}));
  EXPECT_EQ(go.GetComponents<Recorder>().size(), 1u);

  // Refused with a log line, and the object lives on with its other component running.
  Destroy(go.transform());
  EXPECT_TRUE(Logged("Transform cannot be destroyed"));
  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"kept.Update", "kept.LateUpdate"}));
}

TEST_F(LifecycleTest, ThrowingUpdateIsLoggedAndTheFrameGoesOn) {
  // Makes a Ref to an object that no longer exists, for the faulty Update to trip over.
  auto& gone = GameObject::Create("gone");
  const Ref<GameObject> stale(gone);
  Destroy(gone);
  Tick();
  ASSERT_FALSE(stale);

  auto& faulty = AddRecorder(GameObject::Create("faulty"), "faulty");
  AddRecorder(GameObject::Create("next"), "next");
  faulty.onUpdate = [stale] { (void)stale->name(); };
  Tick();
  // next.Update and faulty.LateUpdate show that the exception ended one call, not the frame and
  // not the faulty component's later calls.
  EXPECT_EQ(calls.Take(),
            (Lines{"faulty.Awake", "faulty.OnEnable", "next.Awake", "next.OnEnable", "faulty.Start", "next.Start",
                   "faulty.Update", "next.Update", "faulty.LateUpdate", "next.LateUpdate"}));
  EXPECT_TRUE(Logged("Recorder.Update on 'faulty' failed: the referenced object has been destroyed"));

  faulty.onUpdate = [] { throw std::runtime_error("again"); };
  // The component still gets its Update after a failure in an earlier frame.
  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"faulty.Update", "next.Update", "faulty.LateUpdate", "next.LateUpdate"}));
  EXPECT_TRUE(Logged("again"));
}

}  // namespace
}  // namespace engine::testing
