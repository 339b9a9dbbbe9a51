#pragma once
// Stand-in for the quest views until the feature that owns it lands;
// that issue replaces this file.
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class QuestViewManager : public eng::Component {
  SKY_COMPONENT(QuestViewManager)

 public:
  void Initialize() { initialized = true; }
  bool initialized = false;
};

}  // namespace sky
