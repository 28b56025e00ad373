#include "scenes/GameplayScene.h"

#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/SwipePad.h"
#include "core/UIManager.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "paint/SphereBrush.h"
#include "progression/LevelManager.h"
#include "spline/SplineFollower.h"

namespace scenes {

void BuildGameplayScene(engine::Scene&) {
  using namespace engine;

  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.orthographicSize = 5.0f;

  auto& level = GameObject::Create("LevelManager").AddComponent<LevelManager>();
  GameObject::Create("UIManager").AddComponent<UIManager>();

  // The pen: a root that glides, a pivot that tilts, a body that lowers and hides.
  GameObject& penObject = GameObject::Create("Pen");
  GameObject& pivot = GameObject::Create("RotationPivot", &penObject.transform());
  GameObject& body = GameObject::Create("Translation", &pivot.transform());
  GameObject& hidePos = GameObject::Create("HidePos", &penObject.transform());
  hidePos.transform().SetLocalPosition({6.0f, 0.0f, 0.0f});
  auto& bodySprite = body.AddComponent<SpriteRenderer>();
  bodySprite.sprite = Sprite::Make("pen_body", {120.0f, 480.0f}, 200.0f);
  bodySprite.sprite->pivot = {0.5f, 0.0f};  // the tip sits at the object's origin
  bodySprite.sortingOrder = 100;
  auto& follower = penObject.AddComponent<spline::SplineFollower>();
  auto& animation = penObject.AddComponent<PenAnimation>();
  animation.LocalOffset = {0.0f, 0.6f, 0.0f};
  animation.animCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  animation.duration = 0.35f;
  animation.Translation = &body.transform();
  animation.RotationPivot = &pivot.transform();
  animation.HidePos = &hidePos.transform();
  animation.splineFollower = &follower;
  auto& brush = penObject.AddComponent<paint::SphereBrush>();
  auto& particles = GameObject::Create("InkParticles", &penObject.transform()).AddComponent<ParticleSystem>();
  particles.loop = true;
  auto& control = penObject.AddComponent<PenControl>();
  control.Animations = &animation;
  control.PaintSphere = &brush;
  control.penParticle = &particles;
  control.penBodyColors = {PenBodyColor{{&bodySprite}}};
  GameObject& lineSfx = GameObject::Create("LineSfx", &penObject.transform());
  lineSfx.AddComponent<AudioSource>().loop = true;
  lineSfx.SetActive(false);
  GameObject& colorSfx = GameObject::Create("ColorSfx", &penObject.transform());
  colorSfx.AddComponent<AudioSource>().loop = true;
  colorSfx.SetActive(false);
  control.LineSfx = &lineSfx;
  control.ColorSfx = &colorSfx;
  level.PenController = &control;

  // The UI: a swipe pad over the whole play field.
  GameObject& canvasObject = GameObject::Create("Canvas");
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>();
  auto& scaler = canvasObject.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1080.0f, 1920.0f};
  scaler.matchWidthOrHeight = 1.0f;
  GameObject& pad = GameObject::Create("SwipePad", &canvasObject.transform());
  pad.AddComponent<RectTransform>().StretchToParent();
  pad.AddComponent<Image>().color = Color::Clear();
  pad.AddComponent<SwipePad>().inputCamera = &camera;
}

}  // namespace scenes
