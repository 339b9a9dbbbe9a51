#pragma once
// Stand-in for the level-up window's reward row until the progression lands; that issue completes
// this class. The quest reward window lists its items with it: the item id, its count and picture.
#include <string>

#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class LevelUpItem : public eng::Component {
  SKY_COMPONENT(LevelUpItem)

 public:
  std::string sid;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Sprite* sprite = nullptr;

  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
