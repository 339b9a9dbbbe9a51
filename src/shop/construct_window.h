#pragma once
// The window through which every unit is built stage by stage and upgraded level by level: the next
// step's name, time and needs (material rows, and counters for energy, coins and workers), the build
// button that takes the needs and starts the unit's construction, and the gem shortcut that pays gems
// instead and finishes the step at once.
#include <boost/json/fwd.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class ConstructionItem;
class Unit;

class ConstructWindow : public Window {
  SKY_COMPONENT(ConstructWindow)
 public:
  static constexpr const char* STORE_COUNT_KEY = "ConstructionCount";
  static constexpr int MAX_COUNT = 5;
  static eng::Event<>& Initialized();
  static eng::Event<>& InactiveButtonClick();

  eng::Handle<eng::ui::Label> titleLabel, descriptionLabel, needLabel, waitProdLabel, timeLabel, upgradeTimeLabel,
      buildLabel, buttonRubyCost, buttonRubyLabel;
  eng::Handle<eng::GameObject> upgradeButton, Button1, Button2, Flag, rowsGrid, clockIcon;
  eng::Handle<eng::ui::Sprite> upgradeButtonSprite;
  // The counters of energy (2), coins (3) and workers (164): root, value label, buy button, glow.
  struct Counter {
    eng::Handle<eng::GameObject> root, button, glow;
    eng::Handle<eng::ui::Label> label;
  };
  std::map<int, Counter> counters;
  std::map<int, int> need;
  bool enoughToProduct = false;
  std::vector<ConstructionItem*> citems;
  int upgradeTime = 0;
  int count = 0;
  int rubiesNeed = 0;
  bool upgradeBttnActive = false;
  bool needButtonShine = false;
  bool gemShortcutAllowed = true;

  void Initialization(const boost::json::value& data) override;
  void TurnOnOffButtons(bool turn);
  void Click() override;
  void BuyPerRubies();
  void OpenPurchaseWindowByGO(int sid);
  void CheckButtonColor();
  void StopGlow();
  void CloseWindow() override;
  // The picked unit the window works for, or null.
  static Unit* PickedUnit();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void BuildLook();
  eng::Routine initialize(const boost::json::value* data);
  void ClearRows();
  void FinishStart(int finishTime);
  void StockAdded();
  eng::EventToken stockToken_ = 0;
};

}  // namespace sky
