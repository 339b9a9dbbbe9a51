#pragma once
// An island scene with the window registry, the HUD switch, a player state, a server clock at a
// fixed time and a small configuration of one production building, for the production windows.
#include <string_view>

#include "core/unix_time.h"
#include "save/user_controller.h"
#include "support/engine_fixture.h"
#include "units/building.h"

namespace sky {
class WindowManager;
}

namespace sky::test {

// Building 200 (production from level 1, three queue slots: the second for 3 gems, the third for
// 6): group 1 holds recipe 1001 (2 of item 300 in 60 s for 1 coin), 1002 (1 of 301 in 3601 s for
// 2 of item 300), 1004 (hidden product 303); group 2 holds 1003 (1 of 302 in 30 s). Mills 210,
// 211 and 212 list nine, six and five recipes (1101...).
inline constexpr std::string_view kProductionConfig = R"({
  "storage": {
    "2": {"preview": "energy", "type": "Energy", "title": "Energy"},
    "3": {"preview": "coins", "type": "Coins", "title": "Coins"},
    "4": {"preview": "experience", "type": "Exp"}, "5": {"preview": "gems", "type": "Gems", "title": "Gems"},
    "300": {"preview": "flour", "type": "Material", "title": "Flour", "price": {"5": "4"}},
    "301": {"preview": "bread", "type": "Material", "title": "Bread"},
    "302": {"preview": "apple_pie", "type": "Material", "title": "Cake"},
    "303": {"preview": "amber", "type": "Material", "title": "Secret", "visible": "0"},
    "600": {"preview": "cow", "type": "Animal", "title": "Cow", "outs": {"301": "1", "302": "1"}},
    "601": {"preview": "golden_statue", "type": "Golden", "title": "Golden pig", "shake": "t1"},
    "602": {"preview": "golden_statue", "type": "Golden", "title": "Golden goose", "shake": "t2"},
    "310": {"preview": "animal_feed", "type": "Material", "title": "Hay", "price": {"5": "2"}},
    "400": {"type": "Feeder", "title": "Trough",
            "devel": {"req": {"1": {"c": "100", "t": "0"}, "2": {"c": "200", "t": "600"}}, "obj": {}},
            "kicks": {"310": {"c": "1", "k": "20"}},
            "pslots": [{"cost": {"5": "0"}, "consume": "10"}, {"cost": {"5": "0"}, "consume": "10"},
                       {"cost": {"5": "4"}, "consume": "30"}, {"cost": {"5": "8"}, "consume": "30"}],
            "feedTime": "300", "animalBonus": ["no-such-table"]},
    "500": {"type": "Instantaneous", "title": "Honey press",
            "devel": {"craft": [["2001", "2002", "2003"]]}},
    "501": {"type": "Instantaneous", "title": "Big honey press",
            "devel": {"craft": [["2001"]], "obj": {"2": {"3": "50"}}}},
    "200": {"preview": "bakery", "type": "Building", "title": "Bakery", "description": "Bakes bread",
            "devel": {"obj": {"1": {"3": "10"}, "2": {"3": "20"}},
                      "req": [{"t": "60"}, {"t": "7200"}],
                      "rew": [{"4": "5"}, {"4": "10"}],
                      "craft": {"1": ["1001", "1002", "1004"], "2": ["1003"]}},
            "slots": [{"req": {"5": "0"}}, {"req": {"5": "3"}}, {"req": {"5": "6"}}]},
    "210": {"type": "Building", "title": "Mill", "description": "Grinds everything",
            "devel": {"obj": {"1": {"3": "10"}}, "req": [{"t": "60"}], "rew": [{"4": "5"}],
                      "craft": {"1": ["1101", "1102", "1103", "1104", "1105", "1106", "1107", "1108", "1109"]}},
            "slots": [{"req": {"5": "0"}}, {"req": {"5": "3"}}, {"req": {"5": "6"}}]},
    "211": {"type": "Building", "title": "Small mill",
            "devel": {"obj": {"1": {"3": "10"}}, "req": [{"t": "60"}], "rew": [{"4": "5"}],
                      "craft": {"1": ["1101", "1102", "1103", "1104", "1105", "1106"]}}},
    "212": {"type": "Building", "title": "Smaller mill",
            "devel": {"obj": {"1": {"3": "10"}}, "req": [{"t": "60"}], "rew": [{"4": "5"}],
                      "craft": {"1": ["1101", "1102", "1103", "1104", "1105"]}}}
  },
  "crafting": {
    "1001": {"out": "300", "count": "2", "time": "60", "items": {"3": "1"}, "title": "Flour"},
    "1002": {"out": "301", "count": "1", "time": "3601", "items": {"300": "2"}, "title": "Bread"},
    "1003": {"out": "302", "count": "1", "time": "30", "items": {}, "title": "Cake"},
    "2001": {"out": "300", "count": "3", "title": "Flour", "items": {"2": "3"}},
    "2002": {"out": "301", "count": "1", "title": "Bread", "items": {"2": "1"}},
    "2003": {"out": "303", "count": "1", "title": "Secret", "items": {"2": "1"}},
    "1004": {"out": "303", "count": "1", "time": "30", "items": {}, "title": "Secret"},
    "1101": {"out": "300", "count": "1", "time": "10", "title": "Flour", "items": {"3": "1"}},
    "1102": {"out": "301", "count": "1", "time": "20", "title": "Bread", "items": {"3": "1"}},
    "1103": {"out": "302", "count": "1", "time": "30", "title": "Cake", "items": {"3": "1"}},
    "1104": {"out": "310", "count": "1", "time": "40", "title": "Hay", "items": {"3": "1"}},
    "1105": {"out": "300", "count": "2", "time": "50", "title": "Flour", "items": {"3": "2"}},
    "1106": {"out": "301", "count": "2", "time": "60", "title": "Bread", "items": {"3": "2"}},
    "1107": {"out": "302", "count": "2", "time": "70", "title": "Cake", "items": {"3": "2"}},
    "1108": {"out": "310", "count": "2", "time": "80", "title": "Hay", "items": {"3": "2"}},
    "1109": {"out": "300", "count": "3", "time": "90", "title": "Flour", "items": {"3": "3", "300": "1"}}
  },
  "treasures": {"t1": {"t1": {"item": ["3", "5"], "count": ["10", "1"]}},
                "t2": {"t2": {"item": ["3", "300"], "count": ["10", "2"]}}},
  "levels": [{"experience": 0}, {"experience": 10}],
  "ach": {}
})";

inline constexpr int kT0 = 1700000000;

class ProductionTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads the island scene with the windows and sets the server clock to kT0.
  UserController* LoadIsland();
  // Places building 200 from RECORD as an island restores it and lets the load finish.
  Building* Restore(const UnitData& record);
  // Places a unit of kind T from RECORD the same way.
  template <class T>
  T* Place(const UnitData& record) {
    return static_cast<T*>(PlaceUnit(record, [](eng::GameObject* go) -> Unit* { return go->AddComponent<T>(); }));
  }
  Unit* PlaceUnit(const UnitData& record, Unit* (*add)(eng::GameObject*));
  // Makes UNIT the picked unit, as a tap does.
  static void Pick(Unit* unit);
  static void SetNow(int t) { UnixTime::instance()->serverTime = t; }
  static int Now() { return static_cast<int>(UnixTime::instance()->serverTime); }
  static UnitData SavedRecord(int id);
  static bool IsOpen(std::string_view windowName);

  UserController* uc_ = nullptr;
  WindowManager* wm_ = nullptr;
};

}  // namespace sky::test
