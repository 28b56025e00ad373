// The drawing code reaches the level only through the hub's level context: the level manager
// registers as that context and answers its marker and line events; any other context is not
// taken for a level manager.

#include <gtest/gtest.h>

#include "core/LevelContext.h"
#include "core/ServiceManager.h"
#include "engine/GameObject.h"
#include "presentation/TweenWidgets.h"
#include "progression/LevelManager.h"
#include "support/GameTest.h"

namespace {

// Checks how the hub hands out the current level. Each test starts with a hub and no level, adds a
// LevelManager or a bare LevelContext, and looks at it through the static accessors. The hub's
// slot holds either kind, while LevelManager::Current() answers only for a manager; events raised
// on the context move and show the manager's markers.
class LevelContextTest : public GameTest {
 protected:
  LevelContextTest() { engine::GameObject::Create("Hub").AddComponent<ServiceManager>(); }
};

TEST_F(LevelContextTest, TheLevelManagerRegistersAsTheHubsLevel) {
  EXPECT_EQ(ServiceManager::CurrentLevel(), nullptr);
  EXPECT_EQ(LevelManager::Current(), nullptr);
  auto& level = engine::GameObject::Create("Level").AddComponent<LevelManager>();
  EXPECT_EQ(ServiceManager::CurrentLevel(), &level);
  EXPECT_EQ(&ServiceManager::Level(), &level);
  EXPECT_EQ(LevelManager::Current(), &level);
  engine::Destroy(level.gameObject());
  // The frame lets the destruction take effect before the slot is read again.
  Frames(1);
  EXPECT_EQ(ServiceManager::CurrentLevel(), nullptr);
  // With no level, CurrentLevel() gives null to test for, while Level() throws.
  EXPECT_THROW(ServiceManager::Level(), engine::MissingReferenceError);
}

TEST_F(LevelContextTest, AContextThatIsNoLevelManagerIsNotTakenForOne) {
  auto& context = engine::GameObject::Create("Context").AddComponent<LevelContext>();
  ServiceManager::instance->level = &context;
  EXPECT_EQ(ServiceManager::CurrentLevel(), &context);
  // Null although the hub holds a context, so a caller must expect null here even when
  // CurrentLevel() is set.
  EXPECT_EQ(LevelManager::Current(), nullptr);
  context.markersPlaced.Invoke({1.0f, 2.0f, 0.0f}, {3.0f, 4.0f, 0.0f});  // nobody listens: nothing happens
  context.lineCompleted.Invoke();
}

TEST_F(LevelContextTest, TheLevelManagerAnswersTheMarkerEvents) {
  auto& level = engine::GameObject::Create("Level").AddComponent<LevelManager>();
  level.Cross = &engine::GameObject::Create("Cross").AddComponent<SpriteFadeAndScale>();
  level.Circle = &engine::GameObject::Create("Circle").AddComponent<SpriteFadeAndScale>();
  // Held as the base type, so the events below are raised without naming the manager.
  LevelContext& context = ServiceManager::Level();

  context.markersPlaced.Invoke({1.0f, 2.0f, 0.0f}, {3.0f, 4.0f, 0.0f});
  EXPECT_FLOAT_EQ(level.Cross->transform().position().x, 1.0f);
  EXPECT_FLOAT_EQ(level.Cross->transform().position().y, 2.02f) << "the markers sit just above the stroke";
  EXPECT_FLOAT_EQ(level.Circle->transform().position().x, 3.0f);

  // The first flag is for Cross, the second for Circle; unequal values would expose a swap.
  context.markersShown.Invoke(false, true);
  EXPECT_FALSE(level.Cross->gameObject().activeSelf());
  EXPECT_TRUE(level.Circle->gameObject().activeSelf());
}

}  // namespace
