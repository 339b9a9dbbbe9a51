#pragma once
// ClickBlock: on HUD widgets that must shield the world. While the widget is pressed the camera is
// frozen and the world takes no clicks; the release frees both.
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"

namespace sky {

class ClickBlock : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(ClickBlock)

 public:
  void OnPress(bool pressed) override;
};

void RegisterClickBlockComponents();

}  // namespace sky
