#pragma once
// Stand-in for the social network and the profile sync until the feature that owns it lands;
// that issue replaces this file.
#include <boost/json/fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/event.h"
#include "engine/net/codec.h"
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

  // The quests member of a profile push: each saved quest as {"finished": finish, "1": count of
  // mission 1, "2": ...}.
  boost::json::object PushUserQuests() const;
  // The tutorial's quest step: asks the server for the profile's social-network key ("sync"/"pop",
  // "field" "fk"); a profile without one gets the quests pushed ("sync"/"push"). Nothing is read back.
  void SendTutorialQuestsWebRequest();
  // The quest push that the step prepared, sent when the key check finds no key.
  std::string SendTutorialQuestsPushStr;

  // Whether the player is connected to the social network.
  bool CheckConnection() const { return eng::Platform::Social().IsLoggedIn(); }
  // Raised when the friends' list has been read.
  eng::Event<SocialNetworking*> finishedReadNeighbors;

  // A photo address sent as Base64 text (an address itself never decodes to one: it has ':').
  static bool IsBase64Encoded(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0 || text.find(':') != std::string_view::npos) return false;
    return eng::net::base64Decode(text).has_value();
  }
  // The address held by a Base64 photo text; the text itself when it is not Base64.
  static std::string DecodingPhotoLink(std::string_view text) {
    auto decoded = eng::net::base64Decode(text);
    return decoded ? *decoded : std::string(text);
  }
};

}  // namespace sky
