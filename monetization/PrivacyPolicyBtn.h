#pragma once
// Behind a privacy-policy button: opens the policy page through the ads manager, which also holds
// the next app-open ad off while the player reads it.

#include "engine/Component.h"

class PrivacyPolicyBtn : public engine::Component {
 public:
  void VisitWebsite();
  const char* TypeName() const override { return "PrivacyPolicyBtn"; }
};
