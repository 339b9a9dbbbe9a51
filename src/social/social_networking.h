#pragma once
// Stand-in for the social network and the profile sync until the feature that owns it lands;
// that issue replaces this file.
#include "engine/singleton.h"

namespace sky {

class SocialNetworking {
 public:
  static SocialNetworking* instance() { return &eng::Lazy<SocialNetworking>::Get(); }
  // Pushes the saved profile to the game server ("sync"/"push"); this stand-in only counts the asks.
  void SyncUserData() { ++syncRequests; }
  int syncRequests = 0;
};

}  // namespace sky
