#pragma once
// Resolving resource names (sprite textures, sound clips) to files inside the given folders.
// Names come from content files, so a name may never leave its folder.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// Whether a name is a plain relative name: not empty, not absolute, no "..", no backslash or NUL.
bool IsSafeResourceName(std::string_view name);
// The first existing regular file dir/name (when it has an extension) or dir/name + ext, trying the
// folders in order; nullopt for unsafe names or when nothing exists.
std::optional<std::filesystem::path> FindResource(const std::vector<std::string>& dirs, std::string_view name,
                                                  std::span<const std::string_view> extensions);

}  // namespace desktop
