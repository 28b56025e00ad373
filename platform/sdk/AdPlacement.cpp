/*
 * Translates each network's position number into a row and column, and sizes banners in pixels
 * from the screen's short side. BottomBannerPixels joins the two: it keeps the banners placed in
 * the bottom row and returns the tallest height.
 */
#include "sdk/AdPlacement.h"

#include <algorithm>

#include "sdk/AdMob.h"
#include "sdk/AppLovinMax.h"

namespace sdk {

namespace {
constexpr float kBannerDp = 50.0f;
constexpr float kCollapsibleDp = 90.0f;

AdPlacement FromAdMob(int position) {
  // A number outside the enum matches no case and reaches the final return, just as Center does.
  switch (static_cast<AdMobPosition>(position)) {
    case AdMobPosition::Top:
      return {AdRow::Top, AdColumn::Center};
    case AdMobPosition::Bottom:
      return {AdRow::Bottom, AdColumn::Center};
    case AdMobPosition::TopLeft:
      return {AdRow::Top, AdColumn::Left};
    case AdMobPosition::TopRight:
      return {AdRow::Top, AdColumn::Right};
    case AdMobPosition::BottomLeft:
      return {AdRow::Bottom, AdColumn::Left};
    case AdMobPosition::BottomRight:
      return {AdRow::Bottom, AdColumn::Right};
    case AdMobPosition::Center:
      break;
  }
  return {AdRow::Center, AdColumn::Center};
}

// The networks number places differently: 1 is bottom centre for AdMob but top centre here.
AdPlacement FromMax(int position) {
  switch (static_cast<MaxPosition>(position)) {
    case MaxPosition::TopLeft:
      return {AdRow::Top, AdColumn::Left};
    case MaxPosition::TopCenter:
      return {AdRow::Top, AdColumn::Center};
    case MaxPosition::TopRight:
      return {AdRow::Top, AdColumn::Right};
    case MaxPosition::CenterLeft:
      return {AdRow::Center, AdColumn::Left};
    case MaxPosition::CenterRight:
      return {AdRow::Center, AdColumn::Right};
    case MaxPosition::BottomLeft:
      return {AdRow::Bottom, AdColumn::Left};
    case MaxPosition::BottomCenter:
      return {AdRow::Bottom, AdColumn::Center};
    case MaxPosition::BottomRight:
      return {AdRow::Bottom, AdColumn::Right};
    case MaxPosition::Centered:
      break;
  }
  return {AdRow::Center, AdColumn::Center};
}
}  // namespace

AdPlacement PlacementOf(const AdOnScreen& item) {
  // Any network name other than "admob" is read with MAX's numbering.
  return item.network == "admob" ? FromAdMob(item.position) : FromMax(item.position);
}

// 1080 by 1920 gives 2 pixels per dp in either orientation; the floor of 1 keeps the result
// positive for an empty screen.
float AdDensity(int width, int height) { return static_cast<float>(std::max(1, std::min(width, height))) / 540.0f; }

float BannerHeightPixels(int width, int height, bool collapsible) {
  return (collapsible ? kCollapsibleDp : kBannerDp) * AdDensity(width, height);
}

// Takes the maximum, not the sum: a plain and a collapsible banner at 1080 by 1920 need 180
// pixels, not 280.
float BottomBannerPixels(const std::vector<AdOnScreen>& items, int width, int height) {
  float inset = 0.0f;
  for (const AdOnScreen& item : items)
    if (item.kind == "banner" && PlacementOf(item).row == AdRow::Bottom)
      inset = std::max(inset, BannerHeightPixels(width, height, item.collapsible));
  return inset;
}

}  // namespace sdk
