/*
 * Builds the pages of the collections window and moves between them. Build reads the configuration
 * once, groups the elements by collection, fills the pages with entries and makes the page
 * buttons; later shows move exchangeable collections to the front. The open page is the shared
 * state: buttons, arrows and jumps set it and then centre the view, while a scroll that comes to
 * rest reports its position back. A request to jump to a reward is stored and runs shortly after
 * the window is shown, when the order is settled.
 */
#include "progression/collection_window.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "engine/json.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "progression/collection_manager.h"
#include "stock/stock.h"
#include "ui/sharp_scroll.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

constexpr float kPagesSlideSeconds = 0.5f;
constexpr float kPagesSlideFromY = 771;

// The button's normal sprite is changed along with the visible one, so the two agree on whether
// this is the active page.
void setPageSprite(eng::GameObject* button, const char* name) {
  if (!button) return;
  if (auto* s = button->GetComponent<eng::ui::Sprite>()) s->setSpriteName(name);
  if (auto* b = button->GetComponent<eng::ui::Button>()) b->normalSprite = name;
}

void pagesLayOut(eng::GameObject* go) {
  if (!go) return;
  if (auto* g = go->GetComponent<eng::ui::Grid>()) g->Reposition();
}

// Adds the action to those already bound, so binding one object twice would run it twice per
// click. The template page button is bound in Awake, its clones in Build.
void pagesBind(eng::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  auto* b = go->GetComponent<eng::ui::Button>();
  if (!b) b = go->AddComponent<eng::ui::Button>();
  b->onClick.Add(std::move(fn));
}

// The grid inside a page container that holds its entries (the container itself without one).
eng::GameObject* entriesOf(eng::GameObject* container) {
  if (!container) return nullptr;
  for (eng::GameObject* child : container->children())
    if (child->GetComponent<eng::ui::Grid>()) return child;
  return container;
}

}  // namespace

CollectionWindow* CollectionWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->collectionWindow() : nullptr;
}

void CollectionWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("collectionContainerTemplate", collectionContainerTemplate);
  v.Field("collectionTemplate", collectionTemplate);
  v.Field("pageButtonTemplate", pageButtonTemplate);
  v.Field("pageButtonGrid", pageButtonGrid);
  v.Field("closeColliders", closeColliders);
  v.Field("center", center);
  v.Field("tween", tween);
  v.Field("nextButton", nextButton);
  v.Field("prevButton", prevButton);
  v.Field("titleLabel", titleLabel);
  v.Field("scroll", scroll);
  v.Field("containerStepX", containerStepX);
}

void CollectionWindow::Awake() {
  for (eng::GameObject* close : closeColliders) pagesBind(close, [this] { CloseWindow(); });
  pagesBind(nextButton, [this] { ScrollNextStep(); });
  pagesBind(prevButton, [this] { ScrollPrevStep(); });
  // The template doubles as the first page's button, since Build clones it from the second page
  // on. ScrollToByGo reads the page from the object's name and nothing here renames the template,
  // so it has to be called "1".
  if (pageButtonTemplate) {
    eng::GameObject* first = pageButtonTemplate;
    pagesBind(first, [this, first] { ScrollToByGo(first); });
  }
  if (collectionContainerTemplate) collectionContainerTemplate->SetActive(false);
  if (collectionTemplate) collectionTemplate->SetActive(false);
  // When the scrolling rests, the grid's and the view's own x offsets are added, so the result
  // holds whichever of the two has moved.
  if (scroll)
    if (auto* view = scroll->GetComponent<eng::ui::ScrollView>())
      view->onStoppedMoving.Add([this, view] {
        if (grid) UpdatePageNumber(grid->localPosition().x + view->gameObject()->localPosition().x);
      });
}

void CollectionWindow::Start() { Build(); }

void CollectionWindow::Build() {
  // A second run would add the pages and entries once more, because containersTransform and
  // itemsSort are not cleared below.
  if (isFilled) return;
  if (titleLabel) titleLabel->setText(Text(kTitleKey));
  SwitchCamera(true);
  allButtons.clear();
  // The position in allButtons is the page index: the template stands at 0 and the clones follow
  // in page order.
  if (pageButtonTemplate) allButtons.push_back(pageButtonTemplate);

  collectionMaterials.clear();
  const json::value* storage = App::GetJsonData("storage");
  if (const json::object* items = storage ? storage->if_object() : nullptr)
    for (const auto& [key, entry] : *items) {
      if (!IsCollectionElement(entry)) continue;
      const std::string collection = eng::json::getString(entry, "collection");
      if (!collection.empty()) {
        // A collection is itself a storage entry, found by its id. If that entry has "visible"
        // "0", its elements are left out; an absent entry hides nothing.
        const json::value* owner = items->if_contains(collection);
        if (owner && eng::json::getString(*owner, "visible") == "0") continue;
      }
      auto sid = eng::json::parseInt64(key);
      auto cid = eng::json::parseInt64(collection);
      if (sid && cid) collectionMaterials.emplace_back(int(*sid), int(*cid));
    }
  collections.clear();
  // Lists each collection once, by first appearance: elements of collections 7, 3, 7, 5 give 7, 3,
  // 5. The pages are filled in this order.
  for (const auto& [element, collection] : collectionMaterials)
    if (std::find(collections.begin(), collections.end(), collection) == collections.end())
      collections.push_back(collection);
  isFilled = true;

  // Rounds up so that a part-filled page still counts. With 3 entries per page, 7 collections give
  // (7 + 3 - 1) / 3 = 3 pages, and no collections give 0.
  const int pages = int((collections.size() + kPerPage - 1) / kPerPage);
  for (int page = 0; page < pages; ++page) {
    if (!collectionContainerTemplate || !grid) break;
    eng::GameObject* container = eng::Instantiate(collectionContainerTemplate, grid.get());
    container->SetActive(true);
    container->setName("Page" + std::to_string(page + 1));
    containersTransform.push_back(container);
    if (page > 0 && pageButtonTemplate && pageButtonGrid) {
      eng::GameObject* button = eng::Instantiate(pageButtonTemplate, pageButtonGrid);
      const std::string name = std::to_string(page + 1);
      button->setName(name);
      if (auto* label = button->GetComponentInChildren<eng::ui::Label>(true)) label->setText(name);
      setPageSprite(button, kPageSprite);
      pagesBind(button, [this, button] { ScrollToByGo(button); });
      allButtons.push_back(button);
    }
    eng::GameObject* entries = entriesOf(container);
    for (int k = 0; k < kPerPage; ++k) {
      const std::size_t at = std::size_t(page * kPerPage + k);
      if (at >= collections.size() || !collectionTemplate) break;
      eng::GameObject* go = eng::Instantiate(collectionTemplate, entries);
      go->SetActive(true);
      auto* item = go->GetComponent<CollectionItem>();
      if (!item) continue;
      // The first entry of a page is marked as top, a flag that CollectionItem later hands to its
      // flying reward icons.
      item->Initialization(collections[at], collectionMaterials, k == 0);
      item->PageNumber = page;
      itemsSort.push_back(item);
      SetRewardCollectionDic(item);
    }
    pagesLayOut(entries);
  }
  pagesLayOut(pageButtonGrid);
  currentPageButton = allButtons.empty() ? nullptr : allButtons.front();
  setPageSprite(currentPageButton, kPageActiveSprite);
  if (grid) pagesLayOut(grid.get());
  openPage = 0;
  UpdateArrows();
  // The lambda captures nothing and takes the window as a parameter. Captures would live in the
  // temporary closure, which is gone when the coroutine resumes a frame later, while parameters
  // are kept in the coroutine's own frame.
  StartCoroutine(
      [](CollectionWindow* w) -> eng::Routine {
        co_await eng::NextFrame();
        if (SharpScroll* paging = w->scroll ? w->scroll->GetComponent<SharpScroll>() : nullptr) {
          paging->InitializeScroll();
          paging->FindPages();
        }
        w->CenterOnPage(0);
      }(this),
      "InitializeScroll");
}

// Maps a reward to the entries that pay it, in the order they were built. Currencies are left out,
// so HighlightReward finds no page for them.
void CollectionWindow::SetRewardCollectionDic(CollectionItem* item) {
  for (const auto& [sid, count] : item->rewardSidCount)
    if (!Stock::IsCurrency(sid)) RewardCollectionItem[sid].push_back(item);
}

void CollectionWindow::OnShown() {
  eng::GameObject* go = gameObject();
  go->setLocalPosition({0, kPagesSlideFromY, 0});
  eng::ui::TweenPosition* slide = eng::ui::TweenPosition::Begin(go, kPagesSlideSeconds, {0, 0, 0});
  // The close buttons come on when the slide ends. OnHidden switches them off again, so on the
  // next show a click during the half-second slide does not close the window.
  slide->SetOnFinished([this] { EnableCloseColliders(); });
  PlaySound(kOpenSound);
  Window::OnShown();
  SwitchCamera(true);
  AddToOpenWindows();
  // The order is settled at 0.05 s and the stored jump follows at 0.1 s, so the jump reads page
  // numbers that already match the new order.
  Invoke("SetItemsOrderInScroll", 0.05, [this] { SetItemsOrderInScroll(); });
  Invoke("Pending", 0.1, [this] {
    if (!_initialized) return;
    // The request is moved out and cleared before it runs, so it serves one show, and a new
    // request stored while it runs is not wiped.
    auto pending = std::move(_initialized);
    _initialized = nullptr;
    pending();
  });
}

void CollectionWindow::OnHidden() {
  Window::OnHidden();
  RemoveFromOpenWindows();
  SwitchCloseColliders(false);
}

void CollectionWindow::EnableCloseColliders() { SwitchCloseColliders(true); }

void CollectionWindow::SwitchCloseColliders(bool on) {
  for (eng::GameObject* close : closeColliders)
    if (auto* b = close ? close->GetComponent<eng::ui::Button>() : nullptr) b->SetColliderEnabled(on);
}

// Puts exchangeable collections first and keeps the built order within both groups: flags no, yes,
// no, yes give second, fourth, first, third. itemsSort itself is not changed, so the next sort
// starts from the same base. With nothing to exchange, the pages stay as they are.
void CollectionWindow::SetItemsOrderInScroll() {
  if (std::none_of(itemsSort.begin(), itemsSort.end(), [](CollectionItem* i) { return i->canExchange; })) return;
  Invoke("ScrollToFirst", 0.5, [this] { ScrollTo(0); });
  std::vector<CollectionItem*> order;
  for (CollectionItem* i : itemsSort)
    if (i->canExchange) order.push_back(i);
  for (CollectionItem* i : itemsSort)
    if (!i->canExchange) order.push_back(i);
  for (std::size_t at = 0; at < order.size(); ++at) {
    const int page = int(at) / kPerPage;
    if (std::size_t(page) >= containersTransform.size()) break;
    // Has to change together with the parent, since HighlightReward and ScrollToCollection find an
    // entry's page by this number.
    order[at]->PageNumber = page;
    order[at]->gameObject()->SetParent(entriesOf(containersTransform[std::size_t(page)]), false);
  }
  // Children keep the order they were put in, so a page lists its entries in the new order.
  for (eng::GameObject* container : containersTransform) pagesLayOut(entriesOf(container));
}

void CollectionWindow::CenterOnPage(int page) {
  // An index without a page is ignored, which covers the call for page 0 when there are no
  // collections.
  if (page < 0 || std::size_t(page) >= containersTransform.size()) return;
  eng::GameObject* container = containersTransform[std::size_t(page)];
  eng::ui::CenterOnChild* centre = center ? center->GetComponent<eng::ui::CenterOnChild>() : nullptr;
  if (centre) centre->CenterOn(container);
}

void CollectionWindow::ScrollTo(int page) {
  // Set before UpdateArrows, which decides from openPage and not from an argument.
  openPage = page;
  UpdateButtonColor(page);
  UpdateArrows();
  CenterOnPage(page);
}

void CollectionWindow::UpdateButtonColor(int page) {
  // The old button is reset before the new one is marked. The other way round, choosing the page
  // that is already open would leave its button unmarked.
  if (currentPageButton) setPageSprite(currentPageButton, kPageSprite);
  if (page < 0 || std::size_t(page) >= allButtons.size()) return;
  currentPageButton = allButtons[std::size_t(page)];
  setPageSprite(currentPageButton, kPageActiveSprite);
}

// With one page both arrows disappear: index 0 is not above 0, nor below 1 - 1 = 0.
void CollectionWindow::UpdateArrows() {
  if (prevButton) prevButton->SetActive(openPage > 0);
  if (nextButton) nextButton->SetActive(openPage < pageCount() - 1);
}

// The sound plays even when there is no further page, but the bound is tested before scrolling.
// With 3 pages, a click at index 1 opens index 2 and hides the next arrow.
void CollectionWindow::ScrollNextStep() {
  PlaySound(kArrowSound);
  if (openPage + 1 < pageCount()) ScrollTo(openPage + 1);
  if (prevButton) prevButton->SetActive(true);
  if (nextButton && openPage >= pageCount() - 1) nextButton->SetActive(false);
}

void CollectionWindow::ScrollPrevStep() {
  PlaySound(kArrowSound);
  if (openPage > 0) ScrollTo(openPage - 1);
  if (nextButton) nextButton->SetActive(true);
  if (prevButton && openPage <= 0) prevButton->SetActive(false);
}

// The button's name is the page number counted from 1, so "3" opens index 2. A name that is no
// number, or is out of range, leaves the open page as it is.
void CollectionWindow::ScrollToByGo(eng::GameObject* pageButton) {
  PlaySound(kCloseSound);
  if (!pageButton) return;
  auto number = eng::json::parseInt64(pageButton->name());
  if (!number) return;
  const int page = int(*number) - 1;
  if (page < 0 || page >= pageCount()) return;
  if (currentPageButton) setPageSprite(currentPageButton, kPageSprite);
  currentPageButton = pageButton;
  setPageSprite(currentPageButton, kPageActiveSprite);
  openPage = page;
  UpdateArrows();
  CenterOnPage(page);
}

// Finds the page from the distance scrolled, without its sign or fraction: with a step of 800, x =
// -1650 gives 2.06 and so index 2, the third page. It does not centre the view, which has already
// come to rest.
void CollectionWindow::UpdatePageNumber(float x) {
  if (pageCount() == 0 || containerStepX <= 0) return;
  // A position past the last page names the last page: there is no button beyond it.
  const int page = std::min(int(std::fabs(x / containerStepX)), pageCount() - 1);
  openPage = page;
  UpdateButtonColor(page);
  UpdateArrows();
}

// Does not scroll by itself: it stores the jump that OnShown runs after its short delay. A second
// call before then replaces the first. If several collections pay the reward, the one built first
// is chosen.
void CollectionWindow::HighlightReward(const std::string& sid) {
  highlight_sid = sid;
  _initialized = [this] {
    auto id = eng::json::parseInt64(highlight_sid);
    if (!id) return;
    auto it = RewardCollectionItem.find(int(*id));
    if (it == RewardCollectionItem.end() || it->second.empty()) return;
    ScrollTo(it->second.front()->PageNumber);
  };
}

// The page number is read after the first wait, so when this starts together with the window's
// showing, the reordering at 0.05 s has already been done.
eng::Routine CollectionWindow::ScrollToCollection(int collectionId) {
  co_await eng::Wait(0.5);
  CollectionItem* found = nullptr;
  for (CollectionItem* item : itemsSort)
    if (item->sid == collectionId) found = item;
  if (!found) co_return;
  // The entry may be destroyed during the waits below, so the handle is tested after each of them
  // before the glow is touched; the plain pointer could not tell.
  eng::Handle<CollectionItem> item(found);
  ScrollTo(found->PageNumber);
  co_await eng::Wait(0.3);
  if (!item) co_return;
  if (item->rewardGlow) item->rewardGlow->SetActive(true);
  co_await eng::Wait(5);
  if (item && item->rewardGlow) item->rewardGlow->SetActive(false);
}

// This and the next two return ScrollToCollection's routine for a fixed collection, so its waits
// and the five-second glow apply to them as well.
eng::Routine CollectionWindow::InvokedScrollToSotiPage() { return ScrollToCollection(kSotiCollection); }
eng::Routine CollectionWindow::InvokedScrollToEssencePage() { return ScrollToCollection(kEssenceCollection); }
eng::Routine CollectionWindow::InvokedScrollToJewelryPage() { return ScrollToCollection(kJewelryCollection); }

}  // namespace sky
