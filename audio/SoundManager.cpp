/*
 * Plays clips from a table on three child audio sources, one for music and two for effects, and
 * gates haptics on a cached flag. Every play and switch change fetches the sources through one
 * accessor, which rebuilds lost ones first. While enabled, the manager listens for switch changes;
 * muting follows the switches in Constants.
 */
#include "audio/SoundManager.h"

#include <cstddef>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "state/Constants.h"
#include "state/Delegates.h"

// Names the child object that GetAudioSources creates for each slot.
const char* ToString(AudioSources s) {
  switch (s) {
    case AudioSources::BGMusic:
      return "BGMusic";
    case AudioSources::Click:
      return "Click";
    case AudioSources::LineAndColorComplete:
      return "LineAndColorComplete";
  }
  return "?";
}

const std::vector<engine::Ref<engine::AudioSource>>& SoundManager::GetAudioSources() {
  // Only a lost source is made again: the others keep playing (the music runs on), and no
  // orphaned children pile up under the manager.
  audioSources.resize(static_cast<std::size_t>(TotalAudioSources));
  bool made = false;
  for (int i = 0; i < TotalAudioSources; ++i) {
    auto& slot = audioSources[static_cast<std::size_t>(i)];
    // A live source keeps its clip, volume and playback position.
    if (slot) continue;
    auto& child = engine::GameObject::Create(ToString(static_cast<AudioSources>(i)), &transform());
    auto& src = child.AddComponent<engine::AudioSource>();
    src.playOnAwake = false;
    slot = &src;
    made = true;
  }
  // A new source knows nothing of the switches, so they are applied here. This waits for the loop
  // to end because ApplyMutes dereferences all three slots.
  if (made) ApplyMutes();
  return audioSources;
}

void SoundManager::ApplyMutes() {
  // Muted, not stopped: switching back on resumes where the music is.
  audioSources[0]->mute = !Constants::MusicState();
  const bool mute = !Constants::SfxState();
  audioSources[1]->mute = mute;
  audioSources[2]->mute = mute;
}

void SoundManager::PlayAudio(AudioSources source, int clipIndex, bool loop, float volume) {
  auto& src = *GetAudioSources().at(static_cast<std::size_t>(source));
  // Checked while still signed: -1 is refused here instead of wrapping to a huge index. With an
  // empty table every index is refused, and the source keeps what it was playing.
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
// Copies the switch, so PlayHaptic sees a change only after this runs.
void SoundManager::HapticOnOff() { hapticsOnOffBool_ = Constants::HapticState(); }

void SoundManager::OnEnable() {
  GetAudioSources();
  Delegates::musicOnOff().Add(this, [this] { MusicOnOff(); });
  Delegates::sfxOnOff().Add(this, [this] { SfxOnOff(); });
  Delegates::hapticsOnOff().Add(this, [this] { HapticOnOff(); });
  // The subscriptions only report later changes, so the current switches are read once here.
  MusicOnOff();
  SfxOnOff();
  HapticOnOff();
}

void SoundManager::OnDisable() {
  // The callbacks capture this; the owner key matches the one given to Add in OnEnable.
  Delegates::musicOnOff().RemoveOwner(this);
  Delegates::sfxOnOff().RemoveOwner(this);
  Delegates::hapticsOnOff().RemoveOwner(this);
}
