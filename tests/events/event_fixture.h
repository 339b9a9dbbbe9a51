#pragma once
// An island scene "81" for the seasonal event: the event manager before the player state (which
// starts it), the window registry with the event's windows, a server clock the test sets, a small configuration and an event asset written for the
// cases, and a scripted random source (each draw takes the next scripted number; with none left it
// draws the highest, so nothing drops and options take their last index).
#include <boost/json/value.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/engine_fixture.h"

namespace sky {
class EventSystemManager;
class EventSystemWindow;
class Stock;
class WindowManager;
class Unit;
class UserController;
}  // namespace sky

namespace sky::test {

inline constexpr std::string_view kEventConfig = R"({
  "storage": {
    "2": {"type": "Material", "mtype": "3"}, "3": {"type": "Material", "mtype": "3", "title": "Coins"},
    "4": {"type": "Material", "mtype": "3"}, "5": {"type": "Material", "mtype": "3", "title": "Gems"},
    "164": {"type": "Material", "mtype": "3"}, "2023": {"type": "Material", "mtype": "3", "title": "Royal coin"},
    "10": {"type": "Material", "mtype": "0", "title": "Wheat"},
    "2811": {"type": "Material", "mtype": "0", "title": "Lantern"},
    "2812": {"type": "Material", "mtype": "0", "title": "Candle"},
    "2813": {"type": "Material", "mtype": "0", "title": "Ribbon"},
    "2994": {"type": "Decor", "title": "Bench", "price": {"3": "40"}},
    "2995": {"type": "Decor", "title": "Arch", "price": {"2023": "30"}},
    "2996": {"type": "Decor", "title": "Dragon", "price": {"2023": "20"}, "countonmap": "2"},
    "2997": {"type": "Decor", "title": "Drum", "price": {"2023": "20"}},
    "2998": {"type": "Decor", "title": "String", "price": {"2023": "12"}},
    "2999": {"type": "Eventshop", "title": "Fair shop", "tStart": {"Android": "1800000000"},
             "tEnd": {"Android": 1800100000}, "level": "1", "currency": [2023],
             "decor": ["2998", "2996", "2994", "2995", "2997"],
             "help": {"1": {"BSView": "royal_coin", "text": "shop:1"}}}
  },
  "levels": [{"experience": 0}, {"experience": 100}, {"experience": 200}, {"experience": 300}],
  "crafting": {}, "ach": {}
})";

// Event 5 runs from kStart to kEnd at level 2. Mission 0 asks 2 of 2811 or 2 of 2812 (skip 5 gems,
// pays 10 coins); mission 1 one 2811 and one wheat or 3 of 2813 (skip 0, pays 2 royal coins);
// mission 2 one 2812 (skip 7, pays 5 experience, its done text "lit"). One-time counts 3, 0 and 1.
// The final reward is 3 gems and 4 royal coins; the cooldown 600 s, its skip 9 gems. The event shop
// 2999 runs over the same dates from level 1 and sells four decorations for royal coins (30, 20,
// 20 and 12, listed out of that order, the dragon at most two) and a bench for coins.
inline constexpr std::int64_t kStart = 1'800'000'000;
inline constexpr std::int64_t kEnd = kStart + 100'000;
inline constexpr int kEventId = 5;

// The asset with ONETIME as its mode and TYPES as its drop tables.
std::string EventAsset(bool oneTime = false, std::string_view types = "[]");

class EventTest : public EngineTest {
 protected:
  void SetUp() override;
  // Stores USER over the built-in new player's "User" (member by member; "levels" 2 unless given),
  // loads the island scene at NOW and runs its first frame.
  void LoadIsland(const boost::json::object& user = {}, std::int64_t now = kStart + 10, const std::string& scene = "81");
  static void SetNow(std::int64_t t);
  // Seconds of play pass, the server clock with them.
  static void Pass(double seconds);
  // The "User" document as the next save writes it, and its "event".
  boost::json::value SavedUser() const;
  boost::json::value SavedEvent() const;
  // A unit of kind TYPE on the island (no template), for the drop feed.
  Unit* UnitOfType(const std::string& type);
  int Held(int sid) const;
  // The event window of the scene's registry, and whether it shows.
  EventSystemWindow* EventWindow() const;
  bool EventWindowShown() const;

  // Open to the cases' own lambdas.
 public:
  std::string asset = EventAsset();
  // The scene shows a friend's island.
  bool friendWorld = false;
  // The scene holds the event shop's manager (before the player state, as the home island does).
  bool withShop = false;
  // Runs once the scene is built.
  std::function<void()> beforeFirstFrame;
  std::deque<int> draws;
  std::vector<std::pair<int, int>> drawn;  // the ranges asked, in order
  EventSystemManager* events = nullptr;
  UserController* uc = nullptr;
  Stock* stock = nullptr;
  WindowManager* wm = nullptr;
};

}  // namespace sky::test
