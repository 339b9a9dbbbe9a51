#pragma once
// StopCharactersActions: the HUD button shown while any hero works a resource; its tap stops them
// all (their queues dropped, the kicks under way cut off).
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng::ui {
class Button;
}

namespace sky {

class CharWorking;
struct WorkingEventArgs;

class StopCharactersActions : public eng::Component {
  SKY_COMPONENT(StopCharactersActions)
 public:
  static constexpr const char* kClickSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";

  std::vector<eng::Handle<CharWorking>> WorkingCharacters;
  eng::Handle<eng::ui::Button> button;

  void Initialization();
  void HandleWorkingEvent(CharWorking* sender, const WorkingEventArgs& e);
  eng::Routine waitForStop();
  eng::Routine OnClick();
  bool Shown() const;

  void Start() override;
  void OnDestroy() override;

 private:
  void Show(bool on);
  eng::EventToken loadToken_ = 0;
  eng::EventToken clickToken_ = 0;
  std::vector<std::pair<eng::Handle<CharWorking>, eng::EventToken>> tokens_;
};

}  // namespace sky
