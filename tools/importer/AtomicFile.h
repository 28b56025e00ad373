#pragma once
// Writing an output file so that no reader sees half of it and nothing outside the output folder
// is touched: the bytes go to a fresh temporary file beside the target, created exclusively (an
// existing file or a link planted at that name is never opened, let alone followed), which is
// then renamed over the target. A link at the target's own name is replaced, not followed.

#include <filesystem>
#include <string>
#include <string_view>

namespace importer {

// Writes `bytes` to `target` as above. False with `error` set (naming the target) on failure,
// leaving no temporary file behind.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error);

}  // namespace importer
