/*
 * Lays child tweens and callbacks out as entries sorted by start time, then plays them by moving a
 * playhead across that list. The building calls check their input and end in AddEntry, except for
 * intervals, which merely lengthen the duration. During playback the base class turns time into
 * eased progress, Apply scales it to a timeline position, and DriveTo compares that with position_
 * to pick the entries crossed. Restarts, and loop boundaries other than Yoyo, reset position_
 * first so the next drive begins from the correct end.
 */
#include "tween/Sequence.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "tween/TweenError.h"

namespace tween {

Sequence::Sequence() : Tween(0.0f) { SetEase(Ease::Linear); }

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
  if (CanChange("Append") && CanAdopt(tween, "Append")) Place(Duration(), std::move(tween));
  return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
  // An interval leaves lastStart_ alone: after Append of a 2 s tween and AppendInterval(1), Join
  // still places at 0, not at 3.
  if (CanChange("Join") && CanAdopt(tween, "Join")) Place(lastStart_, std::move(tween));
  return *this;
}

Sequence& Sequence::Insert(float time, std::shared_ptr<Tween> tween) {
  if (CanChange("Insert") && IsValidTime(time, "Insert") && CanAdopt(tween, "Insert")) Place(time, std::move(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (CanChange("AppendInterval") && IsValidTime(seconds, "AppendInterval")) {
    SetDurationUnchecked(Duration() + seconds);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
  if (CanChange("AppendCallback")) PlaceCallback(Duration(), std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float time, Callback fn) {
  if (CanChange("InsertCallback") && IsValidTime(time, "InsertCallback")) PlaceCallback(time, std::move(fn));
  return *this;
}

void Sequence::Apply(int /*loop*/, float eased, bool fire) {
  // An overshooting ease is held at the ends: eased 1.1 on a 4 s timeline gives 4, not 4.4.
  DriveTo(std::clamp(eased, 0.0f, 1.0f) * Duration(), fire);
}

void Sequence::OnLoopBoundary(int /*loop*/, bool forward, bool /*fire*/) {
  if (GetLoopType() == LoopType::Yoyo) return;  // the timeline simply turns round
  // Restart (and Incremental, which has no meaning for a timeline) jumps between the ends.
  position_ = -1.0f;
  if (forward) {
    RewindChildren();
  } else {
    // Silent, because this only puts the children and position_ at the end for the backward drive
    // that follows.
    DriveTo(Duration(), false);  // entering the previous play backwards, at its end
  }
}

// The rewind left position_ at 0; going below it lets callbacks placed at time 0 fire again.
void Sequence::OnRewound() { position_ = -1.0f; }

void Sequence::ReleaseResources() {
  std::vector<Entry> entries = std::move(entries_);
  entries_.clear();
  for (Entry& entry : entries) {
    if (!entry.tween) continue;
    Tween& child = *entry.tween;
    // A child that got to its end counts as complete once its sequence lets go of it.
    if (child.IsActive() && child.HasStarted() && child.IsAtEnd()) child.state_ = State::Completed;
    child.Release();
  }
}

void Sequence::ForEachChild(const std::function<void(Tween&)>& visit) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::shared_ptr<Tween> child = entries_[i].tween;  // kept alive through the visit
    if (child) visit(*child);
  }
}

bool Sequence::CanChange(std::string_view operation) const {
  if (!IsActive()) return false;
  // A parent stored this sequence's end time when it was nested, so growing later would overrun
  // that slot.
  if (HasStarted() || IsNested()) {
    ReportError(fmt::format("Sequence::{}: the sequence has already {}, so its layout is fixed; ignored", operation,
                            HasStarted() ? "started playing" : "been nested in another sequence"));
    return false;
  }
  return true;
}

// The null test comes first because the later ones dereference the tween. Longer cycles cannot
// form either: a sequence that is already nested fails CanChange.
bool Sequence::CanAdopt(const std::shared_ptr<Tween>& tween, std::string_view operation) const {
  std::string_view problem;
  if (!tween) {
    problem = "the tween is null";
  } else if (tween.get() == this) {
    problem = "a sequence cannot contain itself";
  } else if (!tween->IsActive()) {
    problem = "the tween has already ended";
  } else if (tween->IsNested()) {
    problem = "the tween is already inside a sequence";
  } else if (tween->HasStarted() || tween->delayElapsed_ > 0.0f) {
    problem = "the tween has already started playing";
  } else if (tween->Loops() < 0) {
    problem = "a tween that loops forever never ends, so it cannot be placed in a sequence";
  }
  if (problem.empty()) return true;
  ReportError(fmt::format("Sequence::{}: {}; ignored", operation, problem));
  return false;
}

bool Sequence::IsValidTime(float time, std::string_view operation) const {
  if (std::isfinite(time) && time >= 0.0f) return true;
  ReportError(
      fmt::format("Sequence::{}: time must be a finite number of seconds >= 0, got {}; ignored", operation, time));
  return false;
}

void Sequence::Place(float time, std::shared_ptr<Tween> tween) {
  tween->nested_ = true;
  // Play is refused once nested, so a tween paused earlier has to be resumed here.
  tween->playing_ = true;
  // Read before the pointer is moved away. At time 2, a tween with delay 0.5 and three plays of 1
  // s ends at 5.5.
  const float end = time + tween->Span();
  AddEntry(Entry{time, end, std::move(tween), nullptr});
}

void Sequence::PlaceCallback(float time, Callback fn) {
  if (!fn) {
    ReportError("Sequence: the callback is empty; ignored");
    return;
  }
  AddEntry(Entry{time, time, nullptr, std::make_shared<const Callback>(std::move(fn))});
}

void Sequence::AddEntry(Entry entry) {
  lastStart_ = entry.start;
  SetDurationUnchecked(std::max(Duration(), entry.end));
  // upper_bound places an entry after those with an equal start, which keeps insertion order among
  // ties.
  const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                                   [](float start, const Entry& other) { return start < other.start; });
  entries_.insert(at, std::move(entry));
}

void Sequence::DriveTo(float position, bool fire) {
  const float previous = position_;
  if (position == previous) return;
  // Stored before any child or callback runs, so a restart from inside one is not overwritten
  // afterwards.
  position_ = position;
  const unsigned serial = MoveSerial();
  // The layout is fixed once playing, so indices stay valid; a callback that kills or restarts the
  // sequence bumps the serial and the drive stops.
  const auto stopped = [&] { return !IsActive() || MoveSerial() != serial; };
  if (position > previous) {
    // Forward, in start order, so a later tween reads its start value after earlier ones finished.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& entry = entries_[i];
      if (entry.callback) {
        // Excluding the old position and including the new one fires a callback at 1 once when
        // drives go 0 to 1, then 1 to 2.
        if (fire && previous < entry.start && entry.start <= position) Invoke(entry.callback);
      } else if (entry.tween->IsActive() && entry.start <= position && entry.end > previous) {
        entry.tween->SeekNested(position - entry.start, fire);
      }
      if (stopped()) return;
    }
  } else {
    // Backward, in reverse, so the earliest tween has the last word on a shared value.
    for (std::size_t i = entries_.size(); i-- > 0;) {
      const Entry& entry = entries_[i];
      if (entry.callback) {
        if (fire && position <= entry.start && entry.start < previous) Invoke(entry.callback);
      } else if (entry.tween->IsActive() && entry.start < previous && entry.end >= position) {
        entry.tween->SeekNested(position - entry.start, fire);
      }
      // This loop does not re-read the size, so it must stop here if the entries were released
      // meanwhile.
      if (stopped()) return;
    }
  }
}

void Sequence::RewindChildren() {
  for (std::size_t i = entries_.size(); i-- > 0;) {
    const Entry& entry = entries_[i];
    // Children that have not started are skipped, since seeking one to 0 could begin it and read
    // its start value too early.
    if (entry.tween && entry.tween->IsActive() && entry.tween->HasStarted()) entry.tween->SeekNested(0.0f, false);
  }
}

}  // namespace tween
