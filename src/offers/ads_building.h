#pragma once
// The video building: a daily series of rewarded videos, one level per treasure of its
// configuration ("storage"[sid]["treasures"], in level order). Each watched video pays draftCount
// different goods of the current level's treasure and raises the level; the first video of a series
// fixes its end at the next UTC midnight, when the series starts again at level 0. A series still
// running when the building starts locks it until its end.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "units/unit.h"

namespace eng::ui {
class Sprite;
}

namespace sky {

class AdsBuilding : public Unit {
  SKY_COMPONENT(AdsBuilding)

 public:
  static constexpr const char* kUnitType = "AdsBuilding";
  static constexpr const char* kBubble = "rategame";
  // The message once the series is used up (in Russian: "Так так, что тут у нас", "Похоже ты
  // смотрел слишком много видосиков"), in the language tables like every text.
  static constexpr const char* kUsedUpTitle = "adsBuilding:usedUp:title";
  static constexpr const char* kUsedUpText = "adsBuilding:usedUp:text";
  // Rolls of a level's treasure before a reward is given with fewer goods than draftCount.
  static constexpr int kMaxDraftRolls = 50;

  std::vector<std::string> treasures;
  bool canWatch = false;
  int draftCount = 3;
  eng::GameObject* element1 = nullptr;  // the sign shown while videos remain

  void Clicked() override;
  void OpenWindow() override;
  void AfterPurchase() override {}
  void ShowAds();
  void VideoResult(bool watched);
  void GenerateDraft();
  void GiveReward(const std::map<int, int>& reward);
  void UpdateElements();
  void LoadTreasures();
  void ResetLevel();
  // The current level's treasure, or "" (logged) when the level is outside the list.
  std::string CurrentTreasure() const;
  // Up to DRAFTCOUNT different goods from ROLL, called again until it has them or gives up after
  // kMaxDraftRolls (fewer goods, logged).
  static std::map<int, int> Draft(int draftCount, const std::function<std::map<int, int>()>& roll);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  eng::Routine Tick();
  bool started_ = false;
};

}  // namespace sky
