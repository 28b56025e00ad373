#include "progression/LevelResume.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "core/CameraController.h"
#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/LevelContext.h"
#include "core/OutlinePath.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "prefs/PlayerPrefs.h"
#include "state/PrefKeys.h"

using prefs::PlayerPrefs;

namespace progression {

namespace {

// The finished dot rests just behind the end of the stroke, as after tracing.
constexpr double kDotBehind = 7.5e-4;

PenControl* Pen() {
  LevelContext* level = ServiceManager::CurrentLevel();
  return level ? level->PenController.Get() : nullptr;
}

void DropRecord(const std::string& why) {
  engine::Log::PlatformError("resume: " + why + "; the level starts from its beginning");
  PlayerPrefs::DeleteKey(PrefKeys::ResumeLevel);
}

// Whether a record fits a character of this shape; the reason when it does not.
std::string Misfit(const ResumeRecord& r, int outlines, int regions) {
  const int done = static_cast<int>(r.completedRegions.size());
  if (r.outlinesTraced > outlines) return fmt::format("{} outlines traced of {}", r.outlinesTraced, outlines);
  if (done > regions) return fmt::format("{} regions completed of {}", done, regions);
  if ((done > 0 || r.picked) && r.outlinesTraced < outlines) return "regions painted before the outlines were traced";
  if (r.picked && done >= regions) return "a colour picked after the last region";
  return {};
}

// The region's paint into the record, read from its texture as it is (a copy of a 1024² texture
// is 4 MB).
void PackRegionPaint(const paint::PaintableMesh& region, ResumeRecord& record) {
  PaintPacker::PackWhole(region.texture(), record);
}

bool SamePaint(const ResumeRecord& a, const ResumeRecord& b) {
  return a.paintWidth == b.paintWidth && a.paintHeight == b.paintHeight && a.paintData == b.paintData;
}

}  // namespace

LevelResume& LevelResume::AddTo(Character& character, int level, int characterIndex) {
  auto& watcher = character.gameObject().AddComponent<LevelResume>();
  watcher.character_ = &character;
  watcher.level_ = level;
  watcher.characterIndex_ = characterIndex;
  watcher.fingerprint_ = ContentFingerprint(character);
  if (!PlayerPrefs::HasKey(PrefKeys::ResumeLevel)) return watcher;

  std::string error;
  std::optional<ResumeRecord> record = DecodeResumeRecord(PlayerPrefs::GetString(PrefKeys::ResumeLevel), error);
  if (!record) {
    DropRecord(fmt::format("the stored record of the level left mid-way is damaged ({})", error));
    return watcher;
  }
  if (record->level != level || record->character != characterIndex) {
    DropRecord(fmt::format("the stored record is for level {} (character {}), not level {} (character {})",
                           record->level, record->character, level, characterIndex));
    return watcher;
  }
  if (record->fingerprint != watcher.fingerprint_) {
    DropRecord(fmt::format("the content of character {} changed since level {} was left (fingerprint {}, now {})",
                           characterIndex, level, record->fingerprint, watcher.fingerprint_));
    return watcher;
  }
  const int outlines = character.outlines ? static_cast<int>(character.outlines->Outlines.size()) : 0;
  const int regions = character.paintAreas ? static_cast<int>(character.paintAreas->PaintAreas.size()) : 0;
  if (const std::string misfit = Misfit(*record, outlines, regions); !misfit.empty()) {
    DropRecord(fmt::format("the stored record of level {} does not fit its character ({})", level, misfit));
    return watcher;
  }
  watcher.resumed_ = std::move(record);
  watcher.restoring_ = true;
  return watcher;
}

void LevelResume::Forget() { PlayerPrefs::DeleteKey(PrefKeys::ResumeLevel); }

// Held rather than looked up: on leaving, the scene's components are already marked for
// destruction, and a look-up no longer finds them.
Character* LevelResume::OwnCharacter() const { return character_.Get(); }

// ---- Restoring -----------------------------------------------------------------------------

void LevelResume::RestoreOutlines() {
  Character* character = OwnCharacter();
  DrawOutline* phase = character ? character->outlines.Get() : nullptr;
  if (!resumed_ || !phase) return;
  const int total = static_cast<int>(phase->Outlines.size());
  const int traced = std::min(resumed_->outlinesTraced, total);
  PenControl* pen = Pen();
  const engine::Template* dot = pen && pen->Animations ? pen->Animations->dot.get() : nullptr;
  // The zooms of the outlines shown so far add up as they did while tracing: one zoom for all of
  // them, since zooms started together do not add. None once every outline is done.
  for (int i = 0; i <= traced && i < total; ++i) {
    OutlinePath* path = phase->Outlines[static_cast<std::size_t>(i)].Get();
    if (!path) continue;
    if (traced < total && path->orthographicSize > 0.0f) zoomToApply_ += path->orthographicSize;
    path->orthographicSize = 0.0f;
  }
  for (int i = 0; i < traced; ++i) {
    OutlinePath* path = phase->Outlines[static_cast<std::size_t>(i)].Get();
    if (!path) continue;
    path->gameObject().SetActive(true);
    if (path->splineMesh) path->splineMesh->SetClipRange(0.0, 1.0);
    path->ActivateEmoji();
    if (const spline::SplineComputer* spline = path->sComputer.Get(); spline && dot) {
      engine::Instantiate(*dot, path->StartPoint(), engine::Quaternion::Identity());
      engine::Instantiate(*dot, spline->EvaluatePosition(1.0 - kDotBehind), engine::Quaternion::Identity());
    }
  }
  if (traced < total) {
    phase->index = traced;
    if (traced > 0 && dot) {
      if (const OutlinePath* next = phase->Outlines[static_cast<std::size_t>(traced)].Get())
        engine::Instantiate(*dot, next->StartPoint(), engine::Quaternion::Identity());
    }
  }
}

void LevelResume::RestorePainting() {
  if (!resumed_) return;
  const ResumeRecord& r = *resumed_;
  Character* character = OwnCharacter();
  DrawOutline* outlines = character ? character->outlines.Get() : nullptr;
  PaintColors* painter = character ? character->paintAreas.Get() : nullptr;
  UIManager* ui = ServiceManager::CurrentUIManager();
  PenControl* pen = Pen();
  const int total = outlines ? static_cast<int>(outlines->Outlines.size()) : 0;
  if (r.outlinesTraced < total || !painter || !ui || !pen) {
    LevelContext* level = ServiceManager::CurrentLevel();
    if (CameraController* camera = level ? level->cameraController.Get() : nullptr; camera && zoomToApply_ > 0.0f)
      camera->ChangeOrthoSize(zoomToApply_);
    restoring_ = false;
    return;
  }
  if (outlines) outlines->SkipToPainting();

  const int done = static_cast<int>(r.completedRegions.size());
  const int regions = static_cast<int>(painter->PaintAreas.size());
  for (int i = 0; i < done; ++i) {
    PaintArea* area = painter->PaintAreas[static_cast<std::size_t>(i)].Get();
    if (!area) continue;
    const engine::Rgba8 c = r.completedRegions[static_cast<std::size_t>(i)];
    if (area->paintable && area->paintable->Fill(engine::Color::FromRGBA8(c.r, c.g, c.b, c.a)))
      area->paintable->SetPaintable(false);
    area->SetActiveIndicator(false);
    area->SetActiveCollider(false);
  }
  const engine::Color colour = engine::Color::FromRGBA8(r.colour.r, r.colour.g, r.colour.b, r.colour.a);
  if (done >= regions) {
    // The painter at its last region, filled: as when the level was completed.
    painter->index = regions - 1;
    ui->ResumeCompletedLevel();
    restoring_ = false;
    return;
  }
  if (done > 0) {
    pen->ResumePainting();
    ui->ResumeAfterCompletedRegion();
  }
  if (!r.picked) {
    // The palette of the next region, as after the completion of the one before.
    painter->index = done - 1;
    ui->OpenColorsPallet();
    restoring_ = false;
    return;
  }
  ui->selectedColor = colour;
  ui->_countColor = colour;
  if (done == 0) {
    pen->SwitchToPainting();
  } else {
    painter->index = done;
    painter->ResetPen();
    if (PaintArea* area = painter->SelectedArea()) area->SetActiveIndicator(true);
  }
  pen->SetColor(colour);
  StartRoutine(RestoreRegionPaint(done));
}

engine::Routine LevelResume::RestoreRegionPaint(int region) {
  Character* character = OwnCharacter();
  PaintColors* painter = character ? character->paintAreas.Get() : nullptr;
  engine::Ref<PaintArea> area = painter && region < static_cast<int>(painter->PaintAreas.size())
                                    ? painter->PaintAreas[static_cast<std::size_t>(region)]
                                    : engine::Ref<PaintArea>();
  // The region sizes its texture on its first frame.
  while (area && !area->meshRenderer) co_await engine::NextFrame{};
  if (area && area->paintable) {
    std::string error;
    if (const std::optional<paint::PaintableMesh::Snapshot> paint = UnpackPaint(*resumed_, error); !paint) {
      engine::Log::PlatformError("resume: " + error + "; the region starts unpainted");
    } else if (!area->paintable->RestoreSnapshot(*paint)) {
      engine::Log::PlatformError(
          fmt::format("resume: the paint kept for region {} is {} x {}, which it does not "
                      "paint at on this device; the region starts unpainted",
                      region, paint->width, paint->height));
    }
  }
  restoring_ = false;
}

// ---- Keeping the record --------------------------------------------------------------------

ResumeRecord LevelResume::Capture(bool withPaint) const {
  ResumeRecord r;
  r.level = level_;
  r.character = characterIndex_;
  r.fingerprint = fingerprint_;
  Character* character = OwnCharacter();
  if (!character) return r;
  const DrawOutline* outlines = character->outlines.Get();
  const int total = outlines ? static_cast<int>(outlines->Outlines.size()) : 0;
  r.outlinesTraced = outlines ? std::clamp(outlines->index, 0, total) : 0;
  PaintColors* painter = character->paintAreas.Get();
  if (r.outlinesTraced < total || !painter) return r;

  const int regions = static_cast<int>(painter->PaintAreas.size());
  for (int i = 0; i < regions; ++i) {
    const PaintArea* area = painter->PaintAreas[static_cast<std::size_t>(i)].Get();
    const paint::PaintableMesh* p = area ? area->paintable.Get() : nullptr;
    // Regions before the painter's are done; the painter's own once it is filled.
    const bool filled = i < painter->index || (i == painter->index && p && !p->IsPaintable());
    if (!filled || !p) break;
    r.completedRegions.push_back(p->uniformColor());
  }
  const UIManager* ui = ServiceManager::CurrentUIManager();
  const PenControl* pen = Pen();
  const int current = static_cast<int>(r.completedRegions.size());
  if (!ui || !pen || pen->CurrentDrawing() != painter || painter->index != current || current >= regions) return r;
  const PaintArea* area = painter->PaintAreas[static_cast<std::size_t>(current)].Get();
  const paint::PaintableMesh* p = area ? area->paintable.Get() : nullptr;
  // Picked: the region has been opened for painting (a pick opens it, the palette does not).
  if (!p || !p->enabled() || !p->IsPaintable() || (ui->ColorsPallet && ui->ColorsPallet->activeInHierarchy())) return r;
  r.picked = true;
  r.colour = paint::PaintableMesh::ToRgba8(ui->selectedColor);
  if (withPaint) PackRegionPaint(*p, r);
  return r;
}

bool LevelResume::MayWrite() {
  // Forgotten under this level (its next or skip step): it is being left for good.
  if (hasWritten_ && !PlayerPrefs::HasKey(PrefKeys::ResumeLevel)) forgotten_ = true;
  return !forgotten_ && !restoring_;
}

void LevelResume::Write(const ResumeRecord& record) {
  PlayerPrefs::SetString(PrefKeys::ResumeLevel, EncodeResumeRecord(record));
  written_ = record;
  hasWritten_ = true;
}

const paint::PaintableMesh* LevelResume::PickedRegion() const {
  const Character* character = OwnCharacter();
  const PaintColors* painter = character ? character->paintAreas.Get() : nullptr;
  if (!painter || painter->index < 0 || painter->index >= static_cast<int>(painter->PaintAreas.size())) return nullptr;
  const PaintArea* area = painter->PaintAreas[static_cast<std::size_t>(painter->index)].Get();
  return area ? area->paintable.Get() : nullptr;
}

void LevelResume::WritePaintNow(ResumeRecord record, const paint::PaintableMesh& region, bool always) {
  PackRegionPaint(region, record);
  // Paint that has not changed is not written again (deflating is exact: the same texels give the
  // same bytes).
  if (!always && SamePaint(record, written_)) return;
  Write(record);
}

void LevelResume::LateUpdate() {
  if (!MayWrite()) {
    packer_.Cancel();
    return;
  }
  const float now = engine::Time::unscaledTime();
  const ResumeRecord progress = Capture(false);
  const bool progressed = !hasWritten_ || !progress.SameProgress(written_);
  const paint::PaintableMesh* region = progress.picked ? PickedRegion() : nullptr;
  if (progressed) {
    // A change of progress is written the frame it happens, with the paint as it is.
    packer_.Cancel();
    lastPaintCheck_ = now;
    if (region) {
      WritePaintNow(progress, *region, true);
    } else {
      Write(progress);
    }
    return;
  }
  if (!region) {
    packer_.Cancel();
    return;
  }
  if (packer_.active() && packer_.texture() != region->texture().get()) {
    // The region's texture was replaced while it was being packed: packed again from the next frame.
    packer_.Cancel();
    lastPaintCheck_ = now - kPaintSaveSeconds;
    return;
  }
  if (!packer_.active()) {
    // Started a little early: its slices take a frame each, and the paint written is at most 2 s
    // older than the paint it replaces.
    if (now - lastPaintCheck_ < kPaintSaveSeconds - kPaintPackLeadSeconds) return;
    lastPaintCheck_ = now;
    if (!region->HasTexture() || !packer_.Start(region->texture())) {
      WritePaintNow(progress, *region, false);
      return;
    }
  }
  if (!packer_.Step()) {
    // A slice that could not be deflated: the paint at once, as on leaving.
    if (!packer_.active()) WritePaintNow(progress, *region, false);
    return;
  }
  ResumeRecord record = progress;
  packer_.Take(record);
  if (!SamePaint(record, written_)) Write(record);
}

void LevelResume::WriteLatestPaint() {
  packer_.Cancel();
  if (!hasWritten_ || !MayWrite() || !written_.picked) return;
  // On leaving, the rest of the scene may be gone already: the progress is the one last written
  // (every change of it is written the frame it happens), the paint is the region's own.
  const Character* character = OwnCharacter();
  const PaintColors* painter = character ? character->paintAreas.Get() : nullptr;
  const auto region = static_cast<std::size_t>(written_.completedRegions.size());
  const PaintArea* area = painter && region < painter->PaintAreas.size() ? painter->PaintAreas[region].Get() : nullptr;
  if (!area || !area->paintable) return;
  ResumeRecord record = written_;
  PackRegionPaint(*area->paintable, record);
  Write(record);
}

void LevelResume::OnDisable() { WriteLatestPaint(); }

void LevelResume::OnApplicationPause(bool paused) {
  if (paused) WriteLatestPaint();
}

}  // namespace progression
