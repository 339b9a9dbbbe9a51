#pragma once
// The zoo: a building the player builds once with workers and then fills with animals caught from
// zoo cats. Each animal is an item of the stock, installed from the zoo window; once every animal
// is in, the zoo produces a reward bubble (a roll of its "treasure") every "time" seconds, and the
// next period starts when the player taps it.
//
// The whole state lives in the unit record: unitLevel, upgrade (construction finish), crafted
// (period finish) and formulaId, whose entries tell the phase: ["0"] before any animal, the animals'
// ids as they are installed, ["1"] once all are in.
//
// The configuration entry, storage.<sid>:
//   "items": {"req": {"<key>": {"v": "<child object>"}}, "obj": {"<key>": "<animal item id>"}}
//   "devel": {"req": {"1": {"t": seconds}}, "obj": {"1": {"164": workers, ...}}, "rew": {...}}
//   "treasure": loot table of a period, "time": seconds of a period
#include <boost/json/fwd.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "ui/window.h"
#include "units/unit.h"

namespace eng {
class Animator;
}
namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Zoo : public Unit {
  SKY_COMPONENT(Zoo)

 public:
  static constexpr const char* kNoAnimal = "0";
  static constexpr const char* kProducing = "1";
  static constexpr double kReportDelay = 0.5;
  static constexpr float kFindSeconds = 2;

  bool buildNow = false;  // the speed-up window opened last was the construction's
  const boost::json::value* data = nullptr;  // storage.<sid>
  int constructTime = 0;  // seconds left of the construction
  int startTime = 0, finishTime = 0;
  int productTime = 0;  // seconds left of the period
  eng::Handle<eng::Animator> animator;
  int habitantsNeeded = 0;
  // Animal item id -> the child object that shows it (inactive until installed).
  std::map<std::string, eng::Handle<eng::GameObject>> habitants;

  // The animals in the configuration's order (their item ids).
  std::vector<std::string> AnimalIds() const;
  bool Producing() const { return !formulaId.empty() && formulaId.front() == kProducing; }
  // Whether ID is installed.
  bool HasAnimal(const std::string& id) const;

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  using Unit::Product;
  // A period is over: the reward bubble with a roll of the "treasure".
  void Product();
  void EndCycle() override;
  void RefreshTime() override;
  void AfterPurchase() override;

  void StartConstruct();
  // A restored zoo goes on with its construction or its period.
  void ResumeOnAllUnitsLoad();
  // The zoo window's find: the camera to the first zoo cat of SID.
  void CatHelp(const std::string& sid);

  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine Check();
  void SetLevelAnimation();
  void ShowHabitant(const std::string& id);
  // The reward bubble over the zoo, or null.
  eng::GameObject* RewardBubble() const;
  float BubbleTop(const eng::GameObject* bubble) const;
  eng::EventToken syncToken_ = 0, loadToken_ = 0;
  bool started_ = false;
};

class ZooItem : public eng::Component {
  SKY_COMPONENT(ZooItem)

 public:
  enum class ItemState { INSTALLED, COLLECTED, DISABLED };
  static constexpr const char* kFindLabel = "flash:1405687705056";
  static constexpr const char* kAddLabel = "flash:1382952380210";

  // Raised with the cat's sid (find) and the animal's item id (add).
  static eng::Event<const std::string&>& OnFind();
  static eng::Event<const std::string&>& OnAdd();

  std::string animalSid;  // the zoo cat that drops the animal
  std::string matSid;     // the animal item
  std::string currentIcoName;
  ItemState state = ItemState::DISABLED;
  eng::GameObject* button = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  eng::ui::Label* title = nullptr;

  void SetState(ItemState s);
  void Click();
  void Find();
  void Add();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class ZooWindowController : public Window {
  SKY_COMPONENT(ZooWindowController)

 public:
  std::vector<ZooItem*> items;
  std::vector<std::string> collectedAnimals;
  eng::Handle<eng::GameObject> pickedUnit;
  eng::ui::Label* titleLabel = nullptr;
  eng::GameObject* closeButton = nullptr;
  // Raised with the installed animals when the window shows.
  eng::Event<const std::vector<std::string>&> OnUpdateItems;

  void Initialization(const std::vector<std::string>& animals);
  void FindUnit(const std::string& sid);
  void AddAnimal(const std::string& id);
  // The row of the animal item ID, or null.
  ZooItem* ItemOf(const std::string& id) const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::EventToken findToken_ = 0, addToken_ = 0;
};

}  // namespace sky
