/*
 * Chooses where pictures are kept, turns a title into a usable file stem and claims a name nothing
 * else holds. CreateFreshFile and MoveToFreshName both clean the stem, then walk the same numbered
 * candidates until the system grants one. Testing a name and taking it are one system call, so two
 * programs saving at once cannot end up with the same file. Only a taken name moves the search on;
 * another error ends it with its reason.
 */
#include "app/PictureFiles.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace keepsakes {

namespace {
// Counted in bytes, not characters, and without the number and extension that Candidate adds.
constexpr std::size_t kMaxStemBytes = 80;
constexpr int kMaxTries = 10000;

bool IsUtf8Continuation(unsigned char c) { return (c & 0xC0u) == 0x80u; }

// The n-th name tried for a file: "<stem>.<extension>", then "<stem> (n).<extension>".
std::filesystem::path Candidate(const std::filesystem::path& folder, const std::string& safe, int n,
                                const std::string& extension) {
  return folder / (n == 1 ? fmt::format("{}.{}", safe, extension) : fmt::format("{} ({}).{}", safe, n, extension));
}

// Renames without replacing: 0, or the errno. A file system that cannot rename so gets a hard
// link and the old name dropped, which replaces nothing either.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two mean the file system or the kernel lacks the no-replace rename, so the link is
  // tried. Others, EEXIST included, go back to the caller, which takes EEXIST as "try the next
  // number".
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // link() also fails with EEXIST on a taken name, so both ways report a collision alike.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}
}  // namespace

std::filesystem::path PicturesFolder(const std::string& chosen, std::string* error) {
  if (!chosen.empty()) return chosen;
  // A relative path is passed over, as if the variable were not set, and HOME is tried next.
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "Trace & Paint";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::filesystem::path(home) / "Pictures" / "Trace & Paint";
  if (error) *error = "no pictures folder: neither XDG_PICTURES_DIR nor HOME is set (use --pictures-dir)";
  return {};
}

std::string SafeFileStem(std::string_view name) {
  std::string out;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    char put = ch;
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 names whole.
    if (c < 0x20u || c == 0x7Fu || ch == '/' || ch == '\\') put = '_';
    // For example "..a...b" becomes "a.b".
    if (put == '.' && (out.empty() || out.back() == '.')) continue;  // not hidden, no ".."
    if (put == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(put);
  }
  if (out.size() > kMaxStemBytes) {
    // out[cut] is the first byte to be dropped. If a two-byte character sits at bytes 79 and 80,
    // byte 80 is a continuation, so cut steps back to 79 and the character goes whole.
    std::size_t cut = kMaxStemBytes;
    while (cut > 0 && IsUtf8Continuation(static_cast<unsigned char>(out[cut]))) --cut;
    out.resize(cut);
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  // The trim comes after the cut because cutting can leave a space or dot at the end.
  return out.empty() ? "Picture" : out;
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

int CreateFreshFile(const std::filesystem::path& folder, const std::string& stem, const std::string& extension,
                    std::filesystem::path* path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    if (error) *error = "cannot make '" + folder.string() + "': " + ec.message();
    return -1;
  }
  const std::string safe = SafeFileStem(stem);
  for (int n = 1; n <= kMaxTries; ++n) {
    const std::filesystem::path candidate = Candidate(folder, safe, n, extension);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) {
      if (path) *path = candidate;
      // The caller owns the descriptor and has to close it.
      return fd;
    }
    if (errno != EEXIST) {
      if (error) *error = "cannot write '" + candidate.string() + "': " + std::strerror(errno);
      return -1;
    }
  }
  if (error) *error = "too many pictures named '" + safe + "' in '" + folder.string() + "'";
  return -1;
}

bool MoveToFreshName(const std::filesystem::path& from, const std::filesystem::path& folder, const std::string& stem,
                     const std::string& extension, std::filesystem::path* path, std::string* error) {
  const std::string safe = SafeFileStem(stem);
  for (int n = 1; n <= kMaxTries; ++n) {
    const std::filesystem::path candidate = Candidate(folder, safe, n, extension);
    // The folder is not made here, so a missing one fails on the first try. Neither rename nor
    // link crosses file systems, so `from` must be on the folder's own.
    const int failed = RenameNoReplace(from, candidate);
    if (failed == 0) {
      if (path) *path = candidate;
      return true;
    }
    if (failed != EEXIST) {
      if (error) *error = "cannot write '" + candidate.string() + "': " + std::strerror(failed);
      return false;
    }
  }
  if (error) *error = "too many pictures named '" + safe + "' in '" + folder.string() + "'";
  return false;
}

}  // namespace keepsakes
