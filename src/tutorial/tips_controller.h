#pragma once
// Stand-in for the hints root until the feature that owns it lands; that issue completes this
// class. It holds the tip templates (resource paths) that the hint pointers are put from.
#include <string>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class TipsController : public eng::Component {
  SKY_COMPONENT(TipsController)

 public:
  void Initialize() { initialized = true; }
  bool initialized = false;
  // The finger the tips slide over the screen.
  eng::Handle<eng::GameObject> finger;
  // The interface arrow of the quest window's OK button, the world arrow over units, and the
  // interface arrow with a caption of the HUD strips.
  std::string ArrowUITemplate = "Hud/HelpArrow";
  std::string ArrowUnitTemplate = "Templates/ArrowUnit";
  std::string ArrowQuestTemplate = "Hud/ArrowQuest";

  void VisitFields(eng::FieldVisitor& v) override {
    v.Field("ArrowUITemplate", ArrowUITemplate);
    v.Field("ArrowUnitTemplate", ArrowUnitTemplate);
    v.Field("ArrowQuestTemplate", ArrowQuestTemplate);
  }
};

}  // namespace sky
