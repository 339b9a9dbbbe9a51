/*
 * Fills two windows that offer a video for a set of goods. AdsBuildingWindow shows the current
 * level's goods in fixed slots and passes its button to the building's ShowAds, while
 * AdsMainWindow runs whatever callback its opener supplied. Both fill child objects by position,
 * so the order of children in the templates matters, and both load a picture for display and
 * release it on hiding. The registration at the end makes the feature's components known to the
 * engine.
 */
#include "offers/ads_windows.h"

#include <algorithm>

#include "core/app.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/ads_building.h"
#include "offers/ads_gift_window.h"
#include "offers/rewarded_video_example.h"
#include "offers/rewarded_video_manager.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/click_tip_on_collider.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

namespace {

// Counted from zero, so gems take the fifth slot.
constexpr std::size_t kGemsSlot = 4;

void Reposition(eng::GameObject* grid) {
  if (auto* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

// Gives null both for a missing child and for one without a T beneath it, so callers test a single
// result.
template <class T>
T* ChildComponent(eng::GameObject* go, std::size_t i) {
  const auto& kids = go->children();
  return i < kids.size() ? kids[i]->GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace

std::vector<int> AdsSlotOrder(const std::map<int, int>& goods) {
  std::vector<int> ids;
  for (const auto& [sid, count] : goods) ids.push_back(sid);
  auto gems = std::find(ids.begin(), ids.end(), Stock::GEMS);
  if (gems != ids.end()) {
    ids.erase(gems);
    // The ids come in ascending order from the map, and only gems are moved. With five other
    // goods, four stand before gems and one after. With two others, min(4, 2) puts gems last;
    // without that limit the insert position would lie past the end of the vector.
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(std::min(kGemsSlot, ids.size())), Stock::GEMS);
  }
  return ids;
}

// ---- AdsBuildingWindow ----

void AdsBuildingWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("buttonLabel", buttonLabel);
  v.Field("countLabel", countLabel);
  v.Field("titleLabel", titleLabel);
  v.Field("captionLabel", captionLabel);
  v.Field("bigSprite", bigSprite);
  v.Field("showButton", showButton);
  v.Field("closeButton", closeButton);
}

void AdsBuildingWindow::Awake() {
  // The template's texts are keys of the language tables.
  for (eng::ui::Label* l : {buttonLabel, captionLabel})
    if (l) l->setText(Text(l->text()));
  if (showButton) BindClick(showButton, [this] { ShowButtonPress(); });
  if (closeButton) BindClick(closeButton, [this] { CloseWindow(); });
}

void AdsBuildingWindow::Init(const std::map<int, int>& goods, AdsBuilding* building) {
  rewardItems.clear();
  if (grid)
    for (eng::GameObject* slot : grid->children()) {
      rewardItems.push_back(slot);
      // Every slot is hidden first and only the filled ones are shown again, so a shorter reward
      // leaves no goods of an earlier one on view.
      slot->SetActive(false);
    }
  const std::vector<int> ids = AdsSlotOrder(goods);
  loadSprite = kPicture;
  if (bigSprite && !bigSprite->Load(loadSprite)) eng::log::warning(std::string("AdsBuildingWindow: no picture ") + kPicture);
  // Held as a handle because the building can disappear while the window is open; the readers
  // below test for null.
  adsBuilding = eng::Handle<AdsBuilding>(building);
  if (titleLabel && building) titleLabel->setText(Text(building->unitName));
  if (ids.size() > rewardItems.size())
    eng::log::warning("AdsBuildingWindow: " + std::to_string(ids.size()) + " goods for " +
                      std::to_string(rewardItems.size()) + " slots; the rest are not shown");
  // Stops at the shorter of the two lists: six goods on five slots fill five, and the sixth is
  // only logged. In each slot child 0 holds the picture and child 1 the count.
  for (std::size_t k = 0; k < ids.size() && k < rewardItems.size(); ++k) {
    eng::GameObject* slot = rewardItems[k];
    ShowItemPicture(ChildComponent<eng::ui::Sprite>(slot, 0), std::to_string(ids[k]), kSlotPicture, kSlotPicture);
    if (auto* count = ChildComponent<eng::ui::Label>(slot, 1)) count->setText("x" + std::to_string(goods.at(ids[k])));
    slot->SetActive(true);
  }
  // Must follow the assignment of adsBuilding, from which the progress text is read. The grid is
  // laid out last, when the visible slots are settled.
  UpdateWindowElements();
  Reposition(grid.get());
}

void AdsBuildingWindow::UpdateWindowElements() {
  const AdsBuilding* b = adsBuilding.get();
  // Shows videos already paid, not the number of the next one: a new series of three reads "0/3",
  // and "1/3" after the first.
  if (countLabel && b) countLabel->setText(std::to_string(b->unitLevel) + "/" + std::to_string(b->maxLevel));
}

void AdsBuildingWindow::ShowButtonPress() {
  AdsBuilding* b = adsBuilding.get();
  // If the handle is empty, a building found in the scene takes its place. The window stays open
  // here; a watched video closes it through GenerateDraft, and an unwatched one leaves it for
  // another try.
  if (!b) b = eng::FindObjectOfType<AdsBuilding>();
  if (!b) return;
  b->ShowAds();
}

void AdsBuildingWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  PopIn();
  AddToOpenWindows();
}

void AdsBuildingWindow::OnHidden() {
  // Gives back the picture loaded in Init, so each showing needs a new Init to load it again.
  if (bigSprite) bigSprite->Release();
  Window::OnHidden();
  ClearObjects();
  RemoveFromOpenWindows();
  // Comes after the removal from the open list, so the last open window is the one beneath and not
  // this one.
  RegrowLastOpenWindow();
}

// ---- AdsMainWindow ----

void AdsMainWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("personageSprite", personageSprite);
  v.Field("spriteForLoad", spriteForLoad);
  v.Field("showAdsButtonLabel", showAdsButtonLabel);
  v.Field("description", description);
  v.Field("showButton", showButton);
  v.Field("closeButton", closeButton);
}

void AdsMainWindow::Awake() {
  if (showButton) BindClick(showButton, [this] { ShowAdsButtonClick(); });
  if (closeButton) BindClick(closeButton, [this] { CloseWindow(); });
}

void AdsMainWindow::Start() {
  if (description) description->setText(Text(kDescriptionKey));
  if (showAdsButtonLabel) showAdsButtonLabel->setText(Text(kButtonKey));
}

void AdsMainWindow::Initialization(const std::map<int, int>& goods, std::function<void()> callback) {
  std::size_t k = 0;
  for (const auto& [sid, count] : goods) {
    // Goods beyond the number of cells are dropped without a message, in order of their ids.
    if (!grid || k >= grid->children().size()) break;
    eng::GameObject* cell = grid->children()[k++];
    const std::string id = std::to_string(sid);
    ShowItemPicture(cell->GetComponent<eng::ui::Sprite>(), id, kPictureWidth, kPictureHeight);
    if (auto* title = ChildComponent<eng::ui::Label>(cell, 0)) title->setText(Text(StorageText(id, "title")));
    if (auto* n = ChildComponent<eng::ui::Label>(cell, 1)) n->setText("x" + std::to_string(count));
    auto* tip = cell->GetComponent<ClickTipOnCollider>();
    // An existing tip is reused, so filling the same cells again does not stack a second tip
    // component on them.
    if (!tip) tip = cell->AddComponent<ClickTipOnCollider>();
    tip->Initialization(gameObject(), sid, true, true);
  }
  // Stored by move and kept after a press, so it stays in place until the next Initialization
  // replaces it.
  showAdsmethod = std::move(callback);
}

void AdsMainWindow::ShowAdsButtonClick() {
  // The callback runs while the window is still active; only then is the object hidden and taken
  // off the open list.
  if (showAdsmethod) showAdsmethod();
  PlaySound(kCloseSound);
  gameObject()->SetActive(false);
  RemoveFromOpenWindows();
}

void AdsMainWindow::OnShown() {
  SwitchCamera(true);
  PlaySound(kOpenSound);
  // Loaded at each showing because OnHidden releases it. An empty name skips the load, and a
  // failed load is logged while the window still opens.
  if (personageSprite && !spriteForLoad.empty() && !personageSprite->Load(spriteForLoad))
    eng::log::warning("AdsMainWindow: no picture " + spriteForLoad);
  Window::OnShown();
  PopIn();
  AddToOpenWindows();
}

void AdsMainWindow::OnHidden() {
  if (personageSprite) personageSprite->Release();
  Window::OnHidden();
  ClearObjects();
  RemoveFromOpenWindows();
  RegrowLastOpenWindow();
}

// Lists the whole set in one place, including AdsItem, which the gift window looks up on each
// chest it makes from the template.
void RegisterRewardedVideoComponents() {
  eng::ComponentTypes::Register<AdsBuilding>();
  eng::ComponentTypes::Register<AdsBuildingWindow>();
  eng::ComponentTypes::Register<AdsMainWindow>();
  eng::ComponentTypes::Register<AdsGiftWindow>();
  eng::ComponentTypes::Register<AdsItem>();
  eng::ComponentTypes::Register<RewardedVideoManager>();
  eng::ComponentTypes::Register<RewardedVideoExample>();
}

}  // namespace sky
