#pragma once
// A 2D point and an affine transform as SVG writes them (matrix(a b c d e f)), with the reader of
// the `transform` attribute.

#include <optional>
#include <string>
#include <string_view>

namespace importer {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

  // The point under this transform.
  Point Apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // This transform after `inner`: (this * inner)(p) = this(inner(p)).
  Affine operator*(const Affine& inner) const;
  // How much the transform scales lengths on average (sqrt of the area factor): stroke widths
  // follow it.
  double MeanScale() const;

  static Affine Translate(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
  static Affine Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
};

// Reads a transform list ("translate(10 20) rotate(45)"); nullopt with `error` set when it does
// not parse.
std::optional<Affine> ParseTransform(std::string_view text, std::string* error);

// Reads the CSS `transform` property: the same functions with units on their numbers ("80px",
// "45deg", absolute lengths), translateX/Y and scaleX/Y, and "none".
std::optional<Affine> ParseCssTransform(std::string_view text, std::string* error);

}  // namespace importer
