#pragma once
// A gallery card's "Save picture" control: shown only while its mural is stored as painted to
// the end (checked each time the gallery shows), it asks the program to keep that painting.

#include <string>

#include "engine/Component.h"

namespace scenes {

class MuralPictureControl : public engine::Component {
 public:
  int mural = 0;
  std::string title;

  // Shows the control exactly when the mural is finished.
  void Refresh();
  // The press: the installed keep action, if any.
  void Press() const;
  void OnEnable() override { Refresh(); }
  const char* TypeName() const override { return "MuralPictureControl"; }
};

}  // namespace scenes
