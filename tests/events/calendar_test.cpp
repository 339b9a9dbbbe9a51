// The gift calendar: which days a month shows as free, buyable, numbered or opened by the server
// date, which months the player may step to, the year turn's clearing, the month reward, buying
// with and without a gem, a day the configuration lacks, and the saved records.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "events/calendar_window_controller.h"
#include "events/everyday_bonus.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/bundle_pictures.h"
#include "support/engine_fixture.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "engine/templates.h"
#include "ui/click_tip_on_collider.h"
#include "ui/interface_manager.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"
#include "support/past_tutorial.h"

namespace sky {
// Declared in namespace sky, outside the unnamed namespace below; inside it, the same line would
// declare a different function.
void RegisterEventComponents();
}

namespace sky::test {
namespace {
namespace json = boost::json;

// Seconds in a day, as server time is counted in seconds.
constexpr std::int64_t kCalDay = 86400;
// Item ids, which must match the keys of the storage section in CalendarConfig.
constexpr int kCalGems = 5, kCalCoins = 3;

// Noon UTC of a date.
std::int64_t CalNoon(int y, unsigned m, unsigned d) {
  using namespace std::chrono;
  // sys_days counts whole days since the Unix epoch. Noon lies twelve hours from either midnight,
  // so a few seconds of running clock cannot change the date under a test.
  return sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count() * kCalDay + 12 * 3600;
}

// Every month's day D gives D coins; the month reward of month M is item 900 + M. March lacks day 20.
std::string CalendarConfig() {
  json::object storage = {
      {"2", {{"type", "Material"}, {"mtype", "3"}, {"title", "Energy"}, {"preview", "energy"}}},
      {"3", {{"type", "Material"}, {"mtype", "3"}, {"title", "Coins"}, {"preview", "coins"}}},
      {"4", {{"type", "Material"}, {"mtype", "3"}}},
      {"5", {{"type", "Material"}, {"mtype", "3"}, {"title", "Gems"}, {"preview", "gems"}}},
      {"164", {{"type", "Material"}, {"mtype", "3"}}}};
  json::object calendar;
  for (int m = 1; m <= 12; ++m) {
    // Reward ids run from 901 to 912, so a test can tell from the id alone which month has paid:
    // 902 is February's.
    storage[std::to_string(900 + m)] = {{"type", "Material"}, {"mtype", "4"}, {"title", "Shell " + std::to_string(m)},
                                        {"preview", "spiral_shell"}};
    json::object items;
    // Every month gets 31 entries, even the short ones, so the number of days shown has to come
    // from the calendar date and not from this list.
    for (int d = 1; d <= 31; ++d)
      if (!(m == 3 && d == 20)) items[std::to_string(d)] = json::object{{"3", std::to_string(d)}};
    calendar[std::to_string(m)] = {{"title", "Month " + std::to_string(m)}, {"reward", std::to_string(900 + m)},
                                   {"items", std::move(items)}};
  }
  // The calendar needs only the first two sections; the others are kept to a bare minimum.
  json::object config = {{"storage", std::move(storage)}, {"calendar", std::move(calendar)},
                         {"levels", json::array{json::object{{"experience", 0}}, json::object{{"experience", 100}}}},
                         {"crafting", json::object{}}, {"ach", json::object{}}};
  return json::serialize(config);
}

// What a day tile shows.
enum class DayTile { Hidden, Free, Buy, Number };

// The tile itself is checked first, because activeSelf tells only about an object's own switch:
// the controls inside a hidden tile may still be on. What has neither control on counts as a plain
// number.
DayTile DayTileOf(const CalendarItem* item) {
  if (!item->gameObject()->activeSelf()) return DayTile::Hidden;
  if (item->getTodayControl->activeSelf()) return DayTile::Free;
  if (item->buyControl->activeSelf()) return DayTile::Buy;
  return DayTile::Number;
}

// The letters stand in the order of the DayTile values, Hidden, Free, Buy, Number; reordering the
// enum means reordering them.
char DayLetter(DayTile t) { return "-fbn"[int(t)]; }

class CalendarTest : public EngineTest {
 protected:
  // The store in memory keeps saved values away from the machine's real ones. The components are
  // registered here because the scene's window is built from a template that names them.
  void SetUp() override {
    EngineTest::SetUp();
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    Lang::SetTable({{"flash:1466069705713", "Month"}}, "en");
    RegisterWidgetKitComponents();
    RegisterEventComponents();
    RegisterWindowComponents();
    eng::ComponentTypes::Register<ClickTipOnCollider>();
  }

  // The island scene at NOW with the saved calendar records GIFTS and REWARDS (none when null).
  void Load(std::int64_t now, const json::value* gifts = nullptr, const json::value* rewards = nullptr) {
    // Configuration, saved user and server time must all be in place before LoadScene, since the
    // scene's components read them as they start. That is also why a new date or record needs a
    // new Load.
    eng::Resources::AddText("dataJSON/game", CalendarConfig());
    json::value doc = PastTutorialUser();
    // Both records are taken out first, so a null argument means that the save has no such key,
    // which differs from an empty list.
    doc.as_object().erase("calendarGifts");
    doc.as_object().erase("collectedReward");
    if (gifts) doc.as_object()["calendarGifts"] = *gifts;
    if (rewards) doc.as_object()["collectedReward"] = *rewards;
    eng::Prefs::SetString("User", eng::json::serialize(doc));
    eng::SceneManager::Register("81", [](eng::Scene&) {
      AddGamePictures();
      eng::GameObject::Create("App")->AddComponent<App>();
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
      eng::GameObject::Create("EverydayBonusManager")->AddComponent<EverydayBonusManager>();
      auto* root = eng::ui::Root::Create();
      auto* button = eng::ui::AddChild(root->gameObject(), "CalendarButton");
      eng::ui::AddChild(button, "Shine")->SetActive(true);
      eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
      auto* windows = eng::GameObject::Create("WindowManager");
      // The object is off while the registry's fields are filled in and goes on afterwards, so
      // that the registry finds its root and its list of windows when it starts.
      windows->SetActive(false);
      auto* registry = windows->AddComponent<WindowManager>();
      registry->rootToParent = root->gameObject();
      registry->windowsPrefabs = {"CalendarWindowController"};
      windows->SetActive(true);
    });
    UnixTime::instance()->serverTime = now;
    eng::SceneManager::LoadScene("81");
    RunFrames(3);
    stock = Stock::instance();
    // High enough that no gift in these tests is cut by the stock's limit.
    stock->limit = 100000;
    controller = CalendarWindowController::instance();
    // An ASSERT in a helper leaves only the helper. Tests therefore wrap Load and Open in
    // ASSERT_NO_FATAL_FAILURE, or they would go on with null pointers.
    ASSERT_NE(controller, nullptr) << "the registry makes the controller at the scene's start";
    view = controller->calendarView;
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->children.size(), 31u) << "the template holds 31 tiles";
  }

  // The HUD's calendar button, and the 0.1 s before the month shows.
  void Open() {
    controller->StartInit();
    // RunSeconds goes well past the delay, so the month is on show when the check comes.
    RunSeconds(0.7);
    ASSERT_TRUE(view->isShown());
  }

  // The month's tiles, one letter a day: - hidden, f free, b buy, n number.
  std::string Tiles() const {
    std::string out;
    for (const CalendarItem* item : view->children) out += DayLetter(DayTileOf(item));
    return out;
  }
  // Tiles are in day order, so day 1 is at index 0. at() throws for a day outside 1 to 31 instead
  // of reading past the end.
  CalendarItem* TileOf(int day) const { return view->children.at(std::size_t(day - 1)); }
  void TapFree(int day) {
    // Goes through a real tap on the button, so the tests also cover that the button is there to
    // be hit. The frames after it let the tap take effect.
    TapWidget(TileOf(day)->buttonGetToday);
    RunFrames(2);
  }
  void TapBuy(int day) {
    TapWidget(TileOf(day)->buttonBuy);
    RunFrames(2);
  }
  void Prev() {
    TapWidget(view->buttonPrevMonth);
    RunFrames(2);
  }
  void Next() {
    TapWidget(view->buttonNextMonth);
    RunFrames(2);
  }
  bool ShineOn() const {
    eng::GameObject* shine = nullptr;
    eng::ForEachObject([&](eng::GameObject& go) { if (go.name() == "Shine") shine = &go; }, true);
    // Gives false when the object is off and also when there is none.
    return shine && shine->activeSelf();
  }

  Stock* stock = nullptr;
  CalendarWindowController* controller = nullptr;
  CalendarWindowView* view = nullptr;
};

// Builds a saved record in the game's own form: keys "1" to "12", each with a list. Months that
// are not named get an empty list, so the record is always complete.
json::value OpenedDays(std::initializer_list<std::pair<int, std::vector<int>>> months) {
  json::object o;
  for (int m = 1; m <= 12; ++m) o[std::to_string(m)] = json::array();
  for (const auto& [m, days] : months) {
    json::array list;
    for (int d : days) list.emplace_back(d);
    o[std::to_string(m)] = std::move(list);
  }
  return o;
}

std::string Days(char c, int n) { return std::string(std::size_t(n), c); }

TEST_F(CalendarTest, AMonthShowsItsDaysByTheServerDateAndOnlyItsNeighboursCanBeShown) {
  struct Step {
    const char* name;
    int month;                 // expected month shown
    std::string tiles;         // 31 letters
    bool prevButton, nextButton;
  };
  const struct Case {
    const char* name;
    std::int64_t now;
    json::value gifts;
    // The moves from the current month and what each shows.
    std::vector<std::pair<char, Step>> steps;
  } cases[] = {
      {"15 March: earlier days buy, today free, later numbered; February back, April ahead",
       CalNoon(2027, 3, 15),
       OpenedDays({{3, {3, 4}}, {2, {1, 28}}}),
       {{'=', {"March", 3, "bb--" + Days('b', 10) + "f" + Days('n', 16), true, true}},
        {'<', {"February", 2, "-" + Days('b', 26) + "----", false, true}},
        {'<', {"not January", 2, "-" + Days('b', 26) + "----", false, true}},
        {'>', {"March again", 3, "bb--" + Days('b', 10) + "f" + Days('n', 16), true, true}},
        {'>', {"April", 4, Days('n', 30) + "-", true, false}},
        {'>', {"not May", 4, Days('n', 30) + "-", true, false}}}},
      {"10 January: December back with its missed days, February ahead numbered, not March",
       CalNoon(2027, 1, 10),
       OpenedDays({{12, {1, 2, 31}}, {1, {9}}}),
       {{'=', {"January", 1, Days('b', 8) + "-f" + Days('n', 21), true, true}},
        {'<', {"December", 12, "--" + Days('b', 28) + "-", false, true}},
        {'>', {"January again", 1, Days('b', 8) + "-f" + Days('n', 21), true, true}},
        {'>', {"February", 2, Days('n', 28) + "---", true, false}},
        {'>', {"not March", 2, Days('n', 28) + "---", true, false}}}},
      {"2 December: January ahead across the year turn shows numbers only",
       CalNoon(2027, 12, 2),
       OpenedDays({{12, {1}}}),
       {{'=', {"December", 12, "-f" + Days('n', 29), true, true}},
        {'>', {"January", 1, Days('n', 31), true, false}},
        {'<', {"December again", 12, "-f" + Days('n', 29), true, true}},
        {'<', {"November", 11, Days('b', 30) + "-", false, true}}}},
  };
  // How a tile string reads, for 15 March: "bb--" is days 1 and 2 to buy and 3 and 4 opened; ten b
  // are days 5 to 14, f is the 15th and sixteen n are days 16 to 31. In February day 1 and day 28
  // are opened and hidden, and so are 29 to 31, which do not exist: 1 + 26 + 4 = 31.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Load(c.now, &c.gifts));
    ASSERT_NO_FATAL_FAILURE(Open());
    for (const auto& [move, step] : c.steps) {
      SCOPED_TRACE(step.name);
      // A '=' makes neither move and checks the month as the window opens. The "not ..." steps tap
      // where the button would be and expect the month to stay.
      if (move == '<') Prev();
      if (move == '>') Next();
      EXPECT_EQ(controller->currentMonth, step.month);
      // The caption and the month's title lose their blanks; the colon keeps one after it.
      EXPECT_EQ(view->monthName->text(), "Month: Month" + std::to_string(step.month));
      // The whole string is compared, so a wrong state on a single day fails, and the position of
      // the difference is the day.
      EXPECT_EQ(Tiles(), step.tiles);
      // A hidden month button cannot be tapped: the step after it shows the same month.
      EXPECT_EQ(view->buttonPrevMonth->activeSelf(), step.prevButton);
      EXPECT_EQ(view->buttonNextMonth->activeSelf(), step.nextButton);
    }
  }
}

TEST_F(CalendarTest, TheYearTurnClearsTheMonthsAheadAndKeepsDecemberAndJanuaryAroundIt) {
  json::value everything = OpenedDays({{1, {1}}, {2, {1}}, {3, {1}}, {4, {1}}, {5, {1}}, {6, {1}}, {7, {1}}, {8, {1}},
                                  {9, {1}}, {10, {1}}, {11, {1}}, {12, {1}}});
  json::value allRewards = json::array{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Months after the current one belong to last year and are cleared. December is spared in
  // January and February, when it is still recent. January is cleared from March to November,
  // ready to be shown ahead in December, and December itself clears nothing.
  const struct Case {
    const char* name;
    std::int64_t now;
    std::vector<int> kept;  // months whose day 1 and reward remain
  } cases[] = {
      {"January keeps itself and December", CalNoon(2027, 1, 10), {1, 12}},
      {"February keeps January, itself and December", CalNoon(2027, 2, 10), {1, 2, 12}},
      {"March clears January and December", CalNoon(2027, 3, 15), {2, 3}},
      {"November keeps the year so far", CalNoon(2027, 11, 1), {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"December keeps everything", CalNoon(2027, 12, 1), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading alone does the clearing; the window is never opened here.
    ASSERT_NO_FATAL_FAILURE(Load(c.now, &everything, &allRewards));
    std::vector<int> withDays, rewarded;
    for (const auto& [month, days] : CalendarWindowController::openedMonth)
      if (!days.empty()) withDays.push_back(month);
    for (int m : CalendarWindowController::collectedMonthReward) rewarded.push_back(m);
    // Rewards come in the order they were collected, so they are sorted for the comparison. The
    // months are not, which relies on openedMonth going through its keys in ascending order.
    std::sort(rewarded.begin(), rewarded.end());
    EXPECT_EQ(withDays, c.kept);
    EXPECT_EQ(rewarded, c.kept);
    // A cleared month keeps its key with an empty list, so later code finds a list for each month.
    EXPECT_EQ(CalendarWindowController::openedMonth.size(), 12u) << "every month keeps its list";
  }
}

TEST_F(CalendarTest, TheDaysCounterCountsFebruaryByTheServersYear) {
  const struct Case {
    const char* name;
    std::int64_t now;
    const char* counter;
    int tiles;
  } cases[] = {
      {"a common year", CalNoon(2027, 2, 10), "2/28", 28},
      {"a leap year", CalNoon(2028, 2, 10), "2/29", 29},
      {"a century that is not a leap year", CalNoon(2100, 2, 10), "2/28", 28},
  };
  // The counter reads opened days / days in the month. 2100 divides by 100 but not by 400, so its
  // February has 28 days, where a plain "every fourth year" would give 29.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::value gifts = OpenedDays({{2, {1, 2}}});
    ASSERT_NO_FATAL_FAILURE(Load(c.now, &gifts));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(view->daysCount->text(), c.counter);
    const std::string tiles = Tiles();
    // The two opened days are hidden like the days that do not exist, so they are added back: 26
    // tiles on show + 2 = 28 in a common year.
    EXPECT_EQ(int(std::count_if(tiles.begin(), tiles.end(), [](char t) { return t != '-'; })) + 2, c.tiles);
  }
}

TEST_F(CalendarTest, TodaysGiftIsFreeAndSwitchesTheShineOffWhileABoughtDayCostsAGemAndReportsIt) {
  const std::int64_t now = CalNoon(2027, 3, 15);
  ASSERT_NO_FATAL_FAILURE(Load(now));
  EXPECT_TRUE(ShineOn());
  ASSERT_NO_FATAL_FAILURE(Open());
  // Two gems, so that the free gift and the bought one can be told apart: the first must leave 2,
  // the second 1.
  stock->SetStockValue(kCalGems, 2);
  const int coins = stock->GetMaterialCount(kCalCoins);

  TapFree(15);
  EXPECT_EQ(stock->GetMaterialCount(kCalCoins), coins + 15) << "day 15's gift";
  EXPECT_EQ(stock->GetMaterialCount(kCalGems), 2) << "free";
  EXPECT_EQ(DayTileOf(TileOf(15)), DayTile::Hidden);
  EXPECT_FALSE(ShineOn()) << "today's gift turns the shine off";
  // now - now % day is the midnight before, and one day more is the next one. For noon on the 15th
  // that is 00:00 UTC on the 16th.
  EXPECT_EQ(eng::Prefs::GetInt("timeForCalendarShine"), int(now - now % kCalDay + kCalDay)) << "until the next midnight";
  EXPECT_EQ(view->daysCount->text(), "1/31");

  // The shine is turned on again by hand and its saved time cleared, so the checks after the
  // purchase show that buying touches neither of them.
  eng::Prefs::SetInt("timeForCalendarShine", 0);
  EverydayBonusManager::instance()->SetCalendarShineEnabled(true);
  TapBuy(4);
  // The purchase gives the gift of the day bought, 4 coins, on top of the 15 from before.
  EXPECT_EQ(stock->GetMaterialCount(kCalCoins), coins + 15 + 4);
  EXPECT_EQ(stock->GetMaterialCount(kCalGems), 1) << "one gem";
  EXPECT_EQ(DayTileOf(TileOf(4)), DayTile::Hidden);
  EXPECT_TRUE(ShineOn()) << "a bought day leaves the shine";
  EXPECT_EQ(eng::Prefs::GetInt("timeForCalendarShine"), 0);
  const StatisticsCollector* stats = StatisticsCollector::instance();
  EXPECT_EQ(stats->Counter(StatisticsCollector::SectionKey(StatisticType::Action), {"Calendar", "buy", "5"}), 1);
  // Days are kept in the order they were opened, not sorted.
  EXPECT_EQ(CalendarWindowController::openedMonth[3], (std::vector<int>{15, 4}));
}

TEST_F(CalendarTest, AnOpenedDayOrADayWithoutAGiftChangesNothing) {
  json::value gifts = OpenedDays({{3, {4, 15}}});
  // On the 25th, days 4, 15 and 20 are all in the past, so none of the three is refused for lying
  // ahead.
  ASSERT_NO_FATAL_FAILURE(Load(CalNoon(2027, 3, 25), &gifts));
  ASSERT_NO_FATAL_FAILURE(Open());
  // With three gems in stock, a refusal cannot come from a lack of gems.
  stock->SetStockValue(kCalGems, 3);
  const int coins = stock->GetMaterialCount(kCalCoins);
  const struct Case {
    const char* name;
    bool buy;
    int day;
  } cases[] = {
      {"a buy for an opened day", true, 4},
      {"a collect for an opened day", false, 15},
      {"a buy for a day the configuration lacks", true, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The controller is called directly, because an opened day has no visible tile to tap. The
    // checks must hold there, whatever the buttons show.
    if (c.buy) controller->TryBuySelected(c.day);
    else controller->TryCollectSelected(c.day);
    EXPECT_EQ(stock->GetMaterialCount(kCalCoins), coins);
    EXPECT_EQ(stock->GetMaterialCount(kCalGems), 3);
    EXPECT_EQ(CalendarWindowController::openedMonth[3], (std::vector<int>{4, 15}));
  }
  // The configuration leaves out 20 March, and a purchase there must report it and keep the gem.
  EXPECT_TRUE(Logged("no gift for day 20 of month 3"));
}

TEST_F(CalendarTest, BuyingWithoutAGemOpensTheBankOnItsGemsAndLeavesTheTile) {
  ASSERT_NO_FATAL_FAILURE(Load(CalNoon(2027, 3, 15)));
  ASSERT_NO_FATAL_FAILURE(Open());
  stock->SetStockValue(kCalGems, 0);
  // The count of openings is shared by all tests, so it is cleared to make the 1 below this tap's
  // own.
  BankWindowSpecial::ForgetOpenings();
  TapBuy(3);
  EXPECT_EQ(BankWindowSpecial::instance()->opened, 1);
  EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "Gems");
  EXPECT_EQ(DayTileOf(TileOf(3)), DayTile::Buy) << "the tile is as it was";
  // A purchase that fails must not record the day, or the tile would be lost without its gift.
  EXPECT_TRUE(CalendarWindowController::openedMonth[3].empty());
}

TEST_F(CalendarTest, AFullMonthPaysItsRewardOnceAndTheTickStaysAfterReopening) {
  std::vector<int> all;
  for (int d = 1; d <= 28; ++d) all.push_back(d);
  json::value gifts = OpenedDays({{2, all}});
  ASSERT_NO_FATAL_FAILURE(Load(CalNoon(2027, 3, 15), &gifts));
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_FALSE(view->buttonCollectReward->activeSelf()) << "March is not full";
  // The full month is February, so the window has to step back from March to reach it.
  Prev();
  ASSERT_EQ(controller->currentMonth, 2);
  EXPECT_EQ(view->daysCount->text(), "28/28");
  EXPECT_TRUE(view->buttonCollectReward->activeSelf());
  EXPECT_FALSE(view->tick->activeSelf());
  EXPECT_EQ(view->rewardItemName->text(), "Shell 2");
  TapWidget(view->buttonCollectReward);
  RunFrames(2);
  // 902 is 900 + 2, the reward of the month shown and not of the current month.
  EXPECT_EQ(stock->GetMaterialCount(902), 1);
  EXPECT_FALSE(view->buttonCollectReward->activeSelf());
  EXPECT_TRUE(view->tick->activeSelf());
  // The button is hidden by now, so the call goes past it: the controller itself must know that
  // the month has been paid.
  controller->GetReward();
  EXPECT_EQ(stock->GetMaterialCount(902), 1) << "once a month";

  view->CloseWindow();
  EXPECT_FALSE(view->isShown());
  ASSERT_NO_FATAL_FAILURE(Open());
  // The month shown lives in the controller and outlasts closing the window, so Open does not
  // return to the current month.
  EXPECT_EQ(controller->currentMonth, 2) << "it reopens on the month shown last";
  EXPECT_TRUE(view->tick->activeSelf());
  EXPECT_FALSE(view->buttonCollectReward->activeSelf());
}

TEST_F(CalendarTest, ADamagedMonthCountsEachOfItsDaysOnceAndNoOther) {
  // Three damaged lists, each with at least 28 entries: 28 times day 1, 27 real days with 5
  // impossible ones, and 56 entries with each day twice. Counting entries instead of different
  // valid days would pay for all three.
  std::vector<int> dayOneOnly(28, 1), allBesideOthers, allRepeated;
  for (int d = 1; d <= 28; ++d) allRepeated.insert(allRepeated.end(), {d, d});
  for (int d = 1; d <= 27; ++d) allBesideOthers.push_back(d);
  allBesideOthers.insert(allBesideOthers.end(), {0, -3, 29, 31, 2147483647});
  const struct Case {
    const char* name;
    std::vector<int> february;
    const char* counter;
    bool pays;
  } cases[] = {
      {"28 copies of day 1", dayOneOnly, "1/28", false},
      {"27 days and days February does not have", allBesideOthers, "27/28", false},
      {"every day twice", allRepeated, "28/28", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::value gifts = OpenedDays({{2, c.february}});
    ASSERT_NO_FATAL_FAILURE(Load(CalNoon(2027, 3, 15), &gifts));
    ASSERT_NO_FATAL_FAILURE(Open());
    Prev();
    ASSERT_EQ(controller->currentMonth, 2);
    EXPECT_EQ(view->daysCount->text(), c.counter);
    EXPECT_EQ(view->buttonCollectReward->activeSelf(), c.pays);
    // GetReward is called even when its button is hidden, so the controller has to refuse by its
    // own count.
    controller->GetReward();
    EXPECT_EQ(stock->GetMaterialCount(902), c.pays ? 1 : 0);
    // Repeats and impossible days are left out only while counting; the list itself is not tidied.
    EXPECT_EQ(CalendarWindowController::openedMonth[2], c.february) << "the record itself stays as it came";
  }
}

TEST_F(CalendarTest, TheRecordsSurviveASaveAndTheNextScene) {
  ASSERT_NO_FATAL_FAILURE(Load(CalNoon(2027, 3, 15)));
  EXPECT_EQ(CalendarWindowController::openedMonth.size(), 12u) << "a first start lists every configured month";
  ASSERT_NO_FATAL_FAILURE(Open());
  stock->SetStockValue(kCalGems, 5);
  TapFree(15);
  TapBuy(2);
  // The reward is entered by hand, since February is not full here and could not pay it.
  CalendarWindowController::collectedMonthReward.push_back(2);
  // Both values are copied out, so they stay as they are when the next Load fills the shared
  // records again.
  const json::value gifts = *CalendarWindowController::GetCalendarDataToSave();
  const json::value rewards = *CalendarWindowController::GetRewardDataToSave();
  EXPECT_EQ(gifts.at("3"), (json::array{15, 2}));
  EXPECT_EQ(gifts.at("4"), json::array());
  EXPECT_EQ(rewards, (json::array{2}));

  UserController::instance()->SaveUserData();
  // One day later, with the saved values handed in as the records: the 15th must still be opened
  // and the 16th becomes today.
  ASSERT_NO_FATAL_FAILURE(Load(CalNoon(2027, 3, 16), &gifts, &rewards));
  EXPECT_EQ(CalendarWindowController::openedMonth[3], (std::vector<int>{15, 2}));
  EXPECT_EQ(CalendarWindowController::collectedMonthReward, (std::vector<int>{2}));
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(DayTileOf(TileOf(15)), DayTile::Hidden);
  EXPECT_EQ(DayTileOf(TileOf(16)), DayTile::Free) << "the next day's gift";
}

TEST_F(CalendarTest, ABrokenSavedRecordIsReadAsFarAsItGoes) {
  // Month 3 has a number, a number as text, a word and a whole number written as 5.0; all but the
  // word are read. A key that is no number and a month whose value is no list give no days.
  json::value gifts = json::parse(R"({"3": [1, "2", "x", 5.0], "April": [1], "5": 7})");
  json::value rewards = json::parse(R"([2, "3", null])");
  // In June, months 3 and 5 are in the past of the same year, so the clearing at the year turn
  // leaves them alone and any missing day is due to the reading.
  ASSERT_NO_FATAL_FAILURE(Load(CalNoon(2027, 6, 15), &gifts, &rewards));
  EXPECT_EQ(CalendarWindowController::openedMonth[3], (std::vector<int>{1, 2, 5}));
  EXPECT_TRUE(CalendarWindowController::openedMonth[5].empty());
  EXPECT_EQ(CalendarWindowController::collectedMonthReward, (std::vector<int>{2, 3}));
  EXPECT_TRUE(Logged("not a number"));
}

TEST_F(CalendarTest, MidMonthMatchesTheStoredPicture) {
  // The picture needs the real texts, so the full English table takes the place of the single
  // entry from SetUp, and it does so before the scene builds its labels.
  Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  // The opened days leave gaps among the earlier ones, so hidden, buyable, free and numbered tiles
  // all appear in one picture.
  json::value gifts = OpenedDays({{3, {1, 2, 5, 8, 9, 10, 12}}});
  ASSERT_NO_FATAL_FAILURE(Load(CalNoon(2027, 3, 15), &gifts));
  ASSERT_NO_FATAL_FAILURE(Open());
  ExpectFrameMatchesGolden("calendar_mid_month", 720, 1280);
}

}  // namespace
}  // namespace sky::test
