/*
 * Turns transform text into one Affine matrix, and supplies the matrix product that this needs.
 * Both public readers run ParseTransformList, which scans a function name and its arguments,
 * converts their units through InSvgUnits, builds a matrix for that function and multiplies it
 * onto the running result. The css flag decides whether units, one-axis names and "none" are
 * accepted.
 */
#include "importer/Affine.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Printable.h"
#include "importer/SvgNumbers.h"

namespace importer {

// Only the last column adds this transform's own e and f, so order matters: Translate(10, 0) *
// Scale(2, 2) has e = 10, while the reverse order gives e = 20.
Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
}

// A mirroring transform has a negative determinant, so fabs keeps sqrt from returning NaN.
// Scale(4, -1) gives 2.
double Affine::MeanScale() const { return std::sqrt(std::fabs(a * d - b * c)); }

namespace {

// One argument of a transform function: a number and, in CSS, its unit ("" when none).
struct Argument {
  double value = 0.0;
  std::string unit;
};

// The argument in the unit SVG's transform attribute uses: px for lengths, degrees for angles.
// nullopt when CSS gives a unit that does not fit the function (a relative length, a length
// for an angle).
std::optional<double> InSvgUnits(const std::string& function, const Argument& arg) {
  // A bare number passes for every function, in CSS too. For matrix and scale this is the only way
  // through, since any unit on them falls to the final nullopt.
  if (arg.unit.empty()) return arg.value;
  const bool angle = function == "rotate" || function.starts_with("skew");
  const bool length = function.starts_with("translate");
  if (length) {
    if (arg.unit == "px") return arg.value;
    if (const auto px = AbsoluteUnitInPx(arg.unit)) return arg.value * *px;
    return std::nullopt;
  }
  if (angle) {
    if (arg.unit == "deg") return arg.value;
    if (arg.unit == "rad") return arg.value * 180.0 / std::numbers::pi;
    if (arg.unit == "grad") return arg.value * 0.9;
    if (arg.unit == "turn") return arg.value * 360.0;
  }
  return std::nullopt;
}

std::optional<Affine> ParseTransformList(std::string_view text, bool css, std::string* error) {
  const auto fail = [&](const std::string& what) -> std::optional<Affine> {
    if (error) *error = fmt::format("transform \"{}\" {}", engine::Printable(text), what);
    return std::nullopt;
  };
  NumberScanner scan(text);
  Affine result;
  scan.SkipSeparators();
  if (css) {
    std::string_view rest = text;
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
    // Only the whole trimmed text counts as "none"; it yields the identity, as does an empty list.
    if (rest == "none") return result;
  }
  while (!scan.AtEnd()) {
    std::string name;
    while (!scan.AtEnd() && std::isalpha(static_cast<unsigned char>(scan.Peek()))) name += scan.Take();
    scan.SkipSpaces();
    // AtEnd is tested before Take, so nothing is taken past the end of the text.
    if (name.empty() || scan.AtEnd() || scan.Take() != '(') return fail("is not a transform list");
    std::vector<Argument> args;
    scan.SkipSeparators();
    while (!scan.AtEnd() && scan.Peek() != ')') {
      const auto v = scan.Number();
      if (!v) return fail(scan.Error().empty() ? "has a bad number" : scan.Error());
      Argument arg{*v, {}};
      // CSS writes units after its numbers ("80px", "45deg"); SVG's attribute has none.
      while (css && !scan.AtEnd() && std::isalpha(static_cast<unsigned char>(scan.Peek()))) arg.unit += scan.Take();
      args.push_back(std::move(arg));
      scan.SkipSeparators();
    }
    if (scan.AtEnd()) return fail("is missing ')'");
    scan.Take();
    if (css) {
      // The one-axis forms CSS adds, as the SVG functions they stand for.
      if (name == "translateX" || name == "scaleX") {
        // The neutral value is written out because scale with one argument applies it to both
        // axes: scaleX(2) becomes scale(2, 1), and translateX(80px) becomes translate(80px, 0).
        args.push_back({name == "scaleX" ? 1.0 : 0.0, {}});
        name.pop_back();
      } else if (name == "translateY" || name == "scaleY") {
        // Here the neutral x goes in front, so scaleY(3) becomes scale(1, 3).
        args.insert(args.begin(), Argument{name == "scaleY" ? 1.0 : 0.0, {}});
        name.pop_back();
      }
    }
    std::vector<double> values;
    for (const Argument& arg : args) {
      const auto v = InSvgUnits(name, arg);
      if (!v) return fail(fmt::format("gives {}() the unit \"{}\", which is not read there", name, arg.unit));
      values.push_back(*v);
    }
    const auto n = values.size();
    const auto arity = [&](std::size_t lo, std::size_t hi) { return n >= lo && n <= hi; };
    Affine t;
    const double toRad = std::numbers::pi / 180.0;
    // Each branch checks the argument count before it indexes values; a known name with a wrong
    // count ends in the same error as an unknown name.
    if (name == "matrix" && n == 6) {
      t = {values[0], values[1], values[2], values[3], values[4], values[5]};
    } else if (name == "translate" && arity(1, 2)) {
      t = Affine::Translate(values[0], n == 2 ? values[1] : 0.0);
    } else if (name == "scale" && arity(1, 2)) {
      t = Affine::Scale(values[0], n == 2 ? values[1] : values[0]);
    } else if (name == "rotate" && (n == 1 || (n == 3 && !css))) {
      const double r = values[0] * toRad;
      const Affine rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
      // The rightmost factor acts first: it moves the centre to the origin, then the rotation and
      // the move back follow. rotate(90 10 0) leaves (10, 0) in place and takes (20, 0) to (10,
      // 10).
      t = n == 3 ? Affine::Translate(values[1], values[2]) * rot * Affine::Translate(-values[1], -values[2]) : rot;
    } else if (name == "skewX" && n == 1) {
      t = {1, 0, std::tan(values[0] * toRad), 1, 0, 0};
    } else if (name == "skewY" && n == 1) {
      t = {1, std::tan(values[0] * toRad), 0, 1, 0, 0};
    } else {
      return fail(fmt::format("has {}() with {} argument(s), which is not a transform", name, n));
    }
    // Multiplying on the right makes the last function listed act on the point first:
    // "translate(10 0) scale(2)" takes (1, 0) to (12, 0).
    result = result * t;
    scan.SkipSeparators();
  }
  // Finite arguments can still overflow once several functions are multiplied, so the check is
  // made on the product.
  for (double v : {result.a, result.b, result.c, result.d, result.e, result.f}) {
    if (!std::isfinite(v)) return fail("is not finite");
  }
  return result;
}

}  // namespace

std::optional<Affine> ParseTransform(std::string_view text, std::string* error) {
  return ParseTransformList(text, false, error);
}

// A rotate with a centre is refused here, though ParseTransform accepts it.
std::optional<Affine> ParseCssTransform(std::string_view text, std::string* error) {
  return ParseTransformList(text, true, error);
}

}  // namespace importer
