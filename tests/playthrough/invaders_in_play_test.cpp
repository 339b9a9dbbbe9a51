// Invaders and bosses in a real session, through the pointer stream: the valley's six invaders,
// one driven off with the drag hand (its loot in the stock, gone 2.4 s later and for good after a
// restart, none placed again), the purchase window from the hand of one whose feed the player
// lacks; then the home island at level 4 with its two bosses, one fed and replaced within 5 s,
// and the save holding its cooldown.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

#include "core/app.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "input/hand.h"
#include "input/replace.h"
#include "minigames/invader.h"
#include "offers/purchase_window.h"
#include "core/random.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"

namespace sky::test {
namespace {
namespace json = boost::json;

class InvadersInPlay : public PlaythroughTest {
 protected:
  InvadersInPlay() { keepShots_ = true; }
  static Invader* FirstOf(const std::string& sid) {
    for (Invader* i : All<Invader>())
      if (i->sid == sid && !i->dying()) return i;
    return nullptr;
  }
  static std::vector<Invader*> Bosses() {
    std::vector<Invader*> out;
    for (Invader* i : All<Invader>())
      if (!i->dying() && i->GetSid() >= 2367 && i->GetSid() <= 2370) out.push_back(i);
    return out;
  }
  // Gives the player what INVADER asks for at the current level; the item and the count.
  static std::pair<int, int> GiveFeed(Invader* invader) {
    const int lvl = invader->curModel.GetInvaderLvlModel(UserController::instance()->userLevel);
    const auto& need = invader->curModel.GetInvaderModel(lvl)->RequerementsForFeeding.front();
    const int item = static_cast<int>(eng::json::parseInt64(need.first).value_or(0));
    Stock::instance()->Add(item, std::max(0, need.second - Held(item)), false);
    return {item, need.second};
  }
};

TEST_F(InvadersInPlay, TheValleysInvadersAreDrivenOffForGoodAndTheHomeIslandKeepsTwoBosses) {
  Rng().seed(90);  // the same strolls and places every run
  ASSERT_TRUE(StartGame());
  ASSERT_TRUE(BuildDock());
  uc->userLevel = std::max(uc->userLevel, 2);  // the valley opens from level 2
  ASSERT_TRUE(TravelTo("112", nullptr)) << "stuck in " << eng::SceneManager::ActiveSceneName();

  // ---- Six invaders stand in the valley ----
  ASSERT_EQ(All<Invader>().size(), 6u);
  EXPECT_EQ(eng::Prefs::GetInt(InvaderSpawner::kSpawnedKey, 0), 1);
  Shot("valley_invaders");

  // ---- A raccoon fed with the drag hand ----
  Invader* raccoon = FirstOf("2199");
  ASSERT_TRUE(raccoon);
  const auto [feed, count] = GiveFeed(raccoon);
  const int held = Held(feed), coins = Held(Stock::COINS);
  const int raccoonId = raccoon->replace()->id;
  const eng::Handle<Invader> fed(raccoon);
  ASSERT_TRUE(RaiseAndDragHand(raccoon)) << "the tap raises the hand over the raccoon";
  EXPECT_EQ(Held(feed), held - count) << "its feed is taken";
  EXPECT_GT(Held(Stock::COINS), coins) << "its loot is in the stock";
  ASSERT_TRUE(fed && fed->dying());
  Shot("valley_invader_fed");
  RunSeconds(2.5);
  EXPECT_FALSE(fed) << "gone 2.4 s later";
  EXPECT_EQ(All<Invader>().size(), 5u);

  // ---- The hand of a gnome pressed without apples: the purchase window ----
  Invader* gnome = FirstOf("2752");
  ASSERT_TRUE(gnome);
  Stock::instance()->SetStockValue(40, 0);
  const int opened = PurchaseWindow::instance()->opened;
  BringIntoView(gnome);
  Tap(VisiblePointOf(gnome));
  Hand* hand = Hand::instance();
  ASSERT_TRUE(hand && hand->calledUnit.get() == gnome->gameObject());
  const eng::Vec2 at = ScreenOfHand(hand->gameObject());
  Down(at);
  RunFrames(1);
  Up(at);
  RunFrames(2);
  EXPECT_EQ(PurchaseWindow::instance()->opened, opened + 1);
  EXPECT_EQ(PurchaseWindow::instance()->lastView, "40");
  // The stand-in purchase window shows nothing: its closing gives the camera back.
  App::instance()->EnableDisableCamera(false);
  RunFrames(2);

  // ---- A save and a restart: the raccoon stays gone, none is placed again ----
  ASSERT_TRUE(RestartGame());
  ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "112") << "the game starts where the player left it";
  RunSeconds(2);
  EXPECT_EQ(All<Invader>().size(), 5u);
  EXPECT_FALSE(uc->unitData.ContainsKey(std::to_string(raccoonId)));

  // ---- Home at level 4: two bosses; one fed, another within 5 s ----
  ASSERT_TRUE(TravelTo("81", "HomeButton")) << "stuck in " << eng::SceneManager::ActiveSceneName();
  EXPECT_TRUE(Bosses().empty()) << "not before level 4";
  uc->userLevel = 4;
  UserController::OnLevelGet().Invoke();
  RunSeconds(1);
  std::vector<Invader*> bosses = Bosses();
  ASSERT_EQ(bosses.size(), 2u);
  Shot("home_two_bosses");
  Invader* boss = bosses.front();
  const std::string dead = boss->sid;
  GiveFeed(boss);
  ASSERT_TRUE(RaiseAndDragHand(boss));
  ASSERT_TRUE(boss->dying());
  // The spawner's next check (5 s apart) brings another while the fed one still cools down; a
  // fixed wait could pass the end of that cooldown and let the fed one come back.
  EXPECT_TRUE(RunUntil([] { return Bosses().size() == 2; }, 5.5)) << "another boss within 5 s";
  bosses = Bosses();
  EXPECT_EQ(bosses.size(), 2u);
  for (Invader* b : bosses) EXPECT_NE(b->sid, dead) << "not the one cooling down";
  Shot("home_boss_replaced");
  const json::value user = SavedUser();
  EXPECT_TRUE(eng::json::path(user, {"boss", "bossColdawnEndTime", dead})) << "the save holds its cooldown";
}

}  // namespace
}  // namespace sky::test
