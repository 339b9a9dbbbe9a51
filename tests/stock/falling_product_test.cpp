// Spent goods shown entering a unit, and the unit's bubble they hide meanwhile.
#include <string>
#include <vector>

#include "engine/scene.h"
#include "input/replace.h"
#include "stock/falling_product.h"
#include "stock/treasures.h"
#include "stock_fixture.h"
#include "ui/cloud.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// One unit with a sprite and a Cloud bubble as its child. The tests start an effect on the unit
// through Treasures, step the time, and watch both the FallingProduct objects and whether the
// bubble's sprite is drawn.
class SpentGoods : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    LoadIsland();
    unit = eng::GameObject::Create("Field");
    auto* r = unit->AddComponent<SpriteRenderer>();
    r->sprite = "field";
    // The tests depend on these figures: the height 1.2 sets how high the falling effect hangs,
    // and the order 400 becomes 3400 on its icons.
    r->bounds = {-1, 0, 2, 1.2f};
    r->order = 400;
    unit->AddComponent<Replace>()->oldSortingLayerName = "Units";
    auto* bubbleGo = eng::GameObject::Create("Bubble", unit);
    bubbleGo->AddComponent<SpriteRenderer>()->sprite = "bubble";
    bubble = bubbleGo->AddComponent<Cloud>();
    bubbleSprite = bubbleGo->GetComponent<SpriteRenderer>();
    RunFrames(1);
  }
  // The icons under the effect, by item id.
  std::vector<std::string> IconNames() const {
    std::vector<std::string> out;
    for (auto* e : eng::FindObjectsOfType<FallingProduct>())
      for (eng::GameObject* c : e->gameObject()->children()) out.push_back(c->name());
    return out;
  }
  // Reads the renderer's flag and not isLocked, because the two can differ: a bubble may be
  // unlocked and still hidden.
  bool BubbleShown() const { return bubbleSprite->enabled(); }

  eng::GameObject* unit = nullptr;
  Cloud* bubble = nullptr;
  SpriteRenderer* bubbleSprite = nullptr;
};

TEST_F(SpentGoods, FallingIconsComeOneAfterAnother) {
  // Three entries give three icons whatever their counts. They come at 0.2, 0.9 and 1.6 s, and the
  // checks fall shortly after each of these moments. The bubble is released at 0.2 + 3 x 0.7 = 2.3
  // s, checked at 2.4 s.
  Treasures::GenerateFallingObjects({{1001, 2}, {1002, 1}, {1003, 5}}, unit);
  auto* effect = eng::FindObjectOfType<FallingProduct>();
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->gameObject()->name(), "FallingProd");
  EXPECT_FLOAT_EQ(effect->gameObject()->localPosition().y, 1.2f * 0.85f + 1.f);
  EXPECT_FALSE(BubbleShown());
  RunSeconds(0.1);
  EXPECT_TRUE(IconNames().empty());
  RunSeconds(0.15);  // 0.25 s
  EXPECT_EQ(IconNames(), std::vector<std::string>{"1001"});
  RunSeconds(0.7);  // 0.95 s
  EXPECT_EQ(IconNames().size(), 2u);
  auto* icon = effect->gameObject()->child(0)->GetComponent<SpriteRenderer>();
  EXPECT_EQ(icon->sortingLayerName, "UnderAll");
  EXPECT_EQ(icon->order, 3400);
  RunSeconds(0.7);  // 1.65 s
  EXPECT_EQ(IconNames().size(), 3u);
  EXPECT_FALSE(BubbleShown());
  RunSeconds(0.75);  // past 0.2 + 3 x 0.7 s: the bubble is back
  EXPECT_TRUE(BubbleShown());
  EXPECT_FALSE(bubble->isLocked);
  RunSeconds(0.6);
  EXPECT_TRUE(eng::FindObjectsOfType<FallingProduct>().empty());
}

TEST_F(SpentGoods, AnEmptyBatchOnlyHidesTheBubbleForAMoment) {
  struct Case {
    bool askance;
    double releasedBy;
  };
  // With no goods the falling effect keeps only its 0.2 s lead, so 0.25 s is enough; the askance
  // one lets go almost at once. Both cases share one unit, so the first effect must be gone before
  // the second starts.
  for (const Case& c : {Case{false, 0.25}, Case{true, 0.05}}) {
    SCOPED_TRACE(c.askance);
    if (c.askance)
      Treasures::GenerateAskanceObjects({}, unit);
    else
      Treasures::GenerateFallingObjects({}, unit);
    RunSeconds(c.releasedBy);
    EXPECT_TRUE(BubbleShown());
    RunSeconds(0.6);
    EXPECT_TRUE(eng::FindObjectsOfType<FallingProduct>().empty());
  }
}

TEST_F(SpentGoods, AMirroredUnitGetsUprightFallingIcons) {
  // The falling effect takes a local x scale of -1 under the unit's -1, and the two cancel out to
  // upright icons. The scales are sorted so that the check does not depend on the order in which
  // the effects are found.
  unit->setLocalScale({-1, 1, 1});
  Treasures::GenerateFallingObjects({{1001, 1}}, unit);
  Treasures::GenerateAskanceObjects({{1001, 1}}, unit);
  std::vector<float> scales;
  for (auto* e : eng::FindObjectsOfType<FallingProduct>()) scales.push_back(e->gameObject()->localScale().x);
  std::sort(scales.begin(), scales.end());
  EXPECT_EQ(scales, (std::vector<float>{-1.f, 1.f}));  // the askance effect keeps the mirroring
}

TEST_F(SpentGoods, BubblesBlockedByAWindowStayHidden) {
  WindowManager* wm = eng::GameObject::Create("WindowManager")->AddComponent<WindowManager>();
  Treasures::GenerateAskanceObjects({{1001, 1}}, unit);
  // The block is set while the effect is running. When the effect ends it gives up its lock, but
  // the sprite must stay off, since a window's block hides bubbles independently of the lock.
  wm->blockCloudWinOpen = true;
  RunSeconds(1.0);
  EXPECT_FALSE(bubble->isLocked);
  EXPECT_FALSE(BubbleShown());
}

TEST_F(SpentGoods, AnEffectDestroyedEarlyGivesTheBubbleBack) {
  Treasures::GenerateFallingObjects({{1001, 1}, {1002, 1}}, unit);
  RunSeconds(0.3);
  ASSERT_FALSE(BubbleShown());
  // At 0.3 s the effect is far from its end at 0.2 + 2 x 0.7 = 1.6 s. Switching it off must both
  // remove it and unlock the bubble, or the unit would keep a hidden bubble for good.
  eng::FindObjectOfType<FallingProduct>()->gameObject()->SetActive(false);
  RunFrames(1);
  EXPECT_TRUE(eng::FindObjectsOfType<FallingProduct>(true).empty());
  EXPECT_FALSE(bubble->isLocked);
  EXPECT_TRUE(BubbleShown());
}

}  // namespace
}  // namespace sky::test
