#pragma once
// The window that pays a list of items for an action of the picked unit (a locked form stage, say)
// and then runs the unit's Action with the parameter its opener chose.
#include <boost/json/fwd.hpp>

#include <map>
#include <string>

#include "engine/event.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Unit;

class ActionUniversalWindow : public Window {
  SKY_COMPONENT(ActionUniversalWindow)
 public:
  static eng::Event<>& InactiveButtonClick();

  eng::Handle<eng::GameObject> actionButton, rowsGrid;
  eng::Handle<eng::ui::Sprite> actionButtonSprite;
  eng::Handle<eng::ui::Label> actionButtonLabel, unitTitleLabel, descriptionLabel, waitTimeLabel;
  bool enoughToProduct = true;
  std::map<int, int> need;
  bool upgradeBttnActive = true;
  std::string paramsString;
  int rows = 0;

  void Initialization(const boost::json::value& require, int waitTime, const std::string& description,
                      const std::string& paramsString);
  void Click() override;
  void CheckButtonColor();

  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void BuildLook();
  void ClearRows();
  eng::EventToken stockToken_ = 0;
  eng::Handle<Unit> focused_;  // the unit the camera focuses while the window is open
};

}  // namespace sky
