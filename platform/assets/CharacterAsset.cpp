/*
 * Turns template JSON into a checked CharacterAsset and back into JSON text. Reading runs in
 * stages: file bytes, parsed JSON, a conversion that checks each value's type and size, then a
 * structural pass over the finished asset. An asset built in code enters at that last pass, so
 * both kinds meet the same rules. Inside the file a fault travels as a thrown Fault; the public
 * functions catch it, put the source name in front and return nothing or false. Reader and writer
 * share the member names, so a change to one side of the format needs the other.
 */
#include "assets/CharacterAsset.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/JsonText.h"
#include "engine/Printable.h"

namespace assets {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The reader accepts only this number and the writer stamps it, so raising it makes every file
// written before unreadable until ReadAsset handles both.
constexpr int kFormatVersion = 1;
// Content is a few world units across; anything beyond this is a broken export, and keeping
// numbers well inside float range means every later sum and product stays finite.
constexpr double kCoordinateLimit = 1e6;

// One fault on its way up to the entry point, which prefixes the file name.
struct Fault {
  // Holds the message without the source, such as "region 2 ('ear') has no triangles".
  std::string what;
};

// Since this never returns, callers go on after it as if the condition held. Fault does not derive
// from std::exception, so a handler for that type would miss it: call this only beneath a function
// that catches Fault.
[[noreturn]] void Fail(std::string what) { throw Fault{std::move(what)}; }

// "region 2 ('ear')", or "region 2" when the element has no name.
std::string Label(const char* kind, std::size_t index, const std::string& name) {
  // The index is the zero-based position in the file's array. The name is content from outside, so
  // it goes through Printable before it reaches a message.
  return name.empty() ? fmt::format("{} {}", kind, index)
                      : fmt::format("{} {} ('{}')", kind, index, engine::Printable(name));
}

// Where a member sits, as it reads in an error: "region 2 ('ear') member 'uvs'".
std::string MemberLabel(const std::string& owner, const char* key) {
  // An empty owner stands for the root object, which has no label of its own.
  return owner.empty() ? fmt::format("member '{}'", key) : fmt::format("{} member '{}'", owner, key);
}

// The three number kinds share one wording, because the callers complain about a number as such
// and not about how it is stored.
const char* TypeOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "a string";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "a number";
    default:
      return "an unsupported value";
  }
}

// Rejects members the format does not know: a misspelt optional member would otherwise be
// silently replaced by its default.
void CheckMembers(const json& object, std::initializer_list<const char*> known, const std::string& owner) {
  // The list passed in must name each member its reader looks up with Find or Require; one added
  // to the reader alone would be refused here before it is used.
  for (const auto& item : object.items()) {
    bool isKnown = false;
    for (const char* k : known) isKnown = isKnown || item.key() == k;
    if (!isKnown) {
      Fail(owner.empty() ? fmt::format("unknown member '{}'", engine::Printable(item.key()))
                         : fmt::format("{} has unknown member '{}'", owner, engine::Printable(item.key())));
    }
  }
}

// The pointer leads into the parsed document and lives only as long as it does. Null means the
// member is absent; a member given as JSON null is found, and then fails its type check, so
// "zoom": null is an error and not a request for the default.
const json* Find(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const json& Require(const json& object, const char* key, const std::string& owner) {
  const json* j = Find(object, key);
  // Fail throws, so the dereference below is reached only with a member present.
  if (!j)
    Fail(owner.empty() ? fmt::format("missing member '{}'", key)
                       : fmt::format("{} is missing member '{}'", owner, key));
  return *j;
}

// The caller works out `ok`, since each wants a different test; `j` serves only to name the type
// that was found, as in "picture width must be a number, not a string".
void ExpectType(const json& j, bool ok, const char* wanted, const std::string& what) {
  if (!ok) Fail(fmt::format("{} must be {}, not {}", what, wanted, TypeOf(j)));
}

std::string ToString(const json& j, const std::string& what) {
  // Checked before get, which would otherwise throw the JSON library's own exception, and the
  // entry points catch only Fault.
  ExpectType(j, j.is_string(), "a string", what);
  return j.get<std::string>();
}

bool ToBool(const json& j, const std::string& what) {
  ExpectType(j, j.is_boolean(), "true or false", what);
  return j.get<bool>();
}

// A number that fits the coordinate limit, narrowed to float only after the check (a double
// beyond float range does not convert safely).
float ToFloat(const json& j, const std::string& what) {
  ExpectType(j, j.is_number(), "a number", what);
  const double v = j.get<double>();
  // The limit itself passes: 1000000 and -1000000 are accepted, 1000001 is not.
  if (!std::isfinite(v) || std::fabs(v) > kCoordinateLimit)
    Fail(fmt::format("{} is out of range ({}; limit ±1e6)", what, v));
  return static_cast<float>(v);
}

// Hands back the same reference, so the check can wrap a lookup in one expression without copying
// the array.
const json& ToArray(const json& j, const std::string& what) {
  ExpectType(j, j.is_array(), "an array", what);
  return j;
}

const json& ToObject(const json& j, const std::string& what) {
  ExpectType(j, j.is_object(), "an object", what);
  return j;
}

// [x, y], or [x, y, z] where `allowZ`.
engine::Vector3 ToPoint(const json& j, bool allowZ, const std::string& what) {
  const char* shape = allowZ ? "[x, y] or [x, y, z]" : "[x, y]";
  // The size test guards the indexing below: on a const JSON array, operator[] with an index past
  // the end is undefined. The array test comes first because size() also answers for other types.
  if (!j.is_array() || j.size() < 2 || j.size() > (allowZ ? 3u : 2u)) Fail(fmt::format("{} must be {}", what, shape));
  const float x = ToFloat(j[0], what + " x");
  const float y = ToFloat(j[1], what + " y");
  // Where z is not allowed the array has exactly two entries by now, so z is 0.
  const float z = j.size() == 3 ? ToFloat(j[2], what + " z") : 0.0f;
  return {x, y, z};
}

// The -1 lets the caller tell a bad character from the digit 0; 'c' and 'C' both give 12.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb", or "#rrggbbaa" for a colour that is not opaque.
engine::Color ToColor(const json& j, const std::string& what) {
  const std::string text = ToString(j, what);
  // Only lengths 7 and 9 pass, so the digits always form whole pairs and the loop below never
  // reads past the end.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    Fail(fmt::format("{} \"{}\" is not a colour (expected \"#rrggbb\")", what, engine::Printable(text)));
  }
  // Alpha starts at 255, so a six-digit colour comes out opaque.
  std::uint8_t channels[4] = {0, 0, 0, 255};
  // With 7 characters, i runs 0 to 2 and stops at 3, as 3 * 2 + 1 is not below 7. With 9 it takes
  // a fourth turn, which fills alpha.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = HexDigit(text[1 + i * 2]);
    const int lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0)
      Fail(fmt::format("{} \"{}\" is not a colour (expected \"#rrggbb\")", what, engine::Printable(text)));
    // "7f" gives 7 * 16 + 15 = 127; the largest pair, "ff", gives 255, so the cast loses nothing.
    channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return engine::Color::FromRGBA8(channels[0], channels[1], channels[2], channels[3]);
}

// Optional members that are absent leave the defaults of OutlineAsset in place. The number of
// points is not judged here but in Validate, so that assets built in code meet the same rule.
OutlineAsset ReadOutline(const json& j, std::size_t index) {
  // Comes first so that a wrong type is reported as such; the lookups below would find nothing in
  // an array and blame a missing member.
  ToObject(j, fmt::format("outline {}", index));
  OutlineAsset o;
  // The name is read ahead of the member check so that the label, and with it each later message,
  // can carry it.
  if (const json* name = Find(j, "name"))
    o.name = ToString(*name, MemberLabel(fmt::format("outline {}", index), "name"));
  const std::string owner = Label("outline", index, o.name);
  CheckMembers(j, {"name", "points", "closed", "camera", "zoom", "strokeWidth", "strokeColor"}, owner);

  const json& points = ToArray(Require(j, "points", owner), MemberLabel(owner, "points"));
  // Outline points may carry a z, unlike the vertices of regions and line art.
  for (std::size_t i = 0; i < points.size(); ++i)
    o.points.push_back(ToPoint(points[i], true, fmt::format("{} point {}", owner, i)));
  if (const json* v = Find(j, "closed")) o.closed = ToBool(*v, MemberLabel(owner, "closed"));
  if (const json* v = Find(j, "camera")) o.cameraPoint = ToPoint(*v, false, owner + " camera").XY();
  if (const json* v = Find(j, "zoom")) o.zoom = ToFloat(*v, owner + " zoom");
  if (const json* v = Find(j, "strokeWidth")) o.strokeWidth = ToFloat(*v, owner + " strokeWidth");
  if (const json* v = Find(j, "strokeColor")) o.strokeColor = ToColor(*v, owner + " strokeColor");
  return o;
}

// Vertices, uvs and triangles must be present, but may be empty or disagree in length at this
// stage; Validate compares them once the region is complete.
RegionAsset ReadRegion(const json& j, std::size_t index) {
  ToObject(j, fmt::format("region {}", index));
  RegionAsset r;
  if (const json* name = Find(j, "name"))
    r.name = ToString(*name, MemberLabel(fmt::format("region {}", index), "name"));
  const std::string owner = Label("region", index, r.name);
  CheckMembers(j, {"name", "vertices", "uvs", "triangles", "colors", "threshold", "midpoint", "baseColor"}, owner);

  const json& vertices = ToArray(Require(j, "vertices", owner), MemberLabel(owner, "vertices"));
  for (std::size_t i = 0; i < vertices.size(); ++i)
    r.vertices.push_back(ToPoint(vertices[i], false, fmt::format("{} vertex {}", owner, i)));
  const json& uvs = ToArray(Require(j, "uvs", owner), MemberLabel(owner, "uvs"));
  for (std::size_t i = 0; i < uvs.size(); ++i)
    r.uvs.push_back(ToPoint(uvs[i], false, fmt::format("{} uv {}", owner, i)).XY());
  const json& triangles = ToArray(Require(j, "triangles", owner), MemberLabel(owner, "triangles"));
  // The list is flat, three indices to a triangle: [0, 1, 2, 0, 2, 3] describes two triangles.
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    // A number written 1.0 is parsed as a floating-point value and refused. The type test must
    // stay first, as get on a string would throw something other than Fault.
    const json& t = triangles[i];
    // Range is checked with the other structural faults; here only that it is a whole number an
    // int can hold.
    if (!t.is_number_integer() || t.get<std::int64_t>() < -1000000000 || t.get<std::int64_t>() > 1000000000) {
      Fail(fmt::format("{} triangle index {} must be a whole number, not {}", owner, i, t.dump()));
    }
    // The bounds above fit a 32-bit int, so the cast keeps the value. A -1 gets this far and is
    // refused by Validate.
    r.triangles.push_back(static_cast<int>(t.get<std::int64_t>()));
  }
  if (const json* v = Find(j, "colors")) {
    const json& colors = ToArray(*v, MemberLabel(owner, "colors"));
    for (std::size_t i = 0; i < colors.size(); ++i)
      r.colors.push_back(ToColor(colors[i], fmt::format("{} colour {}", owner, i)));
  }
  if (const json* v = Find(j, "threshold")) r.threshold = ToFloat(*v, owner + " threshold");
  if (const json* v = Find(j, "midpoint")) r.midpoint = ToPoint(*v, false, owner + " midpoint");
  if (const json* v = Find(j, "baseColor")) r.baseColor = ToColor(*v, owner + " baseColor");
  return r;
}

// Follows the same steps as ReadRegion, with no uvs and with one colour for the whole mesh.
LineArtAsset ReadLineArt(const json& j, std::size_t index) {
  ToObject(j, fmt::format("line art {}", index));
  LineArtAsset l;
  if (const json* name = Find(j, "name"))
    l.name = ToString(*name, MemberLabel(fmt::format("line art {}", index), "name"));
  const std::string owner = Label("line art", index, l.name);
  CheckMembers(j, {"name", "vertices", "triangles", "color"}, owner);

  const json& vertices = ToArray(Require(j, "vertices", owner), MemberLabel(owner, "vertices"));
  for (std::size_t i = 0; i < vertices.size(); ++i)
    l.vertices.push_back(ToPoint(vertices[i], false, fmt::format("{} vertex {}", owner, i)));
  const json& triangles = ToArray(Require(j, "triangles", owner), MemberLabel(owner, "triangles"));
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const json& t = triangles[i];
    if (!t.is_number_integer() || t.get<std::int64_t>() < -1000000000 || t.get<std::int64_t>() > 1000000000) {
      Fail(fmt::format("{} triangle index {} must be a whole number, not {}", owner, i, t.dump()));
    }
    l.triangles.push_back(static_cast<int>(t.get<std::int64_t>()));
  }
  if (const json* v = Find(j, "color")) l.color = ToColor(*v, owner + " color");
  return l;
}

// Converts the document in one pass and throws at the first fault, so a half-filled asset is never
// returned. What it returns still has to go through Validate.
CharacterAsset ReadAsset(const json& root) {
  ToObject(root, "the template");
  CheckMembers(root,
               {"format", "name", "picture", "outlines", "regions", "visibilityMarker", "visibilityMarkerSize", "mural",
                "autoFill", "lineArt"},
               "");
  const json& format = Require(root, "format", "");
  // The type test shields get, so a version given as the string "1" is reported as unsupported,
  // with its quotes.
  if (!format.is_number_integer() || format.get<std::int64_t>() != kFormatVersion) {
    Fail(fmt::format("format {} is not supported (expected {})", engine::Printable(format.dump()), kFormatVersion));
  }

  CharacterAsset a;
  a.name = ToString(Require(root, "name", ""), "member 'name'");
  // The picture and each of its members are optional, so an empty object is accepted and keeps the
  // defaults.
  if (const json* v = Find(root, "picture")) {
    const json& picture = ToObject(*v, "member 'picture'");
    CheckMembers(picture, {"image", "width", "height"}, "picture");
    if (const json* p = Find(picture, "image")) a.picture.image = ToString(*p, "picture member 'image'");
    if (const json* p = Find(picture, "width")) a.picture.width = ToFloat(*p, "picture width");
    if (const json* p = Find(picture, "height")) a.picture.height = ToFloat(*p, "picture height");
  }
  if (const json* v = Find(root, "outlines")) {
    const json& outlines = ToArray(*v, "member 'outlines'");
    for (std::size_t i = 0; i < outlines.size(); ++i) a.outlines.push_back(ReadOutline(outlines[i], i));
  }
  // An empty array passes here; Validate then refuses it with "has no regions".
  const json& regions = ToArray(Require(root, "regions", ""), "member 'regions'");
  for (std::size_t i = 0; i < regions.size(); ++i) a.regions.push_back(ReadRegion(regions[i], i));
  if (const json* v = Find(root, "lineArt")) {
    const json& lineArt = ToArray(*v, "member 'lineArt'");
    for (std::size_t i = 0; i < lineArt.size(); ++i) a.lineArt.push_back(ReadLineArt(lineArt[i], i));
  }
  if (const json* v = Find(root, "visibilityMarker")) a.visibilityMarker = ToPoint(*v, false, "visibilityMarker");
  if (const json* v = Find(root, "visibilityMarkerSize")) a.visibilityMarkerSize = ToFloat(*v, "visibilityMarkerSize");
  if (const json* v = Find(root, "mural")) a.isMural = ToBool(*v, "member 'mural'");
  // Each entry is a position in the regions array; whether that region exists is checked in
  // Validate.
  if (const json* v = Find(root, "autoFill")) {
    const json& autoFill = ToArray(*v, "member 'autoFill'");
    for (std::size_t i = 0; i < autoFill.size(); ++i) {
      const json& idx = autoFill[i];
      if (!idx.is_number_integer() || idx.get<std::int64_t>() < -1000000000 || idx.get<std::int64_t>() > 1000000000) {
        Fail(fmt::format("autoFill entry {} must be a whole number, not {}", i, engine::Printable(idx.dump())));
      }
      a.autoFill.push_back(static_cast<int>(idx.get<std::int64_t>()));
    }
  }
  return a;
}

// The checks a parsed file and a template built in code share.
void CheckNumber(float v, const std::string& what) {
  // Parsed numbers passed this limit in ToFloat already, but an asset built in code has not. The
  // finite test is needed for NaN, for which the comparison with the limit is false.
  if (!std::isfinite(v) || std::fabs(v) > static_cast<float>(kCoordinateLimit)) {
    Fail(fmt::format("{} is out of range ({}; limit ±1e6)", what, v));
  }
}

void CheckPoint(engine::Vector3 p, const std::string& what) {
  CheckNumber(p.x, what + " x");
  CheckNumber(p.y, what + " y");
  CheckNumber(p.z, what + " z");
}

void CheckColor(const engine::Color& c, const std::string& what) {
  for (float channel : {c.r, c.g, c.b, c.a}) {
    // Written as a negated range so that NaN is refused too: both comparisons are false for it,
    // where `channel < 0 || channel > 1` would let it through.
    if (!(channel >= 0.0f && channel <= 1.0f)) Fail(fmt::format("{} has a channel outside [0, 1]", what));
  }
}

// Checks what one value alone cannot show: counts, matching lengths and indices into other lists.
// It changes nothing and throws at the first fault, so a caller learns of one problem at a time. A
// new numeric field needs a line here, or assets built in code could carry NaN in it.
void Validate(const CharacterAsset& a) {
  CheckNumber(a.picture.width, "picture width");
  CheckNumber(a.picture.height, "picture height");
  for (std::size_t i = 0; i < a.outlines.size(); ++i) {
    const OutlineAsset& o = a.outlines[i];
    const std::string owner = Label("outline", i, o.name);
    if (o.points.size() < 2)
      Fail(fmt::format("{} has {} point(s); an outline needs at least two", owner, o.points.size()));
    for (std::size_t p = 0; p < o.points.size(); ++p) CheckPoint(o.points[p], fmt::format("{} point {}", owner, p));
    if (o.cameraPoint) CheckPoint(engine::Vector3{*o.cameraPoint}, owner + " camera");
    CheckNumber(o.zoom, owner + " zoom");
    CheckNumber(o.strokeWidth, owner + " strokeWidth");
    CheckColor(o.strokeColor, owner + " strokeColor");
  }
  if (a.regions.empty()) Fail("has no regions");
  for (std::size_t i = 0; i < a.regions.size(); ++i) {
    const RegionAsset& r = a.regions[i];
    const std::string owner = Label("region", i, r.name);
    for (std::size_t v = 0; v < r.vertices.size(); ++v)
      CheckPoint(r.vertices[v], fmt::format("{} vertex {}", owner, v));
    for (std::size_t v = 0; v < r.uvs.size(); ++v)
      CheckPoint(engine::Vector3{r.uvs[v]}, fmt::format("{} uv {}", owner, v));
    // Equal lengths let one vertex number index both lists; the triangles are checked against the
    // vertices only.
    if (r.uvs.size() != r.vertices.size()) {
      Fail(fmt::format("{} has {} uvs for {} vertices; they must match", owner, r.uvs.size(), r.vertices.size()));
    }
    if (r.triangles.empty()) Fail(fmt::format("{} has no triangles", owner));
    // Seven indices, for example, would leave one over after two triangles.
    if (r.triangles.size() % 3 != 0) {
      Fail(fmt::format("{} has {} triangle indices, not a multiple of three", owner, r.triangles.size()));
    }
    for (std::size_t t = 0; t < r.triangles.size(); ++t) {
      const int idx = r.triangles[t];
      // With 4 vertices, 0 to 3 pass and 4 fails. With none, every index fails, so a region that
      // has triangles must have vertices as well.
      if (idx < 0 || static_cast<std::size_t>(idx) >= r.vertices.size()) {
        Fail(fmt::format("{} triangle index {} is {}, outside the {} vertices", owner, t, idx, r.vertices.size()));
      }
    }
    for (std::size_t c = 0; c < r.colors.size(); ++c) CheckColor(r.colors[c], fmt::format("{} colour {}", owner, c));
    // Negated for the same reason as in CheckColor: a NaN threshold must fail.
    if (!(r.threshold >= 0.0f && r.threshold <= 1.0f))
      Fail(fmt::format("{} threshold {} is outside [0, 1]", owner, r.threshold));
    CheckPoint(r.midpoint, owner + " midpoint");
    CheckColor(r.baseColor, owner + " baseColor");
  }
  for (std::size_t i = 0; i < a.lineArt.size(); ++i) {
    const LineArtAsset& l = a.lineArt[i];
    const std::string owner = Label("line art", i, l.name);
    for (std::size_t v = 0; v < l.vertices.size(); ++v)
      CheckPoint(l.vertices[v], fmt::format("{} vertex {}", owner, v));
    // An asset may have no line art at all, but a piece that is listed must hold at least one
    // triangle.
    if (l.triangles.empty()) Fail(fmt::format("{} has no triangles", owner));
    if (l.triangles.size() % 3 != 0) {
      Fail(fmt::format("{} has {} triangle indices, not a multiple of three", owner, l.triangles.size()));
    }
    for (std::size_t t = 0; t < l.triangles.size(); ++t) {
      const int idx = l.triangles[t];
      if (idx < 0 || static_cast<std::size_t>(idx) >= l.vertices.size()) {
        Fail(fmt::format("{} triangle index {} is {}, outside the {} vertices", owner, t, idx, l.vertices.size()));
      }
    }
    CheckColor(l.color, owner + " color");
  }
  CheckPoint(a.visibilityMarker, "visibilityMarker");
  CheckNumber(a.visibilityMarkerSize, "visibilityMarkerSize");
  for (std::size_t i = 0; i < a.autoFill.size(); ++i) {
    const int idx = a.autoFill[i];
    // With 3 regions, 0 to 2 are valid. An empty list is fine, and a region listed twice is not
    // refused.
    if (idx < 0 || static_cast<std::size_t>(idx) >= a.regions.size()) {
      Fail(fmt::format("autoFill entry {} is region {}, outside the {} regions", i, idx, a.regions.size()));
    }
  }
}

// The shortest decimal that reads back as the same float, as a double: 0.08f is written "0.08",
// not "0.07999999821186066".
double Widen(float f) {
  const std::string text = fmt::format("{}", f);
  double d = 0.0;
  // from_chars ignores the locale, as does the plain "{}" format above, so a decimal comma in the
  // system settings cannot alter the number.
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

ordered_json PointJson(engine::Vector3 p, bool withZ) {
  ordered_json j = ordered_json::array({Widen(p.x), Widen(p.y)});
  if (withZ) j.push_back(Widen(p.z));
  return j;
}

// The counterpart of ToColor: it writes six digits for an opaque colour and eight otherwise, the
// two lengths the reader accepts.
std::string ColorText(const engine::Color& c) {
  const auto channel = [](float v) {
    // Without the clamp, a channel of 1.2 would become 306, which is 132 in hex: three digits, and
    // a string the reader refuses.
    const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // Rounds instead of truncating, since n / 255 times 255 can land just below n in float and
    // would lose one step. A channel of 0.5 gives 127.5, so 128, written "80".
    return static_cast<unsigned>(std::lround(clamped * 255.0f));
  };
  std::string text = fmt::format("#{:02x}{:02x}{:02x}", channel(c.r), channel(c.g), channel(c.b));
  // Compares the rounded byte, so an alpha of 0.999 (254.7, rounded to 255) counts as opaque and
  // is left out.
  if (channel(c.a) != 255u) text += fmt::format("{:02x}", channel(c.a));
  return text;
}

// Indented JSON with arrays of plain values on one line, so a mesh stays readable.
void Print(const ordered_json& j, int depth, std::string& out) {
  const auto indent = [&out](int d) { out.append(static_cast<std::size_t>(d) * 2, ' '); };
  const auto dump = [](const ordered_json& v) {
    // The -1 asks for compact output. With the replace handler, a name holding invalid UTF-8 is
    // written with replacement characters; the default handler would throw.
    return v.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  };
  // Empty objects and arrays skip both branches and reach the plain dump at the end, which gives
  // {} or [] on one line.
  if (j.is_object() && !j.empty()) {
    out += "{\n";
    std::size_t i = 0;
    for (const auto& item : j.items()) {
      indent(depth + 1);
      // The key is wrapped in a JSON value so that dump quotes and escapes it.
      out += dump(ordered_json(item.key())) + ": ";
      Print(item.value(), depth + 1, out);
      // The counter rises after the member is printed, so the last one gets no comma: of two
      // members, the first sees 1 < 2 and the second 2 < 2.
      out += ++i < j.size() ? ",\n" : "\n";
    }
    indent(depth);
    out += "}";
  } else if (j.is_array() && !j.empty()) {
    // A list of points holds arrays, so it is not flat: it gets one line per point, and each
    // point, being flat, stays on its line. A triangle list is flat and takes a single line.
    bool flat = true;
    for (const auto& e : j) flat = flat && e.is_primitive();
    if (flat) {
      out += "[";
      for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + dump(j[i]);
      out += "]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < j.size(); ++i) {
      indent(depth + 1);
      Print(j[i], depth + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    indent(depth);
    out += "]";
  } else {
    out += dump(j);
  }
}

}  // namespace

// Looks at the path before opening it, to give a clearer message than a failed open would. `error`
// may be null, and is left untouched on success.
std::optional<CharacterAsset> ReadCharacterAsset(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  const auto fail = [&](const std::string& what) -> std::optional<CharacterAsset> {
    if (error) *error = fmt::format("{}: {}", path, what);
    return std::nullopt;
  };
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return fail("no such file");
  // status follows links, so a link to a regular file is accepted, while a directory is refused
  // here.
  if (!fs::is_regular_file(status)) return fail("not a regular file");
  // Binary mode hands the parser the bytes as stored, without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return fail("cannot be opened");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return fail("cannot be read");
  // The parser puts the path in front of its own messages, so its error is passed on without going
  // through `fail`.
  auto asset = ParseCharacterAsset(text, path, error);
  if (asset) asset->sourceFile = path;
  return asset;
}

std::optional<CharacterAsset> ParseCharacterAsset(const std::string& text, const std::string& sourceName,
                                                  std::string* error) {
  std::string why;
  // A key given twice would silently take its last value: the template is refused instead.
  std::optional<json> parsed = engine::ParseJson(text, &why, engine::kMaxJsonDepth, true);
  if (!parsed) {
    // The reason can quote the file's own text, hence Printable and the limit of 200.
    if (error) *error = fmt::format("{}: not JSON ({})", sourceName, engine::Printable(why, 200));
    return std::nullopt;
  }
  // The references handed out by Find and Require point into `root`, so it has to outlive
  // ReadAsset; the asset itself holds copies.
  json root = std::move(*parsed);
  try {
    CharacterAsset asset = ReadAsset(root);
    // Must follow ReadAsset, since the triangle and autoFill checks need the complete lists.
    Validate(asset);
    asset.sourceFile = sourceName;
    return asset;
  } catch (const Fault& fault) {
    if (error) *error = fmt::format("{}: {}", sourceName, fault.what);
    return std::nullopt;
  }
}

// The source name is used only in the message, so a caller can pass a description such as "x (in
// memory)" in place of a path.
bool ValidateCharacterAsset(const CharacterAsset& asset, const std::string& sourceName, std::string* error) {
  try {
    Validate(asset);
    return true;
  } catch (const Fault& fault) {
    if (error) *error = fmt::format("{}: {}", sourceName, fault.what);
    return false;
  }
}

// Writes the asset as it stands, without validating it first. ordered_json keeps members in the
// order assigned here, so equal assets give equal text. A member added here must also be in the
// reader's CheckMembers list, or the output cannot be read back.
std::string WriteCharacterAsset(const CharacterAsset& asset) {
  ordered_json root;
  root["format"] = kFormatVersion;
  root["name"] = asset.name;
  root["mural"] = asset.isMural;
  // The JSON library takes a list of pairs that each begin with a string as an object, not as an
  // array of arrays.
  root["picture"] = {
      {"image", asset.picture.image}, {"width", Widen(asset.picture.width)}, {"height", Widen(asset.picture.height)}};
  root["visibilityMarker"] = PointJson(asset.visibilityMarker, false);
  root["visibilityMarkerSize"] = Widen(asset.visibilityMarkerSize);

  ordered_json outlines = ordered_json::array();
  for (const OutlineAsset& o : asset.outlines) {
    ordered_json j;
    j["name"] = o.name;
    ordered_json points = ordered_json::array();
    // z is written only when it is not zero; the reader puts 0 back for a two-number point.
    for (const engine::Vector3& p : o.points) points.push_back(PointJson(p, p.z != 0.0f));
    j["points"] = std::move(points);
    j["closed"] = o.closed;
    // Left out when unset, which the reader turns back into an empty cameraPoint.
    if (o.cameraPoint) j["camera"] = PointJson(engine::Vector3{*o.cameraPoint}, false);
    j["zoom"] = Widen(o.zoom);
    j["strokeWidth"] = Widen(o.strokeWidth);
    j["strokeColor"] = ColorText(o.strokeColor);
    outlines.push_back(std::move(j));
  }
  root["outlines"] = std::move(outlines);

  ordered_json regions = ordered_json::array();
  for (const RegionAsset& r : asset.regions) {
    ordered_json j;
    j["name"] = r.name;
    ordered_json vertices = ordered_json::array();
    // Written without z because ToPoint refuses a third number for region vertices; a z set in
    // code is therefore not stored.
    for (const engine::Vector3& v : r.vertices) vertices.push_back(PointJson(v, false));
    j["vertices"] = std::move(vertices);
    ordered_json uvs = ordered_json::array();
    for (const engine::Vector2& uv : r.uvs) uvs.push_back(PointJson(engine::Vector3{uv}, false));
    j["uvs"] = std::move(uvs);
    j["triangles"] = r.triangles;
    ordered_json colors = ordered_json::array();
    for (const engine::Color& c : r.colors) colors.push_back(ColorText(c));
    j["colors"] = std::move(colors);
    j["threshold"] = Widen(r.threshold);
    j["midpoint"] = PointJson(r.midpoint, false);
    j["baseColor"] = ColorText(r.baseColor);
    regions.push_back(std::move(j));
  }
  root["regions"] = std::move(regions);

  ordered_json lineArt = ordered_json::array();
  for (const LineArtAsset& l : asset.lineArt) {
    ordered_json j;
    j["name"] = l.name;
    ordered_json vertices = ordered_json::array();
    for (const engine::Vector3& v : l.vertices) vertices.push_back(PointJson(v, false));
    j["vertices"] = std::move(vertices);
    j["triangles"] = l.triangles;
    j["color"] = ColorText(l.color);
    lineArt.push_back(std::move(j));
  }
  // Written even when empty, as "[]", which the reader takes the same way as a missing member.
  root["lineArt"] = std::move(lineArt);
  root["autoFill"] = asset.autoFill;

  std::string out;
  Print(root, 0, out);
  out += "\n";
  return out;
}

}  // namespace assets
