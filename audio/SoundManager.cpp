#include "audio/SoundManager.h"

#include "state/Delegates.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "state/Constants.h"

const char* ToString(AudioSources s) {
  switch (s) {
    case AudioSources::BGMusic: return "BGMusic";
    case AudioSources::Click: return "Click";
    case AudioSources::LineAndColorComplete: return "LineAndColorComplete";
  }
  return "?";
}

const std::vector<engine::Ref<engine::AudioSource>>& SoundManager::GetAudioSources() {
  bool missing = audioSources.empty();
  for (const auto& s : audioSources) missing = missing || !s;
  if (missing) {
    audioSources.clear();
    for (int i = 0; i < TotalAudioSources; ++i) {
      auto& child = engine::GameObject::Create(ToString(static_cast<AudioSources>(i)), &transform());
      auto& src = child.AddComponent<engine::AudioSource>();
      src.playOnAwake = false;
      audioSources.emplace_back(&src);
    }
  }
  return audioSources;
}

void SoundManager::PlayAudio(AudioSources source, int clipIndex, bool loop, float volume) {
  auto& src = *GetAudioSources().at(static_cast<std::size_t>(source));
  if (clipIndex < 0 || clipIndex >= static_cast<int>(audioClips.size())) {
    engine::Log::PlatformError("sound clip " + std::to_string(clipIndex) + " is not in the clip table");
    return;
  }
  src.loop = loop;
  src.clip = audioClips[static_cast<std::size_t>(clipIndex)];
  src.volume = volume;
  src.Play();  // restarts a playing source with the new clip
}

void SoundManager::PlayBGMusic() { PlayAudio(AudioSources::BGMusic, 0, true, 0.6f); }
void SoundManager::PlayBtnClick(int clipIndex) { PlayAudio(AudioSources::Click, clipIndex, false, 0.9f); }
void SoundManager::PlayLineAndColorComplete(int clipIndex) {
  PlayAudio(AudioSources::LineAndColorComplete, clipIndex, false, 0.9f);
}

void SoundManager::PlayHaptic(haptics::HapticTypes type) {
  if (hapticsOnOffBool_) haptics::Haptics::Play(type, false);
}

void SoundManager::MusicOnOff() {
  // Muted, not stopped: switching back on resumes where the music is.
  GetAudioSources()[0]->mute = !Constants::MusicState();
}
void SoundManager::SfxOnOff() {
  const bool mute = !Constants::SfxState();
  GetAudioSources()[1]->mute = mute;
  GetAudioSources()[2]->mute = mute;
}
void SoundManager::HapticOnOff() { hapticsOnOffBool_ = Constants::HapticState(); }

void SoundManager::OnEnable() {
  GetAudioSources();
  Delegates::musicOnOff().Add(this, [this] { MusicOnOff(); });
  Delegates::sfxOnOff().Add(this, [this] { SfxOnOff(); });
  Delegates::hapticsOnOff().Add(this, [this] { HapticOnOff(); });
  MusicOnOff();
  SfxOnOff();
  HapticOnOff();
}

void SoundManager::OnDisable() {
  Delegates::musicOnOff().RemoveOwner(this);
  Delegates::sfxOnOff().RemoveOwner(this);
  Delegates::hapticsOnOff().RemoveOwner(this);
}
