#pragma once
// The installation id: a random id the remote-configuration service knows this installation by.
// It is kept in its own file in the data folder, beside the preference store and not in it (as a
// real SDK keeps its own), so resetting the player's progress keeps the device's A/B assignment.

#include <filesystem>
#include <functional>
#include <string>

namespace sdk {

// Reads <dataDir>/installation-id, or makes and writes a new id when the file is missing or does
// not hold one (32 lowercase hex digits). Faults go to `onError`; when the file cannot be written
// the id still serves this run.
std::string LoadOrCreateInstallationId(const std::filesystem::path& dataDir,
                                       const std::function<void(const std::string&)>& onError);

// True for a well-formed id.
bool IsInstallationId(const std::string& text);

}  // namespace sdk
