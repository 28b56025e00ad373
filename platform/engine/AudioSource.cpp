/*
 * Keeps playback as plain state and makes no sound itself: playCount and the one-shot list carry
 * requests to whoever reads them, while the listener calls read and write the current engine's
 * fields.
 */
#include "engine/AudioSource.h"

#include "engine/Engine.h"

namespace engine {

void AudioSource::Awake() {
  if (playOnAwake) Play();
}
void AudioSource::Play() {
  playing_ = true;
  paused_ = false;
  ++playCount_;
}
void AudioSource::PlayOneShot(const std::string& c) {
  // At 64 waiting clips further requests are dropped, so the list stays bounded when nothing takes
  // them.
  if (oneShots_.size() < 64) oneShots_.push_back(c);
}
void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
}
void AudioSource::Pause() { paused_ = playing_; }
void AudioSource::UnPause() { paused_ = false; }
std::vector<std::string> AudioSource::TakeOneShots() { return std::exchange(oneShots_, {}); }

bool AudioListener::pause() { return Engine::Current().audioPaused; }
void AudioListener::SetPause(bool p) { Engine::Current().audioPaused = p; }
float AudioListener::volume() { return Engine::Current().masterVolume; }
void AudioListener::SetVolume(float v) { Engine::Current().masterVolume = v; }

}  // namespace engine
