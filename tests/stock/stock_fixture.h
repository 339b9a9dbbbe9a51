#pragma once
// An island scene with the stock and an asleep player state (found, never loaded), over a small
// configuration that names every kind of good the stock tells apart.
#include <map>
#include <string>
#include <string_view>

#include "support/engine_fixture.h"

namespace sky {
class Stock;
class UserController;
}  // namespace sky

namespace sky::test {

// 1001 to 1003 goods, 3001 a currency by "mtype", 4001 a hidden collection piece, 5001 an
// improvement, 6001 a decor piece placed from the stock, 2314/2315/2726 the scene-bound goods.
inline constexpr std::string_view kStockConfig = R"({
  "storage": {
    "2": {"preview": "energy", "type": "Energy"},
    "3": {"preview": "coins", "type": "Coins"},
    "4": {"preview": "experience", "type": "Exp"},
    "5": {"preview": "gems", "type": "Gems"},
    "164": {"preview": "workers", "type": "Furry"}, "285": {"preview": "guest_energy", "type": "Energy"},
    "1001": {"preview": "wheat", "type": "Material", "mtype": "1", "enabled": "1", "visible": "1"},
    "1002": {"preview": "corn", "type": "Material", "mtype": "1", "enabled": "1", "visible": "1"},
    "1003": {"preview": "carrot", "type": "Material", "mtype": "1", "enabled": "1", "visible": "0"},
    "3001": {"preview": "royal_coin", "type": "Material", "mtype": "3", "enabled": "1", "visible": "1"},
    "4001": {"preview": "spiral_shell", "type": "Material", "mtype": "4", "enabled": "1", "visible": "1"},
    "5001": {"type": "Improvement"},
    "6001": {"preview": "flower_bed", "type": "Decor"},
    "2314": {"preview": "bench", "type": "Decor"},
    "2315": {"preview": "sky_lantern", "type": "Decor"},
    "2726": {"preview": "golden_statue", "type": "Decor"},
    "7001": {"type": "Firework"}
  },
  "levels": [
    {"experience": 0},
    {"experience": 10, "bonus": {"3": "100", "1001": "2"}, "extra": {"5": "1"}},
    {"experience": 30, "bonus": {"3": "50", "1002": "1"}, "extra": {"5": "2"}},
    {"experience": 70, "bonus": {"x": "1", "3": "lots", "5": "3"}},
    {"experience": 1000000}
  ]
})";

class StockTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads island scene NAME with a fresh stock; TREASURE marks it a treasure island.
  void LoadIsland(const std::string& name = "81", bool treasure = false);
  void SetTreasure(bool on);

  std::string config{kStockConfig};
  Stock* stock = nullptr;
  UserController* user = nullptr;
};

}  // namespace sky::test
