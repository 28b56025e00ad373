/*
 * Turns the ads on screen and an optional consent form into window-pixel rectangles, and finds
 * which of them a point falls on. AdScreenLayout::Of takes one density for the whole window,
 * scales the dp sizes by it and sorts the items into stacked views and at most one full-screen
 * panel. HitTest works from the finished rectangles alone, so drawing and presses agree as long as
 * both use a layout of the same items and window size.
 */
#include "desktop/AdLayout.h"

#include <algorithm>

namespace desktop {

using sdk::AdColumn;
using sdk::AdPlacement;
using sdk::AdRow;

namespace {
constexpr float kMrecWidthDp = 300.0f, kMrecHeightDp = 250.0f;
constexpr float kCloseDp = 44.0f, kCloseMarginDp = 12.0f;
constexpr float kCollapseDp = 32.0f;

// A box of w × h placed in the window by row and column.
PixelRect Place(AdPlacement at, float w, float h, float windowW, float windowH) {
  const float x = at.column == AdColumn::Left    ? 0.0f
                  : at.column == AdColumn::Right ? windowW - w
                                                 : (windowW - w) * 0.5f;
  const float y = at.row == AdRow::Top ? 0.0f : at.row == AdRow::Bottom ? windowH - h : (windowH - h) * 0.5f;
  return {x, y, w, h};
}

AdViewLayout LayOutView(const sdk::AdOnScreen& item, float dp, float w, float h) {
  AdViewLayout view{.key = item.key, .item = item};
  const AdPlacement at = sdk::PlacementOf(item);
  if (item.kind == "mrec") {
    // The minimum keeps the box inside a small window: at dp 2 it wants 600 x 500 pixels, and in a
    // window 500 wide and 900 high it becomes 500 x 500.
    view.body = Place(at, std::min(w, kMrecWidthDp * dp), std::min(h, kMrecHeightDp * dp), w, h);
    return view;
  }
  // Adaptive banners span the window's width.
  view.body = Place({at.row, AdColumn::Center}, w,
                    sdk::BannerHeightPixels(static_cast<int>(w), static_cast<int>(h), item.collapsible), w, h);
  if (item.collapsible) {
    const float s = kCollapseDp * dp;
    // On the edge facing the game: above a bottom banner, below a top one.
    const float y = at.row == AdRow::Top ? view.body.y + view.body.height : view.body.y - s;
    view.collapse = PixelRect{view.body.x + view.body.width - s - 8.0f * dp, y, s, s};
  }
  return view;
}

ConsentFormLayout LayOutConsentForm(const sdk::ConsentFormOnScreen& form, float dp, float w, float h) {
  ConsentFormLayout f;
  const float margin = 16.0f * dp, title = 56.0f * dp, buttons = 48.0f * dp, gap = 8.0f * dp;
  const float cardW = std::min(w - 2.0f * margin, 440.0f * dp);
  // Counting at least one row keeps the division below valid for a form without purposes.
  const auto n = static_cast<float>(std::max<std::size_t>(form.purposes.size(), 1));
  const float room = h - 2.0f * margin - title - buttons - 3.0f * gap;
  // Rows share the height left over, within 12 to 40 dp. At dp 1 and height 400 the room is 400 -
  // 32 - 56 - 48 - 24 = 240, so ten purposes get 24 each; at height 800 they would get 64 and are
  // held to 40.
  const float row = std::clamp(room / n, 12.0f * dp, 40.0f * dp);
  const float cardH = title + row * n + buttons + 3.0f * gap;
  f.card = {(w - cardW) * 0.5f, std::max(0.0f, (h - cardH) * 0.5f), cardW, cardH};
  float y = f.card.y + title;
  for (int purpose : form.purposes) {
    const auto saved = form.saved.find(purpose);
    f.toggles.push_back(
        {purpose, {f.card.x + gap, y, cardW - 2.0f * gap, row - 2.0f}, saved != form.saved.end() && saved->second});
    y += row;
  }
  // Three equal answers and four gaps fill the card's width: a 440 card with gap 8 gives 136 each.
  const float bw = (cardW - 4.0f * gap) / 3.0f, by = y + 2.0f * gap;
  f.acceptAll = {f.card.x + gap, by, bw, buttons};
  f.rejectAll = {f.card.x + 2.0f * gap + bw, by, bw, buttons};
  f.save = {f.card.x + 3.0f * gap + 2.0f * bw, by, bw, buttons};
  return f;
}

}  // namespace

AdScreenLayout AdScreenLayout::Of(const std::vector<sdk::AdOnScreen>& items,
                                  const std::optional<sdk::ConsentFormOnScreen>& form, int width, int height) {
  AdScreenLayout layout{.width = width, .height = height};
  const float dp = sdk::AdDensity(width, height);
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  for (const sdk::AdOnScreen& item : items) {
    if (item.fullScreen) {
      if (layout.fullScreen) continue;  // one activity on top; a second waits behind it
      const float s = kCloseDp * dp, m = kCloseMarginDp * dp;
      layout.fullScreen = FullScreenLayout{item, {0.0f, 0.0f, w, h}, {w - s - m, m, s, s}};
    } else if (item.kind == "banner" || item.kind == "mrec") {
      layout.views.push_back(LayOutView(item, dp, w, h));
    }
  }
  if (form) layout.consentForm = LayOutConsentForm(*form, dp, w, h);
  return layout;
}

AdHit AdScreenLayout::HitTest(float x, float y) const {
  using Kind = AdHit::Kind;
  // Tests run from the top panel down, and a modal panel returns for every point, so a press never
  // falls through to an ad underneath.
  if (consentForm) {
    const ConsentFormLayout& f = *consentForm;
    for (const ConsentToggleLayout& t : f.toggles)
      if (t.box.Contains(x, y)) return {Kind::Toggle, {}, t.purpose};
    if (f.acceptAll.Contains(x, y)) return {Kind::AcceptAll};
    if (f.rejectAll.Contains(x, y)) return {Kind::RejectAll};
    if (f.save.Contains(x, y)) return {Kind::Save};
    return {Kind::Blocked};
  }
  if (fullScreen) {
    // Until the item is closable, its close square counts as part of the panel and gives Click.
    if (fullScreen->item.closable && fullScreen->close.Contains(x, y)) return {Kind::Close, fullScreen->item.key};
    return {Kind::Click, fullScreen->item.key};
  }
  // Views drawn later lie on top: test them first.
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    // The collapse control lies outside the body, so the body test alone would miss it.
    if (it->collapse && it->collapse->Contains(x, y)) return {Kind::Collapse, it->key};
    if (it->body.Contains(x, y)) return {Kind::Click, it->key};
  }
  return {};
}

}  // namespace desktop
