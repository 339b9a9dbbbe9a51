#pragma once
// Modification: a unit built through its construction level and then completed stage by stage.
// Each stage asks for one material, put from the stock in the modification window, one piece a
// stage; a quest mark over the unit shows the current stage's material whenever the stock holds it.
// When every stage is filled the window's complete button marks the unit complete ("1" in its
// formulaId) and pays its treasure.
#include <boost/json/fwd.hpp>

#include <map>
#include <string>
#include <vector>

#include "units/unit.h"

namespace sky {

class Modification : public Unit {
  SKY_COMPONENT(Modification)
 public:
  std::vector<std::string> stage;  // pictures by unit level: construction, then one per filled stage
  int constructTime = 0;
  std::map<int, std::string> stageAndSid;  // stage index -> the item id of its material
  int curStage = 0;
  bool isComplete = false;
  int startTime = 0;
  int finishTime = 0;
  eng::Handle<eng::GameObject> material;  // the quest mark over the unit

  // ---- Unit ----
  void Clicked() override;
  Window* GetWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  void EndCycle() override;
  void RefreshTime() override;
  bool IsBuilded() override { return unitLevel == maxLevel; }

  void GetCurrentStage();
  void LoadSidAndStages(const boost::json::value* form);
  // Whether the stage of material SID lies before the current stage.
  bool isAlreadyReplace(const std::string& sid);
  void ChangeICon();
  void CreateQuestMark();
  void CheckIfCanPutMaterial();
  void ShowIcon(bool show);
  // Puts the current stage's material; false when SID is not that material.
  bool AddMaterial(const std::string& sid);
  void Complete();
  void GenereteTreasure();
  void GetReward();
  // The material of the current stage, or "" past the last stage.
  std::string CurrentMaterial() const;
  const boost::json::value* FormObj() const;
  // The picture of the unit at INDEX; an index outside the pictures is logged and shows the first.
  void ShowStage(int index);

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Check();
  eng::Routine CheckComplete();
  eng::EventToken syncToken_ = 0, stockToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
