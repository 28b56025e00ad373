// The service hub: processor classification, start-up and the loading fade.

#include <climits>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "core/FadeInAndOutOfLoading.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "support/GameTest.h"

namespace {

// The hardware and board strings a device reports, with the class expected for the pair.
struct ChipCase {
  const char* hardware;
  const char* board;
  ProcessorType expected;
};

class ProcessorTypeTest : public GameTest, public ::testing::WithParamInterface<ChipCase> {};

TEST_P(ProcessorTypeTest, ClassifiesTheBoardAndHardware) {
  const ChipCase& c = GetParam();
  android::DeviceProfile p;
  p.isAndroid = true;
  p.hardware = c.hardware;
  p.boardPlatform = c.board;
  android::Android::UseProfile(p);
  // The device profile and the engine's platform are set separately. Both have to say Android for
  // the strings to be classified.
  E().app().platform = engine::RuntimePlatform::Android;
  auto& hub = engine::GameObject::Create("Hub").AddComponent<ServiceManager>();
  EXPECT_EQ(hub.GetProcessorType(), c.expected) << c.hardware << " / " << c.board;
}

// An empty hardware string shows that the board alone can decide, as for "atoll" and "sm6150".
// Where the model number is read from the board, 12, 439 and 660 come out low while 845, 6150 and
// 8953 come out high. "holi" has no digits, ExtractSnapdragonModel gives INT_MAX for it, and it
// lands on the high side too. The last two rows match no family.
INSTANTIATE_TEST_SUITE_P(
    Boards, ProcessorTypeTest,
    ::testing::Values(ChipCase{"qcom", "kona", ProcessorType::SnapdragonHigh},
                      ChipCase{"", "KONA", ProcessorType::SnapdragonHigh},  // the table lower-cases
                      ChipCase{"qcom", "bengal", ProcessorType::SnapdragonLow},
                      ChipCase{"qcom", "trinket", ProcessorType::SnapdragonLow},  // 720 is low
                      ChipCase{"", "atoll", ProcessorType::SnapdragonHigh},       // 730 is high
                      ChipCase{"", "sdm", ProcessorType::SnapdragonHigh},         // model 0
                      ChipCase{"qcom", "sdm439", ProcessorType::SnapdragonLow},
                      ChipCase{"qcom", "sdm660", ProcessorType::SnapdragonLow},
                      ChipCase{"qcom", "sdm845", ProcessorType::SnapdragonHigh},
                      ChipCase{"qcom", "msm8953", ProcessorType::SnapdragonHigh},
                      ChipCase{"", "sm6150", ProcessorType::SnapdragonHigh},
                      ChipCase{"qcom", "holi", ProcessorType::SnapdragonHigh},  // no model: not found
                      ChipCase{"", "xsm12mt", ProcessorType::SnapdragonLow},    // "sm" wins over "mt"
                      ChipCase{"mt6765", "mt6765", ProcessorType::MediaTek},
                      ChipCase{"exynos9810", "exynos9810", ProcessorType::Exynos},
                      ChipCase{"kirin970", "kirin970", ProcessorType::Kirin},
                      ChipCase{"QCOM", "Exynos", ProcessorType::Unknown},  // substring tests are case-sensitive
                      ChipCase{"unisoc", "ums512", ProcessorType::Unknown}));

// The same pair, "qcom" and "kona", is SnapdragonHigh in the table above. Only the platform
// differs here, so the Unknown result must come from it and not from the strings.
TEST_F(GameTest, OffAndroidTheProcessorIsUnknownWithoutAskingTheBridge) {
  android::DeviceProfile p;  // a Snapdragon board, but not an Android device
  p.hardware = "qcom";
  p.boardPlatform = "kona";
  android::Android::UseProfile(p);
  E().app().platform = engine::RuntimePlatform::LinuxPlayer;
  auto& hub = engine::GameObject::Create("Hub").AddComponent<ServiceManager>();
  EXPECT_EQ(hub.GetProcessorType(), ProcessorType::Unknown);
}

// INT_MAX stands for "no model", both when there are no digits and when the number does not fit.
// The digits must follow the prefix directly: "sdmx845" has an x in between and gives no model. In
// "msm8953" the prefix is found inside the word, not at its start.
TEST(ExtractSnapdragonModel, ReadsTheDigitsAfterTheFirstPrefixThatHasThem) {
  struct Case {
    const char* board;
    int model;
  };
  const std::vector<Case> cases{
      {"sdm660", 660},      {"msm8953", 8953},           {"sm6150", 6150}, {"holi", INT_MAX}, {"sdm", INT_MAX},
      {"sdmx845", INT_MAX}, {"msm99999999999", INT_MAX},  // too long for 32 bits, and so is the "sm" run
      {"sdmsm7", 7}};                                     // "sdm" has no digits, "sm" does
  for (const auto& c : cases) EXPECT_EQ(ServiceManager::ExtractSnapdragonModel(c.board), c.model) << c.board;
}

// Builds a hub with a sound manager and a loading cover. Both hang under the hub's object and so
// move with it to the scene that survives loads. The fade test depends on this, as it goes on
// reading the cover after the scene has changed.
class HubTest : public GameTest {
 protected:
  HubTest() {
    auto& hubObject = engine::GameObject::Create("ServiceManager");
    hub = &hubObject.AddComponent<ServiceManager>();
    auto& soundObject = engine::GameObject::Create("SoundManager", &hubObject.transform());
    sound = &soundObject.AddComponent<SoundManager>();
    sound->audioClips = {"music", "click", "pick", "line", "region", "button", "select"};
    hub->soundManager = sound;

    auto& canvasObject = engine::GameObject::Create("LoadingCanvas", &hubObject.transform());
    canvasObject.AddComponent<engine::RectTransform>();
    canvasObject.AddComponent<engine::Canvas>().sortingOrder = 100;
    auto& imageObject = engine::GameObject::Create("LoadingImage", &canvasObject.transform());
    imageObject.AddComponent<engine::RectTransform>().StretchToParent();
    cover = &imageObject.AddComponent<engine::Image>();
    // The cover starts transparent, so a fade in runs from 0 to 1.
    cover->color.a = 0.0f;
    auto& fader = canvasObject.AddComponent<FadeInAndOutOfLoading>();
    fader.loadingImg = cover;
    hub->newLoading = &fader;
  }
  ServiceManager* hub = nullptr;
  SoundManager* sound = nullptr;
  engine::Image* cover = nullptr;
};

TEST_F(HubTest, FirstFrameStartsTheMusicAndSwitchesTheLogOff) {
  EXPECT_EQ(ServiceManager::instance.Get(), hub);
  // Written before the hub's first frame, while the log is still on. The hub switches it off
  // during that frame, so the message written afterwards must be missing.
  engine::Log::Info("before");
  Frames(1);
  auto& music = *sound->GetAudioSources()[0];
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(music.loop);
  EXPECT_FLOAT_EQ(music.volume, 0.6f);
  EXPECT_EQ(music.clip, "music");
  engine::Log::Info("after");
  EXPECT_TRUE(engine::Log::Contains("before"));
  EXPECT_FALSE(engine::Log::Contains("after"));
}

TEST_F(HubTest, TheLatestHubWinsAndHubsSurviveSceneLoads) {
  E().RegisterScene("A", [](engine::Scene&) {});
  auto& second = engine::GameObject::Create("Second").AddComponent<ServiceManager>();
  // The new hub takes over as soon as the component is added, with no frame in between. The older
  // hub is not destroyed by this, as the last check of the test finds it in the persistent scene.
  EXPECT_EQ(ServiceManager::instance.Get(), &second);
  E().LoadScene(0);
  Frames(1);
  EXPECT_TRUE(ServiceManager::instance);
  EXPECT_EQ(hub->gameObject().scene().name(), "DontDestroyOnLoad");
}

// The expected timeline, counted from the call: the cover is opaque at 0.2 s and the first action
// runs, the second action runs at 0.3 s and asks for the scene, the scene is built in the next
// frame, and the cover then fades out over 0.8 s.
TEST_F(HubTest, LoadingFadeRunsBothActionsInOrderAndUncoversTheNewScene) {
  std::vector<std::pair<std::string, double>> calls;
  bool newSceneBuilt = false;
  float alphaWhenBuilt = -1.0f;
  // The builder notes the alpha at the moment it runs. Reading the cover after the frame could not
  // show whether the screen was covered during the build.
  E().RegisterScene("Gameplay", [&](engine::Scene&) {
    newSceneBuilt = true;
    alphaWhenBuilt = cover->color.a;
  });
  // The hub's first frame has to pass before the log is enabled, because that frame would switch
  // it off again.
  Frames(1);
  engine::Log::SetEnabled(true);  // the hub switched it off; the cover's diagnostics are wanted here
  const double t0 = E().clock().time;
  hub->StartLoading([&] { calls.emplace_back("first", E().clock().time - t0); },
                    [&] {
                      calls.emplace_back("then", E().clock().time - t0);
                      engine::SceneManager::LoadScene("Gameplay");
                    });
  Seconds(0.1f);
  EXPECT_NEAR(cover->color.a, 0.5f, 0.05f);  // linear fade in over 0.2 s
  ASSERT_TRUE(E().RunUntil([&] { return calls.size() == 1; }, 1.0f, kStep));
  EXPECT_NEAR(calls[0].second, 0.2, 0.02);
  EXPECT_FLOAT_EQ(cover->color.a, 1.0f);
  ASSERT_TRUE(E().RunUntil([&] { return calls.size() == 2; }, 1.0f, kStep));
  EXPECT_EQ(calls[1].first, "then");
  EXPECT_NEAR(calls[1].second - calls[0].second, 0.1, 0.02);
  // Taken when the second action has run. The load is only requested at that point, and the
  // builder runs in the frame that follows.
  const double switched = E().clock().time;
  Frames(1);
  EXPECT_TRUE(newSceneBuilt);
  EXPECT_FLOAT_EQ(alphaWhenBuilt, 1.0f);  // the new scene is built while the screen is covered
  // Waits for the first visible step of the fade out, so that the 0.4 s after it are half of the
  // 0.8 s and the alpha is near 0.5. Measuring from the scene change would add the frames spent on
  // the load.
  ASSERT_TRUE(E().RunUntil([&] { return cover->color.a < 1.0f; }, 1.0f, kStep));
  E().RunSeconds(0.4f, kStep);
  EXPECT_NEAR(cover->color.a, 0.5f, 0.05f);  // linear fade out over 0.8 s, after the switch
  ASSERT_TRUE(E().RunUntil([&] { return cover->color.a == 0.0f; }, 1.0f, kStep));
  EXPECT_NEAR(E().clock().time - switched, 0.8, 0.05);
  EXPECT_TRUE(engine::Log::Contains("enter the method of loading"));
  EXPECT_TRUE(engine::Log::Contains("OnComplete 2"));
}

// Both actions may be null. At 0.21 s the 0.2 s fade in is just over and the cover is opaque; one
// second later it is transparent again.
TEST_F(HubTest, LoadingFadeWithoutActionsStillFadesInAndOut) {
  Frames(1);
  hub->StartLoading(nullptr, nullptr);
  Seconds(0.21f);
  EXPECT_FLOAT_EQ(cover->color.a, 1.0f);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(cover->color.a, 0.0f);
}

TEST_F(HubTest, DeviceFiguresComeFromThePlatform) {
  // Three different numbers, so two figures returned in each other's place would be noticed.
  engine::SystemInfo::Set(3072, 2000, 8);
  EXPECT_EQ(hub->systemMemory(), 3072);
  EXPECT_EQ(hub->systemFrequence(), 2000);
  EXPECT_EQ(hub->processorCount(), 8);
}

}  // namespace
