#pragma once
// One Remote Config value as the SDK hands it out: the text it holds and where it came from, with
// typed readings. Remote values are text on the wire; each reading converts the whole text and
// throws ConversionError when it cannot (an empty text reads as 0 or false).

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sdk {

// Where a value came from; the numbers are part of the interface (callers convert by number).
enum class ValueSource { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };

const char* ToString(ValueSource source);

class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

  // "1", "true", "t", "yes", "y", "on" read as true; "0", "false", "f", "no", "n", "off" and ""
  // as false (letters in any case); anything else throws.
  bool BooleanValue() const;
  // A decimal integer with an optional minus sign, the whole text; throws on anything else or
  // outside the 64-bit range.
  std::int64_t LongValue() const;
  // A decimal number, the whole text; throws on anything else.
  double DoubleValue() const;
  const std::string& StringValue() const { return text_; }
  ValueSource Source() const { return source_; }

 private:
  std::string text_;
  ValueSource source_ = ValueSource::StaticValue;
};

}  // namespace sdk
