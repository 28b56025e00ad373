/*
 * Trims the text and settles a leading plus itself, because std::from_chars accepts neither white
 * space nor a plus, then leaves minus sign, digits and range to it.
 */
#include "remoteconfig/VariantNumber.h"

#include <charconv>

namespace remoteconfig {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

std::optional<int> ParseVariantNumber(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;  // "+-1"
  }
  if (text.empty()) return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Both tests are needed: "2.5" yields 2 but stops at the dot, while "3000000000" reports a range
  // error.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace remoteconfig
