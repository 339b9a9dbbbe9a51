// The port and the ship on the new player's home island, through the pointer stream: the port is
// bought from the shop's buildings, placed, built in the construction window and collected; its
// first tap opens the travel map, the next the ship window, and the map button opens travel; the
// tent's ship opens its window too, and an upgrade of the ship raises the hold's capacity and is saved.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <string>

#include "ui/progress_bar.h"
#include "ui/sprite_renderer.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "shop/shop_window.h"
#include "stock/stock.h"
#include "trade/port.h"
#include "trade/ship.h"
#include "trade/ship_window.h"
#include "ui/window_manager.h"
#include "world/travel_window.h"

namespace sky::test {
namespace {
namespace json = boost::json;

class PortInPlay : public PlaythroughTest {
 protected:
  PortInPlay() { keepShots_ = true; }
  // The frame as build/port_in_play/NAME.png (the play-through's own folder is its own).
  static void Picture(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(SKY_BINARY_DIR) / "port_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static TravelWindow* Travel() { return WindowManager::instance()->GetTyped<TravelWindow>(TravelWindow::kTemplateName); }
  static ShipWindow* ShipShown() { return WindowManager::instance()->shipWindow(); }
  // Taps the unit, brought into view, and runs the camera's glide and the window's opening.
  static void TapUnit(const Unit* unit) {
    BringIntoView(unit);
    Tap(ScreenOfUnit(unit));
    RunSeconds(1.5);
  }
  static void Close(Window* w, eng::GameObject* button) {
    ASSERT_TRUE(button);
    Tap(ScreenOfWidget(button));
    RunSeconds(1.5);
    EXPECT_FALSE(w->isShown()) << "its button shuts it";
  }
};

TEST_F(PortInPlay, ThePortIsBuiltThenOpensTravelOnceAndTheShipWindowAfterAndTheShipsUpgradeGrowsTheHold) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Stock* stock = Stock::instance();
  ASSERT_EQ(All<Tent>().size(), 1u) << "the new player's tent";
  Tent* tent = All<Tent>().front();
  ASSERT_TRUE(tent->ship());
  EXPECT_EQ(uc->portLevel, 0);

  // The tent's ship opens its window; its close button shuts it.
  TapUnit(tent);
  ShipWindow* shipWindow = ShipShown();
  ASSERT_TRUE(shipWindow && shipWindow->isShown()) << "a tap on the tent opens the ship window";
  Picture("ship_window_from_the_tent");
  Close(shipWindow, shipWindow->closeButton.get());

  // Bought from the shop's group "14", placed, built and collected.
  stock->Add(10, 2, false);
  Port* port = dynamic_cast<Port*>(BuyAndPlace(ShopWindow::DOCK, {19, 11}));
  ASSERT_TRUE(port);
  EXPECT_EQ(port->gameObject()->name(), "Port");
  TapUnit(port);
  auto* construct = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
  ASSERT_TRUE(construct && construct->isShown()) << "an unbuilt port opens its construction window";
  ASSERT_TRUE(construct->upgradeBttnActive);
  Tap(ScreenOfWidget(construct->upgradeButton.get()));
  RunFrames(2);
  ASSERT_TRUE(port->cantClick) << "the build runs";
  RunSeconds(5);
  Picture("port_under_construction");
  // While it counts down the bubble shows its bar filling (and the waiting picture with it), never
  // the ready icon; once ready the bar goes and the icon shows.
  ConstructConfirm* bubble = port->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(bubble && bubble->progressBar);
  const SpriteRenderer* readyIcon = bubble->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(readyIcon);
  EXPECT_TRUE(bubble->progressBar->gameObject()->activeInHierarchy());
  EXPECT_GT(bubble->progressBar->Progress, 0.f);
  EXPECT_LT(bubble->progressBar->Progress, 0.2f);
  EXPECT_FALSE(readyIcon->enabled());
  RunSeconds(58);
  ASSERT_TRUE(port->needCollect);
  ASSERT_TRUE(bubble->ready);
  EXPECT_FALSE(bubble->progressBar->gameObject()->activeInHierarchy());
  EXPECT_TRUE(readyIcon->enabled());
  BringIntoView(port);
  Tap(ScreenOfPicture(bubble->gameObject()));
  RunFrames(2);
  EXPECT_EQ(port->unitLevel, 1);
  EXPECT_EQ(uc->portLevel, 1) << "the collect publishes the port's level";
  TakeReward();
  RunSeconds(4);
  EXPECT_EQ(eng::json::getInt(SavedUser(), "portLevel"), 1);

  // The first tap on the built port: the travel map, once.
  EXPECT_EQ(eng::Prefs::GetInt(Port::kFirstClickKey), 0);
  TapUnit(port);
  ASSERT_TRUE(Travel() && Travel()->isShown()) << "the first tap opens the travel map";
  EXPECT_EQ(eng::Prefs::GetInt(Port::kFirstClickKey), 1);
  Picture("travel_from_the_port");
  Close(Travel(), Travel()->closeButton);
  // Every later tap: the ship window.
  TapUnit(port);
  ASSERT_TRUE(shipWindow->isShown()) << "the next tap opens the ship window";
  Close(shipWindow, shipWindow->closeButton.get());
  // The map button goes to travel once the port is built.
  eng::GameObject* mapButton = eng::FindObject("MapButton");
  ASSERT_TRUE(mapButton);
  Tap(ScreenOfWidget(mapButton));
  RunSeconds(1.5);
  ASSERT_TRUE(Travel()->isShown()) << "the map button opens travel";
  Close(Travel(), Travel()->closeButton);

  // The ship's upgrade (the ship window's button comes with that window) is waited out.
  Ship* ship = tent->ship();
  const int level = ship->unitLevel, limit = stock->shipLimit;
  ship->Go(UnixTime::instance()->serverTime + 120, 0, "0");
  EXPECT_EQ(eng::json::getInt(SavedUser(), "shipUpgrade"), ship->upgrade) << "kept while it runs";
  RunSeconds(122);
  EXPECT_EQ(ship->unitLevel, level + 1);
  EXPECT_GT(stock->shipLimit, limit) << "the hold grows";
  const json::value user = SavedUser();
  EXPECT_EQ(eng::json::getInt(user, "shipLevel"), level + 1);
  EXPECT_EQ(eng::json::getInt(user, "shipUpgrade"), 0);
}

}  // namespace
}  // namespace sky::test
