#include "app/HeadlessRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/FullScreenAdPause.h"
#include "app/ResumeProbe.h"
#include "app/StopSignal.h"
#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/PaintColors.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "prefs/PlayerPrefs.h"
#include "progression/LevelManager.h"
#include "progression/LevelResume.h"
#include "sdk/AdScreen.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

// Simulated seconds allowed for each wait; a level's own limit is --level-limit.
constexpr float kLevelStartLimit = 60.0f;  // the intro's hand-over, or the next level's start
constexpr float kScreensLimit = 60.0f;     // the screens between a completed level and the next
constexpr float kSkipLimit = 30.0f;        // the next level's start after a skip
constexpr float kMuralLimit = 1200.0f;     // one mural, through the gallery to its next button
constexpr float kLeaveMuralLimit = 30.0f;  // back in the gameplay scene

std::chrono::milliseconds::rep MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void PrintLine(const Json& line) {
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
}

bool IsPlaying(AutoplayBot::Phase phase) {
  using Phase = AutoplayBot::Phase;
  return phase == Phase::Tracing || phase == Phase::Picking || phase == Phase::Painting || phase == Phase::Completing;
}

// The level on screen was resumed with all its regions done: its completion screen is up.
bool ResumedFinished() {
  const UIManager* ui = ServiceManager::CurrentUIManager();
  return LevelManager::Current() != nullptr && ui && ui->IsLevelFinished();
}

// Moves the stored counters past a level the bot could not finish, as the skip control does, and
// starts the next level.
void SkipStuckLevel(std::size_t catalogueSize) {
  const int n = static_cast<int>(catalogueSize);
  const int level = prefs::PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, PrefKeys::SET_LEVEL_NUM_Default);
  prefs::PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, level < n ? level + 1 : 1);
  const int character = prefs::PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, PrefKeys::CHARACTER_ID_Default);
  prefs::PlayerPrefs::SetInt(PrefKeys::CHARACTER_ID, character < n - 1 ? character + 1 : 0);
  progression::LevelResume::Forget();
  engine::SceneManager::LoadScene(kGameplaySceneName);
}

// The character of the level being played: its name in the catalogue, its outlines and regions.
struct LevelShape {
  std::string character = "?";
  int outlines = 0;
  int regions = 0;
};

LevelShape ShapeOfLevel(int characterId) {
  LevelShape shape;
  const LevelManager* level = LevelManager::Current();
  if (!level) return shape;
  const LevelManager& lm = *level;
  if (characterId >= 0 && characterId < static_cast<int>(lm.characterPath.size()))
    shape.character = lm.characterPath[static_cast<std::size_t>(characterId)].name.value_or("?");
  if (lm.currentCharacter) {
    auto& ch = *lm.currentCharacter;
    shape.outlines = ch.outlines ? static_cast<int>(ch.outlines->Outlines.size()) : 0;
    shape.regions = ch.paintAreas ? static_cast<int>(ch.paintAreas->PaintAreas.size()) : 0;
  }
  return shape;
}

// Ads shown in the run, per kind, on both networks together.
Json AdsShown(sdk::sim::SimAdServices& ads) {
  Json shown = Json::object();
  for (const char* kind : {"interstitial", "rewarded", "app_open", "banner", "mrec"})
    shown[kind] = ads.admob().Shown(kind) + ads.max().Shown(kind);
  return shown;
}

class HeadlessRun {
 public:
  HeadlessRun(PlaySession& session, const scenes::GameConfig& config, sdk::sim::SimAdServices& ads)
      : session_(session), e_(session.engine), bot_(session.bot), opt_(session.options), config_(config), ads_(ads) {}

  int Run(const sdk::sim::SimAnalyticsServices& analytics) {
    const auto wallStart = Clock::now();
    for (int n = 0; n < opt_.levels && !StopRequested(); ++n) PlayLevel();
    if (opt_.murals)
      for (const scenes::MuralEntry& m : config_.murals) {
        if (StopRequested()) break;
        PlayMural(m);
      }
    const Json summary = Summary(analytics.Violations(), MillisecondsSince(wallStart));
    std::printf("%s\n", summary.dump().c_str());
    session_.WriteReport(summary);
    const bool all = !StopRequested() && attempted_ == opt_.levels && completed_ == attempted_ &&
                     muralsDone_ == muralsAttempted_ && analytics.Violations() == 0 && resumeFaults_ == 0;
    return all ? 0 : 1;
  }

 private:
  // Plays fixed-step frames, the bot's turn before each, until `condition` holds or `maxSeconds`
  // pass; returns the condition.
  bool PlayUntil(const std::function<bool()>& condition, float maxSeconds) {
    return e_.RunUntil(
        [&] {
          WatchBanners();
          adPause_.Watch();
          session_.BotFrame();
          if (opt_.resumeTrace) trace_.Frame(bot_, e_);
          return condition();
        },
        maxSeconds, opt_.fixedStep);
  }
  // The most banners the ad screen held in any frame: the game means to show one at most.
  void WatchBanners() {
    mostBanners_ =
        std::max(mostBanners_, sdk::AdScreen::Visible("admob", "banner") + sdk::AdScreen::Visible("max", "banner"));
  }

  void PlayLevel();
  void PlayMural(const scenes::MuralEntry& m);
  Json Summary(int violations, std::chrono::milliseconds::rep wallMs) const;

  PlaySession& session_;
  engine::Engine& e_;
  FullScreenAdPause adPause_{e_};
  AutoplayBot& bot_;
  const ProgramOptions& opt_;
  const scenes::GameConfig& config_;
  sdk::sim::SimAdServices& ads_;
  int attempted_ = 0;
  int completed_ = 0;
  Json stuck_ = Json::array();
  int muralsAttempted_ = 0;
  int muralsDone_ = 0;
  int rewardedUnlocks_ = 0;  // murals the bot opened through a rewarded video
  int mostBanners_ = 0;
  Json stuckMurals_ = Json::array();
  app::ResumeTrace trace_;
  app::ResumeTest resumeTest_;
  int resumeFaults_ = 0;  // --resume-test: resumes that failed, and levels with fewer than two
};

void HeadlessRun::PlayLevel() {
  // Wait for the level to start (the intro hands over first). A level resumed past its outlines
  // starts at the palette or the region it was left at, or at its completion screen.
  PlayUntil([&] { return IsPlaying(bot_.phase()) || ResumedFinished(); }, kLevelStartLimit);
  const int levelNumber = prefs::PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, PrefKeys::SET_LEVEL_NUM_Default);
  const int characterId = prefs::PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, PrefKeys::CHARACTER_ID_Default);
  const std::uint64_t frame0 = e_.clock().frameCount;
  const double t0 = e_.clock().time;
  const auto w0 = Clock::now();
  const int target = bot_.levelsCompleted() + 1;
  ++attempted_;
  const int painted0 = bot_.regionsPainted();
  // The level's own manager: a scene reload (the next level) replaces it, and so does a resume
  // of the same level.
  engine::Ref<LevelManager> playing = LevelManager::Current();
  resumeTest_.StartLevel();
  const int faultsBefore = resumeTest_.failures();
  bool ok = PlayUntil(
                [&] {
                  if (opt_.resumeTest) {
                    resumeTest_.Frame();
                    if (LevelManager* now = LevelManager::Current(); now && now != playing.Get()) playing = now;
                  }
                  return bot_.levelsCompleted() >= target || StopRequested();
                },
                opt_.levelLimit) &&
            !StopRequested();
  const LevelShape shape = ShapeOfLevel(characterId);
  // On through the screens until the next level has started: its scene reload replaces the
  // level manager. (The stored level number is no sign: a catalogue of one stays at level 1.)
  const auto nextLevelStarted = [&] { return !playing && LevelManager::Current() != nullptr; };
  if (ok) ok = PlayUntil(nextLevelStarted, kScreensLimit);
  Json line{{"level", levelNumber},
            {"character", shape.character},
            {"outlines", shape.outlines},
            {"regions", shape.regions},
            {"painted", bot_.regionsPainted() - painted0},
            {"frames", e_.clock().frameCount - frame0},
            {"seconds", std::round((e_.clock().time - t0) * 100.0) / 100.0},
            {"wall_ms", MillisecondsSince(w0)},
            {"completed", ok}};
  if (opt_.resumeTest) {
    const int faults = resumeTest_.failures() - faultsBefore;
    line["resumes"] = resumeTest_.resumesThisLevel();
    line["resume_faults"] = faults;
    resumeFaults_ += faults + (resumeTest_.resumesThisLevel() < 2 ? 1 : 0);
  }
  PrintLine(line);
  if (ok) {
    ++completed_;
  } else if (!StopRequested()) {
    stuck_.push_back(levelNumber);
    if (!nextLevelStarted()) {
      SkipStuckLevel(config_.catalogue.size());
      // The next level's manager takes over before the next round reads what is playing.
      e_.RunUntil(
          [&] {
            WatchBanners();
            return nextLevelStarted();
          },
          kSkipLimit, opt_.fixedStep);
    }
  }
}

void HeadlessRun::PlayMural(const scenes::MuralEntry& m) {
  // A mural that opens only at a later level is opened as reaching that level would; the bot
  // then goes through the gallery (an advertised one through its reward) and paints it.
  PlayUntil([&] { return bot_.phase() == AutoplayBot::Phase::Tracing; }, kLevelStartLimit);
  const std::string status = PrefKeys::Family(PrefKeys::MuralIndex_Status, m.number);
  if (m.opens == "level") prefs::PlayerPrefs::SetInt(status, 1);
  const bool lockedBefore = prefs::PlayerPrefs::GetInt(status, 0) != 1;
  bot_.RequestMural(m.number);
  const std::uint64_t frame0 = e_.clock().frameCount;
  const auto w0 = Clock::now();
  const int target = bot_.muralsCompleted() + 1;
  ++muralsAttempted_;
  const bool ok =
      PlayUntil([&] { return bot_.muralsCompleted() >= target || StopRequested(); }, kMuralLimit) && !StopRequested();
  PrintLine(Json{{"mural", m.number},
                 {"name", m.name},
                 {"frames", e_.clock().frameCount - frame0},
                 {"wall_ms", MillisecondsSince(w0)},
                 {"completed", ok}});
  if (lockedBefore && prefs::PlayerPrefs::GetInt(status, 0) == 1) ++rewardedUnlocks_;
  if (ok) {
    ++muralsDone_;
  } else if (!StopRequested()) {
    stuckMurals_.push_back(m.number);
    bot_.RequestMural(-1);
    engine::SceneManager::LoadScene(kGameplaySceneName);  // leave the mural as its back control would
  }
  PlayUntil([&] { return engine::SceneManager::GetActiveScene().name() == kGameplaySceneName; }, kLeaveMuralLimit);
}

Json HeadlessRun::Summary(int violations, std::chrono::milliseconds::rep wallMs) const {
  // Every count is of what was attempted, so the numbers add up: levels = completed + stuck.
  Json summary{{"summary", true}, {"levels", attempted_}, {"completed", completed_}, {"stuck", stuck_}};
  if (opt_.murals) {
    summary["murals"] = muralsAttempted_;
    summary["muralsCompleted"] = muralsDone_;
    summary["stuckMurals"] = stuckMurals_;
  }
  summary["ads_shown"] = AdsShown(ads_);
  summary["rewarded_unlocks"] = rewardedUnlocks_;
  summary["most_banners_on_screen"] = mostBanners_;
  summary["frames"] = e_.clock().frameCount;
  summary["wall_ms"] = wallMs;
  summary["service_violations"] = violations;
  if (!opt_.screenshots.empty()) summary["screenshots"] = std::filesystem::absolute(opt_.screenshots).string();
  return summary;
}

}  // namespace

int RunHeadless(PlaySession& session, const scenes::GameConfig& config, const sdk::sim::SimAnalyticsServices& analytics,
                sdk::sim::SimAdServices& ads) {
  return HeadlessRun(session, config, ads).Run(analytics);
}
