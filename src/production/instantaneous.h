#pragma once
// Instant producers: units that turn energy into goods at once. Their window stands the recipes in
// a small pyramid; dragging a recipe onto the unit pays its energy ("count") and drops the goods.
#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "production/recipe_item.h"
#include "engine/ui/events.h"
#include "production/production_ui.h"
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

class InstantaneousWindow;

class InstantaneousUnit : public Unit {
  SKY_COMPONENT(InstantaneousUnit)
 public:
  eng::Animator* animator = nullptr;

  void Clicked() override;
  void OpenWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  // Produces recipe FID at once: the goods go to the stock and drop as icons.
  void Go(int upgrade, int crafted, const std::string& fid) override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  bool started_ = false;
};

class InstantaneousItem : public RecipeItem {
  SKY_COMPONENT(InstantaneousItem)
 public:
  eng::GameObject* backing = nullptr;
  InstantaneousWindow* parentWindow = nullptr;
  eng::Event<InstantaneousItem*> OnPressEvent;

  void Initialization(const std::string& sid, int level);
  void Appear();
  bool CheckAvailability();

  void OnPress(bool pressed) override;
  void StartDragging() override;
  void OnDragDropRelease(eng::GameObject* surface) override;

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void CreateHoldWindow();
};

class InstantaneousWindow : public Window, public eng::ui::PointerHandler {
  SKY_COMPONENT(InstantaneousWindow)
 public:
  eng::GameObject* productionItem = nullptr;    // template (inactive)
  eng::GameObject* recipeTipElement = nullptr;  // template (inactive)
  eng::Handle<eng::GameObject> anchorTransform;
  eng::ui::Label* buildingTitle = nullptr;
  eng::ui::Label* upgradeButtonLabel = nullptr;
  eng::GameObject* upgradeButton = nullptr;
  eng::GameObject* arrow = nullptr;
  eng::Handle<eng::GameObject> arrowTarget;
  eng::GameObject* lookArrowTarget = nullptr;
  bool arrowEnabled = false;
  eng::GameObject* upgradeButtonParticles = nullptr;
  eng::GameObject* recipeTip = nullptr;
  eng::GameObject* recipeTipGrid = nullptr;
  eng::ui::Sprite* recipeTipBack = nullptr;
  eng::ui::Label* recipeTipTitle = nullptr;
  eng::ui::Label* recipeTipNotification = nullptr;
  eng::GameObject* dropArea = nullptr;
  std::vector<InstantaneousItem*> prodItems;
  bool moveTip = false;
  bool enteredForShine = false;
  float windowWorldPosX = 0;
  // The unit shown; it can go before the window (a scene change while the window is open).
  eng::Handle<Unit> pickedUnit;
  std::string ownMat;
  std::string outlineMat = "Outline";
  eng::Vec2 delta{0.1f, 0.1f};

  using Window::Initialization;
  void Initialization(const boost::json::value& data) override;
  void ResetItemsPyramid();
  void ShowTip(const std::string& fId, eng::GameObject* item, int unlockLevel);
  void HideTip();
  void StartJumpAndShine();
  void StopJumpAndShine();
  void Upgrade();
  void CloseWindow() override;

  void OnClick() override;
  void OnDragStart() override { drag_.Start(); }
  void OnDrag(eng::Vec2 d) override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine ShowTipRoutine(std::string fId, int unlockLevel);
  eng::Routine Move();
  static bool TutorialOver();
  production_ui::DragCloser drag_;
  bool deltaInPixels_ = false;
};

}  // namespace sky
