/*
 * Checks an address and hands it to an opener program as a single argument. A true result means
 * only that the program was started; its exit status is not reported.
 */
#include "desktop/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace desktop {

namespace {
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

bool IsOpenableUrl(const std::string& url) {
  std::string lower(url.substr(0, 8));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool scheme = StartsWith(lower, "http://") || StartsWith(lower, "https://") || StartsWith(lower, "mailto:");
  if (!scheme) return false;
  // The cast keeps UTF-8 bytes from 0x80 up from comparing as negative where char is signed.
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool OpenUrlWithSystem(const std::string& url, std::string* error, const std::string& opener) {
  if (!IsOpenableUrl(url)) {
    if (error) *error = "refused to open '" + url + "': only http, https and mailto addresses are opened";
    return false;
  }
  // argv needs writable char pointers, so both strings are copied and must outlive the spawn call.
  std::string program = opener;
  std::string argument = url;
  std::vector<char*> argv{program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, hence strerror(rc) and not errno.
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    if (error) *error = "cannot start " + opener + ": " + std::strerror(rc);
    return false;
  }
  // Reap the opener in the background so it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; other errors end it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace desktop
