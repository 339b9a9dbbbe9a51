#pragma once
// An island scene with a 10 x 10 grid in one open zone, a player state, a stock, loot tables and a
// small configuration of every kind, for the tests of the unit kinds.
#include <boost/json/value.hpp>

#include <deque>
#include <random>
#include <string>
#include <string_view>

#include "core/unix_time.h"
#include "save/user_controller.h"
#include "support/engine_fixture.h"
#include "units/unit.h"

namespace sky {
class Island;
class SpawnManager;
class WindowManager;
}

namespace sky::test {

// Resource 600: 3 kicks, each costs 1 energy and gives 2 of item 50 and a roll of "stump" (1 of 51);
// the last also "bonus" (7 coins). Resource 601 needs level 3 and item 70. Box 2603 pays "chest"
// (10 coins, 5 experience, 1 of 80, 1 of 81); box 2604 is a FROM_ACTION box of another sid. Silo
// 139: levels add 100, 50, 25 to the stock limit; energy store 161 holds 30, then 60. Singles: 2800
// (three levels by player level, strolls when built), 2801 (goes after its collect), 2200, 2210.
// Changeable 2850: two construction levels, forms Stone (open first), Marble (2 of item 51),
// Golden (an iOS-only update: not listed) and Plain (no update: not listed). Modification 2900:
// stages of items 50, 51 and 70; completing pays "chest".
inline constexpr std::string_view kKindsConfig = R"({
  "storage": {
    "2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
    "50": {"type": "Material"}, "51": {"type": "Material"}, "70": {"type": "Material", "view": "Materials"},
    "80": {"type": "Material"}, "81": {"type": "Material"},
    "600": {"type": "Resource", "level": "1", "capacity": "3", "require": {"2": 1}, "outs": {"50": "2"},
            "treasure": "stump", "etreasure": "bonus", "area": {"w": "1", "h": "1"}},
    "601": {"type": "Resource", "level": "3", "capacity": "2", "require": {"70": 1}, "outs": {},
            "treasure": "stump", "area": {"w": "1", "h": "1"}},
    "602": {"type": "Resource", "level": "1", "capacity": "2", "require": {"70": 1, "2": 1}, "outs": {},
            "treasure": "stump", "area": {"w": "1", "h": "1"}},
    "603": {"type": "Resource", "level": "1", "capacity": "2", "require": {"2": 1, "70": 1}, "outs": {},
            "treasure": "stump", "area": {"w": "1", "h": "1"}},
    "2603": {"type": "Box", "treasure": "\"chest\"", "area": {"w": "1", "h": "1"}},
    "2604": {"type": "Box", "treasure": "chest", "area": {"w": "1", "h": "1"}},
    "139": {"type": "Storehouse", "title": "Silo",
            "devel": {"obj": {"1": {"3": "10"}, "2": {"3": "20"}, "3": {"3": "30"}, "4": {"3": "40"}},
                      "req": [{"t": "60", "c": "100"}, {"t": "60", "c": "50"}, {"t": "60", "c": "25"},
                              {"t": "60", "c": "10"}]}},
    "161": {"type": "Storehouse", "title": "Energy store",
            "devel": {"obj": {"1": {"3": "10", "164": "1"}, "2": {"3": "20"}},
                      "req": {"1": {"t": "60", "c": "30"}, "2": {"t": "120", "c": "60"}}}},
    "2800": {"type": "Single", "title": "Mill", "treasure": "", "isWalk": "1", "delete": "0",
             "devel": {"obj": {"1": {"3": "10", "50": "1"}, "2": {"3": "20"}, "3": {"70": "2"}},
                       "req": [{"lfrom": "1", "lto": "5", "t": "60"}, {"lfrom": "4", "lto": "9", "t": "120"},
                               {"lfrom": "20", "lto": "30", "t": "10"}],
                       "rew": [{"4": "5"}, {"4": "9"}, {"4": "1"}]}},
    "2801": {"type": "Single", "title": "Ruin", "treasure": "", "delete": "1",
             "devel": {"obj": {"1": {"3": "5"}}, "req": [{"lfrom": "1", "lto": "99"}], "rew": [{"3": "2"}]}},
    "2200": {"type": "Single", "title": "Bridge", "treasure": "",
             "devel": {"obj": {"1": {"3": "5"}}, "req": [{"lfrom": "1", "lto": "99", "t": "30"}], "rew": [{}]}},
    "2210": {"type": "Single", "title": "Port", "treasure": "",
             "devel": {"obj": {"1": {"3": "5"}}, "req": [{"lfrom": "1", "lto": "99", "t": "30"}], "rew": [{}]}},
    "2850": {"type": "Changeable", "title": "Fountain",
             "devel": {"obj": {"1": {"3": "10", "164": "1"}, "2": {"3": "20"}},
                       "req": [{"t": "60"}, {"t": "30"}], "rew": [{"4": "1"}, {"4": "2"}]},
             "form": {"req": [{"n": "Stone", "t": "100", "tr": "stump", "u": "1", "v": ""},
                              {"n": "Marble", "t": "200", "tr": "bonus", "u": "1", "v": ""},
                              {"n": "Golden", "t": "300", "tr": "bonus", "u": "2", "v": ""},
                              {"n": "Plain", "t": "300", "tr": "bonus", "v": ""}],
                      "obj": [{}, {"51": "2"}, {"70": "1"}, {}]}},
    "2900": {"type": "Modification", "title": "Statue", "treasure": "chest",
             "devel": {"obj": {"1": {"3": "10"}}, "req": [{"t": "60"}], "rew": [{}]},
             "form": {"obj": [{"50": "2"}, {"51": "1"}, {"70": "1"}]}}
  },
  "updates": {"1": {"social": {"Android": "1", "iOS": "1"}}, "2": {"social": {"iOS": "1"}}},
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 10}],
  "ach": {}
})";

inline constexpr std::string_view kKindsTreasures = R"({"treasures": {
  "stump": {"stump": {"item": ["51"], "count": ["1"], "probability": ["100"], "try": ["1"]}},
  "bonus": {"bonus": {"item": ["3"], "count": ["7"], "probability": ["100"], "try": ["1"]}},
  "chest": {"chest": {"item": ["3", "4", "80", "81"], "count": ["10", "5", "1", "1"],
                      "probability": ["100", "100", "100", "100"], "try": ["1", "1", "1", "1"]}}
}})";

inline constexpr int kT0 = 1700000000;

class KindsTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads the island scene (grid 10 x 10, zone 1 open) and sets the server clock.
  UserController* LoadIsland();
  // Places a unit of kind T with SID from RECORD the way an island restores it; the load finishes.
  template <class T>
  T* Restore(const UnitData& record) {
    return static_cast<T*>(RestoreObject(record, [](eng::GameObject* go) { return static_cast<Unit*>(go->AddComponent<T>()); }));
  }
  Unit* RestoreObject(const UnitData& record, Unit* (*add)(eng::GameObject*));
  // A unit template for SID with component TYPE, registered with the templates manager.
  static void AddTemplate(const std::string& sid, const std::string& type);
  static UnitData SavedRecord(int id);
  // Whether the pending changes hold a removal record under ID.
  bool RemovalRecorded(int id) const;
  static void SetNow(int t) { UnixTime::instance()->serverTime = t; }
  Island* island() const;
  // Puts the window registry (with the unit windows, the construction, speed-up, materials and
  // message windows) and the interface root into the loaded scene.
  WindowManager* AddWindows();
  // Makes UNIT the picked unit, as the tap routing does.
  static void Pick(Unit* unit);

  UserController* uc_ = nullptr;
  // Scripted draws for the spawners: each call takes the front (clamped), or a seeded draw when empty.
  std::deque<int> draws_;
  std::mt19937 gen_{7};
  int Draw(int n);
};

// The island with the windows loaded and the quest reports cleared: the tests of the kinds that
// open windows.
class KindsWindowTest : public KindsTest {
 protected:
  void SetUp() override;
  WindowManager* wm_ = nullptr;
};

}  // namespace sky::test
