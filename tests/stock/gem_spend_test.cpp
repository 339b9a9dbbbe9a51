// Gems spent show "-N" where the player pressed, on elements taken from a pool.
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "stock/hard_spend_visual_manager.h"
#include "stock/stock.h"
#include "stock_fixture.h"

namespace sky::test {
namespace {

class GemSpend : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    LoadIsland();
    manager = eng::GameObject::Create("HUD")->AddComponent<HardSpendVisualManager>();
    RunFrames(1);
    stock->SetStockValue(Stock::GEMS, 100);
  }
  static std::size_t Elements() { return eng::FindObjectsOfType<HardSpendElement>(true).size(); }
  HardSpendVisualManager* manager = nullptr;
};

TEST_F(GemSpend, EachSpendShowsItsAmountAndElementsAreReused) {
  HardSpendVisualManager::lastTouchPosition = {1, 2, 0};
  stock->Take(Stock::GEMS, 12);
  auto* first = eng::FindObjectOfType<HardSpendElement>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->countText->text(), "-12");
  EXPECT_FLOAT_EQ(first->gameObject()->position().y, 2.2f);  // just above the pressed button
  stock->Take(Stock::GEMS, 1);
  stock->Take(Stock::GEMS, 1);
  EXPECT_EQ(Elements(), 3u);
  RunSeconds(first->lifeTime + 0.1);
  EXPECT_EQ(manager->freeElements.size(), 3u);
  stock->Take(Stock::GEMS, 2);
  EXPECT_EQ(Elements(), 3u);
  EXPECT_EQ(first->countText->text(), "-2");  // the first freed one comes back first
}

TEST_F(GemSpend, ASpendWithoutAButtonShowsAtThePreviousPlace) {
  HardSpendVisualManager::lastTouchPosition = {-3, 1, 0};
  stock->IsEnoughBuyValute(5, Stock::GEMS, StatisticType::Object, "buy", "shop");
  auto* e = eng::FindObjectOfType<HardSpendElement>();
  ASSERT_TRUE(e);
  EXPECT_FLOAT_EQ(e->gameObject()->position().x, -3.f);
  stock->Take(1001, 1);  // other goods show nothing
  EXPECT_EQ(Elements(), 1u);
}

}  // namespace
}  // namespace sky::test
