/*
 * Runs particle and audio components in an engine of their own and reads their state back.
 * Particles are checked against simulated time in 0.1 s frames, while audio is checked through its
 * play counter and playing flag without running a frame.
 */
#include "EngineTestSupport.h"
#include "engine/AudioSource.h"
#include "engine/ParticleSystem.h"

namespace engine::testing {
namespace {

using EffectsTest = EngineTest;

TEST_F(EffectsTest, ParticleSystemEmitsForItsDurationThenEndsWhenItsLastParticleDies) {
  auto& ps = GameObject::Create("sparks").AddComponent<ParticleSystem>();
  ps.duration = 0.5f;
  ps.startLifetime = 0.3f;
  ps.emissionRate = 20.0f;
  ps.burstCount = 5;
  EXPECT_FALSE(ps.isPlaying());
  ps.Play();
  // The burst is emitted inside Play itself, before a frame has run.
  EXPECT_EQ(ps.particles().size(), 5u);

  Tick(4);  // 0.4 s
  EXPECT_TRUE(ps.isEmitting());
  EXPECT_FALSE(ps.particles().empty());
  Tick(2);  // 0.6 s: no longer emitting, the last particles still alive
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  // Emission stops at 0.5 s and a particle lives 0.3 s, so the last one is gone by about 0.8 s.
  Tick(4);  // 1.0 s
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.particles().empty());
}

TEST_F(EffectsTest, LoopingParticleSystemKeepsEmittingUntilStopped) {
  auto& ps = GameObject::Create("smoke").AddComponent<ParticleSystem>();
  ps.duration = 0.2f;
  ps.loop = true;
  ps.Play();
  Tick(10);
  EXPECT_TRUE(ps.isEmitting());
  ps.Stop();
  Tick(10);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(EffectsTest, AudioSourceCountsEveryStartIncludingRestarts) {
  auto& go = GameObject::Create("music");
  // Inactive first, so that playOnAwake can be set before activation wakes the component.
  go.SetActive(false);
  auto& source = go.AddComponent<AudioSource>();
  source.playOnAwake = true;
  EXPECT_EQ(source.playCount(), 0);
  go.SetActive(true);
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_TRUE(source.isPlaying());

  source.Play();  // restart while playing
  EXPECT_EQ(source.playCount(), 2);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_EQ(source.playCount(), 3);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  source.UnPause();
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace engine::testing
