#pragma once
// Play sessions: a session runs from the arrival of the server time (at start and after every
// resume) to the next pause or quit. Its length is reported at the next start or resume, under the
// player's level then, as "session".level."sum" and ."count" of the day's statistics.
#include <cstdint>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class SessionChecker : public eng::Component {
  SKY_COMPONENT(SessionChecker)

 public:
  static constexpr const char* kStartKey = "sessionStart";
  static constexpr const char* kEndKey = "sessionEnd";

  void Awake() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void OnServerTimeSync();
  void OnPause(bool paused);
  static void StoreEnd();
  eng::Routine Report(std::int32_t start, std::int32_t end);
};

}  // namespace sky
