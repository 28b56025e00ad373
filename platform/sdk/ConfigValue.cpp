/*
 * Turns the stored text of a value into a boolean, integer or double on each call, keeping no
 * converted copy. Each reading first settles the empty text, then demands that the whole text be
 * consumed. What does not convert goes to Fail, which throws ConversionError with the text quoted.
 */
#include "sdk/ConfigValue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

namespace sdk {

const char* ToString(ValueSource source) {
  switch (source) {
    case ValueSource::StaticValue:
      return "StaticValue";
    case ValueSource::RemoteValue:
      return "RemoteValue";
    case ValueSource::DefaultValue:
      return "DefaultValue";
  }
  return "Unknown";
}

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

[[noreturn]] void Fail(const std::string& text, const char* what) {
  throw ConversionError("'" + text + "' is not " + what);
}

}  // namespace

bool ConfigValue::BooleanValue() const {
  static constexpr std::array<std::string_view, 6> kTrue{"1", "true", "t", "yes", "y", "on"};
  static constexpr std::array<std::string_view, 7> kFalse{"", "0", "false", "f", "no", "n", "off"};
  const std::string word = Lower(text_);
  if (std::find(kTrue.begin(), kTrue.end(), word) != kTrue.end()) return true;
  if (std::find(kFalse.begin(), kFalse.end(), word) != kFalse.end()) return false;
  // Fail never returns, so no value is needed after it.
  Fail(text_, "a boolean");
}

std::int64_t ConfigValue::LongValue() const {
  if (text_.empty()) return 0;
  std::int64_t value = 0;
  const char* end = text_.data() + text_.size();
  const auto [ptr, ec] = std::from_chars(text_.data(), end, value);
  if (ec == std::errc::result_out_of_range) Fail(text_, "within the 64-bit integer range");
  // Parsing "12abc" succeeds with 12 but stops at 'a'; comparing ptr with end rejects such
  // leftovers.
  if (ec != std::errc() || ptr != end) Fail(text_, "an integer");
  return value;
}

double ConfigValue::DoubleValue() const {
  if (text_.empty()) return 0.0;
  double value = 0.0;
  const char* end = text_.data() + text_.size();
  const auto [ptr, ec] = std::from_chars(text_.data(), end, value);
  // Out of range has no message of its own here: "1e999" is reported as not a number.
  if (ec != std::errc() || ptr != end) Fail(text_, "a number");
  return value;
}

}  // namespace sdk
