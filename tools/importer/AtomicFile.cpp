#include "importer/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace importer {

namespace fs = std::filesystem;

bool WriteFileAtomically(const fs::path& target, std::string_view bytes, std::string* error) {
  const auto fail = [&](const std::string& what) {
    if (error) *error = fmt::format("{} cannot be written ({})", target.string(), what);
    return false;
  };
  // mkstemp opens with O_CREAT | O_EXCL, so it makes a new file or fails: never through a link.
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) return fail(std::strerror(errno));
  // Readable like any file the user makes (mkstemp's own mode is owner-only).
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string what = std::strerror(errno);
      close(fd);
      unlink(temp.c_str());
      return fail(what);
    }
    written += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) {
    const std::string what = std::strerror(errno);
    unlink(temp.c_str());
    return fail(what);
  }
  // rename() replaces whatever is at the target, a link included, without following it.
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    const std::string what = std::strerror(errno);
    unlink(temp.c_str());
    return fail(what);
  }
  return true;
}

}  // namespace importer
