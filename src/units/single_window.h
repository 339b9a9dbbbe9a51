#pragma once
// The construction window of a not yet built single construction: the materials of the level the
// unit chose, the level's build time and a build button whose look follows the stock. The button
// pays the materials and starts the construction.
#include <boost/json/fwd.hpp>

#include <map>

#include "engine/event.h"
#include "units/unit_window_look.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class ConstructionItem;
class Unit;

class SingleWindow : public MaterialsWindow {
  SKY_COMPONENT(SingleWindow)
 public:
  static eng::Event<>& InactiveButtonClick();

  std::map<int, int> need;
  bool enoughToProduct = false;
  int counter = 0;
  bool upgradeBttnActive = false;
  eng::Handle<eng::GameObject> leftArrow, rightArrow, upgradeButton;
  eng::Handle<eng::ui::Label> levelLabel, constructUnitName, upgradeTimeLabel;
  FontColors normFont{{0.55f, 0.35f, 0, 1}, {1, 1, 1, 1}};
  FontColors greyFont{{0.45f, 0.43f, 0.4f, 1}, {0.85f, 0.85f, 0.85f, 1}};
  int upgradeTime = 0;
  std::vector<ConstructionItem*> rows;

  using Window::Initialization;
  // DATA: "storage"[sid]."devel" of the picked unit.
  void Initialization(const boost::json::value& data) override;
  void Click() override;
  void CheckButtonColor();
  // VALUE: the scroll position, 0 to 1.
  void UpdateScrollArrows(float value);
  // The picked unit the window works for, or null.
  static Unit* PickedUnit();

  void Awake() override;
  void Start() override;

 protected:
  void ForgetRows() override { rows.clear(); }

 private:
  void BuildLook();
  eng::Routine Reposition();
};

}  // namespace sky
