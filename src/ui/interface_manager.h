#pragma once
// The HUD switch as the windows need it: hide the HUD while a window is shown, show it again when the
// last one closes, and the separate switch of the bubbles over units. The groups of HUD objects that
// slide in and out come with the HUD itself; until then a switch only records its state and tells
// the subscribers. The manager keeps no count of callers: the last call wins.
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class InterfaceManager : public eng::Component {
  SKY_COMPONENT(InterfaceManager)

 public:
  // The scene's manager, found on first use (null in a scene without one).
  static InterfaceManager* instance();

  bool isHide = false;
  bool friendPanelOn = false;

  // Raised at the end of every switch on and off (sender: the manager).
  eng::Event<InterfaceManager*> switchOnEvent;
  eng::Event<InterfaceManager*> switchOffEvent;
  // The bubbles over units: raised with isVisible by SwitchInterface.
  static eng::Event<bool>& OnInterfaceSwitch();

  // GROUPNAMES is not used; callers pass an empty list.
  void SwitchOffInterface(const std::vector<std::string>& groupNames);
  void SwitchOnInterface(const std::vector<std::string>& groupNames);
  // Sets WindowManager.blockCloudWinOpen to !isVisible and tells the bubbles.
  void SwitchInterface(bool isVisible);

  void Start() override;
};

}  // namespace sky
