#include "scenes/ServiceHub.h"

#include "audio/SoundManager.h"
#include "core/FadeInAndOutOfLoading.h"
#include "core/ServiceManager.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "monetization/AdsManager.h"
#include "scenes/GameConfig.h"
#include "startup/ConnectivityWatch.h"

namespace scenes {

engine::GameObject& BuildServiceHub() {
  using namespace engine;
  Engine& e = Engine::Current();
  e.BeginBuild();
  GameObject& root = GameObject::Create("ServiceManager");
  auto& hub = root.AddComponent<ServiceManager>();

  auto& sound = GameObject::Create("SoundManager", &root.transform()).AddComponent<SoundManager>();
  sound.audioClips = {"music_loop", "click_complete", "click_pick", "line_complete",
                      "region_complete", "click_button", "click_select"};
  hub.soundManager = &sound;
  hub.adsManager = &GameObject::Create("AdsManager", &root.transform()).AddComponent<AdsManager>();

  GameObject& canvasObject = GameObject::Create("LoadingCanvas", &root.transform());
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>().sortingOrder = 1000;  // above every scene's UI
  auto& scaler = canvasObject.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1080.0f, 1920.0f};
  GameObject& imageObject = GameObject::Create("LoadingImage", &canvasObject.transform());
  imageObject.AddComponent<RectTransform>().StretchToParent();
  auto& image = imageObject.AddComponent<Image>();
  image.color = Color{0.98f, 0.96f, 0.90f, 0.0f};
  image.raycastTarget = false;  // a transparent cover must not swallow touches
  auto& fader = canvasObject.AddComponent<FadeInAndOutOfLoading>();
  fader.loadingImg = &image;
  hub.newLoading = &fader;
  startup::BuildConnectivityWatch(root, hub, Config().checkAddress);
  e.EndBuild();
  return root;
}

}  // namespace scenes
