/*
 * Runs one drawing phase at a time through the shared DrawingBase interface. Initialize takes both
 * phases from the current character, and the switches repoint CurrentDrawing_, which Update runs
 * each frame. Initialize has to come before either switch, because AreaPainter is filled there.
 */
#include "core/PenControl.h"

#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/LevelContext.h"
#include "core/PaintColors.h"
#include "core/ServiceManager.h"

void PenControl::Initialize() {
  Character& character = *ServiceManager::Level().currentCharacter;
  OutlineDrawer = engine::Ref<DrawingBase>(character.outlines.Get());
  AreaPainter = engine::Ref<DrawingBase>(character.paintAreas.Get());
  CurrentDrawing_ = OutlineDrawer;
  if (!character.isMural) OutlineDrawer->Initilize();
}

void PenControl::Update() {
  if (DrawingBase* phase = CurrentDrawing_.Get()) phase->DoUpdate();
}

void PenControl::SwitchToPainting() {
  if (CurrentDrawing_ && CurrentDrawing_ == AreaPainter) {
    ColorPainter->LoadArea();
    return;
  }
  ChangeBlendMode();
  CurrentDrawing_ = AreaPainter;
  // The cast yields null for a phase that is not a PaintColors and so leaves ColorPainter empty;
  // the LoadArea call on later picks relies on it being set.
  ColorPainter = engine::Ref<PaintColors>(dynamic_cast<PaintColors*>(AreaPainter.Get()));
  CurrentDrawing_->Initilize();
}

void PenControl::ResumePainting() {
  ChangeBlendMode();
  CurrentDrawing_ = AreaPainter;
  ColorPainter = engine::Ref<PaintColors>(dynamic_cast<PaintColors*>(AreaPainter.Get()));
  if (ColorPainter) ColorPainter->PrepareRegions();
}

void PenControl::ChangeBlendMode() {
  PaintSphere->SetBlendMode(paint::BlendMode::AlphaBlend, paint::ChannelMask{true, true, true, false});
}

void PenControl::SetColor(engine::Color c) {
  PaintSphere->color = c;
  for (const auto& group : penBodyColors)
    for (const auto& part : group.penBodyParts) part->color = c;
}
