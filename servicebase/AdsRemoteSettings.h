#pragma once
// The remotely tunable ad settings and their one text form: a compact JSON object with the fields
// in declaration order and no white space. The same text is the remote default and value of
// "AdsSettings", the stored "Remote_AdSettings" and the "Local/Cloud AdSettings : " log lines.

#include <optional>
#include <string>

struct AdsRemoteSettings {
  bool ShowInternetPopup = true;
  bool UseAdmobSDK = true;
  bool UseAdmobAppopen = true;
  bool UseAdmobCollapsible = true;
  int NextInterstitialDelay = 10;
  int BannerRefreshRate = 10;
  int MRecRefreshRate = 10;

  // The text form.
  std::string ToJson() const;
  // Reads a text form; fields it leaves out keep their defaults, unknown keys are ignored. Text
  // that is not a JSON object, or a field of the wrong type (an integer beyond 32 bits included),
  // is rejected as a whole: nothing, with `error` saying what was wrong.
  static std::optional<AdsRemoteSettings> FromJson(const std::string& text, std::string* error);

  bool operator==(const AdsRemoteSettings&) const = default;
};
