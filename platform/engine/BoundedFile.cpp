#include "engine/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::optional<std::string> ReadBoundedFile(const std::string& path, std::string* error, std::size_t maxBytes) {
  auto fail = [&](std::string what) -> std::optional<std::string> {
    if (error) *error = std::move(what);
    return std::nullopt;
  };
  // Non-blocking, so opening a FIFO with no writer returns at once; the kind is checked on the
  // descriptor itself, so the file cannot be swapped between the check and the read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
  if (static_cast<std::size_t>(st.st_size) > maxBytes)
    return fail("is larger than " + std::to_string(maxBytes) + " bytes");
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::string("cannot be read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    // The size is checked again while reading: the file may grow after the check.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes)
      return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace engine
