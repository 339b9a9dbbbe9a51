// The catcher in an island scene on the shipped configuration: the time window and the icon, the
// tickets and lives, the end of a room, the entry window and the information panel, the key that
// opens the game and a player's way to the play window by the pointer stream, with the stored
// pictures of the entry window and of the panel's continue.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "clicker_fixture.h"
#include "core/app.h"
#include "core/time_converter.h"
#include "engine/build.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/time.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/event_icon_manager.h"
#include "minigames/catcher_field.h"
#include "minigames/catcher_mini_game.h"
#include "minigames/catcher_windows.h"
#include "save/user_controller.h"
#include "shop/unique_shop_window.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/scratch.h"
#include "ui/click_tip_on_collider.h"
#include "ui/hud.h"
#include "ui/interface_manager.h"
#include "ui/reward_button.h"
#include "ui/territory_help_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"
#include "support/past_tutorial.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// Stock ids the tests set and read directly. They must agree with the shipped data, or a test
// would fill one item while the game looks at another.
constexpr int kTicket = 3500, kLife = 3501, kGems = 5, kRoyal = 2023, kCoinsSid = 3;

std::string CatcherAssetText(const char* relative) {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Puts the catcher into the clicker's island scene. Each test calls Load first: until then the
// game pointer is null, and a second Load in the same test builds the scene again and fetches the
// pointers anew. Afterwards the tests drive the game through the stock, the clock and the pointer
// stream, and read the result from the windows.
class CatcherScene : public ClickerTest {
 protected:
  void SetUp() override {
    ClickerTest::SetUp();
    // The play window's sparks and its boosters' tooltips, as the game registers them.
    eng::RegisterParticleComponents();
    eng::ComponentTypes::Register<ClickTipOnCollider>();
  }
  void AddToScene(eng::GameObject* camera, eng::GameObject* islandGo) override {
    ClickerTest::AddToScene(camera, islandGo);
    eng::GameObject::Create("CatcherMiniGame")->AddComponent<CatcherMiniGame>();
    // The top panel's event button, which the catcher claims.
    auto* icon = eng::GameObject::Create("EventIconManager")->AddComponent<EventIconManager>();
    // Manager and button are made in code, so the link between them is set by hand.
    icon->eventButton = eng::GameObject::Create("EventButton");
    icon->eventButton->AddComponent<RewardButton>();
    // The catcher's windows beside the ones the clicker's scene has.
    auto* w = eng::FindObject("WindowManager")->GetComponent<WindowManager>();
    for (const char* name : {"CatcherMiniGameEnterWindow", "CatcherMiniGameWindow"}) w->windowsPrefabs.push_back(name);
    // The manager is switched off and on after the two names have joined its list, so that
    // whatever it does on being enabled runs with the longer list.
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
  }
  // A player at LEVEL; RECORD as "catcher" of "User" (null: none).
  void Load(int level = 10, const json::value* record = nullptr) {
    json::value user = PastTutorialUser();
    user.as_object()["tPhase"] = -1;
    user.as_object()["levels"] = level;
    if (record) user.as_object()["catcher"] = *record;
    // The user has to be in the preferences before LoadIsland, because the scene takes its player,
    // the "catcher" record included, from there.
    eng::Prefs::SetString("User", eng::json::serialize(user));
    // The clock is set before the load for whatever reads it while starting, and once more
    // afterwards, so that a test begins at kClickerNow however much time the load took.
    SetNow(kClickerNow);
    LoadIsland();
    SetNow(kClickerNow);
    wm = WindowManager::instance();
    game = CatcherMiniGame::instance();
    // ASSERT_TRUE leaves only Load and not the calling test; it also requires that Load returns
    // void.
    ASSERT_TRUE(game);
    uc->userLevel = level;
  }
  void Hold(int sid, int count) { stock->SetStockValue(sid, count); }
  int Held(int sid) const { return stock->GetMaterialCount(sid); }
  // The window comes back whether it is open or not, so a test can ask a closed one for isShown.
  CatcherMiniGameEnterWindow* Enter() const {
    return wm->GetTyped<CatcherMiniGameEnterWindow>(CatcherMiniGame::kEnterWindow);
  }
  CatcherMiniGameWindow* Play() const { return wm->GetTyped<CatcherMiniGameWindow>(CatcherMiniGame::kGameWindow); }
  // A null object counts as not shown, and so does one that is switched on below a parent that is
  // off. Where only the object's own switch matters, the tests ask activeSelf instead.
  static bool Shown(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Shown(const eng::Component* c) { return c && Shown(c->gameObject()); }
  static std::string LabelText(const eng::ui::Label* l) { return l ? l->text() : std::string(); }
  // A button's state is read from the name of its normal picture, for example "GreyBttn50" for one
  // that cannot be pressed. A missing button gives an empty name and so fails the comparison
  // instead of crashing.
  static std::string Look(const eng::GameObject* button) {
    const auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr;
    return b ? b->normalSprite : std::string();
  }
  void PressA() {
    // Press and release each get a frame of their own, so the game sees the key go down and come
    // up; the time after that lets the window open.
    eng::Input::PushKey(eng::Key::A, true);
    RunFrames(1);
    eng::Input::PushKey(eng::Key::A, false);
    RunFrames(1);
    RunSeconds(0.6);
  }
  // The shipped asset's first room with REWARD as its reward.
  void RewardOfFirstRoom(std::vector<int> sids, std::vector<int> counts) {
    // The two lists are parallel and have to be of equal length. The data must be loaded before
    // this call, and the change lasts only as long as this scene's game.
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
  // CheckTime is measured against the Android dates here, not the iOS ones.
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
  // Both dates are exclusive: at the start the game is still off, a second later it is on, and at
  // the end it is off again. The level is inclusive, since a player exactly at the opening level
  // gets the game. Only the end makes the call return false; a low level or a friend's island
  // keeps the check going, because either can change later.
  const Case cases[] = {
      {"at the start", start, open, false, false, true},
      {"a second later", start + 1, open, false, true, true},
      {"below the level", start + 1, open - 1, false, false, true},
      {"on a friend's island", start + 1, open, true, false, true},
      {"at the end", end, open, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, or the "active" result of the second case would carry over into the
    // third.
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
  // Slightly more than a second, so that one check of the routine surely falls within it.
  RunSeconds(1.1);
  EXPECT_TRUE(game->isActiveNow) << "the routine checks once a second by the server clock";
  EventIconManager* icon = EventIconManager::instance();
  EXPECT_EQ(icon->endTime, end);
  // Clicking the icon runs this callback, so it has to be set before the click is tried.
  ASSERT_TRUE(icon->clickMethod);
  icon->OnIconClick();
  RunSeconds(0.6);
  EXPECT_TRUE(Enter()->isShown()) << "the icon opens the entry window";
  EXPECT_TRUE(icon->IsCanShowIcon());
  // The end date itself is already outside the window, so the very next check has to switch the
  // game off.
  SetNow(end);
  RunSeconds(1.1);
  EXPECT_FALSE(game->isActiveNow);
  EXPECT_FALSE(Enter()->isShown()) << "the end closes the open window";
  // The clock goes back inside the window and more than two check periods pass. A routine still
  // running would switch the game on again; it stays off because CheckTime returned false at the
  // end.
  SetNow(end - 100);
  RunSeconds(2.1);
  EXPECT_FALSE(game->isActiveNow) << "the check has ended";
}

TEST_F(CatcherScene, AnotherIslandGetsNoIcon) {
  // A bare scene under another name, with just enough for the catcher to run: the app, the user
  // and the game itself, without a window manager or an event icon.
  eng::SceneManager::Register("82", [](eng::Scene&) {
    eng::GameObject::Create("App")->AddComponent<App>();
    eng::GameObject::Create("UserController")->AddComponent<UserController>();
    eng::GameObject::Create("CatcherMiniGame")->AddComponent<CatcherMiniGame>();
  });
  Load();
  eng::SceneManager::LoadScene("82");
  RunFrames(2);
  // The instance is fetched again, because the fixture's game pointer belongs to the island that
  // was left.
  CatcherMiniGame* other = CatcherMiniGame::instance();
  ASSERT_TRUE(other);
  other->Initialization();
  // A high level, so that the island's name and not the player's level is what keeps the game off.
  UserController::instance()->userLevel = 50;
  // The dates fit, so the check goes on and returns true, yet the game is not switched on.
  EXPECT_TRUE(other->CheckTime(other->data->androidStartTime + 1));
  EXPECT_FALSE(other->isActiveNow);
}

// ---- the record, tickets and lives ----

TEST_F(CatcherScene, TheSavedRecordIsReadWhenItsIdMatchesElseAFreshOne) {
  const json::value own = *eng::json::parse(R"({"ID": 1, "canEnter": "1", "openRoom": 2})");
  Load(10, &own);
  game->Initialization();
  // The record's members stand in the order id, open room, entry flag: {1, 2, 1} is room index 2
  // with the run open. The flag came in as the text "1".
  EXPECT_EQ(game->GetSaveData(), (CatherSaveData{1, 2, 1}));
  const json::value foreign = *eng::json::parse(R"({"ID": 7, "canEnter": 1, "openRoom": 2})");
  Load(10, &foreign);
  game->Initialization();
  // The foreign record is not merged: neither its room 2 nor its open entry reaches the fresh one.
  EXPECT_EQ(game->GetSaveData(), (CatherSaveData{1, 0, 0}));
  // The run moves on in memory only.
  Hold(kTicket, 1);
  // Using a ticket changes the record in memory, so the save below would show a difference if the
  // record were written.
  ASSERT_TRUE(game->UseTicket());
  uc->SaveUserData();
  const json::value saved = *eng::json::parse(eng::Prefs::GetString("User"));
  const json::value* written = saved.as_object().if_contains("catcher");
  // Both outcomes prove the point: the key is gone from the saved user, or it still holds the
  // foreign record unchanged.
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
  // A ticket lifts the lives to 3 and does not add 3: 1 life becomes 3, 0 becomes 3, and 5 stay 5.
  // At 3 lives the ticket is still spent, since it also opens the run. Without a ticket nothing
  // moves.
  const Case cases[] = {{1, 1, true, 3}, {2, 5, true, 5}, {1, 3, true, 3}, {1, 0, true, 3}, {0, 1, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tickets) + " tickets, " + std::to_string(c.lives) + " lives");
    // The entry flag starts at 0 in each case, so a 1 afterwards can only come from this ticket.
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
  // Rooms count from 0 and the shipped data has three. A cleared room moves the index up by one,
  // and after index 2 it returns to 0 with the entry closed. A loss takes one life: from 3 to 2
  // the same room stays open, from 1 to 0 the run falls back to room 0 and closes. Clearing a room
  // costs no life.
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
    // Stands for a room that ends while the fall is slowed; the end has to put the factor back to
    // 1, or the next room would start slow.
    game->speedMulty = 0.5f;
    Hold(kLife, c.lives);
    Hold(kRoyal, 0);
    // A copy taken before the call, because CompleteLevel moves the open room on and
    // GetCurrentRoom would then give a different one.
    const CatcherRoomData room = *game->GetCurrentRoom();
    const auto reward = game->CompleteLevel(c.success);
    EXPECT_EQ(game->speedMulty, 1);
    EXPECT_EQ(game->GetSaveData().openRoom, c.roomAfter);
    EXPECT_EQ(game->GetSaveData().canEnter, c.canEnterAfter);
    EXPECT_EQ(Held(kLife), c.livesAfter);
    EXPECT_EQ(reward.empty(), !c.paid);
    if (c.paid) {
      // The stock was set to 0 above, so the count equals the first reward entry, which in the
      // shipped rooms is the royal one.
      EXPECT_EQ(Held(kRoyal), room.rewardCouns[0]) << "the room's reward in the stock";
    }
  }
  // Cleared to the end, the next start needs a ticket again.
  Hold(kTicket, 0);
  // The last case left the entry flag at 0, and there are no tickets either, so even an active
  // game must not open the play window.
  game->isActiveNow = true;
  game->OpenGameWindow();
  EXPECT_FALSE(Play()->isShown());
}

TEST_F(CatcherScene, ARewardNamingAnItemTwiceIsPaidAndShownSummed) {
  Load();
  ASSERT_TRUE(game->EnsureData());
  // Coins are named twice, 100 and 40, with another item between them. They have to come out as
  // one entry of 140 at the place where coins were first named.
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
  // The panel gets the list CompleteLevel returned, not the room's raw lists, so it shows what was
  // paid.
  panel->SetRewardState("t", "d", "Next", reward, nullptr);
  RunSeconds(0.2);
  ASSERT_EQ(panel->rewardObjects.size(), 2u);
  // The children of an entry are taken by position: 0 is the name, 1 the picture, 2 the count.
  // Changing their order in the panel breaks these three checks.
  EXPECT_EQ(LabelText(panel->rewardObjects[0]->children()[2]->GetComponent<eng::ui::Label>()), "140");
  EXPECT_EQ(LabelText(panel->rewardObjects[0]->children()[0]->GetComponent<eng::ui::Label>()), "Coins");
  EXPECT_NEAR(panel->rewardObjects[0]->children()[1]->GetComponent<eng::ui::Sprite>()->height(), 103, 0.5);
  Play()->CloseWindow();
  // The entries are looked for only after two frames, which gives the closed panel time to drop
  // them.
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
  // One gem more than the price: the first purchase leaves 1, and the second finds 1 against a
  // price of 5 and must change neither gems nor tickets.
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
  // Two separate rules meet here. The start is yellow when a run is open or a ticket is held. The
  // shine depends on the tickets alone and shows at 0 even during an open run. The "need a ticket"
  // label depends on the run alone; when it shows, the button's own text moves to -34 to make
  // room.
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
    // The window is already open from the second case on, so this also proves that opening it
    // again refreshes it.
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
  // The window is not reopened after this, so the new count and the yellow button can only come
  // from its own reaction to the stock.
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
  // The grey start is really tapped, so the test covers what the press does and not only how the
  // button looks.
  Tap(w->startButton, 0.6);
  EXPECT_TRUE(w->isShown());
  EXPECT_FALSE(Play()->isShown());
  EXPECT_EQ(game->GetSaveData().canEnter, 0);
}

// ---- the information panel ----

TEST_F(CatcherScene, TheFailPanelOffersTheContinueOnlyWhileTheGemsPayIt) {
  Load();
  // The ticket is what lets OpenGameWindow through, and with it the panel becomes reachable. The
  // states below are then set by hand, without playing a room.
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
  // The price group shows when no life is left, and its start button only when the gems reach the
  // cost: exactly the cost is enough, one less hides the button. With a life left the gems do not
  // matter, so 0 of them still gives a retry. The text moves to -44 where the price stands beside
  // it.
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
    // This asks for the group's own switch, whatever its parents are doing.
    EXPECT_EQ(panel->buyContinueGO->activeSelf(), c.continueGroup);
    EXPECT_EQ(panel->startButtonLabel->gameObject()->localPosition().x, c.labelX);
    EXPECT_FALSE(Shown(panel->rewardGO));
    EXPECT_TRUE(Shown(panel->timeAndPointsGO));
    EXPECT_EQ(LabelText(panel->timeLabel), "00:00:42") << "the fail state's clock";
    // rfind with position 0 looks only at the beginning, so 0 means the name starts with
    // "PumpkinSad" whatever number follows.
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
  // The ticket costs 5, so 15 gems must be left; the start then spends the ticket and lifts the
  // lives from 0 to 3.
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
  // The expected text comes from the same converter the game uses, so this checks which time is
  // shown and not how it is formatted.
  EXPECT_EQ(LabelText(panel->timeLabel), TimeConverter::timeToCuts(game->data->rooms[0].roomTime));
  EXPECT_EQ(panel->pumpkins[0]->spriteName(), "PumpkinSmile1");
  EXPECT_FALSE(Shown(play->gamePlayObjectsParent));
  // The panel's way back leads to the entry window, the run still open.
  Tap(panel->closeButton, 0.6);
  // No second ticket is asked for: the run stays open in the record, so the start is yellow with
  // none in stock.
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(Look(w->startButton), "YellowBttn50");
  EXPECT_FALSE(Shown(w->ticketNeedCountLabel));
}

// ---- stored pictures ----

TEST_F(CatcherScene, TheEntryWindowWithoutTicketsLooksAsStored) {
  Load();
  Hold(kTicket, 0);
  PressA();
  // The waits belong to the picture, since anything still moving is caught at this moment.
  // Changing them can change the frame and so the comparison.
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
  // The lost state is set by hand with the window's own texts, with no life left and 50 gems held,
  // so that the continue and its button are both in the picture.
  play->infoWindow->SetFailState(Text(play->failTitleLocale), Text(play->failDescriptionLocale), 0,
                                 room.needPointsCount, Text(play->failButtonButtonLocale), nullptr, false,
                                 game->data->continueCost);
  // The ticket gave three lives on opening. They are taken away afterwards, and the label is
  // redrawn to agree with the lost state.
  Hold(kLife, 0);
  play->ShowLiveCount();
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("catcher_panel_fail_continue", 720, 1280);
}

// ---- playing a room ----

class CatcherPlay : public CatcherScene {
 protected:
  // A run opened with a ticket and the room ROOM started; the goods fall straight down at X (away
  // from the basket unless asked), the first candidate each time.
  CatcherMiniGameWindow* StartRoom(int room = 0, float x = 250) {
    Load();
    // One ticket and no lives give a known start: opening the window spends the ticket and leaves
    // the player with 3 lives. A test that needs another count sets it after this helper.
    Hold(kTicket, 1);
    Hold(kLife, 0);
    game->isActiveNow = true;
    game->OpenGameWindow();
    RunSeconds(0.6);
    // The room is chosen after the window is open and before StartLevel, which starts whichever
    // room the record names.
    game->saveData().openRoom = room;
    CatcherMiniGameWindow* w = Play();
    // Both sources of chance are replaced before the start, so even the first good falls at X and
    // is the first candidate. A test may replace them again afterwards.
    w->spawner->randomRange = [x](float, float) { return x; };
    w->spawner->randomIndex = [](int) { return 0; };
    w->StartLevel();
    RunFrames(1);
    return w;
  }
  static CatcherMiniGameFallingObject* Falling(CatcherMiniGameSpawner* s) {
    // Good items are looked at before bad ones, and null means nothing is falling. The pointer
    // stays usable after a catch or a miss, but the object is then parked and may fall again as
    // another item.
    for (auto* list : {&s->goodFallingObjects, &s->badFallingObjects})
      if (!list->empty()) return list->front();
    return nullptr;
  }
  // The points decide on which side an item counts: 1 or more is good, anything less is bad. The
  // texts are left empty, as the field tests do not read them.
  static CatcherFallingObjectData Item(int sid, int points, float speed) { return {sid, points, speed, "", "", ""}; }
};

TEST_F(CatcherPlay, TheStartSetsTheRoomGoing) {
  CatcherMiniGameWindow* w = StartRoom();
  const CatcherRoomData& room = game->data->rooms[0];
  EXPECT_TRUE(w->isPlayNow);
  EXPECT_FALSE(Shown(w->infoWindow));
  EXPECT_TRUE(Shown(w->gamePlayObjectsParent));
  EXPECT_TRUE(w->controller->canMove);
  EXPECT_EQ(w->leftTime, room.roomTime - 1) << "the first second is counted at once";
  EXPECT_EQ(LabelText(w->pointsLabel), "0/" + std::to_string(room.needPointsCount));
  EXPECT_EQ(LabelText(w->title), "Room 1");
  EXPECT_EQ(w->spawner->goodItemsProcent, room.goodFalingObjectsProcent);
  EXPECT_EQ(w->spawner->avalibleInLevelObjects.size(), room.fallingSids.size());
  ASSERT_EQ(w->boosters.size(), game->data->boosters.size()) << "a button a booster";
  // Together with the second counted at once this makes four, hence the 4 in the next check.
  RunSeconds(3);
  EXPECT_EQ(w->leftTime, room.roomTime - 4);
}

TEST_F(CatcherPlay, ACatchScoresItsPointsNeverBelowZeroAndTheGoalEndsTheRoomAtOnce) {
  CatcherMiniGameWindow* w = StartRoom();
  const CatcherRoomData room = game->data->rooms[0];
  // The probe never enters the scene and only its sid is set, so the points must be found through
  // the room's items by that id.
  CatcherMiniGameFallingObject probe;
  struct Step {
    int sid;
    int points;
  };
  // A stone at 0 points stays at 0; a candy and a pumpkin count.
  for (const Step& step : {Step{3505, 0}, Step{3502, 2}, Step{3505, 0}, Step{3503, 3}}) {
    SCOPED_TRACE(step.sid);
    probe.sid = step.sid;
    w->CatchSomeObject(&probe);
    EXPECT_EQ(w->curPoints, step.points);
  }
  {
    LogCapture log;
    probe.sid = 3506;  // the first room drops no bats
    w->CatchSomeObject(&probe);
    EXPECT_EQ(w->curPoints, 3);
    EXPECT_TRUE(log.has(eng::log::Level::Error, "which this room does not drop"));
  }
  Hold(kRoyal, 0);
  // One point short of the goal, so a candy worth 2 steps over it. The end has to come at "reached
  // or passed" and not at an exact match.
  w->curPoints = room.needPointsCount - 1;
  probe.sid = 3502;
  w->CatchSomeObject(&probe);
  EXPECT_FALSE(w->isPlayNow) << "the goal ends the room with time left";
  EXPECT_GT(w->leftTime, 0);
  EXPECT_EQ(w->infoWindow->currentState, CatcherWindowInfoModule::WindowState::reward);
  // The reward is in the stock and the record points to room index 1 before the player taps
  // anything; the button below only changes what the panel shows.
  EXPECT_EQ(Held(kRoyal), room.rewardCouns[0]);
  EXPECT_EQ(game->GetSaveData().openRoom, 1);
  EXPECT_FALSE(w->controller->canMove);
  EXPECT_FALSE(w->spawner->canSpawn);
  // The reward's button leads to the next room's start.
  Tap(w->infoWindow->startLevelButton, 0.2);
  EXPECT_EQ(w->infoWindow->currentState, CatcherWindowInfoModule::WindowState::start);
  EXPECT_EQ(LabelText(w->infoWindow->title), "Room 2");
}

TEST_F(CatcherPlay, TimeUpOffersARetryWithLivesAndTheContinueWithout) {
  CatcherMiniGameWindow* w = StartRoom(1);
  // Two lives make the first loss a retry and the second the end of the run. The goods fall at
  // 250, away from the basket, so the goal is not met and only the clock can end the room.
  Hold(kLife, 2);
  RunSeconds(game->data->rooms[1].roomTime + 1);
  EXPECT_FALSE(w->isPlayNow);
  EXPECT_EQ(w->infoWindow->currentState, CatcherWindowInfoModule::WindowState::fail);
  EXPECT_EQ(Held(kLife), 1);
  EXPECT_FALSE(w->infoWindow->buyContinueGO->activeSelf()) << "a life left: a retry";
  Tap(w->infoWindow->startLevelButton, 0.2);
  EXPECT_TRUE(w->isPlayNow) << "the same room again";
  EXPECT_EQ(game->GetSaveData().openRoom, 1);
  // The clock is cut to its last second instead of waiting through the whole room again.
  w->leftTime = 1;
  RunSeconds(1.1);
  EXPECT_EQ(Held(kLife), 0);
  EXPECT_EQ(game->GetSaveData().canEnter, 0) << "the last life closes the run";
  ASSERT_TRUE(Shown(w->infoWindow->buyContinueGO)) << "the continue for gems";
  // The gems arrive after the panel was set, so its state is set once more by hand to offer the
  // button, with StartByRubies as its action.
  Hold(kGems, game->data->continueCost + 2);
  w->infoWindow->SetFailState("", "", 0, 0, "", [w] { w->StartByRubies(); }, false, game->data->continueCost);
  Tap(w->infoWindow->startLevelButton, 0.2);
  EXPECT_TRUE(w->isPlayNow);
  EXPECT_EQ(Held(kGems), 2);
  EXPECT_EQ(Held(kLife), 1);
  // Losing the last life had sent the record back to room 0 with the entry closed, so the continue
  // has to restore both the lost room and the open entry. It gives one life and not the three of a
  // ticket.
  EXPECT_EQ(game->GetSaveData().openRoom, 1) << "the lost room again";
  EXPECT_EQ(game->GetSaveData().canEnter, 1);
}

TEST_F(CatcherPlay, PauseAndTheResumeWaitFreezeEverything) {
  CatcherMiniGameWindow* w = StartRoom();
  RunSeconds(1.5);
  CatcherMiniGameFallingObject* item = Falling(w->spawner);
  ASSERT_TRUE(item) << "a good falls";
  // One of the booster's items is held, so using it does not depend on gems.
  Hold(3510, 1);
  w->boosters[0]->ActivateButtonPress();
  const float boosterLeft = w->boosters[0]->leftTime;
  w->PauseButtonPress();
  EXPECT_TRUE(Shown(w->closeButtonGO));
  EXPECT_EQ(w->pauseButtonSprite->spriteName(), "Catcher_Play");
  // The values are taken right after the pause, and the helper below compares against them twice:
  // during the pause and during the wait that follows it.
  const int left = w->leftTime;
  const float y = item->gameObject()->localPosition().y;
  const float basketX = w->controller->gameObject()->localPosition().x;
  const std::size_t falling = w->spawner->goodFallingObjects.size() + w->spawner->badFallingObjects.size();
  auto frozen = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(w->leftTime, left);
    EXPECT_EQ(item->gameObject()->localPosition().y, y);
    EXPECT_EQ(w->spawner->goodFallingObjects.size() + w->spawner->badFallingObjects.size(), falling);
    EXPECT_FLOAT_EQ(w->boosters[0]->leftTime, boosterLeft);
    EXPECT_EQ(w->controller->gameObject()->localPosition().x, basketX);
  };
  // A move asked for during the pause must be dropped, not stored up and carried out later.
  w->controller->ButtonMove(1, true);
  RunSeconds(3);
  frozen("paused");
  w->PauseButtonPress();
  // First 0.8 of the wait, where everything must still stand, then 0.4 more. That makes 1.2 of it,
  // safely past the end without depending on its length.
  RunSeconds(w->resumeWaitTime * 0.8);
  w->controller->ButtonMove(1, true);
  frozen("waiting to resume");
  RunSeconds(w->resumeWaitTime * 0.4);
  EXPECT_FALSE(Shown(w->closeButtonGO));
  // One full second more, so that the clock counts down at least once after the resume.
  RunSeconds(1.1);
  EXPECT_LT(w->leftTime, left) << "going again";
  EXPECT_LT(w->boosters[0]->leftTime, boosterLeft);
}

TEST_F(CatcherPlay, BoostersTable) {
  struct Case {
    const char* name;
    int sid;
    int held, gems;
    bool used;
  };
  const Case cases[] = {
      {"held", 3510, 1, 0, true},
      {"bought for gems", 3511, 0, 10, true},
      {"neither held nor affordable", 3513, 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scene is loaded again for each case, so no booster, stock or button state carries over,
    // and the window and its boosters have to be fetched anew.
    CatcherMiniGameWindow* w = StartRoom();
    CatcherMiniGameBooster* b = nullptr;
    for (auto* x : w->boosters)
      if (x->sid == c.sid) b = x;
    ASSERT_TRUE(b);
    Hold(c.sid, c.held);
    Hold(kGems, c.gems);
    // The stock was set directly, so the button is brought up to date before its look is checked
    // and it is tapped.
    b->UpdateCount();
    if (!c.used) {
      EXPECT_EQ(Look(b->buyUseButton), "GreyBttn65");
      EXPECT_FALSE(b->buyUseButton->GetComponent<eng::ui::Button>()->isEnabled());
    }
    // The tap is made in the refused case as well: a disabled button must neither start the
    // booster nor take gems.
    Tap(b->buyUseButton, 0.1);
    EXPECT_EQ(b->isActive, c.used) << "a tap on its button";
    EXPECT_EQ(Held(c.sid), 0);
    // Gems are spent only when none of the item is held. With one held the item goes and the gems
    // stay; when refused, both stay.
    EXPECT_EQ(Held(kGems), c.used && c.held == 0 ? c.gems - b->buyCost : c.gems);
  }
}

TEST_F(CatcherPlay, EachBoosterEffectComesAndGoes) {
  CatcherMiniGameWindow* w = StartRoom();
  auto booster = [&](int sid) {
    for (auto* b : w->boosters)
      if (b->sid == sid) return b;
    // The cast gives this return the same pointer type as the one in the loop, which the lambda's
    // deduced return type needs.
    return static_cast<CatcherMiniGameBooster*>(nullptr);
  };
  // The scarecrow keeps the stones off while it runs.
  Hold(3510, 1);
  booster(3510)->ActivateButtonPress();
  EXPECT_EQ(w->spawner->ignoreSids, (std::vector<int>{3505}));
  // Longer than the scarecrow runs, so its end comes from its own timer and not from a call.
  RunSeconds(11);
  EXPECT_TRUE(w->spawner->ignoreSids.empty());
  // The charm raises the good share, clamped to 100.
  Hold(3511, 1);
  const int share = w->spawner->goodItemsProcent;
  booster(3511)->ActivateButtonPress();
  EXPECT_EQ(w->spawner->goodItemsProcent, std::min(100, share + 20));
  booster(3511)->DeactivateNow();
  // The 20 is taken from the clamped value: a share of 90 would rise to 100 and come back as 80.
  // At a share of 80 or less the old value returns exactly.
  EXPECT_EQ(w->spawner->goodItemsProcent, std::min(100, share + 20) - 20);
  // The extra heart has no time: it ends at once and its life stays.
  Hold(3512, 1);
  Hold(kLife, 3);
  booster(3512)->ActivateButtonPress();
  RunFrames(2);
  EXPECT_FALSE(booster(3512)->isActive);
  EXPECT_EQ(Held(kLife), 4);
  EXPECT_EQ(LabelText(w->liveCountLabel), "4");
  // The hourglass stops the clock and the fall goes at half speed.
  Hold(3513, 1);
  booster(3513)->ActivateButtonPress();
  EXPECT_TRUE(w->isFreezTime);
  // The count of -50 makes the factor 0.5, which multiplies the room's own falling speed.
  EXPECT_FLOAT_EQ(game->gameSpeed(), game->data->rooms[0].fallingSpeed * 0.5f);
  const int left = w->leftTime;
  RunSeconds(3);
  EXPECT_EQ(w->leftTime, left);
  // Nine seconds in all, past the hourglass's time, so the clock must be running again and the
  // factor back at 1.
  RunSeconds(6);
  EXPECT_FALSE(w->isFreezTime);
  EXPECT_EQ(game->speedMulty, 1);
  EXPECT_LT(w->leftTime, left);
}

TEST_F(CatcherPlay, ATimeFreezerBelowMinusOneHundredStopsTheFallAtZero) {
  CatcherMiniGameWindow* w = StartRoom();
  game->data->boosters[3].count = -250;
  // The window works with its own copy of the data, so the count is changed there as well as in
  // the game. A count of -250 would give a factor of 1 - 2.5 = -1.5 and make the goods rise; it
  // stops at 0.
  w->data.boosters[3].count = -250;
  Hold(3513, 1);
  w->boosters[3]->ActivateButtonPress();
  EXPECT_EQ(game->speedMulty, 0);
  EXPECT_EQ(game->gameSpeed(), 0);
}

TEST_F(CatcherPlay, ClosingDuringPlayLosesTheRoom) {
  CatcherMiniGameWindow* w = StartRoom();
  Hold(kLife, 2);
  // Going back during play only asks; the room and the lives are untouched until the window is
  // really closed.
  w->GoToEnterWindow();
  EXPECT_TRUE(Shown(w->quitPanelGO)) << "with lives the quit panel asks";
  w->CloseQuitPanel();
  EXPECT_FALSE(Shown(w->quitPanelGO));
  // Closing in the middle of play counts as a loss, so one of the two lives goes just as when time
  // runs out.
  w->CloseWindow();
  EXPECT_EQ(Held(kLife), 1);
  EXPECT_FALSE(w->isShown());
}

// ---- the field ----

TEST_F(CatcherPlay, TheSpawnerKeepsItsShares) {
  CatcherMiniGameWindow* w = StartRoom();
  CatcherMiniGameSpawner* s = w->spawner;
  s->StopSpawn();
  const std::vector<CatcherFallingObjectData> items{Item(3502, 2, 100), Item(3505, -3, 100)};
  struct Case {
    int share;
    std::size_t good, bad;
  };
  // The draw outlives each case (the pool's check below spawns with it too).
  int turn = 0;
  // Replaces the fixed draw with one that walks through the candidates, so several candidates all
  // get their turn. It keeps a reference to the counter, which therefore has to live outside the
  // loop.
  s->randomIndex = [&turn](int n) { return turn++ % n; };
  for (const Case& c : {Case{100, 10, 0}, Case{0, 0, 10}, Case{70, 7, 3}}) {
    SCOPED_TRACE(c.share);
    s->Initialization(c.share, items);
    // StopSpawn follows each Initialization, so that only the SpawnObject calls below put goods on
    // the field.
    s->StopSpawn();
    turn = 0;
    // Thirty attempts leave only ten goods falling, split by the share: 70 gives 7 good and 3 bad.
    // The further calls must add nothing.
    for (int i = 0; i < 30; ++i) s->SpawnObject();
    EXPECT_EQ(s->goodFallingObjects.size(), c.good);
    EXPECT_EQ(s->badFallingObjects.size(), c.bad);
  }
  // The pool: parked goods come back before new ones are made.
  const int made = s->created;
  // Starting over parks the ten goods of the last case, and ten new drops then have to be served
  // from them, so the count of created objects stands still.
  s->Initialization(70, items);
  s->StopSpawn();
  EXPECT_EQ(s->freeFalingObjects.size(), 10u);
  for (auto* f : s->freeFalingObjects) EXPECT_EQ(f->gameObject()->localPosition().y, 100);
  for (int i = 0; i < 10; ++i) s->SpawnObject();
  EXPECT_EQ(s->created, made);
  // An ignored good does not fall.
  s->Initialization(100, items);
  s->StopSpawn();
  // The share is 100 and the only good item is ignored, so the draw gives null. It does not fall
  // back to the stone that is also in the list.
  s->AddRemoveIgnorSid(3502, true);
  EXPECT_EQ(s->GetFallingOjectData(), nullptr);
  s->AddRemoveIgnorSid(3502, false);
  ASSERT_NE(s->GetFallingOjectData(), nullptr);
  EXPECT_EQ(s->GetFallingOjectData()->sid, 3502);
  s->ChangeGoodItemsProcent(50);
  EXPECT_EQ(s->goodItemsProcent, 100);
  // The change is added and then held between 0 and 100: 100 - 150 gives 0, just as 100 + 50 above
  // stays 100.
  s->ChangeGoodItemsProcent(-150);
  EXPECT_EQ(s->goodItemsProcent, 0);
}

TEST_F(CatcherPlay, AGoodFallsByTheGameSpeedAndIsParkedBelowTheField) {
  CatcherMiniGameWindow* w = StartRoom(0, -250);
  // Just past one spawn period, so that a good is falling when it is looked for.
  RunSeconds(w->spawner->spawnPeriod + 0.05);
  CatcherMiniGameFallingObject* item = Falling(w->spawner);
  ASSERT_TRUE(item);
  const float y0 = item->gameObject()->localPosition().y;
  RunSeconds(1);
  const float fell = y0 - item->gameObject()->localPosition().y;
  // In one second a good covers the game speed times its own speed; the margin of 5 percent allows
  // for whole frames.
  EXPECT_NEAR(fell, game->gameSpeed() * item->data.fallingSpeed, item->data.fallingSpeed * 0.05f);
  EXPECT_NEAR(item->sprite->height(), 67, 0.5);
  w->spawner->StopSpawn();
  // No new goods come after the stop, so this one is not taken from the pool again before it is
  // looked for there.
  RunSeconds(8);
  EXPECT_TRUE(std::find(w->spawner->freeFalingObjects.begin(), w->spawner->freeFalingObjects.end(), item) !=
              w->spawner->freeFalingObjects.end())
      << "missed, it is parked below the field";
  EXPECT_EQ(w->curPoints, 0);
}

TEST_F(CatcherPlay, TheBasketStopsAtItsBoundsSpeedsUpWhileHeldAndNotWhilePaused) {
  CatcherMiniGameWindow* w = StartRoom();
  CatcherMiniGameCatchController* basket = w->controller;
  auto x = [&] { return basket->gameObject()->localPosition().x; };
  // The number of frames is limited, so a basket that does not move fails the check below instead
  // of hanging the test.
  for (int i = 0; i < 2000 && x() < basket->maxRightPosition; ++i) {
    basket->ButtonMove(1, true);
    RunFrames(1);
  }
  // The bound is tested before a step and not after it, so the last step may carry the basket
  // slightly past it. The boost likewise gets a margin of 0.1 over its maximum.
  EXPECT_GE(x(), basket->maxRightPosition);
  EXPECT_LE(basket->curSpeedBoost, basket->maxSpeedBoost + 0.1f);
  EXPECT_GT(basket->curSpeedBoost, 1);
  EXPECT_EQ(basket->side, 1);
  const float atBound = x();
  basket->ButtonMove(1, true);
  RunFrames(1);
  EXPECT_EQ(x(), atBound) << "no further right";
  basket->ButtonMove(0, true);
  EXPECT_EQ(x(), atBound) << "side 0 never moves";
  // A release is passed as a move with "held" false: it still takes one step, and only the next
  // frame puts the boost back to 1 and the side to 0.
  basket->ButtonMove(-1, false);
  EXPECT_LT(x(), atBound) << "the release still takes its step";
  RunFrames(1);
  EXPECT_EQ(basket->curSpeedBoost, 1);
  EXPECT_EQ(basket->side, 0);
  const float released = x();
  basket->SetPause(true);
  basket->ButtonMove(-1, true);
  EXPECT_EQ(x(), released) << "paused";
}

TEST_F(CatcherPlay, TheFloatingTextOfACatch) {
  CatcherMiniGameWindow* w = StartRoom();
  struct Case {
    int count;
    const char* text;
    eng::Color color;
  };
  // Only a count above 0 gets the plus sign and the green; 0 is shown without a sign and in the
  // red of a loss.
  for (const Case& c : {Case{3, "+3", {0.14f, 1, 0.13f}}, Case{-5, "-5", {1, 0.14f, 0.14f}}, Case{0, "0", {1, 0.14f, 0.14f}}}) {
    SCOPED_TRACE(c.text);
    eng::GameObject* go = w->visualManager->CatchSomethingVisualText(w->gameObject(), {10, 20, 0}, c.count);
    ASSERT_TRUE(go);
    const auto* l = go->children().front()->GetComponent<eng::ui::Label>();
    EXPECT_EQ(l->text(), c.text);
    EXPECT_EQ(l->color(), c.color);
    // The handle turns false once the object is destroyed. The plain pointer could not be asked
    // that afterwards.
    eng::Handle<eng::GameObject> h(go);
    RunSeconds(3.1);
    EXPECT_FALSE(h) << "gone after 3 s";
  }
}

TEST_F(CatcherPlay, AFallingGoodSparksInItsColourAndIsOutOfSightWhileParked) {
  CatcherMiniGameWindow* w = StartRoom();
  CatcherMiniGameSpawner* s = w->spawner;
  struct Case {
    const char* name;
    int share;
    CatcherFallingObjectData item;
    eng::Color color;
  };
  const Case cases[] = {
      {"a sweet", 100, Item(3502, 2, 100), {0.14f, 1, 0.13f}},
      {"a stone", 0, Item(3505, -3, 100), {1, 0.14f, 0.14f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Twice: a parked good that falls again sparks again.
    for (int round = 0; round < 2; ++round) {
      s->Initialization(c.share, {c.item});
      s->StopSpawn();
      s->SpawnObject();
      CatcherMiniGameFallingObject* f = Falling(s);
      ASSERT_TRUE(f);
      ASSERT_TRUE(f->profitParticle) << "the good's template has its sparks";
      EXPECT_TRUE(f->gameObject()->activeSelf());
      // A few frames, so that the sparks have begun to appear before they are counted.
      RunFrames(3);
      EXPECT_EQ(f->profitParticle->startColor, c.color);
      EXPECT_TRUE(f->profitParticle->isPlaying());
      EXPECT_GT(f->profitParticle->particleCount(), 0u);
      // Parking has to remove the sparks already in the air as well as stop new ones, and it
      // switches the object off.
      s->FreeFallingObject(f);
      EXPECT_FALSE(f->profitParticle->isPlaying());
      EXPECT_EQ(f->profitParticle->particleCount(), 0u) << "parked, no sparks hang where it waits";
      EXPECT_FALSE(f->gameObject()->activeSelf()) << "its parking spot lies over the field's top";
    }
  }
}

TEST_F(CatcherPlay, HoldingABoosterButtonShowsWhatItsItemDoes) {
  CatcherMiniGameWindow* w = StartRoom();
  Hold(kGems, 0);
  ToolTipManager* tips = ToolTipManager::instance();
  ASSERT_TRUE(tips);
  // The tip may break its text into lines, so line breaks become spaces on both sides before the
  // search.
  auto flat = [](std::string t) {
    std::replace(t.begin(), t.end(), '\n', ' ');
    return t;
  };
  ASSERT_EQ(w->boosters.size(), 4u);
  for (CatcherMiniGameBooster* b : w->boosters) {
    SCOPED_TRACE(b->sid);
    // One item held and no gems: the use at the end can only come from the stock.
    Hold(b->sid, 1);
    b->UpdateCount();
    ASSERT_TRUE(b->tip);
    EXPECT_EQ(b->tip->window.get(), w->boosterGrid->parent()->parent())
        << "the tip keeps within the window's body";
    // Held down: the tip of its own item opens; let go, the tap uses the booster as before.
    const eng::Vec2 at = ScreenOf(b->buyUseButton);
    // The press is held without a release while the tip is read. Letting go at the same spot still
    // counts as a tap, so showing the tip must not swallow the use.
    Down(at);
    RunFrames(2);
    ToolTipWindow* tip = tips->TipRef();
    ASSERT_TRUE(tip);
    const std::string text = flat(tip->labelText->text());
    EXPECT_NE(text.find(flat(ToolTipManager::ItemTitle(std::to_string(b->sid)))), std::string::npos) << text;
    EXPECT_NE(text.find(flat(ToolTipManager::ItemDescription(std::to_string(b->sid)))), std::string::npos) << text;
    Up(at);
    RunFrames(1);
    EXPECT_EQ(Held(b->sid), 0) << "used";
    // Ended by hand, so that one booster's effect does not run on while the next is tried.
    b->DeactivateNow();
  }
}

// The way through by the pointer stream: the hold buttons carry the basket under the goods.
TEST_F(CatcherPlay, HoldingTheButtonsCatchesTheFallingGoods) {
  CatcherMiniGameWindow* w = StartRoom(0, 150);
  CatcherControlButton* right = w->controlButtons[1];
  const eng::Vec2 at = ScreenOf(right->gameObject());
  Down(at);
  // The button is held until the basket reaches the drops, for at most 400 frames. The check after
  // the release allows 30 either way, since the basket moves in steps and the release adds one
  // more.
  for (int i = 0; i < 400 && w->controller->gameObject()->localPosition().x < 150; ++i) RunFrames(1);
  Up(at);
  RunFrames(1);
  EXPECT_NEAR(w->controller->gameObject()->localPosition().x, 150, 30) << "the basket under the falling goods";
  RunSeconds(6);
  EXPECT_GT(w->curPoints, 0) << "the goods fell into the basket";
}

TEST_F(CatcherPlay, ARoomMidPlayWithABoosterRunningLooksAsStored) {
  CatcherMiniGameWindow* w = StartRoom(0, 0);
  int turn = 0;
  const float xs[] = {-200, 120, -40, 230, -260, 60};
  // A fixed round of six places replaces chance, and each draw advances the counter. The choice of
  // item reads the same counter without advancing it, so items and places change together and the
  // picture repeats exactly.
  w->spawner->randomRange = [&](float, float) { return xs[turn++ % 6]; };
  w->spawner->randomIndex = [&](int n) { return turn % n; };
  Hold(3513, 1);
  // These two waits decide how far the goods have fallen and how much of the booster's time is
  // left, so the stored picture holds only for them.
  RunSeconds(3.3);
  w->boosters[3]->ActivateButtonPress();
  RunSeconds(2.05);
  ExpectFrameMatchesGolden("catcher_room_mid_play", 720, 1280);
}

TEST_F(CatcherPlay, TheRewardPanelLooksAsStored) {
  CatcherMiniGameWindow* w = StartRoom();
  // The points are set straight to the goal, and CheckComplete then ends the room as a catch
  // would, without playing it.
  w->UpdatePoints(game->data->rooms[0].needPointsCount);
  w->CheckComplete();
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("catcher_panel_reward", 720, 1280);
}

// A whole run through the pointer stream: the key, a ticket, three rooms (the basket carried under
// the goods by the hold button), a time-out with its retry, the last heart lost and the continue,
// and the last room cleared back to the entry window with the run closed.
TEST_F(CatcherScene, AWholeRunByThePointerStream) {
  Load();
  Hold(kTicket, 0);
  Hold(kLife, 0);
  Hold(kGems, 50);
  Hold(kRoyal, 0);
  PressA();
  Tap(Enter()->ticketBuyButton, 0.3);
  Tap(Enter()->startButton, 0.6);
  CatcherMiniGameWindow* w = Play();
  ASSERT_TRUE(w->isShown());
  CatcherWindowInfoModule* panel = w->infoWindow;
  float dropAt = 150;
  // The draw keeps a reference to dropAt, so changing the variable later moves the drops without
  // replacing the function.
  w->spawner->randomRange = [&dropAt](float, float) { return dropAt; };
  w->spawner->randomIndex = [](int) { return 0; };
  using State = CatcherWindowInfoModule::WindowState;
  // The panel's start, then the right button held until the basket stands under the drops.
  auto play = [&](bool carry) {
    // The same button starts a room, retries it and pays for the continue, so this helper serves
    // all three. Its ASSERT leaves only the lambda, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    Tap(panel->startLevelButton, 0.1);
    ASSERT_TRUE(w->isPlayNow);
    if (!carry) return;
    const eng::Vec2 at = ScreenOf(w->controlButtons[1]->gameObject());
    Down(at);
    for (int i = 0; i < 400 && w->controller->gameObject()->localPosition().x < dropAt - 10; ++i) RunFrames(1);
    Up(at);
    RunFrames(1);
  };
  auto until = [&](State state) {
    // Waits for the panel to show the state, at most 700 steps of 0.1 s, which is 70 s of game
    // time. The panel must be visible, as it keeps its old state while hidden during play.
    for (int i = 0; i < 700 && !(Shown(panel) && panel->currentState == state); ++i) RunSeconds(0.1);
    return Shown(panel) && panel->currentState == state;
  };
  for (int room = 0; room < 2; ++room) {
    SCOPED_TRACE("room " + std::to_string(room + 1));
    ASSERT_NO_FATAL_FAILURE(play(true));
    ASSERT_TRUE(until(State::reward));
    // The record moves on when the room is cleared, before the tap: index 1 after the first room,
    // 2 after the second.
    EXPECT_EQ(game->GetSaveData().openRoom, room + 1);
    Tap(panel->startLevelButton, 0.1);
    EXPECT_EQ(panel->currentState, State::start) << "the next room's start";
  }
  EXPECT_EQ(Held(kRoyal), game->data->rooms[0].rewardCouns[0] + game->data->rooms[1].rewardCouns[0]);
  // The third room: the goods fall where the basket is not, three times, until the hearts are gone.
  dropAt = -260;
  // The ticket gave three lives and the cleared rooms cost none, so the losses leave 2, 1 and 0.
  // The continue may appear only at 0.
  for (int lives = 2; lives >= 0; --lives) {
    SCOPED_TRACE(lives);
    ASSERT_NO_FATAL_FAILURE(play(false));
    ASSERT_TRUE(until(State::fail));
    EXPECT_EQ(Held(kLife), lives);
    EXPECT_EQ(Shown(panel->buyContinueGO), lives == 0);
  }
  EXPECT_EQ(game->GetSaveData().canEnter, 0);
  // The continue for gems reopens the third room with a heart.
  dropAt = 150;
  const int gems = Held(kGems);
  // With no life left, the panel's start button is the continue, so the tap inside play takes the
  // gems and starts the room in one go.
  ASSERT_NO_FATAL_FAILURE(play(true));
  EXPECT_EQ(Held(kGems), gems - game->data->continueCost);
  // The continue gives a single heart and returns to room index 2, not to the first room.
  EXPECT_EQ(Held(kLife), 1);
  EXPECT_EQ(game->GetSaveData().openRoom, 2);
  ASSERT_TRUE(until(State::reward));
  EXPECT_EQ(game->GetSaveData(), (CatherSaveData{1, 0, 0})) << "the last room closes the run";
  // After the last room there is no next start, so the reward's button leads back to the entry
  // window.
  Tap(panel->startLevelButton, 0.6);
  EXPECT_TRUE(Enter()->isShown()) << "back at the entry window";
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(Look(Enter()->startButton), "GreyBttn50") << "the next run needs a ticket";
}

}  // namespace
}  // namespace sky::test
