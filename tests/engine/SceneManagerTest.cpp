/*
 * Registers scenes whose builders log themselves, loads them and checks the call order and which
 * objects survive. The load call merely makes a request, and a following Tick carries it out:
 * teardown of the old scene, builder of the new one, Awake of its objects, then the ordinary
 * frame. Build indices follow the order of registration, so the order of the RegisterScene calls
 * matters where a test loads by number.
 */
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"

namespace engine::testing {
namespace {

class SceneManagerTest : public EngineTest {
 protected:
  // A scene whose builder makes one recorded object per label, then notes "built <name>".
  void RegisterScene(const std::string& name, std::vector<std::string> labels) {
    // Name and labels are captured by value, since the builder runs in a later Tick, when the
    // parameters are gone.
    SceneManager::Register(name, [this, name, labels](Scene&) {
      for (const auto& l : labels) AddRecorder(GameObject::Create(l), l);
      calls.Add("built " + name);
    });
  }
  void LoadAndSettle(const std::string& name) {
    // The Tick performs the load and the first frame; Take then drops the calls of both.
    SceneManager::LoadScene(name);
    Tick();
    calls.Take();
  }
};

TEST_F(SceneManagerTest, LoadByIndexOrNameTakesEffectOnTheNextTick) {
  RegisterScene("Menu", {"m"});
  RegisterScene("Game", {"g"});
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
  EXPECT_EQ(engine.SceneIndex("Game"), 1);

  SceneManager::LoadScene(1);
  EXPECT_NE(SceneManager::GetActiveScene().name(), "Game");
  EXPECT_EQ(calls.Take(), Lines{});
  Tick();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  // The builder finishes before any Awake; Start follows in the same frame.
  EXPECT_EQ(calls.Take(), (Lines{"built Game", "g.Awake", "g.OnEnable", "g.Start", "g.Update", "g.LateUpdate"}));

  SceneManager::LoadScene("Menu");
  Tick();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_EQ(calls.Take(), (Lines{"g.OnDisable", "g.OnDestroy", "built Menu", "m.Awake", "m.OnEnable", "m.Start",
                                 "m.Update", "m.LateUpdate"}));
}

TEST_F(SceneManagerTest, LoadKeepsOnlyObjectsMarkedDontDestroyOnLoadWithTheirChildren) {
  RegisterScene("A", {"a"});
  RegisterScene("B", {"b"});
  LoadAndSettle("A");
  const Ref<GameObject> a(GameObject::Find("a"));
  auto& keeper = GameObject::Create("keeper");
  auto& kid = GameObject::Create("kid", &keeper.transform());
  AddRecorder(kid, "kid");
  // Marks the root; kid is not marked itself and is carried along as its child.
  SceneManager::DontDestroyOnLoad(keeper);
  const Ref<GameObject> keeperRef(keeper);
  const Ref<GameObject> kidRef(kid);
  std::vector<std::string> changes;
  SceneManager::activeSceneChanged().Add(
      [&changes](Scene& from, Scene& to) { changes.push_back(from.name() + " -> " + to.name()); });
  Tick();
  calls.Take();

  SceneManager::LoadScene("B");
  Tick();
  // There is no Awake or Start for kid here because it had both before the load. It updates before
  // b, whose object is newer.
  EXPECT_EQ(calls.Take(), (Lines{"a.OnDisable", "a.OnDestroy", "built B", "b.Awake", "b.OnEnable", "b.Start",
                                 "kid.Update", "b.Update", "kid.LateUpdate", "b.LateUpdate"}));
  EXPECT_FALSE(a);
  ASSERT_TRUE(keeperRef);
  ASSERT_TRUE(kidRef);
  EXPECT_EQ(kid.scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(kid.transform().parent(), &keeper.transform());
  EXPECT_EQ(changes, std::vector<std::string>{"A -> B"});
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  RegisterScene("A", {});
  RegisterScene("B", {"b"});
  LoadAndSettle("A");

  const auto op = SceneManager::LoadSceneAsync("B");
  op->SetAllowSceneActivation(false);
  float last = op->progress();
  // Six frames are enough for the load to reach its ceiling of 0.9; progress may stand still but
  // must not fall back.
  for (int frame = 0; frame < 6; ++frame) {
    Tick();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
  }
  EXPECT_FLOAT_EQ(last, 0.9f);
  EXPECT_EQ(calls.Take(), Lines{});

  op->SetAllowSceneActivation(true);
  Tick();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
  // The builder's line comes first, as scene A has no recorded objects to log a teardown.
  EXPECT_EQ(calls.Take().front(), "built B");
}

TEST_F(SceneManagerTest, UnknownSceneIsLoggedByNameAndIgnored) {
  RegisterScene("A", {"a"});
  LoadAndSettle("A");

  SceneManager::LoadScene("Nowhere");
  EXPECT_TRUE(Logged("'Nowhere'"));
  // The operation comes back finished rather than null, so a caller that waits for it is not
  // stuck.
  const auto op = SceneManager::LoadSceneAsync("Nowhere");
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(Logged("'Nowhere'"));
  SceneManager::LoadScene(7);
  EXPECT_TRUE(Logged("scene 7"));

  Tick();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
  EXPECT_EQ(calls.Take(), (Lines{"a.Update", "a.LateUpdate"}));
}

// What old objects do while they are torn down must not be lost or crash the load.
TEST_F(SceneManagerTest, OnDestroyDuringALoadMaySpawnAndDestroyObjects) {
  RegisterScene("A", {"a"});
  RegisterScene("B", {});
  LoadAndSettle("A");
  auto& keeper = GameObject::Create("keeper");
  AddRecorder(keeper, "keeper");
  SceneManager::DontDestroyOnLoad(keeper);
  const Ref<GameObject> keeperRef(keeper);
  // Runs in the middle of the load, while scene A is being torn down. The keeper is still alive
  // then because it was marked to survive, so the captured reference is valid.
  GameObject::Find("a")->GetComponent<Recorder>()->onDestroy = [&keeper] {
    GameObject::Create("poof");
    Destroy(keeper);
  };
  Tick();
  calls.Take();

  SceneManager::LoadScene("B");
  Tick();
  EXPECT_FALSE(keeperRef);
  // The keeper still gets its frame in B and goes at the end of it, as with a Destroy outside a
  // load.
  EXPECT_EQ(calls.Take(), (Lines{"a.OnDisable", "a.OnDestroy", "built B", "keeper.Update", "keeper.LateUpdate",
                                 "keeper.OnDisable", "keeper.OnDestroy"}));
  const GameObject* poof = GameObject::Find("poof");
  ASSERT_NE(poof, nullptr);
  // The object made during the teardown was not swept away with scene A; it belongs to B.
  EXPECT_EQ(&poof->scene(), &SceneManager::GetActiveScene());
}

}  // namespace
}  // namespace engine::testing
