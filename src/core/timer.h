#pragma once
// The game's once-per-second tick: raises Timer.OnTick at most once a frame, whenever a whole
// second of frame time has gathered. The surplus of a long frame is worked off a tick per frame.
#include <functional>

#include "engine/event.h"
#include "engine/object.h"

namespace sky {

class Timer : public eng::Component {
 public:
  using timerDelegate = std::function<void()>;

  // Frame time gathered since the last tick.
  float time = 0;

  static eng::Event<>& OnTick();

  void Update() override;
};

}  // namespace sky
