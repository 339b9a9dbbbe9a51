#pragma once
// The butterfly catcher: a character who takes the nets of one of her catching recipes, catches
// for the recipe's time and then holds a bubble with the butterflies caught. Her window sets a chain
// of missions asking for butterflies; the missions done are her level. One catch runs at a time and
// survives scene changes through the unit record (the finish in `crafted`, the recipe in
// `formulaId`).
#include <boost/json/fwd.hpp>

#include <string>

#include "engine/routine.h"
#include "units/spawnable.h"
#include "units/unit.h"

namespace sky {

// The first value of a list or an object of the configuration (or the text itself); "" for none.
std::string FirstEntryText(const boost::json::value* v);

class TaskBarter : public Unit, public ISpawnable {
  SKY_COMPONENT(TaskBarter)

 public:
  static constexpr const char* kTooLowTitle = "flash:1382952380330";
  static constexpr const char* kTooLowText = "flash:1449506647296";
  static constexpr const char* kAllDoneTitle = "flash:1382952380260";
  static constexpr const char* kAllDoneText = "flash:1513154847849";
  static constexpr const char* kAllDonePicture = "top_fur";
  static constexpr const char* kWindowName = "ButterflyWindow";

  std::string treasure;          // the loot table of the catch, once it is ready
  bool needAdditional = false;   // set on the template; passed to the catch's roll
  int productTime = -1;          // seconds left of the catch; 0 or less when none runs
  int startTime = 0;             // Unix seconds
  int finishTime = 0;            // Unix seconds
  const boost::json::value* data = nullptr;  // storage.<sid>

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void EndCycle() override;
  void RefreshTime() override;
  // A character just put down opens nothing.
  void AfterPurchase() override {}

  // ---- ISpawnable ----
  void AddToSpawner() override;
  void Remove() override;
  int GetSid() override;
  void SpawnInit() override {}

  // Starts recipe FID now (the window has taken its nets).
  void StartWork(const std::string& fid);
  int CalculateTime(const std::string&) const { return crafted; }
  static std::string GetUnitTypeStatic() { return "TaskBarter"; }
  std::string GetUnitType() const { return GetUnitTypeStatic(); }

  // The number of missions of the chain.
  int MissionCount() const;
  // Recipe N of "formula", or null.
  const boost::json::value* Recipe(const std::string& n) const;
  // The catch's bubble, or null.
  eng::GameObject* RewardBubble() const;
  // Whether a catch is counting down.
  bool Catching() const { return !formulaId.empty() && productTime >= 1 && !needCollect; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::Routine Check();
  void Product();
  int RecipeTime(const std::string& n) const;
  void Animate(const char* trigger);
  eng::EventToken syncToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
