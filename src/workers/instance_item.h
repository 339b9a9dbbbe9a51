#pragma once
// One line of the expedition window: a material the room takes (held / needed, in red with a help
// button when short) or a reward it may bring (its count, and a bar with the picked heroes' chance
// of bringing it). The rules behind the numbers are plain functions the tests call.
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

namespace instance_rules {
// The gems for the missing part of a material: energy 2 per started 50 missing, another item
// UNITPRICE per missing unit (HELD 0: the whole REQUIRECOUNT).
int MaterialPrice(int sid, int requireCount, int held, int unitPrice);
// The chance the HEROES give the reward SID: each hero its chance from the item's "personages",
// the sum capped at 100 after every hero.
float Chance(int sid, const std::vector<int>& heroes);
// The bar's fill: the chance raised by 10 at 15 or less, lowered by 10 at 80 or more, over 100.
float ChanceFill(float chance);
// The bar's colour: red below 35, orange below 75, green from 75.
eng::Color ChanceColour(float chance);
}  // namespace instance_rules

class InstanceItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(InstanceItem)
 public:
  eng::Handle<eng::GameObject> require;  // the material's layout
  eng::Handle<eng::GameObject> outs;     // the reward's layout
  eng::Handle<eng::GameObject> helpBttn;
  eng::ui::Sprite* materialSprite = nullptr;
  eng::ui::Sprite* chanceSprite = nullptr;
  eng::ui::Label* requireLabel = nullptr;
  eng::ui::Label* outsLabel = nullptr;
  FontColors whiteFont{{0.37f, 0.22f, 0.02f, 1}, {1, 1, 1, 1}};
  FontColors redFont{{0.45f, 0.05f, 0.02f, 1}, {1, 0.3f, 0.25f, 1}};

  int sid = 0;
  int requireCount = 0;
  int outsCount = 0;
  float chanceToGet = 0;

  void Initialization(int sid, int count, bool isRequire);
  bool CheckChance100(const std::vector<int>& personages) const;
  void RefreshChance(const std::vector<int>& personages);
  // Tops the material up to its count and reports what that cost.
  void Buy();
  int GetPrice() const;
  void HelpButtonClick();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnPress(bool pressed) override;

 private:
  void ShowHeld();
};

}  // namespace sky
