#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "tween/Tween.h"

namespace tween {

// A tween made of tweens laid out on a timeline: appended one after another, joined in parallel,
// inserted at a time, with intervals and callbacks between them. The sequence drives its children
// (the engine no longer does) and has delay, loops, ease and callbacks of its own; its default ease
// is Linear so children play at the times they were placed. Build it before it starts playing and
// before nesting it in another sequence; after that the layout is fixed and changes are refused.
class Sequence final : public Tween {
 public:
  Sequence();

  // Places `tween` after everything so far.
  Sequence& Append(std::shared_ptr<Tween> tween);
  // Places `tween` at the start of the last appended, joined or inserted tween or callback.
  Sequence& Join(std::shared_ptr<Tween> tween);
  // Places `tween` at `time` seconds; the sequence grows if it ends later.
  Sequence& Insert(float time, std::shared_ptr<Tween> tween);
  // Adds `seconds` of nothing at the end.
  Sequence& AppendInterval(float seconds);
  // Calls `fn` when playback reaches the current end (in either direction).
  Sequence& AppendCallback(Callback fn);
  // Calls `fn` when playback passes `time` seconds (in either direction).
  Sequence& InsertCallback(float time, Callback fn);

  // Tweens and callbacks placed so far.
  std::size_t ChildCount() const { return entries_.size(); }

 protected:
  void Apply(int loop, float eased, bool fire) override;
  void OnLoopBoundary(int loop, bool forward, bool fire) override;
  void OnRewound() override;
  bool WalksLoops() const override { return true; }
  void ReleaseResources() override;
  void ForEachChild(const std::function<void(Tween&)>& visit) override;

 private:
  struct Entry {
    float start = 0.0f;
    float end = 0.0f;
    std::shared_ptr<Tween> tween;              // either a tween...
    std::shared_ptr<const Callback> callback;  // ...or a callback at `start`
  };

  bool CanChange(std::string_view operation) const;
  bool CanAdopt(const std::shared_ptr<Tween>& tween, std::string_view operation) const;
  bool IsValidTime(float time, std::string_view operation) const;
  void Place(float time, std::shared_ptr<Tween> tween);
  void PlaceCallback(float time, Callback fn);
  void AddEntry(Entry entry);
  void DriveTo(float position, bool fire);
  void RewindChildren();

  std::vector<Entry> entries_;  // ordered by start time, then by insertion
  float lastStart_ = 0.0f;
  float position_ = -1.0f;  // timeline position after the last drive; below 0 before the first
};

}  // namespace tween
