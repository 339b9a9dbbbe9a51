#pragma once
// FurryFinger106: the den's hint for quest "106". It puts a free worker beside the den with a
// tapping finger on it; the hint goes after 8 s, when the worker is lifted or when any quest
// completes. One hint at a time: asked again while it shows, nothing happens.
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace sky {

class Factory;
class FingerClickTipController;
class Replace;
class Unit;

class FurryFinger106 : public eng::Component {
  SKY_COMPONENT(FurryFinger106)
 public:
  static constexpr float kShowSeconds = 8;
  static constexpr float kTapPause = 1.1f;
  static constexpr int kCellX = 2, kCellY = -2;

  bool initialized = false;
  eng::Handle<Unit> unit;
  eng::Handle<Factory> factory;
  eng::Handle<Replace> unit_rep;
  eng::Handle<FingerClickTipController> tip;

  void Initialize(Unit* worker, Factory* den);
  void OnDestroy() override;

 private:
  eng::Routine timer();
  void handle_catch(bool catched);
  void handle_comp();
  void kill_finger();
  void RemoveHandlers();
  eng::EventToken catchToken_ = 0, questToken_ = 0;
  eng::Handle<eng::Component> questManager_;
  bool killed_ = false;
};

}  // namespace sky
