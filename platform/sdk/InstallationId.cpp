#include "sdk/InstallationId.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <system_error>

#include "engine/BoundedFile.h"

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
  if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found) {
    const std::optional<std::string> text = engine::ReadBoundedFile(file.string(), nullptr, 4096);
    std::string id = text ? Trimmed(*text) : std::string();
    if (IsInstallationId(id)) return id;
    report(file.string() + ": does not hold an installation id; making a new one");
  }
  std::string id = NewId();
  std::filesystem::create_directories(dataDir, ec);
  // Written under a fresh name that nothing else can hold (created exclusively, so a link left
  // in the folder is never written through), then renamed over the id: readers never see half
  // an id, and a link at the id's own name is replaced, not followed.
  std::string tmp = file.string() + ".XXXXXX";
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    report(file.string() + ": cannot be written; the installation id lasts for this run only");
    return id;
  }
  const std::string line = id + "\n";
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    std::filesystem::remove(tmp, ec);
    report(file.string() + ": cannot be written; the installation id lasts for this run only");
    return id;
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    report(file.string() + ": cannot be written (" + ec.message() + "); the installation id lasts for this run only");
    std::filesystem::remove(tmp, ec);
  }
  return id;
}

}  // namespace sdk
