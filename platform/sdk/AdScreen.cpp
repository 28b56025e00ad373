/*
 * Keeps one process-wide table of the ads showing, with the viewing mode and at most one waiting
 * consent form, all behind a single mutex. Publishers write items and their controls; readers get
 * copies, so nothing they hold points into the table. Presses and form answers take the callback
 * out under the lock and run it after release, so it may call back into this class. The change
 * counter can be polled without the lock to learn whether the items need reading again.
 */
#include "sdk/AdScreen.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace sdk {

namespace {
// Controls sit beside the item, so copies given to readers carry no callbacks and an item can be
// replaced without touching them.
struct Entry {
  AdOnScreen item;
  AdControls controls;
};
struct Screen {
  std::mutex mutex;
  std::map<std::string, Entry> items;
  // Atomic so that Changes() can read it without the mutex. The viewing mode and the form alone do
  // not move it.
  std::atomic<std::uint64_t> changes{0};
  AdViewing viewing = AdViewing::Timed;
  std::optional<ConsentFormOnScreen> form;
  std::function<void(const std::map<int, bool>&)> formAnswer;
};
Screen& TheScreen() {
  static Screen screen;
  return screen;
}
}  // namespace

void AdScreen::Put(const std::string& key, const AdOnScreen& item) {
  std::lock_guard lock(TheScreen().mutex);
  Entry& entry = TheScreen().items[key];
  entry.item = item;
  // The caller's item may carry another key; overwriting it keeps item.key equal to the map key.
  entry.item.key = key;
  ++TheScreen().changes;
}

void AdScreen::Put(const std::string& key, const AdOnScreen& item, AdControls controls) {
  std::lock_guard lock(TheScreen().mutex);
  Entry& entry = TheScreen().items[key];
  entry.item = item;
  entry.item.key = key;
  // Replaces the whole set: a control left empty here also drops the one the key had before.
  entry.controls = std::move(controls);
  ++TheScreen().changes;
}

void AdScreen::Remove(const std::string& key) {
  std::lock_guard lock(TheScreen().mutex);
  // Removing an absent key is not counted, so readers do not refresh for nothing.
  if (TheScreen().items.erase(key) > 0) ++TheScreen().changes;
}

void AdScreen::Modify(const std::string& key, const std::function<void(AdOnScreen&)>& change) {
  std::lock_guard lock(TheScreen().mutex);
  if (auto it = TheScreen().items.find(key); it != TheScreen().items.end()) {
    // Runs under the lock, and std::mutex is not recursive, so the change must not call AdScreen.
    change(it->second.item);
    it->second.item.key = key;
    ++TheScreen().changes;
  }
}

std::vector<AdOnScreen> AdScreen::Current() {
  std::lock_guard lock(TheScreen().mutex);
  std::vector<AdOnScreen> out;
  out.reserve(TheScreen().items.size());
  for (const auto& [k, v] : TheScreen().items) out.push_back(v.item);
  return out;
}

std::uint64_t AdScreen::Changes() { return TheScreen().changes.load(); }

std::optional<AdOnScreen> AdScreen::Find(const std::string& key) {
  std::lock_guard lock(TheScreen().mutex);
  if (auto it = TheScreen().items.find(key); it != TheScreen().items.end()) return it->second.item;
  return std::nullopt;
}

bool AdScreen::FullScreenShowing() {
  std::lock_guard lock(TheScreen().mutex);
  return std::any_of(TheScreen().items.begin(), TheScreen().items.end(),
                     [](const auto& kv) { return kv.second.item.fullScreen; });
}

std::optional<AdOnScreen> AdScreen::FullScreen() {
  std::lock_guard lock(TheScreen().mutex);
  // If several are full-screen, the first in key order is returned.
  for (const auto& [k, v] : TheScreen().items)
    if (v.item.fullScreen) return v.item;
  return std::nullopt;
}

int AdScreen::Visible(const std::string& network, const std::string& kind) {
  std::lock_guard lock(TheScreen().mutex);
  int n = 0;
  for (const auto& [k, v] : TheScreen().items) n += v.item.network == network && v.item.kind == kind ? 1 : 0;
  return n;
}

bool AdScreen::Press(const std::string& key, AdControl control) {
  // A copy, so the action stays alive even if it removes its own entry while running.
  std::function<void()> action;
  {
    std::lock_guard lock(TheScreen().mutex);
    auto it = TheScreen().items.find(key);
    if (it == TheScreen().items.end()) return false;
    const Entry& entry = it->second;
    switch (control) {
      case AdControl::Close:
        // Only Close depends on the item's state; Click and Collapse need just a supplied
        // callback.
        if (!entry.item.closable) return false;
        action = entry.controls.close;
        break;
      case AdControl::Click:
        action = entry.controls.click;
        break;
      case AdControl::Collapse:
        action = entry.controls.collapse;
        break;
    }
  }
  // Outside the lock: the network's control may publish to the screen itself.
  if (!action) return false;
  action();
  return true;
}

void AdScreen::SetViewing(AdViewing viewing) {
  std::lock_guard lock(TheScreen().mutex);
  TheScreen().viewing = viewing;
}

AdViewing AdScreen::Viewing() {
  std::lock_guard lock(TheScreen().mutex);
  return TheScreen().viewing;
}

void AdScreen::ShowConsentForm(const ConsentFormOnScreen& form,
                               std::function<void(const std::map<int, bool>&)> answer) {
  std::lock_guard lock(TheScreen().mutex);
  // Replaces a form still waiting, whose answer callback is then dropped without being called.
  TheScreen().form = form;
  TheScreen().formAnswer = std::move(answer);
}

std::optional<ConsentFormOnScreen> AdScreen::ConsentForm() {
  std::lock_guard lock(TheScreen().mutex);
  return TheScreen().form;
}

bool AdScreen::AnswerConsentForm(const std::map<int, bool>& granted) {
  std::function<void(const std::map<int, bool>&)> answer;
  {
    std::lock_guard lock(TheScreen().mutex);
    if (!TheScreen().form) return false;
    // Taken down before the answer runs, so of two competing callers one answers and the other
    // gets false.
    TheScreen().form.reset();
    answer = std::move(TheScreen().formAnswer);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    TheScreen().formAnswer = nullptr;
  }
  if (answer) answer(granted);
  return true;
}

void AdScreen::Clear() {
  std::lock_guard lock(TheScreen().mutex);
  TheScreen().items.clear();
  ++TheScreen().changes;
  TheScreen().form.reset();
  // The waiting form's callback is discarded, not answered.
  TheScreen().formAnswer = nullptr;
}

void AdScreen::ResetStatics() {
  Clear();
  SetViewing(AdViewing::Timed);
}

const char* ToString(AdViewing viewing) {
  switch (viewing) {
    case AdViewing::Timed:
      return "timed";
    case AdViewing::Viewer:
      return "viewer";
    case AdViewing::Instant:
      return "instant";
  }
  return "timed";
}

// Compares against ToString's own names, so the two cannot drift apart. The match is exact:
// "Timed" gives nullopt.
std::optional<AdViewing> ParseAdViewing(const std::string& text) {
  for (AdViewing v : {AdViewing::Timed, AdViewing::Viewer, AdViewing::Instant})
    if (text == ToString(v)) return v;
  return std::nullopt;
}

}  // namespace sdk
