// The catcher in an island scene on the shipped configuration: the time window and the icon, the
// tickets and lives, the end of a room, the entry window and the information panel, the key that
// opens the game and a player's way to the play window by the pointer stream, with the stored
// pictures of the entry window and of the panel's continue.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "clicker_fixture.h"
#include "core/app.h"
#include "core/time_converter.h"
#include "engine/build.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/event_icon_manager.h"
#include "minigames/catcher_mini_game.h"
#include "minigames/catcher_windows.h"
#include "save/user_controller.h"
#include "shop/unique_shop_window.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/scratch.h"
#include "ui/hud.h"
#include "ui/interface_manager.h"
#include "ui/reward_button.h"
#include "ui/territory_help_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {
namespace json = boost::json;

constexpr int kTicket = 3500, kLife = 3501, kGems = 5, kRoyal = 2023, kCoinsSid = 3;

std::string CatcherAssetText(const char* relative) {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CatcherScene : public ClickerTest {
 protected:
  void AddToScene(eng::GameObject* camera, eng::GameObject* islandGo) override {
    ClickerTest::AddToScene(camera, islandGo);
    eng::GameObject::Create("CatcherMiniGame")->AddComponent<CatcherMiniGame>();
    // The top panel's event button, which the catcher claims.
    auto* icon = eng::GameObject::Create("EventIconManager")->AddComponent<EventIconManager>();
    icon->eventButton = eng::GameObject::Create("EventButton");
    icon->eventButton->AddComponent<RewardButton>();
    // The catcher's windows beside the ones the clicker's scene has.
    auto* w = eng::FindObject("WindowManager")->GetComponent<WindowManager>();
    for (const char* name : {"CatcherMiniGameEnterWindow", "CatcherMiniGameWindow"}) w->windowsPrefabs.push_back(name);
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
  }
  // A player at LEVEL; RECORD as "catcher" of "User" (null: none).
  void Load(int level = 10, const json::value* record = nullptr) {
    json::value user = *eng::json::parse(CatcherAssetText("DefaultSaveData/Save.json"));
    user.as_object()["tPhase"] = -1;
    user.as_object()["levels"] = level;
    if (record) user.as_object()["catcher"] = *record;
    eng::Prefs::SetString("User", eng::json::serialize(user));
    SetNow(kClickerNow);
    LoadIsland();
    SetNow(kClickerNow);
    wm = WindowManager::instance();
    game = CatcherMiniGame::instance();
    ASSERT_TRUE(game);
    uc->userLevel = level;
  }
  void Hold(int sid, int count) { stock->SetStockValue(sid, count); }
  int Held(int sid) const { return stock->GetMaterialCount(sid); }
  CatcherMiniGameEnterWindow* Enter() const {
    return wm->GetTyped<CatcherMiniGameEnterWindow>(CatcherMiniGame::kEnterWindow);
  }
  CatcherMiniGameWindow* Play() const { return wm->GetTyped<CatcherMiniGameWindow>(CatcherMiniGame::kGameWindow); }
  static bool Shown(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Shown(const eng::Component* c) { return c && Shown(c->gameObject()); }
  static std::string LabelText(const eng::ui::Label* l) { return l ? l->text() : std::string(); }
  static std::string Look(const eng::GameObject* button) {
    const auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr;
    return b ? b->normalSprite : std::string();
  }
  void PressA() {
    eng::Input::PushKey(eng::Key::A, true);
    RunFrames(1);
    eng::Input::PushKey(eng::Key::A, false);
    RunFrames(1);
    RunSeconds(0.6);
  }
  // The shipped asset's first room with REWARD as its reward.
  void RewardOfFirstRoom(std::vector<int> sids, std::vector<int> counts) {
    game->data->rooms[0].rewardSids = std::move(sids);
    game->data->rooms[0].rewardCouns = std::move(counts);
  }

  CatcherMiniGame* game = nullptr;
};

// ---- the time window ----

TEST_F(CatcherScene, TheTimeWindowSwitchesTheGameOnOnlyStrictlyInsideItsDatesForAPlayerAtHome) {
  Load();
  game->Initialization();
  ASSERT_TRUE(game->data);
  const std::int64_t start = game->data->androidStartTime, end = game->data->androidEndTime;
  struct Case {
    const char* name;
    std::int64_t now;
    int level;
    bool friendWorld;
    bool active;
    bool goesOn;
  };
  const int open = game->data->openLevel;
  const Case cases[] = {
      {"at the start", start, open, false, false, true},
      {"a second later", start + 1, open, false, true, true},
      {"below the level", start + 1, open - 1, false, false, true},
      {"on a friend's island", start + 1, open, true, false, true},
      {"at the end", end, open, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->isActiveNow = false;
    uc->userLevel = c.level;
    app->isFriendWorld = c.friendWorld;
    EXPECT_EQ(game->CheckTime(c.now), c.goesOn);
    EXPECT_EQ(game->isActiveNow, c.active);
  }
  app->isFriendWorld = false;
}

TEST_F(CatcherScene, SwitchedOnItClaimsTheEventIconAndAtItsEndClosesItsWindow) {
  Load();
  game->Initialization();
  const std::int64_t end = game->data->androidEndTime;
  SetNow(game->data->androidStartTime + 10);
  RunSeconds(1.1);
  EXPECT_TRUE(game->isActiveNow) << "the routine checks once a second by the server clock";
  EventIconManager* icon = EventIconManager::instance();
  EXPECT_EQ(icon->endTime, end);
  ASSERT_TRUE(icon->clickMethod);
  icon->OnIconClick();
  RunSeconds(0.6);
  EXPECT_TRUE(Enter()->isShown()) << "the icon opens the entry window";
  EXPECT_TRUE(icon->IsCanShowIcon());
  SetNow(end);
  RunSeconds(1.1);
  EXPECT_FALSE(game->isActiveNow);
  EXPECT_FALSE(Enter()->isShown()) << "the end closes the open window";
  SetNow(end - 100);
  RunSeconds(2.1);
  EXPECT_FALSE(game->isActiveNow) << "the check has ended";
}

TEST_F(CatcherScene, AnotherIslandGetsNoIcon) {
  eng::SceneManager::Register("82", [](eng::Scene&) {
    eng::GameObject::Create("App")->AddComponent<App>();
    eng::GameObject::Create("UserController")->AddComponent<UserController>();
    eng::GameObject::Create("CatcherMiniGame")->AddComponent<CatcherMiniGame>();
  });
  Load();
  eng::SceneManager::LoadScene("82");
  RunFrames(2);
  CatcherMiniGame* other = CatcherMiniGame::instance();
  ASSERT_TRUE(other);
  other->Initialization();
  UserController::instance()->userLevel = 50;
  EXPECT_TRUE(other->CheckTime(other->data->androidStartTime + 1));
  EXPECT_FALSE(other->isActiveNow);
}

// ---- the record, tickets and lives ----

TEST_F(CatcherScene, TheSavedRecordIsReadWhenItsIdMatchesElseAFreshOne) {
  const json::value own = *eng::json::parse(R"({"ID": 1, "canEnter": "1", "openRoom": 2})");
  Load(10, &own);
  game->Initialization();
  EXPECT_EQ(game->GetSaveData(), (CatherSaveData{1, 2, 1}));
  const json::value foreign = *eng::json::parse(R"({"ID": 7, "canEnter": 1, "openRoom": 2})");
  Load(10, &foreign);
  game->Initialization();
  EXPECT_EQ(game->GetSaveData(), (CatherSaveData{1, 0, 0}));
  // The run moves on in memory only.
  Hold(kTicket, 1);
  ASSERT_TRUE(game->UseTicket());
  uc->SaveUserData();
  const json::value saved = *eng::json::parse(eng::Prefs::GetString("User"));
  const json::value* written = saved.as_object().if_contains("catcher");
  EXPECT_TRUE(!written || *written == foreign) << "the record is never written";
}

TEST_F(CatcherScene, ATicketTopsTheLivesUpToTheStart) {
  Load();
  ASSERT_TRUE(game->EnsureData());
  ASSERT_EQ(game->data->startLives, 3);
  struct Case {
    int tickets, lives;
    bool used;
    int livesAfter;
  };
  const Case cases[] = {{1, 1, true, 3}, {2, 5, true, 5}, {1, 3, true, 3}, {1, 0, true, 3}, {0, 1, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tickets) + " tickets, " + std::to_string(c.lives) + " lives");
    game->saveData() = {1, 0, 0};
    Hold(kTicket, c.tickets);
    Hold(kLife, c.lives);
    EXPECT_EQ(game->UseTicket(), c.used);
    EXPECT_EQ(Held(kLife), c.livesAfter);
    EXPECT_EQ(Held(kTicket), c.used ? c.tickets - 1 : c.tickets);
    EXPECT_EQ(game->GetSaveData().canEnter, c.used ? 1 : 0);
  }
}

TEST_F(CatcherScene, TheEndOfARoomMovesTheRunOn) {
  Load();
  ASSERT_TRUE(game->EnsureData());
  struct Case {
    const char* name;
    bool success;
    int room, lives;
    int roomAfter, canEnterAfter, livesAfter;
    bool paid;
  };
  const Case cases[] = {
      {"first room cleared", true, 0, 2, 1, 1, 2, true},
      {"second room cleared", true, 1, 2, 2, 1, 2, true},
      {"the last room cleared closes the run", true, 2, 2, 0, 0, 2, true},
      {"lost with lives left", false, 1, 3, 1, 1, 2, false},
      {"the last life lost closes the run", false, 2, 1, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->saveData() = {1, c.room, 1};
    game->speedMulty = 0.5f;
    Hold(kLife, c.lives);
    Hold(kRoyal, 0);
    const CatcherRoomData room = *game->GetCurrentRoom();
    const auto reward = game->CompleteLevel(c.success);
    EXPECT_EQ(game->speedMulty, 1);
    EXPECT_EQ(game->GetSaveData().openRoom, c.roomAfter);
    EXPECT_EQ(game->GetSaveData().canEnter, c.canEnterAfter);
    EXPECT_EQ(Held(kLife), c.livesAfter);
    EXPECT_EQ(reward.empty(), !c.paid);
    if (c.paid) {
      EXPECT_EQ(Held(kRoyal), room.rewardCouns[0]) << "the room's reward in the stock";
    }
  }
  // Cleared to the end, the next start needs a ticket again.
  Hold(kTicket, 0);
  game->isActiveNow = true;
  game->OpenGameWindow();
  EXPECT_FALSE(Play()->isShown());
}

TEST_F(CatcherScene, ARewardNamingAnItemTwiceIsPaidAndShownSummed) {
  Load();
  ASSERT_TRUE(game->EnsureData());
  RewardOfFirstRoom({kCoinsSid, kRoyal, kCoinsSid}, {100, 5, 40});
  game->saveData() = {1, 0, 1};
  Hold(kCoinsSid, 0);
  Hold(kRoyal, 0);
  const auto reward = game->CompleteLevel(true);
  EXPECT_EQ(reward, (std::vector<std::pair<int, int>>{{kCoinsSid, 140}, {kRoyal, 5}}));
  EXPECT_EQ(Held(kCoinsSid), 140);
  EXPECT_EQ(Held(kRoyal), 5);
  // The panel lists it once.
  Hold(kTicket, 1);
  game->isActiveNow = true;
  game->OpenGameWindow();
  CatcherWindowInfoModule* panel = Play()->infoWindow;
  panel->SetRewardState("t", "d", "Next", reward, nullptr);
  RunSeconds(0.2);
  ASSERT_EQ(panel->rewardObjects.size(), 2u);
  EXPECT_EQ(LabelText(panel->rewardObjects[0]->children()[2]->GetComponent<eng::ui::Label>()), "140");
  EXPECT_EQ(LabelText(panel->rewardObjects[0]->children()[0]->GetComponent<eng::ui::Label>()), "Coins");
  EXPECT_NEAR(panel->rewardObjects[0]->children()[1]->GetComponent<eng::ui::Sprite>()->height(), 103, 0.5);
  Play()->CloseWindow();
  RunFrames(2);
  EXPECT_TRUE(panel->rewardObjects.empty()) << "the entries go with the panel";
}

TEST_F(CatcherScene, ATicketIsBoughtForItsGemPriceAndNotWithoutThem) {
  Load();
  game->isActiveNow = true;
  game->OpenEnterWindow();
  RunSeconds(0.6);
  const int price = 5;
  EXPECT_EQ(LabelText(Enter()->ticketPriceLabel), std::to_string(price));
  Hold(kGems, price + 1);
  Hold(kTicket, 0);
  game->BuyTicket();
  EXPECT_EQ(Held(kTicket), 1);
  EXPECT_EQ(Held(kGems), 1);
  game->BuyTicket();
  EXPECT_EQ(Held(kTicket), 1) << "too few gems buy nothing";
  EXPECT_EQ(Held(kGems), 1);
}

TEST_F(CatcherScene, TheShopAndTheHelp) {
  Load();
  game->OpenShopWindow();
  auto* shop = wm->GetTyped<UniqueShopWindow>("UniqueShopWindow");
  ASSERT_TRUE(shop && shop->isShown()) << "the shop loads the data on first use";
  EXPECT_EQ(shop->costSid, kRoyal);
  EXPECT_FALSE(shop->shopSids.empty());
  shop->CloseWindow();
  game->OpenHelpWindow();
  EXPECT_TRUE(wm->territoryHelpWindow()->isShown());
}

// ---- the entry window ----

TEST_F(CatcherScene, TheEntryWindowShowsWhetherTheStartCanBePressed) {
  Load();
  game->isActiveNow = true;
  struct Case {
    const char* name;
    int canEnter, tickets;
    const char* look;
    bool needLabel, shine;
    float labelX;
  };
  const Case cases[] = {
      {"a run open without a ticket", 1, 0, "YellowBttn50", false, true, 0},
      {"no run, no ticket", 0, 0, "GreyBttn50", true, true, -34},
      {"no run, a ticket", 0, 1, "YellowBttn50", true, false, -34},
      {"a run open and tickets", 1, 3, "YellowBttn50", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->saveData().canEnter = c.canEnter;
    Hold(kTicket, c.tickets);
    game->OpenEnterWindow();
    RunSeconds(0.6);
    CatcherMiniGameEnterWindow* w = Enter();
    ASSERT_TRUE(w->isShown());
    EXPECT_EQ(Look(w->startButton), c.look);
    EXPECT_EQ(Shown(w->ticketNeedCountLabel), c.needLabel);
    EXPECT_EQ(Shown(w->noTicketsShine), c.shine);
    EXPECT_EQ(w->startButtonLabel->gameObject()->localPosition().x, c.labelX);
    EXPECT_EQ(LabelText(w->ticketCountLabel), std::to_string(c.tickets));
  }
  // It follows the stock.
  game->saveData().canEnter = 0;
  Hold(kTicket, 0);
  stock->Add(kTicket, 2);
  EXPECT_EQ(LabelText(Enter()->ticketCountLabel), "2");
  EXPECT_EQ(Look(Enter()->startButton), "YellowBttn50");
  EXPECT_EQ(Enter()->titleSprite->spriteName(), "StartTitleEng");
}

TEST_F(CatcherScene, WithoutARunOrATicketTheStartDoesNothing) {
  Load();
  Hold(kTicket, 0);
  PressA();
  CatcherMiniGameEnterWindow* w = Enter();
  ASSERT_TRUE(w->isShown());
  Tap(w->startButton, 0.6);
  EXPECT_TRUE(w->isShown());
  EXPECT_FALSE(Play()->isShown());
  EXPECT_EQ(game->GetSaveData().canEnter, 0);
}

// ---- the information panel ----

TEST_F(CatcherScene, TheFailPanelOffersTheContinueOnlyWhileTheGemsPayIt) {
  Load();
  Hold(kTicket, 1);
  game->isActiveNow = true;
  game->OpenGameWindow();
  RunSeconds(0.6);
  CatcherWindowInfoModule* panel = Play()->infoWindow;
  const int cost = game->data->continueCost;
  struct Case {
    const char* name;
    bool livesLeft;
    int gems;
    bool start, continueGroup;
    float labelX;
  };
  const Case cases[] = {
      {"lives left: retry", true, 0, true, false, 0},
      {"no lives, enough gems", false, cost, true, true, -44},
      {"no lives, too few gems", false, cost - 1, false, true, -44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hold(kGems, c.gems);
    panel->SetFailState("Lost", "again", 42, 20, "Again", nullptr, c.livesLeft, cost);
    EXPECT_EQ(panel->currentState, CatcherWindowInfoModule::WindowState::fail);
    EXPECT_EQ(Shown(panel->startLevelButton), c.start);
    EXPECT_EQ(panel->buyContinueGO->activeSelf(), c.continueGroup);
    EXPECT_EQ(panel->startButtonLabel->gameObject()->localPosition().x, c.labelX);
    EXPECT_FALSE(Shown(panel->rewardGO));
    EXPECT_TRUE(Shown(panel->timeAndPointsGO));
    EXPECT_EQ(LabelText(panel->timeLabel), "00:00:42") << "the fail state's clock";
    for (auto* p : panel->pumpkins) EXPECT_EQ(p->spriteName().rfind("PumpkinSad", 0), 0u);
  }
  EXPECT_EQ(LabelText(panel->buyContinueLabel), std::to_string(cost));
}

// The way in by the pointer stream: the key, a ticket for gems, the start.
TEST_F(CatcherScene, TheKeyOpensTheEntryWindowAndATicketBoughtThereStartsTheRun) {
  Load();
  eng::Build::setDebugBuild(true);
  Hold(kTicket, 0);
  Hold(kLife, 0);
  Hold(kGems, 20);
  PressA();
  CatcherMiniGameEnterWindow* w = Enter();
  ASSERT_TRUE(w->isShown()) << "the key opens the entry window whatever the dates";
  EXPECT_TRUE(game->isActiveNow);
  Tap(w->ticketBuyButton, 0.3);
  EXPECT_EQ(Held(kTicket), 1);
  EXPECT_EQ(Held(kGems), 15);
  Tap(w->startButton, 0.6);
  CatcherMiniGameWindow* play = Play();
  ASSERT_TRUE(play->isShown()) << "the start takes the ticket and opens the play window";
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(Held(kTicket), 0);
  EXPECT_EQ(Held(kLife), 3);
  EXPECT_EQ(LabelText(play->liveCountLabel), "3");
  CatcherWindowInfoModule* panel = play->infoWindow;
  EXPECT_EQ(panel->currentState, CatcherWindowInfoModule::WindowState::start);
  EXPECT_EQ(LabelText(panel->title), "Room 1");
  EXPECT_EQ(LabelText(panel->pointsLabel), std::to_string(game->data->rooms[0].needPointsCount));
  EXPECT_EQ(LabelText(panel->timeLabel), TimeConverter::timeToCuts(game->data->rooms[0].roomTime));
  EXPECT_EQ(panel->pumpkins[0]->spriteName(), "PumpkinSmile1");
  EXPECT_FALSE(Shown(play->gamePlayObjectsParent));
  // The panel's way back leads to the entry window, the run still open.
  Tap(panel->closeButton, 0.6);
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(Look(w->startButton), "YellowBttn50");
  EXPECT_FALSE(Shown(w->ticketNeedCountLabel));
}

// ---- stored pictures ----

TEST_F(CatcherScene, TheEntryWindowWithoutTicketsLooksAsStored) {
  Load();
  Hold(kTicket, 0);
  PressA();
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("catcher_entry_no_tickets", 720, 1280);
}

TEST_F(CatcherScene, TheFailPanelWithTheContinueLooksAsStored) {
  Load();
  Hold(kTicket, 1);
  Hold(kGems, 50);
  game->isActiveNow = true;
  game->OpenGameWindow();
  RunSeconds(0.6);
  CatcherMiniGameWindow* play = Play();
  const CatcherRoomData& room = game->data->rooms[0];
  using window_services::Text;
  play->infoWindow->SetFailState(Text(play->failTitleLocale), Text(play->failDescriptionLocale), 0,
                                 room.needPointsCount, Text(play->failButtonButtonLocale), nullptr, false,
                                 game->data->continueCost);
  Hold(kLife, 0);
  play->ShowLiveCount();
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("catcher_panel_fail_continue", 720, 1280);
}

}  // namespace
}  // namespace sky::test
