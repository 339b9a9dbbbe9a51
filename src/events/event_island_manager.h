#pragma once
// Keeps the event island's decorations in step with its event: inside the event's dates (server
// clock, both ends excluded) and at its level the event decorations stand there, otherwise the
// default ones. The watch starts once every saved unit of the scene is restored and looks once a
// second; the default set comes back after the event at the first moment no window is open.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"
#include "events/event_island_data.h"

namespace sky {

class EventIsland;

class EventIslandManager : public eng::Component {
  SKY_COMPONENT(EventIslandManager)

 public:
  static constexpr const char* kHomeScene = "81";
  static constexpr const char* kEventIslandSid = "2837";
  static constexpr double kFirstCheckDelay = 0.1;

  // The scene's manager (null in a scene without one).
  static EventIslandManager* instance();

  EventIslandDataAsset data;
  // The event decorations are the ones wanted now.
  bool nowEvent = false;
  eng::Handle<EventIsland> eventIsland;
  std::int64_t startEventTime = 0;
  std::int64_t endEventTime = 0;
  // The announcement's go action, made once.
  std::function<void()> goAction;

  // Now lies strictly between the asset's dates.
  bool IsActive() const;
  std::vector<std::string> GetSidsToSpawn() const;
  std::vector<std::string> GetDefaultToSpawn() const;
  // Puts the wanted set on the island.
  void CheckPlacedUnits();
  void CheckAndStartWait();
  // The announcement of the event island (nothing in the game opens it).
  void OpenEventMessageWindow();

  void Start() override;
  void OnDestroy() override;

 private:
  bool WantsEvent() const;
  eng::Routine Tick();
  eng::EventToken allUnitsToken_ = 0;
};

}  // namespace sky
