#pragma once
// An island scene with the player state, the window registry (hold, message and planting windows),
// the drag hand and a server clock at a fixed time, and a small configuration of fields, seeds, an
// animal and trees, for the farming tests.
#include <string>
#include <string_view>
#include <vector>

#include "core/unix_time.h"
#include "engine/object.h"
#include "save/user_controller.h"
#include "support/engine_fixture.h"
#include "units/unit_data.h"

namespace sky {
class WindowManager;
}  // namespace sky

namespace sky::test {

// Field 160 grows seeds 100 (10 coins and 1 energy, 60 s, 2 of crop 10), 101 (5 coins and 2 of
// item 81, 300 s, one each of crops 10 and 11) and, from level 5, 102. Cow 300 eats one 80 and
// gives one 30 after 600 s, twice. Apple tree 400 drinks one 90 and gives two 40 after 1800 s, two
// harvests; bush 401 yields for ever. Mega field 166 lists crops 150 (12 coins and 1 energy a
// plant, 3000 s, crops 10 and 11), 151 (hidden) and 152 (2 coins and 1 of item 81, 60 s); there
// is no crop 149. Pond 170 is built in 100 s with one worker and grows plant 171 (5 coins, 200 s,
// 2 of 40 then 5 of 41).
inline constexpr std::string_view kFarmConfig = R"({
  "storage": {
    "2": {"preview": "energy", "type": "Energy"},
    "3": {"preview": "coins", "type": "Coins"},
    "4": {"preview": "experience", "type": "Exp"},
    "5": {"preview": "gems", "type": "Gems"},
    "10": {"preview": "wheat", "type": "Material"},
    "11": {"preview": "corn", "type": "Material"},
    "30": {"preview": "milk", "type": "Material"},
    "40": {"preview": "apple", "type": "Material"},
    "41": {"preview": "apple_pie", "type": "Material"},
    "80": {"preview": "animal_feed", "type": "Material", "view": "Feed"},
    "81": {"preview": "amber", "type": "Material"},
    "90": {"preview": "water", "type": "Material"},
    "2017": {"preview": "manure", "type": "Material"},
    "160": {"preview": "field", "type": "Field", "title": "Field", "description": "Plant seeds here",
            "devel": {"open": {"1": {"100": "1", "101": "1"}, "2": {"102": "1"}}, "req": [{"l": "1"}, {"l": "5"}]}},
    "100": {"preview": "wheat_seeds", "type": "Plant", "title": "Wheat", "price": {"3": "10", "2": "1"},
            "duration": "60", "outs": {"10": "2"}},
    "101": {"preview": "corn_seeds", "type": "Plant", "title": "Corn", "price": {"3": "5", "81": "2"},
            "duration": "300", "outs": {"10": "1", "11": "1"}},
    "102": {"preview": "carrot_seeds", "type": "Plant", "title": "Carrot", "price": {"3": "3"}, "duration": "120",
            "outs": {"12": "1"}},
    "300": {"preview": "cow", "type": "Animal", "title": "Cow", "count": "2", "price": {"3": "120"},
            "require": {"80": "1"}, "outs": {"30": "1"}, "duration": "600"},
    "400": {"preview": "apple_tree", "type": "Fplant", "title": "Apple tree", "capacity": "2", "capExist": "1",
            "require": {"90": "1"}, "outs": {"40": "2"}, "duration": "1800", "treasure": ""},
    "401": {"preview": "apple_tree", "type": "Fplant", "title": "Bush", "capacity": "3", "require": {"90": "1"},
            "outs": {"41": "1"}, "duration": "100", "treasure": ""},
    "166": {"preview": "mega_field", "type": "MegaField", "title": "Mega field",
            "devel": {"open": {"1": {"150": "1", "151": "1"}, "2": {"152": "1"}}}},
    "150": {"preview": "wheat_seeds", "type": "Plant", "title": "Mega wheat", "price": {"3": "12", "2": "1"},
            "duration": "3000", "outs": {"10": "1", "11": "1"}},
    "151": {"preview": "wheat_seeds", "type": "Plant", "title": "Hidden", "visible": "0", "price": {"3": "1"},
            "duration": "10", "outs": {"10": "1"}},
    "152": {"preview": "carrot_seeds", "type": "Plant", "title": "Mega carrot", "price": {"3": "2", "81": "1"},
            "duration": "60", "outs": {"12": "1"}},
    "170": {"preview": "nectar_pond", "type": "NectarPond", "title": "Pond", "description": "Grow lilies",
            "devel": {"obj": {"1": {"164": "1"}}, "req": {"1": {"t": "100"}}, "rew": {"1": {"4": "15"}},
                      "open": {"1": {"171": "1"}}}},
    "171": {"preview": "water_lily", "type": "Plant", "title": "Lily", "price": {"3": "5"}, "duration": "200",
            "outs": {"40": "2", "41": "5"}}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 10}],
  "ach": {}
})";

inline constexpr int kT0 = 1700000000;

class FarmTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads the island scene with the clock at kT0; the tutorial is over.
  UserController* LoadIsland();
  // Places RECORD's unit on the island at world (X, Y) the way an island restores it and runs its
  // first frame: a unit of this island has no map cell, so it stands where it is put, unblocked.
  void PlaceAt(eng::GameObject* go, const UnitData& record, float x, float y);
  // Places a unit of kind U from RECORD at world (X, Y) the way an island restores it, and runs
  // its first frame.
  template <class U>
  U* Restore(const UnitData& record, float x = 0, float y = 0) {
    eng::GameObject* go = MakeUnitObject(record, x, y);
    U* u = go->AddComponent<U>();
    u->sid = record.sid.value_or("");
    PlaceAt(go, record, x, y);
    return u;
  }
  static UnitData Record(const std::string& sid, int id, int crafted = 0, std::vector<std::string> formula = {},
                         int capacity = 0);
  static void SetNow(int t) { UnixTime::instance()->serverTime = t; }
  static int Now() { return static_cast<int>(UnixTime::instance()->serverTime); }
  static UnitData SavedRecord(int id);
  static bool HasRecord(int id);
  static void SetStock(int sid, int count);
  static int Held(int sid);
  // The quest reports since the last call.
  static std::vector<std::string> TakeReports();
  // Presses the open hold dialog's button.
  static void CloseHold();

  UserController* uc_ = nullptr;
  WindowManager* wm_ = nullptr;
  // Set before SetUp to play on the built-in configuration instead of the small one.
  bool builtInConfig_ = false;

 private:
  eng::GameObject* MakeUnitObject(const UnitData& record, float x, float y);
};

}  // namespace sky::test
