#pragma once
// The icon of a reward or of a new item in the level-up window; the quest reward window fills its
// rows with it too (the item id, its count and its picture). Pressed, it shows the item's
// description over the level-up window.
#include <string>

#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class LevelUpWindow;

class LevelUpItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(LevelUpItem)

 public:
  std::string sid;                       // the item id, as text
  eng::ui::Label* titleLabel = nullptr;  // the count
  eng::ui::Sprite* sprite = nullptr;     // the picture
  // The level-up window of the scene, taken each time the icon shows (none outside it).
  LevelUpWindow* window = nullptr;

  void VisitFields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnPress(bool pressed) override;
};

}  // namespace sky
