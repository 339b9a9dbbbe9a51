#pragma once
// The expedition window of a mission house, as far as the house drives it: opened on the room the
// house offers, with the room's name, and while the room's expedition runs the time left, counting
// down. Picking heroes, the room's materials and rewards and the send button fill it in later.
#include "engine/object.h"
#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
}

namespace sky {

class InstanceWindow : public Window {
  SKY_COMPONENT(InstanceWindow)
 public:
  static constexpr const char* kOpenSound = "2_SoundsFX_Map_Sound_2_SoundsFX_Map_Sound_2";

  int room = 0;
  bool cantClick = false;  // the room's expedition runs
  int leftTime = 0;        // seconds left of the running expedition
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* roomLabel = nullptr;
  eng::ui::Label* leftTimeLabel = nullptr;
  eng::Handle<eng::GameObject> closeButton;

  void Initialization(int room, bool cantClick);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine CountDown();
  void ShowLeftTime();
};

}  // namespace sky
