#pragma once
// Stand-in for the tutorial until the feature that owns it lands; that issue replaces this file.
// It holds what the click routing and the drag hand read of the running tutorial.
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/templates.h"

namespace sky {

struct TutorialCompleteTag;

class TutorialManager : public eng::Component {
  SKY_COMPONENT(TutorialManager)

 public:
  static TutorialManager* instance() { return eng::FindObjectOfType<TutorialManager>(); }

  eng::Handle<eng::GameObject> tutTempClick;  // the object the tutorial waits for
  bool canClickFields = false;
  int notGathered = 0;
  eng::Handle<eng::GameObject> prince;
  int checkedActions = 0;
  // The tutorial advances.
  void CheckAction() { ++checkedActions; }
  // Raised when the tutorial ends; emptied with the engine.
  static eng::Event<>& TutorialComplete() { return eng::StaticEvent<TutorialCompleteTag>(); }
};

}  // namespace sky
