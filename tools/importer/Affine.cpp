/*
 * Composes affine transforms and turns an SVG transform list into a single one. The parser makes
 * one pass over the text, builds a matrix for each name(...) item and multiplies it onto a running
 * result that starts as the identity, so an empty list gives the identity. The first fault ends
 * the parse with no value.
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

// Order matters: Translate(10, 0) * Scale(2, 2) takes x = 1 to 12, the other order to 22.
Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
}

// A mirroring transform has a negative determinant, hence fabs: Scale(2, -8) gives sqrt(16) = 4.
double Affine::MeanScale() const { return std::sqrt(std::fabs(a * d - b * c)); }

std::optional<Affine> ParseTransform(std::string_view text, std::string* error) {
  const auto fail = [&](const std::string& what) -> std::optional<Affine> {
    if (error) *error = fmt::format("transform \"{}\" {}", engine::Printable(text), what);
    return std::nullopt;
  };
  NumberScanner scan(text);
  Affine result;
  scan.SkipSeparators();
  while (!scan.AtEnd()) {
    std::string name;
    while (!scan.AtEnd() && std::isalpha(static_cast<unsigned char>(scan.Peek()))) name += scan.Take();
    scan.SkipSpaces();
    if (name.empty() || scan.AtEnd() || scan.Take() != '(') return fail("is not a transform list");
    std::vector<double> args;
    scan.SkipSeparators();
    while (!scan.AtEnd() && scan.Peek() != ')') {
      const auto v = scan.Number();
      if (!v) return fail(scan.Error().empty() ? "has a bad number" : scan.Error());
      args.push_back(*v);
      scan.SkipSeparators();
    }
    if (scan.AtEnd()) return fail("is missing ')'");
    scan.Take();
    const auto n = args.size();
    const auto arity = [&](std::size_t lo, std::size_t hi) { return n >= lo && n <= hi; };
    Affine t;
    const double toRad = std::numbers::pi / 180.0;
    if (name == "matrix" && n == 6) {
      t = {args[0], args[1], args[2], args[3], args[4], args[5]};
    } else if (name == "translate" && arity(1, 2)) {
      t = Affine::Translate(args[0], n == 2 ? args[1] : 0.0);
    } else if (name == "scale" && arity(1, 2)) {
      t = Affine::Scale(args[0], n == 2 ? args[1] : args[0]);
    } else if (name == "rotate" && (n == 1 || n == 3)) {
      const double r = args[0] * toRad;
      const Affine rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
      // The rightmost factor acts first: the centre moves to the origin, the turn happens there,
      // and the centre moves back.
      t = n == 3 ? Affine::Translate(args[1], args[2]) * rot * Affine::Translate(-args[1], -args[2]) : rot;
    } else if (name == "skewX" && n == 1) {
      t = {1, 0, std::tan(args[0] * toRad), 1, 0, 0};
    } else if (name == "skewY" && n == 1) {
      t = {1, std::tan(args[0] * toRad), 0, 1, 0, 0};
    } else {
      return fail(fmt::format("has {}() with {} argument(s), which is not a transform", name, n));
    }
    result = result * t;
    scan.SkipSeparators();
  }
  // Finite arguments can still overflow when multiplied. One check at the end is enough, because
  // sums and products never make an infinity or NaN finite again.
  for (double v : {result.a, result.b, result.c, result.d, result.e, result.f}) {
    if (!std::isfinite(v)) return fail("is not finite");
  }
  return result;
}

}  // namespace importer
