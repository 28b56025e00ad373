#pragma once
// A sound player as state: the clip it plays, loop, volume, mute, playing and paused. The
// desktop backend plays it; headless runs and tests read it.

#include <string>

#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::string clip;  // resource name of the sound
  bool loop = false;
  float volume = 1.0f;
  bool mute = false;
  bool playOnAwake = false;

  // Starts the clip from its beginning (a restart when already playing).
  void Play();
  // Plays a one-shot clip over whatever is playing.
  void PlayOneShot(const std::string& oneShotClip);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }
  // How many times Play started the clip; lets tests and the backend see restarts.
  int playCount() const { return playCount_; }
  // One-shot clips requested since the backend last took them.
  std::vector<std::string> TakeOneShots();
  const std::vector<std::string>& pendingOneShots() const { return oneShots_; }

  void Awake() override;
  const char* TypeName() const override { return "AudioSource"; }

 private:
  bool playing_ = false;
  bool paused_ = false;
  int playCount_ = 0;
  std::vector<std::string> oneShots_;
};

// The global listener: pausing all audio and the master volume.
class AudioListener {
 public:
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float v);
};

}  // namespace engine
