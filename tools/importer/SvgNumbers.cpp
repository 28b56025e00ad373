/*
 * Reads numbers, arc flags and lengths from the text of SVG attributes. A NumberScanner moves a
 * position through the text; a failed read leaves the position where it was and stores an error
 * worded to follow the name of the value. ParseLength runs one scan and turns the rest of the
 * text, if it is an absolute unit, into a factor to px.
 */
#include "importer/SvgNumbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>

#include "engine/Printable.h"

namespace importer {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

void NumberScanner::SkipSpaces() {
  while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek()))) ++pos_;
}

// Takes at most one comma, so in "1,,2" the second comma remains and the next Number fails on it.
void NumberScanner::SkipSeparators() {
  SkipSpaces();
  if (!AtEnd() && Peek() == ',') {
    ++pos_;
    SkipSpaces();
  }
}

bool NumberScanner::IsNumberStart() const {
  if (AtEnd()) return false;
  const char c = Peek();
  return IsDigit(c) || c == '-' || c == '+' || c == '.';
}

std::optional<double> NumberScanner::Number() {
  const std::size_t start = pos_;
  // Looks ahead with i and moves pos_ on success alone. A number ends where it can no longer
  // continue, so "10-20" reads as 10 and -20, and "1.5.5" as 1.5 and .5.
  std::size_t i = pos_;
  const auto fail = [&](const std::string& what) -> std::optional<double> {
    error_ = what;
    return std::nullopt;
  };
  if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
  // Counts digits on both sides of the point, so ".5" and "5." are numbers but "." and "-" are
  // not.
  std::size_t digits = 0;
  while (i < text_.size() && IsDigit(text_[i])) ++i, ++digits;
  if (i < text_.size() && text_[i] == '.') {
    ++i;
    while (i < text_.size() && IsDigit(text_[i])) ++i, ++digits;
  }
  if (digits == 0) {
    return fail(AtEnd() ? "ends where a number is expected"
                        : fmt::format("has '{}' at {} where a number is expected", text_[start], start));
  }
  // An exponent only when digits follow, so "1e" leaves the 'e' for the caller to reject.
  if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
    // Looks past the 'e' before accepting it, so "2em" ends after the 2 and keeps its unit.
    std::size_t j = i + 1;
    if (j < text_.size() && (text_[j] == '+' || text_[j] == '-')) ++j;
    if (j < text_.size() && IsDigit(text_[j])) {
      while (j < text_.size() && IsDigit(text_[j])) ++j;
      i = j;
    }
  }
  // from_chars rejects a leading '+'.
  const std::size_t from = text_[start] == '+' ? start + 1 : start;
  double v = 0.0;
  const auto [end, ec] = std::from_chars(text_.data() + from, text_.data() + i, v);
  const std::string_view spelled = text_.substr(start, i - start);
  if (ec == std::errc::result_out_of_range ||
      (ec == std::errc() && (!std::isfinite(v) || std::fabs(v) > kSvgNumberLimit))) {
    return fail(fmt::format("has the number {} out of range (limit ±1e6)", spelled));
  }
  if (ec != std::errc() || end != text_.data() + i)
    return fail(fmt::format("has the bad number \"{}\"", engine::Printable(spelled)));
  pos_ = i;
  return v;
}

std::optional<bool> NumberScanner::Flag() {
  if (AtEnd() || (Peek() != '0' && Peek() != '1')) {
    error_ = AtEnd() ? "ends where an arc flag is expected"
                     : fmt::format("has '{}' at {} where an arc flag (0 or 1) is expected", Peek(), pos_);
    return std::nullopt;
  }
  // One character decides, so flags written without separators, as in "01", read as two flags.
  return Take() == '1';
}

std::optional<double> AbsoluteUnitInPx(std::string_view unit) {
  // CSS fixes 96 px to the inch.
  if (unit == "px") return 1.0;
  if (unit == "in") return 96.0;
  if (unit == "cm") return 96.0 / 2.54;
  if (unit == "mm") return 96.0 / 25.4;
  // A point is 1/72 inch, so 72pt gives 96 px.
  if (unit == "pt") return 96.0 / 72.0;
  if (unit == "pc") return 16.0;
  return std::nullopt;
}

std::optional<double> ParseLength(std::string_view text, std::string* error) {
  NumberScanner scan(text);
  scan.SkipSpaces();
  const auto v = scan.Number();
  if (!v) {
    if (error) *error = fmt::format("\"{}\" {}", engine::Printable(text), scan.Error());
    return std::nullopt;
  }
  // Trimmed at the end alone: "10mm " is 37.8 px, while "10 mm" keeps the space before its unit
  // and is refused.
  std::string rest(text.substr(scan.Position()));
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
  if (rest.empty()) return v;
  if (const auto px = AbsoluteUnitInPx(rest)) return *v * *px;
  if (error) {
    // Relative units fail like unknown ones; the list just selects the more helpful message.
    static constexpr std::string_view kRelative[] = {"%", "em", "ex", "rem", "ch", "vw", "vh", "vmin", "vmax"};
    const bool relative = std::find(std::begin(kRelative), std::end(kRelative), rest) != std::end(kRelative);
    *error = relative
                 ? fmt::format(
                       "\"{}\" is relative (\"{}\"), which the importer cannot resolve; give px or an "
                       "absolute unit (mm, cm, in, pt, pc)",
                       engine::Printable(text), engine::Printable(rest))
                 : fmt::format("\"{}\" has the unit \"{}\"; only plain numbers, px, mm, cm, in, pt and pc are read",
                               engine::Printable(text), engine::Printable(rest));
  }
  return std::nullopt;
}

}  // namespace importer
