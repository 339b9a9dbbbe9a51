#pragma once
// MegaField: the large field. The mega field window picks one crop and a count; the whole planting
// grows for the crop's duration under a growth bubble, and a tap on the ripe field adds every output
// of the crop in the planted count to the stock. The count lives in capacity, the crop in
// formulaId[0] and the ripeness time in crafted. Its speed-up is paid in gems by the hour.
#include <boost/json/fwd.hpp>

#include <string>
#include <utility>
#include <vector>

#include "farming/farm_rules.h"
#include "periphery/push_manager.h"
#include "units/unit.h"

namespace eng {
class Animator;
class ParticleEmitter;
}  // namespace eng

namespace sky {

class FieldTileSample;

class MegaField : public Unit, public IPushUnit {
  SKY_COMPONENT(MegaField)
 public:
  eng::Handle<FieldTileSample> activePlantSample;
  int productTime = 0;             // seconds left until ripe
  std::string productSid = "0";    // the first output of the crop, read by the speed-up window
  std::vector<std::pair<int, int>> outSidAndCount;  // every output of the crop -> the planted count
  std::string outSid;              // the first output (the last one in a friend's world)
  int plantTime = 0;
  bool grownAnimation = false;
  int startTime = 0;
  int finishTime = 0;
  eng::Handle<eng::Animator> animator;
  eng::Handle<eng::Animator> animator2;  // set in the template
  eng::Handle<eng::ParticleEmitter> particles;

  static eng::Event<MegaField*>& FieldProductionStartEvent();

  bool growing() const { return cantClick; }
  bool ripe() const { return needCollect; }
  bool idle() const { return farm::NothingSown(formulaId); }

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Action(const std::string& paramsString) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Product(int sid, int count) override;
  void EndCycle() override;
  void RefreshTime() override;
  IUnit* FindUnit(const std::vector<std::string>& sids, bool needCollect, const std::string& targetSid) override;

  void FriendWorldAnimation(const std::string& formulaID);
  void EnablePlantSample(bool product);
  void CheckForAnimation();

  // ---- IPushUnit ----
  bool AddToPushManagerTrigger() const override { return false; }
  void SetAddToPushManagerTrigger(bool) override {}
  void AddToPushManager() override;
  void DeleteFromManager() override;
  int CalculateTime(const std::string&) override { return crafted; }
  std::string GetUnitType() override { return "MegaField"; }

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Check();
  void SetSid(int value);
  void Trigger(eng::Animator* a, const char* name);
  void Plant(const std::string& crop);
  eng::EventToken syncToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
