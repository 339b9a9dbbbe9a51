#pragma once
// FieldTile: the field plot. An empty field opens the planting window on a tap; a seed dragged or
// double tapped from it is paid and grows for the seed's "duration" against the server clock; the
// ripe field is harvested with the gathering hand into the stock. One manure ends a growth at once.
// The planted seed is formulaId[0] and the ripeness time is crafted.
#include <boost/json/fwd.hpp>

#include <string>
#include <utility>
#include <vector>

#include "farming/farm_rules.h"
#include "periphery/push_manager.h"
#include "units/unit.h"

namespace eng {
class Animator;
class CapsuleCollider;
class ParticleEmitter;
}  // namespace eng

namespace sky {

class SpeedWindow;

class FieldTile : public Unit, public IPushUnit {
  SKY_COMPONENT(FieldTile)
 public:
  int productTime = 0;       // seconds left until ripe
  std::string fId;           // the first output of the planted seed, for the harvest hand
  std::string productSid;    // never set by a field
  std::string manureId = "2017";  // what Action treats as manure (template value)
  std::vector<std::pair<int, int>> outSidAndCount;
  int outSid = 0;
  int plantTime = 0;         // the grown picture shows once fewer seconds than this are left
  bool grownAnimation = false;
  int startTime = 0;
  int finishTime = 0;
  eng::Handle<eng::Animator> animator;
  eng::Handle<eng::ParticleEmitter> particles;
  float collRadius = 0, collHeight = 0;
  int AnimatedSid = 0;

  // Raised at the end of every Go that starts a growth.
  static eng::Event<FieldTile*>& FieldProductionStartEvent();

  bool IsFieldTile() const override { return true; }
  bool growing() const { return cantClick; }
  bool ripe() const { return needCollect; }
  bool empty() const { return farm::NothingSown(formulaId); }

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
  void AfterPurchase() override {}
  void CheckForDuplicate() override;
  IUnit* FindUnit(const std::vector<std::string>& sids, bool needCollect, const std::string& targetSid) override;
  IUnit* NewFindUnit(const std::vector<std::string>& sids, bool needCollect, const std::string& targetSid,
                     const OnHelpParameterNew* helpParam) override;

  // Puts the hand cursor on this field: the gathering hand when ripe, else the hand of item FID
  // (a seed follows the finger at once; manure waits for it).
  void CreateHand(const std::string& fId);
  // The speed-up window hands over the manure hand: it appears once WINDOW has closed.
  void CreateManureHand(SpeedWindow* window);
  void CreateManureHand();
  void onSpeedWindowClose();
  void SetCapsuleColliderRadiusAndHeight(float radius, float height);

  // ---- IPushUnit ----
  bool AddToPushManagerTrigger() const override;
  void SetAddToPushManagerTrigger(bool v) override;
  void AddToPushManager() override;
  void DeleteFromManager() override;
  int CalculateTime(const std::string&) override { return crafted; }
  std::string GetUnitType() override { return "FieldTile"; }

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Check();
  void ApplyGrowthStage();
  void Plant(const std::string& seed);
  void FriendWorldView(const std::string& seed);
  void SetSid(int value);
  void Trigger(const char* name);
  eng::EventToken syncToken_ = 0, handCreateToken_ = 0, handDestroyToken_ = 0, speedToken_ = 0;
  eng::Handle<SpeedWindow> speedWindow_;
  bool started_ = false;
};

}  // namespace sky
