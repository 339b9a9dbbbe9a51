#include "farming/mega_field_window_old.h"

#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "farming/mega_field_window.h"
#include "production/production_ui.h"

namespace sky {

namespace {
constexpr int kVisibleItems = 5;  // a row of five or fewer needs no arrows
}

MegaFieldWindowOld::MegaFieldWindowOld() {
  // Its own tip: shown at once, taller lines, the lock line sliding the other way; and its own
  // scroll, which an opening leaves where it was.
  tipWaitsForFrame = false;
  titleSlidesForward = false;
  resetsScroll = false;
  tipLineHeight = 50;
  pondGridAt = {-57, -24, 0};
  fieldGridAt = {-11, -20, 0};
}

void MegaFieldWindowOld::VisitFields(eng::FieldVisitor& v) {
  ProductFieldWindow::VisitFields(v);
  v.Field("leftArrow", leftArrow);
  v.Field("rightArrow", rightArrow);
}

void MegaFieldWindowOld::Awake() {
  ProductFieldWindow::Awake();
  if (eng::ui::ScrollView* s = scrollView.get())
    if (eng::ui::ProgressBar* bar = s->horizontalScrollBar.get())
      bar->onChange.Add([this](float value) { UpdateScrollArrows(value); });
}

void MegaFieldWindowOld::Initialization() {
  ProductFieldWindow::Initialization();
  if (itemsCount <= kVisibleItems) {
    production_ui::SetShown(leftArrow.get(), false);
    production_ui::SetShown(rightArrow.get(), false);
  } else {
    production_ui::SetShown(rightArrow.get(), true);
  }
}

void MegaFieldWindowOld::UpdateScrollArrows(float value) {
  const MegaFieldWindow::Arrows arrows = MegaFieldWindow::ArrowsFor(itemsCount, value, kVisibleItems);
  if (arrows.left >= 0) production_ui::SetShown(leftArrow.get(), arrows.left == 1);
  if (arrows.right >= 0) production_ui::SetShown(rightArrow.get(), arrows.right == 1);
}

}  // namespace sky
