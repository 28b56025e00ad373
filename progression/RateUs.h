#pragma once
// The star panel: one to three stars open the feedback e-mail, four or five the store page;
// either way the next level follows.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

class RateUs : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> offStar;
  std::shared_ptr<engine::Sprite> onStar;
  std::vector<engine::Ref<engine::Image>> stars;

  // A star's control; starID is the zero-based star number. Only the first answer per showing
  // counts, a star's or the close control's.
  void OnClick(int starID);
  // Claims this showing's one answer: true the first time after the panel was enabled.
  bool TakeAnswer();
  void OnEnable() override;
  const char* TypeName() const override { return "RateUs"; }

 private:
  bool answered_ = false;  // a star or the close control answered since the panel was last enabled
};
