/*
 * Reads the selected colour's share and texel counts from the selected region's counter. Each
 * reading looks up the character, UI and region afresh through SelectedCounter, so a change of
 * region or colour shows in the next call.
 */
#include "core/ColorPercentage.h"

#include "core/Character.h"
#include "core/LevelContext.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"

paint::ColorCounter* ColorPercentage::SelectedCounter() {
  LevelContext* level = ServiceManager::CurrentLevel();
  Character* character = level ? level->currentCharacter.Get() : nullptr;
  UIManager* ui = ServiceManager::CurrentUIManager();
  if (!character || !ui) return nullptr;
  PaintColors* painter = character->paintAreas.Get();
  PaintArea* area = painter ? painter->SelectedArea() : nullptr;
  paint::ColorCounter* counter = area ? area->paintColorCounter() : nullptr;
  if (!counter) return nullptr;
  // The counter keeps its counts up to date as texels change; only a new colour costs a recount.
  if (counter->colorCount() != 1 || !(counter->colors().front() == ui->_countColor))
    counter->SetColors({ui->_countColor});
  return counter;
}

// Index 0 is the selected colour, since SelectedCounter leaves the counter with that one colour.
float ColorPercentage::Ratio() const {
  const paint::ColorCounter* counter = SelectedCounter();
  return counter ? counter->Ratio(0) : 0.0f;
}

int ColorPercentage::Total() {
  const paint::ColorCounter* counter = SelectedCounter();
  TotalPaintArea = counter ? counter->Total() : 0;
  return TotalPaintArea;
}

// The baseline is a plain number, not tied to a region or colour: with 500 stored and 620 counted
// this gives 120, and without a counter -500.
int ColorPercentage::Solid() const {
  const paint::ColorCounter* counter = SelectedCounter();
  return (counter ? counter->Count(0) : 0) - coloredArea;
}

void ColorPercentage::UpdateSolid() {
  const paint::ColorCounter* counter = SelectedCounter();
  coloredArea = counter ? counter->Count(0) : 0;
}
