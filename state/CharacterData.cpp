/*
 * Turns catalogue entries into a JSON array and back. Serialise builds the text and Start streams
 * it to disk, while ReadCatalogue parses a file and accepts only the shape Serialise produces.
 * Reading is all or nothing: the first fault fills the error text and drops the entries gathered
 * so far.
 */
#include "state/CharacterData.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Application.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Printable.h"

namespace {

// Unset becomes JSON null, so it stays distinct from an empty string when read back.
nlohmann::ordered_json OptionalString(const std::optional<std::string>& s) {
  return s ? nlohmann::ordered_json(*s) : nlohmann::ordered_json(nullptr);
}

// The constant false lets a bool reader report and leave in one statement; a null `error` just
// drops the message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// One member of an entry: a string or null; anything else names the entry and the member.
bool ReadMember(const nlohmann::json& entry, const char* member, std::size_t index, const std::string& path,
                std::optional<std::string>& out, std::string* error) {
  // An absent member is a fault, whereas an explicit null is a valid unset value.
  const auto it = entry.find(member);
  if (it == entry.end()) return Fail(error, fmt::format("{}: entry {} has no \"{}\"", path, index, member));
  if (it->is_null()) {
    out.reset();
    return true;
  }
  if (!it->is_string())
    return Fail(error, fmt::format("{}: entry {}: \"{}\" must be a string or null, not {}", path, index, member,
                                   it->type_name()));
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::string CharacterJsonFile::Serialise(const std::vector<CharacterData>& entries) {
  auto array = nlohmann::ordered_json::array();
  for (const auto& e : entries) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["CharacterPath"] = OptionalString(e.CharacterPath);
    object["name"] = OptionalString(e.name);
    array.push_back(std::move(object));
  }
  return array.dump(2);
}

void CharacterJsonFile::Start() {
  const std::string folder =
      streamingAssetsPath.empty() ? engine::Application::persistentDataPath() : streamingAssetsPath;
  const std::string path = folder + "/CharacterData.json";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    engine::Log::Error("cannot write the character catalogue to " + path);
    return;
  }
  out << Serialise(data);
  // Closing flushes the buffered text, so a late write failure shows in the stream state tested
  // next.
  out.close();
  if (!out) engine::Log::Error("writing the character catalogue to " + path + " failed");
}

// An empty result is ambiguous: a file holding [] also gives no entries. Only the error text,
// cleared on entry and filled on failure, tells the two apart.
std::vector<CharacterData> state::ReadCatalogue(const std::string& path, std::string* error) {
  if (error) error->clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(error, path + ": cannot open the file");
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  std::optional<nlohmann::json> parsed = engine::ParseJson(text.str(), &why);
  if (!parsed) {
    Fail(error, fmt::format("{}: {}", path, engine::Printable(why, 200)));
    return {};
  }
  nlohmann::json root = std::move(*parsed);
  if (!root.is_array()) {
    Fail(error, fmt::format("{}: the catalogue must be a JSON array, not {}", path, root.type_name()));
    return {};
  }
  std::vector<CharacterData> entries;
  entries.reserve(root.size());
  // Indices in the messages count from 0.
  for (std::size_t i = 0; i < root.size(); ++i) {
    const auto& item = root[i];
    if (!item.is_object()) {
      Fail(error, fmt::format("{}: entry {} must be an object, not {}", path, i, item.type_name()));
      return {};
    }
    // Checked before the members are read, so a misspelt key is named itself: "Name" in entry 0
    // reports an unknown member "Name", not a missing "name".
    for (const auto& [key, value] : item.items()) {
      if (key != "CharacterPath" && key != "name") {
        Fail(error, fmt::format("{}: entry {} has an unknown member \"{}\"", path, i, key));
        return {};
      }
    }
    CharacterData entry;
    if (!ReadMember(item, "CharacterPath", i, path, entry.CharacterPath, error) ||
        !ReadMember(item, "name", i, path, entry.name, error))
      return {};
    entries.push_back(std::move(entry));
  }
  return entries;
}
