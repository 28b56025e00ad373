/*
 * Keeps a tween's clock as a play index plus a time within that play, and funnels changes of
 * position into MoveTo, which renders through the ease and the virtual Apply. Engine steps, seeks
 * from a sequence, Goto and completion work out a target, call Begin if the tween has not started,
 * then hand over to MoveTo. User callbacks can kill, restart or move the same tween midway, so
 * these entry points bump moveSerial_ and remember the value; when IsCurrent then fails, the older
 * move must return without touching the position.
 */
#include "tween/Tween.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "tween/TweenError.h"

namespace tween {
namespace {

// A forever loop never counts more plays than this in one step, so a tiny duration with a huge
// step stays cheap and the float-to-int conversion stays in range.
constexpr float kMaxLoopsPerStep = 1000.0f;
// Moves that walk loop by loop (sequences) visit at most this many boundaries.
constexpr int kMaxWalkedLoops = 1000;
// Forever-looping tweens wrap their play counter here (keeping its parity, which Yoyo needs).
constexpr long long kLoopWrap = INT_MAX - 1;

bool IsValidSeconds(float seconds) { return std::isfinite(seconds) && seconds >= 0.0f; }

// Subtracting an even number keeps odd plays odd: 2147483647 becomes 1.
int WrapLoop(long long loop) {
  while (loop > kLoopWrap) loop -= kLoopWrap;  // kLoopWrap is even
  return static_cast<int>(loop);
}

}  // namespace

Tween::Tween(float duration) : duration_(duration) {
  if (!IsValidSeconds(duration)) {
    ReportError(fmt::format("tween duration must be a finite number of seconds >= 0, got {}; using 0", duration));
    duration_ = 0.0f;
  }
}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
  if (!IsActive()) return *this;
  ease_ = ease;
  // Render prefers curve_ whenever it is set, so the standard ease takes effect only once this is
  // cleared.
  curve_ = nullptr;
  return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
  if (!IsActive()) return *this;
  if (!curve) {
    ReportError("SetEase: the custom ease curve is empty; keeping the current ease");
    return *this;
  }
  curve_ = std::move(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (!IsActive() || Refuse("SetDelay", true)) return *this;
  if (!IsValidSeconds(seconds)) {
    ReportError(fmt::format("SetDelay: delay must be a finite number of seconds >= 0, got {}; using 0", seconds));
    seconds = 0.0f;
  }
  delay_ = seconds;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (!IsActive() || Refuse("SetLoops", true)) return *this;
  if (count < -1) {
    ReportError(fmt::format("SetLoops: loop count must be -1 (forever) or >= 0, got {}; playing once", count));
    count = 1;
  }
  // Zero becomes one so that LastLoop gives 0 rather than -1.
  loops_ = count == 0 ? 1 : count;
  loopType_ = type;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
  if (IsActive()) unscaled_ = unscaled;
  return *this;
}

Tween& Tween::OnStart(Callback fn) {
  // An empty function is stored as a null pointer, which Invoke skips.
  if (IsActive()) onStart_ = fn ? std::make_shared<const Callback>(std::move(fn)) : nullptr;
  return *this;
}

Tween& Tween::OnUpdate(Callback fn) {
  if (IsActive()) onUpdate_ = fn ? std::make_shared<const Callback>(std::move(fn)) : nullptr;
  return *this;
}

Tween& Tween::OnComplete(Callback fn) {
  if (IsActive()) onComplete_ = fn ? std::make_shared<const Callback>(std::move(fn)) : nullptr;
  return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
  if (IsActive()) target_ = std::move(target);
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (IsActive()) id_ = std::move(id);
  return *this;
}

void Tween::Play() {
  if (IsActive() && !Refuse("Play", false)) playing_ = true;
}

void Tween::Pause() {
  if (IsActive() && !Refuse("Pause", false)) playing_ = false;
}

void Tween::Restart() {
  if (!IsActive() || Refuse("Restart", false)) return;
  const unsigned serial = ++moveSerial_;
  // A tween still in its delay has no start value to show, so only its clock is reset. begun_
  // stays set after a restart, so OnBegin and onStart_ do not run a second time.
  if (begun_) {
    MoveTo({0, 0.0f}, false, false, serial);
    if (!IsCurrent(serial)) return;
  }
  loop_ = 0;
  loopTime_ = 0.0f;
  delayElapsed_ = 0.0f;
  playing_ = true;
  OnRewound();
}

void Tween::Complete() {
  if (!IsActive() || completing_ || Refuse("Complete", false)) return;
  completing_ = true;
  CompleteNow();
  completing_ = false;
}

void Tween::CompleteNow() {
  const unsigned serial = ++moveSerial_;
  delayElapsed_ = delay_;
  if (!begun_ && !Begin(serial)) return;
  const Position end{loops_ < 0 ? loop_ : LastLoop(), duration_};
  // If this reaches the end, ReachEnd changes the state and the check below fails, so onComplete_
  // runs once.
  MoveTo(end, true, true, serial);
  if (IsCurrent(serial)) ReachEnd(true);  // a forever loop never reaches its end by moving
}

void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  if (complete) {
    if (nested_) {
      // Complete is refused on a nested tween, so the end is reached by seeking over the whole
      // span.
      SeekNested(Span(), true);
    } else {
      Complete();
    }
  }
  // Changes only an active state: a tween that just completed stays completed, while a nested one
  // becomes killed.
  KillSilently();
}

void Tween::Goto(float seconds) {
  if (!IsActive() || Refuse("Goto", false)) return;
  if (std::isnan(seconds)) {
    ReportError("Goto: the position is not a number; ignored");
    return;
  }
  const unsigned serial = ++moveSerial_;
  delayElapsed_ = delay_;
  if (!begun_ && !Begin(serial)) return;
  const Position target = Locate(std::max(seconds, 0.0f));
  // Standing still counts as forward, because MoveTo completes a tween only on forward moves.
  const bool forward = target.loop > loop_ || (target.loop == loop_ && target.time >= loopTime_);
  MoveTo(target, forward, true, serial);
}

float Tween::Elapsed() const { return static_cast<float>(loop_) * duration_ + loopTime_; }

int Tween::CompletedLoops() const {
  if (!begun_) return 0;
  if (duration_ <= 0.0f) return std::max(loops_, 1);
  // A finished tween rests at the end of its last play instead of entering another: with three
  // plays, loop_ is 2 and the finished play adds 1.
  return loop_ + (loopTime_ >= duration_ ? 1 : 0);
}

void Tween::Apply(int /*loop*/, float /*eased*/, bool /*fire*/) {}

void Tween::OnLoopBoundary(int /*loop*/, bool /*forward*/, bool /*fire*/) {}

void Tween::ForEachChild(const std::function<void(Tween&)>& /*visit*/) {}

void Tween::KillSilently() {
  if (state_ == State::Active) state_ = State::Killed;
  ++moveSerial_;
}

void Tween::Invoke(const std::shared_ptr<const Callback>& fn) {
  if (!fn) return;
  // The callback may replace or release its own slot, which would free it mid-call: hold a copy.
  const std::shared_ptr<const Callback> keep = fn;  // NOLINT(performance-unnecessary-copy-initialization)
  (*keep)();
}

void Tween::Advance(float delta) {
  if (!IsPlaying() || nested_) return;
  if (!std::isfinite(delta) || delta < 0.0f) delta = 0.0f;
  // A tween that has not begun goes on even with a zero step, so without a delay it starts and
  // shows its first value.
  if (begun_ && delta == 0.0f) return;  // a frozen clock moves nothing and reports nothing
  const unsigned serial = ++moveSerial_;
  if (delayElapsed_ < delay_) {
    delayElapsed_ += delta;
    if (delayElapsed_ < delay_) return;
    // Time left over from the delay goes into the play: delay 0.5, elapsed 0.4 and a step of 0.3
    // leave 0.2.
    delta = delayElapsed_ - delay_;
    delayElapsed_ = delay_;
  }
  if (!begun_ && !Begin(serial)) return;
  MoveTo(Forward(delta), true, true, serial);
}

void Tween::SeekNested(float position, bool fire) {
  if (!IsActive()) return;
  const unsigned serial = ++moveSerial_;
  position = std::clamp(position, 0.0f, Span());
  // Direction comes from the position on the tween's own timeline, delay included, so crossing
  // back into the delay also counts as backward.
  const bool forward = position >= nestedPosition_;
  nestedPosition_ = position;
  if (position < delay_) {
    delayElapsed_ = position;
    if (begun_) MoveTo({0, 0.0f}, false, fire, serial);  // back before its start: show the start value
    return;
  }
  delayElapsed_ = delay_;
  if (!begun_ && !Begin(serial)) return;
  MoveTo(Locate(position - delay_), forward, fire, serial);
}

// A forever loop counts as one play here.
float Tween::Span() const { return delay_ + duration_ * static_cast<float>(std::max(loops_, 1)); }

int Tween::LastLoop() const { return loops_ < 0 ? 0 : loops_ - 1; }

Tween::Position Tween::Locate(float seconds) const {
  if (duration_ <= 0.0f) return {LastLoop(), 0.0f};
  // Written as a negation so that NaN also lands at the start.
  if (!(seconds > 0.0f)) return {0, 0.0f};
  float plays = std::floor(seconds / duration_);
  // The exact total belongs to the last play: with three plays of 2 s, 6 s gives play 2 at time 2,
  // while 5 s gives play 2 at time 1.
  if (loops_ >= 0 && plays >= static_cast<float>(loops_)) return {LastLoop(), duration_};
  const float rest = std::clamp(seconds - plays * duration_, 0.0f, duration_);
  // Capped after the remainder is taken, which needs the true count, and before the integer
  // conversion, which needs a value in range.
  plays = std::min(plays, static_cast<float>(kLoopWrap) / 2.0f);
  return {WrapLoop(static_cast<long long>(plays)), rest};
}

// Adds to the time within the current play rather than to the total elapsed time, so precision
// does not fade as plays add up. With 2 s plays, 1.5 s into play 0, a step of 3 gives 4.5: two
// plays on, at 0.5. If there are only two plays, the result is the end of play 1.
Tween::Position Tween::Forward(float delta) const {
  if (duration_ <= 0.0f) return {LastLoop(), 0.0f};
  float time = loopTime_ + delta;
  if (time < duration_) return {loop_, time};
  float plays = std::floor(time / duration_);
  time -= plays * duration_;
  if (time < 0.0f) {  // rounding in the division
    time += duration_;
    plays -= 1.0f;
  } else if (time >= duration_) {
    time -= duration_;
    plays += 1.0f;
  }
  if (loops_ >= 0 && static_cast<float>(loop_) + plays > static_cast<float>(LastLoop())) {
    return {LastLoop(), duration_};
  }
  return {WrapLoop(loop_ + static_cast<long long>(std::min(plays, kMaxLoopsPerStep))), time};
}

bool Tween::IsAtEnd() const {
  // Zero duration counts as the end even for a forever loop; otherwise a forever loop has no end.
  return duration_ <= 0.0f || (loops_ >= 0 && loop_ >= LastLoop() && loopTime_ >= duration_);
}

bool Tween::Refuse(std::string_view operation, bool timing) const {
  if (!nested_) return false;
  ReportError(timing ? fmt::format("{}: the tween is inside a sequence, whose layout is fixed; ignored", operation)
                     : fmt::format("{}: the tween is driven by its sequence; control the sequence instead", operation));
  return true;
}

bool Tween::Begin(unsigned serial) {
  if (!target_.IsAlive()) {
    KillSilently();
    return false;
  }
  // Set before any hook runs, so a Goto or Restart made from onStart_ does not begin the tween
  // again.
  begun_ = true;
  OnBegin();
  if (!IsCurrent(serial)) return false;
  Invoke(onStart_);
  return IsCurrent(serial);
}

void Tween::Render(int loop, float time, bool fire) {
  // Checked before every write, since a callback earlier in the same move may have destroyed the
  // target.
  if (!target_.IsAlive()) {
    KillSilently();
    return;
  }
  float t = duration_ > 0.0f ? std::clamp(time / duration_, 0.0f, 1.0f) : 1.0f;
  // Mirrored before easing, so the way back retraces the same curve: a quarter into play 1 shows
  // progress 0.75.
  if (loopType_ == LoopType::Yoyo && loop % 2 != 0) t = 1.0f - t;
  Apply(loop, curve_ ? curve_(t) : EvaluateEase(ease_, t), fire);
}

void Tween::MoveTo(Position target, bool forward, bool fire, unsigned serial) {
  if (WalksLoops() && duration_ > 0.0f) {
    // Plays beyond the walking limit are skipped in pairs, which leaves a timeline where it was.
    const int distance = forward ? target.loop - loop_ : loop_ - target.loop;
    if (distance > kMaxWalkedLoops) {
      // Halving and doubling rounds down to an even number: 501 plays over the limit skip 500, so
      // Yoyo keeps its direction.
      const int skip = (distance - kMaxWalkedLoops) / 2 * 2;
      loop_ += forward ? skip : -skip;
    }
    // Visit the end (or start) of every play crossed, so what happens there happens once per play.
    while (forward ? loop_ < target.loop : loop_ > target.loop) {
      // With 2 s plays, going from play 0 to 0.5 s into play 2 renders play 0 at 2, play 1 at 2,
      // then play 2 at 0.5.
      Render(loop_, forward ? duration_ : 0.0f, fire);
      if (!IsCurrent(serial)) return;
      loop_ += forward ? 1 : -1;
      loopTime_ = forward ? 0.0f : duration_;
      OnLoopBoundary(loop_, forward, fire);
      if (!IsCurrent(serial)) return;
    }
  }
  // Stored before rendering so that callbacks reading Elapsed see the new position.
  loop_ = target.loop;
  loopTime_ = target.time;
  Render(loop_, loopTime_, fire);
  if (!IsCurrent(serial)) return;
  if (fire) {
    Invoke(onUpdate_);
    if (!IsCurrent(serial)) return;
  }
  // Comes after onUpdate_, so the final update precedes completion. Silent and backward moves do
  // not complete a tween.
  if (forward && fire && IsAtEnd()) ReachEnd(true);
}

void Tween::ReachEnd(bool fire) {
  // A nested tween stays active so its sequence can rewind and replay it, and onComplete_ may then
  // run again. Otherwise the state changes before the callback, which therefore sees a completed
  // tween.
  if (!nested_) {
    state_ = State::Completed;
    ++moveSerial_;
  }
  if (fire) Invoke(onComplete_);
}

void Tween::Release() {
  KillSilently();
  // Moved out first so the tween is already consistent while captured objects are destroyed.
  auto onStart = std::move(onStart_);
  auto onUpdate = std::move(onUpdate_);
  auto onComplete = std::move(onComplete_);
  auto curve = std::move(curve_);
  auto alive = std::move(target_.alive);
  onStart_ = nullptr;
  onUpdate_ = nullptr;
  onComplete_ = nullptr;
  // A moved-from std::function has an unspecified value, so it is cleared explicitly.
  curve_ = nullptr;
  target_.alive = nullptr;
  ReleaseResources();
}

}  // namespace tween
