#pragma once
// The floors tower of an event: built like any building, then filled level by level with the
// player's own materials. Every fill pays at once, a completed level drops a bonus bubble, and the
// last level turns the tower into a producer with a bubble after every interval. No server: the
// progress lives in the unit's record (level, capacity = fill points, formulaId = materials put in).
#include <boost/json/fwd.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "units/construction_cycle.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class BFloors : public Unit {
  SKY_COMPONENT(BFloors)
 public:
  enum class State { needConstruct = 0, needField = 1, profit = 2 };

  std::map<int, int> needManterials;  // material -> count the stock must hold to put one piece in
  std::vector<int> materialsOrder;     // the set's materials in the configuration's order
  int needFillCount = 0;              // cumulative fill points that complete the current level
  int skipCost = 0;                   // gems of a fill without materials
  eng::Handle<eng::Animator> animator;
  int productTime = 0;  // seconds of production left
  State state = State::needConstruct;
  ConstructionCycle cycle{this, {.bubblePixels = 0}};

  int startTime() const { return cycle.startTime; }
  int finishTime() const { return cycle.finishTime; }
  int constructTime() const { return cycle.constructTime; }

  bool IsCanAddMaterial(const std::string& materialSid) const;
  bool AddMaterial(const std::string& materialSid);
  bool IsCanFill() const;
  // One fill (materials all in, or bought with gems); true when it completed the last level.
  bool AddFillPoints();
  int GetPreviousLevelFillCount() const;
  std::string GetTreasureID(bool fieldReward) const;
  std::string GetHelpLocaleByIndex(int index) const;
  std::string GetHelpSpriteByIndex(int index) const;
  bool isCanCompleteLevel() const;
  bool CompleteLevel();
  void SetState();
  // The bubble over the tower: the level's bonus, or the built-out tower's product.
  void Product();
  // An icon of REWARDID flies from PARENT (the building when null) to the top panel.
  void MakeFly(int rewardId, eng::GameObject* parent);

  void Clicked() override;
  void OnHelp(const OnHelpParameter* param) override;
  Window* GetWindow() override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fid) override;
  void Construct() override;
  void EndCycle() override;
  void RefreshTime() override;

  void Start() override;
  void OnDestroy() override;

 private:
  const boost::json::value* Level(int level) const;
  int LevelInt(int level, std::string_view key) const;
  int ConfigInt(std::string_view key) const;
  State DerivedState() const;
  void SetAnimation();
  void LoadNeedMaterials();
  void SetLevelData();
  void LevelUp();
  void GenerateTreasure(bool fieldReward);
  eng::Routine Check();

  std::map<int, int> materialsAddPower_;  // material -> fill points it adds to every fill
  eng::EventToken syncToken_ = 0;
  bool started_ = false;
};

void RegisterKickBuildingComponents();

}  // namespace sky
