// Paying prices in a currency, guest actions and the goods the stock window lists.
#include <map>

#include "offers/purchase_window.h"
#include "stock/stock.h"
#include "stock_fixture.h"

namespace sky::test {
namespace {

// Adds nothing to the base fixture. The stock pointer is null until LoadIsland has run, so each
// test calls that first.
class Payments : public StockTest {};

// The call both checks and pays. With 20 coins and a price of 10 it returns true and leaves 10;
// with 9 it returns false and leaves the 9 alone. Only ids 3 and 5 pay here: 1001 is refused even
// with 20 held, and no window opens for it.
TEST_F(Payments, IsEnoughBuyValute) {
  struct Case {
    const char* name;
    int held, price, currency;
    bool paid;
    int left;
    const char* bank;      // the bank page opened, "" for none
    const char* purchase;  // the purchase view opened, "" for none
  };
  const Case cases[] = {
      {"coins short open the bank on gems", 9, 10, 3, false, 9, "Gems", ""},
      {"gems short open the bank", 1, 10, 5, false, 1, "Gems", ""},
      {"energy short opens the purchase window", 1, 10, 2, false, 1, "", "Energy"},
      {"enough coins are taken", 20, 10, 3, true, 10, "", ""},
      {"enough gems are taken", 20, 10, 5, true, 10, "", ""},
      {"no other goods pay", 20, 10, 1001, false, 20, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    // Emptied for each case, so that an expected "" means this very call opened no page.
    BankWindowSpecial::instance()->lastCurrency.clear();
    PurchaseWindow::instance()->lastView.clear();
    stock->SetStockValue(c.currency, c.held);
    EXPECT_EQ(stock->IsEnoughBuyValute(c.price, c.currency, StatisticType::Object, "buy", "shop"), c.paid);
    EXPECT_EQ(stock->GetMaterialCount(c.currency), c.left);
    EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, c.bank);
    EXPECT_EQ(PurchaseWindow::instance()->lastView, c.purchase);
  }
}

// One action costs one unit, taken from the free ones while any are left and from item 285 after
// that.
TEST_F(Payments, GuestActionsUseTheFreeOnesFirst) {
  struct Case {
    const char* name;
    int free, guest;
    bool canMake;
    int freeLeft, guestLeft;
  };
  const Case cases[] = {
      {"free actions first", 2, 5, true, 1, 5},
      {"then guest energy", 0, 5, true, 0, 4},
      {"neither opens the purchase window", 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    PurchaseWindow::instance()->lastView.clear();
    stock->freeGuestFantasy = c.free;
    if (c.guest) stock->Add(285, c.guest, false);
    // Starts as the opposite of the expected answer, so a call that never writes its argument
    // fails the case.
    bool canMake = !c.canMake;
    stock->MakeGuestAction(canMake);
    EXPECT_EQ(canMake, c.canMake);
    EXPECT_EQ(stock->freeGuestFantasy, c.freeLeft);
    EXPECT_EQ(stock->GetMaterialCount(285), c.guestLeft);
    EXPECT_EQ(PurchaseWindow::instance()->lastView, c.canMake ? "" : "GuestEnergy");
  }
}

// The same goods are held in three scenes, and only the scene name changes what is listed: 2314
// and 2315 appear in "81", 2726 in "2662", and none of them in "900".
TEST_F(Payments, TheStockWindowListsVisibleGoodsOnly) {
  struct Case {
    const char* scene;
    std::map<int, int> listed;
  };
  // Each entry that is never listed has its own reason: 3 and 3001 are currencies, 1002 has a
  // count of zero, 1003 is marked not visible, 4001 is a collection piece, 5001 an improvement,
  // and 9999 is not in the configuration.
  const std::map<int, int> held{{3, 5},    {1001, 2}, {1002, 0}, {1003, 4}, {3001, 1}, {4001, 1},
                                {5001, 1}, {6001, 1}, {2314, 1}, {2315, 1}, {2726, 1}, {9999, 1}};
  const Case cases[] = {
      {"81", {{1001, 2}, {6001, 1}, {2314, 1}, {2315, 1}}},
      {"2662", {{1001, 2}, {6001, 1}, {2726, 1}}},
      {"900", {{1001, 2}, {6001, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    LoadIsland(c.scene);
    for (const auto& [sid, n] : held) stock->SetStockValue(sid, n);
    EXPECT_EQ(stock->GetFilterStock(true, true), c.listed);
  }
  // Collections and currencies stay when asked for.
  LoadIsland("900");
  for (const auto& [sid, n] : held) stock->SetStockValue(sid, n);
  const auto all = stock->GetFilterStock(false, false);
  EXPECT_TRUE(all.contains(4001));
  EXPECT_TRUE(all.contains(3));
}

// The two lookups differ on an id the configuration lacks: IsMaterial throws for 9999, while
// IsCurrency answers false. IsCurrency also accepts 2350, which has no configuration entry either,
// so some currencies are known by id alone.
TEST_F(Payments, ItemKinds) {
  LoadIsland();
  EXPECT_TRUE(Stock::IsMaterial(1001));
  EXPECT_TRUE(Stock::IsMaterial(7001));
  EXPECT_FALSE(Stock::IsMaterial(6001));
  EXPECT_THROW(Stock::IsMaterial(9999), std::exception);
  EXPECT_TRUE(Stock::IsCurrency(3001));
  EXPECT_TRUE(Stock::IsCurrency(2350));
  EXPECT_FALSE(Stock::IsCurrency(9999));
  EXPECT_TRUE(Stock::VisibleInStock(1001));
  EXPECT_FALSE(Stock::VisibleInStock(4001));
  EXPECT_FALSE(Stock::VisibleInStock(3001));
}

TEST_F(Payments, RecieveRewardAddsEverythingAtOnce) {
  LoadIsland();
  stock->RecieveReward({{3, 10}, {1001, 2}});
  EXPECT_EQ(stock->GetMaterialCount(3), 10);
  EXPECT_EQ(stock->GetMaterialCount(1001), 2);
}

}  // namespace
}  // namespace sky::test
