/*
 * Runs structural and playability checks on finished templates and reports the faults as text.
 * CheckTemplateFiles expands its inputs into one list of files, reads each one and passes whatever
 * loads to CheckTemplate. A read error and a check fault land in the same list, so logging and
 * counting treat them alike.
 */
#include "importer/TemplateCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace importer {

namespace {

namespace fs = std::filesystem;

}  // namespace

std::vector<std::string> CheckTemplate(const assets::CharacterAsset& asset, const std::string& sourceName) {
  std::string error;
  // The playability checks index vertices; a structurally broken template stops here.
  if (!assets::ValidateCharacterAsset(asset, sourceName, &error)) return {error};
  return assets::CheckPlayable(asset, sourceName);
}

int CheckTemplateFiles(const std::vector<std::string>& inputs, std::ostream& log) {
  std::vector<std::string> files;
  int failed = 0;
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (fs::is_directory(input, ec)) {
      std::vector<std::string> found;
      for (const fs::directory_entry& entry : fs::directory_iterator(input, ec)) {
        // The match is exact and case-sensitive, and subfolders are not entered.
        if (entry.path().extension() == ".prefab") found.push_back(entry.path().string());
      }
      if (ec) {
        log << fmt::format("error: {}: the folder cannot be read ({})\n", input, ec.message());
        ++failed;
      }
      // Directory iteration has no specified order; sorting keeps the log the same from run to
      // run.
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      files.push_back(input);
    }
  }
  for (const std::string& file : files) {
    std::string error;
    const auto asset = assets::ReadCharacterAsset(file, &error);
    std::vector<std::string> faults = asset ? CheckTemplate(*asset, file) : std::vector<std::string>{error};
    for (const std::string& f : faults) log << "error: " << f << "\n";
    // Counts files, not faults: three faults in one file add 1.
    if (!faults.empty()) ++failed;
  }
  log << fmt::format("checked {}, failed {}\n", files.size(), failed);
  return failed;
}

}  // namespace importer
