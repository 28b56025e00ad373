#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tween/Sequence.h"
#include "tween/Tween.h"
#include "tween/ValueTween.h"

namespace tween {

// Owns and runs the game's tweens. Update is called once per frame; each tween takes the scaled
// or the unscaled delta as it asked. Tweens created at any time join on the next Update; callbacks
// may create, kill or complete any tween (their own included) while an update is running, because
// ended tweens are only dropped between updates.
//
// Shortcuts for engine types are free functions over To(), for example:
//   std::shared_ptr<ValueTween<float>> TweenAlpha(TweenEngine& tweens, Image& image, float end, float seconds) {
//     auto t = tweens.To([&image] { return image.alpha; }, [&image](const float& a) { image.alpha = a; }, end,
//     seconds); t->SetTarget({&image, [&image] { return image.IsAlive(); }}); return t;
//   }
class TweenEngine {
 public:
  // An engine with no tweens.
  TweenEngine() = default;
  // Kills every tween without completing it and drops what their callbacks captured.
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // The process-wide engine the game runs; tests make their own instead.
  static TweenEngine& Main();

  // Tweens a value from its current reading (or From) to `end` over `duration` seconds.
  template <Tweenable T>
  std::shared_ptr<ValueTween<T>> To(std::type_identity_t<typename ValueTween<T>::Getter> getter,
                                    std::type_identity_t<typename ValueTween<T>::Setter> setter, T end,
                                    float duration) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), std::move(end), duration);
    Add(tween);
    return tween;
  }

  // An empty sequence, ready for Append/Join/Insert.
  std::shared_ptr<Sequence> MakeSequence();

  // Calls `fn` once `seconds` have passed (on the unscaled clock if asked); fn is the OnComplete.
  std::shared_ptr<Tween> DelayedCall(float seconds, Tween::Callback fn, bool unscaled = false);

  // Advances every playing tween by one frame; negative or non-finite deltas are reported and read as 0.
  void Update(float scaledDelta, float unscaledDelta);

  // Kills the tweens of `targetKey`, nested ones included; `complete` jumps them to their end
  // first. A null key matches nothing. Returns how many were killed.
  std::size_t Kill(const void* targetKey, bool complete = false);
  // Kills `tween` (a null or ended handle is fine).
  void Kill(const std::shared_ptr<Tween>& tween, bool complete = false);
  // Kills the tweens whose id is `id`, nested ones included; an empty id matches nothing.
  std::size_t KillById(std::string_view id, bool complete = false);
  // Kills every tween this engine runs. Returns how many were killed.
  std::size_t KillAll(bool complete = false);

  // True while any active tween (nested ones included) has target `targetKey`.
  bool IsTweening(const void* targetKey) const;
  // Active tweens run directly by this engine (children of sequences are counted by their sequence).
  std::size_t ActiveCount() const;

 private:
  void Add(std::shared_ptr<Tween> tween);
  std::size_t KillMatching(const std::function<bool(const Tween&)>& matches, bool complete);
  bool AnyActive(const std::function<bool(const Tween&)>& matches) const;
  void Sweep();
  // Calls onMatch for `tween` if it is active and matches, else looks among its nested tweens.
  static void VisitMatching(Tween& tween, const std::function<bool(const Tween&)>& matches,
                            const std::function<void(Tween&)>& onMatch);

  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<std::shared_ptr<Tween>> pending_;  // created since the last Update began
  bool updating_ = false;
};

}  // namespace tween
