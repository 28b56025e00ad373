#pragma once
// A particle emitter: plays for its duration (or loops), emits particles that live for their
// lifetime, and ends once it stopped emitting and its last particle died. Simulated in the
// engine so headless runs see it play and end; the backend draws the live particles.

#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {

struct Particle {
  Vector3 position{};
  Vector3 velocity{};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.1f;
  Color color = Color::White();
};

class ParticleSystem : public Component {
 public:
  float duration = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  float startLifetime = 0.6f;
  float startSpeed = 2.0f;
  float startSize = 0.12f;
  Color startColor = Color::White();
  float emissionRate = 30.0f;  // particles per second while emitting
  int burstCount = 0;          // particles emitted at once when playing starts

  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Stops and removes every particle at once.
  void Clear();
  // Emitting or with particles alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void Update() override;
  const char* TypeName() const override { return "ParticleSystem"; }

 private:
  void Emit(int count);
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float elapsed_ = 0.0f;
  float emitDebt_ = 0.0f;
  unsigned seed_ = 12345u;
};

}  // namespace engine
