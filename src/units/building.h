#pragma once
// Building: the production building, built up level by level from its "devel" data and, from its
// production level on, running a queue of "crafting" recipes on timers against the server clock.
// Its finished products wait in the queue bubble until a tap collects them.
#include <boost/json/fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "quests/on_help_parameter.h"
#include "units/unit.h"

namespace eng {
class ParticleEmitter;
class Animator;
}  // namespace eng

namespace sky {

class MaterialSampleQueue;
class ConstructConfirm;

// The "crafting" entry of a recipe id, or null.
const boost::json::value* Recipe(const std::string& id);
// A number of an entry (numbers may be written as text); 0 when missing.
int RecipeInt(const boost::json::value* entry, std::string_view key);
// The entries of a per-level list (an array, or an object keyed by level); 0 for anything else.
int PerLevelCount(const boost::json::value* list);
// Entry POSITION (0-based) of a per-level list that is an array or an object keyed "1", "2", ...;
// null past its end.
const boost::json::value* LevelEntry(const boost::json::value* list, int position);

// Puts the construction bubble over UNIT at local height Y (a bare one when the scene has no
// template) and starts it for the cycle from START to FINISH.
void CreateConstructBubble(Unit* unit, float y, int start, int finish);
// A speed-up of UNIT's construction (after its Construct): the countdown stops, the finish becomes
// now, the bubble shows ready and the unit is saved.
void EndConstructionNow(Unit* unit, int& constructTime);
// A bonus bubble over UNIT from the templates' "bonusItem" (a bare one that still shows a picture and
// takes the tap when the scene has no template), not yet placed.
eng::GameObject* CreateBonusBubble(Unit* unit);
// Puts the rolled ITEM -> COUNT table into BUBBLE's bonus; its picture is the last item's.
void FillBonusBubble(eng::GameObject* bubble, const std::map<int, int>& roll);
// The construction time of UNIT is over: its workers go, and it waits for the bubble's collect.
void ConstructionOver(Unit* unit);
// The workers that construction level LEVEL of DEVEL occupies ("obj" entry by position, item 164),
// sent to the cell right of UNIT; the HUD counters follow.
void TakeLevelWorkers(Unit* unit, const boost::json::value* devel, int level);

class Building : public Unit {
  SKY_COMPONENT(Building)
 public:
  std::string materialProduct;
  eng::Handle<eng::GameObject> fallProduct;
  eng::Handle<eng::ParticleEmitter> specialEffect;
  int currentQueueNumber = 0;  // index of the running recipe; those before it wait to be collected
  int lastCrafted = 0;         // start of the running recipe
  int constructTime = 0;       // seconds left of the construction
  int productTime = 0;         // seconds left of the running recipe
  std::string productSid;
  eng::Handle<MaterialSampleQueue> childMaterial;
  int startTime = 0;
  int finishTime = 0;
  bool helpFromQuest = false;
  bool speedHelp = false;
  eng::Handle<eng::Animator> animator;
  std::vector<std::string> openRecipe;
  std::map<int, int> sidOpenLevels;
  bool rawMaterials = false;
  bool isEnoughMark = false;
  bool FrirstFrame = true;

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  void Product(int sid, int count) override;
  void EndCycle() override;
  void RefreshTime() override;
  void AfterPurchase() override;
  bool CheckRecipe(const std::string& targetsid) override;
  IUnit* FindUnit(const std::vector<std::string>& sids, bool needCollect, const std::string& targetSid) override;

  void StartWorkOnAllUnitsLoad();
  void StartConstruct();
  void StartProduct();
  void OpenProductSlot();
  void UpdateRecipe(bool constract);
  int GetCraftPowerForEvent(int sid) const;
  void CreateBuildingNotification();
  void InvokeCreateIcon();
  void Click();

  // Whether a recipe of the queue runs now.
  bool RecipeRunning() const;

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Check();
  eng::Routine help_cor(std::optional<OnHelpParameter> param);
  void ReleaseWorkers();
  void SetAnimator(const char* trigger, bool set);
  eng::EventToken syncToken_ = 0, stockToken_ = 0, furryToken_ = 0, loadToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
