#pragma once
// Tells the game server that the player is online: "user"/"online" right after the first time
// sync of a run, then every 300 seconds of server time. The due time is kept in the key-value
// store ("timeToSend"), so the interval is measured by the server clock across pauses.
#include "core/web_request_post.h"
#include "engine/object.h"

namespace sky {

class OnlineChecker : public eng::Component {
 public:
  static constexpr int defaultTime = 300;
  // After a failed ping the next one goes this much sooner.
  static constexpr int retryTime = 60;
  static constexpr const char* kTimeToSendKey = "timeToSend";
  static constexpr const char* kCountdownName = "SendOnlineWebRequestCoro";

  RequestFields requestOnline;
  int waitTime = 0;  // whole seconds until the next ping
  bool onlineStarted = false;

  // After every handled time reply. The first call of a run builds the fields and pings at once.
  void StartCheckOnline();
  void CheckTime();
  void OnlineUserWebRequest();
  void WebRequestPost_RequestComplete(const void* sender, const WebRequestResult& handle);

  // The platform name the ping reports.
  static const char* GetPlatform();

 private:
  eng::Routine SendOnlineWebRequestCoro();
  eng::Routine WaitWebRequestCoro(WebRequestResultPtr handle);
};

}  // namespace sky
