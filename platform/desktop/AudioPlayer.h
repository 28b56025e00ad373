#pragma once
// Plays the engine's audio sources through SDL2_mixer. Each frame it finds the sources of the
// loaded scenes and follows their state: a higher playCount (re)starts the clip, a source that
// is not playing holds its voice paused (the source may resume it), volume × master volume or
// mute sets the voice's level, one-shot clips play on free voices, and the listener's pause holds
// everything. Voices of sources that left the scene are stopped.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Object.h"

namespace engine {
class Engine;
}

namespace desktop {

class AudioPlayer {
 public:
  AudioPlayer() = default;
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Opens the audio device; false (with the reason) when there is none. Clips are looked up in
  // soundDir (name, name.wav, name.ogg).
  bool Open(std::string soundDir, std::string* error);
  // Whether the device is open.
  bool IsOpen() const { return open_; }
  // Follows the sources of the engine's loaded scenes for this frame.
  void Update(engine::Engine& engine);
  // Stops everything and closes the device; safe to call twice.
  void Close();

  // Whether the source has a voice that is sounding now (not paused, not finished).
  bool IsSounding(const engine::AudioSource& source) const;
  // The mixer level (0..128) of the source's voice, -1 without a voice.
  int LevelOf(const engine::AudioSource& source) const;
  // How many clips were started (sources and one-shots) since opening.
  std::uint64_t startCount() const { return starts_; }

 private:
  struct Voice {
    engine::Ref<engine::AudioSource> source;
    const engine::AudioSource* key = nullptr;
    int channel = -1;
    int seenPlayCount = 0;
    bool seen = false;
  };
  Mix_Chunk* Chunk(const std::string& clip);
  void Release(Voice& v);
  bool Owns(const Voice& v) const;
  static int Level(float volume, float master, bool mute);

  bool open_ = false;
  bool paused_ = false;
  std::string soundDir_;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: no such clip (reported once)
  std::vector<Voice> voices_;
  std::vector<const engine::AudioSource*> channelOwner_;
  std::uint64_t starts_ = 0;
};

}  // namespace desktop
