/*
 * Lays out a list as horizontal pages of cells with numbered buttons and two arrows, and keeps
 * these in step while the player scrolls. BuildPages makes everything from templates and lets the
 * caller fill each cell. Arrows and number buttons lead to ScrollTo, while a drag reports through
 * UpdatePageNumber once the view stops. Both paths set openPage, which the arrows read, and
 * recolour the buttons through UpdateButtonColor.
 */
#include "social/friend_pages_window.h"

#include <algorithm>
#include <cmath>

#include "engine/json.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "ui/paginator_scroll.h"
#include "ui/sharp_scroll.h"

namespace sky {

namespace friend_pages {

// Adds a handler without removing earlier ones, so binding the same object twice runs both on a
// tap.
void BindTap(eng::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  auto* b = go->GetComponent<eng::ui::Button>();
  if (!b) b = go->AddComponent<eng::ui::Button>();
  b->onClick.Add(std::move(fn));
}

}  // namespace friend_pages

namespace {

void layOutRow(eng::GameObject* go) {
  if (auto* g = go ? go->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

// The page a button names ("1" is the first); 0 for a name that is no number.
int numberOnButton(const eng::GameObject* button) {
  auto n = button ? eng::json::parseInt64(button->name()) : std::nullopt;
  return n ? static_cast<int>(*n) : 0;
}

}  // namespace

void FriendPagesWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("friendContainer", friendContainer);
  v.Field("friendItem", friendItem);
  v.Field("pageButtonTemplate", pageButtonTemplate);
  v.Field("pageButtonGrid", pageButtonGrid);
  v.Field("center", center);
  v.Field("nextButton", nextButton);
  v.Field("prevButton", prevButton);
  v.Field("closeButton", closeButton);
  v.Field("titleLabel", titleLabel);
  v.Field("buttonLabel", buttonLabel);
  v.Field("sharpScroll", sharpScroll);
  v.Field("paginatorScr", paginatorScr);
  v.Field("containerStepX", containerStepX);
}

void FriendPagesWindow::Awake() {
  using friend_pages::BindTap;
  // The templates themselves stay hidden; BuildPages switches on each copy it makes.
  for (eng::GameObject* t : {friendContainer, friendItem})
    if (t) t->SetActive(false);
  BindTap(nextButton, [this] { ScrollNextStep(); });
  BindTap(prevButton, [this] { ScrollPrevStep(); });
  BindTap(closeButton, [this] { CloseWindow(); });
  // The template doubles as the button of the first page, so it is bound once here and BuildPages
  // binds only its copies.
  if (eng::GameObject* first = pageButtonTemplate) BindTap(first, [this, first] { ScrollTo(numberOnButton(first) - 1); });
  eng::GameObject* strip = center ? center->parent() : nullptr;
  if (auto* view = strip ? strip->GetComponent<eng::ui::ScrollView>() : nullptr)
    view->onStoppedMoving.Add([this, view] {
      if (center) UpdatePageNumber(center->localPosition().x + view->gameObject()->localPosition().x);
    });
}

void FriendPagesWindow::BuildPages(std::size_t count, float rowY, const FillCell& fill) {
  eng::GameObject* strip = center ? center->parent() : nullptr;
  if (strip) {
    strip->setLocalPosition({0, rowY, 0});
    if (auto* panel = strip->GetComponent<eng::ui::Panel>()) panel->clipOffset = {0, 0};
  }
  layOutRow(center);

  ClearObjects();
  allButtons.clear();
  containersTransform.clear();
  emptyFriends.clear();
  // Puts the first page's button at index 0, so that allButtons[p] belongs to page p.
  if (pageButtonTemplate) allButtons.push_back(pageButtonTemplate);
  openPage = 0;

  const int n = static_cast<int>(count);
  // Rounds up and keeps at least one page. If kPerPage were 6, 13 friends would give 13 / 6 = 2
  // plus 1 for the remainder, so 3 pages; no friends still give one page of empty cells.
  containersCount = std::max(1, n / kPerPage + (n % kPerPage ? 1 : 0));
  std::size_t next = 0;
  for (int p = 0; p < containersCount; ++p) {
    if (!friendContainer || !center) break;
    eng::GameObject* page = eng::Instantiate(friendContainer, center);
    page->setName("Page" + std::to_string(p + 1));
    page->SetActive(true);
    objectsToClear.push_back(page);
    containersTransform.push_back(page);
    // Copies start at the second page, since the template already serves the first.
    if (p >= 1 && pageButtonTemplate && pageButtonGrid) {
      eng::GameObject* button = eng::Instantiate(pageButtonTemplate, pageButtonGrid);
      const std::string number = std::to_string(p + 1);
      button->setName(number);
      if (auto* label = button->GetComponentInChildren<eng::ui::Label>(true)) label->setText(number);
      ShowPageButton(button, false);
      friend_pages::BindTap(button, [this, button] { ScrollTo(numberOnButton(button) - 1); });
      objectsToClear.push_back(button);
      allButtons.push_back(button);
    }
    fullPrefs = 0;
    // The index next runs on across pages while fullPrefs restarts on each. After the last page,
    // fullPrefs tells where the empty cells begin.
    for (; next < count && fullPrefs < kPerPage; ++next, ++fullPrefs) {
      if (!friendItem) break;
      eng::GameObject* cell = eng::Instantiate(friendItem, page);
      cell->setName("Friend" + std::to_string(next + 1));
      cell->SetActive(true);
      if (fill) fill(cell, next);
    }
    // The last page is filled up with empty cells.
    if (p == containersCount - 1 && friendItem)
      for (int k = fullPrefs; k < kPerPage; ++k) {
        eng::GameObject* cell = eng::Instantiate(friendItem, page);
        cell->setName("Empty" + std::to_string(k + 1));
        cell->SetActive(true);
        emptyFriends.push_back(cell);
      }
    layOutRow(page);
  }

  currentPageButton = pageButtonTemplate;
  ShowPageButton(pageButtonTemplate, true);
  layOutRow(pageButtonGrid);
  layOutRow(center);
  if (auto* view = strip ? strip->GetComponent<eng::ui::ScrollView>() : nullptr)
    view->SetEnabled(containersCount > 1);
  // The first build sets the scroll up a moment later through InitScroll, which also finds the
  // pages. Later builds only need the pages found again.
  if (firstTime) {
    Invoke("InitScroll", 0.01, [this] { InitScroll(); });
  } else if (sharpScroll) {
    sharpScroll->FindPages();
  }
  if (paginatorScr) paginatorScr->Initialization(allButtons);
  HideArrowsWhenSingle();
  if (containersCount > 1) {
    if (prevButton) prevButton->SetActive(false);
    if (nextButton) nextButton->SetActive(true);
  }
}

// Only drops the pointers and destroys nothing. With currentPageButton null, UpdateButtonColor
// does nothing until the next build.
void FriendPagesWindow::ForgetPages() {
  allButtons.clear();
  containersTransform.clear();
  emptyFriends.clear();
  currentPageButton = nullptr;
}

void FriendPagesWindow::InitScroll() {
  firstTime = false;
  if (!sharpScroll) return;
  sharpScroll->InitializeScroll();
  sharpScroll->FindPages();
}

void FriendPagesWindow::HideArrowsWhenSingle() {
  if (containersCount > 1) return;
  if (prevButton) prevButton->SetActive(false);
  if (nextButton) nextButton->SetActive(false);
}

void FriendPagesWindow::ScrollNextStep() {
  window_services::PlaySound(kArrowSound);
  // ScrollTo changes openPage, so the arrow test below sees the new page. With 3 pages and
  // openPage 1, it becomes 2 and the next arrow is hidden.
  if (openPage + 1 < containersCount) ScrollTo(openPage + 1);
  if (prevButton) prevButton->SetActive(true);
  if (nextButton && openPage >= containersCount - 1) nextButton->SetActive(false);
  HideArrowsWhenSingle();
}

void FriendPagesWindow::ScrollPrevStep() {
  window_services::PlaySound(kArrowSound);
  if (openPage > 0) ScrollTo(openPage - 1);
  if (nextButton) nextButton->SetActive(true);
  if (prevButton && openPage <= 0) prevButton->SetActive(false);
  HideArrowsWhenSingle();
}

void FriendPagesWindow::ScrollTo(int page) {
  // Also catches a button whose name is no number: numberOnButton gives 0 and the caller passes
  // -1.
  if (page < 0 || page >= containersCount) return;
  openPage = page;
  UpdateButtonColor(page);
  auto* centre = center ? center->GetComponent<eng::ui::CenterOnChild>() : nullptr;
  if (centre && static_cast<std::size_t>(page) < containersTransform.size())
    centre->CenterOn(containersTransform[static_cast<std::size_t>(page)]);
  if (prevButton) prevButton->SetActive(page > 0);
  if (nextButton) nextButton->SetActive(page < containersCount - 1);
  HideArrowsWhenSingle();
}

void FriendPagesWindow::UpdateButtonColor(int page) {
  if (!currentPageButton) return;
  if (page < 0 || static_cast<std::size_t>(page) >= allButtons.size()) return;
  // The old button is dimmed before the new one is lit, so choosing the current page again leaves
  // its button lit.
  ShowPageButton(currentPageButton, false);
  currentPageButton = allButtons[static_cast<std::size_t>(page)];
  ShowPageButton(currentPageButton, true);
  if (paginatorScr) paginatorScr->UpdateButtonScroll(numberOnButton(currentPageButton));
}

void FriendPagesWindow::UpdatePageNumber(float x) {
  // A step of zero or less would make the division below meaningless.
  if (containerStepX <= 0 || containersCount < 1) return;
  // The sign is dropped and the fraction cut off. With a step of 800, x = -1650 gives 2.06 and so
  // page 2, limited to the last page.
  const int page = std::min(static_cast<int>(std::fabs(x / containerStepX)), containersCount - 1);
  openPage = page;
  UpdateButtonColor(page);
  // A single page has index 0 and takes the other branch, which shows the next arrow;
  // HideArrowsWhenSingle then hides it again, so that call must stay last.
  if (page > 0 && page == containersCount - 1) {
    if (prevButton) prevButton->SetActive(true);
    if (nextButton) nextButton->SetActive(false);
  } else {
    if (prevButton) prevButton->SetActive(page > 0);
    if (nextButton) nextButton->SetActive(true);
  }
  HideArrowsWhenSingle();
}

}  // namespace sky
