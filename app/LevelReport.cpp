#include "app/LevelReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/CameraController.h"
#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/PaintingAids.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/PlayerZoomControl.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "desktop/AdLayout.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/HierarchyWalk.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "prefs/PlayerPrefs.h"
#include "progression/LevelManager.h"
#include "progression/PenCollection.h"
#include "sdk/AdScreen.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"

namespace {

// Null counts as not showing, so a panel that was never set can be passed straight in. An active
// object under an inactive parent does not count either.
bool Showing(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

// Whether the palette is open, and where its first colour sits (window pixels, origin top-left).
void AddPalette(nlohmann::ordered_json& r, UIManager* ui) {
  const bool palette = ui && ui->ColorsPallet && ui->ColorsPallet->activeInHierarchy();
  r["palette"] = palette;
  // A closed palette leaves only the flag. The empty() test has to come before front(), which is
  // undefined on an empty vector.
  if (!palette || ui->ColorBtns.empty() || !ui->ColorBtns.front()) return;
  const auto* rt = ui->ColorBtns.front()->gameObject().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (rt && canvas) {
    // The scale factor turns canvas units into pixels, then y is flipped. With a centre of (100,
    // 50), a scale of 2 and a window 1080 high, the result is [200, 980].
    const engine::Vector2 p = rt->CanvasRect().center() * canvas->scaleFactor();
    r["paletteButton"] = {std::lround(p.x), std::lround(static_cast<float>(engine::Screen::height()) - p.y)};
  }
}

// The screen on top: a screen between levels covers the play field, the rating prompt all else.
std::string ScreenShowing(const LevelManager& lm, const UIManager* ui) {
  // The tests run from the bottom screen to the top one and each overwrites the last, so their
  // order is the priority: with the gallery and the rating prompt both up, the answer is "rating".
  std::string screen = engine::SceneManager::GetActiveScene().name() == kMuralSceneName ? "mural" : "play";
  if (ui && Showing(ui->CompleteScreen.Get())) screen = "complete";
  if (Showing(lm.muralSelectionPanel.Get())) screen = "gallery";
  if (Showing(lm.penProgressPanel.Get())) screen = "penprogress";
  if (Showing(lm.penSelectionPanel.Get())) screen = "pens";
  if (Showing(lm.rateUsPanel.Get())) screen = "rating";
  return screen;
}

// Every button a person can press, by name (the first of a name): x, y, width, height in window
// pixels, origin top-left.
nlohmann::ordered_json PressableButtons() {
  nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
  const float height = static_cast<float>(engine::Screen::height());
  for (engine::Scene* scene : engine::Engine::Current().loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      // Last child first: when two buttons share a name, the report has always kept that one.
      engine::WalkHierarchy(
          *root,
          [&](const engine::GameObject& go) {
            if (!go.activeInHierarchy()) return engine::WalkStep::Skip;
            const auto* button = go.GetComponent<engine::Button>();
            const auto* rt = go.GetComponent<engine::RectTransform>();
            const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
            if (!button || !button->interactable || !canvas || buttons.contains(go.name()))
              return engine::WalkStep::Into;
            const engine::Rect b = rt->CanvasRect();
            const float k = canvas->scaleFactor();
            buttons[go.name()] = {std::lround(b.x * k), std::lround(height - (b.y + b.height) * k),
                                  std::lround(b.width * k), std::lround(b.height * k)};
            return engine::WalkStep::Into;
          },
          engine::ChildOrder::Reversed);
    }
  return buttons;
}

nlohmann::ordered_json Box(const desktop::PixelRect& r) {
  return {std::lround(r.x), std::lround(r.y), std::lround(r.width), std::lround(r.height)};
}

// The ads on screen where the window draws them (window pixels, origin top-left), under names
// of their own so a driving script finds each with one pattern: the full-screen ad ("network
// kind", empty for none) with its close control, the banner strips, the consent form.
void AddAdsOnScreen(nlohmann::ordered_json& r) {
  const desktop::AdScreenLayout layout = desktop::AdScreenLayout::Of(
      sdk::AdScreen::Current(), sdk::AdScreen::ConsentForm(), engine::Screen::width(), engine::Screen::height());
  r["consentForm"] = layout.consentForm.has_value();
  // A form without toggles reports only that it is up; front() needs at least one.
  if (layout.consentForm && !layout.consentForm->toggles.empty()) {
    r["consentFirstToggle"] = Box(layout.consentForm->toggles.front().box);
    r["consentAcceptAll"] = Box(layout.consentForm->acceptAll);
    r["consentRejectAll"] = Box(layout.consentForm->rejectAll);
    r["consentSave"] = Box(layout.consentForm->save);
  }
  r["fullScreenAd"] = layout.fullScreen ? layout.fullScreen->item.network + " " + layout.fullScreen->item.kind : "";
  if (layout.fullScreen) {
    r["adClosable"] = layout.fullScreen->item.closable;
    r["adRewardEarned"] = layout.fullScreen->item.rewardEarned;
    r["adClose"] = Box(layout.fullScreen->close);
  }
  // There is one key for banners, so with several on screen the last in the layout's list is the
  // one reported. Views of other kinds are not listed.
  for (const desktop::AdViewLayout& v : layout.views)
    if (v.item.kind == "banner") r["bannerAd"] = Box(v.body);
}

// Each pen's stored status by id (0 locked, 1 the player's), and the pens a video opens.
void AddPens(nlohmann::ordered_json& r, const LevelManager& lm) {
  nlohmann::ordered_json status = nlohmann::ordered_json::array(), byVideo = nlohmann::ordered_json::array();
  if (!lm.penManager) return;
  for (const auto& pen : lm.penManager->pens) {
    // An unset slot adds no entry, so positions in penStatus count the filled slots in list order.
    if (!pen) continue;
    status.push_back(prefs::PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::PenIndex_Status, pen->penId),
                                                PrefKeys::PenIndexStatusDefault(pen->penId)));
    if (pen->penLockingPanel && pen->penLockingPanel->lockStatus == LockStatus::ads) byVideo.push_back(pen->penId);
  }
  r["penStatus"] = status;
  r["pensByVideo"] = byVideo;
}

// Where the character's drawing (its regions and lines) shows, window pixels from the top-left.
void AddPictureBox(nlohmann::ordered_json& r, const Character& ch) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const engine::MeshRenderer* m : ch.gameObject().GetComponentsInChildren<engine::MeshRenderer>(false)) {
    if (!m->mesh || !m->enabled()) continue;
    const engine::Bounds b = m->bounds();
    for (const engine::Vector3 corner : {b.min(), b.max()}) {
      const engine::Vector3 p = camera->WorldToScreenPoint(corner);
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
  }
  if (x0 > x1) return;
  const float h = static_cast<float>(engine::Screen::height());
  r["pictureBox"] = {std::lround(x0), std::lround(h - y1), std::lround(x1 - x0), std::lround(y1 - y0)};
}

// The player's zoom over the camera's framing and its closest allowed; the region being painted
// (where it shows, window pixels from the top-left) and how far it is toward its threshold.
void AddZoomAndRegion(nlohmann::ordered_json& r, const LevelManager& lm, const Character& ch, const UIManager* ui) {
  const CameraController* controller = lm.cameraController.Get();
  if (const auto* zoom = controller ? controller->gameObject().GetComponent<PlayerZoomControl>() : nullptr) {
    r["zoom"] = zoom->zoom().zoom;
    r["maxZoom"] = zoom->MaxZoom();
  }
  if (const std::optional<float> progress = ui ? ui->PaintProgress() : std::nullopt) r["regionProgress"] = *progress;
  const engine::Camera* camera = engine::Camera::main();
  // Read without SelectedArea(), which also publishes the region's threshold.
  const PaintColors* painter = ch.paintAreas.Get();
  const int index = painter ? painter->index : -1;
  const PaintArea* area = index >= 0 && index < static_cast<int>(painter->PaintAreas.size())
                              ? painter->PaintAreas[static_cast<std::size_t>(index)].Get()
                              : nullptr;
  const auto* mesh = area ? area->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
  if (!camera || !mesh || !mesh->mesh) return;
  const engine::Bounds b = mesh->bounds();
  const engine::Vector3 lo = camera->WorldToScreenPoint(b.min()), hi = camera->WorldToScreenPoint(b.max());
  const float h = static_cast<float>(engine::Screen::height());
  r["regionBox"] = {std::lround(lo.x), std::lround(h - hi.y), std::lround(hi.x - lo.x), std::lround(hi.y - lo.y)};
}

// A window point (pixels, origin top-left) of a world point.
nlohmann::ordered_json WindowPoint(engine::Vector3 world) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return nullptr;
  const engine::Vector3 p = camera->WorldToScreenPoint(world);
  return {std::lround(p.x), std::lround(static_cast<float>(engine::Screen::height()) - p.y)};
}

// The region being painted, exactly: its counted texels, its texels' fingerprint (FNV-1a over
// the texture, or its single colour), the strokes it can take back, the stall hint and where
// the pen and the largest unpainted patch show.
void AddRegionBeingPainted(nlohmann::ordered_json& r, PaintColors& painter, const LevelManager& lm) {
  PaintArea* area = painter.index >= 0 ? painter.SelectedArea() : nullptr;
  paint::PaintableMesh* region = area ? area->paintable.Get() : nullptr;
  if (!region) return;
  const paint::ColorCounter& counter = region->counter();
  r["regionPainted"] = counter.colorCount() > 0 ? counter.Count(0) : 0;
  r["regionInside"] = counter.Total();
  std::uint64_t hash = 1469598103934665603ull;
  const auto mix = [&hash](engine::Rgba8 t) {
    for (const std::uint8_t b : {t.r, t.g, t.b, t.a}) hash = (hash ^ b) * 1099511628211ull;
  };
  if (region->HasTexture())
    for (const engine::Rgba8 t : region->texture()->pixels()) mix(t);
  else
    mix(region->uniformColor());
  r["regionTexels"] = fmt::format("{:016x}", hash);
  r["undoable"] = region->UndoableStrokes();
  if (lm.PenController && lm.PenController->Animations)
    r["penAt"] = WindowPoint(lm.PenController->Animations->transform().position());
  UIManager* ui = ServiceManager::instance ? ServiceManager::instance->uiManager.Get() : nullptr;
  const PaintingAids* aids = ui ? ui->gameObject().GetComponent<PaintingAids>() : nullptr;
  r["hinting"] = aids && aids->Hinting();
  if (aids && aids->Hinting() && !aids->patches().patches.empty()) {
    const paint::UnpaintedPatch& largest = aids->patches().patches.front();
    r["patches"] = aids->patches().patches.size();
    r["largestPatchTexels"] = largest.texels;
    engine::Vector3 at;
    if (region->TexelCentreWorld(largest.seedX, largest.seedY, at)) r["largestPatchAt"] = WindowPoint(at);
  }
}

}  // namespace

nlohmann::ordered_json LevelReport() {
  nlohmann::ordered_json r{{"level", prefs::PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, 1)},
                           {"outlinesTraced", 0},
                           {"painting", false},
                           {"region", -1}};
  AddAdsOnScreen(r);
  ServiceManager* hub = ServiceManager::instance.Get();
  LevelManager* level = LevelManager::Current();
  if (!hub || !level || !level->currentCharacter) return r;
  LevelManager& lm = *level;
  Character& ch = *lm.currentCharacter;
  if (ch.outlines) {
    r["outlinesTraced"] = ch.outlines->index;
    r["outlines"] = ch.outlines->Outlines.size();
  }
  UIManager* ui = hub->uiManager.Get();
  AddPalette(r, ui);
  if (ch.paintAreas) {
    r["painting"] = lm.PenController && lm.PenController->CurrentDrawing() == ch.paintAreas.Get();
    r["region"] = ch.paintAreas->index;
    if (r["painting"].get<bool>()) AddRegionBeingPainted(r, *ch.paintAreas, lm);
  }
  r["screen"] = ScreenShowing(lm, ui);
  AddPictureBox(r, ch);
  AddZoomAndRegion(r, lm, ch, ui);
  if (lm.penProgressManager && lm.penProgressManager->progressText)
    r["progressText"] = lm.penProgressManager->progressText->text;
  r["buttons"] = PressableButtons();
  AddPens(r, lm);
  return r;
}
