/*
 * Loads the stored installation id if it is well formed, and otherwise creates, saves and returns
 * a new one. A caller gets a usable id in either case, because failures to save are only reported
 * through onError.
 */
#include "sdk/InstallationId.h"

#include <fmt/format.h>

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace sdk {

namespace {

constexpr const char* kFileName = "installation-id";

std::string NewId() {
  std::random_device device;
  std::string id;
  // Each draw gives eight hex digits, zero-padded, so four draws make the 32 that IsInstallationId
  // demands; without padding a small draw would shorten the id.
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", static_cast<std::uint32_t>(device()));
  return id;
}

// Removes the newline written after the id, which would otherwise fail the length check.
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

bool IsInstallationId(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string LoadOrCreateInstallationId(const std::filesystem::path& dataDir,
                                       const std::function<void(const std::string&)>& onError) {
  auto report = [&](const std::string& what) {
    if (onError) onError(what);
  };
  const std::filesystem::path file = dataDir / kFileName;
  std::error_code ec;
  // The error_code overload does not throw; a failed lookup counts as a missing file.
  if (std::filesystem::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string id = Trimmed(text.str());
    if (in && IsInstallationId(id)) return id;
    report(file.string() + ": does not hold an installation id; making a new one");
  }
  std::string id = NewId();
  std::filesystem::create_directories(dataDir, ec);
  // The temporary file sits in the same folder, so the rename need not cross file systems.
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << id << '\n';
    if (!out) {
      report(file.string() + ": cannot be written; the installation id lasts for this run only");
      return id;
    }
  }
  std::filesystem::rename(tmp, file, ec);  // readers never see half an id
  if (ec)
    report(file.string() + ": cannot be written (" + ec.message() + "); the installation id lasts for this run only");
  return id;
}

}  // namespace sdk
