/*
 * Keeps tweens in two lists and steps them once a frame. New tweens enter pending_ through Add;
 * Update moves them into tweens_, advances the playing ones, and Sweep then drops those that have
 * ended. Kills and queries search both lists, so a tween can be found before its first frame. The
 * loops over the lists pass over nested tweens, because a sequence drives its own children.
 */
#include "tween/TweenEngine.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "tween/TweenError.h"

namespace tween {
namespace {

// NaN fails the isfinite test, so it is replaced just as an infinity or -0.5 is. The frame still
// runs with 0, so playing tweens are advanced by no time.
float CheckedDelta(float delta, std::string_view name) {
  if (std::isfinite(delta) && delta >= 0.0f) return delta;
  ReportError(fmt::format("TweenEngine::Update: {} delta must be a finite number of seconds >= 0, got {}; using 0",
                          name, delta));
  return 0.0f;
}

}  // namespace

TweenEngine::~TweenEngine() {
  // Both lists are emptied before any release, so code run by dropping a captured object finds no
  // tweens here, while the local vector keeps each tween alive until its turn.
  std::vector<std::shared_ptr<Tween>> all = std::move(tweens_);
  for (auto& tween : pending_) all.push_back(std::move(tween));
  tweens_.clear();
  pending_.clear();
  for (const auto& tween : all) {
    if (!tween->IsNested()) tween->Release();  // nested tweens are released by their sequence
  }
}

TweenEngine& TweenEngine::Main() {
  static TweenEngine engine;
  return engine;
}

void TweenEngine::VisitMatching(Tween& tween, const std::function<bool(const Tween&)>& matches,
                                const std::function<void(Tween&)>& onMatch) {
  if (!tween.IsActive()) return;
  if (matches(tween)) {
    onMatch(tween);
    // A match ends the descent, so KillAll on one sequence with three children kills the sequence
    // and returns 1, not 4.
    return;
  }
  tween.ForEachChild([&](Tween& child) { VisitMatching(child, matches, onMatch); });
}

std::shared_ptr<Sequence> TweenEngine::MakeSequence() {
  auto sequence = std::make_shared<Sequence>();
  Add(sequence);
  return sequence;
}

// The wait is the delay of a zero-length tween, so its completion is what runs fn. With an empty
// callback the caller still gets a non-null handle, to a tween already killed and never added.
std::shared_ptr<Tween> TweenEngine::DelayedCall(float seconds, Tween::Callback fn, bool unscaled) {
  auto call = std::make_shared<Tween>(0.0f);
  if (!fn) {
    ReportError("DelayedCall: the callback is empty; nothing was scheduled");
    call->KillSilently();
    return call;
  }
  call->SetDelay(seconds).SetUpdate(unscaled).OnComplete(std::move(fn));
  Add(call);
  return call;
}

void TweenEngine::Update(float scaledDelta, float unscaledDelta) {
  if (updating_) {
    ReportError("TweenEngine::Update: called again from inside a tween callback; ignored");
    return;
  }
  const float scaled = CheckedDelta(scaledDelta, "scaled");
  const float unscaled = CheckedDelta(unscaledDelta, "unscaled");
  for (auto& tween : pending_) tweens_.push_back(std::move(tween));
  pending_.clear();

  // tweens_ is not resized until the sweep: new tweens go to pending_, ended ones stay in place.
  updating_ = true;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    Tween& tween = *tweens_[i];
    // A tween put into a sequence can stay listed until the next sweep; without the nested test it
    // would be advanced both here and by its sequence.
    if (!tween.IsNested() && tween.IsPlaying()) tween.Advance(tween.IsUnscaled() ? unscaled : scaled);
  }
  updating_ = false;
  Sweep();
}

std::size_t TweenEngine::Kill(const void* targetKey, bool complete) {
  if (targetKey == nullptr) return 0;
  return KillMatching([targetKey](const Tween& tween) { return tween.Target().key == targetKey; }, complete);
}

void TweenEngine::Kill(const std::shared_ptr<Tween>& tween, bool complete) {
  if (tween) tween->Kill(complete);
}

std::size_t TweenEngine::KillById(std::string_view id, bool complete) {
  if (id.empty()) return 0;
  return KillMatching([id](const Tween& tween) { return tween.Id() == id; }, complete);
}

std::size_t TweenEngine::KillAll(bool complete) {
  return KillMatching([](const Tween&) { return true; }, complete);
}

bool TweenEngine::IsTweening(const void* targetKey) const {
  if (targetKey == nullptr) return false;
  return AnyActive([targetKey](const Tween& tween) { return tween.Target().key == targetKey; });
}

std::size_t TweenEngine::ActiveCount() const {
  std::size_t count = 0;
  for (const auto* list : {&tweens_, &pending_}) {
    for (const auto& tween : *list) {
      if (!tween->IsNested() && tween->IsActive()) ++count;
    }
  }
  return count;
}

// A tween that ended in its constructor, such as a ValueTween with an empty setter, is not listed;
// the caller still holds its handle.
void TweenEngine::Add(std::shared_ptr<Tween> tween) {
  if (tween->IsActive()) pending_.push_back(std::move(tween));
}

std::size_t TweenEngine::KillMatching(const std::function<bool(const Tween&)>& matches, bool complete) {
  std::size_t killed = 0;
  const auto kill = [&](Tween& tween) {
    tween.Kill(complete);
    ++killed;
  };
  // Completing runs callbacks, which may add tweens: only those present now are considered, and
  // each is held by a local handle while it runs.
  for (auto* list : {&tweens_, &pending_}) {
    const std::size_t count = list->size();
    // Indexed because an Add from a callback can reallocate pending_. The second bound covers a
    // list that shrinks meanwhile, as when a callback calls Update and pending_ is emptied.
    for (std::size_t i = 0; i < count && i < list->size(); ++i) {
      const std::shared_ptr<Tween> tween = (*list)[i];
      if (!tween->IsNested()) VisitMatching(*tween, matches, kill);
    }
  }
  return killed;
}

bool TweenEngine::AnyActive(const std::function<bool(const Tween&)>& matches) const {
  bool found = false;
  for (const auto* list : {&tweens_, &pending_}) {
    for (const auto& tween : *list) {
      if (!found && !tween->IsNested()) VisitMatching(*tween, matches, [&](Tween&) { found = true; });
    }
  }
  return found;
}

void TweenEngine::Sweep() {
  std::vector<std::shared_ptr<Tween>> live;
  std::vector<std::shared_ptr<Tween>> ended;
  live.reserve(tweens_.size());
  for (auto& tween : tweens_) {
    if (tween->IsNested()) continue;  // now owned by its sequence
    (tween->IsActive() ? live : ended).push_back(std::move(tween));
  }
  // This also frees the old elements: those moved out are null, and the nested ones skipped above
  // give up the engine's share without a Release.
  tweens_ = std::move(live);
  // Released after the list is consistent again: dropping captured objects may run code that
  // creates or kills tweens.
  for (const auto& tween : ended) tween->Release();
}

}  // namespace tween
