// A puppy on the new player's home island, through the pointer stream: bought from the shop's animals
// with its bowl and placed; its window's feed button sends it to eat beside the bowl for four seconds
// and back; the save holds the joy and the meals left; three meals fill its joy, its bubble pays the
// treasure and the joy starts again; the bowl's window tells the meals left, and a spent bowl is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "ui/sprite_renderer.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "quests/quest_manager.h"
#include "support/past_tutorial.h"
#include "save/user_controller.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "workers/pet.h"
#include "workers/pet_windows.h"
#include "workers/walk.h"
#include "world/island.h"

namespace sky::test {
namespace {

class PetsInPlay : public PlaythroughTest {
 protected:
  PetsInPlay() { keepShots_ = true; }
  static void Picture(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(SKY_BINARY_DIR) / "pets_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  // The unit's stored record in the island's save.
  static boost::json::value Record(const Unit* u) {
    const boost::json::value world = SavedWorld();
    const boost::json::value* r = eng::json::path(world, {"81", "units", std::to_string(u->replace()->id)});
    return r ? *r : boost::json::value();
  }
  static int Stored(const Unit* u, const char* key) {
    const boost::json::value r = Record(u);
    return r.is_object() ? eng::json::getInt(r, key) : -1;
  }
  // Taps the pet and, in its window, the feed button.
  static bool Feed(Pet* pet) {
    // A strolling puppy is tapped where it stands still.
    RunUntil([&] { return !pet->GetComponent<Walk>()->walk; }, 20);
    BringIntoView(pet);
    Tap(VisiblePointOf(pet));
    RunSeconds(1.5);  // the camera glides, the window grows in
    PetWindow* w = PetWindow::instance();
    if (!w || !w->isShown()) {
      for (const auto& open : WindowManager::instance()->openWindows)
        if (open) ADD_FAILURE() << "open instead: " << open->name();
      auto* c = pet->GetComponent<eng::Collider>();
      ADD_FAILURE() << "busy " << pet->isBusy << ", joy " << pet->capacity << ", cell " << pet->replace()->positionInGrid.x << ","
                    << pet->replace()->positionInGrid.y << " collider " << (c && c->enabled()) << " at " << ScreenOfUnit(pet).x << ","
                    << ScreenOfUnit(pet).y << " tapped " << VisiblePointOf(pet).x << "," << VisiblePointOf(pet).y
                    << " sprite " << pet->sprite()->enabled();
      return false;
    }
    Tap(ScreenOfWidget(w->feedButton));
    RunFrames(2);
    return !w->isShown();
  }
};

TEST_F(PetsInPlay, APuppyEatsBesideItsBowlFillsItsJoyInThreeMealsAndPaysItsTreasure) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  UserController::instance()->userLevel = 2;
  Stock::instance()->Add(3, 500, false);

  auto* pet = dynamic_cast<Pet*>(BuyAndPlace("1299", {19, 11}));
  ASSERT_TRUE(pet) << "the shop's animals sell the puppy";
  TakeReward();
  RunSeconds(1);
  auto* bowl = dynamic_cast<PetToyFood*>(BuyAndPlace("1300", {23, 12}));
  ASSERT_TRUE(bowl) << "and its bowl";
  TakeReward();
  RunFrames(2);
  EXPECT_EQ(pet->capacity, 10) << "a bought puppy starts at its start joy";
  EXPECT_EQ(Stored(pet, "capacity"), 10) << "saved once put down";
  EXPECT_EQ(bowl->capacity, 3);

  ASSERT_TRUE(Feed(pet)) << "its window opens on a tap and its feed button closes it";
  EXPECT_TRUE(pet->isBusy);
  EXPECT_EQ(pet->capacity, 40);
  const eng::Vec2 eatsAt = pet->replace()->positionInGrid, bowlAt = bowl->replace()->positionInGrid;
  EXPECT_LE(std::max(std::abs(eatsAt.x - bowlAt.x), std::abs(eatsAt.y - bowlAt.y)), 2) << "it eats beside the bowl";
  const Island::GridNode* cell = Home()->Node(int(eatsAt.x), int(eatsAt.y));
  EXPECT_TRUE(cell && !cell->isWall) << "on free ground, not inside a building";
  RunSeconds(1);
  BringIntoView(bowl);
  Picture("puppy_eating");
  RunSeconds(3.5);
  EXPECT_FALSE(pet->isBusy) << "four seconds of eating";
  EXPECT_EQ(Stored(pet, "capacity"), 40);
  EXPECT_EQ(Stored(bowl, "capacity"), 2) << "a meal of three";

  RunSeconds(1.2);  // the bowl is free again a second after the meal
  BringIntoView(bowl);
  Tap(VisiblePointOf(bowl));
  RunSeconds(1.5);
  PetToyFoodWindow* card = PetToyFoodWindow::instance();
  ASSERT_TRUE(card && card->isShown()) << "a tap on the bowl opens its window";
  EXPECT_EQ(card->leftCountLabel->text(), "2");
  Tap(ScreenOfWidget(card->okButton));
  RunSeconds(1);
  EXPECT_FALSE(card->isShown());

  for (int meal = 2; meal <= 3; ++meal) {
    SCOPED_TRACE(meal);
    ASSERT_TRUE(Feed(pet));
    RunSeconds(4.5);
    TakeReward();
  }
  EXPECT_EQ(pet->capacity, 100);
  ASSERT_TRUE(pet->needCollect);
  BonusItem* bubble = pet->gameObject()->GetComponentInChildren<BonusItem>(true);
  ASSERT_TRUE(bubble) << "full joy: the reward bubble";
  BringIntoView(pet);
  Picture("puppy_reward_bubble");
  const int coins = Held(3);
  eng::Handle<PetToyFood> spent(bowl);
  Tap(VisiblePointOf(pet, {bubble->gameObject()}));
  RunFrames(2);
  EXPECT_EQ(pet->capacity, 0) << "the joy starts again";
  EXPECT_EQ(Stored(pet, "capacity"), 0);
  RunSeconds(3);
  EXPECT_GE(Held(3), coins + 60) << "the treasure's coins";
  TakeReward();
  TakeLevelUp();
  EXPECT_FALSE(spent) << "the spent bowl is gone";
}


// The puppy's two quests, as a player past the selling quest meets them: with "502" open its window
// lights the feed button; the meal finishes it, "506" opens, and the window lights the play button.
TEST_F(PetsInPlay, TheFeedingAndThePlayingQuestsLightTheirButtonsInTurn) {
  ASSERT_TRUE(StartGame([] {
    boost::json::value user = PastTutorialUser();
    boost::json::object& quests = user.at("quests").as_object();
    for (const char* id : {"2", "4", "31", "14", "15", "103", "3", "5"})
      quests[id] = R"({"finish":1700000000,"missionAndCount":{"1":999999,"2":999999}})";
    user.as_object()["levels"] = 2;
    eng::Prefs::SetString("User", eng::json::serialize(user));
  })) << "stuck in " << eng::SceneManager::ActiveSceneName();
  ASSERT_TRUE(NoWindowLeft());
  QuestManager* quests = QuestManager::instance();
  ASSERT_TRUE(quests->openQuests.ContainsKey("502")) << "the feeding quest opens after the selling one";
  EXPECT_FALSE(quests->openQuests.ContainsKey("506"));
  Stock::instance()->Add(3, 500, false);
  auto* pet = dynamic_cast<Pet*>(BuyAndPlace("1299", {19, 11}));
  ASSERT_TRUE(pet);
  TakeReward();
  RunSeconds(1);
  ASSERT_TRUE(BuyAndPlace("1300", {23, 12}));
  TakeReward();
  RunFrames(2);

  RunUntil([&] { return !pet->GetComponent<Walk>()->walk; }, 20);
  BringIntoView(pet);
  Tap(VisiblePointOf(pet));
  PetWindow* w = nullptr;
  ASSERT_TRUE(RunUntil([&] { w = PetWindow::instance(); return w && w->isShown(); }, 3)) << "a tap opens its window";
  RunSeconds(1.5);  // the camera glides, the window grows in
  EXPECT_TRUE(w->feedShine->activeSelf()) << "the feeding quest lights the feed button";
  EXPECT_FALSE(w->playShine->activeSelf());
  Tap(ScreenOfWidget(w->feedButton));
  ASSERT_TRUE(RunUntil([&] { return !quests->openQuests.ContainsKey("502"); }, 3))
      << "the meal finishes it: busy " << pet->isBusy << ", "
      << (quests->openQuests.Find("502") ? quests->openQuests.Find("502")->ToJson() : "-");
  EXPECT_TRUE(TakeReward());
  ASSERT_TRUE(RunUntil([&] { return quests->openQuests.ContainsKey("506"); }, 3)) << "the playing quest follows";
  ASSERT_TRUE(RunUntil([&] { return !pet->isBusy; }, 10)) << "the meal ends";
  ASSERT_TRUE(NoWindowLeft());

  RunUntil([&] { return !pet->GetComponent<Walk>()->walk; }, 20);
  BringIntoView(pet);
  Tap(VisiblePointOf(pet));
  ASSERT_TRUE(RunUntil([&] { return w->isShown(); }, 3));
  EXPECT_FALSE(w->feedShine->activeSelf());
  EXPECT_TRUE(w->playShine->activeSelf()) << "the playing quest lights the play button";
}

}  // namespace
}  // namespace sky::test
