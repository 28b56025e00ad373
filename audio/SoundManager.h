#pragma once
// Music and effect clips on three dedicated audio sources the manager creates as its children,
// and haptic feedback. The switches live in Constants; their changes arrive through Delegates.

#include <array>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "haptics/Haptics.h"

// The order fixes the source index.
enum class AudioSources : int { BGMusic = 0, Click = 1, LineAndColorComplete = 2 };
const char* ToString(AudioSources s);

class SoundManager : public engine::Component {
 public:
  static constexpr int TotalAudioSources = 3;

  // The clip table, addressed by clip index (set by the scene builder).
  std::vector<std::string> audioClips;

  // The three sources, created on first use; one that was lost is made again on its own.
  const std::vector<engine::Ref<engine::AudioSource>>& GetAudioSources();

  void PlayBGMusic();
  void PlayBtnClick(int clipIndex);
  void PlayLineAndColorComplete(int clipIndex);
  // Plays a haptic when haptics are on, without falling back to a plain vibration.
  void PlayHaptic(haptics::HapticTypes hapticTypes);
  void MusicOnOff();
  void SfxOnOff();
  void HapticOnOff();
  bool hapticsOnOffBool() const { return hapticsOnOffBool_; }

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "SoundManager"; }

 private:
  void PlayAudio(AudioSources source, int clipIndex, bool loop, float volume);
  // Mutes each source as its switch says.
  void ApplyMutes();
  std::vector<engine::Ref<engine::AudioSource>> audioSources;
  bool hapticsOnOffBool_ = true;
};
