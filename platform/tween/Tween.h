#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tween/Ease.h"
#include "tween/TweenTarget.h"

namespace tween {

// How a looping tween begins each play after the first: from the start again, backwards, or
// continuing from where the previous play ended by the same change.
enum class LoopType { Restart, Yoyo, Incremental };

// A timed animation: an optional delay, then `Loops()` plays of `Duration()` seconds each, shaped
// by an ease. This base only keeps time and fires callbacks; subclasses decide what a moment means
// (ValueTween writes a value, Sequence drives children). On its own it is an interval, or with
// OnComplete a delayed call. Tweens are created and owned by a TweenEngine; the shared_ptr handle
// stays valid after the tween ends, when every control becomes a no-op.
class Tween {
 public:
  using Callback = std::function<void()>;

  // A tween of `duration` seconds (negative or non-finite is reported and becomes 0).
  explicit Tween(float duration);
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Options, chainable. Timing options are refused on a tween inside a sequence (its slot is fixed).

  // Shapes progress with a standard ease; the default is OutQuad (Linear for sequences).
  Tween& SetEase(Ease ease);
  // Shapes progress with a custom curve over [0, 1]; an empty curve is reported and ignored.
  Tween& SetEase(EaseCurve curve);
  // Waits `seconds` before starting; the start value is read when the delay ends.
  Tween& SetDelay(float seconds);
  // Plays `count` times in total (-1 forever; 0 and 1 both mean once).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Chooses the engine's unscaled (real-time) delta instead of the scaled one.
  Tween& SetUpdate(bool unscaled);
  // Called once, when the tween first starts playing after its delay.
  Tween& OnStart(Callback fn);
  // Called after every step that moved the tween, including the one that completes it.
  Tween& OnUpdate(Callback fn);
  // Called when the tween reaches its end (never when killed without completing).
  Tween& OnComplete(Callback fn);
  // Ties the tween to a target: killable by its key, and killed silently once it reports dead.
  Tween& SetTarget(TweenTarget target);
  // Names the tween for TweenEngine::KillById.
  Tween& SetId(std::string id);

  // Controls. All are no-ops on a tween that has ended; on a tween inside a sequence only Kill works.

  // Resumes a paused tween.
  void Play();
  // Freezes the tween where it is (its delay too) until Play.
  void Pause();
  // Rewinds to the start value, runs the delay again and plays; the start value is not re-read.
  void Restart();
  // Jumps to the end and completes (a forever loop completes at the end of its current play);
  // calling it again from the callbacks it runs does nothing.
  void Complete();
  // Ends the tween; with `complete` it first jumps to the end and calls OnComplete.
  void Kill(bool complete = false);
  // Moves to `seconds` of play time (delay excluded), as if played there; reaching the end completes.
  void Goto(float seconds);

  // State.

  // True until the tween completes or is killed.
  bool IsActive() const { return state_ == State::Active; }
  // True while active and not paused.
  bool IsPlaying() const { return IsActive() && playing_; }
  // True once the tween has reached its end (stays true after the engine drops it).
  bool IsComplete() const { return state_ == State::Completed; }
  // True once the delay is over and the start value has been taken.
  bool HasStarted() const { return begun_; }
  // True when a sequence drives this tween instead of the engine.
  bool IsNested() const { return nested_; }
  // True when the tween follows the unscaled delta.
  bool IsUnscaled() const { return unscaled_; }
  // Play time since the delay ended, summed over loops.
  float Elapsed() const;
  // Length of one play in seconds.
  float Duration() const { return duration_; }
  // Seconds waited before starting.
  float Delay() const { return delay_; }
  // Total plays, or -1 for forever.
  int Loops() const { return loops_; }
  // Plays finished so far.
  int CompletedLoops() const;
  // How plays after the first begin.
  LoopType GetLoopType() const { return loopType_; }
  // The standard ease in use (ignored while a custom curve is set).
  Ease GetEase() const { return ease_; }
  // True when a custom curve replaces the standard ease.
  bool HasCustomEase() const { return static_cast<bool>(curve_); }
  // The target given to SetTarget (key null when none).
  const TweenTarget& Target() const { return target_; }
  // The id given to SetId (empty when none).
  const std::string& Id() const { return id_; }

 protected:
  // Reads whatever the tween needs when it starts (the start value); may end the tween.
  virtual void OnBegin() {}
  // Shows play `loop` at eased progress `eased`; `fire` is false for silent rewinds.
  virtual void Apply(int loop, float eased, bool fire);
  // Called after crossing into play `loop`, moving forward or backward; only if WalksLoops().
  virtual void OnLoopBoundary(int loop, bool forward, bool fire);
  // Called after a Restart rewound the tween to its very start.
  virtual void OnRewound() {}
  // True when every loop boundary crossed in one step must be visited (sequences with callbacks).
  virtual bool WalksLoops() const { return false; }
  // Drops getters, setters and children so captured handles cannot keep each other alive.
  virtual void ReleaseResources() {}
  // Visits directly nested tweens (none here).
  virtual void ForEachChild(const std::function<void(Tween&)>& visit);

  // Sets the length of one play; used by sequences as they grow.
  void SetDurationUnchecked(float duration) { duration_ = duration; }
  // Counter bumped by every move; a changed value tells an in-progress move to stop.
  unsigned MoveSerial() const { return moveSerial_; }
  // Ends the tween without completion or further writes.
  void KillSilently();
  // Calls a callback in a way that survives the callback replacing or releasing itself.
  static void Invoke(const std::shared_ptr<const Callback>& fn);

 private:
  friend class Sequence;
  friend class TweenEngine;

  enum class State { Active, Completed, Killed };
  struct Position {
    int loop = 0;
    float time = 0.0f;
  };

  // Engine step: runs the delay, starts, then plays forward by `delta` seconds.
  void Advance(float delta);
  // Sequence step: puts the tween at `position` seconds of its own timeline (delay included).
  void SeekNested(float position, bool fire);
  // Seconds from the start of the delay to the end of the last play (finite loops only).
  float Span() const;
  // Index of the last play (0 for forever).
  int LastLoop() const;
  // Where `seconds` of play time falls, clamped to the end for finite loops.
  Position Locate(float seconds) const;
  // Where the current position plus `delta` seconds falls.
  Position Forward(float delta) const;
  bool IsAtEnd() const;
  bool IsCurrent(unsigned serial) const { return IsActive() && moveSerial_ == serial; }
  bool Refuse(std::string_view operation, bool timing) const;
  bool Begin(unsigned serial);
  void CompleteNow();
  void Render(int loop, float time, bool fire);
  void MoveTo(Position target, bool forward, bool fire, unsigned serial);
  void ReachEnd(bool fire);
  void Release();

  float duration_ = 0.0f;
  float delay_ = 0.0f;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  EaseCurve curve_;
  bool unscaled_ = false;
  std::shared_ptr<const Callback> onStart_;
  std::shared_ptr<const Callback> onUpdate_;
  std::shared_ptr<const Callback> onComplete_;
  TweenTarget target_;
  std::string id_;

  State state_ = State::Active;
  bool playing_ = true;
  bool begun_ = false;
  bool nested_ = false;
  bool completing_ = false;  // Complete called from its own OnUpdate must not recurse
  float delayElapsed_ = 0.0f;
  int loop_ = 0;
  float loopTime_ = 0.0f;
  float nestedPosition_ = 0.0f;
  unsigned moveSerial_ = 0;
};

}  // namespace tween
