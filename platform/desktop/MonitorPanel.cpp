/*
 * Draws the service monitor window and carries its switches to the program. Update feeds the
 * shared model, Draw lays out the sections from that model and the installed sources, and a
 * changed switch is stored in a member before its action is called. The sources and actions are
 * optional and tested before use, while the model is used unchecked and must not be null. Remember
 * notes where controls were drawn, and ToJson reports those boxes with the panel's state.
 */
#include "desktop/MonitorPanel.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

#include "sdk/AdScreen.h"

namespace desktop {

namespace {

constexpr std::size_t kTimelineShown = 200;
// These strings serve both as checkbox labels and as the format names handed to setNoFill.
const char* const kFormats[] = {"interstitial", "rewarded", "app_open", "banner", "mrec"};
const ImVec4 kRed{0.95f, 0.3f, 0.3f, 1.0f};
const ImVec4 kGreen{0.45f, 0.85f, 0.45f, 1.0f};
const ImVec4 kAmber{0.95f, 0.75f, 0.3f, 1.0f};

// Unformatted output keeps a percent sign in a record or value from being read as a format
// directive.
void Text(const std::string& s) { ImGui::TextUnformatted(s.c_str()); }

// Matches the bare state word exactly; a state not listed here gets the theme's ordinary text
// colour.
ImVec4 StateColour(const std::string& state) {
  if (state == "loaded" || state == "showing") return kGreen;
  if (state == "loading") return kAmber;
  if (state == "failed" || state == "expired") return kRed;
  return ImGui::GetStyleColorVec4(ImGuiCol_Text);
}

}  // namespace

MonitorPanel::MonitorPanel(std::shared_ptr<sdk::sim::ServiceMonitorModel> model, MonitorSources sources,
                           MonitorActions actions)
    : model_(std::move(model)), sources_(std::move(sources)), actions_(std::move(actions)) {}

void MonitorPanel::Update() { model_->Update(); }

// Reads the rectangle of the item ImGui submitted last, so it must directly follow the control it
// names. Corners (20, 40) and (120, 60) are stored as x 20, y 40, width 100, height 20.
void MonitorPanel::Remember(const std::string& control) {
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  controls_[control] = {static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(max.x - min.x),
                        static_cast<int>(max.y - min.y)};
}

void MonitorPanel::Draw(int width, int height) {
  if (!open_) return;
  // Leaves 8 pixels at either side, up to a limit of 760: a 600 pixel target gives 584, a 1280
  // pixel one gives 760.
  const float w = std::min(static_cast<float>(width) - 16.0f, 760.0f);
  // Place and size are set when the window appears, so the user can move and resize it while it
  // stays open.
  ImGui::SetNextWindowPos({8.0f, 8.0f}, ImGuiCond_Appearing);
  ImGui::SetNextWindowSize({w, static_cast<float>(height) * 0.8f}, ImGuiCond_Appearing);
  ImGui::SetNextWindowBgAlpha(0.92f);
  // Begin clears open_ when the window's close button is pressed, and returns false when the
  // window is collapsed. ImGui wants End called in either case.
  if (!ImGui::Begin("Service monitor (F10)", &open_)) {
    ImGui::End();
    return;
  }
  const double now = sources_.serviceTime ? sources_.serviceTime() : 0.0;
  if (ImGui::Checkbox("Pause the game", &paused_) && actions_.setPaused) actions_.setPaused(paused_);
  Remember("pause");
  ImGui::SameLine();
  Text(fmt::format("   network: {}", actions_.networkName ? actions_.networkName() : "?"));
  ImGui::SameLine();
  if (ImGui::Button("Next network") && actions_.cycleNetwork) actions_.cycleNetwork();
  Remember("next network");
  Text(fmt::format("service time {:.1f} s, {} violation(s)", now, model_->violations()));
  if (ImGui::CollapsingHeader("Ads", ImGuiTreeNodeFlags_DefaultOpen)) DrawAds(now);
  if (ImGui::CollapsingHeader("Consent", ImGuiTreeNodeFlags_DefaultOpen)) DrawConsent();
  if (ImGui::CollapsingHeader("Remote configuration")) DrawRemoteConfig();
  if (ImGui::CollapsingHeader("Timeline", ImGuiTreeNodeFlags_DefaultOpen)) DrawTimeline();
  ImGui::End();
}

void MonitorPanel::DrawAds(double now) {
  const std::vector<sdk::sim::AdUnitState> units = model_->Units();
  // Each column as wide as its content; the unit ids last, where a narrow window cuts them.
  const ImGuiStyle& style = ImGui::GetStyle();
  const float rowHeight = ImGui::GetTextLineHeight() + 2.0f * style.CellPadding.y + 1.0f;
  // A table that scrolls sideways would take all the remaining height if given none, so the height
  // is worked out: 4 units make 5 rows with the header, plus room for the scroll bar.
  const ImVec2 outer{0.0f, rowHeight * static_cast<float>(units.size() + 1) + style.ScrollbarSize + 4.0f};
  if (ImGui::BeginTable(
          "units", 5,
          ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_ScrollX,
          outer)) {
    for (const char* h : {"ad", "state", "fill", "revenue", "unit"}) ImGui::TableSetupColumn(h);
    ImGui::TableHeadersRow();
    for (const sdk::sim::AdUnitState& u : units) {
      // The state is worked out for the current service time, so it can change between frames
      // without a new record.
      const std::string state = sdk::sim::ServiceMonitorModel::StateAt(u, now);
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      Text(fmt::format("{} {}{}", u.network, u.format, u.onScreen ? " (shown)" : ""));
      ImGui::TableNextColumn();
      // Details are added to a copy, because StateColour needs the bare word.
      std::string shown = state;
      if (state == "loaded" && u.expiresAt >= 0) shown += fmt::format(", expires in {:.0f} s", u.expiresAt - now);
      if (state == "failed" && !u.error.empty()) shown += ": " + u.error;
      ImGui::TextColored(StateColour(state), "%s", shown.c_str());
      ImGui::TableNextColumn();
      // A negative latency or revenue means there is no value yet, and is shown as a dash; zero is
      // printed as a number.
      Text(u.lastLatency >= 0 ? fmt::format("{:.2f} s", u.lastLatency) : "-");
      ImGui::TableNextColumn();
      Text(u.lastRevenue >= 0 ? fmt::format("${:.4f}", u.lastRevenue) : "-");
      ImGui::TableNextColumn();
      Text(u.adUnit);
    }
    ImGui::EndTable();
  }
  if (sources_.pacingTimers) {
    std::string timers = "pacing:";
    // A timer with 12 seconds left reads "12 s"; at zero or below it reads "due".
    for (const auto& [name, left] : sources_.pacingTimers())
      timers += left > 0 ? fmt::format("  {} {:.0f} s", name, left) : fmt::format("  {} due", name);
    Text(timers);
  }
  std::string screen = "on screen:";
  for (const sdk::AdOnScreen& item : sdk::AdScreen::Current())
    screen += fmt::format("  {} {}{}", item.network, item.kind, item.collapsible ? " (collapsible)" : "");
  if (sdk::AdScreen::ConsentForm()) screen += "  the consent form";
  Text(screen);
  ImGui::TextUnformatted("no fill for:");
  for (const char* format : kFormats) {
    ImGui::SameLine();
    // noFill_ holds the real setting; the checkbox edits this copy, and the list is changed below
    // only when it was clicked.
    bool on = std::find(noFill_.begin(), noFill_.end(), format) != noFill_.end();
    const bool changed = ImGui::Checkbox(format, &on);
    Remember(std::string("no fill ") + format);
    if (changed) {
      if (on)
        noFill_.emplace_back(format);
      else
        std::erase(noFill_, std::string(format));
      // The list is already updated when the action runs, so the panel's state and the call agree.
      if (actions_.setNoFill) actions_.setNoFill(format, on);
    }
  }
  ImGui::TextUnformatted("networks:");
  for (const auto& [label, network] : {std::pair{"both", ""}, {"AdMob only", "admob"}, {"MAX only", "max"}}) {
    ImGui::SameLine();
    // RadioButton returns true on a click, even on the choice already made, so the action can run
    // again with the same value.
    const bool chosen = ImGui::RadioButton(label, onlyNetwork_ == network);
    Remember(label);
    if (chosen) {
      onlyNetwork_ = network;
      if (actions_.onlyNetwork) actions_.onlyNetwork(onlyNetwork_);
    }
  }
}

void MonitorPanel::DrawConsent() {
  Text(fmt::format("geography: {}   purposes: {}", model_->geography().empty() ? "-" : model_->geography(),
                   model_->purposes().empty() ? "-" : model_->purposes()));
  for (const auto& [service, told] : model_->consentTold()) Text(fmt::format("{}: {}", service, told.dump()));
  ImGui::TextUnformatted("debug geography:");
  for (const auto& [label, geography] :
       {std::pair{"as the file says", ""}, {"GDPR", "Gdpr"}, {"other", "Other"}, {"unknown", "Unknown"}}) {
    ImGui::SameLine();
    // The label is what the user sees and the box's name in controls_; the second string of the
    // pair is what is stored and passed on, with empty meaning no override.
    const bool chosen = ImGui::RadioButton(label, geography_ == geography);
    Remember(label);
    if (chosen) {
      geography_ = geography;
      if (actions_.setGeography) actions_.setGeography(geography_);
    }
  }
  if (ImGui::Button("Reset consent") && actions_.resetConsent) actions_.resetConsent();
  Remember("reset consent");
}

void MonitorPanel::DrawRemoteConfig() {
  Text(fmt::format("source: {}", model_->remoteBackend().empty() ? "-" : model_->remoteBackend()));
  Text(fmt::format("last fetch: {}", model_->lastFetch().empty() ? "none yet" : model_->lastFetch().dump()));
  if (sources_.remoteStatus) Text(sources_.remoteStatus());
  // The values come last in this section, so without a source for them nothing is left to draw.
  if (!sources_.remoteValues) return;
  for (const auto& [key, value] : sources_.remoteValues()) Text(fmt::format("{} = {}", key, value));
}

void MonitorPanel::DrawTimeline() {
  const std::vector<std::string> services = model_->Services();
  // Holds bare pointers into the strings of services, which must therefore stay alive and
  // unchanged until the combo is drawn.
  std::vector<const char*> names{"all services"};
  for (const std::string& s : services) names.push_back(s.c_str());
  // The service list is fetched anew each time, so a stored index is brought back into range
  // before it is used below.
  timelineFilter_ = std::clamp(timelineFilter_, 0, static_cast<int>(services.size()));
  ImGui::Combo("service", &timelineFilter_, names.data(), static_cast<int>(names.size()));
  // Entry 0 is "all services", so the real ones are shifted by one: choice 2 means services[1].
  const std::string filter = timelineFilter_ == 0 ? "" : services[static_cast<std::size_t>(timelineFilter_ - 1)];
  ImGui::BeginChild("records", {0, 0}, true, ImGuiWindowFlags_HorizontalScrollbar);
  for (const sdk::sim::TimelineEntry& t : model_->Timeline(kTimelineShown, filter)) {
    const std::string line = fmt::format("{:8.2f}  {:<15} {:<8} {} {}", t.time, t.service, t.kind, t.op, t.text);
    if (t.violation)
      ImGui::TextColored(kRed, "%s", line.c_str());
    else
      Text(line);
  }
  // Follows new records only if the view is already at the bottom; a reader who has scrolled up is
  // left in place.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}

nlohmann::ordered_json MonitorPanel::ToJson() const {
  nlohmann::ordered_json j = model_->ToJson(sources_.serviceTime ? sources_.serviceTime() : 0.0);
  j["open"] = open_;
  j["paused"] = paused_;
  j["onScreen"] = nlohmann::ordered_json::array();
  for (const sdk::AdOnScreen& item : sdk::AdScreen::Current()) j["onScreen"].push_back(item.network + " " + item.kind);
  j["consentForm"] = sdk::AdScreen::ConsentForm().has_value();
  // Where each switch was drawn last (window points: x, y, width, height), for a driving script.
  j["controls"] = nlohmann::ordered_json::object();
  // Boxes are listed only while the panel is open. They are not cleared between frames, so a
  // control in a section since folded keeps its last place.
  if (open_)
    for (const auto& [name, box] : controls_) j["controls"][name] = box;
  return j;
}

}  // namespace desktop
