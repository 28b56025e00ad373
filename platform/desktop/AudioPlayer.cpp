/*
 * Polls the engine's active audio sources once per Update and mirrors each onto a mixer channel. A
 * Voice remembers a source's channel and the last play count acted on, while channelOwner_ records
 * which source holds each channel; a voice may touch a channel only while both agree. Update does
 * nothing until Open has succeeded, and Close frees the cached clips before it shuts the mixer.
 */
#include "desktop/AudioPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "desktop/AlsaDiagnostics.h"
#include "desktop/ResourcePath.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace desktop {

namespace {
constexpr int kChannels = 64;
constexpr std::array<std::string_view, 2> kExtensions{".wav", ".ogg"};
}  // namespace

AudioPlayer::~AudioPlayer() { Close(); }

bool AudioPlayer::Open(std::string soundDir, std::string* error) {
  Close();
  soundDir_ = std::move(soundDir);
  SilenceAlsaDiagnostics();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no audio: ") + SDL_GetError();
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (error) *error = std::string("no audio device: ") + Mix_GetError();
    // open_ is still false here, so Close would return at once; this path has to undo the mixer
    // and SDL start itself.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  // One slot per mixer channel, so a channel number indexes this table directly.
  channelOwner_.assign(kChannels, nullptr);
  open_ = true;
  paused_ = false;
  return true;
}

void AudioPlayer::Close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  chunks_.clear();
  voices_.clear();
  channelOwner_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

Mix_Chunk* AudioPlayer::Chunk(const std::string& clip) {
  if (clip.empty()) return nullptr;
  // A stored nullptr counts as found, so a missing or unreadable clip is not searched for again
  // until Close empties the map.
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (auto path = FindResource({soundDir_}, clip, kExtensions)) {
    chunk = Mix_LoadWAV(path->string().c_str());
    if (!chunk) engine::Log::PlatformError("desktop: cannot read sound '" + path->string() + "': " + Mix_GetError());
  }
  chunks_[clip] = chunk;
  return chunk;
}

// Both factors are clamped before they are multiplied: volume 0.5 with master 0.5 gives 0.25 × 128
// = 32, and volume 3 counts as 1.
int AudioPlayer::Level(float volume, float master, bool mute) {
  if (mute) return 0;
  const float v = std::clamp(volume, 0.0f, 1.0f) * std::clamp(master, 0.0f, 1.0f);
  return static_cast<int>(std::lround(v * static_cast<float>(MIX_MAX_VOLUME)));
}

// A channel number alone can be stale: once its clip ends, the mixer may hand the channel to
// another sound. The owner check keeps a voice from halting or changing that sound.
bool AudioPlayer::Owns(const Voice& v) const {
  return v.channel >= 0 && static_cast<std::size_t>(v.channel) < channelOwner_.size() &&
         channelOwner_[static_cast<std::size_t>(v.channel)] == v.key;
}

void AudioPlayer::Release(Voice& v) {
  if (Owns(v)) {
    Mix_HaltChannel(v.channel);
    channelOwner_[static_cast<std::size_t>(v.channel)] = nullptr;
  }
  v.channel = -1;
}

void AudioPlayer::Update(engine::Engine& engine) {
  if (!open_) return;
  const bool paused = engine.audioPaused || engine.audioSuspended;
  // Resuming happens only on the change from paused to running. It wakes the channels of silent
  // sources too, and the loop below pauses those again in the same call.
  if (paused)
    Mix_Pause(-1);
  else if (paused_)
    Mix_Resume(-1);
  paused_ = paused;

  // A finished voice frees its channel for anyone.
  for (std::size_t ch = 0; ch < channelOwner_.size(); ++ch)
    if (channelOwner_[ch] && !Mix_Playing(static_cast<int>(ch))) channelOwner_[ch] = nullptr;

  for (Voice& v : voices_) v.seen = false;
  std::vector<engine::AudioSource*> sources;
  for (engine::Scene* scene : engine.loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects())
      for (engine::AudioSource* s : root->GetComponentsInChildren<engine::AudioSource>())
        if (s->isActiveAndEnabled()) sources.push_back(s);

  for (engine::AudioSource* s : sources) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [s](const Voice& v) { return v.source.Get() == s; });
    if (it == voices_.end()) {
      // Starting from a seen count of 0 lets a source that was played before its first Update
      // begin now. The iterator is fetched again because push_back may move the vector.
      voices_.push_back(Voice{engine::Ref<engine::AudioSource>(s), s, -1, 0, false});
      it = voices_.end() - 1;
    }
    Voice& v = *it;
    v.seen = true;
    if (!Owns(v)) v.channel = -1;
    const int level = Level(s->volume, engine.masterVolume, s->mute);
    // Several plays between two updates become one start: a count going from 2 to 5 restarts the
    // clip once. The count is stored even when no clip or channel is found, so that play is not
    // retried.
    if (s->playCount() > v.seenPlayCount) {
      v.seenPlayCount = s->playCount();
      Release(v);
      if (Mix_Chunk* chunk = Chunk(s->clip)) {
        const int ch = Mix_PlayChannel(-1, chunk, s->loop ? -1 : 0);
        if (ch >= 0) {
          v.channel = ch;
          channelOwner_[static_cast<std::size_t>(ch)] = v.key;
          ++starts_;
          // The pause at the top of Update came before this channel started, so it needs its own.
          if (paused) Mix_Pause(ch);
        }
      }
    }
    if (Owns(v)) {
      Mix_Volume(v.channel, level);
      // The engine's source does not tell a stop from a pause, so a silent source keeps its voice
      // paused: UnPause resumes it, and Play restarts it anyway.
      if (!s->isPlaying())
        Mix_Pause(v.channel);
      else if (!paused && Mix_Paused(v.channel))
        Mix_Resume(v.channel);
    }
    for (const std::string& clip : s->TakeOneShots()) {
      if (paused) continue;  // one-shots are moments: under a paused listener they are dropped
      if (Mix_Chunk* chunk = Chunk(clip)) {
        const int ch = Mix_PlayChannel(-1, chunk, 0);
        if (ch >= 0) {
          // A channel keeps the volume of its last use, so it is set at each start. With no owner
          // recorded, a one-shot keeps this level and plays on after its source has gone.
          Mix_Volume(ch, level);
          channelOwner_[static_cast<std::size_t>(ch)] = nullptr;
          ++starts_;
        }
      }
    }
  }

  // Channels are halted before the voices are erased, because the voice holds the only way back to
  // its channel.
  for (Voice& v : voices_)
    if (!v.seen) Release(v);
  std::erase_if(voices_, [](const Voice& v) { return !v.seen; });
}

bool AudioPlayer::IsSounding(const engine::AudioSource& source) const {
  for (const Voice& v : voices_)
    if (v.key == &source && v.source.Get() == &source && Owns(v))
      return Mix_Playing(v.channel) != 0 && Mix_Paused(v.channel) == 0 && !paused_;
  return false;
}

}  // namespace desktop

namespace desktop {

// Passing -1 to Mix_Volume reads the level without changing it.
int AudioPlayer::LevelOf(const engine::AudioSource& source) const {
  for (const Voice& v : voices_)
    if (v.key == &source && v.source.Get() == &source && Owns(v)) return Mix_Volume(v.channel, -1);
  return -1;
}

}  // namespace desktop
