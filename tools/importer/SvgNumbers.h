#pragma once
// Reading numbers the way SVG attributes write them: "-1.5e3", ".5.5" (two numbers), flags
// packed without separators in arcs. Numbers are finite and within ±1e6; anything else is an
// error rather than a coordinate that would overflow later.

#include <optional>
#include <string>
#include <string_view>

namespace importer {

// Coordinates beyond this are a broken export.
inline constexpr double kSvgNumberLimit = 1e6;

class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : text_(text) {}

  // True when only the end is left.
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The next character (AtEnd() must be false).
  char Peek() const { return text_[pos_]; }
  // Consumes and returns the next character (AtEnd() must be false).
  char Take() { return text_[pos_++]; }
  // Skips whitespace.
  void SkipSpaces();
  // Skips whitespace and at most one comma.
  void SkipSeparators();
  // True if a number starts here (sign, digit or point).
  bool IsNumberStart() const;
  // Reads one number; nullopt with Error() set if there is none or it is out of range.
  std::optional<double> Number();
  // Reads an arc flag, a single '0' or '1'.
  std::optional<bool> Flag();
  // Where the scanner stands, counted from 0.
  std::size_t Position() const { return pos_; }
  // The fault of the last failed read.
  const std::string& Error() const { return error_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
};

// Pixels in one of CSS's absolute units (px, in, cm, mm, pt, pc); nullopt for any other.
std::optional<double> AbsoluteUnitInPx(std::string_view unit);

// Reads a length attribute: a number with an optional absolute unit, converted to px. Relative
// units (%, em, vw...) are refused: nullopt with `error` set, as for anything else.
std::optional<double> ParseLength(std::string_view text, std::string* error);

}  // namespace importer
