#pragma once
// The flight to a treasure island: the price of one flight from the land's "charge", whether the
// stock can pay it, and on the fly button the payment and the travel. TreasureWindowStart shows the
// feature help once, at the player's first arrival on a treasure island.
#include <map>
#include <string>

#include "engine/event.h"
#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class TreasureFlightWindow : public Window {
  SKY_COMPONENT(TreasureFlightWindow)

 public:
  static constexpr const char* kTemplateName = "TreasureFlightWindow";

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::GameObject* flyButton = nullptr;
  eng::ui::Label* flyButtonLabel = nullptr;
  eng::ui::Sprite* flyButtonSprite = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::GameObject* scrollView = nullptr;  // the rows' scroll area; it scrolls past four rows
  static constexpr int kMaxRowsWithoutScroll = 4;
  FontColors normFont{{0.45f, 0.25f, 0.05f, 1}, {1, 1, 1, 1}};
  FontColors greyFont{{0.3f, 0.3f, 0.3f, 1}, {0.85f, 0.85f, 0.85f, 1}};
  int sid = 0;
  std::map<int, int> need;
  bool enoughToOpen = false;
  bool upgradeBttnActive = false;

  static eng::Event<>& InactiveButtonClick();

  using Window::Initialization;
  void Initialization(int sid);
  void Click() override;
  void CheckButtonColor();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  // A short price sits in the middle; a long one starts at the left edge and scrolls.
  void LayOutRows(int rows);
  eng::EventToken stockToken_ = 0;
};

class TreasureWindowStart : public eng::Component {
  SKY_COMPONENT(TreasureWindowStart)
 public:
  void Start() override;

 private:
  eng::Routine Run();
};

}  // namespace sky
