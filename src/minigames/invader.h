#pragma once
// Invaders: creatures that sit on an island until the player feeds them what they ask for at the
// player's level. A tap shows the drag hand with the item and the count; the hand dragged onto the
// invader while enough is held (Complete) takes the count, pays the invader's loot table and lets it
// die (2.4 s later it is gone from the island and the save). InvaderSpawner fills an island with its
// first invaders once.
//
// The configuration entry, storage.<sid>."devel":
//   "req": {"1": {"lfrom", "lto", "treasure", "chance"}, ...}   numbers or texts
//   "obj": {"1": {"<item id>": count, ...}, ...}                the first item is the one asked for
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "units/spawnable.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Island;
class Replace;

class InvaderModel {
 public:
  class InvaderModelLvl {
   public:
    struct RewardRequerements {
      int MinLvl = 0;  // player levels, both inclusive
      int MaxLvl = 0;
    };
    struct Reward {
      std::string TreasureName;
      float Chance = 0;  // kept as read
      RewardRequerements CurRewardRequerements;
    };

    // Item id to count, in the configuration's key order; empty when the level's "obj" is no object.
    std::vector<std::pair<std::string, int>> RequerementsForFeeding;
    bool hasRequerements = false;
    Reward CurReward;
    int Lvl = 0;
    const boost::json::value* _curData = nullptr;

    bool IsLvlCompliance(int heroLvl) const;
    // The count the level asks of SID; none when it does not ask for it.
    const int* RequirementFor(const std::string& sid) const;
    void ReadRequrementsForFeeding();
    void ReadRewards();
    void ReadInvaderLvl(const boost::json::value* data, int lvl);
    std::string ToString() const;
  };

  std::vector<InvaderModelLvl> InvaderModelsLvls;
  bool IsCollected = false;
  int LvlCollected = 0;

  // The levels of SID's entry (none, logged, for an unknown sid or an entry without "devel"."req").
  void ReadData(const std::string& sid);
  // The same from an entry of the configuration's "storage".
  void ReadEntry(const boost::json::value* entry);
  // The level for a player level: the first range holding it; -1 below every range; otherwise the
  // level with the greatest upper bound.
  int GetInvaderLvlModel(int heroLvl) const;
  const InvaderModelLvl* GetInvaderModel(int findLvl) const;
  std::string GetTreasureName() const;
  bool CheckForMin(int heroLvl) const;
  int CheckForMax(int heroLvl) const;
};


// What an invader and a zoo cat share: the hand raised over the unit with its level's item and count,
// or the level-too-low message below every range.
namespace feeding {
void ShowLevelTooLow();
// The hand over UNIT for MODEL's range of the player's level, placed at HANDAT(sprite width, height)
// in the unit's frame; NEEDSID is what it asks for. KIND names the unit in the log.
void RaiseHand(Unit& unit, InvaderModel& model, std::string& needSid, const char* kind,
               const std::function<eng::Vec3(float width, float height)>& handAt);
// The level's loot rolled from MODEL's treasure, shown dropping from UNIT and put in the stock.
void PayLoot(const Unit& unit, const InvaderModel& model);
void DropView(const Unit& unit, const std::map<int, int>& drop);
}  // namespace feeding

class Invader : public Unit, public ISpawnable {
  SKY_COMPONENT(Invader)

 public:
  static constexpr const char* kStaysSid = "2752";  // fed again and again, never dies
  static constexpr double kReportDelay = 0.5;
  static constexpr double kDieTime = 2.4;
  static constexpr const char* kLowTitle = "flash:1382952380330";
  static constexpr const char* kLowMessage = "flash:1449506647296";
  static constexpr const char* kPurchaseTitle = "flash:1418655116398";
  static constexpr const char* kWhereTitle = "flash:1401784528880";
  static constexpr const char* kWhereMessage = "flash:1471603301938";

  InvaderModel curModel;
  std::string needSid;  // what the last hand asked for; empty until a hand was shown
  eng::Handle<eng::Animator> animator;
  eng::Event<int> OnUnitDead;  // the sid, when the invader starts to die

  void Clicked() override;
  void OnHelp(const OnHelpParameter* param) override;

  void AddToSpawner() override;
  void Remove() override;
  int GetSid() override;
  void SpawnInit() override {}

  // The hand reached the invader: it takes its feed and pays.
  void Complete();
  // Pressed with too little feed.
  void NotEnough();

  void CreateHand();
  void ShowLvlNotEnoughWindow();
  static int PlayerLevel();
  void TreasureDropView(const std::map<int, int>& drop);
  void GenerateTreasure();
  eng::Routine DestroyObject();
  bool dying() const { return dying_; }

  void Start() override;

 private:
  void FreeOwnCells(eng::GameObject* root);
  bool dying_ = false;
};

// What a creature spawner does with a creature of SID it puts on CELL of ISLAND: a 1 x 1 unit of
// type "Invader", not from the shop, under the island at the cell, its cell taken (walls are not
// looked at) and its sprites sorted, registered in the save. Null (logged under WHO) when the
// template is missing or no unit.
eng::GameObject* PlaceOneCellCreature(const std::string& sid, Island* island, eng::Vec2 cell, const std::string& who);

class InvaderSpawner : public eng::Component {
  SKY_COMPONENT(InvaderSpawner)

 public:
  static constexpr const char* kSpawnedKey = "invaders2199Spawned";

  eng::Handle<Island> IslandToSpawn;  // unset in the scene: the scene's island
  int needSpawnCount = 6;
  std::vector<std::string> invaderSids;
  std::vector<eng::Vec2> positionsToSpawn;
  int index = 0;
  eng::Handle<Replace> invaderReplace;
  int searchArea = 6;

  void SpawnAllInvaders();
  void SpawnInvader(const std::string& sid);
  eng::Vec2 FindFreeCell(eng::Vec2 currentPos) const;

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  std::uint64_t loadToken_ = 0;
};

}  // namespace sky
