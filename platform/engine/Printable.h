#pragma once
// Outside text as it may appear in a log or error line: control bytes (NUL, newline, escape ...)
// are written as \xNN, so a value can neither cut a line nor forge another one, and anything past
// `maxBytes` is left out with a note of the full size, so a huge value is not echoed whole.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline std::string Printable(std::string_view text, std::size_t maxBytes = 120) {
  std::size_t shown = text.size();
  if (shown > maxBytes) {
    shown = maxBytes;
    // Never cut a UTF-8 sequence in half: back up to the start of the character.
    while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xc0) == 0x80) --shown;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(shown + 16);
  for (const char c : text.substr(0, shown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace engine
