#include "startup/GameSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <system_error>

#include "engine/BoundedFile.h"
#include "engine/JsonText.h"
#include "engine/Printable.h"
#include "sdk/RemoteConfigBackend.h"

namespace startup {

namespace {

bool HasBadCharacter(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return true;  // spaces and control characters
  return false;
}

// A web address the game may hand to the browser or the web layer: http or https, a host, no spaces.
bool IsWebAddress(std::string_view s) {
  for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
    if (s.substr(0, scheme.size()) == scheme) return s.size() > scheme.size() && !HasBadCharacter(s);
  }
  return false;
}

// A bare e-mail address: it is put into a mailto link, so nothing that would start a query.
bool IsMailAddress(std::string_view s) {
  const auto at = s.find('@');
  if (at == std::string_view::npos || at == 0 || at + 1 >= s.size() || s.find('@', at + 1) != std::string_view::npos)
    return false;
  return !HasBadCharacter(s) && s.find_first_of("?&#/:%,;<>\"") == std::string_view::npos;
}

// A file path: not empty, no control characters (spaces are fine in file names).
bool IsFilePath(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// A remote-configuration source: off, file:PATH or an http/https address.
bool IsRemoteConfigChoice(std::string_view s) { return sdk::IsBackendChoice(std::string(s), nullptr) && IsFilePath(s); }

struct Field {
  const char* key;
  std::string GameSettings::*member;
  bool (*valid)(std::string_view);
  const char* expected;
};

constexpr Field kFields[] = {
    {"checkAddress", &GameSettings::checkAddress, &IsWebAddress, "an http or https address"},
    {"storeWebAddress", &GameSettings::storeWebAddress, &IsWebAddress, "an http or https address"},
    {"feedbackAddress", &GameSettings::feedbackAddress, &IsMailAddress, "an e-mail address"},
    {"privacyPolicyAddress", &GameSettings::privacyPolicyAddress, &IsWebAddress, "an http or https address"},
    {"serviceBehaviour", &GameSettings::serviceBehaviour, &IsFilePath, "a file path"},
    {"remoteConfig", &GameSettings::remoteConfig, &IsRemoteConfigChoice, "off, file:PATH or an http or https address"},
};

}  // namespace

GameSettings ParseGameSettings(const std::string& text, const std::string& origin, const SettingsErrorSink& onError) {
  GameSettings settings;
  // Every echo of the file's text goes through Printable; the origin is a path we were given.
  auto fail = [&](const std::string& what) {
    if (onError) onError("settings " + engine::Printable(origin, 400) + ": " + what);
  };
  std::string why;
  const std::optional<nlohmann::json> parsed = engine::ParseJson(text, &why);
  if (!parsed) {
    fail(engine::Printable(why, 200) + "; using the defaults");
    return settings;
  }
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object()) {
    fail(std::string("expected a JSON object, found ") + doc.type_name() + "; using the defaults");
    return settings;
  }
  for (const auto& [key, value] : doc.items()) {
    const Field* field = nullptr;
    for (const Field& f : kFields)
      if (key == f.key) field = &f;
    if (!field) {
      fail("unknown key \"" + engine::Printable(key) + "\" ignored");
      continue;
    }
    std::string& target = settings.*(field->member);
    if (!value.is_string()) {
      fail("\"" + key + "\" must be a string, found " + value.type_name() + "; keeping \"" + target + "\"");
      continue;
    }
    const std::string s = value.get<std::string>();
    if (!field->valid(s)) {
      fail("\"" + key + "\" must be " + field->expected + ", found \"" + engine::Printable(s) + "\"; keeping \"" +
           target + "\"");
      continue;
    }
    target = s;
  }
  return settings;
}

GameSettings LoadGameSettings(const std::filesystem::path& file, const SettingsErrorSink& onError) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return GameSettings{};  // no file: the defaults, silently
  std::string why;
  const std::optional<std::string> text = engine::ReadBoundedFile(file.string(), &why);
  if (!text) {
    if (onError) onError("settings " + file.string() + ": " + why + "; using the defaults");
    return GameSettings{};
  }
  return ParseGameSettings(*text, file.string(), onError);
}

}  // namespace startup
