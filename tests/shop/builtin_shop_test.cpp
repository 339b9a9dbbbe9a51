// The shop of the built-in configuration and bundles, played through the pointer stream: the port
// in the buildings tab, and a golden statue bought for gems from the golden decor, placed and paid.
#include <gtest/gtest.h>

#include <algorithm>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/templates_manager.h"
#include "farming/farming_components.h"
#include "workers/workers_components.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "shop/shop_item.h"
#include "shop/shop_window.h"
#include "shop_fixture.h"
#include "stock/stock.h"
#include "ui/hud.h"
#include "ui/tabs.h"
#include "ui/window_manager.h"
#include "workers/golden.h"
#include "units/decor.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(SKY_SOURCE_DIR) / "assets";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class BuiltInShop : public ShopTest {
 protected:
  BuiltInShop() : ShopTest(ReadText(kAssets / "dataJSON/game.json"), false) {}
  void SetUp() override {
    ShopTest::SetUp();
    RegisterFarmingComponents();
    RegisterWorkerComponents();
    LoadIsland();
    // The unit templates of every bundle, as the bundles hand them over.
    for (const auto& bundle : fs::directory_iterator(kAssets / "bundles"))
      if (fs::exists(bundle.path() / "templates"))
        for (const auto& file : fs::directory_iterator(bundle.path() / "templates")) {
          auto tpl = eng::json::parse(ReadText(file.path()));
          ASSERT_TRUE(tpl) << file.path();
          TemplatesManager::instance()->AddUnit(file.path().stem().string(),
                                                std::make_shared<const boost::json::value>(std::move(*tpl)));
        }
    BuildHud(root->gameObject());
    RunFrames(2);
    uc->userLevel = 5;
    Tap(eng::FindObject("ButtonShowWindow"));
    RunSeconds(1);
    shop = wm->GetTyped<ShopWindow>("ShopWindow");
    ASSERT_TRUE(shop && shop->isShown());
  }
  ShopWindow* shop = nullptr;
};

TEST_F(BuiltInShop, ThePortSitsInTheBuildingsTab) {
  Tap(shop->Tabs.at(0)->gameObject());
  RunFrames(2);
  // The port first, the fortress's houses after it.
  ASSERT_FALSE(shop->activeGroup.empty());
  EXPECT_EQ(shop->activeGroup.front(), 789);
  EXPECT_EQ(shop->Rows().at(0)->unitSid, "789");
}

// Before a port stands, the map button leads the shop to the port: the buildings tab opens with the
// port on top, and its row glows.
TEST_F(BuiltInShop, TheMapButtonBeforeAPortLightsThePortOnTopOfTheBuildingsTab) {
  shop->HideWindow();
  RunSeconds(2);
  ASSERT_FALSE(shop->isShown());
  Tap(eng::FindObject("MapButton"));
  RunSeconds(1);
  ASSERT_TRUE(shop->isShown());
  const std::vector<ShopItem*> rows = shop->Rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.at(0)->unitSid, "789");
  for (ShopItem* row : rows)
    EXPECT_EQ(row->glow && row->glow->activeSelf(), row->unitSid == "789") << row->unitSid;
}

// The fortune wheel second; the video hall and the mission house (the only way to a house) further down.
TEST_F(BuiltInShop, TheWheelTheVideoHallAndTheMissionHouseAreSoldInTheBuildingsTab) {
  Tap(shop->Tabs.at(0)->gameObject());
  RunFrames(2);
  const std::vector<int>& group = shop->activeGroup;
  ASSERT_GE(group.size(), 2u);
  EXPECT_EQ(group.at(1), 689);
  const auto at = [&](int sid) { return std::find(group.begin(), group.end(), sid) - group.begin(); };
  ASSERT_LT(at(3620), static_cast<long>(group.size())) << "the video hall";
  ASSERT_LT(at(243), static_cast<long>(group.size())) << "the mission house";
  EXPECT_LT(at(3620), at(243));
}

TEST_F(BuiltInShop, AGoldenStatueIsBoughtForGemsAndPlaced) {
  stock->SetStockValue(Stock::GEMS, 20);
  Tap(shop->Tabs.at(4)->gameObject());
  RunFrames(2);
  eng::GameObject* golden = shop->decorCategory->Find("Golden");
  ASSERT_TRUE(golden && golden->activeInHierarchy()) << "the decor tab shows its sub-categories";
  Tap(golden);
  RunFrames(2);
  ASSERT_EQ(shop->activeGroup, (std::vector<int>{503, 505, 506})) << "the golden decor, then the walking ones";
  ShopItem* row = shop->Rows().at(0);
  ASSERT_EQ(row->unitSid, "503");
  ASSERT_TRUE(row->canBuy);
  EXPECT_EQ(row->priceWhat, Stock::GEMS);
  EXPECT_EQ(row->priceCount, 12);

  const eng::Vec2 at = PressAndDragLeft(row->itemSprite->gameObject(), 12);
  Up(at);
  RunFrames(2);
  Golden* statue = nullptr;
  for (Golden* d : eng::FindObjectsOfType<Golden>())
    if (d->sid == "503") statue = d;
  ASSERT_TRUE(statue) << "the statue left the shop";
  Replace* r = statue->GetComponent<Replace>();
  ASSERT_TRUE(r && r->fromShop);
  ASSERT_TRUE(r->canPlace);
  ConfirmReplacePanel* bar = eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>();
  TapWorld(bar->confirm->gameObject()->position());
  RunFrames(2);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), 8);
  EXPECT_EQ(uc->unitsCount["503"], 1);
  ASSERT_TRUE(uc->SaveUserData());
  EXPECT_TRUE(uc->unitData.Find(std::to_string(r->id))) << "the save holds the statue";
}

}  // namespace
}  // namespace sky::test
