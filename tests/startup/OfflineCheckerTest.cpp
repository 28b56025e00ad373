// The connectivity watch against a loopback server: idle through the intro, the first check 5 s
// into the gameplay scene, the panel while offline, retry, recovery, and a hung request cut by
// the 4 s time-out. Nothing here leaves 127.0.0.1.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/ServiceManager.h"
#include "engine/Button.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "net/CurlWebClient.h"
#include "net/LoopbackServer.h"
#include "scenes/ServiceHub.h"
#include "startup/ConnectivityWatch.h"
#include "startup/LoadingForNetwork.h"
#include "startup/OfflineChecker.h"
#include "support/GameTest.h"

namespace {

using namespace std::chrono_literals;
using testnet::LoopbackServer;
using testnet::ServerMode;

// The real libcurl client, with a record of what was asked, what came back and whether a request
// is still out.
class RecordingClient : public net::WebClient {
 public:
  struct Track {
    bool live = true;  // the watch still holds the request
    std::optional<net::WebResult> result;
  };

  std::unique_ptr<net::WebRequest> Get(const std::string& url, std::chrono::milliseconds timeout) override {
    urls.push_back(url);
    timeouts.push_back(timeout);
    tracks.push_back(std::make_shared<Track>());
    return std::make_unique<Tracked>(curl_.Get(url, timeout), tracks.back());
  }
  bool InFlight() const { return !tracks.empty() && tracks.back()->live && !tracks.back()->result; }

  std::vector<std::string> urls;
  std::vector<std::chrono::milliseconds> timeouts;
  std::vector<std::shared_ptr<Track>> tracks;

 private:
  class Tracked : public net::WebRequest {
   public:
    Tracked(std::unique_ptr<net::WebRequest> inner, std::shared_ptr<Track> track)
        : inner_(std::move(inner)), track_(std::move(track)) {}
    ~Tracked() override { track_->live = false; }
    bool IsDone() const override {
      if (inner_->IsDone()) track_->result = inner_->Result();
      return inner_->IsDone();
    }
    std::optional<net::WebResult> Result() const override { return inner_->Result(); }

   private:
    std::unique_ptr<net::WebRequest> inner_;
    std::shared_ptr<Track> track_;
  };
  net::CurlWebClient curl_;
};

class OfflineCheckerTest : public GameTest {
 protected:
  explicit OfflineCheckerTest(ServerMode mode = ServerMode::Refuse) : server_(mode) {
    net::WebClient::Install(&client_);
    E().RegisterScene("Intro", [](engine::Scene&) { engine::GameObject::Create("IntroRoot"); });
    E().RegisterScene("Gameplay", [](engine::Scene&) { engine::GameObject::Create("GameplayRoot"); });
    engine::GameObject& root = scenes::BuildServiceHub();
    ServiceManager& hub = *root.GetComponent<ServiceManager>();
    checker_ = hub.offlineChecker ? hub.offlineChecker.Get() : &startup::BuildConnectivityWatch(root, hub);
    checker_->checkAddress = server_.Url();
    engine::SceneManager::LoadScene("Intro");
    Frames(2);
    engine::Log::SetEnabled(true);
  }
  ~OfflineCheckerTest() override { net::WebClient::Install(nullptr); }

  // Runs frames; while a request is out the frames follow the wall clock, so a request takes as
  // long in game time as it does for real. Returns the condition.
  bool Run(const std::function<bool()>& until, float maxSeconds) {
    const double end = E().clock().unscaledTime + static_cast<double>(maxSeconds);
    while (E().clock().unscaledTime < end) {
      if (until()) return true;
      if (client_.InFlight()) std::this_thread::sleep_for(std::chrono::duration<float>(kStep));
      E().Tick(kStep);
    }
    return until();
  }
  void EnterGameplay() {
    engine::SceneManager::LoadScene("Gameplay");
    Frames(1);
    ASSERT_EQ(E().activeScene().buildIndex(), 1);
    gameplayStart_ = E().clock().time;
  }
  double SinceGameplay() const { return engine_->clock().time - gameplayStart_; }
  bool NoNetworkShown() const { return checker_->noNetWork->activeSelf(); }
  bool LoadingShown() const { return checker_->loadingPanel->activeSelf(); }

  LoopbackServer server_;
  RecordingClient client_;
  OfflineChecker* checker_ = nullptr;
  double gameplayStart_ = 0.0;
};

TEST_F(OfflineCheckerTest, SendsNothingWhileTheIntroIsActive) {
  Seconds(30.0f);
  EXPECT_EQ(checker_->requestsSent(), 0);
  EXPECT_TRUE(client_.urls.empty());
  EXPECT_EQ(checker_->networkStatus, NetworkStatus::NotChecked);
  EXPECT_FALSE(NoNetworkShown());

  // The count of 5 s starts with the first scene after the intro, not at launch.
  EnterGameplay();
  Seconds(4.9f);
  EXPECT_EQ(checker_->requestsSent(), 0);
  ASSERT_TRUE(Run([&] { return checker_->requestsSent() == 1; }, 1.0f));
  EXPECT_NEAR(SinceGameplay(), 5.0, 2.0 * static_cast<double>(kStep));
}

TEST_F(OfflineCheckerTest, StartingOfflineShowsThePanelUntilTheServerAnswers) {
  EnterGameplay();
  ASSERT_TRUE(Run([&] { return checker_->networkStatus == NetworkStatus::NotAvailable; }, 10.0f));
  EXPECT_TRUE(NoNetworkShown());
  EXPECT_NEAR(SinceGameplay(), 5.0, 0.25);  // a refused connection fails at once
  ASSERT_EQ(client_.urls.size(), 1u);
  EXPECT_EQ(client_.urls[0], server_.Url());
  EXPECT_EQ(client_.timeouts[0], 4000ms);
  EXPECT_EQ(server_.Accepted(), 0);

  // Retry shows the loading panel; a failed check leaves both panels up and sends no extra request.
  auto* retry = engine::GameObject::Find("RetryButton");
  ASSERT_NE(retry, nullptr);
  retry->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_TRUE(LoadingShown());
  EXPECT_EQ(checker_->requestsSent(), 1);
  ASSERT_TRUE(Run([&] { return checker_->requestsSent() == 3 && !client_.InFlight(); }, 10.0f));
  EXPECT_TRUE(NoNetworkShown());
  EXPECT_TRUE(LoadingShown());
  EXPECT_EQ(checker_->networkStatus, NetworkStatus::NotAvailable);

  // The network comes back: the next check, at most about 2 s later, hides both.
  server_.SetMode(ServerMode::Answer, 204);
  const double back = E().clock().time;
  ASSERT_TRUE(Run([&] { return checker_->networkStatus == NetworkStatus::Available; }, 10.0f));
  EXPECT_LE(E().clock().time - back, 2.5);
  EXPECT_FALSE(NoNetworkShown());
  EXPECT_FALSE(LoadingShown());
  EXPECT_GE(server_.Accepted(), 1);

  // An error status counts as no network again.
  server_.SetMode(ServerMode::Answer, 503);
  ASSERT_TRUE(Run([&] { return checker_->networkStatus == NetworkStatus::NotAvailable; }, 10.0f));
  EXPECT_TRUE(NoNetworkShown());
}

TEST_F(OfflineCheckerTest, TheLoadingHookClosesTheLoadingPanel) {
  checker_->ClickOnRetry();
  ASSERT_TRUE(LoadingShown());
  engine::GameObject::Create("Hook").AddComponent<LoadingForNetwork>().CloseLoadingPanel();
  EXPECT_FALSE(LoadingShown());
}

TEST_F(OfflineCheckerTest, WithoutAWebClientTheWatchStaysUnchecked) {
  net::WebClient::Install(nullptr);
  EnterGameplay();
  Seconds(20.0f);
  EXPECT_EQ(checker_->requestsSent(), 0);
  EXPECT_EQ(checker_->networkStatus, NetworkStatus::NotChecked);
  EXPECT_FALSE(NoNetworkShown());
}

class HangingServerTest : public OfflineCheckerTest {
 protected:
  HangingServerTest() : OfflineCheckerTest(ServerMode::Hang) {}
};

TEST_F(HangingServerTest, AHungCheckIsCutByItsTimeOutAndCountsAsOffline) {
  EnterGameplay();
  ASSERT_TRUE(Run([&] { return checker_->requestsSent() == 1; }, 6.0f));
  ASSERT_TRUE(Run([&] { return checker_->networkStatus == NetworkStatus::NotAvailable; }, 10.0f));
  EXPECT_TRUE(NoNetworkShown());
  ASSERT_TRUE(client_.tracks.at(0)->result.has_value());
  EXPECT_EQ(client_.tracks.at(0)->result->error, net::WebError::Timeout);  // cut by the time-out, not refused
  EXPECT_EQ(client_.timeouts.at(0), 4000ms);
  EXPECT_EQ(checker_->requestsSent(), 1);  // no second request while the first hung
  EXPECT_EQ(server_.Accepted(), 1);
}

}  // namespace
