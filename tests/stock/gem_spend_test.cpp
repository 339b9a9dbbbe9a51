// Gems spent show "-N" where the player pressed, on elements taken from a pool.
#include "engine/particles/particles.h"
#include "engine/scene.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/label.h"
#include "engine/ui/register.h"
#include "engine/ui/sprite.h"
#include "ui/hud.h"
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
    // Setting the count shows no element, so the tests can count elements from zero.
    stock->SetStockValue(Stock::GEMS, 100);
  }
  // Counts inactive elements too, so those waiting in the pool are included and an unchanged
  // number proves reuse.
  static std::size_t Elements() { return eng::FindObjectsOfType<HardSpendElement>(true).size(); }
  HardSpendVisualManager* manager = nullptr;
};

TEST_F(GemSpend, EachSpendShowsItsAmountAndElementsAreReused) {
  // The position is static and outlives a test, so a test that checks the place sets its own
  // first. The element appears 0.2 above it: 2 becomes 2.2.
  HardSpendVisualManager::lastTouchPosition = {1, 2, 0};
  stock->Take(Stock::GEMS, 12);
  auto* first = eng::FindObjectOfType<HardSpendElement>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->countText->text(), "-12");
  EXPECT_FLOAT_EQ(first->gameObject()->position().y, 2.2f);  // just above the pressed button
  // The first element is still showing, so the pool is empty and each of these spends needs a new
  // one.
  stock->Take(Stock::GEMS, 1);
  stock->Take(Stock::GEMS, 1);
  EXPECT_EQ(Elements(), 3u);
  // No frame ran between the three spends, so one lifetime frees them all.
  RunSeconds(first->lifeTime + 0.1);
  EXPECT_EQ(manager->freeElements.size(), 3u);
  stock->Take(Stock::GEMS, 2);
  EXPECT_EQ(Elements(), 3u);
  EXPECT_EQ(first->countText->text(), "-2");  // the first freed one comes back first
}

TEST_F(GemSpend, ASpendWithoutAButtonShowsAtThePreviousPlace) {
  HardSpendVisualManager::lastTouchPosition = {-3, 1, 0};
  // Nothing here writes a new touch position, so the element must appear at the x of -3 set above.
  stock->IsEnoughBuyValute(5, Stock::GEMS, StatisticType::Object, "buy", "shop");
  auto* e = eng::FindObjectOfType<HardSpendElement>();
  ASSERT_TRUE(e);
  EXPECT_FLOAT_EQ(e->gameObject()->position().x, -3.f);
  stock->Take(1001, 1);  // other goods show nothing
  EXPECT_EQ(Elements(), 1u);
}

TEST_F(GemSpend, TheHudsElementShowsTheGemSparksAndFadesWithinItsLife) {
  // The components are registered before the element's template is instantiated, because the
  // label, sprite and particle checked below come from that template.
  eng::ui::RegisterComponents();
  eng::RegisterParticleComponents();
  RegisterHudComponents();
  // The fixture's manager gives way to one that has its template path before its first frame.
  eng::Destroy(manager->gameObject());
  manager = eng::GameObject::Create("HUD")->AddComponent<HardSpendVisualManager>();
  manager->hardSpenVisualGO = "Hud/HardSpendElement";
  RunFrames(1);
  stock->Take(Stock::GEMS, 7);
  auto* e = eng::FindObjectOfType<HardSpendElement>();
  ASSERT_TRUE(e);
  ASSERT_TRUE(e->countText);
  EXPECT_EQ(e->countText->text(), "-7");
  ASSERT_TRUE(e->gemSprite);
  ASSERT_TRUE(e->particle);
  EXPECT_TRUE(e->particle->isPlaying());
  ASSERT_EQ(e->alphas.size(), 2u);
  // Halfway through the life both fades must lie strictly between 0 and 1; the second wait then
  // passes the end by 0.1 s.
  RunSeconds(e->lifeTime * 0.5f);
  for (auto* fade : e->alphas) {
    ASSERT_TRUE(fade);
    EXPECT_GT(fade->value(), 0.f);
    EXPECT_LT(fade->value(), 1.f) << "fading while it falls";
  }
  RunSeconds(e->lifeTime * 0.5f + 0.1f);
  for (auto* fade : e->alphas) EXPECT_FLOAT_EQ(fade->value(), 0.f);
  EXPECT_EQ(manager->freeElements.size(), 1u) << "gone within its life, and back in the pool";
  // This spend takes the freed element, whose fades ended at 0. Without a reset to 1 the new
  // amount would be invisible.
  stock->Take(Stock::GEMS, 3);
  for (auto* fade : e->alphas) EXPECT_FLOAT_EQ(fade->value(), 1.f) << "the next showing starts opaque";
}

TEST_F(GemSpend, TheHudTemplateCarriesTheEffect) {
  RegisterHudComponents();
  eng::GameObject* hud = eng::InstantiateResource("Hud/HUD", nullptr);
  ASSERT_TRUE(hud);
  auto* m = hud->GetComponent<HardSpendVisualManager>();
  ASSERT_TRUE(m);
  // The previous test sets this same path by hand, so this check ties its setup to the real HUD
  // template.
  EXPECT_EQ(m->hardSpenVisualGO, "Hud/HardSpendElement");
}

}  // namespace
}  // namespace sky::test
