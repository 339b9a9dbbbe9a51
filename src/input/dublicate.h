#pragma once
// Two developer tools for level building that copy units. Nothing in the game calls them; their
// operations are bound to a button in an editing scene, and they act only in a developer build.
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace sky {

class ConfirmReplace;
class ConfirmReplacePanel;
class Replace;

class DublicateObj : public eng::Component {
  SKY_COMPONENT(DublicateObj)

 public:
  eng::Handle<ConfirmReplacePanel> confirmRepBar;
  eng::Handle<ConfirmReplace> confirmButton;

  // The confirm button's unit loses its static mark; with Left Shift held a free copy follows.
  void confirmHandle();
  eng::Routine confirm(eng::Handle<eng::GameObject> tar);
  // A copy of the unit SID in placement as a free shop unit, dragged by the pressed finger.
  eng::GameObject* instant(const std::string& unitSid);
};

class Dublicate : public eng::Component {
  SKY_COMPONENT(Dublicate)

 public:
  eng::Handle<ConfirmReplace> confirmRep;
  eng::Handle<Replace> replace;

  void Start() override;
  // One painted copy beside this unit through the bar under its island.
  void conf_handle();
  void handle_catch() {}
};

void RegisterDublicateComponents();

}  // namespace sky
