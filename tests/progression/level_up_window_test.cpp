// The level-up window: the items new at a level and how the list lays them out, the reward
// backgrounds, the share panel and the share, the effects' timing, the follow-ups of a close, and
// the rise as a player plays it; and its looks against the stored pictures.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "level_up_fixture.h"
#include "minigames/firework_launcher.h"
#include "offers/purchase_window.h"
#include "offers/sales_manager.h"
#include "progression/level_up_window.h"
#include "progression/mbox_manager.h"
#include "quests/daily_quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "tutorial/tutorial_manager.h"
#include "ui/no_internet_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// The effects have run: the OK is up and the close buttons answer.
constexpr double kAfterEffects = 2.0;

// Adds to the shared scene a way to swap the item configuration and two helpers that reduce lists
// and grids to numbers that can be compared.
class LevelUpWindowTest : public LevelUpTest {
 protected:
  // Replaces the configuration's "storage" by STORAGE (a JSON object text).
  static void UseStorage(const std::string& storage) {
    // Starts from the full configuration, so the levels, the bank offer and the daily quests stay
    // as they are and only the items change.
    json::value config = json::parse(std::string(kLevelUpConfig));
    config.as_object()["storage"] = json::parse(storage);
    eng::Resources::AddText("dataJSON/game", json::serialize(config));
    // The parsed configuration is dropped before it is read again; new text alone would leave the
    // old items in use.
    App::ResetGameJson();
    App::SerializeJSON();
  }
  // Keeps the ids in their order and drops the market that NewItemsAt returns with each.
  static std::vector<int> Ids(const std::vector<std::pair<int, std::string>>& items) {
    std::vector<int> ids;
    for (const auto& [id, market] : items) ids.push_back(id);
    return ids;
  }
  // Counts direct children that are switched on themselves, so hidden template entries in a grid
  // don't count as icons.
  static std::size_t ActiveChildren(eng::GameObject* go) {
    std::size_t n = 0;
    for (eng::GameObject* c : go->children()) n += c->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(LevelUpWindowTest, AnItemIsNewAtTheLevelItsEntryGives) {
  struct Case {
    const char* name;
    const char* entry;  // storage entry "200"
    bool isNew;
  };
  // Each entry differs from a valid one in one respect. The level is looked for in the item
  // itself, then in its instance or its first requirement; a level that is present but empty ends
  // the search, so the instance's "2" isn't used.
  const Case cases[] = {
      {"its own level", R"({"visible": "1", "type": "Building", "market": "4", "level": "2"})", true},
      {"a number as its level", R"({"visible": "1", "type": "Building", "market": "4", "level": 2})", true},
      {"another level", R"({"visible": "1", "type": "Building", "market": "4", "level": "3"})", false},
      {"the instance's first level", R"({"visible": "1", "type": "Animal", "market": "5",
                                        "instance": {"level": ["2", "5"]}})", true},
      {"the first requirement's level", R"({"visible": "1", "type": "Decor", "market": "3",
                                           "devel": {"req": [{"l": "2"}, {"l": "4"}]}})", true},
      {"an empty level wins over the instance's", R"({"visible": "1", "type": "Animal", "market": "5", "level": "",
                                                     "instance": {"level": ["2"]}})", false},
      {"no level anywhere", R"({"visible": "1", "type": "Decor", "market": "3"})", false},
      {"a level that is no number", R"({"visible": "1", "type": "Decor", "market": "3", "level": "two"})", false},
      {"hidden", R"({"visible": "0", "type": "Building", "market": "4", "level": "2"})", false},
      {"a collection", R"({"visible": "1", "type": "Collection", "market": "4", "level": "2"})", false},
      {"off the market", R"({"visible": "1", "type": "Building", "market": "0", "level": "2"})", false},
  };
  LoadIsland();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wraps the entry as item 200, an id the fixture's manifest lists, so the entry alone decides
    // the result.
    UseStorage(std::string(R"({"200": )") + c.entry + "}");
    EXPECT_EQ(Ids(LevelUpWindow::NewItemsAt(2)), c.isNew ? std::vector<int>{200} : std::vector<int>{});
  }
  SCOPED_TRACE("an item the downloaded bundles lack");
  // This entry would pass every check above, but 777 isn't among the manifest's asset names.
  UseStorage(R"({"777": {"visible": "1", "type": "Building", "market": "4", "level": "2"}})");
  EXPECT_TRUE(LevelUpWindow::NewItemsAt(2).empty());
}

TEST_F(LevelUpWindowTest, TheNewItemsListIsLaidOutByHowManyThereAre) {
  // The number of new items sets the grid's x and pivot, while only items whose market has an icon
  // get one. Markets 2, 9 and 4 make three items, laid out at -125, but show a single icon.
  struct Case {
    const char* name;
    std::vector<const char*> markets;  // items 200, 203, 301, 501 in turn, all new at level 2
    float x;
    eng::ui::Pivot pivot;
    bool labelled, drags;
    std::size_t icons;
  };
  const Case cases[] = {
      {"none", {}, 0, eng::ui::Pivot::Left, false, false, 0},
      {"one, centred", {"4"}, 0, eng::ui::Pivot::Center, true, false, 1},
      {"two", {"4", "5"}, -56, eng::ui::Pivot::Left, true, false, 2},
      {"markets without icons count for the layout", {"2", "9", "4"}, -125, eng::ui::Pivot::Left, true, false, 1},
      {"four drag", {"4", "5", "3", "15"}, -152, eng::ui::Pivot::Left, true, true, 4},
  };
  // A case takes as many ids from the front as it has markets, so it can have four at most.
  const char* ids[] = {"200", "203", "301", "501"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds one JSON object, with a comma before each entry but the first; two markets give the
    // entries "200" and "203".
    std::string storage = "{";
    for (std::size_t i = 0; i < c.markets.size(); ++i)
      storage += std::string(i ? "," : "") + "\"" + ids[i] + R"(": {"visible": "1", "type": "Building", "market": ")" +
                 c.markets[i] + R"(", "level": "2"})";
    storage += "}";
    // A fresh island starts below level 2. Without it RiseTo(2) would do nothing after the first
    // case and no window would open.
    LoadIsland();
    // Has to come before the rise, because the window collects the new items when the level goes
    // up.
    UseStorage(storage);
    RiseTo(2);
    LevelUpWindow* w = Shown();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->newItems.size(), c.markets.size());
    EXPECT_EQ(ActiveChildren(w->grid.get()), c.icons);
    EXPECT_EQ(w->newItemsLabel->text().empty(), !c.labelled);
    EXPECT_EQ(w->scroll->GetComponent<eng::ui::ScrollView>()->enabled(), c.drags);
    // With no items the grid isn't placed, so its position and pivot say nothing.
    if (!c.markets.empty()) {
      EXPECT_FLOAT_EQ(w->grid->localPosition().x, c.x);
      EXPECT_FLOAT_EQ(w->grid->localPosition().y, 9);
      EXPECT_EQ(w->grid->GetComponent<eng::ui::Grid>()->pivot, c.pivot);
    }
  }
}

TEST_F(LevelUpWindowTest, TheRewardBackgroundsWidenWithTheRewards) {
  struct Case {
    std::map<int, int> bonuses;
    float back, decor;
  };
  // The backgrounds grow from 260 to 353 to 455 and stop there, so a fourth reward adds an icon
  // but no width. No rewards at all gives the full width too.
  const Case cases[] = {
      {{}, 455, 555},
      {{{3, 10}}, 260, 290},
      {{{3, 10}, {2, 5}}, 353, 413},
      {{{3, 10}, {2, 5}, {5, 1}}, 455, 555},
      {{{3, 10}, {2, 5}, {5, 1}, {4, 9}}, 455, 555},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bonuses.size());
    LoadIsland();
    LevelUpWindow* w = LevelUpWindow::instance();
    ASSERT_NE(w, nullptr);
    // Fills the window directly, without a rise in level, so that reward sets the configuration
    // doesn't contain can be tried.
    w->Initialization(c.bonuses, {});
    EXPECT_FLOAT_EQ(w->rewardGridBack->width(), c.back);
    EXPECT_FLOAT_EQ(w->rewardGridBack->height(), 120);
    EXPECT_FLOAT_EQ(w->rewardGridBackDecor->width(), c.decor);
    EXPECT_EQ(ActiveChildren(w->rewardGrid), c.bonuses.size());
  }
}

TEST_F(LevelUpWindowTest, TheSharePanelShowsForALevelWithShareRewards) {
  struct Case {
    const char* name;
    int level;
    bool share;
    float okX;
    std::size_t shareIcons;
  };
  const Case cases[] = {{"level 2 has none", 2, false, 0, 0}, {"level 3 has two", 3, true, -133, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    // Puts the user one level below the wanted one with 10 experience to go, so the single
    // addition of 10 rises exactly once and opens the window for that level only.
    uc->userLevel = c.level - 1;
    uc->needExp = 10;
    stock->Add(Stock::EXP, 10, false);
    LevelUpWindow* w = Shown();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->fbBaitBttn->activeSelf(), c.share);
    // The OK button sits in the middle at 0 and moves left to -133 when the share button stands
    // beside it.
    EXPECT_FLOAT_EQ(w->okBttn->localPosition().x, c.okX);
    EXPECT_EQ(ActiveChildren(w->ShareRewardGrid), c.shareIcons);
    if (c.share) {
      // These are the "extra" rewards of level 3; their text keys and amounts arrive as integers,
      // and the map puts coins (3) before gems (5).
      EXPECT_EQ(w->extraBonuses, (std::map<int, int>{{3, 20}, {5, 2}}));
      EXPECT_FLOAT_EQ(w->ShareRewardGrid->children().front()->localScale().x, 0.45f);
    }
  }
}

TEST_F(LevelUpWindowTest, TheEffectsShowTheOkAtOneAndAHalfSecondsAndTheClosesAnswerAfterThem) {
  LoadIsland();
  RiseTo(2);
  LevelUpWindow* w = Shown();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->okBttn->activeSelf());
  EXPECT_TRUE(w->launcher()->enabled()) << "the fireworks start with the effects";
  // The steps add up: 1.0 s with the OK still hidden, 1.55 s just after it appears, 1.85 s when
  // the close buttons work.
  RunSeconds(1.0);
  EXPECT_FALSE(w->okBttn->activeSelf());
  Tap(w->roundCloseBttn);  // shown, but it does not answer yet
  EXPECT_EQ(Shown(), w);
  RunSeconds(0.55);
  EXPECT_TRUE(w->okBttn->activeSelf());
  RunSeconds(0.3);
  EXPECT_TRUE(w->closeBttn->activeSelf());
  // The tap on the round button at 1.0 s had no effect, so this is the first one that closes the
  // window.
  Tap(w->closeBttn);
  EXPECT_EQ(Shown(), nullptr);
}

TEST_F(LevelUpWindowTest, ClosingStartsTheFollowUpsOfTheLevel) {
  // `bonusTime`, `bank` and `chests` are the follow-ups expected after the close: the saved time
  // of the offer, the opened gem bank and the started chest series.
  struct Case {
    const char* name;
    int level;
    bool otherWindowOpen;
    bool bonusTime, bank, chests;
  };
  const Case cases[] = {
      {"a plain level", 2, false, false, false, false},
      {"a bank level opens the gem bank", 3, false, true, true, false},
      {"a bank level with a window open keeps the bank shut", 3, true, true, false, false},
      {"level 5 starts the chest series", 5, false, false, false, true},
      {"level 6 does not", 6, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    // The saved time and the count of bank openings outlast a scene, so a result of the case
    // before would otherwise be taken for one of this case.
    eng::Prefs::DeleteKey(LevelUpWindow::kBonusTimeKey);
    BankWindowSpecial::ForgetOpenings();
    const BankWindowSpecial& bank = *BankWindowSpecial::instance();
    MBoxManager* chests = MBoxManager::instance();
    ASSERT_NE(chests, nullptr);
    // Stops a series that may have begun with the scene, so Starting() below tells only what the
    // close did.
    chests->StopAllCoroutines();
    // No daily stage could be drawn before: the close's reload draws one.
    DailyQuestManager::instance()->stage = 0;
    uc->userLevel = c.level - 1;
    uc->needExp = 10;
    stock->Add(Stock::EXP, 10, false);
    LevelUpWindow* w = Shown();
    ASSERT_NE(w, nullptr);
    // The window is closed after its effects, as a player would have to do it.
    RunSeconds(kAfterEffects);
    // A window the close leaves open: the no-internet window, opened over it.
    if (c.otherWindowOpen) wm->noInternetWindow()->gameObject()->SetActive(true);
    w->CloseWindow();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(SalesManager::instance()->showingAction()) << "the close looks for the offer before the last";
    // Level 3 is listed in the configuration's "money" entry. The time is saved even when another
    // window keeps the bank from opening, so the third case expects the key but no opening.
    EXPECT_EQ(eng::Prefs::HasKey(LevelUpWindow::kBonusTimeKey), c.bonusTime);
    // The fixture's clock stands still, so the saved time can be compared exactly.
    if (c.bonusTime) EXPECT_EQ(eng::Prefs::GetInt(LevelUpWindow::kBonusTimeKey), int(kLevelUpServerTime));
    // Counts openings and not just whether the bank is open, so opening it twice fails as well.
    EXPECT_EQ(bank.opened, c.bank ? 1 : 0);
    if (c.bank) {
      EXPECT_EQ(bank.lastCurrency, "Gems");
      EXPECT_TRUE(CameraOff()) << "the bank holds the camera";
    }
    EXPECT_EQ(chests->Starting(), c.chests) << "the chest series shows five seconds later";
    EXPECT_EQ(DailyQuestManager::instance()->stage, 1) << "the daily quests are read again";
  }
}

TEST_F(LevelUpWindowTest, ClosingDuringTheTutorialMovesItOnAndKeepsTheHudOff) {
  LoadIsland();
  RiseTo(2);
  LevelUpWindow* w = Shown();
  ASSERT_NE(w, nullptr);
  // Phase 6 waits for a tap on the chest: a phase that went on by itself would hide a double step.
  uc->tutorialPhase = 5;
  // The phase is set after the rise, so the step from 5 to 6 can only come from the close.
  const int before = uc->tutorialPhase;
  RunSeconds(kAfterEffects);
  w->CloseWindow();
  EXPECT_EQ(uc->tutorialPhase, before + 1);
  // After a close outside the tutorial the camera is free again; here it must stay held although
  // no window is open.
  EXPECT_TRUE(CameraOff()) << "the tutorial keeps the camera";
  EXPECT_TRUE(wm->openWindows.empty());
}

TEST_F(LevelUpWindowTest, OneAdditionPassingTwoLevelsShowsTheFirstRise) {
  LoadIsland();
  // Level 2 needs 10 experience and level 3 needs 30, so 35 passes both in a single call.
  stock->Add(Stock::EXP, 35, false);
  EXPECT_EQ(uc->userLevel, 3);
  LevelUpWindow* w = Shown();
  ASSERT_NE(w, nullptr);
  // Level 3 would show one reward and the share button. Two rewards and no share button prove that
  // the window belongs to level 2, although the user is already at 3.
  EXPECT_EQ(ActiveChildren(w->rewardGrid), 2u) << "level 2's two rewards";
  EXPECT_FALSE(w->fbBaitBttn->activeSelf());
}

TEST_F(LevelUpWindowTest, TheWindowIsBuiltAnewForEveryShowing) {
  LoadIsland();
  RiseTo(2);
  LevelUpWindow* first = Shown();
  ASSERT_NE(first, nullptr);
  RunSeconds(kAfterEffects);
  first->CloseWindow();
  // Gives the closed window a frame to go before the next one is opened.
  RunFrames(1);
  RiseTo(3);
  LevelUpWindow* second = Shown();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(wm->openWindows.size(), 1u);
  // Level 3 pays coins only; icons kept from level 2's two rewards would bring the count to three.
  EXPECT_EQ(ActiveChildren(second->rewardGrid), 1u) << "no icons left from the first showing";
}

TEST_F(LevelUpWindowTest, ShareNeedsTheInternetAndALogin) {
  LoadIsland();
  // Rising from 2 to 3 gives the window a share button, which level 2 doesn't have.
  uc->userLevel = 2;
  uc->needExp = 10;
  stock->Add(Stock::EXP, 10, false);
  LevelUpWindow* w = Shown();
  ASSERT_NE(w, nullptr);
  RunSeconds(kAfterEffects);
  // Gems are among level 3's share rewards, so an unchanged count shows that the tap paid nothing.
  const int gems = stock->GetMaterialCount(Stock::GEMS);

  // Goes offline only now, after the window has opened; the fixture's TearDown takes the override
  // away again.
  NetworkManager::SetQuickCheckOverride([] { return false; });
  Tap(w->fbBaitBttn);
  EXPECT_TRUE(wm->noInternetWindow()->isShown());
  EXPECT_EQ(Shown(), w) << "offline the window stays";
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), gems);
}

TEST_F(LevelUpWindowTest, TheFireworksFlyWhileTheLauncherIsOnAndGoWhenItIsOff) {
  LoadIsland();
  RiseTo(2);
  LevelUpWindow* w = Shown();
  ASSERT_NE(w, nullptr);
  FireworkLauncher* f = w->launcher();
  // Time for the first rockets, as the launcher is on from the moment the window opens.
  RunSeconds(1.5);
  EXPECT_GT(f->launched(), 0u);
  f->SetEnabled(false);
  // One frame is enough for the launcher to notice that it is off and to remove what is in the
  // air, which takes the count back to 0.
  RunFrames(1);
  EXPECT_EQ(f->launched(), 0u);
  RunSeconds(1.0);
  EXPECT_EQ(f->launched(), 0u) << "nothing launches while it is off";
}

// As a player: the harvest's experience reaches level 2, the window opens, OK after its effects;
// the camera is free again and the save holds the level.
TEST_F(LevelUpWindowTest, APlayerReachesLevelTwoAndTapsOk) {
  LoadIsland();
  const int coins = stock->GetMaterialCount(Stock::COINS);
  // 4 of the 10 experience for level 2 must not open the window; the 6 that follow reach the limit
  // exactly.
  stock->Add(Stock::EXP, 4, false);
  EXPECT_EQ(Shown(), nullptr);
  stock->Add(Stock::EXP, 6, false);
  LevelUpWindow* w = Shown();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(CameraOff());
  EXPECT_EQ(w->levelLabel->text(), "2");
  // Waits just past the moment the OK button appears, so the test follows the window's own
  // constant if that changes.
  RunSeconds(LevelUpWindow::kOkShownAfter + 0.05);
  Tap(w->okBttn);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_FALSE(CameraOff()) << "the camera pans again";
  // The 100 coins are level 2's "bonus" entry for item 3, and they are paid once.
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 100) << "the stock paid the level's rewards";
  // The user is read from the preferences below, and this call is what writes it there.
  ASSERT_TRUE(uc->SaveUserData());
  auto user = eng::json::parse(eng::Prefs::GetString("User"));
  ASSERT_TRUE(user);
  EXPECT_EQ(eng::json::asInt(*eng::json::find(*user, "levels"), 0), 2);
}

// The picture tests need the English texts, because the stored pictures show them. If the language
// file can't be loaded, an empty table is used and the comparison fails on the labels.
class LevelUpPictures : public LevelUpWindowTest {
 protected:
  void SetUp() override {
    LevelUpWindowTest::SetUp();
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  }
  // Brings the window to a state that is the same in each run: the effects are over, and the
  // fireworks and particles are off. The tests check Shown() first, because it is used here
  // without a null check.
  void Settle() {
    RunSeconds(kAfterEffects + 1);
    Shown()->launcher()->SetEnabled(false);  // the fireworks fall at random
    Shown()->particles->SetActive(false);
    // Lets the switched-off effects leave the screen before the picture is taken.
    RunFrames(2);
  }
};

TEST_F(LevelUpPictures, TwoRewardsAndThreeNewItems) {
  LoadIsland();
  // The three new items are 200, 301 and 501, each of which gives level 2 in a different way; 203
  // belongs to level 3.
  RiseTo(2);
  ASSERT_NE(Shown(), nullptr);
  Settle();
  ExpectFrameMatchesGolden("progression_level_up", 720, 1280);
}

TEST_F(LevelUpPictures, WithTheSharePanel) {
  LoadIsland();
  // Level 3 is the one with share rewards. Starting at 2 avoids the window for level 2, which
  // would otherwise open first.
  uc->userLevel = 2;
  uc->needExp = 10;
  stock->Add(Stock::EXP, 10, false);
  ASSERT_NE(Shown(), nullptr);
  Settle();
  ExpectFrameMatchesGolden("progression_level_up_share", 720, 1280);
}

}  // namespace
}  // namespace sky::test
