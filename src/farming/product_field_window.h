#pragma once
// ProductFieldWindow: the planting window over an empty field (or the nectar pond): the unit's
// title and description and a row of the seeds its "devel"."open" groups list, locked below their
// group's level. While a seed is pressed a tip beside it shows its growth time and price.
#include <string>
#include <vector>

#include "ui/window.h"

namespace eng::ui {
class Label;
}

namespace sky {

class PlantItem;
class Unit;

class ProductFieldWindow : public Window {
  SKY_COMPONENT(ProductFieldWindow)
 public:
  eng::ui::Label* buildingTitle = nullptr;
  eng::ui::Label* buildingDescription = nullptr;
  eng::Handle<eng::GameObject> recipeTip;
  eng::ui::Label* recipeTipTitle = nullptr;
  eng::ui::Label* recipeTipTime = nullptr;
  eng::ui::Label* recipeTipNotification = nullptr;
  eng::ui::Label* recipeTipPrice = nullptr;
  eng::Handle<eng::GameObject> background;  // a tap here closes the window
  std::vector<eng::Handle<PlantItem>> prodItems;
  eng::Handle<Unit> pickedUnit;
  int itemsCount = 0;
  bool tipWithTitle = true;
  bool moveTip = false;

  using Window::Initialization;
  void Initialization() override;
  void CloseWindow() override;
  void ShowTip(const std::string& fId, PlantItem* item, int unlockLevel);
  void HideTip();
  void StartJumpAndShine();
  void StopJumpAndShine() {}
  // The construct window, filled with the "devel" section of the picked unit's "storage" entry.
  void Upgrade();
  // The text of a price line: red when the stock holds less than AMOUNT.
  static std::string PriceLine(int held, int amount);

  void Awake() override;
  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::GameObject* MakeItem(bool pond);
};

}  // namespace sky
