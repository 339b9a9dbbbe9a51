#pragma once
// ProductFieldWindow: the planting window over an empty field (or the nectar pond): the unit's
// title and description and a row of the seeds its "devel"."open" groups list, locked below their
// group's level. While a seed is pressed a tip beside it shows its growth time and price.
#include <string>
#include <vector>

#include "ui/window.h"

namespace eng::ui {
class Label;
class ScrollView;
class Sprite;
}  // namespace eng::ui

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
  eng::Handle<eng::GameObject> background;  // a tap here closes the window
  eng::Handle<eng::ui::ScrollView> scrollView;
  eng::Handle<eng::GameObject> listPanel;  // moved and clipped for the enlarged layout
  eng::Handle<eng::GameObject> anchorTransform;  // what the tip follows: the pressed picture or its copy
  eng::Handle<eng::GameObject> itemTransform;
  eng::Handle<eng::GameObject> honeyIco;  // the pond crop's output count
  eng::Handle<eng::GameObject> arrow, arrowTarget, lookArrowTarget;
  bool arrowEnabled = false;
  eng::ui::Sprite* recipeTipBack = nullptr;
  eng::Handle<eng::GameObject> recipeTipGrid;
  eng::Handle<eng::GameObject> recipeTipElement;  // one price line: picture and amount (template)
  eng::Vec2 delta{0.15f, 0.1f};  // a drag on the background this far (screen fractions) closes
  std::vector<eng::GameObject*> elementsScaledByInch;
  std::string outlineMat;  // the material non-field units take while a seed is near them
  std::string ownMat;
  bool enteredForShine = false;
  float windowWorldPosX = 0;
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
  void StopJumpAndShine();
  void ChooseWindowScale();
  void Increase();
  void InvokedCenterIfNectarPond();
  // The arrow's end points: pointing from the pressed item to the unit.
  void PointArrowAt(eng::GameObject* target);
  void HideArrow();
  // Degrees of the direction from C to P.
  static float GetAngle(eng::Vec3 c, eng::Vec3 p);
  // The tip's height for PRICEENTRIES price items: lines x 20 + 100, lines = ceil(entries / 2).
  static int TipLines(int priceEntries) { return (priceEntries + 1) / 2; }
  // Sides of RECT (screen pixels, y down) outside a screen of W x H: Top 1, Left 2, Bottom 4, Right 8.
  static int RectangleOut(eng::Rect rect, float w, float h);
  // The construct window, filled with the "devel" section of the picked unit's "storage" entry.
  void Upgrade();
  // The text of a price line: red when the stock holds less than AMOUNT.
  static std::string PriceLine(int held, int amount);

  void Awake() override;
  void Update() override;
  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  void OnShown() override;
  void OnHidden() override;
  // The tip's geometry: the height of a price line and where the price grid sits for a pond and
  // for other units.
  float tipLineHeight = 20;
  eng::Vec3 pondGridAt{-57, -9, 0}, fieldGridAt{-11, -8, 0};
  // The tip waits for the end of the frame before it shows; the lock line slides forward with a
  // title (backward without one).
  bool tipWaitsForFrame = true;
  bool titleSlidesForward = true;
  // Whether an opening puts a long row back at its start.
  bool resetsScroll = true;

 private:
  eng::GameObject* MakeItem(bool pond);
  eng::Routine ShowTipRoutine(std::string fId, int unlockLevel);
  eng::GameObject* TipGrid();
  eng::GameObject* AddPriceElement(int sid, int amount, bool isShort);
  // Where the template puts the title and the row; the enlarged layout moves them up from there.
  eng::Vec3 titleAt_, gridAt_;
  eng::Vec3 titleBarAt_{}, descriptionAt_{};
  bool layoutKept_ = false;
  eng::Routine Move();
};

}  // namespace sky
