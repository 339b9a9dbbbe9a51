#pragma once
// Paged horizontal scroll views: a short flick turns one page, a long drag snaps to the nearest.
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng::ui {
class Grid;
class ScrollView;
class CenterOnChild;
class WrapContent;
}  // namespace eng::ui

namespace sky {

class SharpScroll : public eng::Component {
  SKY_COMPONENT(SharpScroll)
 public:
  eng::Handle<eng::ui::Grid> grid;
  eng::Handle<eng::ui::ScrollView> scroll;
  float time = 0;
  eng::Vec3 tempPos{};
  std::vector<eng::Handle<eng::GameObject>> items;
  int curr_item = -1;  // index into items; -1 when there are no pages
  int Index = 0;

  bool IsInitialized() const { return is_initialized; }
  eng::GameObject* currentPage() const;

  virtual void InitializeScroll();
  void FindPages();
  void onPressHandler(bool pressed);
  eng::Routine sampletime();
  virtual void scroll2next();

  // The pointer's x now (screen pixels); tests may replace it.
  virtual float PointerX() const;

  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  eng::ui::CenterOnChild* centering() const;
  float DragDistance() const { return PointerX() - tempPos.x; }
  bool is_initialized = false;
  eng::RoutineHandle sampling_;
};

class SharpScrollWrap : public SharpScroll {
  SKY_COMPONENT(SharpScrollWrap)
 public:
  eng::Handle<eng::ui::WrapContent> wrapContent;
  float MaxIndex = 0;
  float MinIndex = 0;

  void scroll2next() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
