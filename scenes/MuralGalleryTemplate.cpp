#include "scenes/MuralGalleryTemplate.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "assets/AssetLoader.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "progression/MuralGallery.h"
#include "scenes/BigButtonLayout.h"
#include "scenes/MuralPictureControl.h"
#include "scenes/ObjectNames.h"
#include "scenes/UiBuilder.h"
#include "state/PlayOptions.h"

namespace scenes {

namespace {

using namespace engine;

const Color kInk{0.16f, 0.16f, 0.2f, 1.0f};
const Color kAccent{0.28f, 0.55f, 0.95f, 1.0f};
// Opaque: the level behind the gallery does not show through.
const Color kBackdrop{0.98f, 0.96f, 0.90f, 1.0f};
// Frame colours: 0 the chosen mural, 2 a closed mural an advertisement can open (1 is spare).
const std::vector<Color> kFrameColours{Color{0.3f, 0.75f, 0.45f, 1.0f}, Color{0.85f, 0.85f, 0.88f, 1.0f},
                                       Color{0.95f, 0.6f, 0.2f, 1.0f}};

bool OpensByAds(const MuralEntry& m) { return m.opens == "ads"; }

// Number 0 is unlocked whatever its `opens` says. For the others, anything but an exact "ads"
// gives locked, so a misspelt value closes the mural.
LockStatus AuthoredStatus(const MuralEntry& m) {
  if (m.number == 0) return LockStatus::unlocked;
  return OpensByAds(m) ? LockStatus::ads : LockStatus::locked;
}

void OpeningCaption(Image& icon, const std::string& text) {
  Image& band = ui::MakeImage("Caption", icon.transform(), {0.5f, 0.5f}, {0.0f, -95.0f}, {292.0f, 56.0f},
                              Color{1.0f, 1.0f, 1.0f, 0.92f});
  // The band takes no touches, so it does not get in the way of the card's button.
  band.raycastTarget = false;
  Text& caption = ui::MakeText("CaptionText", band.transform(), {0.5f, 0.5f}, {}, {288.0f, 52.0f}, text, 24.0f);
  caption.color = kInk;
  caption.bold = true;
}

// "Save picture" over the foot of a finished mural's picture, above its title.
void SavePictureControl(Transform& card, const MuralEntry& m) {
  GameObject& holder = GameObject::Create("SavePicture", &card);
  ui::Place(holder, {0.5f, 0.0f}, {0.0f, 112.0f}, {250.0f, 64.0f});
  auto& control = holder.AddComponent<MuralPictureControl>();
  control.mural = m.number;
  control.title = m.title.empty() ? m.name : m.title;
  Button& b = ui::MakeButton(names::MuralSavePicture(m.number), holder.transform(), {0.5f, 0.5f}, {}, {250.0f, 64.0f},
                             kAccent, "Save picture", [ref = Ref<MuralPictureControl>(&control)] {
                               if (ref) ref->Press();
                             });
  if (auto* text = b.transform().children().front()->gameObject().GetComponent<Text>()) text->fontSize = 28.0f;
}

// The regions of a mural's template; 0 when it does not load (its card then shows no progress).
int RegionCount(const MuralEntry& m) {
  const auto handle = assets::AssetLoader::LoadAssetAsync("Murals/" + m.name + ".prefab");
  handle->WaitForCompletion();
  return handle->Asset ? static_cast<int>(handle->Asset->regions.size()) : 0;
}

// The player's progress on a begun mural: a band over the foot of the picture with the share of
// its regions painted, in words and as a bar.
void ProgressBand(Mural& mural, Transform& card) {
  Image& band =
      ui::MakeImage("Progress", card, {0.5f, 0.5f}, {0.0f, -102.0f}, {260.0f, 56.0f}, Color{1.0f, 1.0f, 1.0f, 0.92f});
  band.raycastTarget = false;
  Text& text = ui::MakeText("ProgressText", band.transform(), {0.5f, 0.5f}, {0.0f, 10.0f}, {250.0f, 30.0f}, "", 24.0f);
  text.color = kInk;
  text.bold = true;
  ui::MakeImage("ProgressTrack", band.transform(), {0.5f, 0.5f}, {0.0f, -15.0f}, {220.0f, 10.0f},
                Color{0.85f, 0.85f, 0.88f, 1.0f})
      .raycastTarget = false;
  Image& fill = ui::MakeImage("ProgressFill", band.transform(), {0.5f, 0.5f}, {0.0f, -15.0f}, {220.0f, 10.0f}, kAccent);
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Horizontal;
  fill.raycastTarget = false;
  band.gameObject().SetActive(false);
  mural.progressBand = &band.gameObject();
  mural.progressFill = &fill;
  mural.progressText = &text;
}

// With big buttons the cards grow (their picture, title, badges and "Save picture" with them)
// into two rows hanging from the top, two a row in a portrait window and three in a wide one,
// each frame round its card; the title moves left and the grown Close to its right, so the
// rows keep clear of a banner along the bottom. More murals than two such rows hold keep their
// cards' size and places.
void LayOutBigGallery(GameObject& root, const std::vector<MuralEntry>& entries) {
  auto& layout = root.AddComponent<BigButtonLayout>();
  const float k = PlayOptions::kBigControlScale;
  const Vector2 top{0.5f, 1.0f};
  const auto place = [&](const RectTransform& rect, std::size_t i, std::size_t columns) {
    if (entries.size() > 2 * columns) return BigButtonLayout::Placement{rect.anchoredPosition, rect.sizeDelta};
    const float first = -240.0f * static_cast<float>(columns - 1);
    const float y = i < columns ? -635.0f : -1285.0f;
    return BigButtonLayout::Placement{
        {first + 480.0f * static_cast<float>(i % columns), y}, rect.sizeDelta * k, k, top};
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (const std::string& name :
         {names::MuralEntry(entries[i].number), fmt::format("MuralFrame {}", entries[i].number)})
      if (Transform* t = root.transform().Find(name)) {
        auto& rect = *t->gameObject().GetComponent<RectTransform>();
        layout.Add(rect, place(rect, i, 2), place(rect, i, 3));
      }
  }
  // Beside the title while the cards are grown; otherwise at its place under the cards.
  const auto aside = [&entries](std::size_t columns, BigButtonLayout::Placement grown,
                                BigButtonLayout::Placement under) {
    return entries.size() > 2 * columns ? under : grown;
  };
  if (Transform* title = root.transform().Find("Title")) {
    auto& rect = *title->gameObject().GetComponent<RectTransform>();
    const BigButtonLayout::Placement left{{-280.0f, -200.0f}, {460.0f, 120.0f}},
        kept{rect.anchoredPosition, rect.sizeDelta};
    layout.Add(rect, aside(2, left, kept), aside(3, left, kept));
  }
  if (Transform* close = root.transform().Find(names::kMuralGalleryClose)) {
    auto& rect = *close->gameObject().GetComponent<RectTransform>();
    const BigButtonLayout::Placement right{{265.0f, -200.0f}, rect.sizeDelta * k, k, top},
        under{rect.anchoredPosition, rect.sizeDelta * k, k};
    layout.Add(rect, aside(2, right, under), aside(3, right, under));
  }
}

void BuildGallery(GameObject& root) {
  const std::vector<MuralEntry>& entries = Config().murals;
  for (const std::string& fault : CheckMuralEntries(entries)) Log::Error("Mural gallery: " + fault);

  root.AddComponent<RectTransform>().StretchToParent();
  root.AddComponent<Image>().color = kBackdrop;  // takes the touches meant for the play field
  auto& manager = root.AddComponent<MuralManager>();
  Text& title =
      ui::MakeText("Title", root.transform(), {0.5f, 1.0f}, {0.0f, -200.0f}, {900.0f, 120.0f}, "Murals", 84.0f);
  title.color = kInk;
  title.bold = true;

  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MuralEntry& m = entries[i];
    const std::size_t column = i % 3, row = i / 3;  // three cards a row
    const float x = -330.0f + 330.0f * static_cast<float>(column);
    const float y = 420.0f - 470.0f * static_cast<float>(row);
    // The frame sits behind the card and shows round its edge.
    Image& frame = ui::MakeImage(fmt::format("MuralFrame {}", m.number), root.transform(), {0.5f, 0.5f}, {x, y},
                                 {324.0f, 444.0f}, kFrameColours[0], "card");
    frame.raycastTarget = false;
    frame.gameObject().SetActive(false);
    const int number = m.number;
    Button& card = ui::MakeCardButton(names::MuralEntry(m.number), root.transform(), {0.5f, 0.5f}, {x, y},
                                      {300.0f, 420.0f}, Color::White(), [ref = Ref<MuralManager>(&manager), number] {
                                        if (ref) ref->OnClick(number);
                                      });
    auto& mural = card.gameObject().AddComponent<Mural>();
    mural.muralID = m.number;
    mural.muralName = m.name;
    mural.muralCompleteSprite =
        Sprite::Make(m.finishedPicture.empty() ? m.picture : m.finishedPicture, {260.0f, 320.0f});
    mural.muralImage = &ui::MakeImage("Picture", card.transform(), {0.5f, 0.5f}, {0.0f, 30.0f}, {260.0f, 320.0f},
                                      Color::White(), m.picture);
    mural.muralImage->raycastTarget = false;
    ui::MakeText("Title", card.transform(), {0.5f, 0.0f}, {0.0f, 35.0f}, {280.0f, 50.0f}, m.title, 36.0f).color = kInk;
    mural.selectedImage = &frame;
    mural.selectionColors = kFrameColours;
    mural.regionCount = RegionCount(m);
    ProgressBand(mural, card.transform());

    GameObject& badgeObject = GameObject::Create("Badge", &card.transform());
    ui::Place(badgeObject, {0.5f, 0.5f}, {0.0f, 30.0f}, {120.0f, 120.0f});
    auto& badge = badgeObject.AddComponent<MuralLock>();
    badge.id = m.number;
    badge.lockStatus = AuthoredStatus(m);
    Image& lockIcon =
        ui::MakeImage("LockIcon", badgeObject.transform(), {0.5f, 0.5f}, {}, {100.0f, 100.0f}, kInk, "icon_lock");
    Image& adIcon =
        ui::MakeImage("AdIcon", badgeObject.transform(), {0.5f, 0.5f}, {}, {100.0f, 100.0f}, kAccent, "icon_ad");
    lockIcon.raycastTarget = false;
    adIcon.raycastTarget = false;
    // How a closed mural opens, shown with the icon of its state (so it goes when the mural opens).
    OpeningCaption(lockIcon, fmt::format("Opens at level {}", m.level));
    OpeningCaption(adIcon, "Opens with an ad");
    badge.icons = {&lockIcon.gameObject(), &adIcon.gameObject()};
    mural.muralLock = &badge;
    SavePictureControl(card.transform(), m);
    manager.murals.emplace_back(&mural);
  }
  for (int number : LockedMuralNumbers(entries))
    if (number >= 0 && static_cast<std::size_t>(number) < manager.murals.size())
      manager.lockedMurals.push_back(manager.murals[static_cast<std::size_t>(number)]);

  ui::MakeButton(names::kMuralGalleryClose, root.transform(), {0.5f, 0.0f}, {0.0f, 160.0f}, {360.0f, 130.0f}, kAccent,
                 "Close", [ref = Ref<MuralManager>(&manager)] {
                   if (ref) ref->CloseMuralSelection();
                 });
  LayOutBigGallery(root, entries);
}

}  // namespace

// Sorts pointers into the caller's list, which stays as it is, and returns only the numbers.
// Murals 1, 2 and 3 with levels 20, 10 and 10 come out as 2, 3, 1.
std::vector<int> LockedMuralNumbers(const std::vector<MuralEntry>& murals) {
  std::vector<const MuralEntry*> byLevel;
  for (const MuralEntry& m : murals)
    if (m.number != 0 && m.opens == "level") byLevel.push_back(&m);
  std::stable_sort(byLevel.begin(), byLevel.end(), [](const MuralEntry* a, const MuralEntry* b) {
    return a->level != b->level ? a->level < b->level : a->number < b->number;
  });
  std::vector<int> out;
  out.reserve(byLevel.size());
  for (const MuralEntry* m : byLevel) out.push_back(m->number);
  return out;
}

// Works in two passes: first each entry by itself, then the level of each mural that opens by
// level against its place in the opening order. One wrong level can shift that order and yield
// several faults: if 10, 15, 20 becomes 25, 15, 20, the sorted levels are 15, 20, 25 and all three
// are reported.
std::vector<std::string> CheckMuralEntries(const std::vector<MuralEntry>& murals) {
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < murals.size(); ++i) {
    const MuralEntry& m = murals[i];
    if (m.number != static_cast<int>(i))
      faults.push_back(fmt::format("entry {} ('{}') has number {}; entries must be numbered 0, 1, 2 ... in order", i,
                                   m.name, m.number));
    if (m.name.empty()) faults.push_back(fmt::format("entry {} has no name", i));
    if (m.opens != "level" && m.opens != "ads")
      faults.push_back(fmt::format("entry {} ('{}') opens by '{}'; expected \"level\" or \"ads\"", i, m.name, m.opens));
  }
  // Murals open by level one at 10, then one more every 5 levels, in their order.
  const std::vector<int> locked = LockedMuralNumbers(murals);
  for (std::size_t k = 0; k < locked.size(); ++k) {
    const int number = locked[k];
    // Such a number was reported in the first pass; here it would index past the list.
    if (number < 0 || static_cast<std::size_t>(number) >= murals.size()) continue;
    // k counts from 0, so the third mural has k = 2 and is expected at 10 + 2 * 5 = 20, while the
    // message calls it opening number 3.
    const int opensAt = MuralManager::OpeningLevel(static_cast<int>(k));
    if (murals[static_cast<std::size_t>(number)].level != opensAt)
      faults.push_back(
          fmt::format("entry {} ('{}') says it opens at level {}, but as opening number {} it opens at level {}",
                      number, murals[static_cast<std::size_t>(number)].name,
                      murals[static_cast<std::size_t>(number)].level, k + 1, opensAt));
  }
  return faults;
}

void RegisterMuralGalleryTemplate() { Resources::Register(kMuralGalleryPath, "MuralSelectionPanel", BuildGallery); }

}  // namespace scenes
