// The event shop on an island scene: when it is open, the first tap of each game update showing its
// announcement and later taps the shop, the offers dearest first, the owned limit, and buying only
// with the price in hand.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/lang.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "event_fixture.h"
#include "events/event_icon_manager.h"
#include "events/event_message_window.h"
#include "events/event_shop.h"
#include "events/event_system_manager.h"
#include "engine/json.h"
#include "periphery/update_news_manager.h"
#include "quests/mission_item.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Sets withShop in the constructor, so the choice is made before any test body loads an island.
// Window() and Shop() return singletons, which the helpers below use without a null check.
class EventShop : public EventTest {
 public:
  EventShop() { withShop = true; }
  EventShopManager* Shop() const { return EventShopManager::instance(); }
  EventShopWindow* Window() const { return EventShopWindow::instance(); }
  bool MessageShown() const {
    EventMessageWindow* m = EventMessageWindow::instance();
    return m && m->isShown();
  }
  // Lists the window's rows in their stored order as "sid cost", for example "2995 30", so one
  // comparison checks the selection, the prices and the sorting. Null rows and objects without an
  // EventShopItem are passed over.
  std::vector<std::string> Offers() const {
    std::vector<std::string> out;
    for (eng::GameObject* row : Window()->objectsToClear)
      if (auto* item = row ? row->GetComponent<EventShopItem>() : nullptr)
        out.push_back(item->itemSid + " " + std::to_string(item->itemCost));
    return out;
  }
  // Finds the first row selling sid, or null if the shop does not offer it. The pointer belongs to
  // the window's row, so the tests look it up after opening the window.
  EventShopItem* Offer(const std::string& sid) const {
    for (eng::GameObject* row : Window()->objectsToClear)
      if (auto* item = row ? row->GetComponent<EventShopItem>() : nullptr; item && item->itemSid == sid) return item;
    return nullptr;
  }
  // Leaves exactly n in stock whatever was there: it takes the whole holding, then adds n. Going
  // from 5 to 30 therefore passes through 0, and open windows may react to that step too. For n of
  // 0 nothing is added.
  void SetHeld(int sid, int n) {
    stock->Take(sid, Held(sid));
    if (n > 0) stock->Add(sid, n);
  }
};

// The opening time is a half-open range: kStart itself counts as open, kEnd no longer does, and
// kEnd - 1 is the last open second. Level, island and ownership each close the shop on their own
// while the date is good.
TEST_F(EventShop, IsOpenOnTheHomeIslandFromItsStartUntilItsEndAtItsLevel) {
  const struct Case {
    const char* name;
    std::int64_t now;
    int level;
    std::string scene;
    bool friends;
    bool open;
  } cases[] = {
      {"at its start", kStart, 1, "81", false, true},
      {"inside its dates", kStart + 500, 1, "81", false, true},
      {"a second before its end", kEnd - 1, 1, "81", false, true},
      {"at its end", kEnd, 1, "81", false, false},
      {"a second before its start", kStart - 1, 1, "81", false, false},
      {"below its level", kStart + 500, 0, "81", false, false},
      {"another island", kStart + 500, 1, "112", false, false},
      {"a friend's island", kStart + 500, 1, "81", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set ahead of the load, since the island is loaded afresh for each case with this choice in
    // force.
    friendWorld = c.friends;
    LoadIsland({{"levels", c.level}}, c.now, c.scene);
    ASSERT_TRUE(Shop());
    EXPECT_EQ(Shop()->startTime, kStart);
    EXPECT_EQ(Shop()->endTime, kEnd);
    EXPECT_EQ(Shop()->IsActive(), c.open);
  }
}

// Two features share one icon, and the click goes to whichever claimed it last. At level 1 only
// the shop claims it; once the level is 2 and time has passed, the seasonal event is active and
// its claim replaces the shop's.
TEST_F(EventShop, ALevelOnePlayerMeetsTheShopOnTheButtonAndFromLevelTwoTheEventTakesIt) {
  LoadIsland({{"levels", 1}});
  Pass(1.5);
  EventIconManager* icon = EventIconManager::instance();
  ASSERT_TRUE(icon->IsCanShowIcon()) << "the shop's claim";
  EXPECT_EQ(icon->endTime, kEnd);
  icon->clickMethod();
  EXPECT_TRUE(MessageShown()) << "the shop's announcement";
  // The announcement is closed so that the second click is judged by the window it opens itself.
  EventMessageWindow::instance()->CloseWindow();
  uc->userLevel = 2;
  Pass(1.5);
  ASSERT_TRUE(events->isActiveEvent);
  icon->clickMethod();
  EXPECT_TRUE(EventWindowShown()) << "the seasonal event's claim came last";
}

// The tap compares the current update id with the one kept under kClickKey. An id that differs,
// such as "u8" against a stored "u7", shows the announcement and is stored; an equal one goes
// straight to the shop.
TEST_F(EventShop, TheFirstTapOfEachUpdateShowsTheAnnouncementAndLaterTapsTheShop) {
  LoadIsland({{"levels", 1}});
  UpdateNewsManager::instance()->updateId = "u7";
  Shop()->ClickToEventButton();
  EXPECT_TRUE(MessageShown());
  EXPECT_FALSE(Window()->isShown());
  EXPECT_EQ(eng::Prefs::GetString(EventShopManager::kClickKey), "u7");
  EXPECT_EQ(EventMessageWindow::instance()->sid, "2999");

  // A tap while it is open leaves it as it is and keeps the id.
  eng::Prefs::SetString(EventShopManager::kClickKey, "");
  // The stored id was just emptied, so finding "u7" again proves that this tap wrote it, even with
  // the announcement already open.
  Shop()->ClickToEventButton();
  EXPECT_TRUE(MessageShown());
  EXPECT_EQ(eng::Prefs::GetString(EventShopManager::kClickKey), "u7");

  // Its go button opens the shop.
  EventMessageWindow::instance()->ClickButtonGo();
  EXPECT_FALSE(MessageShown());
  EXPECT_TRUE(Window()->isShown());
  Window()->CloseWindow();

  Shop()->ClickToEventButton();
  EXPECT_FALSE(MessageShown()) << "the same update: straight to the shop";
  EXPECT_TRUE(Window()->isShown());
  Window()->CloseWindow();

  UpdateNewsManager::instance()->updateId = "u8";
  Shop()->ClickToEventButton();
  EXPECT_TRUE(MessageShown()) << "a new update announces the shop again";
}

// The costs 30, 20, 20, 12 fall from row to row, and 2996 stays ahead of 2997 at the equal price
// of 20, so the sort has to keep ties in their order.
TEST_F(EventShop, OffersItsDecorationsInItsCurrencyDearestFirstTiesInTheirOrder) {
  LoadIsland({{"levels", 1}});
  Shop()->OpenWindow();
  ASSERT_TRUE(Window()->isShown());
  EXPECT_EQ(Offers(), (std::vector<std::string>{"2995 30", "2996 20", "2997 20", "2998 12"}))
      << "the bench, priced in coins, is not sold here";
  EXPECT_EQ(Window()->costSid, 2023);
  EXPECT_EQ(Window()->windowTitle->text(), "Fair shop");
  // The stock changes after the window has opened, so the label has to follow it without a second
  // opening.
  SetHeld(2023, 17);
  EXPECT_EQ(Window()->coinsCount->text(), "17");
}

// Held and placed units count together against the limit of 2: one held and one placed give "2/2"
// and no button, just as two placed with none held do. One held alone gives "1/2" and can still
// buy.
TEST_F(EventShop, ADecorationHeldToItsLimitHasNoBuyButton) {
  LoadIsland({{"levels", 1}});
  // 100 coins cover the dearest offer, so a missing button comes from the limit and not from the
  // price.
  SetHeld(2023, 100);
  const struct Case {
    int held, placed;
    bool button;
    std::string owned;
  } cases[] = {{0, 0, true, "0/2"}, {1, 0, true, "1/2"}, {1, 1, false, "2/2"}, {0, 2, false, "2/2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owned + " with " + std::to_string(c.placed) + " placed");
    SetHeld(2996, c.held);
    uc->unitsCount["2996"] = c.placed;
    // Opened anew in each case, after the held and placed counts are set, so the rows are read
    // with the new numbers.
    Shop()->OpenWindow();
    EventShopItem* dragon = Offer("2996");
    ASSERT_TRUE(dragon);
    EXPECT_EQ(dragon->button->activeSelf(), c.button);
    EXPECT_EQ(dragon->unitsCount->text(), c.owned);
    EXPECT_EQ(Offer("2995")->unitsCount->text(), "") << "no limit, no count";
    Window()->CloseWindow();
  }
}

// With 25 coins the arch at 30 is out of reach and the drum at 20 is not. Buying the drum leaves
// 5, which turns its own button off, and raising the stock to 30 enables the arch, whose purchase
// ends at 0.
TEST_F(EventShop, AShortBalanceGreysTheButtonAndBuysNothingUntilTheStockCoversIt) {
  LoadIsland({{"levels", 1}});
  SetHeld(2023, 25);
  Shop()->OpenWindow();
  RunSeconds(0.6);
  EventShopItem* arch = Offer("2995");
  EventShopItem* drum = Offer("2997");
  EXPECT_FALSE(arch->buttonActive);
  EXPECT_EQ(arch->buttonBack->spriteName(), "GreyBttnSliced");
  EXPECT_TRUE(drum->buttonActive);
  // Calls the purchase directly, past the grey button, to show that BuyItem checks the balance
  // itself: it returns false and both holdings stay as they were.
  EXPECT_FALSE(Window()->BuyItem("2995", 30, arch->gameObject())) << "a press that gets through buys nothing";
  EXPECT_EQ(Held(2995), 0);
  EXPECT_EQ(Held(2023), 25);

  TapWidget(drum->button.get());
  EXPECT_EQ(Held(2997), 1);
  EXPECT_EQ(Held(2023), 5);
  EXPECT_FALSE(drum->buttonActive) << "5 coins left";

  // The window is not reopened here; the same arch row must react to the stock change.
  SetHeld(2023, 30);
  EXPECT_TRUE(arch->buttonActive) << "the stock change turns it yellow";
  EXPECT_EQ(arch->buttonBack->spriteName(), "YellowBttnSliced");
  TapWidget(arch->button.get());
  EXPECT_EQ(Held(2995), 1);
  EXPECT_EQ(Held(2023), 0);
}

// Help picks a window from the mission's controller. A shop mission may name its target as a
// number or as a string, and both forms must open the shop; a field mission opens neither window.
TEST_F(EventShop, AQuestMissionsHelpLeadsToTheShopOrToTheEventWindow) {
  LoadIsland();
  Pass(1.5);
  ASSERT_TRUE(events->isActiveEvent);
  const struct Case {
    const char* mission;
    bool shop, eventWindow;
  } cases[] = {
      {R"({"find": 12, "controller": "universalshop", "event": "buy", "map": [2999]})", true, false},
      {R"({"find": 12, "controller": "universalshop", "event": "buy", "map": ["2999"]})", true, false},
      {R"({"find": 12, "controller": "eventsystem", "event": "missioncomplete", "target": [2568]})", false, true},
      {R"({"find": 12, "controller": "eventsystem", "event": "complete", "target": [2573]})", false, true},
      {R"({"find": 12, "controller": "field", "event": "harvest", "target": [10]})", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    auto* row = eng::GameObject::Create("MissionRow")->AddComponent<MissionItem>();
    row->data = *eng::json::parse(c.mission);
    row->find = eng::json::getInt(row->data, "find");
    row->Help();
    EXPECT_EQ(Window()->isShown(), c.shop);
    EXPECT_EQ(EventWindowShown(), c.eventWindow);
    if (c.shop) EXPECT_EQ(Offers().size(), 4u);
    // Closes what this case opened, or the next case would find a window already shown.
    if (wm) wm->CloseAllWindows();
    eng::Destroy(row->gameObject());
  }
}

TEST_F(EventShop, WithoutItsEntryTheShopNeverClaimsTheButton) {
  std::string config(kEventConfig);
  // The 11 characters replaced are the type name with its quotes. Item 2999 stays in the
  // configuration but is no longer of the shop's type, which is what the logged message reports.
  config.replace(config.find("\"Eventshop\""), 11, "\"Decor\"");
  eng::Resources::AddText("dataJSON/game", config);
  // Level 1 keeps the seasonal event from claiming the icon, so an unclaimed icon speaks for the
  // shop alone.
  LoadIsland({{"levels", 1}});
  Pass(1.5);
  EXPECT_FALSE(Shop()->IsActive());
  EXPECT_FALSE(EventIconManager::instance()->IsCanShowIcon());
  EXPECT_TRUE(Logged("this object:2999 type is not equals Eventshop"));
}

TEST_F(EventShop, MatchesTheStoredPicture) {
  std::ifstream in(AssetsRoot() / "dataJSON/game.json");
  // Replaces the test's configuration before the island loads, so the picture shows the game's own
  // offers and texts.
  eng::Resources::AddText("dataJSON/game", std::string(std::istreambuf_iterator<char>(in), {}));
  Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  LoadIsland({{"levels", 1}});
  SetHeld(2023, 25);
  SetHeld(2996, 1);
  Shop()->OpenWindow();
  // Lets the window run for a while after opening, so the frame is not taken at its first moment.
  RunSeconds(0.7);
  ExpectFrameMatchesGolden("event_shop", 720, 1280);
}

}  // namespace
}  // namespace sky::test
