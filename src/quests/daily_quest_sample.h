#pragma once
// Stand-in for the quest-mark bubble until the quests land; their issue completes this class. The
// mark floats over a unit with a picture; a tap on it taps the unit below.
#include <string>

#include "ui/cloud.h"

namespace sky {

class DailyQuestSample : public Cloud {
  SKY_COMPONENT(DailyQuestSample)
 public:
  // Shows the sprite SPRITEVIEW (shop, material or island pictures) on the mark's own picture, when
  // it has one.
  void SetSprite(const std::string& spriteView);
  void MouseUp() override;
};

}  // namespace sky
