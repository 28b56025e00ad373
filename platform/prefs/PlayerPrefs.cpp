/*
 * Chooses the store afresh at each call, so a Bind takes effect from the next one.
 */
#include "prefs/PlayerPrefs.h"

#include <memory>

#include "engine/MainThread.h"

namespace prefs {

namespace {

PreferenceStore* bound = nullptr;

PreferenceStore& Fallback() {
  // Created on first use and kept, so its values reappear after unbinding.
  static const std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
  return *store;
}

}  // namespace

void PlayerPrefs::Bind(PreferenceStore* store) { bound = store; }

PreferenceStore& PlayerPrefs::Store() {
  TP_MAIN_THREAD_ONLY("the preference store");
  return bound != nullptr ? *bound : Fallback();
}

}  // namespace prefs
