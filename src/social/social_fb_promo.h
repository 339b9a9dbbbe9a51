#pragma once
// SocialFBPromo rewards a player who connected the game to the social network: once the social
// id is known it asks the game server for the bonus list ("user"/"checkfb"), claims the last
// registration bonus at once and the last level-up bonus at every level rise
// ("user"/"checkfbbonus"); what the server grants goes into the stock after the tutorial, is saved,
// and shows in the operator-gift window once no window is open. The server decides what is due.
#include <boost/json/value.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/web_request_post.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace sky {

class SocialFBPromo : public eng::Component {
  SKY_COMPONENT(SocialFBPromo)

 public:
  enum class EventType { none = 0, registration = 1, lvlUp = 2 };
  static constexpr const char* kRegistrationEvent = "Registration";
  static constexpr const char* kLevelUpEvent = "LevelUp";
  static constexpr double kTutorialStep = 1;
  static constexpr double kWindowStep = 0.01;

  // The request being sent, fields in order.
  std::vector<std::pair<std::string, std::string>> requestFB;
  // The last base check's answer.
  boost::json::value jsonData;

  void CheckPlayerActivity();
  void OnRegistration();
  void OnGetLevel();
  // The goods a claim answer grants, item id -> count; empty when nothing is granted.
  static std::map<int, int> ParseGiftJson(const std::string& resultString);

  eng::Routine WaitWebRequest(WebRequestResultPtr res, EventType type);
  void WebRequestPost_RequestComplete(const std::string& answer, EventType type);
  eng::Routine AddFBGiftCoro(std::map<int, int> sidAndcountGift);
  eng::Routine OpenFBWindowCoro(std::map<int, int> sidAndcountGift);

  void Start() override;
  void OnDestroy() override;

 private:
  void Claim(const char* event, EventType type);
  void SendRequest(EventType type);
};

}  // namespace sky
