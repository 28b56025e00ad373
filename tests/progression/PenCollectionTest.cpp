// The pen selection panel: selection, rewarded unlocks, claiming an earned pen, and badges.

#include "LevelTestSupport.h"
#include "android/Android.h"
#include "android/ToastQueue.h"

namespace levels_test {
namespace {

// Each test builds a three-card panel in a live scene, presses a card or claims a pen, and lets a
// frame and about 0.1 s pass before it looks at the result. Presses go in through the card or the
// manager; results are read from the scene objects, the stored preferences and the count of
// rewarded requests. BuildPanel has to run first, because it fills the manager and card pointers
// that the tests and the two checking helpers use.
const engine::Color kUnselected{0.5f, 0.5f, 0.5f, 1.0f};
const engine::Color kSelected{0.0f, 1.0f, 0.0f, 1.0f};

class PenSelectionTest : public LevelTest {
 protected:
  // Plain pointers to objects that the scene holds. BuildPanel fills the struct by position, so a
  // reordered field of the same type would compile and check the wrong object.
  struct Card {
    Pen* pen;
    PenLockingPanel* badge;
    engine::GameObject* lockIcon;
    engine::GameObject* adIcon;
    engine::GameObject* border;
    engine::GameObject* mark;
    engine::GameObject* penObject;
  };

  // Pen 0 (unlocked from the first launch), pen 1 authored locked, pen 2 authored for ads.
  void BuildPanel() {
    // Comes first because the panel is hooked into the level below, and the level exists only once
    // it has started.
    StartLevel();
    E().BeginBuild();
    auto& panel = engine::GameObject::Create("PenSelectionPanel");
    manager = &panel.AddComponent<PenManager>();
    manager->cardBgColor = {kUnselected, kSelected};
    manager->PenSelectionPanel = &panel;
    // Pen 0 is authored locked as well, so finding it unlocked later shows that the first launch
    // overrides the authored value.
    const LockStatus authored[] = {LockStatus::locked, LockStatus::locked, LockStatus::ads};
    for (int i = 0; i < 3; ++i) {
      auto& cardObject = engine::GameObject::Create("Card" + std::to_string(i), &panel.transform());
      auto& card = cardObject.AddComponent<Pen>();
      card.penId = i;
      card.cardBgImg = &AddUi<engine::Image>("Bg", &cardObject.transform());
      auto& border = engine::GameObject::Create("TopBorder", &cardObject.transform());
      auto& mark = engine::GameObject::Create("Selected", &cardObject.transform());
      card.topBorder = &border;
      card.selectedImg = &mark;
      auto& badgeObject = engine::GameObject::Create("Badge", &cardObject.transform());
      auto& badge = badgeObject.AddComponent<PenLockingPanel>();
      badge.id = i;
      badge.lockStatus = authored[i];
      auto& lock = engine::GameObject::Create("Lock", &badgeObject.transform());
      auto& ad = engine::GameObject::Create("Ad", &badgeObject.transform());
      // The order counts: the lock icon is entry 0 and the advertisement icon entry 1.
      badge.icons = {&lock, &ad};
      badge.offImage = &AddUi<engine::Image>("Off", &badgeObject.transform());
      card.penLockingPanel = &badge;
      auto& penObject = engine::GameObject::Create("PenObject" + std::to_string(i));
      // The two lists run in parallel, so entry i in both belongs to the card whose penId is i.
      manager->pens.emplace_back(&card);
      manager->penObjects.emplace_back(&penObject);
      cards.push_back({&card, &badge, &lock, &ad, &border, &mark, &penObject});
    }
    level->penManager = manager;
    level->penSelectionPanel = &panel;
    E().EndBuild();
    Frames(1);
    Seconds(0.1f);  // the badges show their icons 0.05 s after a refresh
  }

  // Checks all three cards, so a second card left selected fails as surely as a missing selection.
  // The border is the inverse of the mark: it shows on the cards that are not selected.
  void ExpectSelected(int id) const {
    for (int i = 0; i < 3; ++i) {
      const Card& c = cards[static_cast<std::size_t>(i)];
      const bool selected = i == id;
      EXPECT_EQ(c.pen->penStatus == PenStatus::selected, selected) << "card " << i;
      EXPECT_EQ(c.mark->activeSelf(), selected) << "card " << i;
      EXPECT_EQ(c.border->activeSelf(), !selected) << "card " << i;
      EXPECT_EQ(c.pen->cardBgImg->color, selected ? kSelected : kUnselected) << "card " << i;
      EXPECT_EQ(c.penObject->activeSelf(), selected) << "card " << i;
    }
  }

  enum class Icons { Lock, Ad, None };
  // Reads the badge as one state and reports a mixed one, such as both icons on, or both off while
  // the off image is still enabled. The failure does not end the test, so the caller still gets a
  // value back.
  static Icons Shown(const Card& c) {
    if (c.lockIcon->activeSelf() && !c.adIcon->activeSelf()) return Icons::Lock;
    if (!c.lockIcon->activeSelf() && c.adIcon->activeSelf()) return Icons::Ad;
    if (!c.lockIcon->activeSelf() && !c.adIcon->activeSelf() && !c.badge->offImage->enabled()) return Icons::None;
    ADD_FAILURE() << "inconsistent icons";
    return Icons::None;
  }

  PenManager* manager = nullptr;
  std::vector<Card> cards;
};

TEST_F(PenSelectionTest, AFreshInstallSelectsPenZeroAndShowsEachBadgeAsAuthored) {
  BuildPanel();
  ExpectSelected(0);
  EXPECT_EQ(Shown(cards[0]), Icons::None);
  EXPECT_EQ(cards[0].badge->lockStatus, LockStatus::unlocked);
  EXPECT_EQ(Shown(cards[1]), Icons::Lock);
  EXPECT_EQ(Shown(cards[2]), Icons::Ad);
}

TEST_F(PenSelectionTest, AnAdsCardUnlocksForARewardWithoutBeingSelected) {
  BuildPanel();
  cards[2].pen->OnClick();
  cards[2].pen->OnClick();  // within the second: ignored
  EXPECT_EQ(RequestCount("rewarded"), 1);
  EXPECT_EQ(LastPlacement(), "rewarded");
  Frames(1);
  Seconds(0.1f);
  EXPECT_EQ(GetInt(PrefKeys::Family(PrefKeys::PenIndex_Status, 2)), 1);
  EXPECT_EQ(Shown(cards[2]), Icons::None);
  ExpectSelected(0);
  // The -1 default comes back only if the key is missing, which a plain read could not tell from a
  // stored 0.
  EXPECT_EQ(GetInt(PrefKeys::CurrentPen, -1), -1);  // nothing selected, nothing stored

  // Now unlocked, a press selects it and closes the panel, without another advertisement.
  cards[2].pen->OnClick();
  // This press follows the first by little more than 0.1 s and still counts, so the one-second
  // hold does not delay choosing an unlocked card.
  EXPECT_EQ(RequestCount("rewarded"), 1);
  ExpectSelected(2);
  EXPECT_EQ(GetInt(PrefKeys::CurrentPen), 2);
  EXPECT_FALSE(manager->gameObject().activeSelf());
  EXPECT_EQ(sound->GetAudioSources()[1]->clip, "click6");
}

TEST_F(PenSelectionTest, ALockedCardIgnoresPressesAndAnUnwatchedVideoUnlocksNothing) {
  BuildPanel();
  cards[1].pen->OnClick();
  EXPECT_EQ(RequestCount("rewarded"), 0);
  // Set up before the press, since it applies to the next rewarded video shown.
  ads_test::CloseNextRewardedEarly(*ads);
  cards[2].pen->OnClick();
  Seconds(0.2f);
  EXPECT_EQ(RequestCount("rewarded"), 1);
  EXPECT_EQ(GetInt(PrefKeys::Family(PrefKeys::PenIndex_Status, 2)), 0);
  ExpectSelected(0);
}

TEST_F(PenSelectionTest, ClaimingAnEarnedPenUnlocksAndSelectsItOnce) {
  BuildPanel();
  // Switched on here so that finding it off at the end proves the claim hid it.
  claimBtn->SetActive(true);
  LevelManager::currentPenID = 1;
  manager->ClaimPen();
  manager->ClaimPen();  // within the second: ignored
  EXPECT_EQ(RequestCount("rewarded"), 1);
  Frames(1);
  Seconds(0.1f);
  EXPECT_EQ(GetInt(PrefKeys::Family(PrefKeys::PenIndex_Status, 1)), 1);
  EXPECT_EQ(GetInt(PrefKeys::CurrentPen), 1);
  ExpectSelected(1);
  EXPECT_EQ(Shown(cards[1]), Icons::None);
  EXPECT_FALSE(claimBtn->activeSelf());

  // Claimed already: a further press asks for nothing and says why.
  android::Android::StartActivity();
  // Outlasts the one-second hold, so the refusal that follows comes from the pen being claimed
  // already.
  Seconds(1.1f);
  manager->ClaimPen();
  EXPECT_EQ(RequestCount("rewarded"), 1);
  // No earned pen (id 0 is pen 0, unlocked from the start): the same.
  LevelManager::currentPenID = 0;
  // Follows the refused press with no wait and still gets its own toast, so a refusal does not
  // start the hold.
  manager->ClaimPen();
  EXPECT_EQ(RequestCount("rewarded"), 1);
  for (int press = 0; press < 2; ++press) {
    const auto toast = android::ToastQueue::Take();
    ASSERT_TRUE(toast) << "press " << press << " showed no toast";
    EXPECT_EQ(toast->text, PenManager::kNothingToClaim);
  }
  // Two toasts were taken above; an empty queue now shows that each refused press made exactly
  // one.
  EXPECT_FALSE(android::ToastQueue::Take());
  android::Android::StopActivity();
}

TEST_F(PenSelectionTest, AnUnclaimedEarnedPenBecomesUnlockableByAdvertisement) {
  BuildPanel();
  LevelManager::currentPenID = 1;
  // Hiding and showing the panel stands for the player leaving without claiming. The earned pen is
  // then given up as a free claim, its id goes back to 0, and its card turns into an advertisement
  // offer.
  manager->gameObject().SetActive(false);
  manager->gameObject().SetActive(true);
  Seconds(0.1f);
  EXPECT_EQ(LevelManager::currentPenID, 0);
  EXPECT_EQ(GetInt(PrefKeys::Family(PrefKeys::Set_Reward_Status, 1)), 1);
  EXPECT_EQ(cards[1].badge->lockStatus, LockStatus::ads);
  EXPECT_EQ(Shown(cards[1]), Icons::Ad);

  // It stays so after a restart: the stored mark turns the authored lock into an offer.
  cards[1].badge->lockStatus = LockStatus::locked;
  cards[1].badge->gameObject().SetActive(false);
  cards[1].badge->gameObject().SetActive(true);
  Seconds(0.1f);
  EXPECT_EQ(Shown(cards[1]), Icons::Ad);
  cards[1].pen->OnClick();
  EXPECT_EQ(RequestCount("rewarded"), 1);
}

}  // namespace
}  // namespace levels_test
