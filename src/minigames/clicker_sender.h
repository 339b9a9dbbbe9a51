#pragma once
// The character that offers the tap game, on the first child of its unit "2251(Clone)". For now it
// only leads the camera to the character; its walk, its mark and its tap come with the character.
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class ClickerSender : public eng::Component {
  SKY_COMPONENT(ClickerSender)
 public:
  // Moves the camera to the character.
  void OnHelp();
};

}  // namespace sky
