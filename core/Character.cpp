/*
 * Switches a character between its phases by activating the game object that holds each one.
 * Enabling it starts the outlines at once, or for a mural a routine that goes straight to
 * painting; otherwise DrawOutline calls StartPainting after the last outline.
 */
#include "core/Character.h"

#include "core/DrawOutline.h"
#include "core/LevelContext.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

void Character::OnEnable() {
  engine::Input::SetMultiTouchEnabled(false);
  if (isMural)
    StartRoutine(StartPaint());
  else
    StartOutline();
}

void Character::Start() {
  if (!_spriteRenderer) _spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
}

void Character::StartOutline() {
  if (outlines) outlines->gameObject().SetActive(true);
}

void Character::StartPainting() { paintAreas->gameObject().SetActive(true); }

// Does for a mural what DrawOutline::OpenPainting does elsewhere; the painting object is activated
// before its selected area is marked.
engine::Routine Character::StartPaint() {
  co_await engine::EndOfFrame{};
  auto& pen = ServiceManager::Level().PenController->gameObject();
  if (auto* motion = pen.GetComponent<PenAnimation>()) motion->pauseUpdate = true;
  StartPainting();
  ServiceManager::instance->uiManager->OpenColorsPallet();
  paintAreas->SelectedArea()->SetActiveIndicator(true);
}
