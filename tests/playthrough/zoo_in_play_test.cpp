// The zoo in a real session, through the pointer stream: bought from the shop's buildings and
// placed, built with its worker, collected; then its window finds each zoo cat, the cat is fed
// with the drag hand for its animal, and the animal is added from the window. The last one closes
// every window and the first reward bubble shows a second later; its tap pays and starts the next
// period, which a save and a restart keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/ui/frame.h"
#include "minigames/zoo.h"
#include "minigames/zoo_cat.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class ZooInPlay : public PlaythroughTest {
 protected:
  ZooInPlay() { keepShots_ = true; }
  static void Picture(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(SKY_BINARY_DIR) / "zoo_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static void TapUnit(const Unit* unit) {
    BringIntoView(unit);
    Tap(VisiblePointOf(unit));
    RunSeconds(1.5);
  }
  static ZooCat* CatOf(const std::string& sid) {
    for (ZooCat* c : All<ZooCat>())
      if (c->sid == sid && !c->leaving()) return c;
    return nullptr;
  }
  static ZooWindowController* ZooWindow() {
    return WindowManager::instance()->GetTyped<ZooWindowController>("ZooWindowController");
  }
  // Gives the player what CAT asks for at the current level.
  static void GiveFeed(ZooCat* cat) {
    const int lvl = cat->curModel.GetInvaderLvlModel(UserController::instance()->userLevel);
    const auto& need = cat->curModel.GetInvaderModel(lvl)->RequerementsForFeeding.front();
    const int item = static_cast<int>(eng::json::parseInt64(need.first).value_or(0));
    Stock::instance()->Add(item, std::max(0, need.second - Held(item)), false);
  }
  static void TakeWindows() {
    while (TakeReward()) {
    }
    TakeLevelUp();
  }
};

TEST_F(ZooInPlay, TheZooIsBuiltFilledFromItsCatsAndPaysItsPeriods) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  uc->userLevel = std::max(uc->userLevel, 5);  // the zoo and its cats come at level 5
  Stock* stock = Stock::instance();
  stock->Add(Stock::COINS, 500, false);

  // ---- Bought, placed, built with its worker, collected ----
  auto* zoo = dynamic_cast<Zoo*>(BuyAndPlace("2400", {18, 16}));
  ASSERT_TRUE(zoo);
  EXPECT_EQ(zoo->formulaId, (std::vector<std::string>{"0"}));
  TapUnit(zoo);
  auto* construct = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
  ASSERT_TRUE(construct && construct->isShown()) << "an unbuilt zoo opens its construction window";
  ASSERT_TRUE(construct->upgradeBttnActive);
  Tap(ScreenOfWidget(construct->upgradeButton.get()));
  RunFrames(2);
  ASSERT_TRUE(zoo->cantClick) << "the build runs";
  EXPECT_EQ(zoo->attachedFurry.size(), 1u) << "the level's worker walks to it";
  EXPECT_EQ(zoo->finishTime - zoo->startTime, 60);
  RunSeconds(62);
  ASSERT_TRUE(zoo->needCollect);
  EXPECT_TRUE(zoo->attachedFurry.empty()) << "the worker is free again";
  ConstructConfirm* sign = zoo->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(sign && sign->ready);
  BringIntoView(zoo);
  Tap(ScreenOfPicture(sign->gameObject()));
  RunSeconds(1);
  TakeWindows();
  EXPECT_EQ(zoo->unitLevel, 1);
  EXPECT_EQ(zoo->upgrade, 0);

  // ---- Each animal: found from the window, caught from its cat, added ----
  ASSERT_TRUE(RunUntil([] { return All<ZooCat>().size() == 3; }, 30)) << "the spawner puts the three cats out";
  const std::vector<std::pair<std::string, std::string>> animals = {{"2401", "2404"}, {"2402", "2405"}, {"2403", "2406"}};
  for (std::size_t k = 0; k < animals.size(); ++k) {
    const auto& [animal, catSid] = animals[k];
    SCOPED_TRACE(animal);
    TapUnit(zoo);
    ZooWindowController* w = ZooWindow();
    ASSERT_TRUE(w && w->isShown()) << "a zoo missing animals opens its window";
    ZooItem* row = w->ItemOf(animal);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->state, ZooItem::ItemState::DISABLED) << "not held yet: the find button";
    if (k == 1) Picture("zoo_window");
    ZooCat* cat = CatOf(catSid);
    ASSERT_TRUE(cat);
    Tap(ScreenOfWidget(row->button));
    RunSeconds(2.5);
    EXPECT_FALSE(w->isShown()) << "find closes the window";
    const eng::Vec3 at = eng::Camera::main()->gameObject()->position();
    EXPECT_NEAR(at.x, cat->gameObject()->position().x, 0.1f) << "the camera went to the cat";
    GiveFeed(cat);
    const eng::Handle<ZooCat> fed(cat);
    ASSERT_TRUE(RaiseAndDragHand(cat)) << "the tap raises the hand over the cat";
    EXPECT_EQ(Held(std::stoi(animal)), 1) << "the cat's loot is its animal";
    EXPECT_TRUE(!fed || fed->leaving());
    RunSeconds(1);
    EXPECT_FALSE(fed) << "and it has left";
    TakeWindows();

    TapUnit(zoo);
    ASSERT_TRUE(w->isShown());
    ASSERT_EQ(row->state, ZooItem::ItemState::COLLECTED) << "held: the add button";
    Tap(ScreenOfWidget(row->button));
    RunFrames(2);
    EXPECT_EQ(Held(std::stoi(animal)), 0) << "the animal goes into the zoo";
    if (k + 1 < animals.size()) {
      EXPECT_EQ(row->state, ZooItem::ItemState::INSTALLED);
      EXPECT_EQ(zoo->formulaId.back(), animal);
      w->CloseWindow();
      RunSeconds(0.5);
    }
  }

  // ---- The last animal: every window closes, the first reward bubble a second later ----
  EXPECT_TRUE(WindowManager::instance()->openWindows.empty()) << "the last animal closes every window";
  EXPECT_EQ(zoo->formulaId, (std::vector<std::string>{"1"}));
  RunSeconds(1.5);
  TakeWindows();
  BonusItem* bubble = zoo->gameObject()->GetComponentInChildren<BonusItem>(true);
  ASSERT_TRUE(bubble) << "the first period's bubble";
  ASSERT_TRUE(zoo->needCollect);
  BringIntoView(zoo);
  RunSeconds(0.5);
  Picture("zoo_reward_bubble");
  Shot("zoo_reward_bubble");
  const int coins = Held(Stock::COINS), paid = bubble->sidAndCount[Stock::COINS];
  EXPECT_EQ(paid, 60);
  const eng::Handle<BonusItem> tapped(bubble);
  Tap(ScreenOfPicture(bubble->gameObject()));
  RunFrames(2);
  EXPECT_GE(Held(Stock::COINS), coins + paid) << "the bubble pays on the tap";
  EXPECT_FALSE(tapped);
  EXPECT_FALSE(zoo->needCollect);
  EXPECT_TRUE(zoo->cantClick) << "the next period runs";
  EXPECT_GT(zoo->productTime, 3500);
  const int crafted = zoo->crafted;
  TakeWindows();

  // ---- A save and a restart keep the period ----
  ASSERT_TRUE(RestartGame());
  std::vector<Zoo*> zoos = All<Zoo>();
  ASSERT_EQ(zoos.size(), 1u);
  RunSeconds(1);
  EXPECT_EQ(zoos[0]->formulaId, (std::vector<std::string>{"1"}));
  EXPECT_EQ(zoos[0]->crafted, crafted);
  EXPECT_TRUE(zoos[0]->cantClick);
  EXPECT_GT(zoos[0]->productTime, 3400);
  EXPECT_FALSE(zoos[0]->gameObject()->GetComponentInChildren<BonusItem>(true)) << "no bubble before the period ends";
  for (const char* habitant : {"Panda", "Penguin", "Giraffe"})
    EXPECT_TRUE(zoos[0]->gameObject()->Find(habitant)->activeSelf()) << habitant;
}

}  // namespace
}  // namespace sky::test
