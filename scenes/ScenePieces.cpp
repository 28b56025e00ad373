#include "scenes/ScenePieces.h"

#include <algorithm>
#include <memory>

#include "core/CalculatorHit.h"
#include "core/LevelDecorations.h"
#include "core/PaintProgress.h"
#include "core/PenAnimation.h"
#include "core/PlayerZoomControl.h"
#include "core/SwipePad.h"
#include "engine/AudioSource.h"
#include "engine/Graphic.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "paint/SphereBrush.h"
#include "prefs/PlayerPrefs.h"
#include "scenes/GameConfig.h"
#include "scenes/ObjectNames.h"
#include "scenes/UiBuilder.h"
#include "spline/SplineFollower.h"
#include "state/PrefKeys.h"

namespace scenes {

using namespace engine;

CameraRig BuildCameraRig() {
  GameObject& rig = GameObject::Create("CameraRig");
  rig.transform().SetPosition({0.0f, 0.0f, -10.0f});
  GameObject& cameraObject = GameObject::Create("Main Camera", &rig.transform());
  cameraObject.tag = "MainCamera";
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.orthographicSize = 6.0f;
  camera.backgroundColor = palette::kField;
  auto& controller = rig.AddComponent<CameraController>();
  controller.cameras = {&camera};
  return {&camera, &controller};
}

void RegisterCompletionParticle() {
  if (Resources::Has("Particles/CompletionParticle")) return;
  Resources::Register("Particles/CompletionParticle", "CompletionParticle", [](GameObject& root) {
    auto& ps = root.AddComponent<ParticleSystem>();
    ps.burstCount = 24;
    ps.emissionRate = 0.0f;
    ps.duration = 0.1f;
    ps.startLifetime = 0.8f;
    ps.startSpeed = 2.5f;
    ps.startColor = Color{1.0f, 0.8f, 0.2f, 1.0f};
    ps.playOnAwake = true;
  });
}

namespace {

// One look per pen; the pen selection keeps only the selected one active. Every level is a
// scene load, so the stored choice is shown from the start (the selection panel applies it
// only when first opened). A stored id with no look keeps pen 0's.
PenBodyColor BuildPenSkins(Transform& body, std::vector<Ref<GameObject>>& skins) {
  const auto& pens = Config().pens;
  const int stored = prefs::PlayerPrefs::GetInt(PrefKeys::CurrentPen, PrefKeys::CurrentPen_Default);
  const bool known = std::any_of(pens.begin(), pens.end(), [stored](const PenEntry& p) { return p.id == stored; });
  const int shown = known ? stored : 0;
  PenBodyColor tintable;
  for (const PenEntry& entry : pens) {
    GameObject& skin = GameObject::Create(names::PenSkin(entry.id), &body);
    auto& sprite = skin.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Make(entry.picture, {120.0f, 480.0f}, 200.0f);
    sprite.sprite->pivot = {0.5f, 0.0f};  // the tip sits at the object's origin
    sprite.sortingOrder = 100;
    skin.SetActive(entry.id == shown);
    tintable.penBodyParts.emplace_back(&sprite);
    skins.emplace_back(&skin);
  }
  return tintable;
}

// The pen's motion: it follows the outline's spline while tracing, and its animation lifts it,
// tilts it and leaves the dots that mark the outline ends.
PenAnimation& BuildPenMotion(GameObject& penObject, Transform& pivot, Transform& body, Transform& hidePos) {
  auto& follower = penObject.AddComponent<spline::SplineFollower>();
  follower.followSpeed = 2.2f;
  follower.follow = false;
  auto& animation = penObject.AddComponent<PenAnimation>();
  animation.LocalOffset = {0.0f, 0.6f, 0.0f};
  animation.animCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  animation.duration = 0.35f;
  animation.Translation = &body;
  animation.RotationPivot = &pivot;
  animation.HidePos = &hidePos;
  animation.splineFollower = &follower;
  auto dot = std::make_shared<Template>();
  dot->name = "Dot";
  dot->build = [](GameObject& root) {
    auto& r = root.AddComponent<SpriteRenderer>();
    r.sprite = Sprite::Make("dot", {16.0f, 16.0f});
    r.color = palette::kInk;
    r.sortingOrder = 60;
    root.AddComponent<TracingMark>();  // the dots mark outline ends while tracing only
  };
  animation.dot = dot;
  return animation;
}

// The pen's looping sounds, switched on while it traces and while it paints.
void BuildPenSounds(GameObject& penObject, PenControl& control) {
  GameObject& lineSfx = GameObject::Create("LineSfx", &penObject.transform());
  auto& lineAudio = lineSfx.AddComponent<AudioSource>();
  lineAudio.loop = true;
  lineAudio.clip = "pen_trace";
  lineAudio.playOnAwake = true;
  lineSfx.SetActive(false);
  GameObject& colorSfx = GameObject::Create("ColorSfx", &penObject.transform());
  auto& colorAudio = colorSfx.AddComponent<AudioSource>();
  colorAudio.loop = true;
  colorAudio.clip = "pen_paint";
  colorAudio.playOnAwake = true;
  colorSfx.SetActive(false);
  control.LineSfx = &lineSfx;
  control.ColorSfx = &colorSfx;
}

// The swipe pad covers everything below the top bar, down to the window's bottom edge where a
// thumb rests; the palette and the buttons are made after it, so they lie on top and take
// their own presses.
void BuildSwipePad(Camera& camera, Transform& canvas) {
  GameObject& pad = GameObject::Create(names::kSwipePad, &canvas);
  auto& padRect = pad.AddComponent<RectTransform>();
  padRect.anchorMin = {0.0f, 0.0f};
  padRect.anchorMax = {1.0f, 1.0f};
  padRect.sizeDelta = {0.0f, -kTopBarHeight};
  padRect.anchoredPosition = {0.0f, -kTopBarHeight * 0.5f};
  pad.AddComponent<Image>().color = Color::Clear();
  pad.AddComponent<SwipePad>().inputCamera = &camera;
}

}  // namespace

void BuildPlayerZoom(const CameraRig& rig, Transform& canvas) {
  auto& control = rig.controller->gameObject().AddComponent<PlayerZoomControl>();
  control.controller = rig.controller;
  Button& fit = ui::MakeButton(names::kFitButton, canvas, {0.0f, 1.0f}, {120.0f, -260.0f}, {200.0f, 110.0f},
                               palette::kAccent, "Fit", [ref = Ref<PlayerZoomControl>(&control)] {
                                 if (ref) ref->Fit();
                               });
  fit.gameObject().SetActive(false);
  control.fitButton = &fit.gameObject();
}

void BuildPaintProgressBar(Transform& canvas) {
  constexpr Vector2 kSize{520.0f, 18.0f};
  GameObject& bar = GameObject::Create("PaintProgressBar", &canvas);
  ui::Place(bar, {0.5f, 0.0f}, {0.0f, 225.0f}, kSize);
  bar.AddComponent<Image>().color = Color{0.82f, 0.82f, 0.78f, 1.0f};
  GameObject& fillObject = GameObject::Create("Fill", &bar.transform());
  fillObject.AddComponent<RectTransform>().StretchToParent();
  auto& fill = fillObject.AddComponent<Image>();
  fill.color = palette::kGood;
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Horizontal;
  fill.fillAmount = 0.0f;
  bar.SetActive(false);
  auto& watch = GameObject::Create("PaintProgress", &canvas).AddComponent<PaintProgressBar>();
  watch.bar = &bar;
  watch.fill = &fill;
}

PenControl& BuildScenePen(Camera& camera, Transform& canvas, std::vector<Ref<GameObject>>& skins) {
  GameObject& penObject = GameObject::Create("Pen");
  GameObject& pivot = GameObject::Create("RotationPivot", &penObject.transform());
  GameObject& body = GameObject::Create("Translation", &pivot.transform());
  GameObject& hidePos = GameObject::Create("HidePos", &penObject.transform());
  hidePos.transform().SetLocalPosition({6.0f, 0.0f, 0.0f});
  const PenBodyColor tintable = BuildPenSkins(body.transform(), skins);
  PenAnimation& animation = BuildPenMotion(penObject, pivot.transform(), body.transform(), hidePos.transform());

  auto& brush = penObject.AddComponent<paint::SphereBrush>();
  auto& sampler = penObject.AddComponent<CalculatorHit>();
  sampler.ScaleAnim = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  auto& particles = GameObject::Create("InkParticles", &penObject.transform()).AddComponent<ParticleSystem>();
  particles.loop = true;
  particles.emissionRate = 20.0f;
  particles.startSpeed = 0.4f;
  particles.startSize = 0.05f;
  particles.gameObject().SetActive(false);

  auto& control = penObject.AddComponent<PenControl>();
  control.Animations = &animation;
  control.PaintSphere = &brush;
  control.SmoothPaint = &sampler;
  control.penParticle = &particles;
  control.penBodyColors = {tintable};
  BuildPenSounds(penObject, control);
  penObject.SetActive(false);  // the level manager activates it once the character is loaded

  BuildSwipePad(camera, canvas);
  return control;
}

}  // namespace scenes
