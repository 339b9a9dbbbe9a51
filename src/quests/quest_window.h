#pragma once
// Stand-in for the quest window until the quests land; their issue completes this class.
#include "engine/templates.h"
#include "ui/window.h"

namespace sky {

class QuestWindow : public Window {
  SKY_COMPONENT(QuestWindow)
};

}  // namespace sky
