#pragma once
// ArrowController: keeps a world arrow over the unit of a hint. The arrow hides while any window is
// open and is drawn over the island's objects otherwise; on fields, with a count of 2, it moves once
// to the field the help picks when the marked field is planted.
#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "tutorial/tip_controller.h"

namespace sky {

class FieldTile;
class SpriteRenderer;
class Tip;
class Unit;

class ArrowController : public TipController {
  SKY_COMPONENT(ArrowController)

 public:
  static constexpr const char* kTopLayer = "ObjectsTop";
  eng::Handle<Unit> unit;
  std::string ArrowTemplate;  // resource path of the world arrow tip
  eng::Handle<Tip> tip;
  eng::Handle<SpriteRenderer> arrowRend;
  int count = 0;  // how many field production starts it still reacts to

  void Initialize(Unit* marked, const std::string& arrowTemplate, int reactions);
  void Handle(eng::Object* param = nullptr, const std::string& sid = "") override;
  void UnHandle() override;
  void OnDestroy() override;

 private:
  eng::Routine check4Wnd();
  void handleProductionStart(FieldTile* field);
  // The unit's own mark-arrow copy and the hint arrow go; the unit may show its own help again.
  void removeArrow();
  void putArrow();
  eng::EventToken fieldToken_ = 0;
};

// UIArrowController: the arrow on the quest window's OK button lives for one showing of the window.
class UIArrowController : public TipController {
  SKY_COMPONENT(UIArrowController)

 public:
  void OnDisable() override;
};

}  // namespace sky
