#pragma once
// An island scene "81" with the HUD over it: the stock, the player state and the clock on objects
// that stay asleep (the HUD reads them, nothing loads) and a fixture configuration.
#include <functional>
#include <string>
#include <vector>

#include "offers/sales_item.h"
#include "support/engine_fixture.h"

namespace eng::ui {
class Root;
}

namespace sky {
class InterfaceManager;
class Stock;
class TopPanel;
class UnixTime;
class UserController;
class WindowManager;
}  // namespace sky

namespace sky::test {

class HudTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads scene NAME with the HUD; CONFIG is the configuration document's text.
  void LoadIsland(const std::string& name = "81");
  // The label's text now, then each new text it shows while frames run for SECONDS.
  std::vector<std::string> Watch(const eng::GameObject* labelObject, double seconds);
  // Current offers as the offer strip takes them: (id, section) pairs started STARTTIME.
  static SalesRecords Offers(std::initializer_list<std::pair<const char*, const char*>> ids,
                             std::int64_t startTime = 0);

  std::string config = "{}";
  // Runs while the scene is built, after the HUD is made and before its first frame.
  std::function<void()> buildScene;
  // Counts and player figures set before the scene's first frame.
  int coins = 0, gems = 0, energy = 0, experience = 0;
  std::int64_t serverTime = 1'700'000'000;

  eng::ui::Root* root = nullptr;
  TopPanel* top = nullptr;
  InterfaceManager* hud = nullptr;
  Stock* stock = nullptr;
  UserController* user = nullptr;
  UnixTime* clock = nullptr;
  WindowManager* wm = nullptr;
};

}  // namespace sky::test
