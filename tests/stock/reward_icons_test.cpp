// Reward icons: how many an amount gets, how a drop spreads them over time, and their flight.
#include <string>
#include <vector>

#include "core/app.h"
#include "core/templates_manager.h"
#include "engine/particles/particles.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "stock/bonus_item_resource.h"
#include "stock/treasures.h"
#include "stock_fixture.h"
#include "ui/sprite_renderer.h"

namespace sky::test {
namespace {

class RewardIcons : public StockTest {
 protected:
  // Counts what is in the scene at this moment, both icons still waiting and icons in flight.
  static std::vector<BonusItemResource*> Icons() {
    return eng::FindObjectsOfType<BonusItemResource>();
  }
};

// Needs no scene, as the counts come from static functions. More goods do not always mean more
// icons: 50 of item 2 give 9 but 101 give 3, and 9 of item 4 give 9 but 10 give 1. The rows sit on
// both sides of such steps, so moving a threshold by one shows up here.
TEST(RewardIconCounts, MapIcons) {
  struct Case {
    int sid, amount, icons;
  };
  const Case cases[] = {
      {3, 0, 0},     {3, 1, 1},     {3, 2, 1},     {3, 3, 2},      {3, 10, 3},    {3, 100, 5},   {3, 1000, 7},
      {3, 10000, 10}, {50, 4, 4},   {50, 5, 5},    {50, 6, 5},     {50, 7, 6},    {50, 11, 8},   {50, 22, 11},
      {50, 30, 15},  {50, 200, 40}, {2, 50, 9},    {2, 101, 3},    {4, 9, 9},     {4, 10, 1},    {4, 101, 2},
      {5, 600, 50},  {5, 601, 61},  {5, 1000, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Treasures::IconCount(c.sid, c.amount), c.icons) << c.sid << " x " << c.amount;
  EXPECT_DOUBLE_EQ(Treasures::IconPause(4), 0.1);
  EXPECT_DOUBLE_EQ(Treasures::IconPause(5), 0.2);
}

// Experience climbs through the steps much sooner: 11 already give 2 icons, where other rewards
// need 51. A count of 0 gives 12, the same as the largest amounts, so a caller that wants no icons
// for nothing has to check for it first.
TEST(RewardIconCounts, WindowIcons) {
  struct Case {
    int count;
    bool isExp;
    int icons;
  };
  const Case cases[] = {{0, false, 12}, {1, false, 1},  {50, false, 1},  {51, false, 2},  {3000, false, 10},
                        {3001, false, 12}, {10, true, 1}, {11, true, 2}, {301, true, 10}, {302, true, 12}};
  for (const Case& c : cases) EXPECT_EQ(Treasures::FindDropCount(c.count, c.isExp), c.icons) << c.count;
  EXPECT_FLOAT_EQ(Treasures::CalculateDivider(5), 1.f);
  EXPECT_FLOAT_EQ(Treasures::CalculateDivider(81), 5.f);
}

// The pairs share one queue: four icons of 50 appear at about 0, 0.1, 0.2 and 0.3 s, and the
// single 51 follows at 0.4 s. That is why 0.35 s shows four and a further 0.2 s shows all five.
TEST_F(RewardIcons, ADropSpreadsItsIconsPairAfterPair) {
  LoadIsland();
  Treasures::instance()->InstantiateBonus({{50, 4}, {51, 1}}, {1, 2, 0}, false);
  RunFrames(1);
  EXPECT_EQ(Icons().size(), 1u);
  RunSeconds(0.35);
  EXPECT_EQ(Icons().size(), 4u);  // 0.1 s apart
  RunSeconds(0.2);
  ASSERT_EQ(Icons().size(), 5u);
  for (BonusItemResource* icon : Icons()) {
    const auto* r = icon->gameObject()->GetComponent<SpriteRenderer>();
    EXPECT_EQ(r->sortingLayerName, "UnderAll");
    EXPECT_EQ(r->order, 32000);
  }
  // Each icon waits 1.8 s, flies, and is gone 3 s into its flight.
  RunSeconds(5.5);
  // The last icon appears at about 0.4 s and lives 1.8 + 3 s, so it is gone by 5.2 s, well within
  // the time run here.
  EXPECT_TRUE(Icons().empty());
}

// A tap replaces the 1.8 s wait, and the 3 s of flight count from it. A second tap must not start
// the flight again, or the icon would still be there at the last check.
TEST_F(RewardIcons, ATapSendsTheIconAtOnceAndOnlyOnce) {
  LoadIsland();
  auto* icon = BonusItemResource::Create(50, {0, 0, 0});
  RunFrames(2);
  icon->MouseUp();
  RunFrames(1);
  EXPECT_TRUE(icon->isClick);
  icon->MouseUp();  // a second tap does nothing
  RunSeconds(2.9);
  EXPECT_EQ(Icons().size(), 1u);
  RunSeconds(0.3);
  EXPECT_TRUE(Icons().empty());  // 3 s after the tap, not after the 1.8 s timer
}

// Only the entry at index 2 is used. The second case fills the first two entries and has no third,
// which shows that neither of them is taken instead and that a short list is accepted.
TEST_F(RewardIcons, AnIconTakesOffInAPuffOfTheThirdParticleTemplate) {
  struct Case {
    const char* name;
    std::vector<std::string> templates;
    bool puff;
  };
  const Case cases[] = {
      {"the third template", {"", "", "Effects/Puff"}, true},
      {"no third template", {"Effects/Puff", "Effects/Puff"}, false},
  };
  eng::RegisterParticleComponents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    TemplatesManager::instance()->particlesTemplates = c.templates;
    auto* icon = BonusItemResource::Create(50, {1, 2, 0});
    RunFrames(2);
    icon->MouseUp();
    RunFrames(1);
    auto* puff = icon->gameObject()->GetComponentInChildren<eng::ParticleEmitter>();
    ASSERT_EQ(puff != nullptr, c.puff);
    // The remaining checks read through the pointer, so the case without a puff ends here.
    if (!puff) continue;
    EXPECT_EQ(puff->gameObject()->parent(), icon->gameObject()) << "at the icon's centre";
    EXPECT_EQ(puff->gameObject()->localPosition(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(puff->sortingLayer, "UnderAll");
    EXPECT_EQ(puff->sortingOrder, 32000 - 5) << "just under the icon";
    EXPECT_GT(puff->particleCount(), 0u);
  }
}

TEST_F(RewardIcons, TheHudTextShowsOnlyWhenAsked) {
  for (bool showHUD : {false, true}) {
    SCOPED_TRACE(showHUD);
    LoadIsland();
    // The pair with a zero amount adds no icon, so the two icons counted below both belong to item
    // 50.
    Treasures::instance()->InstantiateBonus({{3, 0}, {50, 2}}, {0, 0, 0}, showHUD);
    RunSeconds(0.5);
    EXPECT_EQ(Icons().size(), 2u);  // no icon for 0 coins
    bool shown = false;
    // Searches all texts in the scene, because the drop hands back no pointer to the one it makes.
    for (const TextMesh* t : eng::FindObjectsOfType<TextMesh>()) shown = shown || t->text == "+2";
    EXPECT_EQ(shown, showHUD);
  }
}

TEST_F(RewardIcons, BankDrops) {
  // Size 1 gives 10 icons and size 6 gives 50, while size 7 is accepted but drops nothing.
  for (auto [size, icons] : {std::pair{1, 10u}, std::pair{6, 50u}, std::pair{7, 0u}}) {
    SCOPED_TRACE(size);
    LoadIsland();
    Treasures::instance()->BankWindowDrop(size, 5, {0, 0, 0});
    RunSeconds(2.0);  // icons of a frame-bound pause; each lives 4.8 s
    EXPECT_EQ(Icons().size(), icons);
  }
}

}  // namespace
}  // namespace sky::test
