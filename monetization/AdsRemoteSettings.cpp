/*
 * Turns the ad settings into JSON text and back. Reading is strict about what is present and
 * lenient about what is absent: a missing key keeps its default, while one bad value rejects the
 * whole text. The readers throw a Fault, which FromJson catches and returns as an empty result
 * with a message.
 */
#include "monetization/AdsRemoteSettings.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/JsonText.h"

namespace {

using nlohmann::json;

struct Fault {
  std::string what;
};

// Leaves out untouched when the key is absent. A present null, 0 or "true" is not a boolean and
// throws.
void ReadBool(const json& doc, const char* key, bool& out) {
  if (!doc.contains(key)) return;
  const json& v = doc[key];
  if (!v.is_boolean())
    throw Fault{std::string("\"") + key + "\" must be true or false, found " + engine::JsonExcerpt(v)};
  out = v.get<bool>();
}

// Same contract as ReadBool. A number written with a fraction, such as 30.0, parses as floating
// point and is refused.
void ReadInt(const json& doc, const char* key, int& out) {
  if (!doc.contains(key)) return;
  const json& v = doc[key];
  if (!v.is_number_integer())
    throw Fault{std::string("\"") + key + "\" must be an integer, found " + engine::JsonExcerpt(v)};
  // Unsigned values are compared as unsigned, because 18446744073709551615 read as a signed 64-bit
  // number would become -1 and pass the range check.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                             : (v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                v.get<std::int64_t>() > std::numeric_limits<int>::max()))
    throw Fault{std::string("\"") + key + "\" is beyond the 32-bit range: " + engine::JsonExcerpt(v)};
  out = static_cast<int>(v.get<std::int64_t>());
}

}  // namespace

std::string AdsRemoteSettings::ToJson() const {
  // The ordered variant writes keys in the order listed here; plain json would sort them by name.
  nlohmann::ordered_json j{{"ShowInternetPopup", ShowInternetPopup},
                           {"UseAdmobSDK", UseAdmobSDK},
                           {"UseAdmobAppopen", UseAdmobAppopen},
                           {"UseAdmobCollapsible", UseAdmobCollapsible},
                           {"NextInterstitialDelay", NextInterstitialDelay},
                           {"BannerRefreshRate", BannerRefreshRate},
                           {"MRecRefreshRate", MRecRefreshRate}};
  return j.dump();
}

std::optional<AdsRemoteSettings> AdsRemoteSettings::FromJson(const std::string& text, std::string* error) {
  // The caller may pass a null error; the text is written only on failure.
  auto fail = [&](const std::string& what) -> std::optional<AdsRemoteSettings> {
    if (error) *error = "ad settings: " + what;
    return std::nullopt;
  };
  std::string why;
  const std::optional<json> parsed = engine::ParseJson(text, &why);
  if (!parsed) return fail(why);
  const json& doc = *parsed;
  if (!doc.is_object()) return fail(std::string("expected a JSON object, found ") + doc.type_name());
  // Starts from the record's defaults, which is what an absent key ends up with. A failure part
  // way drops this copy, so no half-read settings get out.
  AdsRemoteSettings s;
  try {
    ReadBool(doc, "ShowInternetPopup", s.ShowInternetPopup);
    ReadBool(doc, "UseAdmobSDK", s.UseAdmobSDK);
    ReadBool(doc, "UseAdmobAppopen", s.UseAdmobAppopen);
    ReadBool(doc, "UseAdmobCollapsible", s.UseAdmobCollapsible);
    ReadInt(doc, "NextInterstitialDelay", s.NextInterstitialDelay);
    ReadInt(doc, "BannerRefreshRate", s.BannerRefreshRate);
    ReadInt(doc, "MRecRefreshRate", s.MRecRefreshRate);
  } catch (const Fault& f) {
    return fail(f.what);
  }
  return s;
}
