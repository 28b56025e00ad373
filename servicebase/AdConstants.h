#pragma once
// The monetization package's static flags, kept in the preference store ("PrivacyPolicy",
// "UseLogs"; each counts as set only when it holds exactly 1), the device's reachability, and
// the published AdMob test ad units. Main thread (the store and the engine belong to it).

#include <functional>
#include <string_view>

#include "servicebase/AdFormat.h"

class AdConstants {
 public:
  AdConstants() = delete;

  static constexpr std::string_view PrivacyPolicyKey = "PrivacyPolicy";
  static constexpr std::string_view UseLogsKey = "UseLogs";

  // True when the engine reports carrier data or a local-area network; no request is made.
  static bool InternetAvailable();
  // "PrivacyPolicy" equals 1.
  static bool PolicyAccepted();
  // Stores 1 under "PrivacyPolicy" and saves the store at once.
  static void AcceptPolicy();
  // Always true inside the editor; otherwise "UseLogs" equals 1.
  static bool UseLogs();
  // Shows the short toast "Logs Enabled", stores 1 under "UseLogs" and saves the store at once.
  static void EnableLogs();
  // The AdMob test ad unit of a format, or nullptr (AppOpen only while AdMob serves app-open ads,
  // i.e. while the flag the ads manager installs reads true).
  static const char* GetAdmobTestID(AdFormat format);
  // Installed by the ads manager when it is created: whether AdMob serves the app-open ads. Empty
  // (no manager) reads false.
  static void SetAdmobServesAppOpen(std::function<bool()> flag);
  static void ResetStatics() { admobServesAppOpen_ = nullptr; }

 private:
  static std::function<bool()> admobServesAppOpen_;
};
