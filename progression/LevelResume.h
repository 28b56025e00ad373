#pragma once
// Exact resume of a character level: the watcher on a gameplay character keeps its resume record
// in the store (at once when an outline or region is finished or a colour picked, the current
// region's paint at most every 2 s while it changes, and on leaving), and a character created for
// the level the record belongs to is brought back to it: outlines traced, regions filled with
// their colours, the current region's colour and paint. A record that is damaged or belongs to
// other content is dropped with a line on the log; the level then starts from its beginning.
// Nothing is reported or played again: the level's start is reported as at every start, and
// what was finished before stays silent.

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "progression/PaintPacker.h"
#include "progression/ResumeRecord.h"

class Character;

namespace progression {

class LevelResume : public engine::Component {
 public:
  // The longest stretch of painting a killed process may lose.
  static constexpr float kPaintSaveSeconds = 2.0f;
  // The paint is deflated a slice a frame (PaintPacker), started this long before its 2 s are up.
  static constexpr float kPaintPackLeadSeconds = 0.1f;

  // Adds the watcher to a gameplay character just created for `level` and `characterIndex`, and
  // reads the stored record (dropping one that does not fit, with a line on the log).
  static LevelResume& AddTo(Character& character, int level, int characterIndex);
  // The level is left for good (its next or skip step): its record goes.
  static void Forget();

  // Before the pen starts: the outlines traced before are shown traced; tracing goes on at the next.
  void RestoreOutlines();
  // After the pen started: the regions, the palette or the current region, its colour and paint.
  void RestorePainting();

  // A record was found and is being (or has been) put back.
  bool Resumed() const { return resumed_.has_value(); }
  // The record put back; meaningful when Resumed().
  const ResumeRecord& ResumedFrom() const { return *resumed_; }
  // True until the restore has finished (the current region's paint waits for its first frame).
  bool IsRestoring() const { return restoring_; }

  // The level as it is now, as its record would say; with `withPaint`, the current region's paint
  // too.
  ResumeRecord Capture(bool withPaint) const;

  void LateUpdate() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  const char* TypeName() const override { return "LevelResume"; }

 private:
  void Write(const ResumeRecord& record);
  // The current region, once its colour is picked.
  const paint::PaintableMesh* PickedRegion() const;
  // `record` with the region's paint deflated in this frame, written when the paint differs from
  // the paint last written (or `always`).
  void WritePaintNow(ResumeRecord record, const paint::PaintableMesh& region, bool always);
  // Writes the current region's paint with the progress last written (on leaving).
  void WriteLatestPaint();
  // False once the record was forgotten under this level: it is not written again.
  bool MayWrite();
  engine::Routine RestoreRegionPaint(int region);
  Character* OwnCharacter() const;

  engine::Ref<Character> character_;
  int level_ = 0;
  int characterIndex_ = 0;
  std::string fingerprint_;
  std::optional<ResumeRecord> resumed_;
  bool restoring_ = false;
  float zoomToApply_ = 0.0f;
  ResumeRecord written_;
  bool hasWritten_ = false;
  bool forgotten_ = false;
  float lastPaintCheck_ = 0.0f;
  PaintPacker packer_;
};

}  // namespace progression
