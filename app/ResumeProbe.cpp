#include "app/ResumeProbe.h"

#include <fmt/format.h>

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/Character.h"
#include "core/ColorPercentage.h"
#include "core/DrawOutline.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/SceneManager.h"
#include "prefs/PlayerPrefs.h"
#include "progression/LevelManager.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

Json ProgressJson(const progression::ResumeRecord& r) {
  return Json{{"o", r.outlinesTraced}, {"r", r.completedRegions.size()}, {"p", r.picked}, {"n", PaintedNow(r)}};
}

// A digest of a record's paint texels ("" without paint): what the trace prints so a reader can
// tell whether the paint put back is exactly the paint a record holds. A record's rows may have
// been read over the last few frames, so the live count at the frame it was written need not
// match the paint it holds.
std::string PaintDigest(const progression::ResumeRecord& r) {
  if (!r.picked) return {};
  std::string error;
  const auto paint = progression::UnpackPaint(r, error);
  if (!paint) return {};
  const std::string_view bytes(reinterpret_cast<const char*>(paint->texels.data()),
                               paint->texels.size() * sizeof(paint->texels[0]));
  return fmt::format("{:016x}", std::hash<std::string_view>{}(bytes));
}

bool SamePaint(const progression::ResumeRecord& a, const progression::ResumeRecord& b) {
  std::string error;
  const auto pa = progression::UnpackPaint(a, error);
  const auto pb = progression::UnpackPaint(b, error);
  return pa && pb && pa->width == pb->width && pa->height == pb->height && pa->texels == pb->texels;
}

}  // namespace

progression::LevelResume* CurrentWatcher() {
  LevelManager* level = LevelManager::Current();
  Character* character = level ? level->currentCharacter.Get() : nullptr;
  return character ? character->gameObject().GetComponent<progression::LevelResume>() : nullptr;
}

int PaintedNow(const progression::ResumeRecord& progress) {
  if (!progress.picked) return 0;
  LevelManager* level = LevelManager::Current();
  Character* character = level ? level->currentCharacter.Get() : nullptr;
  PaintColors* painter = character ? character->paintAreas.Get() : nullptr;
  UIManager* ui = ServiceManager::CurrentUIManager();
  const auto current = progress.completedRegions.size();
  if (!painter || !ui || current >= painter->PaintAreas.size() || !painter->PaintAreas[current]) return 0;
  // Counted in the selected colour, as the coverage watch counts.
  if (ui->percentageCalculator) ui->percentageCalculator->Ratio();
  const paint::ColorCounter* counter = painter->PaintAreas[current]->paintColorCounter();
  return counter ? counter->Count(0) : 0;
}

// ---- The trace -------------------------------------------------------------------------------

void ResumeTrace::Frame(const AutoplayBot& bot, engine::Engine& engine) {
  progression::LevelResume* watcher = CurrentWatcher();
  Json line{{"f", engine.clock().frameCount}, {"t", engine.clock().unscaledTime}, {"phase", bot.PhaseName()}};
  if (watcher && !watcher->IsRestoring()) {
    const progression::ResumeRecord now = watcher->Capture(false);
    line.update(ProgressJson(now));
    if (watcher->Resumed() && reported_.Get() != watcher) {
      reported_ = watcher;
      Json resumed = ProgressJson(now);
      resumed["paint"] = PaintDigest(watcher->Capture(true));
      std::printf("%s\n", Json{{"resumed", resumed}}.dump().c_str());
    }
  }
  // The store commits at the end of every frame: a changed record is on disk now.
  const std::string stored = prefs::PlayerPrefs::GetString(PrefKeys::ResumeLevel);
  if (stored != lastStored_) {
    lastStored_ = stored;
    std::string error;
    if (const auto record = progression::DecodeResumeRecord(stored, error); record && watcher) {
      Json saved = ProgressJson(*record);
      saved["paint"] = PaintDigest(*record);
      saved["t"] = engine.clock().unscaledTime;
      std::printf("%s\n", Json{{"saved", saved}}.dump().c_str());
    }
  }
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
}

// ---- The in-process test ---------------------------------------------------------------------

void ResumeTest::StartLevel() {
  done_ = 0;
  waiting_ = false;
  left_.Reset();
}

void ResumeTest::Frame() {
  progression::LevelResume* watcher = CurrentWatcher();
  if (!watcher) return;
  if (waiting_) {
    if (watcher == left_.Get() || watcher->IsRestoring()) return;
    Check(*watcher);
    return;
  }
  if (done_ >= 2 || watcher->IsRestoring()) return;
  const Character* character = LevelManager::Current()->currentCharacter.Get();
  const DrawOutline* outlines = character->outlines.Get();
  const PaintColors* painter = character->paintAreas.Get();
  const int total = outlines ? static_cast<int>(outlines->Outlines.size()) : 0;
  const progression::ResumeRecord now = watcher->Capture(false);
  if (done_ == 0) {
    // Half-way through the outlines, in the middle of one: its tracing so far is not kept.
    const double percent = outlines && outlines->OutlineFollower ? outlines->OutlineFollower->GetPercent() : 0.0;
    if (outlines && outlines->index == total / 2 && !outlines->IsPenTweening() && percent > 0.3 && percent < 0.9)
      Leave(now);
    return;
  }
  // Half-way through the regions, with half the paint the region needs.
  if (!painter || !now.picked ||
      static_cast<int>(now.completedRegions.size()) != static_cast<int>(painter->PaintAreas.size()) / 2)
    return;
  const UIManager* ui = ServiceManager::CurrentUIManager();
  const LevelManager* level = LevelManager::Current();
  const float ratio = ui && ui->percentageCalculator ? ui->percentageCalculator->Ratio() : 0.0f;
  if (ratio >= 0.5f * UIManager::Threshold(level->maxRatio)) Leave(watcher->Capture(true));
}

void ResumeTest::Leave(progression::ResumeRecord expected) {
  expected_ = std::move(expected);
  left_ = CurrentWatcher();
  waiting_ = true;
  // As going to the gallery's mural and back: the scene goes, and the level starts again.
  engine::SceneManager::LoadScene(kGameplaySceneName);
}

void ResumeTest::Check(progression::LevelResume& watcher) {
  waiting_ = false;
  ++done_;
  const progression::ResumeRecord back = watcher.Capture(true);
  std::string fault;
  if (!watcher.Resumed()) {
    fault = "the level started from its beginning";
  } else if (!back.SameProgress(expected_)) {
    fault = fmt::format("left at {} outlines, {} regions, picked {}; back at {} outlines, {} regions, picked {}",
                        expected_.outlinesTraced, expected_.completedRegions.size(), expected_.picked,
                        back.outlinesTraced, back.completedRegions.size(), back.picked);
  } else if (expected_.picked && !SamePaint(expected_, back)) {
    fault = "the current region's paint came back different";
  }
  if (fault.empty()) return;
  ++failures_;
  std::fprintf(stderr, "resume test: level %d: %s\n", expected_.level, fault.c_str());
}

}  // namespace app
