// The construction window's rows and layouts for each kind of unit it serves (a building, a port
// with its ship, a tribute house, a timed event building), its scrolling past four rows, its
// counters, and the windows it stands over.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "support/help_searches.h"
#include "core/app.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/sprite.h"
#include "engine/ui/scroll_view.h"
#include "events/event_message_window.h"
#include "offers/purchase_window.h"
#include "progression/helper.h"
#include "save/user_controller.h"
#include "shop/action_universal_window.h"
#include "shop/construct_window.h"
#include "shop/construction_item.h"
#include "shop_fixture.h"
#include "stock/stock.h"
#include "stock/stock_window.h"
#include "support/golden.h"
#include "trade/port.h"
#include "ui/simple_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "workers/mining.h"
#include "workers/tribute.h"

namespace sky::test {
namespace {

// The shop's configuration with the units of these tests: 210 a tribute house, 211 a timed event
// building, 212 a building of five materials, 789 the port and 790 its ship.
std::string ConstructConfig() {
  // The text is spliced in front of other entries, hence the comma at its end. In "devel", "obj"
  // is keyed by stage from 1 while "req" is a list from 0: item 213 needs one of item 50 and 90
  // seconds for stage "1", then two and 600 seconds for stage "2".
  return ShopConfigWith(R"(
    "52": {"type": "Material", "title": "Glass", "order": "3", "price": {"5": "1"}},
    "53": {"type": "Material", "title": "Rope", "order": "4", "price": {"5": "1"}},
    "54": {"type": "Material", "title": "Paint", "order": "5", "price": {"5": "1"}},
    "210": {"type": "Tributehouse", "title": "Tavern", "description": "Pays coins every day",
            "devel": {"obj": {"1": {"2": 5, "3": 10, "164": 1, "50": 2}}, "req": [{"t": 60}], "rew": [{}, {}]}},
    "211": {"type": "Tributehouse", "title": "Fair tent", "description": "Only while the fair lasts",
            "tendAndroid": "1700100000",
            "devel": {"obj": {"1": {"50": 1}}, "req": [{"t": 60}], "rew": [{}, {}]}},
    "212": {"type": "Building", "title": "Workshop",
            "devel": {"obj": {"1": {"50": 1, "51": 1, "52": 1, "53": 1, "54": 1}}, "req": [{"t": 60}], "rew": [{}, {}]}},
    "213": {"type": "Building", "title": "Bakery",
            "devel": {"obj": {"1": {"50": 1}, "2": {"50": 2}}, "req": [{"t": 90}, {"t": 600}], "rew": [{}, {}, {}]}},
    "214": {"type": "Building", "title": "Shed", "devel": {"obj": {"1": {"50": 1}}, "req": [{"t": 0}], "rew": [{}, {}]}},
    "789": {"type": "Port", "title": "Port", "devel": {"obj": {"1": {"50": 1}}, "req": [{"t": 60}], "rew": [{}, {}]}},
    "790": {"type": "Ship", "title": "Ship", "devel": {"obj": {"1": {"50": 1}}, "req": [{"t": 60}], "rew": [{}, {}]}},)");
}

// Puts units on a loaded island, opens the construction window for them as a tap would and reads
// the result from the window's own fields. The action window and picture tests below build on the
// same helpers.
class ConstructWindowTest : public ShopTest {
 protected:
  ConstructWindowTest() : ShopTest(config_, true) {}
  void SetUp() override {
    ShopTest::SetUp();
    RegisterStockComponents();  // the stock window, which the window never shrinks
    LoadIsland();
    window = wm->GetTyped<ConstructWindow>("ConstructWindow");
    ASSERT_TRUE(window);
  }
  // A unit of kind T for item SID at LEVEL, standing on the island (OBJECT names its scene object).
  template <class T>
  T* MakeUnit(const std::string& sid, int level, const std::string& object = "") {
    // Without a name the object is called after its item, such as "Unit210". The port test passes
    // "Port" and "Ship" instead.
    auto* go = eng::GameObject::Create(object.empty() ? "Unit" + sid : object, eng::FindObject("Island1/Units"));
    T* unit = go->AddComponent<T>();
    unit->sid = sid;
    unit->unitLevel = level;
    // With 1, a unit at level 0 is at its first construction stage. Tests that need a second one
    // raise this to 2.
    unit->openProductLevel = 1;
    unit->ReadNameAndType();
    return unit;
  }
  // Opens the window for UNIT the way a tap does, and lets it fill.
  void Open(Unit* unit) {
    // The picked unit has to be set before the window opens, as a real tap does. The window may
    // change it: a built port hands it to its ship.
    app->pickedUnit = unit->gameObject();
    unit->OpenConstructWindow();
    RunFrames(2);
  }
  // Sorts a copy of the rows by their place on screen, so the expected lists read from left to
  // right whatever order the window keeps them in.
  std::vector<int> RowIds() const {
    std::vector<int> ids;
    std::vector<const ConstructionItem*> rows(window->citems.begin(), window->citems.end());
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->gameObject()->localPosition().x < b->gameObject()->localPosition().x; });
    for (const ConstructionItem* r : rows) ids.push_back(r->Sid());
    return ids;
  }
  // A missing object counts as hidden. This looks at the object's own flag, not at those of its
  // parents.
  bool Shown(const eng::Handle<eng::GameObject>& go) const { return go && go->activeSelf(); }

  // Static because the base class is constructed before the fixture's ordinary members: one of
  // those would not exist yet when the constructor passes it on.
  static inline const std::string config_ = ConstructConfig();
  ConstructWindow* window = nullptr;
};

TEST_F(ConstructWindowTest, RowsAndLayoutsOfEachKindOfUnit) {
  struct Case {
    const char* name;
    std::vector<int> rows;  // left to right
    bool tall;
    int width;
    bool tribute;
    bool countdown;
  };
  // Same order as the units below, which are matched by index. Item 210 asks for 2, 3, 164 and 50,
  // and as a tribute house it shows all four as rows with 164 moved to the front; a building
  // leaves coins and workers to its counters.
  const Case cases[] = {
      {"a building's first stage: coins and workers are counters", {50}, true, 874, false, false},
      {"a building's second stage: one row, short and wider", {51}, false, 891, false, false},
      {"a tribute house: every need a row, workers first", {164, 2, 3, 50}, true, 874, true, false},
      {"a timed event building counts down, and is a tribute house", {50}, true, 874, true, true},
  };
  Unit* units[] = {PlaceBuilding(7, 0), PlaceBuilding(8, 1), MakeUnit<Tribute>("210", 0), MakeUnit<TimerTribute>("211", 0)};
  units[1]->openProductLevel = 2;  // level 2 is still a construction stage
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    Open(units[i]);
    ASSERT_TRUE(window->isShown());
    EXPECT_EQ(RowIds(), c.rows);
    EXPECT_EQ(window->enableAdditionalBackground, c.tall);
    // The height, the position and the place of the rows change together: 527, -45 and 28 for the
    // tall layout, 444, -22 and 94 for the short one.
    EXPECT_EQ(window->backgroundSizeY, c.tall ? 527 : 444);
    EXPECT_EQ(window->backgroundPosY, c.tall ? -45 : -22);
    EXPECT_FLOAT_EQ(window->background->width(), float(c.width));
    EXPECT_FLOAT_EQ(window->rowsGrid->localPosition().y, c.tall ? 28.f : 94.f);
    // The same for one row as for four; the grid moves to the left edge once there are more than
    // four.
    EXPECT_FLOAT_EQ(window->rowsGrid->localPosition().x, 387.f) << "centred";
    EXPECT_FALSE(Shown(window->leftArrow) || Shown(window->rightArrow));
    EXPECT_EQ(window->isTribute, c.tribute);
    EXPECT_EQ(window->tributeLabel->gameObject()->activeSelf(), c.tribute);
    EXPECT_EQ(window->needLabel->gameObject()->activeSelf(), !c.tribute);
    EXPECT_EQ(Shown(window->timerCloud), c.countdown);
    EXPECT_EQ(Shown(window->helpBttn), c.countdown);
    if (c.tribute) {
      EXPECT_EQ(window->tributeLabel->text(), units[i]->sid == "210" ? "Pays coins every day" : "Only while the fair lasts");
    }
    // Closed and given a frame, so the next unit opens the window afresh instead of refilling an
    // open one.
    window->CloseWindow();
    RunFrames(1);
  }
}

// The build button's two layouts: the build word, over the time when the first stage takes one; the
// clock with the time for a later level. The gem shortcut's flag is the gem.
TEST_F(ConstructWindowTest, TheBuildButtonShowsItsWordOverItsTimeOrTheClockAndTheShortcutItsGem) {
  // Item 213 takes 90 seconds for its first stage and 600 for its second, so level 0 shows word
  // and time and level 1 time and clock. Item 214 takes 0 seconds, which leaves the word alone.
  const struct Case {
    const char* name;
    const char* sid;
    int level;
    bool word, time, clock;
  } cases[] = {
      {"the first stage of a building that takes time", "213", 0, true, true, false},
      {"an upgrade that takes time", "213", 1, false, true, true},
      {"a stage done at once", "214", 0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Building* unit = MakeUnit<Building>(c.sid, c.level);
    RunFrames(1);  // its first frame reads the level of its (empty) record
    // Set again because that frame replaced the level given to MakeUnit; otherwise the upgrade
    // case would run as a first stage.
    unit->unitLevel = c.level;
    Open(unit);
    ASSERT_TRUE(window->isShown());
    // An unused label is told by its empty text, not by a hidden object.
    EXPECT_EQ(!window->buildLabel->text().empty(), c.word);
    EXPECT_EQ(!window->upgradeTimeLabel->text().empty(), c.time);
    EXPECT_EQ(Shown(window->clockIcon), c.clock);
    if (c.word && c.time)
      EXPECT_GE(window->buildLabel->gameObject()->localPosition().y,
                window->upgradeTimeLabel->gameObject()->localPosition().y + 26)
          << "the word stands over the time, a line apart";
    else if (c.word)
      EXPECT_EQ(window->buildLabel->gameObject()->localPosition().y, 0) << "alone in the middle";
    auto* flag = window->Flag ? window->Flag->GetComponent<eng::ui::Sprite>() : nullptr;
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->atlas(), "Materials");
    EXPECT_EQ(flag->spriteName(), "gems");
    window->CloseWindow();
    RunFrames(1);
  }
}

// Item 212 needs five materials, one more than fits without scrolling.
TEST_F(ConstructWindowTest, FiveRowsScrollFromTheLeftWithArrows) {
  Open(MakeUnit<Building>("212", 0));
  ASSERT_EQ(window->count, 5);
  EXPECT_FLOAT_EQ(window->rowsGrid->localPosition().x, 90.f) << "aligned left";
  EXPECT_TRUE(window->rowsPanel->GetComponent<eng::ui::ScrollView>()->enabled());
  // Zero is the left end, so there is nothing to go back to and the right arrow alone shows.
  EXPECT_FLOAT_EQ(window->scrollBar->value(), 0.f);
  EXPECT_FALSE(Shown(window->leftArrow));
  EXPECT_TRUE(Shown(window->rightArrow));
  struct Step {
    float value;
    bool left, right;
  };
  // a = 5 + 4 = 9: the left arrow goes below 1/9 + 0.01, the right one above 8/9 - 0.03.
  const Step steps[] = {{0.5f, true, true}, {0.13f, true, true}, {0.12f, false, true}, {0.85f, true, true},
                        {0.86f, true, false}, {1, true, false}};
  // The limits are about 0.121 and 0.859, so 0.13 and 0.12 lie on either side of the left one, and
  // 0.85 and 0.86 on either side of the right one. No frame runs in between: setting the bar has
  // to update the arrows at once.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.value);
    window->scrollBar->setValue(s.value);
    EXPECT_EQ(Shown(window->leftArrow), s.left);
    EXPECT_EQ(Shown(window->rightArrow), s.right);
  }
}

TEST_F(ConstructWindowTest, ABuiltPortWorksForItsShip) {
  struct Case {
    const char* name;
    int portLevel;
    bool ship;
    const char* title;
    int portLevelAfter;
  };
  const Case cases[] = {
      {"a built port hands over to its ship", 1, true, "Ship", 1},
      {"an unbuilt port is its own", 0, true, "Port", 0},
      {"a built port without a ship in the scene forgets its level", 1, false, "Port", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The port object is at level 1 in all three cases. What varies is the level in the user data,
    // and that is what decides whether the port counts as built.
    Port* port = MakeUnit<Port>("789", 1, "Port");
    Building* ship = c.ship ? MakeUnit<Building>("790", 0, "Ship") : nullptr;
    uc->portLevel = c.portLevel;
    Open(port);
    EXPECT_EQ(window->titleLabel->text(), c.title);
    EXPECT_EQ(uc->portLevel, c.portLevelAfter);
    // Comparing with a std::string compares the text, not two pointers. The ship's branch is taken
    // just in the case that creates one, so the null ship is not touched.
    EXPECT_EQ(app->pickedUnit.get(), c.title == std::string("Ship") ? ship->gameObject() : port->gameObject());
    window->CloseWindow();
    // The last case depends on no ship being in the scene, so both objects are removed and a frame
    // passes before the next case.
    eng::Destroy(port->gameObject());
    if (ship) eng::Destroy(ship->gameObject());
    RunFrames(1);
  }
}

TEST_F(ConstructWindowTest, ATimedEventBuildingCountsDownAndClosesAtItsEnd) {
  struct Case {
    const char* name;
    int endIn;
    bool centred;
  };
  const Case cases[] = {{"days left: centred", 100000, true}, {"hours left: from the left", 3600, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Item 211 ends at 1700100000, so the clock is set back from there. 100000 seconds is more
    // than a day, 3600 is one hour with no day to show.
    SetNow(1700100000 - c.endIn);
    Open(MakeUnit<TimerTribute>("211", 0));
    EXPECT_NEAR(window->leftTime, c.endIn, 2);
    EXPECT_EQ(window->leftTimeLabel->alignment() == eng::ui::Alignment::Center, c.centred);
    // The opening frames may already have used up some time, so the three seconds are measured
    // from the value shown now.
    const int left = window->leftTime;
    RunSeconds(3);
    EXPECT_NEAR(window->leftTime, left - 3, 1);
    window->CloseWindow();
    RunFrames(1);
  }
  // Ten seconds past the end, the window may open but has to close itself as soon as its countdown
  // takes a step.
  SetNow(1700100000 + 10);
  Open(MakeUnit<TimerTribute>("211", 0));
  RunSeconds(0.5);
  EXPECT_FALSE(window->isShown()) << "past its end the window closes at the first step";
}

TEST_F(ConstructWindowTest, TheEventHelpOpensTheEventsWindowOnce) {
  // 100000 seconds before the end of item 211. The announcement's countdown has made one step by
  // the time it is read, hence 99999 below.
  SetNow(1700000000);
  Open(MakeUnit<TimerTribute>("211", 0));
  window->OnHelpButtonClick();
  EXPECT_FALSE(window->isShown());
  EventMessageWindow* message = EventMessageWindow::instance();
  ASSERT_TRUE(message && message->isShown()) << "the announcement opens in the construction window's place";
  EXPECT_EQ(message->sid, "211");
  EXPECT_EQ(message->leftTime, 100000 - 1) << "its countdown's first step runs at once";
  EXPECT_EQ(message->titleLabel->text(), "Fair tent");
  // Created before the click, so that the search started by the go button is recorded.
  HelpSearches searches;
  message->ClickButtonGo();
  EXPECT_FALSE(message->isShown());
  EXPECT_EQ(searches.Items(), std::vector<std::string>{"211"}) << "its go button looks for the item";
  // Open for another item, it is not filled again.
  message->gameObject()->SetActive(true);
  // Filled for item 210 by hand. If the help button filled an open announcement again, the sid
  // would turn into 211.
  message->Initialization("210", 1700000500, {});
  Open(MakeUnit<TimerTribute>("211", 0));
  window->OnHelpButtonClick();
  EXPECT_EQ(message->sid, "210") << "not again while it is open";
}

TEST_F(ConstructWindowTest, ACounterBuysWhileShortAndTellsItsNameOnceEnough) {
  Building* b = PlaceBuilding(9, 0);
  // Too few for this building, while the 20 added later bring the stock to 24, which is enough.
  // The same counter is thus seen in both states.
  stock->SetStockValue(Stock::COINS, 4);
  Open(b);
  eng::GameObject* coins = window->counters.at(Stock::COINS).button.get();
  ASSERT_TRUE(coins && coins->activeSelf());
  const int banks = BankWindowSpecial::instance()->opened;
  window->OpenPurchaseWindowByGO(coins);
  EXPECT_EQ(BankWindowSpecial::instance()->opened, banks + 1);
  EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "Coins");
  RunFrames(3);  // the bank opens on its coin page; the player closes it
  BankWindow* bank = BankWindow::instance();
  ASSERT_TRUE(bank && bank->isShown());
  EXPECT_EQ(bank->currentView, "coins");
  bank->CloseWindow();
  // The window is still open and is not filled again by the test: the change in the stock alone
  // has to hide the button, without a frame in between.
  stock->Add(Stock::COINS, 20, false);
  EXPECT_FALSE(coins->activeSelf()) << "the counter turns white once enough arrives";
  // The button is hidden by now, so the tap goes to the counter itself. It should show the name
  // and leave the number of bank openings as it was.
  Tap(window->counters.at(Stock::COINS).root.get());
  EXPECT_EQ(BankWindowSpecial::instance()->opened, banks + 1);
  ToolTipWindow* tip = ToolTipManager::instance()->TipRef();
  ASSERT_TRUE(tip && tip->gameObject()->activeInHierarchy()) << "the coins' title as a tip";
}

// An ordinary window shrinks to half its size while the construction window stands over it and
// grows back afterwards; the stock window keeps its size throughout.
TEST_F(ConstructWindowTest, TheWindowBeneathStepsBackUnlessItIsTheStock) {
  for (const char* beneath : {"SimpleWindow", "StockWindow"}) {
    SCOPED_TRACE(beneath);
    Window* under = wm->GetWindow(beneath);
    ASSERT_TRUE(under);
    under->gameObject()->SetActive(true);
    // Leaves time for the window's opening to finish. It has to be listed as open before the
    // construction window can find it beneath.
    RunSeconds(0.6);
    ASSERT_TRUE(wm->IsOpen(under->gameObject())) << wm->openWindows.size() << " " << under->gameObject()->activeSelf();
    Open(PlaceBuilding(10, 1));
    RunSeconds(0.6);
    const bool stock = std::string(beneath) == "StockWindow";
    EXPECT_FLOAT_EQ(under->gameObject()->localScale().x, stock ? 1.f : 0.5f);
    window->CloseWindow();
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(under->gameObject()->localScale().x, 1.f) << "back to full size";
    under->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(ConstructWindowTest, TheCameraFocusesTheUnitWhileTheWindowIsOpen) {
  Building* b = PlaceBuilding(11, 1);
  eng::GameObject* camera = eng::Camera::main()->gameObject();
  // Remembered before opening, since the window moves the camera to -7. While it is open, zCamPos
  // holds this depth, and closing brings the camera back to it.
  const float depth = camera->localPosition().z;
  Open(b);
  // The camera travels over several frames, so its place is compared after the movement has had
  // time to end.
  RunSeconds(2.1);
  EXPECT_FLOAT_EQ(camera->localPosition().z, -7.f);
  EXPECT_FLOAT_EQ(app->zCamPos, depth);
  EXPECT_TRUE(b->glow);
  window->CloseWindow();
  RunSeconds(2.1);
  EXPECT_FALSE(b->glow);
  EXPECT_FLOAT_EQ(camera->localPosition().z, depth) << "back to where it stood";
}

TEST_F(ConstructWindowTest, AUnitWithGoodsWaitingClosesItUnlessItIsAMine) {
  struct Case {
    const char* name;
    Unit* unit;
    bool opens;
  };
  Building* building = PlaceBuilding(12, 1);
  // At level 1 this leaves a construction stage to do, so the waiting goods are the reason the
  // window does not stay open.
  building->openProductLevel = 2;
  // Item 212 is a Building in the configuration, so it is the Mining component that makes this
  // unit a mine.
  Mining* mine = MakeUnit<Mining>("212", 0);
  const Case cases[] = {{"a building", building, false}, {"a mine", mine, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.unit->needCollect = true;
    Open(c.unit);
    EXPECT_EQ(window->isShown(), c.opens);
    // A refused unit leaves no rows behind. The building comes first, while no row has been filled
    // yet.
    EXPECT_EQ(window->citems.empty(), !c.opens);
    if (window->isShown()) window->CloseWindow();
    RunFrames(1);
  }
}

// The window that pays items for a unit's action: the same strip of rows, the same focus and the
// same step back of the window beneath.
class ActionWindowTest : public ConstructWindowTest {
 protected:
  // Shows the window without a tap: the unit is picked first, because the window focuses it, and
  // REQUIRE is JSON of item ids and amounts.
  ActionUniversalWindow* OpenFor(Unit* unit, const char* require) {
    app->pickedUnit = unit->gameObject();
    auto* w = wm->GetTyped<ActionUniversalWindow>("ActionUniversalWindow");
    w->gameObject()->SetActive(true);
    w->Initialization(boost::json::parse(require), 0, "Open the stage", "1");
    RunFrames(2);
    return w;
  }
};

TEST_F(ActionWindowTest, MoreThanFourRowsScrollFromTheLeft) {
  struct Case {
    const char* require;
    bool scrolls;
  };
  // Four and five needs, the two sides of the limit at which scrolling starts.
  const Case cases[] = {{R"({"50": 1, "51": 1, "52": 1, "53": 1})", false},
                        {R"({"50": 1, "51": 1, "52": 1, "53": 1, "54": 1})", true}};
  Building* b = PlaceBuilding(14, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.require);
    ActionUniversalWindow* w = OpenFor(b, c.require);
    EXPECT_EQ(w->rowsGrid->parent()->GetComponent<eng::ui::ScrollView>()->enabled(), c.scrolls);
    // Where the rows stand in the window: the grid's place plus theirs in it.
    std::vector<float> xs;
    // Adding both offsets makes the check independent of whether the layout moves the grid or the
    // rows in it.
    for (eng::GameObject* row : w->objectsToClear) xs.push_back(w->rowsGrid->localPosition().x + row->localPosition().x);
    std::sort(xs.begin(), xs.end());
    ASSERT_FALSE(xs.empty());
    // For a centred strip the outermost rows mirror each other: places such as -150 and 150 add up
    // to 0. A scrolling strip runs past the right edge, so its first row is checked instead.
    if (c.scrolls)
      EXPECT_LT(xs.front(), -250.f) << "from the left";
    else
      EXPECT_NEAR(xs.front() + xs.back(), 0.f, 1.f) << "centred";
    w->CloseWindow();
    RunFrames(1);
  }
}

// The focus depends on what is beneath. Alone, the window makes its unit glow; over another window
// it leaves the unit as it is and shrinks that window to half size until it closes.
TEST_F(ActionWindowTest, ItFocusesTheUnitAndStepsTheWindowBeneathBack) {
  Building* b = PlaceBuilding(15, 1);
  ActionUniversalWindow* w = OpenFor(b, R"({"50": 1})");
  EXPECT_TRUE(b->glow) << "the only window focuses its unit";
  w->CloseWindow();
  RunFrames(1);
  EXPECT_FALSE(b->glow);
  Window* under = wm->GetWindow("SimpleWindow");
  under->gameObject()->SetActive(true);
  RunSeconds(0.6);
  w = OpenFor(b, R"({"50": 1})");
  // The glow was seen to be off after the first closing, so this reading belongs to the second
  // opening.
  EXPECT_FALSE(b->glow) << "over another window it does not";
  RunSeconds(0.6);
  EXPECT_FLOAT_EQ(under->gameObject()->localScale().x, 0.5f);
  w->CloseWindow();
  RunSeconds(0.6);
  EXPECT_FLOAT_EQ(under->gameObject()->localScale().x, 1.f);
}

// The window as a player sees it: the short layout of one row, and five rows that scroll.
class ConstructWindowPictures : public ConstructWindowTest {
 protected:
  // Fixes the language and the player's level, so that neither can change the compared pictures.
  void SetUp() override {
    ConstructWindowTest::SetUp();
    UseEnglishTexts();
    uc->userLevel = 5;
  }
};

TEST_F(ConstructWindowPictures, TheShortLayoutOfOneRow) {
  Building* b = PlaceBuilding(13, 1);
  // Level 1 is then still a construction stage, which gives the short layout with its single row
  // of item 51.
  b->openProductLevel = 2;
  stock->SetStockValue(51, 1);
  Open(b);
  // Longer than the camera's movement takes, so the picture is taken at rest.
  RunSeconds(2.2);
  ExpectFrameMatchesGolden("shop_construct_window_short", 720, 1280);
}

TEST_F(ConstructWindowPictures, FiveRowsWithTheirScrollArrows) {
  // Item 212 needs one of each material, so these two amounts cover two of the five rows: one
  // exactly, the other with some to spare.
  stock->SetStockValue(50, 1);
  stock->SetStockValue(53, 4);
  Open(MakeUnit<Building>("212", 0));
  RunSeconds(2.2);
  ExpectFrameMatchesGolden("shop_construct_window_scroll", 720, 1280);
}

}  // namespace
}  // namespace sky::test
