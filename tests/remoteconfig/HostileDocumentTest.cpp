// Hostile remote documents, served over HTTP by a loopback server and read through "file:": a
// malformed text, a number beyond double range in every place a number is read, nesting far
// deeper than any document needs, a huge Retry-After, a FIFO and an endless device. None may
// crash, hang or touch the stored ad settings; each ends the fetch cycle as a logged failure.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "RemoteConfigFixture.h"
#include "state/PrefKeys.h"

namespace {

using namespace std::chrono_literals;

std::string Deep(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

enum class Via { Http, File };

struct HostileCase {
  const char* name;
  std::string body;                 // the document served or written
  std::string headers;              // extra HTTP header lines
  int status = 200;                 // HTTP status
  std::optional<Via> only;          // a case that exists for one way only
  bool fifo = false;                // "file:" names a FIFO instead of a file
  const char* fixedPath = nullptr;  // "file:" names this path instead of the written file
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// A document case: served with 200 over HTTP, written to the file for "file:".
HostileCase Doc(const char* name, std::string body) {
  return {name, std::move(body), "", 200, std::nullopt, false, nullptr};
}

std::vector<HostileCase> Cases() {
  const std::string huge = "1e400";
  return {
      Doc("Malformed", R"({"parameters":{"AdsSettings":)"),
      Doc("HugeNumberAsAParameter", R"({"parameters":{"Variant":)" + huge + "}}"),
      Doc("HugeNumberInsideAdsSettingsObject",
          R"({"parameters":{"AdsSettings":{"NextInterstitialDelay":)" + huge + "}}}"),
      Doc("HugeNumberInsideAdsSettingsText",
          R"({"parameters":{"AdsSettings":"{\"NextInterstitialDelay\":)" + huge + R"(}"}})"),
      Doc("HugeExperimentWeight",
          R"({"experiments":[{"parameter":"Variant","variants":[{"value":"1","weight":)" + huge + "}]}]}"),
      Doc("HugeBehaviourValue", R"({"behaviour":{"latency_ms":)" + huge + "}}"),
      Doc("DeepParameter", R"({"parameters":{"AdsSettings":)" + Deep(100000) + "}}"),
      Doc("DeepExperimentValue",
          R"({"experiments":[{"parameter":"Variant","variants":[{"value":)" + Deep(100000) + "}]}]}"),
      Doc("DeepAdsSettingsText",
          R"({"parameters":{"AdsSettings":")" + std::string(R"({\"UseAdmobSDK\":)") + Deep(100000) + R"(}"}})"),
      {"HugeRetryAfter", "", "Retry-After: 9223372036854775807\r\n", 429, Via::Http, false, nullptr},
      {"Fifo", "", "", 200, Via::File, true, nullptr},
      {"EndlessDevice", "", "", 200, Via::File, false, "/dev/zero"},
  };
}

class HostileDocumentTest : public RemoteConfigFixture,
                            public ::testing::WithParamInterface<std::tuple<Via, HostileCase>> {
 protected:
  HostileDocumentTest() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = std::filesystem::temp_directory_path() / ("rc-hostile-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(dir_);
  }
  ~HostileDocumentTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The client of this launch reads the document from `path`, as "--remote-config file:PATH" does.
  void UseFileClient(const std::string& path) {
    sdk::RemoteConfig::Install(nullptr);
    client_.reset();
    sdk::RemoteConfigClient::Options o;
    o.fetchTimeout = 2000ms;
    o.installationId = kInstallation;
    client_ = std::make_unique<sdk::RemoteConfigClient>(sdk::MakeFileBackend(path), o);
    sdk::RemoteConfig::Install(client_.get());
  }

  std::filesystem::path dir_;
};

TEST_P(HostileDocumentTest, EndsTheCycleAsAFailureAndKeepsTheStoredSettings) {
  const auto& [via, c] = GetParam();
  prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, rctest::kDelay20);
  FirebaseRemote::AddOrUpdateValue("AdsSettings", AdsRemoteSettings{}.ToJson());
  if (via == Via::Http) {
    server_.SetAnswer(c.status, c.headers, c.body);
  } else {
    std::string path = (dir_ / "remote.json").string();
    if (c.fixedPath) {
      path = c.fixedPath;
    } else if (c.fifo) {
      path = (dir_ / "remote.fifo").string();
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else {
      std::ofstream(path, std::ios::binary) << c.body;
    }
    UseFileClient(path);
  }
  const auto before = std::chrono::system_clock::now();
  FirebaseRemote::InitRemoteConfig();
  ASSERT_TRUE(rctest::PumpUntil(*engine_, [&] {
    return !log_.Starting("RemoteConfig FetchComplete").empty() || !log_.Starting("RemoteConfig data loaded").empty();
  })) << "the fetch cycle never ended";
  rctest::Settle(*engine_);

  EXPECT_EQ(prefs::PlayerPrefs::GetString(PrefKeys::Remote_AdSettings), rctest::kDelay20);
  EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 20);
  const sdk::ConfigInfo info = client_->Info();
  if (std::string(c.name).starts_with("DeepAdsSettingsText") ||
      std::string(c.name) == "HugeNumberInsideAdsSettingsText") {
    // The document itself is sound; its settings text is refused whole.
    EXPECT_EQ(info.lastFetchStatus, sdk::LastFetchStatus::Success);
  } else {
    EXPECT_EQ(info.lastFetchStatus, sdk::LastFetchStatus::Failure);
  }
  if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled) {
    // Throttled for at most a day, from now: a real date, neither past nor centuries ahead.
    EXPECT_GT(info.throttledEndTime, before);
    EXPECT_LE(info.throttledEndTime, std::chrono::system_clock::now() + std::chrono::hours(24) + 1min);
  }
  // Every error line is short: hostile values are quoted as excerpts at most.
  for (const auto& l : log_.lines())
    if (l.level == engine::LogLevel::Error) {
      EXPECT_LT(l.text.size(), 2000u) << l.text.substr(0, 200);
    }
  for (const auto& l : LoggerLines())
    if (l.level == engine::LogLevel::Error) {
      EXPECT_LT(l.text.size(), 2000u) << l.text.substr(0, 200);
    }
}

// Every case both ways, except those that exist for one way only.
std::vector<std::tuple<Via, HostileCase>> BothWays() {
  std::vector<std::tuple<Via, HostileCase>> out;
  for (const Via via : {Via::Http, Via::File})
    for (const HostileCase& c : Cases())
      if (!c.only || *c.only == via) out.emplace_back(via, c);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Documents, HostileDocumentTest, ::testing::ValuesIn(BothWays()), [](const auto& p) {
  return std::string(std::get<0>(p.param) == Via::Http ? "Http_" : "File_") + std::get<1>(p.param).name;
});

}  // namespace
