/*
 * Gathers frame time and raises a shared tick event; a static reset clears the event's handlers
 * but keeps the event itself.
 */
#include "core/timer.h"

#include "engine/engine.h"
#include "engine/time.h"

namespace sky {

eng::Event<>& Timer::OnTick() {
  static eng::Event<>* event = [] {
    auto* made = new eng::Event<>;
    eng::Engine::RegisterStaticReset([made] { made->Clear(); });
    return made;
  }();
  return *event;
}

void Timer::Update() {
  time += eng::Time::deltaTime();
  if (time >= 1.f) {
    time -= 1.f;
    OnTick().Invoke();
  }
}

}  // namespace sky
