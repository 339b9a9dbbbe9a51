/*
 * Redraws a numbered page row whenever UpdateButtonScroll reports a new selection. Rows of up to
 * nine buttons stand still, without arrows or scrolling. Longer ones are centred on the selected
 * button, held far enough from either end that nine buttons stay in view. Initialization hands
 * over the button list and has to come before the first update, which works from that list's size.
 */
#include "ui/paginator_scroll.h"

#include "engine/ui/grid.h"
#include "engine/ui/scroll_view.h"
#include "offers/sales_sets_window.h"
#include "ui/window_manager.h"

namespace sky {

bool PaginatorScroll::OfferSetWindowFirst() {
  WindowManager* wm = WindowManager::instance();
  if (!wm || wm->openWindows.empty() || !wm->openWindows.front()) return false;
  return wm->openWindows.front()->GetComponent<SalesSetsWindow>() != nullptr;
}

void PaginatorScroll::VisitFields(eng::FieldVisitor& v) {
  v.Field("scroll", scroll);
  v.Field("leftArrow", leftArrow);
  v.Field("rightArrow", rightArrow);
  v.Field("anchorForGrid", anchorForGrid);
}

void PaginatorScroll::FindParts() {
  if (!centerOnCh) centerOnCh = gameObject()->GetComponentInChildren<eng::ui::CenterOnChild>(true);
  if (!grid && scroll) grid = scroll->gameObject()->GetComponentInChildren<eng::ui::Grid>(true);
}

void PaginatorScroll::Start() { FindParts(); }

void PaginatorScroll::Initialization(const std::vector<eng::GameObject*>& buttons) {
  allButtonsObjects.assign(buttons.begin(), buttons.end());
}

void PaginatorScroll::UpdateButtonScroll(int number) {
  buttonNumber = number;
  UpdateScroll();
}

void PaginatorScroll::UpdateScroll() {
  FindParts();
  const int count = static_cast<int>(allButtonsObjects.size());
  auto setActive = [](const eng::Handle<eng::GameObject>& h, bool on) {
    if (auto* g = h.get()) g->SetActive(on);
  };
  if (OfferSetWindowFirst() && grid) {
    if (count > 9)
      grid->gameObject()->setLocalPosition({0, -310, 0});
    else if (anchorForGrid)
      grid->gameObject()->setPosition(anchorForGrid->position());
  }
  if (count <= 9) {
    setActive(leftArrow, false);
    setActive(rightArrow, false);
    if (scroll && scroll->enabled()) scroll->SetEnabled(false);
    return;
  }
  setActive(leftArrow, true);
  setActive(rightArrow, true);
  if (scroll) scroll->SetEnabled(true);
  // Numbers count from 1. With 10 buttons, 5 hides the left arrow and 6 the right one, so both are
  // never hidden here.
  if (buttonNumber < 6)
    setActive(leftArrow, false);
  else if (buttonNumber >= count - 4)
    setActive(rightArrow, false);
  // From here buttonNumber holds the centred button, not the selection. Of 20 buttons, selecting 2
  // centres 5 and selecting 18 centres 16. More than nine buttons keep this range non-empty.
  if (buttonNumber < 5) buttonNumber = 5;
  if (buttonNumber > count - 4) buttonNumber = count - 4;
  if (auto* c = centerOnCh.get())
    if (auto* b = allButtonsObjects[buttonNumber - 1].get()) c->CenterOn(b);
}

}  // namespace sky
