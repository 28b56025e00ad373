#pragma once
// A small painting scene: the managers (kept inactive so only what a test drives runs), the pen
// with its controller, motion, brush, ink, sound and stroke sampler, and a character whose
// painter owns the regions a test adds.

#include <memory>
#include <string>
#include <vector>

#include "core/CalculatorHit.h"
#include "core/Character.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/UIManager.h"
#include "engine/Application.h"
#include "engine/MeshCollider.h"
#include "engine/ParticleSystem.h"
#include "paint/FillTool.h"
#include "paint/PaintableMesh.h"
#include "paint/SphereBrush.h"
#include "progression/LevelManager.h"
#include "support/GameTest.h"

namespace painting_test {

// The w × h rectangle from the local origin, UVs spanning the texture.
inline std::shared_ptr<engine::Mesh> RectMesh(float w, float h) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// An L: the bar [0, 2] × [0, 1] and the arm [0, 1] × [1, 2]; the square [1, 2] × [1, 2] is the
// notch (inside the bounds, outside the mesh).
inline std::shared_ptr<engine::Mesh> LMesh() {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}};
  for (const auto& v : mesh->vertices) mesh->uv.push_back({v.x / 2.0f, v.y / 2.0f});
  mesh->triangles = {0, 1, 2, 0, 2, 6, 6, 3, 4, 6, 4, 5};
  return mesh;
}

// Runs a drawing phase once per frame, as the pen controller does once painting is current.
class PhaseDriver : public engine::Component {
 public:
  engine::Ref<DrawingBase> phase;
  void Update() override {
    if (phase) phase->DoUpdate();
  }
};

struct Region {
  PaintArea* area = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  engine::MeshCollider* collider = nullptr;
  paint::PaintableMesh* paintable = nullptr;
  engine::GameObject* hint = nullptr;
  std::shared_ptr<int> completions = std::make_shared<int>(0);
};

class PaintingTest : public GameTest {
 protected:
  PaintingTest() {
    // A weak device: a ring of 10, points 0.05 apart, 512-texel textures.
    engine::SystemInfo::Set(1024, 1000, 2);
    auto& managers = engine::GameObject::Create("Managers");
    managers.SetActive(false);
    hub = &engine::GameObject::Create("Hub", &managers.transform()).AddComponent<ServiceManager>();
    ServiceManager::instance = hub;
    level = &engine::GameObject::Create("LevelManager", &managers.transform()).AddComponent<LevelManager>();
    hub->level = level;
    ui = &engine::GameObject::Create("UIManager", &managers.transform()).AddComponent<UIManager>();
    hub->uiManager = ui;
  }

  // The pen at `position`, wired to the level manager like a level start does.
  void BuildPen(engine::Vector3 position = {}) {
    auto& penObject = engine::GameObject::Create("Pen");
    penObject.transform().SetPosition(position);
    pen = &penObject.transform();
    auto& pivot = engine::GameObject::Create("Pivot", pen);
    auto& body = engine::GameObject::Create("Body", &pivot.transform());
    auto& hide = engine::GameObject::Create("HidePos", pen);
    hide.transform().SetLocalPosition({6.0f, 0.0f, 0.0f});
    motion = &penObject.AddComponent<PenAnimation>();
    motion->Translation = &body.transform();
    motion->RotationPivot = &pivot.transform();
    motion->HidePos = &hide.transform();
    control = &penObject.AddComponent<PenControl>();
    control->Animations = motion;
    brush = &penObject.AddComponent<paint::SphereBrush>();
    control->PaintSphere = brush;
    ink = &engine::GameObject::Create("Ink", pen).AddComponent<engine::ParticleSystem>();
    control->penParticle = ink;
    sound = &engine::GameObject::Create("ColorSfx", pen);
    control->ColorSfx = sound;
    sampler = &engine::GameObject::Create("Sampler", pen).AddComponent<CalculatorHit>();
    control->SmoothPaint = sampler;
    driver = &penObject.AddComponent<PhaseDriver>();
    level->PenController = control;
  }

  // A character with an (empty) painter, set as the level's current character.
  void BuildCharacter(bool mural = false) {
    auto& root = engine::GameObject::Create("Character");
    character = &root.AddComponent<Character>();
    character->isMural = mural;
    auto& p = engine::GameObject::Create("PaintAreas", &root.transform());
    painter = &p.AddComponent<PaintColors>();
    painter->pen = pen;
    painter->AudioObj = sound;
    character->paintAreas = painter;
    level->currentCharacter = character;
  }

  Region AddRegion(const std::string& name, std::shared_ptr<engine::Mesh> mesh, engine::Vector3 position,
                   engine::Vector3 scale, engine::Vector3 midPoint, std::vector<engine::Color> colors = {},
                   float maxRatio = 0.0f) {
    Region r;
    auto& o = engine::GameObject::Create(name, &painter->transform());
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(scale);
    r.renderer = &o.AddComponent<engine::MeshRenderer>();
    r.renderer->mesh = mesh;
    r.collider = &o.AddComponent<engine::MeshCollider>();
    r.collider->sharedMesh = mesh;
    r.paintable = &o.AddComponent<paint::PaintableMesh>();
    auto& fill = o.AddComponent<paint::FillTool>();
    r.area = &o.AddComponent<PaintArea>();
    r.area->Collider = r.collider;
    r.area->paintable = r.paintable;
    r.area->paintFill = &fill;
    r.area->colors = std::move(colors);
    r.area->maxRatio = maxRatio;
    r.hint = &engine::GameObject::Create(name + "Hint", &o.transform());
    r.hint->SetActive(false);
    r.area->Indication = r.hint;
    auto& mid = engine::GameObject::Create(name + "Mid", &o.transform());
    mid.transform().SetLocalPosition(midPoint);
    r.area->MidPoint = &mid.transform();
    r.area->onComplete.Add([count = r.completions] { ++*count; });
    painter->PaintAreas.push_back(r.area);
    return r;
  }

  ServiceManager* hub = nullptr;
  LevelManager* level = nullptr;
  UIManager* ui = nullptr;
  engine::Transform* pen = nullptr;
  PenAnimation* motion = nullptr;
  PenControl* control = nullptr;
  paint::SphereBrush* brush = nullptr;
  engine::ParticleSystem* ink = nullptr;
  engine::GameObject* sound = nullptr;
  CalculatorHit* sampler = nullptr;
  PhaseDriver* driver = nullptr;
  Character* character = nullptr;
  PaintColors* painter = nullptr;
};

}  // namespace painting_test
