// The item sale and the sets on the shipped game, through the pointer stream: the sale's icon in the
// top panel opens its window, an item is bought until its limit greys it out, and the limit still
// counts after a new start; the sets' icon opens theirs, and a bought set closes the window with its
// goods in the stock and in the save.
#include <gtest/gtest.h>

#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "engine/ui/events.h"
#include "engine/ui/sprite.h"
#include "offers/offer_windows.h"
#include "offers/sales_manager.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "ui/hud_strip_items.h"
#include "ui/top_panel.h"

namespace sky::test {
namespace {

class SalesInPlay : public PlaythroughTest {
 protected:
  static SaleScrollItem* Icon(const std::string& key) {
    TopPanel* top = TopPanel::instance();
    if (!top || !top->salesGrid) return nullptr;
    for (eng::GameObject* g : top->salesGrid->GetChildList())
      if (auto* s = g->GetComponent<SaleScrollItem>(); s && SalesItem::OfferKey(s->sid, s->actType) == key) return s;
    return nullptr;
  }
  static SalesPageItem* Slot(int sid) {
    SalesWindow* w = offer_windows::salesWindow();
    for (SalesPage* p : w ? w->pages() : std::vector<SalesPage*>{})
      for (SalesPageItem* s : p->items)
        if (s->materialSid == sid && s->gameObject()->activeSelf()) return s;
    return nullptr;
  }
  static int FlyingIcons() {
    int n = 0;
    for (CollectedItem* c : eng::FindObjectsOfType<CollectedItem>())
      if (c->gameObject()->activeInHierarchy()) ++n;
    return n;
  }
  // Taps the offer's icon and waits for its window.
  template <class W>
  W* OpenFromIcon(const std::string& key, W* (*window)()) {
    SaleScrollItem* icon = Icon(key);
    if (!icon) return nullptr;
    // An icon low in the strip may sit under the HUD's buttons below it: the strip is dragged up
    // until a tap reaches the icon, as a player scrolls it.
    for (int drag = 0; drag < 3 && eng::ui::Events::PickObject(ScreenOfWidget(icon->gameObject())) != icon->gameObject();
         ++drag) {
      const eng::Vec2 from = ScreenOfWidget(Icon("201_sales")->gameObject());
      Drag(from, from + eng::Vec2{0, -150}, 10);
      RunSeconds(0.5);
    }
    Tap(ScreenOfWidget(icon->gameObject()));
    RunSeconds(0.8);
    W* w = window();
    return w && w->isShown() ? w : nullptr;
  }
  static int Saved(const char* sid) {
    const auto saved = eng::json::parse(eng::Prefs::GetString("User"));
    const boost::json::value* stock = saved ? eng::json::find(*saved, "stock") : nullptr;
    return stock ? eng::json::getInt(*stock, sid) : -1;
  }
};

TEST_F(SalesInPlay, AnItemIsBoughtToItsLimitWhichKeepsOverANewStartAndASetIsBought) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  ASSERT_TRUE(RunUntil([] { return SalesManager::instance()->loaded(); }, 10));
  RunSeconds(1.5);
  Stock::instance()->SetStockValue(Stock::GEMS, 200);

  SalesWindow* sale = OpenFromIcon("201_sales", &offer_windows::salesWindow);
  ASSERT_NE(sale, nullptr) << "the sale's icon opens its window";
  Shot("sale_window");
  // Cheese: three pieces for 7 gems, three times.
  for (int bought = 1; bought <= 3; ++bought) {
    SCOPED_TRACE(bought);
    SalesPageItem* cheese = Slot(60);
    ASSERT_NE(cheese, nullptr);
    const int icons = FlyingIcons();
    Tap(ScreenOfWidget(cheese->button));
    RunFrames(2);
    EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::GEMS), 200 - 7 * bought);
    EXPECT_EQ(Stock::instance()->GetMaterialCount(60), 3 * bought);
    EXPECT_EQ(FlyingIcons() - icons, 3) << "an icon a piece";
  }
  EXPECT_FALSE(Slot(60)->button->activeSelf()) << "the limit greys the slot";
  EXPECT_FLOAT_EQ(Slot(60)->itemSprite->alpha(), 0.5f);
  EXPECT_EQ(Saved("60"), 9) << "saved at once";
  Shot("sale_at_limit");
  sale->CloseWindow();
  RunSeconds(1);

  ASSERT_TRUE(RestartGame());
  ASSERT_TRUE(RunUntil([] { return SalesManager::instance()->loaded(); }, 10));
  RunSeconds(1.5);
  sale = OpenFromIcon("201_sales", &offer_windows::salesWindow);
  ASSERT_NE(sale, nullptr);
  EXPECT_FALSE(sale->CanBuy(60)) << "the limit still counts";
  EXPECT_FALSE(Slot(60)->button->activeSelf());
  EXPECT_TRUE(sale->CanBuy(21));
  sale->CloseWindow();
  RunSeconds(1);

  SalesSetsWindow* sets = OpenFromIcon("301_bulks", &offer_windows::salesSetsWindow);
  ASSERT_NE(sets, nullptr) << "the sets' icon opens their window";
  ASSERT_EQ(sets->allButtons.size(), 2u) << "six sets on two pages";
  Shot("sets_window");
  SalesSetsItem* grain = nullptr;
  for (eng::GameObject* c : sets->containersTransform.front()->children())
    if (auto* card = c->GetComponent<SalesSetsItem>(); card && card->id == "3011") grain = card;
  ASSERT_NE(grain, nullptr);
  const int gems = Stock::instance()->GetMaterialCount(Stock::GEMS);
  const int corn = Stock::instance()->GetMaterialCount(11);
  Tap(ScreenOfWidget(grain->buyButton));
  RunFrames(2);
  EXPECT_FALSE(sets->isShown()) << "a bought set closes the window";
  EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::GEMS), gems - 15);
  EXPECT_EQ(Stock::instance()->GetMaterialCount(11), corn + 20);
  EXPECT_EQ(Saved("11"), corn + 20);
  RunSeconds(1);
  Shot("set_bought");
}

}  // namespace
}  // namespace sky::test
