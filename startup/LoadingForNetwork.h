#pragma once
// A layout hook that closes the connectivity watch's loading panel, reached through the hub.

#include "engine/Component.h"

class LoadingForNetwork : public engine::Component {
 public:
  // Deactivates the watch's loading panel; does nothing without a hub, a watch or a panel.
  void CloseLoadingPanel();
  const char* TypeName() const override { return "LoadingForNetwork"; }
};
