#pragma once
// The game's settings file: one JSON object of outgoing addresses, the simulated services'
// behaviour file and the remote-configuration source, every key optional. A missing
// file means the defaults; text that is not JSON, a key of the wrong type or an unusable value
// gives an error line naming the file and the fault, and the default of what was wrong is kept.
// The keys and defaults are documented in docs/settings.md.

#include <filesystem>
#include <functional>
#include <string>

namespace startup {

struct GameSettings {
  // An always-available public page fetched by the connectivity watch.
  std::string checkAddress = "https://www.google.com/generate_204";
  // The store's web address; the app-details page is under it.
  std::string storeWebAddress = "https://play.google.com";
  // Where the feedback e-mail goes.
  std::string feedbackAddress = "feedback@larchway.example";
  // The privacy-policy page.
  std::string privacyPolicyAddress = "https://larchway.example/privacy";
  // The simulated services' behaviour file (relative paths start at the settings file's folder);
  // empty: every service on its defaults. --service-behaviour overrides it.
  std::string serviceBehaviour;
  // Where remote configuration comes from: "off", "file:PATH" (a relative path starts at the
  // settings file's folder) or an http/https address. --remote-config overrides it.
  std::string remoteConfig = "off";
};

using SettingsErrorSink = std::function<void(const std::string&)>;

// Reads the settings at `file`; faults go to `onError` one line each and never throw.
GameSettings LoadGameSettings(const std::filesystem::path& file, const SettingsErrorSink& onError);
// Reads settings from JSON text; `origin` names the source in error lines.
GameSettings ParseGameSettings(const std::string& text, const std::string& origin, const SettingsErrorSink& onError);

}  // namespace startup
