#pragma once
// Where an ad view sits on the screen and how big it is, as the SDKs tell an app that lays itself
// out around their banners: the row and column of a network's position value, and sizes in
// screen pixels. Density-independent pixels: the screen's short side is taken as 540 dp, so a
// 50 dp banner is 100 units of the game's 1920-high canvas on a 9:16 screen.

#include "sdk/AdScreen.h"

namespace sdk {

enum class AdRow { Top, Center, Bottom };
enum class AdColumn { Left, Center, Right };
struct AdPlacement {
  AdRow row = AdRow::Bottom;
  AdColumn column = AdColumn::Center;
};

// From the network's own position value (AdMobPosition or MaxPosition by the item's network);
// an unknown value is the centre.
AdPlacement PlacementOf(const AdOnScreen& item);
// Screen pixels per dp on a screen of width × height pixels.
float AdDensity(int width, int height);
// A banner's height in screen pixels: 50 dp, a collapsible one expanded 90 dp.
float BannerHeightPixels(int width, int height, bool collapsible);
// The bottom edge the game leaves free: the tallest banner showing at the bottom, 0 for none.
float BottomBannerPixels(const std::vector<AdOnScreen>& items, int width, int height);

}  // namespace sdk
