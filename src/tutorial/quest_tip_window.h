#pragma once
// The quest tip: a titled bubble at the right edge of the HUD that leads the player to a quest's
// unit when tapped. It is out of view while the HUD is hidden and slides in 2 s after the HUD comes
// back once no window is open. QuestTipsController binds one bubble to its quest and unit.
#include <string>

#include <boost/json/value.hpp>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "engine/ui/events.h"
#include "tutorial/tip_controller.h"
#include "ui/lithe_window.h"

namespace eng::ui {
class Grid;
class TweenPosition;
}

namespace sky {

class InterfaceManager;
class Unit;

class QuestTipWindow : public TipWindow, public eng::ui::PointerHandler {
  SKY_COMPONENT(QuestTipWindow)

 public:
  static constexpr float kSlideSeconds = 0.5f;
  float width = 0;
  float height = 0;
  eng::ui::TweenPosition* tween = nullptr;
  eng::Event<QuestTipWindow*> ClickEvent;

  void Initialize(const TipArgs& args) override;
  // At the right edge of its parent, moved in by OffersStripRoom while the offers grid has icons,
  // slid out.
  void initPosition();
  // How far in from the right edge the HUD's offer icons leave the bubble: none without icons, a
  // whole cell beside a column of them, half a cell under a row.
  static float OffersStripRoom(const eng::ui::Grid* offers);
  // Ignored while a unit is being placed.
  void OnClick() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;
  // Whether it stands slid in (its tween at its beginning).
  bool slidIn() const;

 private:
  eng::Routine init();
};

class QuestTipsController : public TipController {
  SKY_COMPONENT(QuestTipsController)

 public:
  static constexpr double kShowDelay = 2;
  static constexpr double kPoll = 0.2;
  static constexpr const char* kUnknownTarget = "150";

  eng::Handle<QuestTipWindow> tipWindow;
  eng::Handle<Unit> unit;
  std::string sid;

  // PARAM is the quest's unit; SID the quest.
  void Handle(eng::Object* param = nullptr, const std::string& questId = "") override;
  void UnHandle() override;
  void OnDestroy() override;

  // The help request a tap hands to the unit: {"target": [the first mission's first target]}.
  static boost::json::value HelpTarget(const std::string& questId);

 private:
  void clickHandler();
  void uiOnHandler();
  void uiOffHandler();
  eng::Routine showTip();
  void unsubscribe();
  eng::EventToken clickToken_ = 0, onToken_ = 0, offToken_ = 0;
  eng::Handle<InterfaceManager> hud_;
};

}  // namespace sky
