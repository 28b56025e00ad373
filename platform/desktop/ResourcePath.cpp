/*
 * Checks a resource name, then looks for it folder by folder, so an earlier folder wins over a
 * later one.
 */
#include "desktop/ResourcePath.h"

#include <system_error>

namespace desktop {

bool IsSafeResourceName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  const std::filesystem::path p{std::string(name)};
  // Whole path parts are compared, so "a..b" passes while "a/../b" is refused.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<std::filesystem::path> FindResource(const std::vector<std::string>& dirs, std::string_view name,
                                                  std::span<const std::string_view> extensions) {
  if (!IsSafeResourceName(name)) return std::nullopt;
  const std::string base{name};
  const bool hasExtension = std::filesystem::path(base).has_extension();
  for (const std::string& dir : dirs) {
    if (dir.empty()) continue;
    std::error_code ec;
    // With an error code, a folder that cannot be read counts as having no such file instead of
    // throwing.
    auto exists = [&ec](const std::filesystem::path& p) { return std::filesystem::is_regular_file(p, ec); };
    const std::filesystem::path folder{dir};
    // The name is tried as written first; a name like "coin.v2" can still match with an extension
    // added below.
    if (hasExtension && exists(folder / base)) return folder / base;
    for (std::string_view ext : extensions) {
      const std::filesystem::path candidate = folder / (base + std::string(ext));
      if (exists(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace desktop
