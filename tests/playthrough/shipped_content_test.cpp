// The shipped configuration as a new player meets it, through the pointer stream: the mill's
// production window shows each recipe's own title and offers its queue slots at their gem prices, and
// its upgrade takes the time the configuration gives it instead of finishing at once; the well and the
// feeding yard of the shop are bought, placed and worked.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>

#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "engine/ui/frame.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "production/feeder.h"
#include "production/feeder_window.h"
#include "production/instantaneous.h"
#include "production/production_window.h"
#include "production/recipe_item.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "stock/stock.h"
#include "save/user_controller.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky::test {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

// Reads a file from the source tree's assets, so that the expected values come from the
// configuration itself. A text that does not parse gives a null value, on which the callers' at()
// throws.
json::value ShippedFile(const std::string& relative) {
  std::ifstream in(fs::path(SKY_SOURCE_DIR) / "assets" / relative);
  auto v = eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  return v ? *v : json::value();
}

class ShippedContent : public PlaythroughTest {
 protected:
  ShippedContent() { keepShots_ = true; }
  // The frame as build/shipped_content/NAME.png.
  static void Picture(const std::string& name) {
    const fs::path file = fs::path(SKY_BINARY_DIR) / "shipped_content" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
};

// The titles, prices and times expected here are looked up in the shipped JSON, so a change of
// numbers there needs none here. mill refers into game, which lives to the end of the test.
TEST_F(ShippedContent, TheMillsRecipeTitlesSlotPricesAndUpgradeTimeAreTheConfigurations) {
  const json::value game = ShippedFile("dataJSON/game.json");
  const json::value english = ShippedFile("bundles/lang/en.json");
  const json::value& mill = game.at("storage").at("200");
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();

  Building* building = nullptr;
  // Mills that are not FREE are passed over; if several match, the last one is taken.
  for (Building* b : All<Building>())
    if (b->sid == "200" && b->replace()->blockState == IReplace::BlockState::FREE) building = b;
  ASSERT_TRUE(building) << "the new player's mill";
  // Level 1 fixes the next step, read below under the key "2". A capacity of at most 1 means that
  // the slots from index 1 on are for sale.
  ASSERT_EQ(building->unitLevel, 1);
  ASSERT_LE(building->capacity, 1) << "one queue slot open";
  BringIntoView(building);
  Tap(ScreenOfUnit(building));
  RunSeconds(1);
  auto* window = WindowManager::instance()->GetTyped<ProductionWindow>("ProductionWindow");
  ASSERT_TRUE(window && window->isShown()) << "the tap opens the production window";
  Picture("production_window");

  // Each recipe under its own title, in the player's language.
  ASSERT_FALSE(window->prodItems.empty());
  for (ProductionItem* item : window->prodItems) {
    // Two lookups: the recipe's id gives a title key in the configuration, and that key gives the
    // text in the language file. The key must exist there, or the label would be compared with
    // whatever getString gives for a missing one.
    const std::string key = eng::json::getString(game.at("crafting").at(item->fId), "title");
    ASSERT_NE(eng::json::find(english, key), nullptr) << key;
    EXPECT_EQ(item->titleLabel->text(), eng::json::getString(english, key)) << "recipe " << item->fId;
  }

  // The slots past the open one are on sale at the prices of the mill's "slots".
  const json::array& slots = mill.at("slots").as_array();
  ASSERT_GE(window->queueElements.size(), 3u);
  // Index 0 is the open slot. The loop stops at the shorter of the two lists, so that neither is
  // read past its end.
  for (std::size_t i = 1; i < window->queueElements.size() && i < slots.size(); ++i) {
    ProductionQueueItem* slot = window->queueElements[i];
    EXPECT_FALSE(slot->isOpen) << "slot " << i << " is for sale";
    // The price is the value of the first entry in req, whatever its key, turned to text to match
    // the label: a 5 must read "5".
    const std::string price = eng::json::asString(slots[i].at("req").as_object().begin()->value());
    EXPECT_EQ(slot->priceLabel->text(), price) << "slot " << i;
    EXPECT_NE(price, "0");
  }

  // The upgrade takes the materials of level 2 and the time of the step from level 1.
  const int seconds = static_cast<int>(mill.at("devel").at("req").at("2").at("t").as_int64());
  ASSERT_GT(seconds, 0);
  // JSON keys are strings, so the id is wrapped in a value for asInt to convert. The materials are
  // added before the construction window opens, which is why its button is expected to be active.
  for (const auto& [item, count] : mill.at("devel").at("obj").at("2").as_object())
    Stock::instance()->Add(eng::json::asInt(json::value(item)), eng::json::asInt(count), false);
  Tap(ScreenOfWidget(window->upgradeButton));
  RunSeconds(1);
  auto* construct = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
  ASSERT_TRUE(construct && construct->isShown()) << "the upgrade button opens the construction window";
  EXPECT_EQ(construct->upgradeTime, seconds);
  EXPECT_EQ(construct->upgradeTimeLabel->text(), TimeConverter::timeToCuts(seconds));
  Picture("construct_window");
  ASSERT_TRUE(construct->upgradeBttnActive) << "the materials are at hand";
  // Taken right before the tap: the finish time is compared to the exact second, so time run in
  // between would shift it.
  const int started = Unit::Now();
  Tap(ScreenOfWidget(construct->upgradeButton.get()));
  RunFrames(2);
  EXPECT_FALSE(construct->isShown());
  EXPECT_EQ(building->upgrade, started + seconds) << "the build finishes when its time has passed";
  ConstructConfirm* bubble = building->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(bubble);
  // Dividing by 2.0 keeps the half second of an odd time. With 61 s the checks come about 30.5 s
  // and 63 s after the tap; the extra 2 s carry the clock past the finish.
  RunSeconds(seconds / 2.0);
  EXPECT_FALSE(bubble->ready) << "half way it is still being built";
  RunSeconds(seconds / 2.0 + 2);
  EXPECT_TRUE(bubble->ready);
  Picture("upgrade_ready");
}

TEST_F(ShippedContent, TheWellAndTheFeedingYardAreBoughtPlacedAndWorked) {
  const json::value game = ShippedFile("dataJSON/game.json");
  const json::value english = ShippedFile("bundles/lang/en.json");
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  uc->userLevel = 3;  // the shop sells both from there
  Stock* stock = Stock::instance();
  stock->Add(Stock::COINS, 1000, false);

  // The well: a recipe dragged onto it pays its energy and gives its goods at once.
  {
    SCOPED_TRACE("the well");
    auto* well = dynamic_cast<InstantaneousUnit*>(BuyAndPlace("204", {10, 22}));
    ASSERT_TRUE(well);
    Picture("well_placed");
    BringIntoView(well);
    Tap(ScreenOfUnit(well));
    RunSeconds(1.5);
    auto* window = WindowManager::instance()->GetTyped<InstantaneousWindow>("InstantaneousWindow");
    ASSERT_TRUE(window && window->isShown()) << "the tap opens the well's window";
    Picture("well_window");
    ASSERT_EQ(window->prodItems.size(), game.at("storage").at("204").at("devel").at("craft").at(0).as_array().size());
    for (InstantaneousItem* item : window->prodItems) {
      const std::string key = eng::json::getString(game.at("crafting").at(item->fId), "title");
      EXPECT_EQ(item->titleLabel->text(), eng::json::getString(english, key)) << "recipe " << item->fId;
    }
    InstantaneousItem* item = window->prodItems.front();
    const json::value& recipe = game.at("crafting").at(item->fId);
    // One number serves as price and yield: with a count of 3, item 2 falls by 3 and out rises by
    // 3. The count is added to the stock first, so the price can be paid whatever was held.
    const int out = eng::json::asInt(recipe.at("out")), count = eng::json::asInt(recipe.at("count"));
    stock->Add(2, count, false);
    const int energy = Held(2), goods = Held(out);
    // The drag goes up by 60 before it heads for the drop area, and the finger is lifted over that
    // area, where the recipe is to land.
    const eng::Vec2 at = ScreenOfWidget(item->gameObject());
    Down(at);
    RunFrames(1);
    DragThrough(at, {at + eng::Vec2{0, -60}, ScreenOfWidget(window->dropArea)}, 12);
    Up(ScreenOfWidget(window->dropArea));
    RunFrames(2);
    EXPECT_EQ(Held(2), energy - count) << "the recipe's count is its energy price";
    EXPECT_EQ(Held(out), goods + count);
    window->CloseWindow();
    RunSeconds(2);
  }

  // The feeding yard: filled with feed, an animal comes to a slot, waits, and leaves its reward.
  {
    SCOPED_TRACE("the feeding yard");
    auto* feeder = dynamic_cast<Feeder*>(BuyAndPlace("205", {14, 24}));
    ASSERT_TRUE(feeder);
    BringIntoView(feeder);
    const json::value& kicks = game.at("storage").at("205").at("kicks");
    // The first key of kicks is the id of the feed, and the window must list the same one first.
    const std::string feed(kicks.as_object().begin()->key());
    stock->Add(eng::json::asInt(json::value(feed)), 5, false);
    Tap(ScreenOfUnit(feeder));
    RunSeconds(1);
    auto* window = WindowManager::instance()->GetTyped<FeederWindow>("FeederWindow");
    ASSERT_TRUE(window && window->isShown()) << "the tap opens the feeding yard's window";
    ASSERT_FALSE(window->feedItems.empty());
    FeederFeedItem* fill = window->feedItems.front();
    EXPECT_EQ(fill->sid, feed);
    Tap(ScreenOfWidget(fill->kickButtonGO));
    RunFrames(2);
    // The newly placed yard starts empty, so one filling brings capacity to exactly k: a k of 4
    // gives 4.
    const int gained = eng::json::asInt(kicks.at(feed).at("k"));
    EXPECT_EQ(feeder->capacity, gained) << "one filling";
    Picture("feeder_window");
    ASSERT_FALSE(window->slotItems.empty());
    FeederSlotItem* slot = window->slotItems.front();
    // The same button serves two steps: on an empty slot, whose formulaId is "0", it calls an
    // animal, and once busySlots is false it takes the reward and the slot returns to "0".
    Tap(ScreenOfWidget(slot->feedButton));
    RunFrames(2);
    EXPECT_NE(feeder->formulaId[0], "0") << "an animal comes to the first slot";
    RunSeconds(3);
    EXPECT_FALSE(feeder->busySlots[0]) << "it waits there";
    Picture("feeder_animal_waits");
    // Sampled after the purchase, so that its price does not count. Only a rise is checked, not an
    // amount.
    const int coins = Held(Stock::COINS);
    Tap(ScreenOfWidget(slot->feedButton));
    RunFrames(2);
    EXPECT_EQ(feeder->formulaId[0], "0") << "the reward is taken";
    EXPECT_GT(Held(Stock::COINS), coins) << "the yard's loot table pays coins";
    window->CloseWindow();
    RunSeconds(1);
  }
}

}  // namespace
}  // namespace sky::test
