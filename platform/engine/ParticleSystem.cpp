/*
 * Simulates particles on the CPU: each Update ages and moves the live ones, drops the expired,
 * then emits new ones at the set rate. Emission comes last, so a new particle first moves in the
 * following update.
 */
#include "engine/ParticleSystem.h"

#include <cmath>

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  emitting_ = true;
  elapsed_ = 0.0f;
  emitDebt_ = 0.0f;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() {
  emitting_ = false;
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  const Vector3 origin = transform().position();
  for (int i = 0; i < count; ++i) {
    // A small deterministic generator keeps headless runs repeatable.
    seed_ = seed_ * 1664525u + 1013904223u;
    // The upper 24 bits of the seed fit a float exactly, so the fraction stays below one full
    // turn.
    const float angle = static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24) * 2.0f * Mathf::PI;
    Particle p;
    p.position = origin;
    p.velocity = {std::cos(angle) * startSpeed, std::sin(angle) * startSpeed, 0.0f};
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  elapsed_ += dt;
  // Fractions of a particle carry over: at 30 per second and a 0.05 s step the debt reaches 1.5,
  // so one is emitted and 0.5 waits.
  emitDebt_ += emissionRate * dt;
  const int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  Emit(n);
  if (!loop && elapsed_ >= duration) emitting_ = false;
}

}  // namespace engine
