// The daily login bonus: which day of the chain a return offers (by the UTC days of the server
// clock), the wait before its window opens, taking it, the tutorial holding it back, the calendar
// button's shine, and the New Year greeting.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "core/app.h"
#include "core/lang.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "events/everyday_bonus.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/bundle_pictures.h"
#include "support/engine_fixture.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"
#include "support/past_tutorial.h"

namespace sky {
// Declared by hand for SetUp, which calls it with the two other Register functions before any
// scene is loaded.
void RegisterEventComponents();
}

namespace sky::test {
namespace {

// The array counts from 0 and the day numbers from 1, so day 3 is entry 2, {"2": "10"}: ten of
// Energy. Counts stand both as strings and, for day 4, as the plain number 200; the tile test
// expects "+200" there, so both forms must be read.
constexpr const char* kBonusConfig = R"({"storage": {
  "2": {"type": "Material", "mtype": "3", "title": "Energy", "preview": "energy"},
  "3": {"type": "Material", "mtype": "3", "title": "Coins", "preview": "coins"},
  "4": {"type": "Material", "mtype": "3"}, "5": {"type": "Material", "mtype": "3", "title": "Gems", "preview": "gems"},
  "164": {"type": "Material", "mtype": "3"}},
  "daylibonus": [{"bonus": {"3": "50"}}, {"bonus": {"3": "100"}}, {"bonus": {"2": "10"}}, {"bonus": {"3": 200}},
                 {"bonus": {"5": "3"}}],
  "levels": [{"experience": 0}, {"experience": 100}], "crafting": {}, "ach": {}})";

constexpr std::int64_t kDay = 86400;
// Midnight UTC of a day D.
constexpr std::int64_t kMidnight = 1'799'971'200;  // 2027-01-15 00:00:00 UTC
// The tests treat kMidnight + kDay as the next UTC midnight, which holds only while kMidnight is a
// whole number of days: 1799971200 / 86400 = 20833.
static_assert(kMidnight % kDay == 0);

// A test writes its Prefs keys first, then calls Load, then lets time run. The stock pointer is
// null until Load has run.
class EverydayBonusTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fresh store in memory drops the keys of the previous test, or of the previous table row
    // when a test calls SetUp itself.
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    // With an empty table the labels show their text keys, and the tests compare against those
    // keys.
    Lang::SetTable({}, "en");
    RegisterWidgetKitComponents();
    RegisterEventComponents();
    RegisterWindowComponents();
  }

  // The island scene at NOW: the player state (TUTORIAL its phase), the HUD's calendar button with
  // its shine, the bonus manager and the window registry.
  void Load(std::int64_t now, int tutorial = -1) {
    // Taken from the member, so a test can replace the configuration before it calls Load.
    eng::Resources::AddText("dataJSON/game", config);
    boost::json::value doc = PastTutorialUser();
    // -1 stands for a finished tutorial; the tutorial test passes 3 to have it still running.
    doc.as_object()["tPhase"] = tutorial;
    eng::Prefs::SetString("User", eng::json::serialize(doc));
    eng::SceneManager::Register("81", [](eng::Scene&) {
      AddGamePictures();
      eng::GameObject::Create("App")->AddComponent<App>();
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
      eng::GameObject::Create("EverydayBonusManager")->AddComponent<EverydayBonusManager>();
      auto* root = eng::ui::Root::Create();
      auto* button = eng::ui::AddChild(root->gameObject(), "CalendarButton");
      // It starts switched off, so a lit shine can only come from the code under test.
      eng::ui::AddChild(button, "Shine")->SetActive(false);
      eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
      auto* windows = eng::GameObject::Create("WindowManager");
      // The object stays inactive until the root and the prefab names are set, so that the
      // registry doesn't wake up with empty fields.
      windows->SetActive(false);
      auto* registry = windows->AddComponent<WindowManager>();
      registry->rootToParent = root->gameObject();
      registry->windowsPrefabs = {"EverydayBonusWindow", "NewYear_Congratulations", "SimpleWindow"};
      windows->SetActive(true);
    });
    // Set before the scene loads, because the bonus and the shine are judged by this time as soon
    // as the scene starts.
    UnixTime::instance()->serverTime = now;
    eng::SceneManager::LoadScene("81");
    RunFrames(2);
    stock = Stock::instance();
    // High enough that a storage limit can't cut a bonus short and upset the counts.
    stock->limit = 100000;
  }

  EverydayBonusWindow* Window() const { return EverydayBonusWindow::instance(); }
  // Also false when no window instance exists, so tests may ask before anything has opened. Other
  // uses of Window() need a window that is there.
  bool Shown() const { return Window() && Window()->isShown(); }
  // A scene without a Shine object reads as off, the same as an inactive one. If several objects
  // bore the name, the last one visited would decide.
  bool ShineOn() const {
    eng::GameObject* shine = nullptr;
    eng::ForEachObject([&](eng::GameObject& go) { if (go.name() == "Shine") shine = &go; }, true);
    return shine && shine->activeSelf();
  }
  // The window's button, pressed through the pointer stream.
  void Take() {
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    eng::GameObject* button = Window()->takeButton;
    ASSERT_TRUE(button);
    TapWidget(button);
    RunFrames(2);
  }

  std::string config = kBonusConfig;
  Stock* stock = nullptr;
};

// The stored checkpoint C is the first second at which the stored day may be taken. Before C
// nothing is offered, from C to C + 86400 inclusive the stored day is, and later the chain
// restarts at day 1. So day 4 is still offered at exactly C + 86400 and lost one second later. A
// stored number outside 1 to 5, such as 6 or -2, also gives day 1.
TEST_F(EverydayBonusTest, AReturnOffersTheDayOfTheChainThatTheUtcDaysGive) {
  const struct Case {
    const char* name;
    bool stored;  // the keys exist
    int dayNumber;
    std::int64_t checkpoint;
    std::int64_t now;
    int offered;  // 0: none
  } cases[] = {
      {"the first start", false, 0, 0, kMidnight + 10 * 3600, 1},
      {"taken late yesterday, back this morning", true, 2, kMidnight, kMidnight + 10 * 3600, 2},
      {"back at the checkpoint itself", true, 3, kMidnight, kMidnight, 3},
      {"taken today already", true, 3, kMidnight + kDay, kMidnight + 23 * 3600, 0},
      {"a whole day after the checkpoint", true, 4, kMidnight, kMidnight + kDay, 4},
      {"more than a day after the checkpoint", true, 4, kMidnight, kMidnight + kDay + 1, 1},
      {"after day 5", true, 6, kMidnight, kMidnight + 3600, 1},
      {"a day number below the chain", true, -2, kMidnight, kMidnight + 3600, 1},
      {"day 5", true, 5, kMidnight, kMidnight + 3600, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored) {
      eng::Prefs::SetInt("dayNumber", c.dayNumber);
      // Prefs holds an int here; the times used, about 1.8 billion, fit below its limit of
      // 2147483647.
      eng::Prefs::SetInt("timeChecpoint", int(c.checkpoint));
    }
    Load(c.now);
    // Longer than the two-second wait, so a window still missing now means that no bonus was
    // offered.
    RunSeconds(2.5);
    EXPECT_EQ(Shown(), c.offered != 0);
    if (c.offered) EXPECT_EQ(Window()->dayNumber, c.offered);
    // Run by hand so that each row starts from an empty store. The SetUp after the last row is
    // matched by the TearDown that the framework calls itself.
    TearDown();
    SetUp();
  }
}

TEST_F(EverydayBonusTest, TheWindowWaitsTwoSecondsAndThenForEveryOtherWindow) {
  Load(kMidnight + 3600);
  RunSeconds(1.5);
  EXPECT_FALSE(Shown()) << "not before two seconds";
  // The other window opens at 1.5 seconds, before the wait is over, and stays until 6.5. The bonus
  // must then appear within 1.1 seconds of its closing, without a new two-second wait.
  SimpleWindow* other = WindowManager::instance()->simpleWindow();
  other->gameObject()->SetActive(true);
  other->Initialization("t", "m", "", false, "");
  RunSeconds(5);
  EXPECT_FALSE(Shown()) << "not over another window";
  other->CloseWindow();
  RunSeconds(1.1);
  EXPECT_TRUE(Shown());
}

TEST_F(EverydayBonusTest, TakingTheBonusAddsItAndMovesTheChainToTheNextUtcMidnight) {
  const std::int64_t now = kMidnight + 23 * 3600;  // 23:00 of day D
  eng::Prefs::SetInt("dayNumber", 2);
  eng::Prefs::SetInt("timeChecpoint", int(kMidnight));
  Load(now);
  RunSeconds(2.5);
  ASSERT_TRUE(Shown());
  RunSeconds(1);  // the pop-in
  // Read just before the tap, so that only the bonus counts: day 2 is entry 1, 100 coins.
  const int coins = stock->GetMaterialCount(3);
  Take();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 100);
  EXPECT_EQ(eng::Prefs::GetInt("dayNumber"), 3);
  // The checkpoint goes to the next midnight, not 24 hours on: taken at 23:00, day 3 can be had
  // one hour later.
  EXPECT_EQ(eng::Prefs::GetInt("timeChecpoint"), int(kMidnight + kDay)) << "00:00 of day D+1";
}

TEST_F(EverydayBonusTest, ItsTilesShowTodaysGlowTheDayTextsAndTheChecksOfTheDaysGiven) {
  eng::Prefs::SetInt("dayNumber", 3);
  eng::Prefs::SetInt("timeChecpoint", int(kMidnight));
  Load(kMidnight + 3600);
  RunSeconds(2.5);
  ASSERT_TRUE(Shown());
  ASSERT_EQ(Window()->items.size(), 5u);
  for (const EverydayBonusItem* item : Window()->items) EXPECT_TRUE(item->sprite->gameObject()->activeSelf()) << "its good's picture";
  // Tiles below the current day carry the check, the current one glows and shows a fixed text in
  // place of its own description, and later ones have neither. With day 3 that means checks on
  // tiles 1 and 2 and the glow on tile 3.
  const struct Tile {
    const char* day;
    const char* title;
    const char* count;
    bool glow, check;
  } tiles[] = {
      {"daylibonus:0:description", "Coins", "+50", false, true},
      {"daylibonus:1:description", "Coins", "+100", false, true},
      {"flash:1382952380044", "Energy", "+10", true, false},
      {"daylibonus:3:description", "Coins", "+200", false, false},
      {"daylibonus:4:description", "Gems", "+3", false, false},
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("tile " + std::to_string(i + 1));
    const EverydayBonusItem* item = Window()->items[std::size_t(i)];
    EXPECT_EQ(item->itemNumber, i + 1);
    EXPECT_EQ(item->dayLabel->text(), tiles[i].day);
    EXPECT_EQ(item->titleLabel->text(), tiles[i].title);
    EXPECT_EQ(item->count->text(), tiles[i].count);
    EXPECT_EQ(item->glow->activeSelf(), tiles[i].glow);
    EXPECT_EQ(item->checkMark->activeSelf(), tiles[i].check);
  }
  EXPECT_EQ(Window()->takeMaterialSid, 2);
  EXPECT_EQ(Window()->takeMaterialCount, 10);
  // As a player reads it: the English texts.
  std::ifstream lang(AssetsRoot() / "bundles/lang/en.json");
  ASSERT_TRUE(Lang::SetTableFromJson(std::string(std::istreambuf_iterator<char>(lang), {}), "en"));
  // The labels were filled while the table was empty, so the window is set up again to take the
  // English texts before the picture is compared.
  Window()->Start();
  Window()->Init(3);
  RunSeconds(1);  // the pop-in ends
  ExpectFrameMatchesGolden("everyday_bonus_day3", 720, 1280);
}

TEST_F(EverydayBonusTest, WhileTheTutorialRunsNoBonusIsOfferedAndTheCheckpointMovesOn) {
  eng::Prefs::SetInt("timeChecpoint", int(kMidnight));
  // At 05:00 the stored checkpoint would allow a bonus; only the running tutorial holds it back.
  Load(kMidnight + 5 * 3600, 3);
  RunSeconds(4);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(eng::Prefs::GetInt("timeChecpoint"), int(kMidnight + kDay));
  // The next starts, the tutorial over: the day of the first start stays without a bonus, and none
  // was spent: the next UTC day offers the chain's first day.
  const struct Later {
    const char* name;
    std::int64_t now;
    int offered;
  } later[] = {{"a start later that day", kMidnight + 20 * 3600, 0}, {"the next day", kMidnight + kDay + 3600, 1}};
  for (const Later& l : later) {
    SCOPED_TRACE(l.name);
    // No TearDown between these loads: the checkpoint moved by the first start must survive. 20:00
    // lies before it and gives nothing; 01:00 of the next day lies one hour after it and gives day
    // 1.
    Load(l.now);
    RunSeconds(2.5);
    EXPECT_EQ(Shown(), l.offered != 0);
    if (l.offered) EXPECT_EQ(Window()->dayNumber, l.offered);
  }
}

TEST_F(EverydayBonusTest, ADayWithoutAnEntryOffersNothingAndTheChainGoesOn) {
  // Only two entries while the stored day is 4. The window still opens, with 0 as the item to
  // take, and taking it adds no coins but moves the day to 5.
  config = R"({"storage": {"3": {"type": "Material", "mtype": "3", "title": "Coins"}},
    "daylibonus": [{"bonus": {"3": "50"}}, {"bonus": {"3": "100"}}], "levels": [{"experience": 0}], "crafting": {}, "ach": {}})";
  eng::Prefs::SetInt("dayNumber", 4);
  eng::Prefs::SetInt("timeChecpoint", int(kMidnight));
  Load(kMidnight + 3600);
  // Covers the two-second wait and the pop-in, so that the button can be tapped.
  RunSeconds(3.5);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Window()->takeMaterialSid, 0);
  EXPECT_TRUE(Logged("has no bonus for day 4"));
  const int coins = stock->GetMaterialCount(3);
  Take();
  EXPECT_EQ(stock->GetMaterialCount(3), coins);
  EXPECT_EQ(eng::Prefs::GetInt("dayNumber"), 5);
}

// The shine has its own key, apart from the bonus checkpoint, and is on once the clock has reached
// the stored time. At 01:00 of day D both 0 and that day's midnight are past, while the next
// midnight is not.
TEST_F(EverydayBonusTest, TheCalendarShinesUntilTodaysGiftIsTaken) {
  const struct Case {
    const char* name;
    std::int64_t shineFrom;
    bool shines;
  } cases[] = {
      {"never taken", 0, true},
      {"taken yesterday", kMidnight, true},
      {"taken today", kMidnight + kDay, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Prefs::SetInt("timeForCalendarShine", int(c.shineFrom));
    Load(kMidnight + 3600);
    EXPECT_EQ(ShineOn(), c.shines);
    TearDown();
    SetUp();
  }
  // The last SetUp left an empty store, so this load has no shine key and the button shines.
  Load(kMidnight + 3600);
  ASSERT_TRUE(ShineOn());
  EverydayBonusManager::instance()->GetTodayDayRewardInCalendar();
  EXPECT_FALSE(ShineOn());
  EXPECT_EQ(eng::Prefs::GetInt("timeForCalendarShine"), int(kMidnight + kDay));
}

TEST_F(EverydayBonusTest, TheNewYearGreetingOpensOnlyOnTheFirstOfJanuary) {
  const struct Case {
    const char* name;
    std::int64_t now;
    bool opens;
  } cases[] = {
      {"1 January", 1'830'297'600 + 3600, true},       // 2028-01-01 01:00 UTC
      {"31 December", 1'830'297'600 - 3600, false},    // 2027-12-31 23:00 UTC
      {"2 January", 1'830'297'600 + kDay + 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Prefs::SetInt("timeChecpoint", int(c.now + kDay));  // no bonus in the way
    Load(c.now);
    EverydayBonusManager::instance()->Check_January_1st();
    RunSeconds(3.5);
    // The registry hands out the window even on days when it stays closed, so isShown is what
    // tells the cases apart.
    auto* w = WindowManager::instance()->GetTyped<NewYear_Congratulations>(NewYear_Congratulations::kTemplateName);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->isShown(), c.opens);
    if (c.opens) {
      EXPECT_EQ(w->titleLabel->text(), "flash:1479829348208");
      EXPECT_TRUE(w->loadedSprite) << "its picture";
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace sky::test
