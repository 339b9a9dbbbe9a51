#pragma once
// An island scene for the workers' den: a 12 x 12 island in one open zone, the player state, the
// game's own den and worker templates, a server clock at a fixed time and a small configuration:
// den 180 of three levels (level 1 takes 2 workers and 10 coins for 60 s and pays two workers and
// 100 coins; level 2 one worker for 120 s; level 3 none for 30 s), resources 700 (5 energy a kick,
// 30 s) and 701 (wood and planks a kick, 45 s), and the cost item 90 with its purchase view.
#include <boost/json/value.hpp>

#include <string>
#include <string_view>

#include "core/unix_time.h"
#include "support/engine_fixture.h"

namespace sky {
class ConstructConfirm;
class Factory;
class Island;
class Stock;
class UserController;
class WindowManager;
class WorkerUnit;
}  // namespace sky

namespace sky::test {

inline constexpr int kDenT0 = 1700000000;

class DenTest : public EngineTest {
 protected:
  void SetUp() override;
  // Loads the island scene at kDenT0 with the window registry and runs its first frame; FRIEND makes
  // it a friend's island.
  void LoadIsland(bool friendWorld = false);
  // The den as the island restores it at LEVEL with the construction finish UPGRADE, on cell (4, 4);
  // the load finishes.
  Factory* RestoreDen(int level, int upgrade = 0, int id = 50);
  // A bare unit object of SID on the island: its picture and its collider, for a kind to be added.
  static eng::GameObject* BareUnit(const std::string& sid);
  // Puts GO (its unit added) on CELL as the island restores it at LEVEL with its saved UPGRADE,
  // CRAFTED and phase FID (or, FROMSHOP, as the shop puts it down); its first frame and the
  // island's all-loaded signal run.
  void RestoreBare(eng::GameObject* go, const std::string& sid, eng::Vec2 cell, int level, int upgrade, int crafted,
                   const std::string& fId, bool fromShop);
  // A worker restored on CELL, free.
  WorkerUnit* Worker(eng::Vec2 cell, int id);
  static void SetNow(int t) { UnixTime::instance()->serverTime = t; }
  static Island* island();
  static void Pick(eng::GameObject* unit);
  // The den's bubble, or null.
  static ConstructConfirm* Bubble(const Factory* den);
  // Whether a notice hangs over the unit.
  static bool Notice(const eng::GameObject* unit);
  // The game's English table with the fixture's own texts, the bundles' pictures and a camera over
  // the island, for the stored pictures.
  void ForPictures();

  UserController* uc = nullptr;
  Stock* stock = nullptr;
  WindowManager* wm = nullptr;
  int bareIds_ = 100;  // the ids of the bare units
};

}  // namespace sky::test
