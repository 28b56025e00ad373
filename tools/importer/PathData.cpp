/*
 * Turns path data, rectangles and ellipses into contours of lines and cubics, and contours into
 * point lists. The parser loops over a scanner: it reads a command or keeps the previous one,
 * reads one group of arguments, then draws that group, with a pen carrying the position and the
 * last control point from group to group. Quadratics and arcs become cubics as they are drawn, so
 * flattening has just two kinds of segment to handle. A segment stores no start point; it begins
 * where the one before it ended, which makes the order of segments essential.
 */
#include "importer/PathData.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

#include "importer/SvgNumbers.h"

namespace importer {

namespace {

constexpr double kPi = std::numbers::pi;

Point Lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

PathSegment Line(Point end) { return {false, {}, {}, end}; }
PathSegment Cubic(Point c1, Point c2, Point end) { return {true, c1, c2, end}; }

// A quadratic Bézier is exactly the cubic with control points two thirds along to its control.
PathSegment QuadAsCubic(Point from, Point q, Point end) {
  return Cubic(Lerp(from, q, 2.0 / 3.0), Lerp(end, q, 2.0 / 3.0), end);
}

// An elliptical arc from the endpoint form, as cubics of at most a quarter turn each.
void AppendArc(std::vector<PathSegment>& out, Point from, double rx, double ry, double angleDeg, bool largeArc,
               bool sweep, Point to) {
  // Equal endpoints do not fix a centre, so nothing is drawn; a full ellipse therefore takes two
  // arcs, as in EllipseContour.
  if (from.x == to.x && from.y == to.y) return;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  // A flat ellipse becomes a straight line, which also keeps the divisions by the radii below from
  // dividing by zero.
  if (rx == 0.0 || ry == 0.0) {
    out.push_back(Line(to));
    return;
  }
  const double phi = angleDeg * kPi / 180.0;
  const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  const double dx = (from.x - to.x) / 2.0, dy = (from.y - to.y) / 2.0;
  // Half the chord, turned into the ellipse's own axes with the chord's midpoint as origin: the
  // start is (x1, y1) and the end (-x1, -y1).
  const double x1 = cosPhi * dx + sinPhi * dy, y1 = -sinPhi * dx + cosPhi * dy;
  // Radii too small to reach are scaled up until they just do.
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  // With both radii 1 and a chord from (0, 0) to (4, 0), lambda is 4, so the radii become 2 and
  // the centre falls on the chord's midpoint.
  if (lambda > 1.0) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // After scaling up, num should be zero but may round to just below it, so it is clamped before
  // the root.
  double coef = den > 0.0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
  // Two ellipses of this size pass through both points; the flags choose between their centres.
  // From (0, 0) to (5, 5) with radius 5, small arc and sweep set, coef stays 1 and the centre is
  // (0, 5).
  if (largeArc == sweep) coef = -coef;
  const double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
  const double cx = cosPhi * cxp - sinPhi * cyp + (from.x + to.x) / 2.0;
  const double cy = sinPhi * cxp + cosPhi * cyp + (from.y + to.y) / 2.0;
  const auto angle = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  const double theta1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
  // The angle comes back between minus and plus half a turn; the next two lines add or remove a
  // full turn so that its sign agrees with the sweep flag.
  double delta = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
  if (!sweep && delta > 0) delta -= 2 * kPi;
  if (sweep && delta < 0) delta += 2 * kPi;

  // The small slack keeps a quarter turn that rounds slightly high from being cut in two; a half
  // turn gives two pieces.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (kPi / 2.0) - 1e-9)));
  const double step = delta / pieces;
  // Handle length as a fraction of the derivative, about 0.5523 for a quarter turn. It takes the
  // sign of step, so backward arcs get handles pointing the right way.
  const double k = 4.0 / 3.0 * std::tan(step / 4.0);
  const auto onEllipse = [&](double t) {
    return Point{cx + rx * std::cos(t) * cosPhi - ry * std::sin(t) * sinPhi,
                 cy + rx * std::cos(t) * sinPhi + ry * std::sin(t) * cosPhi};
  };
  const auto derivative = [&](double t) {
    return Point{-rx * std::sin(t) * cosPhi - ry * std::cos(t) * sinPhi,
                 -rx * std::sin(t) * sinPhi + ry * std::cos(t) * cosPhi};
  };
  for (int i = 0; i < pieces; ++i) {
    const double t0 = theta1 + step * i, t1 = t0 + step;
    const Point p0 = onEllipse(t0), d0 = derivative(t0), d1 = derivative(t1);
    // The last piece ends on the given endpoint itself, not a computed one, so rounding leaves no
    // gap before the next segment.
    const Point p1 = i + 1 == pieces ? to : onEllipse(t1);
    out.push_back(Cubic({p0.x + k * d0.x, p0.y + k * d0.y}, {p1.x - k * d1.x, p1.y - k * d1.y}, p1));
  }
}

// Zero stands for both 'z' and unknown letters; ReadCommand tells them apart.
int ArgumentCount(char command) {
  switch (std::tolower(static_cast<unsigned char>(command))) {
    case 'm':
    case 'l':
    case 't':
      return 2;
    case 'h':
    case 'v':
      return 1;
    case 'c':
      return 6;
    case 's':
    case 'q':
      return 4;
    case 'a':
      return 7;
    default:
      return 0;
  }
}

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Where drawing stands between commands.
struct Pen {
  Point current, subpathStart;
  Point lastControl;  // the reflected control for S/T
  char previous = 0;  // the last command drawn, in lower case
};

using Arguments = std::array<double, 7>;

// Takes the next command letter, or checks that the numbers ahead may repeat `command`. Returns
// what is wrong when the data cannot go on.
std::optional<std::string> ReadCommand(NumberScanner& scan, char& command) {
  if (std::isalpha(static_cast<unsigned char>(scan.Peek()))) {
    command = scan.Take();
    if (ArgumentCount(command) == 0 && Lower(command) != 'z') {
      return fmt::format("has the unknown command '{}' at {}", command, scan.Position() - 1);
    }
  } else if (command == 0) {
    return "does not start with a moveto";
  } else if (!scan.IsNumberStart()) {
    return fmt::format("has '{}' at {} where a number or command is expected", scan.Peek(), scan.Position());
  } else if (Lower(command) == 'z') {
    // 'z' consumes no numbers, so accepting one here would leave ParsePathData looping at the same
    // place.
    return fmt::format("has a number after 'z' at {}", scan.Position());
  }
  return std::nullopt;
}

// Reads one group of the command's arguments; an arc's two flags may run into the next number, so
// they are read as flags. Returns what is wrong when a number is missing.
std::optional<std::string> ReadArguments(NumberScanner& scan, char command, Arguments& a) {
  const bool arc = Lower(command) == 'a';
  const int count = ArgumentCount(command);
  for (int i = 0; i < count; ++i) {
    scan.SkipSeparators();
    // In "a5 5 0 0110 0" the flags are 0 and 1, and the endpoint is (10, 0).
    if (arc && (i == 3 || i == 4)) {
      const auto flag = scan.Flag();
      if (!flag) return scan.Error();
      a[i] = *flag ? 1.0 : 0.0;
    } else {
      const auto v = scan.Number();
      if (!v) return scan.Error();
      a[i] = *v;
    }
  }
  return std::nullopt;
}

// Draws one argument group into the last contour (a moveto opens a new one) and moves the pen.
// Returns the command that further groups repeat: after a moveto they are linetos.
char DrawCommand(char command, const Arguments& a, Pen& pen, std::vector<Contour>& contours) {
  const char lower = Lower(command);
  const bool relative = command == lower;
  // Taken once before the pen moves, so each point of a relative group is measured from where the
  // group began, not from the point before it.
  const double ox = relative ? pen.current.x : 0.0, oy = relative ? pen.current.y : 0.0;
  const auto at = [&](int i) { return Point{a[i] + ox, a[i + 1] + oy}; };
  // The new contour must be added before the reference below is taken, since growing the vector
  // could invalidate it. Other commands rely on the caller to have opened a contour.
  if (lower == 'm') contours.push_back({at(0), {}, false});
  std::vector<PathSegment>& segments = contours.back().segments;
  const bool smoothAfterCubic = pen.previous == 'c' || pen.previous == 's';
  const bool smoothAfterQuad = pen.previous == 'q' || pen.previous == 't';
  // The last control point mirrored through the pen: with the pen at (10, 0) and control (8, 4) it
  // is (12, -4).
  const Point reflected{2 * pen.current.x - pen.lastControl.x, 2 * pen.current.y - pen.lastControl.y};
  char next = command;
  switch (lower) {
    case 'm':
      pen.current = pen.subpathStart = at(0);
      // "m1 1 2 2" thus moves to (1, 1) and then draws a line to (3, 3).
      next = relative ? 'l' : 'L';
      pen.lastControl = pen.current;
      break;
    case 'l':
      pen.current = at(0);
      segments.push_back(Line(pen.current));
      break;
    case 'h':
      pen.current = {a[0] + ox, pen.current.y};
      segments.push_back(Line(pen.current));
      break;
    case 'v':
      pen.current = {pen.current.x, a[0] + oy};
      segments.push_back(Line(pen.current));
      break;
    case 'c':
      segments.push_back(Cubic(at(0), at(2), at(4)));
      pen.lastControl = at(2);
      pen.current = at(4);
      break;
    case 's': {
      // Without a cubic just before, there is nothing to mirror and the first control point is the
      // pen's position.
      const Point c1 = smoothAfterCubic ? reflected : pen.current;
      segments.push_back(Cubic(c1, at(0), at(2)));
      pen.lastControl = at(0);
      pen.current = at(2);
      break;
    }
    case 'q':
      segments.push_back(QuadAsCubic(pen.current, at(0), at(2)));
      pen.lastControl = at(0);
      pen.current = at(2);
      break;
    case 't': {
      const Point q = smoothAfterQuad ? reflected : pen.current;
      segments.push_back(QuadAsCubic(pen.current, q, at(0)));
      // The derived control is stored, so a run of T commands keeps mirroring from one to the
      // next.
      pen.lastControl = q;
      pen.current = at(0);
      break;
    }
    case 'a': {
      // Only the endpoint is offset for a relative arc; radii, angle and flags are used as read.
      const Point to = at(5);
      AppendArc(segments, pen.current, a[0], a[1], a[2], a[3] != 0.0, a[4] != 0.0, to);
      pen.current = to;
      break;
    }
    default:
      break;
  }
  pen.previous = lower;
  if (lower != 'c' && lower != 's' && lower != 'q' && lower != 't') pen.lastControl = pen.current;
  return next;
}

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Distance of p from the line through a and b (from a when they coincide).
double DistanceFromLine(Point p, Point a, Point b) {
  const double len = Distance(a, b);
  // Needed for a curve that returns to its start: the chord has no direction, but the loop must
  // still be split.
  if (len < 1e-12) return Distance(p, a);
  return std::fabs((b.x - a.x) * (a.y - p.y) - (a.x - p.x) * (b.y - a.y)) / len;
}

// Appends the curve's points after p0, which the caller has already stored. The curve stays within
// the hull of its control points, so their distance from the chord's line bounds its own.
// Otherwise it is halved: (0, 0), (0, 4), (4, 4), (4, 0) splits at (2, 3). The depth limit caps
// one curve at 65536 points.
void FlattenCubic(Point p0, Point p1, Point p2, Point p3, double tolerance, int depth, std::vector<Point>& out) {
  const double flatness = std::max(DistanceFromLine(p1, p0, p3), DistanceFromLine(p2, p0, p3));
  if (flatness <= tolerance || depth >= 16) {
    out.push_back(p3);
    return;
  }
  const Point p01 = Lerp(p0, p1, 0.5), p12 = Lerp(p1, p2, 0.5), p23 = Lerp(p2, p3, 0.5);
  const Point p012 = Lerp(p01, p12, 0.5), p123 = Lerp(p12, p23, 0.5);
  const Point mid = Lerp(p012, p123, 0.5);
  FlattenCubic(p0, p01, p012, mid, tolerance, depth + 1, out);
  FlattenCubic(mid, p123, p23, p3, tolerance, depth + 1, out);
}

}  // namespace

// Empty data gives an empty list, not an error. A fault anywhere discards the contours read so
// far, and `error` may be null.
std::optional<std::vector<Contour>> ParsePathData(std::string_view data, std::string* error) {
  std::vector<Contour> contours;
  NumberScanner scan(data);
  const auto fail = [&](const std::string& what) -> std::optional<std::vector<Contour>> {
    if (error) *error = fmt::format("path data {}", what);
    return std::nullopt;
  };
  Pen pen;
  char command = 0;
  scan.SkipSpaces();
  while (!scan.AtEnd()) {
    if (const auto problem = ReadCommand(scan, command)) return fail(*problem);
    const char lower = Lower(command);
    // Guards the uses of contours.back() below and in DrawCommand.
    if (contours.empty() && lower != 'm') return fail("does not start with a moveto");
    if (lower == 'z') {
      contours.back().closed = true;
      pen.current = pen.subpathStart;
      // Marks the contour as finished, so that a following segment opens a new one and S or T does
      // not mirror an old control point.
      pen.previous = 'z';
      scan.SkipSpaces();
      continue;
    }
    // A segment after 'z' without a moveto starts a new contour at the same point.
    if (pen.previous == 'z' && lower != 'm') contours.push_back({pen.current, {}, false});

    Arguments a{};
    if (const auto problem = ReadArguments(scan, command, a)) return fail(*problem);
    command = DrawCommand(command, a, pen, contours);
    scan.SkipSeparators();
  }
  return contours;
}

Contour RectContour(double x, double y, double w, double h, double rx, double ry) {
  // A width of 10 with rx 8 gives 5; the straight top edge then has no length, and Flatten drops
  // the repeated point.
  rx = std::min(rx, w / 2.0);
  ry = std::min(ry, h / 2.0);
  Contour c;
  c.closed = true;
  if (rx <= 0.0 || ry <= 0.0) {
    c.start = {x, y};
    // Three lines are enough, as the closed flag stands for the fourth side.
    c.segments = {Line({x + w, y}), Line({x + w, y + h}), Line({x, y + h})};
    return c;
  }
  // Each corner a quarter ellipse, as the arc command draws it.
  c.start = {x + rx, y};
  std::vector<PathSegment>& s = c.segments;
  s.push_back(Line({x + w - rx, y}));
  AppendArc(s, {x + w - rx, y}, rx, ry, 0, false, true, {x + w, y + ry});
  s.push_back(Line({x + w, y + h - ry}));
  AppendArc(s, {x + w, y + h - ry}, rx, ry, 0, false, true, {x + w - rx, y + h});
  s.push_back(Line({x + rx, y + h}));
  AppendArc(s, {x + rx, y + h}, rx, ry, 0, false, true, {x, y + h - ry});
  s.push_back(Line({x, y + ry}));
  AppendArc(s, {x, y + ry}, rx, ry, 0, false, true, {x + rx, y});
  return c;
}

Contour EllipseContour(double cx, double cy, double rx, double ry) {
  Contour c;
  c.closed = true;
  c.start = {cx + rx, cy};
  // Two half turns, each ending exactly where the other starts.
  AppendArc(c.segments, c.start, rx, ry, 0, false, true, {cx - rx, cy});
  AppendArc(c.segments, {cx - rx, cy}, rx, ry, 0, false, true, c.start);
  return c;
}

std::vector<Polyline> Flatten(const std::vector<Contour>& contours, const Affine& transform, double tolerance) {
  std::vector<Polyline> out;
  for (const Contour& contour : contours) {
    Polyline line;
    line.closed = contour.closed;
    Point at = transform.Apply(contour.start);
    std::vector<Point> points{at};
    for (const PathSegment& s : contour.segments) {
      const Point end = transform.Apply(s.end);
      if (s.isCubic) {
        // Control points are transformed before splitting, which is exact for an affine map and
        // makes the tolerance count in output units.
        FlattenCubic(at, transform.Apply(s.c1), transform.Apply(s.c2), end, tolerance, 0, points);
      } else {
        points.push_back(end);
      }
      at = end;
    }
    for (const Point& p : points) {
      // Compares with the last point kept, so a run of tiny steps is not dropped once it adds up
      // to more than the limit.
      if (line.points.empty() || Distance(line.points.back(), p) > 1e-9) line.points.push_back(p);
    }
    // A closed contour drawn back to its start would otherwise hold that point twice; a lone point
    // is kept.
    if (line.closed && line.points.size() > 1 && Distance(line.points.front(), line.points.back()) <= 1e-9)
      line.points.pop_back();
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace importer
