#pragma once
// The window of a modification unit: one row per stage material (put from the stock one piece a
// stage, or marked put) and the complete button that works once every material is put.
#include <boost/json/fwd.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ui/events.h"
#include "units/unit_window_look.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Modification;

class ModificationItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(ModificationItem)
 public:
  eng::Handle<eng::GameObject> replaceButton, glow, completeSpriteGo;
  eng::Handle<eng::ui::Sprite> itemSprite;
  eng::Handle<eng::ui::Label> nameLabel, replaceButtonLabel;
  int sid = 0;
  bool isEnough = false;
  bool isReplace = false;
  bool isPressed = false;

  int Sid() const { return sid; }
  void Initialization(int sid, bool isEnough, bool isReplace);
  void UpdateUiElements();
  void PunchButton();
  void OffShine();
  // The put button: one piece of the row's item goes into the unit.
  void RepleceMaterial();
  void Search();
  void OnPress(bool isDown) override;
  static ModificationItem* Create(eng::GameObject* parent);

  void OnDestroy() override;

 private:
  eng::Routine ClickWait();
  eng::EventToken inactiveToken_ = 0;
};

class ModificationWindow : public MaterialsWindow {
  SKY_COMPONENT(ModificationWindow)
 public:
  static eng::Event<>& InactiveButtonClick();

  std::map<int, int> need;
  bool enoughToComplete = false;
  int counter = 0;
  bool completeButtonActive = false;
  eng::Handle<eng::GameObject> completeButton;
  eng::Handle<eng::ui::Label> levelLabel, titleLabel, completeButtonLabel;
  eng::Handle<eng::ui::Sprite> buttonBackSprite;
  bool isComplete = false;
  std::vector<ModificationItem*> rows;

  // DATA: "storage"[sid]."form"."obj" of the picked unit.
  void Init(const boost::json::value& data);
  void Click() override;
  void CheckButtonColor();
  static Modification* PickedModification();

  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void ForgetRows() override { rows.clear(); }

 private:
  void BuildLook();
};

}  // namespace sky
