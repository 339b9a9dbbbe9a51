#pragma once
// Stand-in for the social network and the profile sync until the feature that owns it lands;
// that issue replaces this file.
#include <functional>
#include <utility>

#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/singleton.h"

namespace sky {

class SocialNetworking {
 public:
  static SocialNetworking* instance() { return &eng::Lazy<SocialNetworking>::Get(); }
  // Pushes the saved profile to the game server ("sync"/"push"); this stand-in only counts the asks.
  void SyncUserData() { ++syncRequests; }
  // Starts the platform's social-network service; DONE runs once it is ready.
  void Init(std::function<void()> done) { eng::Platform::Social().Init(std::move(done)); }
  int syncRequests = 0;
};

}  // namespace sky
