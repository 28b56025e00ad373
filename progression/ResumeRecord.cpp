/*
 * Turns a resume record into JSON text and back, packs and unpacks its paint, and computes the
 * fingerprint of a character's content. Paint travels as a zlib stream inside the record and as
 * base64 inside the JSON. Decoding checks the fields and the base64 but does not inflate, so a
 * damaged stream shows up only in UnpackPaint. Failures of decoding and unpacking come back as an
 * empty optional with a message in error, which is left untouched on success.
 */
#include "progression/ResumeRecord.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/OutlinePath.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "engine/JsonText.h"

namespace progression {

namespace {

using Json = nlohmann::json;

// ---- Text forms of colours and bytes.

std::string HexColour(engine::Rgba8 c) { return fmt::format("{:02x}{:02x}{:02x}{:02x}", c.r, c.g, c.b, c.a); }

// Takes exactly the form HexColour writes: eight lower-case digits, two per channel. "ff8000ff"
// gives 255, 128, 0, 255, while upper-case digits or another length give nothing.
std::optional<engine::Rgba8> ParseHexColour(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& s = value.get_ref<const std::string&>();
  if (s.size() != 8) return std::nullopt;
  std::array<std::uint8_t, 4> channels{};
  for (std::size_t i = 0; i < 4; ++i) {
    unsigned v = 0;
    for (std::size_t k = 0; k < 2; ++k) {
      const char ch = s[2 * i + k];
      unsigned d = 0;
      if (ch >= '0' && ch <= '9') {
        d = static_cast<unsigned>(ch - '0');
      } else if (ch >= 'a' && ch <= 'f') {
        d = static_cast<unsigned>(ch - 'a' + 10);
      } else {
        return std::nullopt;
      }
      v = v * 16 + d;
    }
    channels[i] = static_cast<std::uint8_t>(v);
  }
  return engine::Rgba8{channels[0], channels[1], channels[2], channels[3]};
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each three bytes become four characters of six bits. A short last group is filled with zero bits
// and marked with '=': the single byte "M" (0x4D) gives the indices 19 and 16, so "TQ==".
std::string ToBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    // The cast to unsigned char matters: a negative char would be sign-extended and overwrite the
    // bits of the bytes before it.
    for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(v >> (18 - 6 * k)) & 63u] : '=';
  }
  return out;
}

// The inverse of ToBase64, refusing line breaks, spaces and missing padding. Empty text is valid
// here and gives an empty string.
std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t v = 0;
    int pad = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char ch = text[i + k];
      // strchr also finds the terminating zero of the alphabet, so a zero character has to be
      // ruled out first or it would count as index 64.
      const char* at = ch == '\0' ? nullptr : std::strchr(kBase64, ch);
      // Padding only at the very end, at most two.
      if (ch == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
        v <<= 6;
        continue;
      }
      // The test on pad refuses a letter after padding, as in "TQ=A".
      if (!at || pad > 0) return std::nullopt;
      v = (v << 6) | static_cast<std::uint32_t>(at - kBase64);
    }
    // Each '=' stands for one byte that was not there: "TQ==" has two, so only the top byte, 0x4D,
    // is kept.
    out += static_cast<char>((v >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

// ---- The fingerprint: FNV-1a over the content's numbers.

class Fnv {
 public:
  // Every byte is mixed into the result of all bytes before it, so the order of the calls is part
  // of the fingerprint.
  void Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
  }
  // Hashes the raw bytes of the value, so T must have no padding, whose content is unspecified.
  // The result also depends on the platform's byte order and on the width of types such as
  // std::size_t.
  template <class T>
  void Add(const T& value) {
    Add(&value, sizeof value);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

void AddVector(Fnv& h, engine::Vector3 v) {
  h.Add(v.x);
  h.Add(v.y);
  h.Add(v.z);
}

// Missing fields, other types (5.0 and "5" included) and values outside lowest to highest all give
// nothing. The range is tested in long long, before the cast to T could cut the value.
template <class T>
std::optional<T> IntField(const Json& j, const char* name, T lowest, T highest) {
  const auto it = j.find(name);
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  const auto v = it->get<long long>();
  if (v < static_cast<long long>(lowest) || v > static_cast<long long>(highest)) return std::nullopt;
  return static_cast<T>(v);
}

}  // namespace

// Paint is left out of the comparison, so two records that differ only in their paint count as the
// same progress. The colour has a meaning only while a region is picked and is ignored otherwise.
bool ResumeRecord::SameProgress(const ResumeRecord& o) const {
  return level == o.level && character == o.character && fingerprint == o.fingerprint &&
         outlinesTraced == o.outlinesTraced && completedRegions == o.completedRegions && picked == o.picked &&
         (!picked || colour == o.colour);
}

std::string EncodeResumeRecord(const ResumeRecord& r) {
  Json regions = Json::array();
  for (const engine::Rgba8 c : r.completedRegions) regions.push_back(HexColour(c));
  Json j{{"version", ResumeRecord::kVersion}, {"level", r.level},
         {"character", r.character},          {"fingerprint", r.fingerprint},
         {"outlines", r.outlinesTraced},      {"regions", regions}};
  // The presence of "current" is what carries picked; the decoder sets the flag from it. Paint in
  // a record with no picked region is not written.
  if (r.picked) {
    Json current{{"colour", HexColour(r.colour)}};
    if (!r.paintData.empty()) {
      current["width"] = r.paintWidth;
      current["height"] = r.paintHeight;
      current["paint"] = ToBase64(r.paintData);
    }
    j["current"] = current;
  }
  return j.dump();
}

std::optional<ResumeRecord> DecodeResumeRecord(std::string_view text, std::string& error) {
  std::string parseError;
  const std::optional<Json> parsed = engine::ParseJson(text, &parseError);
  if (!parsed) {
    error = "not JSON: " + parseError;
    return std::nullopt;
  }
  const Json& j = *parsed;
  if (!j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  const std::optional<int> version = IntField(j, "version", 0, std::numeric_limits<int>::max());
  // A missing or mistyped version is an empty optional, which differs from any number, so this one
  // test covers those cases and a different version.
  if (version != ResumeRecord::kVersion) {
    error = fmt::format("version is not {}", ResumeRecord::kVersion);
    return std::nullopt;
  }
  ResumeRecord r;
  const auto level = IntField(j, "level", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  const auto character = IntField(j, "character", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  const auto outlines = IntField(j, "outlines", 0, std::numeric_limits<int>::max());
  const auto fingerprint = j.find("fingerprint");
  const auto regions = j.find("regions");
  if (!level || !character || !outlines || fingerprint == j.end() || !fingerprint->is_string() || regions == j.end() ||
      !regions->is_array()) {
    error = "a field is missing or of the wrong type (level, character, fingerprint, outlines, regions)";
    return std::nullopt;
  }
  r.level = *level;
  r.character = *character;
  r.outlinesTraced = *outlines;
  r.fingerprint = fingerprint->get<std::string>();
  // One unreadable colour rejects the whole record, so no shortened list of completed regions is
  // returned.
  for (const Json& c : *regions) {
    const std::optional<engine::Rgba8> colour = ParseHexColour(c);
    if (!colour) {
      error = "a completed region's colour is not eight hex digits";
      return std::nullopt;
    }
    r.completedRegions.push_back(*colour);
  }
  if (const auto current = j.find("current"); current != j.end()) {
    const std::optional<engine::Rgba8> colour =
        current->is_object() && current->contains("colour") ? ParseHexColour((*current)["colour"]) : std::nullopt;
    if (!colour) {
      error = "the current region's colour is missing or not eight hex digits";
      return std::nullopt;
    }
    r.picked = true;
    r.colour = *colour;
    // A picked region may have no paint yet; width and height are required only together with it.
    if (const auto paint = current->find("paint"); paint != current->end()) {
      // The limit on each side also bounds the memory UnpackPaint reserves from these two numbers
      // before it inflates anything.
      const int most = paint::PaintableMesh::kMaxTextureSize;
      const auto width = IntField(*current, "width", 1, most);
      const auto height = IntField(*current, "height", 1, most);
      std::optional<std::string> bytes = paint->is_string() ? FromBase64(paint->get<std::string>()) : std::nullopt;
      // Empty data is refused because UnpackPaint takes an empty paintData to mean that there is
      // no paint.
      if (!width || !height || !bytes || bytes->empty()) {
        error = fmt::format("the current region's paint is damaged (size from 1 to {} a side, data in base64)", most);
        return std::nullopt;
      }
      r.paintWidth = *width;
      r.paintHeight = *height;
      r.paintData = std::move(*bytes);
    }
  }
  return r;
}

// The record's paint is cleared first and filled only after compression succeeds, so an empty
// snapshot or a failure leaves a record without paint, never one with old data.
void PackPaint(const paint::PaintableMesh::Snapshot& snapshot, ResumeRecord& record) {
  record.paintWidth = 0;
  record.paintHeight = 0;
  record.paintData.clear();
  if (snapshot.empty()) return;
  const auto size = static_cast<uLong>(snapshot.texels.size() * sizeof(engine::Rgba8));
  // compressBound gives the largest size the output can need. compress2 then replaces packed with
  // the size really used, to which the string is cut below.
  uLongf packed = compressBound(size);
  std::string out(packed, '\0');
  // The fastest level: paint is mostly long runs of a few colours, which deflate well at any level.
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &packed, reinterpret_cast<const Bytef*>(snapshot.texels.data()),
                size, Z_BEST_SPEED) != Z_OK)
    return;
  out.resize(packed);
  record.paintWidth = snapshot.width;
  record.paintHeight = snapshot.height;
  record.paintData = std::move(out);
}

// No paint is a success with an empty snapshot; an empty optional means damaged data. Width and
// height must be positive whenever there is data, which DecodeResumeRecord ensures for records it
// reads.
std::optional<paint::PaintableMesh::Snapshot> UnpackPaint(const ResumeRecord& record, std::string& error) {
  paint::PaintableMesh::Snapshot snapshot;
  if (record.paintData.empty()) return snapshot;
  snapshot.width = record.paintWidth;
  snapshot.height = record.paintHeight;
  snapshot.texels.resize(static_cast<std::size_t>(record.paintWidth) * static_cast<std::size_t>(record.paintHeight));
  const auto expected = static_cast<uLongf>(snapshot.texels.size() * sizeof(engine::Rgba8));
  uLongf got = expected;
  const int status =
      uncompress(reinterpret_cast<Bytef*>(snapshot.texels.data()), &got,
                 reinterpret_cast<const Bytef*>(record.paintData.data()), static_cast<uLong>(record.paintData.size()));
  // The stream must fill the texels exactly. One that is too long fails in uncompress for lack of
  // room, while one that is too short can end with Z_OK and is caught by the size: a 2 x 2 record
  // must yield four texels, not three.
  if (status != Z_OK || got != expected) {
    error = fmt::format("the current region's paint does not inflate to {} x {} texels", record.paintWidth,
                        record.paintHeight);
    return std::nullopt;
  }
  return snapshot;
}

// Hashes outlines first, then paint regions. Changing the order, the types or the set of values
// added here changes the fingerprints, so records stored before would no longer match their
// content.
std::string ContentFingerprint(const Character& character) {
  Fnv h;
  const DrawOutline* outlines = character.outlines.Get();
  const std::size_t outlineCount = outlines ? outlines->Outlines.size() : 0;
  // Counts go in ahead of the items they describe, so that the same numbers divided differently
  // between two outlines give a different hash. Missing outlines count as zero.
  h.Add(outlineCount);
  for (std::size_t i = 0; i < outlineCount; ++i) {
    const OutlinePath* path = outlines->Outlines[i].Get();
    const spline::SplineComputer* spline = path ? path->sComputer.Get() : nullptr;
    const std::size_t points = spline ? spline->points().size() : 0;
    h.Add(points);
    if (!spline) continue;
    h.Add(spline->closed());
    for (const engine::Vector3 p : spline->points()) AddVector(h, p);
  }
  const PaintColors* painter = character.paintAreas.Get();
  const std::size_t regionCount = painter ? painter->PaintAreas.size() : 0;
  h.Add(regionCount);
  for (std::size_t i = 0; i < regionCount; ++i) {
    const PaintArea* area = painter->PaintAreas[i].Get();
    if (!area) {
      // An empty slot still adds a zero, which keeps its place in the sequence.
      h.Add(std::size_t{0});
      continue;
    }
    h.Add(area->maxRatio);
    // The palette is shuffled when the region first shows: its order is no part of the content.
    std::vector<engine::Rgba8> colours;
    for (const engine::Color& c : area->colors) colours.push_back(paint::PaintableMesh::ToRgba8(c));
    // Sorting a copy by red, green, blue and alpha gives every shuffle of the same palette the
    // same bytes, and leaves the region's own order alone.
    std::sort(colours.begin(), colours.end(), [](engine::Rgba8 a, engine::Rgba8 b) {
      return std::array{a.r, a.g, a.b, a.a} < std::array{b.r, b.g, b.b, b.a};
    });
    h.Add(colours.size());
    for (const engine::Rgba8 c : colours) h.Add(c);
    // A region without a collider or mesh adds a vertex count of zero and ends there.
    const engine::Mesh* mesh = area->Collider ? area->Collider->sharedMesh.get() : nullptr;
    h.Add(mesh ? mesh->vertices.size() : 0);
    if (!mesh) continue;
    for (const engine::Vector3 v : mesh->vertices) AddVector(h, v);
    h.Add(mesh->triangles.size());
    for (const int t : mesh->triangles) h.Add(t);
    for (const engine::Vector2 uv : mesh->uv) {
      h.Add(uv.x);
      h.Add(uv.y);
    }
  }
  // Padded with zeros to sixteen digits, so that the text has a fixed length.
  return fmt::format("{:016x}", h.value());
}

}  // namespace progression
