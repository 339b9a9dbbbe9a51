// The ship window: the loadable goods beside the hold, moves by drag and drop through the count
// picker, the full stores, the lists kept between openings, the shown and hidden steps, the help's
// highlight and the buttons.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "core/app.h"
#include "core/lang.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "input/replace.h"
#include "minigames/powder_controller.h"
#include "quests/quest_manager.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/recording_camera_control.h"
#include "trade/ship.h"
#include "trade/ship_window.h"
#include "trade_fixture.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "world/travel_window.h"

namespace sky {
// Declared in sky itself and not in the unnamed namespace below, where it would name a different
// function local to this source.
void RegisterTravelComponents();
}

namespace sky::test {
namespace {
namespace json = boost::json;

// Beside the trade materials: a hidden collection piece (mtype 4) and the two goods a treasure
// island lets the ship carry whatever their type.
json::value ShipConfig() {
  json::value doc = *eng::json::parse(std::string(kTradeConfig));
  json::object& storage = doc.as_object()["storage"].as_object();
  storage["40"] = json::object{{"type", "Material"}, {"mtype", "4"}, {"title", "Old coin"}, {"preview", "wheat"}};
  storage["3158"] = json::object{{"type", "Decor"}, {"title", "Pearl"}, {"preview", "corn"}};
  storage["3089"] = json::object{{"type", "Decor"}, {"title", "Amber"}, {"preview", "flour"}};
  // The 3 given to item 10 is the SortOrder that the highlight test expects back once the window
  // hides.
  storage["10"].as_object()["order"] = 3;
  storage["11"].as_object()["order"] = 1;
  storage["12"].as_object()["order"] = 2;
  return doc;
}

// Tests act through pointer events or by calling the windows directly, then compare the entries in
// the lists with the counts in the stock and, for some moves, with the save. A move has to keep
// all of them in step.
class ShipWindowTest : public TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    RegisterTravelComponents();
    // Put in place after the base set-up and before Load, so that the island is built with the
    // added goods.
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(ShipConfig()));
    // The shipped English table supplies the names that the lists sort by and the message texts
    // that the tests compare.
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/lang/en.json");
    std::stringstream text;
    text << in.rdbuf();
    Lang::SetTableFromJson(text.str(), "en");
    Load();
  }
  // The island with the tent and its ship, the windows, and an empty hold of 25.
  void Load(json::object user = {}) {
    // The argument is a copy, so the caller's save is not changed.
    user["tPhase"] = -1;
    LoadIsland(user);
    auto* camGo = eng::GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->setLocalPosition({0, 1, -10});
    camGo->AddComponent<eng::Camera>()->orthographicSize = 2.5f;
    // Tells the tests through IsReplace whether a window holds the camera locked.
    camera = camGo->AddComponent<RecordingCameraControl>();
    wm = AddWindows({"ShipWindow", "ShipReplaceWindow", "TravelWindow"});
    tent = static_cast<Tent*>(Restore(Tent::kSid, "Tent", {3, 3}, 12, 1, 0));
    auto* go = eng::GameObject::Create(Ship::kObjectName, tent->gameObject());
    go->AddComponent<SpriteRenderer>()->sprite = "ship";
    go->AddComponent<Ship>()->sid = "790";
    go->AddComponent<Replace>();
    RunFrames(2);
    // Set after the two frames, because the ship works out the hold's capacity as it starts and
    // would overwrite an earlier value.
    stock->limit = 1000;
    stock->shipLimit = 25;
    QuestManager::instance()->reported.clear();
  }
  ShipWindow* Window() const { return wm->shipWindow(); }
  ShipReplaceWindow* Picker() const { return wm->GetTyped<ShipReplaceWindow>("ShipReplaceWindow"); }
  // Puts COUNTS in the stock and HELD in the hold (the hold's fill follows).
  void Fill(const std::map<int, int>& counts, const std::map<int, int>& held = {}) {
    // Stock items left out of COUNTS keep what they had, while the hold is replaced as a whole.
    // That is why some tests pass explicit zeros: they clear what an earlier case left in the
    // stock.
    for (const auto& [sid, count] : counts) stock->SetStockValue(sid, count);
    stock->shipSidAndCount = held;
    stock->shipValue = 0;
    for (const auto& [sid, count] : held) stock->shipValue += count;
  }
  ShipWindow* Open(bool shine = false) {
    ShipWindow* w = Window();
    // The window is made active before it is initialized. The wait matters to the callers too,
    // since Drag and Tap aim at the place where an entry stands when they are called.
    w->gameObject()->SetActive(true);
    w->Initialization(shine);
    RunSeconds(0.5);  // the lists slide in
    return w;
  }
  static eng::Vec2 ScreenOf(eng::GameObject* go) {
    // Turns a position in the first UI root into the screen position that pointer events carry.
    return eng::ui::Root::all().front()->UiToScreen(eng::ui::Xform::of(go).pos);
  }
  // A finger from the middle of FROM to the middle of TO, one move a frame.
  static void Drag(eng::GameObject* from, eng::GameObject* to) {
    // Both ends are measured before the finger goes down, because the dragged entry moves with it
    // and its own position would no longer be the start.
    const eng::Vec2 a = ScreenOf(from), b = ScreenOf(to);
    eng::Input::Push({0, eng::PointerPhase::Down, a});
    eng::Engine::RunFrames(1);
    for (int i = 1; i <= 8; ++i) {
      // Steps of one eighth of the way: the fourth move is at the middle and the eighth exactly on
      // the target, where the finger is then lifted.
      eng::Input::Push({0, eng::PointerPhase::Move, a + (b - a) * (static_cast<float>(i) / 8.f)});
      eng::Engine::RunFrames(1);
    }
    eng::Input::Push({0, eng::PointerPhase::Up, b});
    eng::Engine::RunFrames(2);
  }
  static void Tap(eng::GameObject* go) {
    // Down and Up land on the same point in separate frames, so the press has been handled before
    // the release arrives.
    const eng::Vec2 at = ScreenOf(go);
    eng::Input::Push({0, eng::PointerPhase::Down, at});
    eng::Engine::RunFrames(1);
    eng::Input::Push({0, eng::PointerPhase::Up, at});
    eng::Engine::RunFrames(1);
  }
  // The entry of SID in the stock list onto the hold list (or back).
  void LoadGood(int sid) { Drag(Window()->StockEntry(sid)->gameObject(), Window()->shipScroll->gameObject()); }
  // Both helpers use the entry without a check, so the good must already be listed on the side it
  // leaves.
  void UnloadGood(int sid) { Drag(Window()->HoldEntry(sid)->gameObject(), Window()->stockScroll->gameObject()); }
  // Counts exact matches and returns their number, so a report sent twice shows up as 2. Targets
  // are compared as text, hence "10" and not 10.
  int Reports(const std::string& event, const std::string& target, int count) const {
    int n = 0;
    for (const auto& r : QuestManager::instance()->reported)
      if (r.controller == "user" && r.event == event && r.fId == target && r.count == count) ++n;
    return n;
  }
  // A missing label reads as "-", so a comparison fails with a readable text and the test does not
  // crash on a null pointer.
  static std::string LabelText(eng::ui::Label* l) { return l ? l->text() : std::string("-"); }

  WindowManager* wm = nullptr;
  Tent* tent = nullptr;
  RecordingCameraControl* camera = nullptr;
};

TEST_F(ShipWindowTest, TheStockListsWhatThisIslandLetsTheShipCarry) {
  struct Case {
    int sid;
    bool home, treasure;
  };
  const Case cases[] = {
      {10, true, true},     // a material
      {3, false, false},    // coins: a currency
      {5, false, false},    // gems
      {40, false, true},    // a hidden collection piece: a material shown only on a treasure island
      {3158, false, true},  // carried from a treasure island whatever its type
      {3089, false, true},
      {816, false, false},  // the tent: no material
      {999, false, false},  // nothing in the configuration
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sid);
    // Loadable is static and follows the island flag at the time of the call, so one item can be
    // asked about for both kinds of island without opening a window.
    uc->isTreasureIsland = 0;
    EXPECT_EQ(ShipWindow::Loadable(c.sid), c.home);
    uc->isTreasureIsland = 1;
    EXPECT_EQ(ShipWindow::Loadable(c.sid), c.treasure);
  }
  uc->isTreasureIsland = 0;
}

TEST_F(ShipWindowTest, TheListsShowTheStockAndTheHoldAndAreKeptBetweenOpenings) {
  // An entry needs a count above 0 and a good that is loadable here. Of these five stock items
  // only 10 and 11 have both, and of the two in the hold only 20 has a count.
  Fill({{10, 12}, {11, 3}, {12, 0}, {3, 500}, {40, 2}}, {{20, 4}, {21, 0}});
  // Set by hand and unrelated to the counts above: the capacity label shows this running value,
  // not a sum over the listed goods.
  stock->value = 17;
  ShipWindow* w = Open();
  EXPECT_EQ(w->gameObject()->localPosition().x, 74);
  EXPECT_EQ(w->gameObject()->localPosition().y, 14);
  ASSERT_TRUE(w->StockEntry(10) && w->StockEntry(11));
  EXPECT_FALSE(w->StockEntry(12)) << "nothing of it in stock";
  EXPECT_FALSE(w->StockEntry(3)) << "no currency";
  EXPECT_FALSE(w->StockEntry(40)) << "no hidden piece at home";
  EXPECT_EQ(w->stockSidAndGo.size(), 2u);
  EXPECT_EQ(LabelText(w->StockEntry(10)->countLabel.get()), "x12") << "a new entry reads x and its count";
  ASSERT_TRUE(w->HoldEntry(20));
  EXPECT_FALSE(w->HoldEntry(21)) << "a count of 0 in the hold";
  EXPECT_EQ(LabelText(w->shipCapacityLabel.get()), "4/25");
  EXPECT_EQ(LabelText(w->stockCapacityLabel.get()), "17/1000");
  EXPECT_FALSE(w->aleartLabel->gameObject()->activeSelf());
  EXPECT_EQ(w->StockEntry(10)->gameObject()->tag(), "StockContainer");
  EXPECT_EQ(w->HoldEntry(20)->gameObject()->tag(), "ShipContainer");
  // Sorted by name: Corn before Wheat.
  std::vector<eng::GameObject*> order = w->stockGrid->GetChildList();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], w->StockEntry(11)->gameObject());
  EXPECT_FALSE(w->stockScroll->enabled()) << "six entries or fewer do not scroll";
  // Remembered to prove that reopening updates the same object and does not build a new one.
  eng::GameObject* wheat = w->StockEntry(10)->gameObject();
  w->CloseWindow();
  RunFrames(1);

  // Counts change, one item runs out, seven goods in stock: the same entries, brought up to date.
  Fill({{10, 8}, {11, 0}, {12, 1}, {13, 1}, {14, 1}, {20, 1}, {21, 1}, {22, 1}}, {{20, 6}});
  // Seven goods now have stock: 10, 12, 13, 14, 20, 21 and 22. Item 20 is also in the hold and has
  // a separate entry in each list. Item 11 has run out, so its entry must go.
  Open();
  EXPECT_EQ(w->StockEntry(10)->gameObject(), wheat) << "kept";
  EXPECT_EQ(LabelText(w->StockEntry(10)->countLabel.get()), "8") << "updates write the bare number";
  EXPECT_FALSE(w->StockEntry(11));
  EXPECT_EQ(w->stockSidAndGo.size(), 7u);
  EXPECT_TRUE(w->stockScroll->enabled()) << "more than six scroll";
  EXPECT_EQ(w->HoldEntry(20)->count, 6);
}

// One chain of moves on a single opening, where each step starts from what the last one left. A
// move of everything hands the entry over to the other list, while a partial move leaves one entry
// on both sides.
TEST_F(ShipWindowTest, DraggingGoodsIntoTheHoldAndBackMovesThemThroughThePicker) {
  Fill({{10, 12}, {11, 1}});
  ShipWindow* w = Open();
  ShipReplaceWindow* picker = Picker();
  ASSERT_TRUE(picker);

  // A single unit moves at once: its entry becomes the hold's.
  eng::GameObject* corn = w->StockEntry(11)->gameObject();
  LoadGood(11);
  EXPECT_FALSE(picker->isShown()) << "nothing to ask for one unit";
  EXPECT_EQ(w->HoldEntry(11) ? w->HoldEntry(11)->gameObject() : nullptr, corn);
  EXPECT_EQ(corn->tag(), "ShipContainer");
  EXPECT_EQ(corn->parent(), w->shipGrid->gameObject());
  EXPECT_FALSE(w->StockEntry(11));
  EXPECT_EQ(stock->GetMaterialCount(11), 0);
  EXPECT_EQ(stock->shipSidAndCount[11], 1);

  // Five of twelve: the picker, four presses of plus one, the move.
  QuestManager::instance()->reported.clear();
  LoadGood(10);
  ASSERT_TRUE(picker->isShown());
  // The picker opens with one unit already chosen, so 12 in stock shows as 11 left and 1 to move.
  // The two numbers keep adding up to 12.
  EXPECT_EQ(picker->haveCount, 11);
  EXPECT_EQ(picker->replaceCount, 1);
  EXPECT_EQ(w->draggedObject.get(), w->StockEntry(10)->gameObject());
  // The taps aim at where a button stands at that moment, so the picker gets time to settle first.
  RunSeconds(0.4);
  // From 1, four presses give 5 to move and leave 12 - 5 = 7.
  for (int i = 0; i < 4; ++i) Tap(picker->plus1Button.get());
  EXPECT_EQ(LabelText(picker->itemReplaceLabel.get()), "5");
  EXPECT_EQ(LabelText(picker->itemHaveLabel.get()), "7");
  Tap(picker->replaceButton.get());
  RunFrames(2);
  EXPECT_FALSE(picker->isShown());
  EXPECT_EQ(stock->GetMaterialCount(10), 7);
  EXPECT_EQ(stock->shipSidAndCount[10], 5);
  // The five units of wheat and the one of corn loaded before.
  EXPECT_EQ(stock->shipValue, 6);
  ASSERT_TRUE(w->StockEntry(10) && w->HoldEntry(10));
  EXPECT_EQ(w->StockEntry(10)->count, 7);
  EXPECT_EQ(w->StockEntry(10)->gameObject()->parent(), w->stockGrid->gameObject()) << "back in the stock list";
  EXPECT_EQ(w->HoldEntry(10)->count, 5);
  // One load is reported under two targets, the tent's 816 and the item itself, each once and with
  // the number of units moved.
  EXPECT_EQ(Reports("load", "816", 5), 1);
  EXPECT_EQ(Reports("load", "10", 5), 1);
  EXPECT_EQ(LabelText(w->shipCapacityLabel.get()), "6/25");

  // All five back: the hold's entry goes, the stock's shows twelve again.
  UnloadGood(10);
  ASSERT_TRUE(picker->isShown());
  RunSeconds(0.4);
  // From 1, plus ten would make 11, but the hold has 5 and the choice stops there.
  Tap(picker->plus10Button.get());
  EXPECT_EQ(picker->replaceCount, 5) << "no more than the hold has";
  Tap(picker->replaceButton.get());
  RunFrames(2);
  EXPECT_FALSE(w->HoldEntry(10));
  EXPECT_EQ(w->StockEntry(10)->count, 12);
  EXPECT_EQ(stock->GetMaterialCount(10), 12);
  // An unload is reported under three targets: the item, 789 and 816.
  EXPECT_EQ(Reports("unload", "10", 5) + Reports("unload", "789", 5) + Reports("unload", "816", 5), 3);

  // The last unit of corn back: its entry becomes the stock's; the hold is empty.
  UnloadGood(11);
  // A single unit again, so it moves without the picker and the entry object is the one that
  // started in the stock list.
  EXPECT_EQ(w->StockEntry(11) ? w->StockEntry(11)->gameObject() : nullptr, corn);
  EXPECT_EQ(corn->tag(), "StockContainer");
  EXPECT_TRUE(w->shipSidAndGo.empty());
  EXPECT_TRUE(w->aleartLabel->gameObject()->activeSelf());
  EXPECT_TRUE(ShipWindow::isEmptyHold());
  const json::value saved = SavedUser();
  EXPECT_EQ(eng::json::getInt(saved.at("shipHold"), "10"), 0) << "the save follows the hold";
  EXPECT_EQ(eng::json::getInt(saved.at("stock"), "10"), 12);
}

// Follows a cargo across two scenes: loaded from the treasure island's stock, carried in the save,
// and unloaded into the stock that the save holds for home.
TEST_F(ShipWindowTest, GoodsLoadedOnATreasureIslandArriveHomeAndUnloadIntoTheHomeStock) {
  uc->isTreasureIsland = 1;
  Fill({{10, 12}});  // the treasure island's own stock
  ShipWindow* w = Open();
  EXPECT_FALSE(w->flyLabel->gameObject()->parent()->activeSelf()) << "no fly button on a treasure island";
  LoadGood(10);
  ASSERT_TRUE(Picker()->isShown());
  RunSeconds(0.4);
  // Two presses from 1 make 3 to move, which leaves 12 - 3 = 9 on the island.
  Tap(Picker()->plus1Button.get());
  Tap(Picker()->plus1Button.get());
  Tap(Picker()->replaceButton.get());
  RunFrames(2);
  EXPECT_EQ(stock->shipSidAndCount[10], 3);
  EXPECT_EQ(stock->GetMaterialCount(10), 9);
  w->CloseWindow();
  RunFrames(1);

  // Home: the player's state as the flight saved it, the home stock's own wheat.
  const json::value saved = SavedUser();
  // The home count is taken from the save and not assumed, so the checks below hold whatever
  // amount home has. It is not the 9 left on the island that must grow by 3, but this one.
  const int atHome = eng::json::getInt(saved.at("stock"), "10");
  Load({{"shipHold", saved.at("shipHold")}, {"stock", saved.at("stock")}});
  uc->isTreasureIsland = 0;
  // The fill is set to match the three units in the hold, so that the window and the later unload
  // start from a consistent state.
  stock->shipValue = 3;
  EXPECT_EQ(stock->shipSidAndCount[10], 3) << "the hold arrives as it left";
  w = Open();
  ASSERT_TRUE(w->HoldEntry(10));
  UnloadGood(10);
  ASSERT_TRUE(Picker()->isShown());
  RunSeconds(0.4);
  Tap(Picker()->plus10Button.get());
  // Plus ten from 1 is cut to the 3 units that the hold has.
  EXPECT_EQ(Picker()->replaceCount, 3);
  Tap(Picker()->replaceButton.get());
  RunFrames(2);
  EXPECT_EQ(stock->GetMaterialCount(10), atHome + 3) << "into the home stock";
  EXPECT_FALSE(w->HoldEntry(10));
  ASSERT_TRUE(w->StockEntry(10));
  EXPECT_EQ(w->StockEntry(10)->count, atHome + 3);
  const json::value after = SavedUser();
  EXPECT_EQ(eng::json::getInt(after.at("shipHold"), "10"), 0) << "the save's hold follows";
  EXPECT_EQ(eng::json::getInt(after.at("stock"), "10"), atHome + 3);
}

TEST_F(ShipWindowTest, ThePickerStepsStayWithinTheRoomOfTheDestination) {
  // toShip selects which store's limit and value set the room, and count is what the source has.
  // In every case replace and have add up to count.
  struct Case {
    const char* what;
    bool toShip;
    int count, limit, value;
    std::vector<int> steps;  // positive: a plus button, negative: a minus button
    int replace, have;
  };
  // The room is limit minus value. With 25 - 20 = 5, plus ten from 1 stops at 5 and leaves 12 - 5
  // = 7. With 25 - 24 = 1, the unit chosen at the start already fills the room, so plus one
  // changes nothing. When the source is smaller than the room, the source is the bound: 4 of 4.
  // Going down stops at 1, so 6 minus ten gives 1, not 0.
  const Case cases[] = {
      {"plus ten into a hold of 25 holding 20", true, 12, 25, 20, {10}, 5, 7},
      {"plus ten with less left: all of it", true, 4, 25, 0, {10}, 4, 0},
      {"plus one into a full room: nothing", true, 6, 25, 24, {1}, 1, 5},
      {"plus ten into the stock's room", false, 30, 100, 95, {10}, 5, 25},
      {"minus goes down to one", true, 12, 25, 0, {10, -1, -10}, 1, 11},
      {"minus ten from six: one stays", true, 12, 25, 0, {1, 1, 1, 1, 1, -10}, 1, 11},
  };
  ShipReplaceWindow* picker = Picker();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.toShip) {
      stock->shipLimit = c.limit;
      stock->shipValue = c.value;
    } else {
      stock->limit = c.limit;
      stock->value = c.value;
    }
    picker->gameObject()->SetActive(true);
    // The same picker serves all cases, and initializing it brings the choice back to 1. No ship
    // window is opened here; the picker is tested on its own.
    picker->Initialization(c.toShip, 10, c.count);
    // The sign selects the button's method, and a minus step is passed on as a positive amount.
    for (int s : c.steps) s > 0 ? picker->AddReplaceCount(s) : picker->TakeReplaceCount(-s);
    EXPECT_EQ(picker->replaceCount, c.replace);
    EXPECT_EQ(picker->haveCount, c.have);
    picker->gameObject()->SetActive(false);
  }
}

TEST_F(ShipWindowTest, AFullStoreOrAClosedPickerMovesNothing) {
  // A null message means that no refusal is expected: the picker opens and is then closed without
  // a move.
  struct Case {
    const char* what;
    bool load;
    bool full;  // the destination is full
    const char* message;
  };
  const Case cases[] = {
      {"into a full hold", true, true, "flash:1401373627393"},
      {"into a full stock", false, true, ShipDragDropItem::kStockFullText},
      {"the picker closed on loading", true, false, nullptr},
      {"the picker closed on unloading", false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill({{10, 12}}, {{20, 6}});
    // The stock is filled to its limit of 1000 just for the case that unloads into it. For a full
    // hold, the limit is lowered to 6, exactly what the hold contains, so the room is 0.
    stock->value = c.full && !c.load ? 1000 : 12;
    if (c.full && c.load) stock->shipLimit = 6;
    ShipWindow* w = Open();
    // The entry is remembered before the drag, because while the picker is open it already sits in
    // the other list and could not be relied on to be found from its own side.
    ShipItem* entry = c.load ? w->StockEntry(10) : w->HoldEntry(20);
    eng::ui::Grid* home = c.load ? w->stockGrid.get() : w->shipGrid.get();
    ASSERT_TRUE(entry);
    if (c.load)
      LoadGood(10);
    else
      UnloadGood(20);
    if (c.message) {
      SimpleWindow* message = wm->simpleWindow();
      ASSERT_TRUE(message->isShown());
      EXPECT_EQ(message->titleLabel->text(), window_services::Text("flash:1382952380330"));
      EXPECT_EQ(message->messageLabel->text(), window_services::Text(c.message));
      EXPECT_FALSE(Picker()->isShown());
      message->CloseWindow();
    } else {
      ASSERT_TRUE(Picker()->isShown());
      EXPECT_EQ(entry->gameObject()->parent(), (c.load ? w->shipGrid : w->stockGrid)->gameObject())
          << "it waits in the other list";
      RunSeconds(0.4);
      Tap(Picker()->closeButton.get());
      EXPECT_FALSE(Picker()->isShown());
    }
    RunFrames(2);
    // A refusal and a closed picker end alike: the entry returns to its parent and tag, and
    // neither side's count has changed.
    EXPECT_EQ(entry->gameObject()->parent(), home->gameObject()) << "back in its own list";
    EXPECT_EQ(entry->gameObject()->tag(), c.load ? "StockContainer" : "ShipContainer");
    EXPECT_EQ(stock->GetMaterialCount(10), 12);
    EXPECT_EQ(stock->shipSidAndCount[20], 6);
    w->CloseWindow();
    // Undoes the lowered limit, which would otherwise leave the hold full for the cases that
    // follow.
    stock->shipLimit = 25;
    RunFrames(1);
  }
}

// The window's move methods are called directly, past the picker that would have limited the
// amount, so they have to apply the bounds themselves. Asking for 15 of 12 moves 12 and asking for
// 9 of 6 moves 6; the excess must not turn into goods or negative counts.
TEST_F(ShipWindowTest, AMoveOfMoreThanItsSideHoldsMovesOnlyWhatIsThere) {
  struct Case {
    const char* what;
    bool load;
    int asked;
    int stockAfter, holdAfter;
  };
  // The stock holds 12 of item 10 and the hold 6 of item 20.
  const Case cases[] = {
      {"loading 15 of 12", true, 15, 0, 12},
      {"loading none", true, 0, 12, 0},
      {"unloading 9 of 6", false, 9, 6, 0},
      {"unloading an item the hold lacks", false, 3, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The zeros matter: items 11 and 20 may still have stock from the case before, and Fill leaves
    // alone what it is not given.
    Fill({{10, 12}, {11, 0}, {20, 0}}, {{20, 6}});
    ShipWindow* w = Open();
    // The amount 3 marks the last case, which asks for item 11 although the hold has none of it.
    const int sid = c.load ? 10 : (c.asked == 3 ? 11 : 20);
    if (c.load)
      w->AddToShipHoldFromStock(sid, c.asked);
    else
      w->AddToStockFromShipHold(sid, c.asked);
    RunFrames(1);
    // In that last case the checks look at item 20, which must be untouched: 0 in stock and 6 in
    // the hold. Item 11 is checked separately below.
    const int moved = c.load ? 10 : 20;
    EXPECT_EQ(stock->GetMaterialCount(moved), c.stockAfter) << "the stock";
    EXPECT_EQ(stock->shipSidAndCount[moved], c.holdAfter) << "the hold";
    EXPECT_EQ(stock->GetMaterialCount(11), 0) << "no goods made";
    // Two rules hold after each move: no count in the hold is negative, and the fill equals the
    // sum of the counts.
    int sum = 0;
    for (const auto& [id, n] : stock->shipSidAndCount) {
      EXPECT_GE(n, 0) << id;
      sum += n;
    }
    EXPECT_EQ(stock->shipValue, sum) << "the fill is the sum of the hold";
    w->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(ShipWindowTest, AHiddenCollectionPieceUnloadedAtHomeGoesToTheStockWithoutAnEntry) {
  // At home item 40 is not loadable, yet it can be in the hold when it was loaded on a treasure
  // island. It is listed there and must still be possible to unload.
  Fill({}, {{40, 3}, {10, 2}});
  ShipWindow* w = Open();
  ASSERT_TRUE(w->HoldEntry(40));
  // The units of item 40 reach the stock while its entry disappears from both lists. Item 10
  // beside it shows the ordinary outcome, where the entry changes sides.
  w->MoveAllToStock();
  RunFrames(1);
  EXPECT_EQ(stock->GetMaterialCount(40), 3);
  EXPECT_EQ(stock->GetMaterialCount(10), 2);
  EXPECT_FALSE(w->StockEntry(40)) << "hidden at home";
  EXPECT_FALSE(w->HoldEntry(40));
  ASSERT_TRUE(w->StockEntry(10));
  EXPECT_EQ(w->StockEntry(10)->gameObject()->tag(), "StockContainer");
  EXPECT_TRUE(w->shipSidAndGo.empty());
  EXPECT_EQ(stock->shipValue, 0);
  EXPECT_TRUE(w->aleartLabel->gameObject()->activeSelf());
}

TEST_F(ShipWindowTest, ClosingOnATreasureIslandLetsThePowderBarrelsCountAgain) {
  auto* label = eng::GameObject::Create("PowderCount")->AddComponent<eng::ui::Label>();
  auto* powder = eng::GameObject::Create("Powder")->AddComponent<PowderController>();
  powder->countLabel = label;
  RunFrames(1);  // the button's own start (its first count) has passed
  struct Case {
    const char* what;
    bool treasure;
    const char* label;
  };
  const Case cases[] = {{"at home: nothing", false, ""}, {"on a treasure island", true, "x5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so that a text found after closing was written by this closing. The
    // expected "x5" is the 2 of item 786 plus the 3 of item 788.
    label->setText("");
    uc->isTreasureIsland = c.treasure ? 1 : 0;
    stock->SetStockValue(786, 2);
    stock->SetStockValue(788, 3);
    Open();
    Window()->CloseWindow();
    RunFrames(1);
    EXPECT_EQ(label->text(), c.label);
    EXPECT_EQ(powder->available, c.treasure);
    // Put back by hand, or the next case would start with the result of this one.
    powder->available = false;
  }
  uc->isTreasureIsland = 0;
}

TEST_F(ShipWindowTest, TheHoldIsEmptyWhenItsCountsAddUpToNothing) {
  struct Case {
    std::map<int, int> hold;
    bool empty;
  };
  const Case cases[] = {{{}, true}, {{{10, 0}}, true}, {{{10, 0}, {11, 0}}, true}, {{{10, 0}, {11, 2}}, false}};
  // No window was ever shown.
  for (const Case& c : cases) {
    // The counts are set without touching shipValue, so the answer has to come from the counts.
    // Entries with 0 do not make the hold full, while 0 + 2 does make it count as loaded.
    stock->shipSidAndCount = c.hold;
    EXPECT_EQ(ShipWindow::isEmptyHold(), c.empty);
  }
}

TEST_F(ShipWindowTest, TheFlyButtonShinesForItsFirstFiveUsesAcrossRestarts) {
  for (int use = 0; use < 7; ++use) {
    SCOPED_TRACE("use " + std::to_string(use));
    // Load rebuilds the scene but the counter is kept in Prefs, so it carries on. The second
    // restart comes at use 5, the first without a shine, which proves that the limit survives it.
    if (use == 2 || use == 5) Load();  // a restart between openings
    ShipWindow* w = Open();
    // Judged on opening, before this use is counted: at use 4 the stored number is 4 and the
    // button still shines, at use 5 it no longer does.
    EXPECT_EQ(w->flyButtonParticles->activeSelf(), use < 5);
    w->OpenTravelWindow();
    RunFrames(1);
    EXPECT_FALSE(w->isShown());
    auto* travel = wm->GetTyped<TravelWindow>(TravelWindow::kTemplateName);
    ASSERT_TRUE(travel && travel->isShown()) << "the fly button opens the travel map";
    travel->CloseWindow();
    RunFrames(1);
    // The counter keeps growing after the shine has stopped, up to 7 at the end.
    EXPECT_EQ(eng::Prefs::GetInt(ShipWindow::kShineCountKey), use + 1);
  }
}

TEST_F(ShipWindowTest, TheUpgradeButtonShowsWhileTheShipCanGrowAndHandsTheCameraOn) {
  struct Case {
    const char* what;
    int level;
    bool treasure, noShip;
    bool upgrade;
  };
  const Case cases[] = {
      {"level 0 of 3 at home", 0, false, false, true},
      {"the last level", 3, false, false, false},
      {"a treasure island", 0, true, false, false},
      {"no ship in the scene", 0, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ship* ship = tent->ship();
    ship->unitLevel = c.level;
    uc->isTreasureIsland = c.treasure ? 1 : 0;
    // The window finds the ship by its object name, so renaming the object is enough to make the
    // scene look as if it had none. The name is restored at the end of the case.
    if (c.noShip) ship->gameObject()->setName("Boat");
    ShipWindow* w = Open();
    EXPECT_EQ(w->upgradeButton->activeSelf(), c.upgrade);
    // The unload button changes place with the upgrade button's visibility, so both must be
    // decided together.
    EXPECT_EQ(w->unloadButtonObj->localPosition().x,
              c.upgrade ? ShipWindow::kUnloadBesideUpgrade.x : ShipWindow::kUnloadAlone.x);
    EXPECT_EQ(w->flyLabel->gameObject()->parent()->activeSelf(), !c.treasure);
    EXPECT_TRUE(camera->IsReplace()) << "the camera is locked";
    EXPECT_TRUE(InterfaceManager::instance()->isHide) << "the HUD hides";
    EXPECT_EQ(wm->openWindows.size(), 1u);
    w->CloseWindow();
    RunFrames(1);
    EXPECT_FALSE(camera->IsReplace()) << "and freed";
    EXPECT_FALSE(InterfaceManager::instance()->isHide) << "the HUD is back";
    EXPECT_TRUE(wm->openWindows.empty());
    ship->gameObject()->setName(Ship::kObjectName);
    uc->isTreasureIsland = 0;
  }
  // The second half opens the window with the shine and leaves it through the upgrade button.
  // Unlike an ordinary close, this must not free the camera or bring the HUD back, because the
  // construction window takes over both.
  tent->ship()->unitLevel = 0;
  ShipWindow* w = Open(true);
  EXPECT_TRUE(w->upgradeButtonParticles->activeSelf());
  Tap(w->upgradeButton.get());
  RunFrames(1);
  EXPECT_FALSE(w->isShown());
  EXPECT_FALSE(w->upgradeButtonParticles->activeSelf());
  sky::Window* construct = wm->GetWindow("ConstructWindow");
  ASSERT_TRUE(construct && construct->isShown()) << "the construction window on the ship";
  EXPECT_EQ(App::instance()->pickedUnit.get(), tent->ship()->gameObject());
  EXPECT_TRUE(camera->IsReplace()) << "left locked for the construction window";
  EXPECT_TRUE(InterfaceManager::instance()->isHide) << "and the HUD stays hidden under it";
}

TEST_F(ShipWindowTest, TheHelpPutsTheEntryFirstWithItsGlowUntilTheWindowHides) {
  Fill({{10, 4}, {11, 4}, {12, 4}}, {{20, 2}});
  ShipWindow* w = Open();
  // By name: Carrot (no title: its id), Corn, Wheat; the help lifts wheat.
  w->OnHelp(10, true);
  RunFrames(2);
  ShipItem* wheat = w->StockEntry(10);
  // Wheat would come last by name, so finding it in front can be due to nothing but the highlight.
  EXPECT_EQ(w->highlightedStockItem.get(), wheat);
  EXPECT_EQ(w->stockGrid->GetChildList().front(), wheat->gameObject());
  EXPECT_TRUE(wheat->glowControl->IsVisible());
  EXPECT_FALSE(w->unloadButtonParticles->activeSelf());
  ExpectFrameMatchesGolden("trade_ship_window_highlight", 720, 1280);
  w->CloseWindow();
  RunFrames(1);
  // The entry outlives the closing, so its glow and its raised order have to be undone explicitly
  // or they would show at the next opening.
  EXPECT_FALSE(wheat->glowControl->IsVisible());
  EXPECT_EQ(wheat->SortOrder, 3) << "its own order again";
  EXPECT_FALSE(w->highlightedStockItem);

  Open();
  // The second argument selects the list: true highlights an entry of the stock, false one of the
  // hold.
  w->OnHelp(20, false);
  RunFrames(2);
  EXPECT_TRUE(w->HoldEntry(20)->glowControl->IsVisible());
  EXPECT_TRUE(w->unloadButtonParticles->activeSelf()) << "unloading: the unload-all button shines";
}

TEST_F(ShipWindowTest, TheCountPickerMatchesItsPicture) {
  Fill({{10, 12}, {11, 3}}, {{20, 4}});
  Open();
  LoadGood(10);
  RunSeconds(0.5);
  // Two presses from 1 put 3 to move and 9 left in the picture. The wait before them lets the
  // picker come to rest, so that the frame is the same on every run.
  Tap(Picker()->plus1Button.get());
  Tap(Picker()->plus1Button.get());
  ExpectFrameMatchesGolden("trade_ship_count_picker", 720, 1280);
}

}  // namespace
}  // namespace sky::test
