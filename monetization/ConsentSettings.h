#pragma once
// The privacy-settings button: shown only to users in the GDPR region (decided on its first
// frame from the stored flag); a tap reopens MAX's consent flow for an existing user, and when it
// closes the new consent is stored and pushed to the SDKs.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class ConsentSettings : public engine::Component {
 public:
  engine::Ref<engine::GameObject> SettingsBtn;
  // The consent flow is open; further taps are ignored.
  bool isLoading = false;

  void Start() override;
  void OpenSettings();
  const char* TypeName() const override { return "ConsentSettings"; }
};
