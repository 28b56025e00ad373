/*
 * Builds three small pictures from plain point lists and puts them in the asset loader's memory
 * under the addresses their catalogue entries use. DemoCatalogue passes the points through
 * PolyOutline, which copies them as lines, and PolygonRegion, which derives vertices, texture
 * coordinates, triangles and a midpoint; Make then joins the parts into one character. Building
 * the catalogue registers nothing, so RegisterDemoCatalogue has to run before one of these
 * characters is loaded by address.
 */
#include "scenes/DemoContent.h"

#include <cmath>

#include "assets/AssetLoader.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Twice the signed area of triangle o, a, b: positive for a counter-clockwise turn, negative for a
// clockwise one, zero when the points lie on a line. Triangulate uses the sign, PolygonRegion the
// size.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Works for either winding, since p is outside only when it lies on different sides of two edges.
// A point exactly on the border gives a zero, which counts for neither side, and so is inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping of a simple polygon into triangles (indices into the polygon).
std::vector<int> Triangulate(const std::vector<Vector2>& poly) {
  std::vector<int> idx(poly.size());
  for (std::size_t i = 0; i < poly.size(); ++i) idx[i] = static_cast<int>(i);
  float area = 0.0f;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The sum is twice the signed area, so its sign is the winding. Multiplying the corner test by
  // it lets clockwise polygons, such as the fish body, share the code with counter-clockwise ones.
  const float orientation = area >= 0.0f ? 1.0f : -1.0f;
  std::vector<int> out;
  int guard = 0;
  // Each pass cuts off one corner, so n points end as n - 2 triangles: the eight-point house wall
  // takes five passes, and its last three points make the sixth.
  while (idx.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (std::size_t i = 0; i < idx.size(); ++i) {
      const int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      const Vector2 a = poly[static_cast<std::size_t>(ia)], b = poly[static_cast<std::size_t>(ib)],
                    c = poly[static_cast<std::size_t>(ic)];
      // Points in a straight line give zero and are passed over as well, so no triangle without
      // area is cut here.
      if (Cross(a, b, c) * orientation <= 0.0f) continue;  // reflex corner
      bool empty = true;
      for (int j : idx) {
        if (j == ia || j == ib || j == ic) continue;
        // A remaining point inside the corner, or on its border, means the cut could cross the
        // polygon's edge, so the corner has to wait until others are gone.
        if (InTriangle(poly[static_cast<std::size_t>(j)], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      // These are indices into poly, not into idx, so they stay valid after the erase below, and
      // the triangle keeps the polygon's winding.
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    // A full round without a usable corner would repeat unchanged, so stop with the triangles
    // found so far.
    if (!clipped) break;
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

// Counter-clockwise from the rightmost point. The start is not repeated at the end, because a
// doubled point would give Triangulate a corner of zero area; 24 points stand 15 degrees apart.
std::vector<Vector2> Circle(Vector2 c, float r, int n) {
  std::vector<Vector2> pts;
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return pts;
}

std::vector<Vector2> Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Takes 0xRRGGBB: 0xE8574B becomes red 232, green 87, blue 75.
Color Hex(unsigned rgb) {
  return Color::FromRGBA8(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>((rgb >> 8) & 0xff),
                          static_cast<std::uint8_t>(rgb & 0xff));
}

// The picture is 4 by 4 units around the origin, so the shapes must stay within 2 units of it on
// both axes; the marker at 2.3 is 0.3 beyond the right edge.
assets::CharacterAsset Make(const std::string& name, std::vector<assets::OutlineAsset> outlines,
                            std::vector<assets::RegionAsset> regions) {
  assets::CharacterAsset a;
  a.name = name;
  a.sourceFile = "demo:" + name;
  a.picture = {name + ".png", 4.0f, 4.0f};
  a.outlines = std::move(outlines);
  a.regions = std::move(regions);
  // Beside the picture: the start zoom stops with the whole picture across the screen.
  a.visibilityMarker = {2.3f, 0.0f, 0.0f};
  return a;
}

}  // namespace

// The polygon must have at least one point, since the bounds start from its first. Triangle
// indices refer to the polygon, so the vertices are stored in the same order.
assets::RegionAsset PolygonRegion(const std::string& name, const std::vector<Vector2>& polygon,
                                  std::vector<Color> colors) {
  assets::RegionAsset r;
  r.name = name;
  Vector2 lo = polygon.front(), hi = polygon.front();
  for (const Vector2 p : polygon) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Texture coordinates run from 0 to 1 across the bounding box: the roof's tip (0, 2) gets (0.5,
  // 1). The small floor avoids dividing by zero when the shape is flat along an axis.
  for (const Vector2 p : polygon) {
    r.vertices.push_back(Vector3{p});
    r.uvs.push_back({(p.x - lo.x) / std::max(1e-4f, hi.x - lo.x), (p.y - lo.y) / std::max(1e-4f, hi.y - lo.y)});
  }
  r.triangles = Triangulate(polygon);
  // The midpoint: the centre of the largest triangle, which is inside even for concave shapes.
  float best = -1.0f;
  // For the house wall the largest triangle gives about (0.12, 0.23), while the centre of its
  // bounding box, (0, -0.5), would fall in the doorway. Equal areas keep the earlier triangle.
  for (std::size_t k = 0; k + 2 < r.triangles.size(); k += 3) {
    const Vector2 a = polygon[static_cast<std::size_t>(r.triangles[k])];
    const Vector2 b = polygon[static_cast<std::size_t>(r.triangles[k + 1])];
    const Vector2 c = polygon[static_cast<std::size_t>(r.triangles[k + 2])];
    const float area = std::fabs(Cross(a, b, c));
    if (area > best) {
      best = area;
      r.midpoint = Vector3{(a + b + c) / 3.0f};
    }
  }
  r.colors = std::move(colors);
  return r;
}

// The points are copied as given; an outline that returns to its start says so through the closed
// flag, not by repeating the first point.
assets::OutlineAsset PolyOutline(const std::string& name, const std::vector<Vector2>& points, bool closed) {
  assets::OutlineAsset o;
  o.name = name;
  for (const Vector2 p : points) o.points.push_back(Vector3{p});
  o.closed = closed;
  return o;
}

std::vector<DemoCharacter> DemoCatalogue() {
  const std::vector<Color> warm{Hex(0xE8574B), Hex(0xF2A541), Hex(0x4B9BE8), Hex(0x5CBF6A)};
  const std::vector<Color> cool{Hex(0x4B9BE8), Hex(0x7C5CBF), Hex(0xF2D541), Hex(0xE8574B)};
  const std::vector<Color> earth{Hex(0x8B5A2B), Hex(0x5CBF6A), Hex(0xF2A541), Hex(0x4B9BE8)};
  std::vector<DemoCharacter> out;

  // A house: a wall with a doorway, a roof and a door.
  const std::vector<Vector2> wall{{-1.5f, -1.5f}, {-0.35f, -1.5f}, {-0.35f, -0.3f}, {0.35f, -0.3f},
                                  {0.35f, -1.5f}, {1.5f, -1.5f},   {1.5f, 0.5f},    {-1.5f, 0.5f}};
  const std::vector<Vector2> roof{{-1.8f, 0.5f}, {1.8f, 0.5f}, {0.0f, 2.0f}};
  // The same corners as the notch in the wall polygon, so the two regions meet along the frame
  // without overlapping.
  const auto door = Rect(-0.35f, -1.5f, 0.35f, -0.3f);
  auto house =
      Make("House",
           {PolyOutline("Wall", Rect(-1.5f, -1.5f, 1.5f, 0.5f), true),
            PolyOutline("Roof", {{-1.8f, 0.5f}, {0.0f, 2.0f}, {1.8f, 0.5f}}, false), PolyOutline("Door", door, true)},
           {PolygonRegion("Wall", wall, warm), PolygonRegion("Roof", roof, earth), PolygonRegion("Door", door, cool)});
  // Index 1 is the roof in the list above; reordering the outlines would move this framing to
  // another line.
  house.outlines[1].cameraPoint = Vector2{0.0f, 1.0f};
  house.outlines[1].zoom = 0.5f;
  out.push_back({{"Characters/House", "House"}, house});

  // A sun: the disc, a ring around it and a smile.
  const auto disc = Circle({0.0f, 0.0f}, 1.0f, 24);
  // A full ring has a hole, which one simple polygon cannot describe, so only the outline is a
  // whole circle. The regions split the ring into two halves that meet at y = 0.
  std::vector<Vector2> ringOuter = Circle({0.0f, 0.0f}, 1.7f, 24);
  auto sun = Make("Sun",
                  {PolyOutline("Disc", disc, true), PolyOutline("Ring", ringOuter, true),
                   PolyOutline("Smile", {{-0.5f, -0.2f}, {-0.25f, -0.45f}, {0.25f, -0.45f}, {0.5f, -0.2f}}, false)},
                  {PolygonRegion("Disc", disc, cool),
                   PolygonRegion("Top glow",
                                 {{-1.7f, 0.0f},
                                  {-1.0f, 0.0f},
                                  {-0.7f, 0.7f},
                                  {0.0f, 1.0f},
                                  {0.7f, 0.7f},
                                  {1.0f, 0.0f},
                                  {1.7f, 0.0f},
                                  {1.2f, 1.2f},
                                  {0.0f, 1.7f},
                                  {-1.2f, 1.2f}},
                                 warm),
                   PolygonRegion("Bottom glow",
                                 {{1.7f, 0.0f},
                                  {1.0f, 0.0f},
                                  {0.7f, -0.7f},
                                  {0.0f, -1.0f},
                                  {-0.7f, -0.7f},
                                  {-1.0f, 0.0f},
                                  {-1.7f, 0.0f},
                                  {-1.2f, -1.2f},
                                  {0.0f, -1.7f},
                                  {1.2f, -1.2f}},
                                 earth)});
  out.push_back({{"Characters/Sun", "Sun"}, sun});

  // A fish: body, tail and fin.
  const std::vector<Vector2> body{{-1.2f, 0.0f}, {-0.6f, 0.7f}, {0.4f, 0.8f},
                                  {1.3f, 0.0f},  {0.4f, -0.8f}, {-0.6f, -0.7f}};
  const std::vector<Vector2> tail{{-1.2f, 0.0f}, {-2.0f, 0.8f}, {-2.0f, -0.8f}};
  const std::vector<Vector2> fin{{-0.2f, 0.75f}, {0.3f, 1.5f}, {0.5f, 0.8f}};
  // The fin's outline stays open along its base, though its region uses the same three points as a
  // closed triangle.
  auto fish =
      Make("Fish", {PolyOutline("Body", body, true), PolyOutline("Tail", tail, true), PolyOutline("Fin", fin, false)},
           {PolygonRegion("Body", body, warm), PolygonRegion("Tail", tail, cool), PolygonRegion("Fin", fin, earth)});
  out.push_back({{"Characters/Fish", "Fish"}, fish});
  return out;
}

// Entries come back in catalogue order.
std::vector<CharacterData> RegisterDemoCatalogue() {
  std::vector<CharacterData> entries;
  for (auto& c : DemoCatalogue()) {
    // The loader's key carries the ".prefab" ending while the entry keeps the bare address. The
    // path is dereferenced unchecked, so every demo entry must have one.
    assets::AssetLoader::RegisterInMemory(*c.entry.CharacterPath + ".prefab", c.asset);
    entries.push_back(c.entry);
  }
  return entries;
}

}  // namespace scenes
