/*
 * Paints the current ads and consent form over the game and turns pointer presses into answers to
 * sdk::AdScreen. Draw records the target size, and drawing and both pointer handlers build their
 * layout afresh from AdScreen with that size, so a Draw has to come before presses can land.
 * PointerDown remembers what was hit, and PointerUp passes it to Act if the release hits the same
 * thing. The toggle choices and the countdown's start live here between frames, and Draw resets
 * them when the form or the full-screen ad goes away.
 */
#include "desktop/AdPresenter.h"

#include <algorithm>
#include <cmath>

#include "desktop/SceneDrawer.h"
#include "sdk/AdScreen.h"

namespace desktop {

namespace {
using engine::Color;

const Color kPanel{0.09f, 0.1f, 0.13f, 1.0f};
const Color kCreative{0.2f, 0.42f, 0.75f, 1.0f};
const Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
const Color kDim{0.75f, 0.78f, 0.85f, 1.0f};
const Color kBanner{0.96f, 0.93f, 0.78f, 1.0f};
const Color kBannerInk{0.2f, 0.18f, 0.1f, 1.0f};
const Color kMrec{0.86f, 0.92f, 0.98f, 1.0f};
const Color kControl{0.0f, 0.0f, 0.0f, 0.6f};
const Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
const Color kCard{0.98f, 0.98f, 0.98f, 1.0f};
const Color kCardInk{0.12f, 0.12f, 0.14f, 1.0f};
const Color kOn{0.25f, 0.65f, 0.35f, 1.0f};
const Color kOff{0.75f, 0.75f, 0.78f, 1.0f};
const Color kAnswer{0.2f, 0.45f, 0.85f, 1.0f};

std::string NetworkName(const std::string& network) { return network == "admob" ? "AdMob" : "MAX"; }

std::string FormatName(const std::string& kind) {
  if (kind == "app_open") return "app open";
  if (kind == "mrec") return "MREC";
  return kind;
}

// The purposes of the consent framework, short enough for a row.
std::string PurposeName(int purpose) {
  static const char* const kNames[] = {"Store and access information on a device",
                                       "Use limited data to select advertising",
                                       "Create profiles for personalised advertising",
                                       "Use profiles to select personalised advertising",
                                       "Create profiles to personalise content",
                                       "Use profiles to select personalised content",
                                       "Measure advertising performance",
                                       "Measure content performance",
                                       "Understand audiences through statistics",
                                       "Develop and improve services",
                                       "Use limited data to select content"};
  // Purposes count from 1, so purpose 1 reads index 0 and 11 the last name; a number outside that
  // range is shown as itself.
  if (purpose >= 1 && purpose <= 11) return kNames[purpose - 1];
  return "Purpose " + std::to_string(purpose);
}

// A window rectangle (origin top-left) as the engine's screen rectangle (origin bottom-left).
engine::Rect ToScreen(const PixelRect& r, float targetHeight) {
  // Flips y to the box's bottom edge: in a target 1000 high, a box at y 100 with height 50 starts
  // at 850.
  return {r.x, targetHeight - r.y - r.height, r.width, r.height};
}

// Drawing helper for one draw call. Rectangles arrive in window pixels, but text sizes are in dp
// and scaled here: size 20 at dp 2 is drawn at 40.
struct Pen {
  SceneDrawer& drawer;
  float height;
  float dp;
  void Box(const PixelRect& r, Color c) const { drawer.GuiBox(ToScreen(r, height), c); }
  void Text(const PixelRect& r, const std::string& text, float sizeDp, Color c,
            engine::TextAnchor a = engine::TextAnchor::MiddleCenter) const {
    drawer.GuiLabel(ToScreen(r, height), text, sizeDp * dp, c, a);
  }
};

// Rounds up, so 5 s with 0.2 s shown still reads 5. The floor of 1 matters because the ad's own
// flags end the wait, not this clock: 5 s with 5.3 s shown reads 1, not 0.
int SecondsLeft(double total, double shown) { return std::max(1, static_cast<int>(std::ceil(total - shown))); }

}  // namespace

void AdPresenter::Draw(SceneDrawer& drawer, int width, int height, std::uint32_t nowMs) {
  // Stored before Layout, which reads the size, and kept for pointer events, which carry none.
  width_ = width;
  height_ = height;
  const AdScreenLayout layout = Layout();
  // Views, then the full-screen ad, then the form: the reverse of the order HitTest checks, so
  // what is seen on top is what gets the press.
  for (const AdViewLayout& view : layout.views) DrawView(drawer, view);
  if (layout.fullScreen) {
    DrawFullScreen(drawer, *layout.fullScreen, nowMs);
  } else {
    // Forgetting the key makes the countdown start again if the same ad is shown later.
    shownKey_.clear();
  }
  if (layout.consentForm) {
    DrawConsentForm(drawer, *layout.consentForm);
  } else {
    // The next form then loads its saved answers, even if it lists the same purposes as this one.
    formShown_.reset();
  }
}

AdScreenLayout AdPresenter::Layout() const {
  return AdScreenLayout::Of(sdk::AdScreen::Current(), sdk::AdScreen::ConsentForm(), width_, height_);
}

bool AdPresenter::Covering() const {
  return sdk::AdScreen::FullScreenShowing() || sdk::AdScreen::ConsentForm().has_value();
}

bool AdPresenter::PointerDown(float x, float y) {
  const AdHit hit = Layout().HitTest(x, y);
  // Blocked is remembered as well as the real controls, so the release that follows it is also
  // kept from the game.
  if (hit.kind == AdHit::Kind::None) return false;
  pressed_ = hit;
  return true;
}

bool AdPresenter::PointerUp(float x, float y) {
  // No ad took the press, so the release belongs to the game unless a modal panel has come up in
  // between.
  if (!pressed_) return Covering();
  const AdHit down = *pressed_;
  pressed_.reset();
  const AdScreenLayout layout = Layout();
  // Equality covers kind, key and purpose, against a layout built now: sliding from one toggle to
  // another, or an ad with another key taking the place, does nothing. The release is still taken,
  // since the game never saw the press.
  if (layout.HitTest(x, y) == down) Act(down, layout);
  return true;
}

void AdPresenter::Act(const AdHit& hit, const AdScreenLayout& layout) {
  switch (hit.kind) {
    case AdHit::Kind::Close:
      sdk::AdScreen::Press(hit.key, sdk::AdControl::Close);
      break;
    case AdHit::Kind::Click:
      sdk::AdScreen::Press(hit.key, sdk::AdControl::Click);
      break;
    case AdHit::Kind::Collapse:
      sdk::AdScreen::Press(hit.key, sdk::AdControl::Collapse);
      break;
    case AdHit::Kind::Toggle:
      // Changes the local choice alone; AdScreen hears of it when Save is pressed.
      choices_[hit.purpose] = !choices_[hit.purpose];
      break;
    case AdHit::Kind::AcceptAll:
    case AdHit::Kind::RejectAll: {
      // Built from the toggles on the form and not from choices_, so each listed purpose gets the
      // same answer whatever the viewer had switched.
      std::map<int, bool> all;
      if (layout.consentForm)
        for (const ConsentToggleLayout& t : layout.consentForm->toggles)
          all[t.purpose] = hit.kind == AdHit::Kind::AcceptAll;
      sdk::AdScreen::AnswerConsentForm(all);
      break;
    }
    case AdHit::Kind::Save:
      sdk::AdScreen::AnswerConsentForm(choices_);
      break;
    case AdHit::Kind::None:
    case AdHit::Kind::Blocked:
      break;
  }
}

double AdPresenter::SecondsShown(const std::string& key, std::uint32_t nowMs) {
  // A new key restarts the clock, so the time counts from the first frame that draws the ad.
  if (key != shownKey_) {
    shownKey_ = key;
    shownSinceMs_ = nowMs;
  }
  // Unsigned subtraction stays right when the millisecond clock wraps: from 4294967000 to 704 is
  // 1000 ms, or 1.0 s.
  return static_cast<double>(nowMs - shownSinceMs_) / 1000.0;
}

void AdPresenter::DrawFullScreen(SceneDrawer& drawer, const FullScreenLayout& ad, std::uint32_t nowMs) {
  const float dp = sdk::AdDensity(width_, height_);
  const Pen pen{drawer, static_cast<float>(height_), dp};
  const sdk::AdOnScreen& item = ad.item;
  const double shown = SecondsShown(item.key, nowMs);
  const PixelRect& b = ad.body;
  pen.Box(b, kPanel);
  const float m = 20.0f * dp;
  pen.Text({m, 72.0f * dp, b.width - 2.0f * m, 40.0f * dp}, NetworkName(item.network) + " " + FormatName(item.kind),
           28.0f, kInk, engine::TextAnchor::MiddleLeft);
  pen.Text({m, 112.0f * dp, b.width - 2.0f * m, 28.0f * dp}, "Ad unit " + item.adUnit, 15.0f, kDim,
           engine::TextAnchor::MiddleLeft);
  // The advertiser's creative; a tap on it (or anywhere but the close control) is a click.
  const PixelRect creative{m, b.height * 0.3f, b.width - 2.0f * m, b.height * 0.4f};
  pen.Box(creative, kCreative);
  pen.Text(creative, "Test ad: tap to visit the advertiser", 20.0f, kInk);
  // Rewarded ads report the reward here, while the close square below counts to closeAfter on its
  // own. For other kinds the line goes blank once the ad is closable.
  std::string status;
  if (item.kind == "rewarded")
    status = item.rewardEarned ? "Reward earned"
                               : "Reward in " + std::to_string(SecondsLeft(item.rewardAfter, shown)) + " s";
  else if (!item.closable)
    status = "Close in " + std::to_string(SecondsLeft(item.closeAfter, shown)) + " s";
  pen.Text({m, b.height * 0.75f, b.width - 2.0f * m, 40.0f * dp}, status, 22.0f, kInk);
  // The close control's place: the seconds until it comes, then the ×.
  pen.Box(ad.close, kControl);
  if (item.closable)
    pen.Text(ad.close, "\u00d7", 30.0f, kInk);
  else
    pen.Text(ad.close, std::to_string(SecondsLeft(item.closeAfter, shown)), 18.0f, kDim);
}

void AdPresenter::DrawView(SceneDrawer& drawer, const AdViewLayout& view) {
  const float dp = sdk::AdDensity(width_, height_);
  const Pen pen{drawer, static_cast<float>(height_), dp};
  const bool mrec = view.item.kind == "mrec";
  pen.Box(view.body, mrec ? kMrec : kBanner);
  // A hairline on the edge facing the game, so the strip reads apart from the game's own bars.
  const PixelRect& b = view.body;
  // Both long edges get a line, so the same code serves a strip at the top and one at the bottom.
  pen.Box({b.x, b.y, b.width, 1.0f * dp}, kBannerInk);
  pen.Box({b.x, b.y + b.height - 1.0f * dp, b.width, 1.0f * dp}, kBannerInk);
  std::string label = NetworkName(view.item.network) + " " + FormatName(view.item.kind);
  if (view.item.collapsible) label = "AdMob collapsible banner";
  pen.Text(b, label, mrec ? 22.0f : 17.0f, kBannerInk);
  if (view.collapse) {
    pen.Box(*view.collapse, kControl);
    pen.Text(*view.collapse, "\u2303", 22.0f, kInk);
  }
}

void AdPresenter::DrawConsentForm(SceneDrawer& drawer, const ConsentFormLayout& form) {
  const float dp = sdk::AdDensity(width_, height_);
  const Pen pen{drawer, static_cast<float>(height_), dp};
  // A new form starts from the saved answers; with none saved every purpose is off: consent is
  // given, not assumed.
  std::vector<int> purposes;
  for (const ConsentToggleLayout& t : form.toggles) purposes.push_back(t.purpose);
  // Runs once per form, not per frame; reloading each frame would undo the viewer's taps. An unset
  // formShown_ differs even from an empty list, so a form without purposes also clears old
  // choices.
  if (formShown_ != purposes) {
    formShown_ = purposes;
    choices_.clear();
    for (const ConsentToggleLayout& t : form.toggles) choices_[t.purpose] = t.saved;
  }
  pen.Box({0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)}, kShade);
  pen.Box(form.card, kCard);
  pen.Text({form.card.x, form.card.y, form.card.width, 56.0f * dp}, "Your privacy choices", 22.0f, kCardInk);
  for (const ConsentToggleLayout& t : form.toggles) {
    const bool on = choices_[t.purpose];
    // The switch is s high and 2s wide, and shrinks with short rows. At dp 1 a 38-high row gives s
    // = 22, a 44 x 22 track and, with the inset, a 16 x 16 knob.
    const float s = std::min(t.box.height - 4.0f * dp, 22.0f * dp);
    const PixelRect knob{t.box.x + t.box.width - 2.0f * s, t.box.y + (t.box.height - s) * 0.5f, 2.0f * s, s};
    // A switch: the track in its state's colour, the white knob at its end (right for on).
    pen.Box(knob, on ? kOn : kOff);
    const float inset = 3.0f * dp;
    pen.Box({(on ? knob.x + s : knob.x) + inset, knob.y + inset, s - 2.0f * inset, s - 2.0f * inset}, kCard);
    // The row height is divided by dp because Pen::Text multiplies by it again: a 20 dp row gives
    // size 9, a 38 dp row is capped at 14.
    const float textSize = std::min(14.0f, t.box.height / dp * 0.45f);
    // Leaving out 2.5s keeps the name half a switch height clear of the track.
    pen.Text({t.box.x, t.box.y, t.box.width - 2.5f * s, t.box.height}, PurposeName(t.purpose), textSize, kCardInk,
             engine::TextAnchor::MiddleLeft);
  }
  const std::pair<const PixelRect*, const char*> answers[] = {
      {&form.acceptAll, "Accept all"}, {&form.rejectAll, "Reject all"}, {&form.save, "Save"}};
  for (const auto& [rect, text] : answers) {
    pen.Box(*rect, kAnswer);
    pen.Text(*rect, text, 16.0f, kInk);
  }
}

}  // namespace desktop
