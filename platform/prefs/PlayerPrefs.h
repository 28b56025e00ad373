#pragma once
// The game-wide access point to the preference store: static calls that forward to the store the
// app bound at startup. While none is bound they use a private in-memory store, so code and
// tests run without files; nothing written there is ever saved.

#include <string>
#include <string_view>

#include "prefs/PreferenceStore.h"

namespace prefs {

class PlayerPrefs {
 public:
  PlayerPrefs() = delete;

  // Makes the static calls use `store` (nullptr goes back to the in-memory fallback). The caller
  // keeps ownership and must unbind before destroying the store.
  static void Bind(PreferenceStore* store);
  // The store calls go to: the bound one, or the in-memory fallback while unbound.
  static PreferenceStore& Store();

  // Same as PreferenceStore::GetInt on Store().
  static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
  // Same as PreferenceStore::SetInt on Store().
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  // Same as PreferenceStore::GetFloat on Store().
  static float GetFloat(std::string_view key, float def = 0.0f) { return Store().GetFloat(key, def); }
  // Same as PreferenceStore::SetFloat on Store().
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  // Same as PreferenceStore::GetString on Store().
  static std::string GetString(std::string_view key, std::string_view def = {}) { return Store().GetString(key, def); }
  // Same as PreferenceStore::SetString on Store().
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  // Same as PreferenceStore::HasKey on Store().
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  // Same as PreferenceStore::DeleteKey on Store().
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  // Same as PreferenceStore::DeleteAll on Store().
  static void DeleteAll() { Store().DeleteAll(); }
  // Same as PreferenceStore::Save on Store(): commits pending changes now.
  static void Save() { Store().Save(); }
};

}  // namespace prefs
