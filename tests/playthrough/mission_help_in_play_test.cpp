// A mission's help button as a player presses it, through the pointer stream on the shipped game:
// the planting mission hides the quest window, glides the camera to a free field and opens its
// planting window with the seed lit and in view; the selling mission opens the stock with the item
// lit and its sell count preset to what the mission still needs; a mission whose unit the island
// lacks and the shop does not sell here opens the hold window.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "engine/camera.h"
#include "engine/json.h"
#include "engine/store.h"
#include "farming/field_tile.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "playthrough_fixture.h"
#include "quests/mission_item.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "stock/stock_item.h"
#include "stock/stock_sell_window.h"
#include "stock/stock_window.h"
#include "engine/ui/label.h"
#include "ui/hold_window.h"
#include "ui/hud_strip_items.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "units/resource_highlight.h"
#include "workers/factory.h"
#include "workers/furry_finger.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class MissionHelpInPlay : public PlaythroughTest {
 protected:
  // A later session with quest ID open (its missions counted 0) and the stock's extra goods.
  bool StartWithQuest(const std::string& id, int missions, const std::map<std::string, int>& stock = {}) {
    if (!StartGame()) return false;
    return RestartGame([&] {
      json::value user = *eng::json::parse(eng::Prefs::GetString("User"));
      json::object& quests = user.as_object()["quests"].as_object();
      std::string counts;
      for (int m = 1; m <= missions; ++m) counts += (m > 1 ? "," : "") + ("\"" + std::to_string(m) + "\":0");
      quests[id] = R"({"finish":0,"missionAndCount":{)" + counts + "}}";
      for (const auto& [sid, n] : stock) user.as_object()["stock"].as_object()[sid] = n;
      eng::Prefs::SetString("User", eng::json::serialize(user));
      eng::Prefs::Save();
    });
  }
  static QuestScrollItem* StripItem(const std::string& id) {
    for (const auto& item : TopPanel::instance()->questScrollItems)
      if (item && item->QuestId == id) return item.get();
    return nullptr;
  }
  // Taps the quest on the strip, then the help button of its mission MISSION (from 1).
  QuestWindow* PressHelp(const std::string& id, int mission) {
    RunSeconds(2);
    QuestScrollItem* item = StripItem(id);
    if (!item) {
      ADD_FAILURE() << "quest " << id << " is not on the strip";
      return nullptr;
    }
    Tap(ScreenOfWidget(item->gameObject()));
    RunSeconds(1);
    QuestWindow* window = WindowManager::instance()->questWIndow();
    if (!window || !window->isShown() || window->init_questID != id ||
        window->locMissions.size() < static_cast<std::size_t>(mission)) {
      ADD_FAILURE() << "the tap opens quest " << id << " with its missions";
      return nullptr;
    }
    Shot("quest_" + id);
    Tap(ScreenOfWidget(window->locMissions[static_cast<std::size_t>(mission - 1)]->buttonHelp));
    return window;
  }
  static bool Shown(Window* w) { return w && w->isShown(); }
};

TEST_F(MissionHelpInPlay, APlantingMissionsHelpOpensAFieldsPlantingWindowOnTheSeed) {
  // Quest 2, "Sow the fields", is the first a new player meets.
  ASSERT_TRUE(StartGame());
  QuestWindow* quests = PressHelp("2", 1);
  ASSERT_NE(quests, nullptr);
  RunSeconds(0.1);
  EXPECT_FALSE(quests->isShown()) << "the help hides the quest window";

  auto* planting = WindowManager::instance()->GetTyped<ProductFieldWindow>("ProductFieldWindow");
  ASSERT_TRUE(RunUntil([&] { return Shown(planting); }, 6)) << "the planting window opens";
  RunSeconds(2);
  Shot("planting_after_help");

  // The camera went to the field the window plants.
  auto* field = dynamic_cast<FieldTile*>(planting->pickedUnit.get());
  ASSERT_NE(field, nullptr);
  const eng::Vec3 cam = eng::Camera::main()->gameObject()->position();
  EXPECT_NEAR(cam.x, field->gameObject()->position().x, 1.5);

  PlantItem* wheat = nullptr;
  for (const auto& h : planting->prodItems) {
    PlantItem* item = h.get();
    if (!item) continue;
    if (item->fId == "100") wheat = item;
    else EXPECT_FALSE(item->shine && item->shine->activeSelf()) << "only the mission's seed is lit: " << item->fId;
  }
  ASSERT_NE(wheat, nullptr);
  ASSERT_TRUE(wheat->shine);
  EXPECT_TRUE(wheat->shine->activeSelf()) << "the wheat seed is lit";
  // In view: on the screen.
  const eng::Vec2 at = ScreenOfWidget(wheat->gameObject());
  EXPECT_GT(at.x, 0);
  EXPECT_LT(at.x, 720);
  EXPECT_GT(at.y, 0);
  EXPECT_LT(at.y, 1280);
}

TEST_F(MissionHelpInPlay, ASellingMissionsHelpOpensTheStockWithTheSellCountPreset) {
  // Quest 5: sell 1 of item 20, then 2 of item 31; five of 31 are in stock.
  ASSERT_TRUE(StartWithQuest("5", 2, {{"31", 5}}));
  QuestWindow* quests = PressHelp("5", 2);
  ASSERT_NE(quests, nullptr);
  auto* stock = WindowManager::instance()->GetTyped<StockWindow>("StockWindow");
  ASSERT_TRUE(RunUntil([&] { return Shown(stock) && !stock->HiglightedItemsList.empty(); }, 5))
      << "the stock opens with the mission's item lit";
  EXPECT_FALSE(quests->isShown());
  EXPECT_EQ(QuestManager::instance()->needSellFromQuestCount, 2);
  RunSeconds(1.5);
  Shot("stock_after_help");

  StockItem* item = stock->HiglightedItemsList.front().get();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->materialSid, "31");
  Tap(ScreenOfWidget(item->sellButton));
  RunSeconds(1);
  auto* sell = WindowManager::instance()->GetTyped<StockSellWindow>("StockSellWindow");
  ASSERT_TRUE(Shown(sell));
  EXPECT_EQ(sell->SellCount(), 2) << "the sale starts from what the mission still needs";
  Shot("sell_after_help");
}

TEST_F(MissionHelpInPlay, AnItemFoundNowhereOpensTheHoldWindow) {
  // Quest 87 asks for the nectar pond's crop; the island has no pond and its shop sells none here.
  ASSERT_TRUE(StartWithQuest("87", 1));
  QuestWindow* quests = PressHelp("87", 1);
  ASSERT_NE(quests, nullptr);
  HoldWindow* hold = WindowManager::instance()->holdWindow();
  ASSERT_TRUE(RunUntil([&] { return Shown(hold); }, 3)) << "the hold window opens";
  EXPECT_FALSE(quests->isShown());
  ASSERT_NE(hold->titleWindow, nullptr);
  EXPECT_EQ(hold->titleWindow->text(), "Not enough");
  RunSeconds(1);
  Shot("hold_after_help");
}


TEST_F(MissionHelpInPlay, TheWorkersMissionsHelpPutsAFreeWorkerBesideTheDenUnderAFinger) {
  // Quest 106: a worker sent to a stump; its help leads to the den.
  ASSERT_TRUE(StartWithQuest("106", 1));
  QuestWindow* quests = PressHelp("106", 1);
  ASSERT_NE(quests, nullptr);
  Factory* den = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    for (Factory* f : All<Factory>())
      if (f->GetComponent<FurryFinger106>()) den = f;
    return den != nullptr;
  }, 5)) << "the den's finger hint";
  EXPECT_FALSE(quests->isShown());
  EXPECT_EQ(ResourceHighlight::Instance()->rstate->Name(), "106") << "the stumps are outlined";
  RunSeconds(1);
  Shot("den_after_help");
}

}  // namespace
}  // namespace sky::test
