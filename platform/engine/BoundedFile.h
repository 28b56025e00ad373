#pragma once
// Reading a small file named from outside the program (a command-line option, a document
// address): only a regular file is read, and only up to a cap, so a device such as /dev/zero
// cannot grow the game without end and a FIFO cannot block it forever.

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// The cap the game uses for every such file; the same as for a document fetched over HTTP.
inline constexpr std::size_t kMaxInputFileBytes = 1024 * 1024;

// The whole content of `path`; nullopt and `error` ("cannot be read: ...", "is not a regular
// file", "is larger than 1048576 bytes") otherwise. The error does not repeat the path.
std::optional<std::string> ReadBoundedFile(const std::string& path, std::string* error = nullptr,
                                           std::size_t maxBytes = kMaxInputFileBytes);

}  // namespace engine
