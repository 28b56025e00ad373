#include "prefs/PlayerPrefs.h"

#include <memory>

namespace prefs {

namespace {

PreferenceStore* bound = nullptr;

PreferenceStore& Fallback() {
  static const std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
  return *store;
}

}  // namespace

void PlayerPrefs::Bind(PreferenceStore* store) { bound = store; }

PreferenceStore& PlayerPrefs::Store() { return bound != nullptr ? *bound : Fallback(); }

}  // namespace prefs
