/*
 * Fills the farm contest's windows from models that callers pass to each window's Initialization.
 * The first call also binds buttons, writes fixed texts and, in several windows, builds tiles;
 * later calls refresh what is there. The windows mostly keep a pointer to the model, so the model
 * has to outlive them, and the Update methods reread it to show new scores. Clicks go back to
 * callers through functions stored in the models. Rows in the category and leaderboard windows are
 * pooled: spare ones are hidden and reused. The category window also listens to stock updates
 * while it is in use.
 */
#include "events/farm_contest_windows.h"

#include <charconv>

#include "core/material_sprite_manager.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/tween/widget_tween.h"
#include "events/farm_contest_manager.h"
#include "progression/helper.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/click_tip_on_collider.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

namespace {

// The Show and Text helpers accept null, so a field left unset in a layout drops that one element
// and the rest of the window still fills.
void ContestShow(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void ContestText(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

// With no Stock instance the count is 0, so a mission row then shows its materials as lacking.
int ContestHeld(int sid) {
  const Stock* stock = Stock::instance();
  return stock ? stock->GetMaterialCount(sid) : 0;
}

// Lays the grid out and scrolls its view back to the start.
void ContestResetGrid(eng::GameObject* grid) {
  // The grid is laid out before the view is reset, so the view goes back to the start of the new
  // arrangement and not of the old one.
  if (!grid) return;
  if (auto* g = grid->GetComponent<eng::ui::Grid>()) g->Reposition();
  if (auto* view = grid->GetComponentInParent<eng::ui::ScrollView>()) view->ResetPosition();
}

}  // namespace

// ---- The contract ----

void FarmContestWindow::VisitFields(eng::FieldVisitor& v) {
  // The derived windows call this before listing their own fields, which is how closeButton
  // reaches each of them.
  Window::VisitFields(v);
  v.Field("closeButton", closeButton);
}

// A derived window with its own Awake has to call this one, or its close button stays unbound.
void FarmContestWindow::Awake() { BindClick(closeButton, [this] { CloseWindow(); }); }

void FarmContestWindow::BlockWindow() { eng::log::info("Window is Blocked"); }

void FarmContestWindow::OnShown() {
  SwitchCamera(true);
  PlaySound(kOpenSound);
  HudOff();
  AddToOpenWindows();
}

// CleanUp runs first, while the window is still registered as open. The main window uses it to
// release tile pictures, the category window to drop its stock subscription; both get them back in
// their next Initialization.
void FarmContestWindow::OnHidden() {
  CleanUp();
  RemoveFromOpenWindows();
  Window::OnHidden();
}

// Clears the button's existing click handlers before adding the action, so binding the same button
// again replaces the handler and does not stack a second one. An empty action returns before the
// clearing, leaving the button as it was.
void FarmContestWindow::Bind(eng::GameObject* button, const std::function<void()>& action) {
  if (!button || !action) return;
  auto* b = button->GetComponent<eng::ui::Button>();
  if (b) b->onClick.Clear();
  BindClick(button, action);
}

// Lays the grid out but leaves the scroll position alone, unlike ContestResetGrid.
void FarmContestWindow::Relayout(eng::GameObject* grid) {
  if (auto* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

// ---- The main window's tile ----

void FarmContestMainWindowCategoryItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("bsSprite", bsSprite);
  v.Field("title", title);
  v.Field("scoreText", scoreText);
  v.Field("choiseCategoryButton", choiseCategoryButton);
  v.Field("statisticGO", statisticGO);
}

// Runs when the tile is created and again each time the main window is reinitialized. The model is
// kept by address, so it must stay alive and in place as long as UpdateScore may be called.
void FarmContestMainWindowCategoryItem::Init(const FarmContestMainWindowCategoryModel& m) {
  model = &m;
  ID = m.ID;
  if (bsSprite) {
    const std::string path = std::string(kPictures) + m.bSpriteName;
    // The name comes from the contest's data: only a known picture is loaded.
    spriteForLoad = eng::Resources::IsValidPath(path) && eng::Resources::Exists(path) && bsSprite->Load(path);
    if (!spriteForLoad) eng::log::warning("FarmContestMainWindow: no picture " + path);
  }
  ContestText(title, m.titleText);
  choiseCategoryAction = m.choiseCategory;
  // Init is repeated on the same tile, so the click is bound once and guarded by bound_. The
  // handler reads ID and choiseCategoryAction at click time, so later Init calls need no new
  // binding. Without its own button the whole tile takes the click.
  if (!bound_) {
    bound_ = true;
    BindClick(choiseCategoryButton ? choiseCategoryButton : gameObject(), [this] { ChoiseCategoryButtonPress(); });
  }
  UpdateScore();
}

// Rereads the place through the stored model pointer, so a caller changes the model first and then
// calls this.
void FarmContestMainWindowCategoryItem::UpdateScore() {
  if (!model) return;
  // A place of -1 stands for no place to show and hides the statistic block; any other value, 0
  // included, shows it.
  ContestShow(statisticGO, model->placeInStatistic != -1);
  ContestText(scoreText, std::to_string(model->placeInStatistic));
}

// Drops the picture but keeps the tile and its model. The next Init loads the picture again.
void FarmContestMainWindowCategoryItem::UnloadSprite() {
  if (bsSprite) bsSprite->Release();
  spriteForLoad = false;
}

void FarmContestMainWindowCategoryItem::ChoiseCategoryButtonPress() {
  // Calls a local copy of the function, so the callable survives the call even if the callback
  // leads to Init replacing the member. The other stored actions here are called the same way.
  if (std::function<void(int)> choose = choiseCategoryAction) choose(ID);
}

// ---- The main window ----

void FarmContestMainWindow::VisitFields(eng::FieldVisitor& v) {
  FarmContestWindow::VisitFields(v);
  v.Field("title", title);
  v.Field("description", description);
  v.Field("statisticLabel", statisticLabel);
  v.Field("rewardsLabel", rewardsLabel);
  v.Field("helpButton", helpButton);
  v.Field("statisticButton", statisticButton);
  v.Field("rewardButton", rewardButton);
  v.Field("categoryItemGO", categoryItemGO);
  v.Field("categoriesGrid", categoriesGrid);
}

void FarmContestMainWindow::Awake() {
  FarmContestWindow::Awake();
  ContestText(statisticLabel, Text("flash:1497432952787"));
  ContestText(rewardsLabel, Text("flash:1414160740806"));
}

// Reads the actions from the stored model, so Initialization sets the pointer before calling this.
void FarmContestMainWindow::SetButtons() {
  if (!model) return;
  Bind(helpButton, model->helpButtonAction);
  Bind(rewardButton, model->rewardOpenAction);
  Bind(statisticButton, model->statisticOpenAction);
}

// The first call builds one tile per category model; later calls only run Init on the existing
// tiles, which also reloads the pictures that CleanUp released. A category added to the model
// after the first call gets no tile.
void FarmContestMainWindow::Initialization(const FarmContestMainWindowModel& m) {
  model = &m;
  if (isFirstInitialization) {
    ContestText(title, m.title);
    ContestText(description, m.description);
    SetButtons();
    for (const auto& [id, tileModel] : m.categoriesModels) {
      if (!categoryItemGO) break;
      eng::GameObject* go = eng::Instantiate(categoryItemGO, categoriesGrid ? categoriesGrid : gameObject());
      // Names count from 1 while ids count from 0, so id 0 becomes "Category1".
      go->setName("Category" + std::to_string(id + 1));
      go->SetActive(true);
      auto* tile = go->GetComponent<FarmContestMainWindowCategoryItem>();
      // A template without the component still yields a tile. Its widget fields are then unset,
      // which the null checks in Init tolerate.
      if (!tile) tile = go->AddComponent<FarmContestMainWindowCategoryItem>();
      tile->Init(tileModel);
      categoryItems.emplace_back(tile);
    }
    isFirstInitialization = false;
    Relayout(categoriesGrid);
    return;
  }
  for (std::size_t i = 0; i < categoryItems.size(); ++i) {
    // Tile i is refreshed from the model under key i, so the keys are expected to be 0, 1, 2 and
    // so on, in the order the tiles were created.
    const auto it = m.categoriesModels.find(static_cast<int>(i));
    if (categoryItems[i] && it != m.categoriesModels.end()) categoryItems[i]->Init(it->second);
  }
}

// An index below 0, past the last tile or pointing at an empty slot is ignored, so callers can
// pass a category index before the tiles exist.
void FarmContestMainWindow::UpdateCategoryItemByIndex(int index) {
  if (index >= 0 && index < static_cast<int>(categoryItems.size()) && categoryItems[static_cast<std::size_t>(index)])
    categoryItems[static_cast<std::size_t>(index)]->UpdateScore();
}

void FarmContestMainWindow::UpdateStatisticElements() {
  for (std::size_t i = 0; i < categoryItems.size(); ++i) UpdateCategoryItemByIndex(static_cast<int>(i));
}

void FarmContestMainWindow::CleanUp() {
  for (auto& tile : categoryItems)
    if (tile) tile->UnloadSprite();
}

// ---- A mission row ----

void FarmContestCategoryWindowItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("completeMissionButton", completeMissionButton);
  v.Field("completeLabel", completeLabel);
  v.Field("pointsToAddLabel", pointsToAddLabel);
  v.Field("buyAdditionalLabel", buyAdditionalLabel);
  v.Field("firstMaterialSprite", firstMaterialSprite);
  v.Field("firstMaterialName", firstMaterialName);
  v.Field("firstMaterialCount", firstMaterialCount);
  v.Field("secondMaterialSprite", secondMaterialSprite);
  v.Field("secondMaterialName", secondMaterialName);
  v.Field("secondMaterialCount", secondMaterialCount);
  v.Field("firstMaterialTip", firstMaterialTip);
  v.Field("secondMaterialTip", secondMaterialTip);
  v.Field("buyAdditionalMaterialButtonGO", buyAdditionalMaterialButtonGO);
  v.Field("firstSearchButton", firstSearchButton);
  v.Field("secondSearchButton", secondSearchButton);
}

// The handlers are bound once, before the row has a mission, and read the row's fields when
// clicked. That lets the category window give a pooled row another mission without rebinding
// anything.
void FarmContestCategoryWindowItem::Awake() {
  ContestText(completeLabel, Text("flash:1382952380010"));
  ContestText(buyAdditionalLabel, Text("flash:1382952379751"));
  BindClick(completeMissionButton, [this] { CompleteMission(); });
  BindClick(buyAdditionalMaterialButtonGO, [this] { BuyAdditionalMaterial(); });
  BindClick(firstSearchButton, [this] { FirstMaterialHelp(); });
  BindClick(secondSearchButton, [this] { SecondMaterialHelp(); });
}

void FarmContestCategoryWindowItem::Initialization(const FarmContestCategoryItem& m) {
  // The row keeps its own copy of the mission, unlike the windows, which hold pointers. Later
  // changes to the source mission reach the row only through another Initialization.
  model = m;
  completeMission = m.completeConcreteMission;
  ShowItemPicture(firstMaterialSprite, std::to_string(m.needMaterialSid), kPictureSide, kPictureSide);
  ContestText(firstMaterialName, Text(StorageText(std::to_string(m.needMaterialSid), "title")));
  ShowItemPicture(secondMaterialSprite, std::to_string(m.additionalMaterialSid), kPictureSide, kPictureSide);
  ContestText(secondMaterialName, Text(StorageText(std::to_string(m.additionalMaterialSid), "title")));
  ContestText(secondMaterialCount, "x" + std::to_string(m.additionalMaterialCount));
  ContestText(pointsToAddLabel, std::to_string(m.pointsCount));
  materialSid = m.needMaterialSid;
  secondMaterialSid = m.additionalMaterialSid;
  buyAdditionalMaterialMethod = m.buyMaterial;
  // Must follow the model assignment above, because the counts, buttons and fading are worked out
  // from the row's copy.
  UpdateElements();
  // Walks two levels up, from the row to the grid it was created under and then to that grid's
  // parent, which the tips receive as their window. It stays null if the row has no parent.
  eng::GameObject* parent = gameObject()->parent();
  eng::GameObject* window = parent ? parent->parent() : nullptr;
  if (firstMaterialTip) firstMaterialTip->Initialization(window, m.needMaterialSid, true, true);
  if (secondMaterialTip) secondMaterialTip->Initialization(window, m.additionalMaterialSid, true, true);
}

// Compares the stock with the mission's needs and sets counts, buttons and fading; it is called
// again on stock updates. With 3 of 5 main materials held, the label reads "3/5" and the picture
// fades to kShortAlpha.
void FarmContestCategoryWindowItem::UpdateElements() {
  const int need = ContestHeld(model.needMaterialSid);
  const int add = ContestHeld(model.additionalMaterialSid);
  ContestText(firstMaterialCount, std::to_string(need) + "/" + std::to_string(model.needMaterialCount));
  // The buy button depends on the additional material alone, while completing needs both. The two
  // buttons are never shown together, and neither shows when the additional material suffices but
  // the main one is short, say 2 of 2 and 3 of 5.
  ContestShow(buyAdditionalMaterialButtonGO, add < model.additionalMaterialCount);
  ContestShow(completeMissionButton, add >= model.additionalMaterialCount && need >= model.needMaterialCount);
  if (firstMaterialSprite) firstMaterialSprite->setAlpha(need < model.needMaterialCount ? kShortAlpha : 1.f);
  if (secondMaterialSprite) secondMaterialSprite->setAlpha(add < model.additionalMaterialCount ? kShortAlpha : 1.f);
}

void FarmContestCategoryWindowItem::CompleteMission() {
  if (std::function<void(int)> complete = completeMission) complete(model.ID);
}

void FarmContestCategoryWindowItem::BuyAdditionalMaterial() {
  // The returned bool is not used. The row's counts change when the stock update handler of the
  // category window calls UpdateElements.
  if (std::function<bool(int)> buy = buyAdditionalMaterialMethod) buy(secondMaterialSid);
}

void FarmContestCategoryWindowItem::FirstMaterialHelp() { Helper::ItemDoubleHelp(std::to_string(materialSid)); }
void FarmContestCategoryWindowItem::SecondMaterialHelp() { Helper::ItemDoubleHelp(std::to_string(secondMaterialSid)); }
// Hides the row but keeps it in the window's list, where CreateItems can wake it for a later
// mission.
void FarmContestCategoryWindowItem::Deactivate() { gameObject()->SetActive(false); }

// ---- The category window ----

void FarmContestCategoryWindow::VisitFields(eng::FieldVisitor& v) {
  FarmContestWindow::VisitFields(v);
  v.Field("buyAdditionalMaterialsButton", buyAdditionalMaterialsButton);
  v.Field("additionalMaterialCount", additionalMaterialCount);
  v.Field("ctatisticCount", ctatisticCount);
  v.Field("additionalMaterialSprite", additionalMaterialSprite);
  v.Field("title", title);
  v.Field("statisticLabel", statisticLabel);
  v.Field("headPartLabel", headPartLabel);
  v.Field("backToMainWindowButton", backToMainWindowButton);
  v.Field("statisticWindowButton", statisticWindowButton);
  v.Field("rewardWindowButton", rewardWindowButton);
  v.Field("rewardWindowLabel", rewardWindowLabel);
  v.Field("helpButton", helpButton);
  v.Field("missionItemTemplate", missionItemTemplate);
  v.Field("missionsGrid", missionsGrid);
}

void FarmContestCategoryWindow::Awake() {
  FarmContestWindow::Awake();
  ContestText(statisticLabel, Text("flash:1497432952787"));
  ContestText(rewardWindowLabel, Text("flash:1414160740806"));
  ContestText(headPartLabel, Text("flash:1498136155020"));
}

// The stock handler captures this window, so it has to be removed before the window is gone. A
// token of 0 means no subscription, which makes this harmless after CleanUp has already run.
void FarmContestCategoryWindow::OnDestroy() {
  if (stockToken_) Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
}

// Buttons and title are set on the first call only, while the material, rows, points and stock
// subscription are handled on each call. The window can therefore be reopened with another
// category's missions, but it keeps the actions and title of the first model.
void FarmContestCategoryWindow::Initialization(const FarmContestCategoryWindowModel& m) {
  model = &m;
  if (isFirstInitialization) {
    Bind(backToMainWindowButton, m.mainWindowOpenAction);
    Bind(rewardWindowButton, m.rewardOpenAction);
    Bind(helpButton, m.helpButtonAction);
    Bind(statisticWindowButton, m.statisticWindowOpenAction);
    Bind(buyAdditionalMaterialsButton, m.buyAdditionalMaterialWindowAction);
    ContestText(title, m.title);
    missionsItems.clear();
    isFirstInitialization = false;
  }
  ShowItemPicture(additionalMaterialSprite, std::to_string(m.additionalMaterialSid), 70, 70);
  CreateItems();
  ContestText(additionalMaterialCount, std::to_string(ContestHeld(m.additionalMaterialSid)));
  ContestText(ctatisticCount, std::to_string(m.points));
  StartCoroutine(ResetGrid(), "ResetGrid");
  // Subscribes only when no token is held, so repeated Initialization calls without a CleanUp
  // between them leave one handler.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add({this, "UpdateItemsElements"}, [this] { UpdateItemsElements(); });
}

// Matches rows to missions by position: existing rows are woken and refilled, missing ones are
// cloned from the template. Without a template, it stops at the first row it would have to create.
void FarmContestCategoryWindow::CreateItems() {
  if (!model) return;
  for (std::size_t i = 0; i < model->missions.size(); ++i) {
    if (i < missionsItems.size() && missionsItems[i]) {
      missionsItems[i]->gameObject()->SetActive(true);
      missionsItems[i]->Initialization(model->missions[i]);
      continue;
    }
    if (!missionItemTemplate) break;
    eng::GameObject* go = eng::Instantiate(missionItemTemplate, missionsGrid ? missionsGrid : gameObject());
    go->setName("Mission" + std::to_string(i + 1));
    go->SetActive(true);
    auto* row = go->GetComponent<FarmContestCategoryWindowItem>();
    if (!row) row = go->AddComponent<FarmContestCategoryWindowItem>();
    row->Initialization(model->missions[i]);
    missionsItems.emplace_back(row);
  }
  // Hides the rows left over from a longer list. With 5 rows and 3 missions, i takes the values 4
  // and 3 and then stops. The decrement sits inside the condition because an unsigned i could not
  // go below 0.
  for (std::size_t i = missionsItems.size(); i-- > model->missions.size();)
    if (missionsItems[i]) missionsItems[i]->Deactivate();
}

// The layout is put off for a short wait after the rows were created or switched on and off, and
// then done once for the whole grid.
eng::Routine FarmContestCategoryWindow::ResetGrid() {
  co_await eng::Wait(0.1);
  ContestResetGrid(missionsGrid);
}

// Called on stock updates. It goes through hidden rows as well, which is harmless since each still
// holds a copy of its last mission.
void FarmContestCategoryWindow::UpdateItemsElements() {
  if (model) ContestText(additionalMaterialCount, std::to_string(ContestHeld(model->additionalMaterialSid)));
  for (auto& row : missionsItems)
    if (row) row->UpdateElements();
}

void FarmContestCategoryWindow::UpdateStatisticElements() {
  if (model) ContestText(ctatisticCount, std::to_string(model->points));
}

// Leaves out the rows hidden for reuse. The pointers are borrowed from the window's list, so
// callers must not delete them.
std::vector<FarmContestCategoryWindowItem*> FarmContestCategoryWindow::ShownRows() const {
  std::vector<FarmContestCategoryWindowItem*> out;
  for (const auto& row : missionsItems)
    if (row && row->gameObject()->activeSelf()) out.push_back(row.get());
  return out;
}

// Stops stock updates while the window is closed. Resetting the token to 0 is what lets the next
// Initialization subscribe again.
void FarmContestCategoryWindow::CleanUp() {
  if (stockToken_) Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
}

// ---- A leaderboard row ----

void FarmContestStatisticWindowItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("placeLabel", placeLabel);
  v.Field("playerNameLabel", playerNameLabel);
  v.Field("pointsCountLabel", pointsCountLabel);
  v.Field("backSprite", backSprite);
}

void FarmContestStatisticWindowItem::Initialization(const std::string& placeText, const std::string& playerName,
                                                    const std::string& pointsCount) {
  ContestText(placeLabel, placeText);
  ContestText(playerNameLabel, playerName);
  ContestText(pointsCountLabel, pointsCount);
}

// An empty name switches the background off, a non-empty one switches it on.
void FarmContestStatisticWindowItem::SetBackSprite(const std::string& spriteName) {
  if (!backSprite) return;
  backSprite->SetEnabled(!spriteName.empty());
  backSprite->setSpriteName(spriteName);
}

// Toggles the background without touching its sprite name, so a reused row can lose its stripe or
// own-player mark.
void FarmContestStatisticWindowItem::ActivateBack(bool needActivate) {
  if (backSprite) backSprite->SetEnabled(needActivate);
}

// ---- The leaderboard ----

void FarmContestStatisticWindow::VisitFields(eng::FieldVisitor& v) {
  FarmContestWindow::VisitFields(v);
  v.Field("title", title);
  v.Field("pageLabel", pageLabel);
  v.Field("numberLabel", numberLabel);
  v.Field("playersLabel", playersLabel);
  v.Field("playerPointsLabel", playerPointsLabel);
  v.Field("rewardsLabel", rewardsLabel);
  v.Field("helpButton", helpButton);
  v.Field("updateButton", updateButton);
  v.Field("backButton", backButton);
  v.Field("rewardButton", rewardButton);
  v.Field("nextPageButton", nextPageButton);
  v.Field("previousPageButton", previousPageButton);
  v.Field("categoriesBookmarks", categoriesBookmarks);
  v.Field("statisticItemGO", statisticItemGO);
  v.Field("playersGrid", playersGrid);
  v.Field("currentPlayerItem", currentPlayerItem);
  v.Field("playerPlaceCupGO", playerPlaceCupGO);
}

void FarmContestStatisticWindow::Awake() {
  FarmContestWindow::Awake();
  ContestText(numberLabel, Text("flash:1497433124770"));
  ContestText(playersLabel, Text("flash:1497433137154"));
  ContestText(playerPointsLabel, Text("flash:1497433161139"));
  ContestText(rewardsLabel, Text("flash:1414160740806"));
  BindClick(nextPageButton, [this] { NextPageButtonPress(); });
  BindClick(previousPageButton, [this] { PreviousPageButtonPress(); });
  BindClick(updateButton, [this] { UpdateStatisticButtonPress(); });
  // Each handler captures its own copy of i, so tab 0 passes "0" and tab 1 passes "1". The
  // position of a tab in the list is thus its category index.
  for (std::size_t i = 0; i < categoriesBookmarks.size(); ++i)
    BindClick(categoriesBookmarks[i], [this, i] { OpenCategoryByIndex(std::to_string(i)); });
}

// Each opening starts at category 0 and page 0, whatever was shown last. TurnToPage at the end
// then asks for fresh data through the update action.
void FarmContestStatisticWindow::Initialization(const FarmContestStatisticWindowModel& m) {
  currentCategoryIndex = 0;
  currentPage = 0;
  ContestShow(previousPageButton, currentPage > 0);
  ContestShow(nextPageButton, currentPage < kPages - 1);
  if (isFirstInitialization) {
    model = &m;
    ContestText(title, m.title);
    updateStatisticAction = m.updateButtonAction;
    Bind(helpButton, m.helpButtonAction);
    Bind(rewardButton, m.rewardWindowOpenAction);
    Bind(backButton, m.mainWindowOpenAction);
    for (std::size_t i = 0; i < categoriesBookmarks.size(); ++i) {
      eng::GameObject* parent = categoriesBookmarks[i] ? categoriesBookmarks[i]->parent() : nullptr;
      // The caption is taken from the first child of the tab's parent, not from the tab itself.
      // Tabs without such a label, or beyond the model's categories, keep the text they have.
      auto* label = parent && parent->childCount() > 0 ? parent->child(0)->GetComponent<eng::ui::Label>() : nullptr;
      if (label && i < m.categories.size()) label->setText(m.categories[i].categoryName);
    }
    isFirstInitialization = false;
  }
  UpdateBookmarks();
  currentPage = 0;
  TurnToPage();
}

// Marks the current tab with full colour and depth 3, the others with a dimmer colour and depth 2.
// It reads currentCategoryIndex, so that has to be changed first.
void FarmContestStatisticWindow::UpdateBookmarks() {
  for (std::size_t i = 0; i < categoriesBookmarks.size(); ++i) {
    auto* tab = categoriesBookmarks[i] ? categoriesBookmarks[i]->GetComponent<eng::ui::Sprite>() : nullptr;
    if (!tab) continue;
    const bool current = static_cast<int>(i) == currentCategoryIndex;
    tab->setColor(current ? eng::Color::white() : eng::Color{0.85f, 0.85f, 0.85f, 1.f});
    tab->setDepth(current ? 3 : 2);
  }
}

// Refreshes the arrows and page label, then runs the update action. It does not fill the rows
// itself: that happens when UpdateStatisticElements is called. Pages count from 0 but are shown
// from 1, so page 0 reads as 1 and the next arrow disappears at kPages - 1.
void FarmContestStatisticWindow::TurnToPage() {
  ContestShow(previousPageButton, currentPage > 0);
  ContestShow(nextPageButton, currentPage < kPages - 1);
  ContestText(pageLabel, std::to_string(currentPage + 1) + "/" + std::to_string(kPages));
  if (std::function<void()> update = updateStatisticAction) update();
}

void FarmContestStatisticWindow::NextPageButtonPress() {
  // Guards the range as well as the hidden arrow does, so currentPage stays between 0 and kPages -
  // 1 however this gets called.
  if (currentPage >= kPages - 1) return;
  ++currentPage;
  TurnToPage();
}

void FarmContestStatisticWindow::PreviousPageButtonPress() {
  if (currentPage <= 0) return;
  --currentPage;
  TurnToPage();
}

void FarmContestStatisticWindow::OpenCategoryByIndex(const std::string& index) {
  int n = 0;
  auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), n);
  // The whole text has to be a number: "1" passes, "1a" stops early at the letter and is rejected,
  // and an empty text gives an error code. Choosing the current category again does nothing, so it
  // triggers no extra update.
  if (ec != std::errc() || end != index.data() + index.size() || n == currentCategoryIndex) return;
  currentCategoryIndex = n;
  UpdateBookmarks();
  // The page belongs to the category just left, so the new one starts from its first page.
  currentPage = 0;
  TurnToPage();
}

void FarmContestStatisticWindow::UpdateStatisticButtonPress() {
  if (std::function<void()> update = updateStatisticAction) update();
}

// Redraws the list and the player's own row from the model for the current category and page. Call
// it once the model holds the new data.
void FarmContestStatisticWindow::UpdateStatisticElements() {
  FillList();
  FillOwnRow();
}

// Draws the current page using pooled rows. When the model has no rows for the page, n is 0 and
// the existing rows are all hidden.
void FarmContestStatisticWindow::FillList() {
  const std::vector<FarmContestStatisticWindowModel::Row>* rows =
      model ? model->GetPlayersStatisticInPage(currentCategoryIndex, currentPage) : nullptr;
  const std::size_t n = rows ? rows->size() : 0;
  // The player's own row: the device id and the social id, as the server keys the player.
  SocialNetworking* social = SocialNetworking::instance();
  const FarmContestManager* contest = FarmContestManager::instance();
  const std::string own = (contest->statistic ? contest->statistic->UID : std::string()) + ":" +
                          (social && social->platformId ? *social->platformId : std::string());
  for (std::size_t k = 0; k < n; ++k) {
    FarmContestStatisticWindowItem* item = k < playersItems.size() ? playersItems[k].get() : nullptr;
    if (item) {
      item->gameObject()->SetActive(true);
    } else {
      if (!statisticItemGO) break;
      eng::GameObject* go = eng::Instantiate(statisticItemGO, playersGrid ? playersGrid : gameObject());
      go->setName("Row" + std::to_string(k + 1));
      go->SetActive(true);
      item = go->GetComponent<FarmContestStatisticWindowItem>();
      if (!item) item = go->AddComponent<FarmContestStatisticWindowItem>();
      // An empty slot in the pool is refilled in place, so row k stays at index k; otherwise the
      // new row is appended.
      if (k < playersItems.size()) playersItems[k] = item; else playersItems.emplace_back(item);
    }
    const auto& row = (*rows)[k];
    // Rows with an odd index get the stripe. Even ones must be switched off explicitly, because a
    // reused row may still carry a background from the previous page.
    if (k % 2 == 1) {
      item->SetBackSprite(kOddBack);
      item->ActivateBack(true);
    } else {
      item->ActivateBack(false);
    }
    // Comes after the striping so that the player's own mark replaces the stripe on odd rows and
    // also appears on even ones.
    if (row.ID == own) {
      item->SetBackSprite(kOwnBack);
      item->ActivateBack(true);
    }
    // Places in the list count from 0, so playerPlace 0 is shown as "1".
    item->Initialization(std::to_string(row.playerPlace + 1), row.playerName, std::to_string(row.playerPoints));
  }
  for (std::size_t i = playersItems.size(); i-- > n;)
    if (playersItems[i]) playersItems[i]->gameObject()->SetActive(false);
  StartCoroutine(ResetGrid(), "ResetGrid");
}

void FarmContestStatisticWindow::FillOwnRow() {
  const FarmContestStatisticWindowModel::Row* me = model ? model->GetCurrentPlayerStatistic(currentCategoryIndex) : nullptr;
  // With no entry for the player in this category, the row is left as it is.
  if (!me || !currentPlayerItem) return;
  SocialNetworking* social = SocialNetworking::instance();
  const std::string place = std::to_string(me->playerPlace);
  // Without a social network instance the name falls back to "user".
  currentPlayerItem->Initialization(place, social ? social->GetAka() : std::string("user"), std::to_string(me->playerPoints));
  // The cup is hidden when the place is -1.
  ContestShow(playerPlaceCupGO, place != "-1");
}

eng::Routine FarmContestStatisticWindow::ResetGrid() {
  co_await eng::Wait(0.1);
  ContestResetGrid(playersGrid);
}

std::vector<FarmContestStatisticWindowItem*> FarmContestStatisticWindow::ShownRows() const {
  std::vector<FarmContestStatisticWindowItem*> out;
  for (const auto& row : playersItems)
    if (row && row->gameObject()->activeSelf()) out.push_back(row.get());
  return out;
}

// ---- The rewards windows ----

// ---- The rewards window ----

namespace {

// A contest picture "BigSprites/FarmContest/<name>" on TEXTURE, its height H and its own aspect.
bool ContestPicture(eng::ui::Texture* texture, const std::string& name, float h) {
  // Returns true only if the picture was loaded, and callers keep that result to know whether
  // there is something to release. On failure the texture's size is not changed.
  if (!texture || name.empty()) return false;
  const std::string path = std::string(FarmContestMainWindowCategoryItem::kPictures) + name;
  if (!eng::Resources::IsValidPath(path) || !eng::Resources::Exists(path) || !texture->Load(path)) return false;
  const eng::Vec2 native = texture->nativeSize();
  // Keeps the picture's proportions at height h: a 200 by 100 picture with h of 50 becomes 50 *
  // 200 / 100 = 100 wide. A native height of 0 would divide by zero, so the result is then a
  // square of side h.
  texture->SetDimensions(native.y > 0 ? h * native.x / native.y : h, h);
  return true;
}

}  // namespace

void FarmContestRewardCategoryItemRewardItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("outLineSprite", outLineSprite);
  v.Field("goldLableSprite", goldLableSprite);
  v.Field("topLabel", topLabel);
  v.Field("rewardLabel", rewardLabel);
  v.Field("rewardSprite", rewardSprite);
  v.Field("rewardTip", rewardTip);
}

void FarmContestRewardCategoryItemRewardItem::Initialization(const std::string& topLabelText,
                                                             const std::string& rewardLabelText,
                                                             const std::string& rewardSpriteName, bool isGoldenLabel,
                                                             bool isHasReached, int firstRewardSid) {
  ContestShow(outLineSprite, isHasReached);
  // The pulse runs only on a reached tier. It must be switched off explicitly, since the same tile
  // is reused when another category is opened.
  if (auto* pulse = GetComponent<eng::ui::TweenScale>()) pulse->SetEnabled(isHasReached);
  ContestShow(goldLableSprite, isGoldenLabel);
  ContestText(topLabel, topLabelText);
  ContestText(rewardLabel, rewardLabelText);
  LoadSprite(rewardSpriteName);
  // Puts the scale back to normal, because a pulse switched off midway can leave the tile enlarged
  // or shrunk.
  gameObject()->setLocalScale({1, 1, 1});
  eng::GameObject* window = gameObject()->parent() ? gameObject()->parent()->parent() : nullptr;
  if (rewardTip) rewardTip->Initialization(window, firstRewardSid, true, true);
}

// False as well when the tile has no TweenScale at all.
bool FarmContestRewardCategoryItemRewardItem::Pulsing() const {
  const auto* pulse = GetComponent<eng::ui::TweenScale>();
  return pulse && pulse->enabled();
}

void FarmContestRewardCategoryItemRewardItem::LoadSprite(const std::string& spriteName) {
  spriteForLoad = ContestPicture(rewardSprite, spriteName, kPictureHeight);
}

// Releases only what a successful load left behind; clearing the flag makes a second call do
// nothing.
void FarmContestRewardCategoryItemRewardItem::UnloadSprite() {
  if (rewardSprite && spriteForLoad) rewardSprite->Release();
  spriteForLoad = false;
}

void FarmContestRewardsWindow::VisitFields(eng::FieldVisitor& v) {
  FarmContestWindow::VisitFields(v);
  v.Field("title", title);
  v.Field("description", description);
  v.Field("backButtonLabel", backButtonLabel);
  v.Field("statisticButtonLabel", statisticButtonLabel);
  v.Field("categoriesBookmarks", categoriesBookmarks);
  v.Field("rewardItemGO", rewardItemGO);
  v.Field("progressBar", progressBar);
  v.Field("helpButton", helpButton);
  v.Field("statisticButton", statisticButton);
  v.Field("backButton", backButton);
  v.Field("rewardsGrid", rewardsGrid);
}

void FarmContestRewardsWindow::Awake() {
  FarmContestWindow::Awake();
  // This object is the template for the tiles, so it is hidden here and its clones are switched on
  // one by one in Initialization.
  ContestShow(rewardItemGO, false);
  for (std::size_t i = 0; i < categoriesBookmarks.size(); ++i)
    if (eng::ui::Sprite* tab = categoriesBookmarks[i])
      BindClick(tab->gameObject(), [this, i] { OpenCategoryByIndex(std::to_string(i)); });
}

void FarmContestRewardsWindow::Start() {
  ContestText(statisticButtonLabel, Text(kStatisticKey));
  ContestText(backButtonLabel, Text(kBackKey));
}

void FarmContestRewardsWindow::Initialization(const FarmContestRewardsWindowModel& m) {
  currentCategoryIndex = 0;
  model = &m;
  if (isFirstInitialization) {
    Bind(backButton, m.mainWindowOpenAction);
    Bind(helpButton, m.helpButtonAction);
    Bind(statisticButton, m.statisticOpenAction);
    ContestText(title, m.title);
    ContestText(description, m.description);
    for (std::size_t i = 0; i < categoriesBookmarks.size(); ++i) {
      eng::ui::Sprite* tab = categoriesBookmarks[i];
      eng::GameObject* holder = tab ? tab->gameObject()->parent() : nullptr;
      if (holder && holder->childCount() > 0 && i < m.rewardCategories.size())
        ContestText(holder->child(0)->GetComponent<eng::ui::Label>(), m.rewardCategories[i].categoryName);
    }
    // The number of tiles comes from the first category and is fixed on the first call. The other
    // categories reuse the same tiles, so they are expected to have the same number of tiers.
    const std::size_t tiers = m.rewardCategories.empty() ? 0 : m.rewardCategories.front().rewards.size();
    for (std::size_t t = 0; t < tiers && rewardItemGO; ++t) {
      eng::GameObject* go = eng::Instantiate(rewardItemGO, rewardsGrid ? rewardsGrid : gameObject());
      go->SetActive(true);
      if (auto* item = go->GetComponent<FarmContestRewardCategoryItemRewardItem>()) rewardItems.push_back(item);
    }
    ContestResetGrid(rewardsGrid);
    isFirstInitialization = false;
  }
  UpdateBookmarks();
  UpdateRewardItems();
}

// Refills the tiles for the current category. The bar is cleared first, so a category with no
// reached tier, or an index outside the model, shows it empty.
void FarmContestRewardsWindow::UpdateRewardItems() {
  if (progressBar) progressBar->setFillAmount(0);
  if (!model || currentCategoryIndex < 0 || std::size_t(currentCategoryIndex) >= model->rewardCategories.size()) return;
  const auto& tiers = model->rewardCategories[std::size_t(currentCategoryIndex)].rewards;
  for (std::size_t k = 0; k < rewardItems.size(); ++k) {
    const auto tier = tiers.find(static_cast<int>(k));
    if (tier == tiers.end() || !rewardItems[k]) continue;
    const auto& t = tier->second;
    // Each reached tier overwrites the bar, so the highest one decides: tier 0 gives 0, tier 1
    // gives 0.5 and tier 2 gives 1.
    if (t.isHasReached && progressBar) progressBar->setFillAmount(float(k) * 0.5f);
    // The last tile is the one that gets the golden label, whichever category is shown.
    rewardItems[k]->Initialization(t.topLabelText, t.description, t.spriteName, k + 1 == rewardItems.size(),
                                   t.isHasReached, t.firstRewardSid);
  }
}

void FarmContestRewardsWindow::OpenCategoryByIndex(const std::string& index) {
  int i = 0;
  const auto r = std::from_chars(index.data(), index.data() + index.size(), i);
  // Choosing the tab already open returns here, so the tiles and their pictures are not loaded
  // again.
  if (r.ec != std::errc() || i == currentCategoryIndex) return;
  currentCategoryIndex = i;
  UpdateBookmarks();
  UpdateRewardItems();
}

void FarmContestRewardsWindow::UpdateBookmarks() {
  for (std::size_t i = 0; i < categoriesBookmarks.size(); ++i) {
    eng::ui::Sprite* tab = categoriesBookmarks[i];
    if (!tab) continue;
    const bool current = static_cast<int>(i) == currentCategoryIndex;
    tab->setColor(current ? eng::Color::white() : eng::Color{0.85f, 0.85f, 0.85f, 1});
    tab->setDepth(current ? 3 : 2);
  }
}

// ---- The final reward window ----

void FarmContestFinalRewardWindowItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("categoryName", categoryName);
  v.Field("rewardDescription", rewardDescription);
  v.Field("placeInTop", placeInTop);
  v.Field("itemSprite", itemSprite);
  v.Field("shineGO", shineGO);
  v.Field("goldenLableGO", goldenLableGO);
}

void FarmContestFinalRewardWindowItem::Initialization(const std::string& category, const std::string& description,
                                                      const std::string& place, const std::string& rewardSpriteName,
                                                      bool needShine, bool needGoldenLabel) {
  ContestShow(shineGO, needShine);
  ContestShow(goldenLableGO, needGoldenLabel);
  // Toggles the label's parent, so whatever surrounds the place disappears with it when the place
  // is "-1".
  if (placeInTop && placeInTop->gameObject()->parent()) placeInTop->gameObject()->parent()->SetActive(place != "-1");
  ContestText(categoryName, category);
  ContestText(rewardDescription, description);
  ContestText(placeInTop, place);
  LoadSprite(rewardSpriteName);
}

void FarmContestFinalRewardWindowItem::LoadSprite(const std::string& spriteName) {
  // Releases the previous picture before loading the next, since UpdateItemsSprite calls this on
  // tiles that may already hold one.
  UnloadSprite();
  spriteForLoad = ContestPicture(itemSprite, spriteName, kPictureHeight);
}

void FarmContestFinalRewardWindowItem::UnloadSprite() {
  if (itemSprite && spriteForLoad) itemSprite->Release();
  spriteForLoad = false;
}

void FarmContestFinalRewardWindow::VisitFields(eng::FieldVisitor& v) {
  FarmContestWindow::VisitFields(v);
  v.Field("title", title);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("statisticButton", statisticButton);
  v.Field("statisticLabel", statisticLabel);
  v.Field("takeRewardButton", takeRewardButton);
  v.Field("takeRewardLabel", takeRewardLabel);
  v.Field("bSSprite", bSSprite);
  v.Field("rewardItemGO", rewardItemGO);
  v.Field("rewardsGrid", rewardsGrid);
}

void FarmContestFinalRewardWindow::Start() {
  ContestText(takeRewardLabel, Text(kTakeKey));
  ContestText(statisticLabel, Text(FarmContestRewardsWindow::kStatisticKey));
}

void FarmContestFinalRewardWindow::BlockWindow() { eng::log::info("FarmContestFinalRewardWindow is Blocked"); }

// The first call sets the texts and the statistics button and returns, as the pictures are loaded
// when CreateItems builds the tiles. Later calls reload the pictures of existing tiles.
void FarmContestFinalRewardWindow::Initialization(const FarmContestFinalRewardWindowModel& m) {
  model = &m;
  ContestShow(rewardItemGO, false);
  if (isFirstInitialization) {
    Bind(statisticButton, m.statisticOpenAction);
    ContestText(title, m.title);
    ContestText(descriptionLabel, m.description);
    isFirstInitialization = false;
    return;
  }
  UpdateItemsSprite();
}

void FarmContestFinalRewardWindow::UpdateItemsSprite() {
  if (!model) return;
  for (std::size_t k = 0; k < rewardItems.size() && k < model->rewards.size(); ++k)
    if (rewardItems[k]) rewardItems[k]->LoadSprite(model->rewards[k].rewardSpriteName);
}

// Builds one tile per reward and picks the big picture. It needs the model, so Initialization has
// to come first, and it does nothing once tiles exist.
void FarmContestFinalRewardWindow::CreateItems() {
  if (!rewardItems.empty() || !model || !rewardItemGO) return;
  int best = -1, bestPlace = 0;
  for (std::size_t k = 0; k < model->rewards.size(); ++k) {
    const FarmContestFinalRewardWindowModel::Reward& r = model->rewards[k];
    eng::GameObject* go = eng::Instantiate(rewardItemGO, rewardsGrid ? rewardsGrid : gameObject());
    go->SetActive(true);
    if (auto* item = go->GetComponent<FarmContestFinalRewardWindowItem>()) {
      rewardItems.push_back(item);
      item->Initialization(r.categoryName, r.rewardDescription, r.placeInTop, r.rewardSpriteName, r.needShine,
                           r.needGoldenLabel);
    }
    // A reward without a place still gets its tile but takes no part in the search for the best
    // one.
    if (r.placeInTop == "-1") continue;
    int place = 0;
    std::from_chars(r.placeInTop.data(), r.placeInTop.data() + r.placeInTop.size(), place);
    // The lowest place wins, and the strict comparison keeps the earlier reward on a tie. For
    // places "-1", "12" and "4", the first is skipped, 12 is taken, then 4 replaces it, so best is
    // 2 and the picture name ends in 3.
    if (best == -1 || place < bestPlace) {
      best = static_cast<int>(k);
      bestPlace = place;
    }
  }
  // If no reward has a place, best is still -1 and the big picture is left as it was.
  if (best != -1) LoadBSSprite(std::string(kBigPicture) + std::to_string(best + 1));
  ContestResetGrid(rewardsGrid);
}

// Takes the full resource path, unlike ContestPicture, which adds the folder itself.
void FarmContestFinalRewardWindow::LoadBSSprite(const std::string& name) {
  if (!bSSprite) return;
  spriteForLoad = eng::Resources::IsValidPath(name) && eng::Resources::Exists(name) && bSSprite->Load(name);
}

}  // namespace sky
