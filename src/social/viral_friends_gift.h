#pragma once
// Stand-in for the controller of the viral gift flow (the grab window of the energy friends sent,
// then the send window) until that flow lands; its issue completes this class. The gift manager
// opens it through the window registry, telling it first whether this opening invites.
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class ViralFriendsGift : public eng::Component {
  SKY_COMPONENT(ViralFriendsGift)

 public:
  static constexpr const char* kTemplateName = "ViralFriendsGift";

  // This opening invites friends instead of sending them gifts.
  bool sendInvite = false;
  // Openings so far (the flow's windows are not there yet).
  int openings = 0;

  // Opens the flow.
  void InitializationGrab() { ++openings; }
};

}  // namespace sky
