/*
 * Turns the strip by asking the centring spring to move to a page, and takes the page number and
 * the arrows from the spring's target, so that an arrow press and a drag end in the same state.
 */
#include "trade/tradeshop_pages.h"

#include <cmath>

#include "engine/templates.h"
#include "engine/ui/scroll_view.h"
#include "ui/window.h"

namespace sky {

namespace {
constexpr const char* kPageSound = "30_SoundsFX_Sound_2_SoundsFX_Sound_2";
}

void TradeshopPages::ShowArrows(bool prev, bool next) {
  if (eng::GameObject* p = prevButton.get()) p->SetActive(prev);
  if (eng::GameObject* n = nextButton.get()) n->SetActive(next);
}

void TradeshopPages::ScrollNextStep() {
  window_services::PlaySound(kPageSound);
  // On the last page the strip stays where it is; the sound still plays and the next arrow is
  // hidden.
  if (openPage + 1 < count()) ScrollTo(openPage + 1);
  if (eng::GameObject* p = prevButton.get()) p->SetActive(true);
  if (openPage >= count() - 1)
    if (eng::GameObject* n = nextButton.get()) n->SetActive(false);
}

void TradeshopPages::ScrollPrevStep() {
  window_services::PlaySound(kPageSound);
  if (openPage >= 1) ScrollTo(openPage - 1);
  if (eng::GameObject* n = nextButton.get()) n->SetActive(true);
  if (openPage == 0)
    if (eng::GameObject* p = prevButton.get()) p->SetActive(false);
}

void TradeshopPages::ScrollTo(int page) {
  // The number is set even without a spring or a target page, as the arrow code reads it straight
  // after.
  openPage = page;
  eng::ui::CenterOnChild* centre = center.get();
  if (centre && page >= 0 && page < count())
    if (eng::GameObject* target = containersTransform[static_cast<std::size_t>(page)].get()) centre->CenterOn(target);
}

void TradeshopPages::UpdatePageNumber(float x) {
  if (containerStepX <= 0) return;
  // The strip moves left as pages advance, so the sign is dropped: with pages 390 wide, a target
  // of -780 gives page 2.
  openPage = static_cast<int>(std::fabs(x / containerStepX));
  if (openPage != 0)
    ShowArrows(true, openPage != count() - 1);
  else
    ShowArrows(false, true);
  if (hideArrowsOnSinglePage && count() == 1) ShowArrows(false, false);
}

void TradeshopPages::DropPages() {
  for (auto& page : containersTransform)
    if (eng::GameObject* go = page.get()) {
      go->SetActive(false);
      go->SetParent(nullptr);
      eng::Destroy(go);
    }
  containersTransform.clear();
}

void TradeshopPages::Follow(eng::ui::CenterOnChild* centre) {
  // The same spring is bound once only; a second handler would run the update twice. The handler
  // holds this, so the strip must outlive the spring's calls.
  if (!centre || center.get() == centre) return;
  center = centre;
  centre->onCenterTarget.Add([this](eng::Vec3 target) { UpdatePageNumber(target.x); });
}

}  // namespace sky
