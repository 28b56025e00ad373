/*
 * Decides how simulated ad loads and shows turn out, then plays a full-screen show on the ad
 * screen. Each decision takes its scripted outcome first and falls back to the format's behaviour
 * section and random draws. A show goes down one of two paths, chosen by the viewing mode: timed,
 * with its click, reward and close posted up front, or before a viewer, whose presses post the
 * events. Show counts and no-fill switches are shared state, kept under two separate mutexes and
 * an atomic flag.
 */
#include "sdk/sim/SimAdNetwork.h"

#include <atomic>

namespace sdk::sim {

namespace {
// A missing key or a value of the wrong type gives `otherwise`, so a badly typed script entry
// never throws out of a decision.
template <class T>
T ScriptedOr(const std::optional<nlohmann::json>& s, const char* key, T otherwise) {
  // This test must come first: indexing a const json object with an absent key is undefined, not
  // an exception the catch below would see.
  if (!s || !s->contains(key)) return otherwise;
  try {
    return (*s)[key].get<T>();
  } catch (const nlohmann::json::exception&) {
    return otherwise;
  }
}
}  // namespace

// In seconds; DecideShow multiplies by 1000 because the behaviour key is in milliseconds.
double DefaultWatchSeconds(const std::string& format) { return format == "rewarded" ? 5.0 : 3.0; }

double DefaultCloseAfterSeconds(const std::string& format) {
  if (format == "rewarded") return 15.0;
  return format == "app_open" ? 3.0 : 5.0;
}

bool IsFullScreenFormat(const std::string& format) {
  return format == "interstitial" || format == "rewarded" || format == "app_open";
}

LoadOutcome SimAdNetwork::DecideLoad(const std::string& format) {
  // Taken before the early returns, so a load made offline or in Instant viewing takes its script
  // entry too, though it then ignores it.
  const auto scripted = TakeScripted(format + ".load");
  const services::BehaviourSection sec = Format(format);
  LoadOutcome out;
  if (!host().DeviceOnline()) {
    // No network, no ad: the request fails as a real SDK's does, after its latency.
    out.fill = false;
    out.latency = DrawLatency(format + ".latency", sec.LatencyOf("latency_ms", services::Latency::Fixed(0.3)));
    out.code = 2;
    out.message = "Network error.";
    return out;
  }
  // A switch of the monitor leaves the draws as they are, so the run's streams stay in step.
  const bool noFill = NoFillSwitched(format);
  // Banner and MREC loads fail the format test and go on to the ordinary draws below, even in
  // Instant viewing.
  if (IsFullScreenFormat(format) && AdScreen::Viewing() == AdViewing::Instant) {
    out.latency = DrawLatency(format + ".latency", sec.LatencyOf("latency_ms", services::Latency::Fixed(0.3)));
    if (!noFill) return out;
    out.fill = false;
    out.code = 3;
    out.message = "No fill.";
    return out;
  }
  // A scripted "fill" makes no draw from the fill stream; a script holding only other keys still
  // draws it.
  out.fill = scripted && scripted->contains("fill") ? ScriptedOr(scripted, "fill", true)
                                                    : Chance(format + ".fill", sec.Number("fill", 1.0, 0.0, 1.0));
  out.latency = scripted && scripted->contains("latency_ms")
                    ? ScriptedOr(scripted, "latency_ms", 300.0) / 1000.0
                    : DrawLatency(format + ".latency", sec.LatencyOf("latency_ms", services::Latency::Fixed(0.3)));
  if (out.fill && !noFill) return out;
  out.fill = false;
  // The monitor's switch outranks a scripted or configured error, so a switched-off load reports
  // code 3 and never a timeout.
  const std::string error =
      noFill ? std::string("no_fill") : ScriptedOr<std::string>(scripted, "error", sec.Text("error", "no_fill"));
  if (error == "timeout") {
    // Replaces the latency already set above: with the default 8000 the failure arrives after 8
    // seconds, not after the usual 0.3.
    out.latency = sec.Number("timeout_ms", 8000.0, 0.0, 600000.0) / 1000.0;
    out.code = -1;
    out.message = "Request timed out.";
  } else if (error == "network") {
    out.code = 2;
    out.message = "Network error.";
  } else {
    // An error text that is neither "timeout" nor "network" also ends here.
    out.code = 3;
    out.message = "No fill.";
  }
  return out;
}

ShowOutcome SimAdNetwork::DecideShow(const std::string& format) {
  const auto scripted = TakeScripted(format + ".show");
  const services::BehaviourSection sec = Format(format);
  ShowOutcome out;
  // Only the watch time needs setting, since ShowOutcome already starts as not failed, rewarded
  // and not clicked.
  if (AdScreen::Viewing() == AdViewing::Instant) {
    out.watch = 0.0;
    return out;
  }
  out.fail = scripted && scripted->contains("fail")
                 ? ScriptedOr(scripted, "fail", false)
                 : Chance(format + ".show_fail", sec.Number("show_fail", 0.0, 0.0, 1.0));
  const double watchMs = sec.Number("watch_ms", DefaultWatchSeconds(format) * 1000.0, 0.0, 600000.0);
  out.watch = ScriptedOr(scripted, "watch_ms", watchMs) / 1000.0;
  out.reward = scripted && scripted->contains("reward")
                   ? ScriptedOr(scripted, "reward", true)
                   : Chance(format + ".reward", sec.Number("reward", 1.0, 0.0, 1.0));
  out.click = scripted && scripted->contains("click") ? ScriptedOr(scripted, "click", false)
                                                      : Chance(format + ".click", sec.Number("click", 0.0, 0.0, 1.0));
  return out;
}

int SimAdNetwork::Shown(const std::string& kind) const {
  std::lock_guard lock(shownMutex_);
  // Uses find because a const method cannot insert; a kind never shown counts as 0.
  auto it = shown_.find(kind);
  return it == shown_.end() ? 0 : it->second;
}

void SimAdNetwork::CountShown(const std::string& kind) {
  std::lock_guard lock(shownMutex_);
  ++shown_[kind];
}

ViewerTimes SimAdNetwork::ViewerTimesOf(const std::string& format) const {
  const services::BehaviourSection sec = Format(format);
  ViewerTimes times;
  // The default goes in as milliseconds and the result comes out as seconds. With close_after_ms
  // 8000 and no reward_after_ms, a rewarded video gets 8 seconds for both times.
  times.closeAfter = sec.Number("close_after_ms", DefaultCloseAfterSeconds(format) * 1000.0, 0.0, 600000.0) / 1000.0;
  if (format == "rewarded")
    times.rewardAfter = sec.Number("reward_after_ms", times.closeAfter * 1000.0, 0.0, 600000.0) / 1000.0;
  return times;
}

void SimAdNetwork::ShowFullScreen(const std::weak_ptr<SimAdNetwork>& self, FullScreenShow show,
                                  const ShowOutcome& outcome, const std::function<void()>& opening) {
  if (AdScreen::Viewing() == AdViewing::Viewer)
    ShowToViewer(self, std::move(show), opening);
  else
    ShowTimed(show, outcome, opening);
}

void SimAdNetwork::ShowTimed(const FullScreenShow& show, const ShowOutcome& outcome,
                             const std::function<void()>& opening) {
  AdScreen::Put(show.key, show.item);
  if (opening) opening();
  // At watch 0 the click, reward and close all have delay 0, so only the order of these Post calls
  // sets them apart; keep the close last.
  if (outcome.click) Post(outcome.watch / 2.0, show.clickOp, show.fields, show.onClick);
  if (show.onReward && outcome.reward) Post(outcome.watch, show.rewardOp, show.fields, show.onReward);
  // A rewarded video with watch 5 pays and closes at 5 seconds, or closes at 2.5 without paying
  // when `reward` is false.
  const double closeAt = show.onReward && !outcome.reward ? outcome.watch / 2.0 : outcome.watch;
  Post(closeAt, show.closeOp, show.fields, [key = show.key, onClose = show.onClose] {
    AdScreen::Remove(key);
    if (onClose) onClose();
  });
}

void SimAdNetwork::ShowToViewer(const std::weak_ptr<SimAdNetwork>& self, FullScreenShow show,
                                const std::function<void()>& opening) {
  // The item's kind selects the behaviour section, so it must be the format name, such as
  // "rewarded".
  const ViewerTimes times = ViewerTimesOf(show.item.kind);
  show.item.fullScreen = true;
  show.item.closeAfter = times.closeAfter;
  show.item.rewardAfter = show.onReward ? times.rewardAfter : 0.0;
  // Set on the worker when the close runs: the reward, due later on the same worker, then knows.
  auto closed = std::make_shared<std::atomic<bool>>(false);
  auto closing = std::make_shared<std::atomic<bool>>(false);  // a second press posts nothing
  AdControls controls;
  // Holds the network weakly, so a press after the network is gone posts nothing. The show's parts
  // are copied because `show` ends with this call.
  controls.close = [self, closing, closed, key = show.key, op = show.closeOp, fields = show.fields,
                    onClose = show.onClose] {
    // exchange returns the old value, so just the first press gets past, even if two arrive
    // together.
    if (closing->exchange(true)) return;
    if (auto net = self.lock())
      net->Post(0.0, op, fields, [closed, key, onClose] {
        // Set on the worker and not at the press, so a reward that runs before the posted close
        // still counts.
        closed->store(true);
        AdScreen::Remove(key);
        if (onClose) onClose();
      });
  };
  controls.click = [self, op = show.clickOp, fields = show.fields, onClick = show.onClick] {
    if (auto net = self.lock()) net->Post(0.0, op, fields, onClick);
  };
  AdScreen::Put(show.key, show.item, std::move(controls));
  if (opening) opening();
  if (show.onReward)
    // Decided when it falls due: a video closed before then earns nothing, and nothing is
    // recorded as earned.
    PostIf(
        times.rewardAfter, show.rewardOp, show.fields, [closed] { return !closed->load(); },
        [key = show.key, onReward = show.onReward] {
          // The screen shows the reward as earned before onReward runs.
          AdScreen::Modify(key, [](AdOnScreen& item) { item.rewardEarned = true; });
          onReward();
        });
  // By default a rewarded video's reward and close control fall due together, at 15 seconds; the
  // reward is posted first. After an earlier close the item is left alone.
  Post(times.closeAfter, "closable", show.fields, [closed, key = show.key] {
    if (!closed->load()) AdScreen::Modify(key, [](AdOnScreen& item) { item.closable = true; });
  });
}

void SimAdNetwork::SetNoFill(const std::string& format, bool on) {
  {
    // The inner block frees the mutex before the note is recorded.
    std::lock_guard lock(switchMutex_);
    if (on)
      noFill_.insert(format);
    else
      noFill_.erase(format);
  }
  RecordNote("monitorSwitch", {{"noFill", format}, {"on", on}});
}

void SimAdNetwork::SetSwitchedOff(bool off) {
  switchedOff_.store(off);
  RecordNote("monitorSwitch", {{"switchedOff", off}});
}

bool SimAdNetwork::NoFillSwitched(const std::string& format) const {
  // The network-wide switch leaves the per-format set untouched, so turning it off brings the
  // earlier format switches back into force.
  if (switchedOff_.load()) return true;
  std::lock_guard lock(switchMutex_);
  return noFill_.count(format) > 0;
}

double SimAdNetwork::ExpiryOf(const std::string& format) const { return ExpirySeconds(format); }

double SimAdNetwork::ExpirySeconds(const std::string& format) const {
  return Format(format).Number("expiry_s", 3600.0, 0.0, 1e7);
}

}  // namespace sdk::sim
