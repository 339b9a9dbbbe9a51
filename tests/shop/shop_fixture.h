#pragma once
// The island scene of tests/support with the windows and the HUD root, a server clock at a fixed
// time, and a small configuration: building 200 (two levels), its materials, a shop of a few items
// and a special currency.
#include <string>
#include <string_view>

#include "engine/math.h"

#include "support/island_fixture.h"

namespace eng::ui {
class Root;
}

namespace sky {
class Building;
class WindowManager;
}  // namespace sky

namespace sky::test {

// Building 200: level 1 takes 2 of item 50 (3 gems each), 10 coins and one worker, 60 s, pays 5
// experience; level 2 takes 4 of item 51 (first price "0": no gem shortcut), 120 s, and has no
// reward entry. Items 600/601 are priced in the special currency 2023.
inline constexpr std::string_view kShopConfig = R"({
  "storage": {
    "2": {"preview": "energy", "type": "Energy", "title": "Energy"},
    "3": {"preview": "coins", "type": "Coins", "title": "Coins"},
    "4": {"preview": "experience", "type": "Exp", "title": "Experience"},
    "5": {"preview": "gems", "type": "Gems", "title": "Gems"},
    "164": {"preview": "workers", "type": "Furry", "title": "Workers"},
    "2023": {"preview": "royal_coin", "type": "Material", "title": "Crowns"},
    "50": {"preview": "plank", "type": "Material", "title": "Boards", "order": "2", "price": {"5": "3"}},
    "51": {"preview": "brick", "type": "Material", "title": "Bricks", "order": "1", "price": {"5": "0"}},
    "200": {"preview": "bakery", "type": "Building", "title": "Bakery", "description": "Bakes bread", "market": "4",
            "order": "1",
            "price": {"3": "100"},
            "area": {"w": "2", "h": "2"},
            "devel": {"obj": {"1": {"50": 2, "3": 10, "164": 1}, "2": {"51": 4}},
                      "req": [{"t": 60}, {"t": 120}],
                      "rew": [{"4": "5"}],
                      "craft": {"1": [], "2": []}}},
    "201": {"preview": "mill", "type": "Building", "title": "Mill", "description": "Grinds flour", "market": "4",
            "order": "2",
            "price": {"3": "250"}, "level": "9"},
    "500": {"preview": "bench", "type": "Decor", "title": "Bench", "market": "3", "order": "1", "price": {"3": "30"}},
    "501": {"preview": "golden_statue", "type": "Golden", "title": "Statue", "market": "3", "order": "2",
            "price": {"5": "9"}},
    "600": {"preview": "sky_lantern", "type": "Decor", "title": "Crown flag", "order": "2", "price": {"2023": "5"}},
    "601": {"preview": "wheat_seeds", "type": "Material", "title": "Crown seed", "order": "1", "price": {"2023": "3"},
            "countonmap": "2"}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 10}, {"experience": 1000}],
  "ach": {}
})";

inline constexpr int kT0 = 1700000000;

// The shop's configuration with more "storage" entries (ENTRIES: members of that object, each ending
// in a comma).
std::string ShopConfigWith(std::string_view entries);

class ShopTest : public IslandTest {
 protected:
  ShopTest() : IslandTest(kShopConfig) {}
  // A fixture on another configuration; without FIXTURE_TEMPLATES the test brings its own unit templates.
  ShopTest(std::string_view config, bool fixtureTemplates) : IslandTest(config), fixtureTemplates_(fixtureTemplates) {}
  void SetUp() override;
  void TearDown() override;
  // The click routing on the camera, the island's units folder, the HUD's root and the windows.
  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override;
  // Loads the island scene; the clock at kT0 and the tutorial over; with HUD, the HUD on the root.
  void LoadIsland(bool hud = false);
  // Building 200 at level LEVEL standing on the island, registered as record ID.
  Building* PlaceBuilding(int id, int level);
  static void SetNow(int t);
  static int Now();
  // The screen point of a widget (the HUD's camera: 720 x 1280, y down).
  static eng::Vec2 ScreenOf(eng::GameObject* ui);
  // A tap through the pointer stream on a widget, and on a point of the world.
  void Tap(eng::GameObject* ui);
  void TapWorld(eng::Vec3 world);
  // Presses the widget UI and moves the finger STEPS times 20 pixels to the left, a frame each; the
  // finger stays down where this returns.
  eng::Vec2 PressAndDragLeft(eng::GameObject* ui, int steps);
  // The game's English texts, as a player reads them in pictures.
  static void UseEnglishTexts();

  WindowManager* wm = nullptr;
  eng::ui::Root* root = nullptr;

 private:
  bool fixtureTemplates_ = true;
};

}  // namespace sky::test
