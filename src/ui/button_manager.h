#pragma once
// The component of most HUD buttons and of the action and hide buttons of many windows: a click
// plays the click sound and picks its action by the name of the button's object, so the template
// chooses a button's behaviour by naming it.
#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class SocialNetworking;

class ButtonManager : public eng::Component {
  SKY_COMPONENT(ButtonManager)

 public:
  eng::GameObject* thisWindow = nullptr;  // the button's parent, taken at creation
  bool needTween = true;

  // Bound to the button widget on the same object when there is one.
  void OnClick();
  // Opens the invitations window ("ButtonOpenInvitesWindow").
  void Costul();
  // The invitations window behind connection checks: the wait window shows until the social
  // network is connected and has read the friends, or the no-internet window when offline.
  void OpenAddFriendCheckedWebRequest();
  eng::Routine OpenAddFriendChecked();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Routine WaitConnectionToserver();
  void StartLoadNeighbors();
  void ReadNeighborsFinished(SocialNetworking* sender);

  bool bound_ = false;
  eng::EventToken neighborsToken_ = 0;
};

}  // namespace sky
