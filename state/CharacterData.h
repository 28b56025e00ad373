#pragma once
// One catalogue entry: the address of a character's template (without ".prefab") and its name.

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

struct CharacterData {
  std::optional<std::string> CharacterPath;  // unset is written as null in the catalogue file
  std::optional<std::string> name;
};

// Authoring aid: on its first frame writes `data` as indented JSON to
// <streaming assets>/CharacterData.json. The running game never reads the file.
class CharacterJsonFile : public engine::Component {
 public:
  std::vector<CharacterData> data;
  // The streaming-assets folder (set by the program; the data directory by default).
  std::string streamingAssetsPath;

  // The JSON text the file receives.
  static std::string Serialise(const std::vector<CharacterData>& entries);
  void Start() override;
  const char* TypeName() const override { return "CharacterJsonFile"; }
};

namespace state {

// Reads a catalogue file (the same form) back; errors name the file and the fault.
std::vector<CharacterData> ReadCatalogue(const std::string& path, std::string* error);

}  // namespace state
