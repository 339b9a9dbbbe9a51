// The friends' castle on the home island, through the pointer stream: built long ago on its first
// view, with 150 coins of tribute from two friends waiting on the local server. A tap waits for the
// profile's read-back and opens the castle window, which shows the view's 100 of them; the collect
// brings the 100 coins and the server's count starts again from 0. Then the locked Ice view's row
// opens its payment window, the materials are paid, and the opened row picks the view.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/device.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "input/replace.h"
#include "kick_buildings/castle.h"
#include "kick_buildings/castle_window.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "shop/action_universal_window.h"
#include "stock/stock.h"
#include "support/devserver_process.h"
#include "support/past_tutorial.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/changeable_window.h"

namespace sky::test {
namespace castle_in_play_cases {
namespace json = boost::json;

constexpr int kCastleId = 904;
constexpr int kN = 2;  // the castle's construction levels
constexpr int kCastleStone = 51;

class CastleInPlay : public PlaythroughTest {
 protected:
  CastleInPlay() { keepShots_ = true; }
  // The new player's island with the castle built on its Stone view, and the server's record of it
  // holding the tribute two friends paid.
  void Seed() {
    eng::Prefs::SetString("User", PastTutorialUserText());
    std::ifstream in(AssetsRoot() / "DefaultSaveData/WorldSave.json");
    json::value world = *eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    world.at("81").at("units").as_object()[std::to_string(kCastleId)] = json::object{
        {"sid", "2866"}, {"id", kCastleId}, {"x", 19}, {"z", 12}, {"rotation", 1}, {"level", kN}, {"upgrade", 0},
        {"crafted", 0}, {"formulaId", json::array{"100000"}}, {"capacity", 0}, {"islandName", "StartIsland"}};
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(world));
    const auto reply = testsupport::pushUnitRecord(
        server.url("/"), eng::Device::UniqueId(), "81", std::to_string(kCastleId),
        R"({"sid": "2866", "tribute": {"3": 150}, "friends": {"fb-ann": 1, "fb-bob": 1}})");
    ASSERT_TRUE(reply.ok) << reply.text;
  }
  static bool Waiting() { return WaitToLoadWindow::instance() && WaitToLoadWindow::instance()->IsWaiting(); }
  static bool NoWindowLeft() {
    WindowManager* wm = WindowManager::instance();
    return RunUntil([&] {
      if (!wm->openWindows.empty() && !TakeReward()) TakeLevelUp();
      return wm->openWindows.empty();
    }, 30);
  }
  static Castle* TheCastle() {
    for (Castle* c : All<Castle>())
      if (c->replace() && c->replace()->id == kCastleId) return c;
    return nullptr;
  }
  // A tap on the castle, and its window once the profile is read back.
  static CastleWindow* OpenWindow(Castle* castle) {
    EXPECT_TRUE(NoWindowLeft());
    EXPECT_TRUE(BringIntoView(castle));
    Tap(VisiblePointOf(castle));
    auto* window = WindowManager::instance()->GetTyped<CastleWindow>(CastleWindow::kTemplateName);
    if (!window || !RunUntil([&] { return window->isShown() && !Waiting(); }, 30)) return nullptr;
    RunSeconds(1);  // the HUD slides away
    return window;
  }
  static ChangeableItem* Row(CastleWindow* w, int level) {
    for (eng::GameObject* go : w->objectsToClear)
      if (auto* item = go ? go->GetComponent<ChangeableItem>() : nullptr; item && item->level == level) return item;
    return nullptr;
  }
  static void Press(eng::GameObject* go) {
    ASSERT_TRUE(go && go->activeInHierarchy()) << (go ? go->name() : "none");
    Tap(ScreenOfWidget(go));
    RunFrames(2);
  }
};

TEST_F(CastleInPlay, TheTributeIsCollectedAndALockedViewIsOpenedAndPicked) {
  ASSERT_TRUE(StartGame([this] { Seed(); })) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Castle* castle = TheCastle();
  ASSERT_TRUE(castle) << "the seeded castle";
  ASSERT_EQ(castle->unitLevel, kN);

  CastleWindow* window = OpenWindow(castle);
  ASSERT_TRUE(window) << "the castle window after the read-back";
  EXPECT_EQ(window->incomeMoneyLabel->text(), "100/100") << "the Stone view's limit of the 150 waiting";
  EXPECT_EQ(window->guestLabel->text(), "Tribute paid by friends: 2");
  EXPECT_EQ(window->rowCount(), 2) << "the Golden view is not released here";
  Shot("castle_window");

  const int coins = Held(Stock::COINS);
  ASSERT_NO_FATAL_FAILURE(Press(window->collectButton.get()));
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !window->isShown(); }, 30)) << "the collect closes the window";
  EXPECT_EQ(Held(Stock::COINS) - coins, 100);
  EXPECT_EQ(castle->capacity, 0);
  const json::value* tribute =
      eng::json::path(uc->serverUserJsonFile(), {"worlds", "81", "units", std::to_string(kCastleId), "tribute", "3"});
  ASSERT_TRUE(tribute);
  EXPECT_EQ(eng::json::asInt(*tribute), 0);
  RunSeconds(1);
  Shot("castle_tribute_collected");

  // The Ice view: its row opens the payment window, which takes the materials and opens the view.
  Stock::instance()->Add(kCastleStone, 3, false);
  Stock::instance()->Add(Stock::COINS, 80, false);
  window = OpenWindow(castle);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->incomeMoneyLabel->text(), "0/100");
  ChangeableItem* ice = Row(window, 1);
  ASSERT_TRUE(ice && ice->isLocked);
  ASSERT_NO_FATAL_FAILURE(Press(ice->gameObject()));
  auto* pay = WindowManager::instance()->GetTyped<ActionUniversalWindow>("ActionUniversalWindow");
  ASSERT_TRUE(RunUntil([&] { return pay && pay->isShown(); }, 5)) << "the row opens the payment window";
  RunSeconds(1);
  Shot("castle_ice_payment");
  ASSERT_NO_FATAL_FAILURE(Press(pay->actionButton.get()));
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && WindowManager::instance()->openWindows.empty(); }, 30));
  EXPECT_EQ(Held(kCastleStone), 0) << "the materials are paid";
  EXPECT_EQ(castle->formulaId[0].substr(0, 2), "11") << "the Ice view is open";
  EXPECT_EQ(castle->unitLevel, kN) << "opening a view keeps the shown one";

  window = OpenWindow(castle);
  ASSERT_TRUE(window);
  ice = Row(window, 1);
  ASSERT_TRUE(ice && !ice->isLocked);
  ASSERT_NO_FATAL_FAILURE(Press(ice->gameObject()));
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !window->isShown(); }, 30)) << "picking a view closes the window";
  EXPECT_EQ(castle->unitLevel, kN + 1) << "the castle shows Ice";
  BringIntoView(castle);
  RunSeconds(1);
  Shot("castle_ice_view");
}

}  // namespace castle_in_play_cases
}  // namespace sky::test
