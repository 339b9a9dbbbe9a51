#pragma once
// Components beside scroll views: placement and arrows (ScrollTuning), a press that keeps the
// content on whole units (CWScrollView), the filler of endless lists (WrapScroll) and a button
// that moves a scroll bar while held (PressButtonScroll).
#include <cstdint>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "engine/ui/events.h"
#include "engine/ui/scroll_view.h"
#include "ui/ui_objects_pool.h"

namespace eng::ui {
class Grid;
class Panel;
class ProgressBar;
class WrapContent;
}  // namespace eng::ui

namespace sky {

class ScrollTuning : public eng::Component {
  SKY_COMPONENT(ScrollTuning)
 public:
  enum class ScrollSettings { Start = 0, End = 1, Center = 2 };
  ScrollSettings setting = ScrollSettings::Start;
  eng::Handle<eng::GameObject> incArrow, descArrow;
  eng::Handle<eng::ui::Grid> grid;
  eng::Handle<eng::ui::ScrollView> scrollView;
  eng::Handle<eng::ui::ProgressBar> progressBar;
  eng::Handle<eng::ui::Panel> panel;

  void ApplySetting();
  eng::Routine CallUpdateArrow(float value);
  void UpdateScrollArrows(float value);
  eng::Routine ScrollActivate();

  void VisitFields(eng::FieldVisitor& v) override;
  void OnEnable() override;
};

class CWScrollView : public eng::ui::ScrollView {
  SKY_COMPONENT(CWScrollView)
 public:
  // The plane the drag moves in, through a point and facing back from the view.
  struct Plane {
    eng::Vec3 normal{0, 0, -1};
    eng::Vec3 point{};
  };

  // While a controller (not a finger or the mouse) drives the UI, presses do not grab the content.
  static bool& controllerMode();

  void Press(bool pressed) override;

  // Where the pressing touch was in UI space, and the drag plane through it (set on every press).
  eng::Vec3 lastPos() const { return lastPos_; }
  const Plane& dragPlane() const { return plane_; }

 private:
  eng::Vec3 lastPos_{};
  Plane plane_;
};

class WrapScroll : public eng::Component {
  SKY_COMPONENT(WrapScroll)
 public:
  eng::Handle<eng::ui::WrapContent> scrollWrap;
  int BlocksCount = 0;
  eng::Event<WrapScroll*, const BlockInitEventArgs&> BlockInitialized;

  void Initialize(eng::GameObject* container, eng::GameObject* itemPref, std::uint8_t blockCount);
  void InitializeBlock(eng::GameObject* obj, int index);
  void VisitFields(eng::FieldVisitor& v) override;
};

class PressButtonScroll : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(PressButtonScroll)
 public:
  float step = 0.3f;
  eng::Handle<eng::ui::ProgressBar> progressBar;
  bool needScroll = false;

  void OnPress(bool pressed) override { needScroll = pressed; }
  void Update() override;
  void OnDisable() override { needScroll = false; }
  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
