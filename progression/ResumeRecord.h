#pragma once
// What a character level left mid-way keeps, so that starting again brings it back as it was: the
// level and character it belongs to, a fingerprint of the character's content, the outlines
// traced, the fill colour of every region completed, and the current region's colour and paint.
// Stored as one JSON text under "ResumeLevel" (see docs/architecture.md, "Resume record").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Texture2D.h"
#include "paint/PaintableMesh.h"

class Character;

namespace progression {

struct ResumeRecord {
  static constexpr int kVersion = 1;

  int level = 0;                                // "SET_LEVEL_NUM" of the level
  int character = 0;                            // "CHARACTER_ID" of the level
  std::string fingerprint;                      // ContentFingerprint of the character
  int outlinesTraced = 0;                       // outlines finished, in tracing order
  std::vector<engine::Rgba8> completedRegions;  // fill colour of each region finished, in order
  bool picked = false;                          // the current region (the next after the completed ones) has a colour
  engine::Rgba8 colour{};                       // that colour
  // Its paint so far: texture size and the texels, deflated (empty while it has no texture).
  int paintWidth = 0, paintHeight = 0;
  std::string paintData;

  // Everything but the paint: a change here is written at once.
  bool SameProgress(const ResumeRecord& other) const;
};

// The record as stored.
std::string EncodeResumeRecord(const ResumeRecord& record);
// Reads a stored record; nullopt with the reason in `error` when it is not one (bad JSON, a
// missing or wrong field, another version).
std::optional<ResumeRecord> DecodeResumeRecord(std::string_view text, std::string& error);

// The paint of a snapshot into the record, and back. Unpacking checks the data inflates to
// exactly width × height texels; nullopt with the reason otherwise.
void PackPaint(const paint::PaintableMesh::Snapshot& snapshot, ResumeRecord& record);
std::optional<paint::PaintableMesh::Snapshot> UnpackPaint(const ResumeRecord& record, std::string& error);

// A fingerprint of what a resumed level relies on: the outlines' points, the regions' meshes,
// palettes and thresholds. Content changed since the record was written gives another one.
std::string ContentFingerprint(const Character& character);

}  // namespace progression
