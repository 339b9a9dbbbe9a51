// The build shop as a window: its title plate and slide, the look each opening starts from, and the
// search field under its list, which leads the shop to the first entry whose title matches.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/templates_manager.h"
#include "engine/scene.h"
#include "engine/ui/input_field.h"
#include "shop/shop_item.h"
#include "shop/shop_window.h"
#include "shop_fixture.h"
#include "offers/purchase_window.h"
#include "stock/collected_item.h"
#include "stock/material_search.h"
#include "stock/stock.h"
#include "ui/simple_window.h"
#include "ui/small_tweens.h"
#include "ui/tabs.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class ShopWindowTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    RegisterMaterialSearchComponents();  // the not-found message is the search's
    LoadIsland(true);
    shop = wm->GetTyped<ShopWindow>("ShopWindow");
    ASSERT_TRUE(shop);
    Tap(eng::FindObject("ButtonShowWindow"));
    RunSeconds(1.2);
    ASSERT_TRUE(shop->isShown());
  }
  // Types TEXT into the shop's search field the way a player does: a tap on the field, the keys, the
  // button.
  void Search(const std::string& text) {
    eng::GameObject* input = shop->gameObject()->Find("SearchAnchor/SearchPanel/Input");
    ASSERT_TRUE(input);
    Tap(input);
    ASSERT_TRUE(eng::ui::InputField::selection()) << ScreenOf(input).x << " " << ScreenOf(input).y;
    eng::ui::InputField::Type(text);
    Tap(shop->gameObject()->Find("SearchAnchor/SearchPanel/SearchButton"));
    RunSeconds(0.2);
  }
  bool NotFoundShown() const { return wm->simpleWindow()->gameObject()->activeSelf(); }

  ShopWindow* shop = nullptr;
};

TEST_F(ShopWindowTest, TheTitleSlidesInWithTheWindowAndOutAgain) {
  EXPECT_FLOAT_EQ(shop->title->localPosition().x, ShopWindow::kTitleShownX);
  shop->HideWindow();
  RunSeconds(1.6);
  EXPECT_FALSE(shop->isShown());
  EXPECT_FLOAT_EQ(shop->title->localPosition().x, ShopWindow::kTitleHiddenX);
}

TEST_F(ShopWindowTest, EveryOpeningStartsFromTheSameLook) {
  ASSERT_FALSE(shop->backgrounds.empty());
  ASSERT_FALSE(shop->tweenPositions.empty());
  for (auto* list : {&shop->backgrounds, &shop->tweenPositions})
    for (eng::GameObject* o : *list) EXPECT_TRUE(o->GetComponent<TweenCorrector>()) << o->name();
  eng::GameObject* back = shop->backgrounds.front();
  const eng::Vec3 scale = back->localScale();
  shop->HideWindow();
  RunSeconds(0.1);
  back->setLocalScale({2, 2, 2});  // a punch cut short by the closing
  RunSeconds(1.6);
  shop->ShowWindow();
  EXPECT_NEAR(back->localScale().x, scale.x, 0.01f) << "put back as the window shows";
  RunSeconds(1.5);
  EXPECT_NEAR(back->localScale().x, scale.x, 1e-4f);
}

TEST_F(ShopWindowTest, TheSearchFieldLeadsTheShopToTheFirstMatchingEntry) {
  struct Case {
    const char* text;
    int first;  // the entry on top after the search, 0 for the not-found message
  };
  const Case cases[] = {
      {"mi", 201},     // the mill, in the production tab
      {"BEN", 500},    // the bench, in the decor tab; case does not matter
      {"m", 0},        // one letter is not enough here
      {"zzz", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Search(c.text);
    RunSeconds(0.2);
    EXPECT_EQ(NotFoundShown(), c.first == 0);
    if (c.first) {
      ASSERT_FALSE(shop->activeGroup.empty());
      EXPECT_EQ(shop->activeGroup.front(), c.first);
      EXPECT_TRUE(shop->needGlow);
    } else {
      wm->simpleWindow()->CloseWindow();
      RunFrames(1);
    }
    auto* field = shop->GetComponentInChildren<SearchInShopModule>();
    ASSERT_TRUE(field);
    field->ClearField();
  }
}

// The shop's configuration with item 700, bought straight into the stock from the resources tab.
std::string BuyToStockConfig() {
  return ShopConfigWith(R"("700": {"type": "Material", "title": "Nails", "market": "13", "order": "1", "price": {"3": "30"}},)");
}

class BuyToStockTest : public ShopTest {
 protected:
  BuyToStockTest() : ShopTest(config_, true) {}
  void SetUp() override {
    ShopTest::SetUp();
    LoadIsland(true);
    TemplatesManager::instance()->AddUnit(
        "700", std::make_shared<const boost::json::value>(boost::json::parse(R"({"name": "700", "components": []})")));
    shop = wm->GetTyped<ShopWindow>("ShopWindow");
    Tap(eng::FindObject("ButtonShowWindow"));
    RunSeconds(1.2);
    Tap(shop->Tabs.at(6)->gameObject());
    RunFrames(2);
    ASSERT_EQ(shop->Rows().at(0)->unitSid, "700");
  }
  static std::vector<CollectedItem*> Icons() { return eng::FindObjectsOfType<CollectedItem>(); }

  static inline const std::string config_ = BuyToStockConfig();
  ShopWindow* shop = nullptr;
};

TEST_F(BuyToStockTest, TheButtonBuysOnePieceAndItsIconFliesToTheTopPanel) {
  struct Case {
    const char* name;
    int coins;
    bool bought;
  };
  const Case cases[] = {{"coins enough", 100, true}, {"coins short: the bank opens instead", 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stock->SetStockValue(Stock::COINS, c.coins);
    stock->RemoveKeyFromStock(700);
    const int banks = BankWindowSpecial::instance()->opened;
    eng::GameObject* button = shop->Rows().at(0)->buyToStockButton.get();
    ASSERT_TRUE(button && button->activeInHierarchy());
    Tap(button);
    EXPECT_EQ(stock->GetMaterialCount(700), c.bought ? 1 : 0);
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), c.bought ? c.coins - 30 : c.coins);
    EXPECT_EQ(BankWindowSpecial::instance()->opened, banks + (c.bought ? 0 : 1));
    const std::vector<CollectedItem*> icons = Icons();
    ASSERT_EQ(icons.size(), c.bought ? 1u : 0u);
    if (!c.bought) continue;
    EXPECT_EQ(icons[0]->sid, 700);
    EXPECT_FALSE(icons[0]->achievement);
    EXPECT_EQ(icons[0]->gameObject()->parent(), TopPanel::instance()->gameObject());
    EXPECT_FLOAT_EQ(icons[0]->gameObject()->localScale().x, 1.2f);
    RunSeconds(6);
    EXPECT_TRUE(Icons().empty()) << "gone once it reached the panel";
  }
}

}  // namespace
}  // namespace sky::test
