#pragma once
// An event building filled alone with one material ("rootMaterial"): each kick puts one piece in,
// counts one point and pays the "bonus" roll at once; a level whose "score" is reached is claimed
// once in its window. The simple variant leaves the island at its last claim; the rating variant
// ("fType" "1") stays, kicks on without limit and opens only for a player logged in to the social
// network. Timed unless "isTimer" says otherwise; its record holds capacity = kicks, level = claims
// and formulaId = a claim flag a level.
#include <map>
#include <string>

#include "kick_buildings/timed_event_building.h"

namespace sky {

class SingleFloors : public TimedEventBuilding {
  SKY_COMPONENT(SingleFloors)
 public:
  int needMaterial = 0;  // item id of the kick material

  // One kick; the bonus paid, empty (and nothing changed) without a piece of the material.
  std::map<int, int> Kick();
  // Claims the level with key INDEX + 1 and pays its reward; true when the claim removed the building.
  bool GetReward(int index);
  // Whether the level with key INDEX + 1 is claimed; levels past the claim list count as claimed.
  bool isGetRewardByIndex(int index) const;
  // The rating variant ("fType" "1").
  bool IsRating() const;
  // The feature help window's pages 1 to 3: a text key and a picture name.
  std::string GetHelpTextByIndex(int index) const;
  std::string GetHelpSpriteNameByIndex(int index) const;

  void ShowWindow() override;
  void Start() override;

 protected:
  bool IsComplete() const override { return !IsRating() && unitLevel >= maxLevel; }

 private:
  std::string HelpField(int index, std::string_view key) const;
  bool started_ = false;
};

}  // namespace sky
