/*
 * Runs the catcher's screens: the entry window, the information panel, the booster buttons and the
 * play window. The play window drives a room. StartLevel resets the state and starts the clock,
 * catches add points, CheckComplete ends the room through EndLevel, and the panel then offers a
 * retry, a paid continue or the next room. The run's record and the current room belong to
 * CatcherMiniGame and the item counts to Stock, so they are read afresh rather than cached.
 * Initialization must come before play, since it copies the asset that the boosters, lives and
 * prices are taken from.
 */
#include "minigames/catcher_windows.h"

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "core/lang.h"
#include "core/sound_manager.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "minigames/catcher_field.h"
#include "minigames/catcher_mini_game.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "progression/helper.h"
#include "stock/stock.h"
#include "ui/click_tip_on_collider.h"

namespace sky {
using namespace window_services;

namespace {

// Replaces the click actions of the button on GO with FN.
void SetCatcherAction(eng::GameObject* go, std::function<void()> fn) {
  // A null object is ignored, so callers can pass a field the prefab leaves empty. An object
  // without a Button gets one here, and an empty FN leaves a button that does nothing.
  if (!go) return;
  auto* button = go->GetComponent<eng::ui::Button>();
  if (!button) button = go->AddComponent<eng::ui::Button>();
  // The old actions go first because the windows call this again at each initialization or panel
  // state. Without the clear, one click would run the earlier actions as well as the new one.
  button->onClick.Clear();
  button->onClick.Add([fn = std::move(fn)] {
    if (fn) fn();
  });
}

// Writes the look to both the button's normal sprite and the sprite now shown, so that the two
// agree. Only the picture changes: a button with the shut look still takes clicks unless it is
// disabled separately.
void SetCatcherLook(eng::GameObject* go, const char* look) {
  if (!go) return;
  if (auto* button = go->GetComponent<eng::ui::Button>()) button->normalSprite = look;
  if (auto* sprite = go->GetComponent<eng::ui::Sprite>()) sprite->setSpriteName(look);
}

// Sets the position relative to the parent and puts z back to 0.
void PlaceCatcherLabel(eng::ui::Label* label, float x, float y) {
  if (label) label->gameObject()->setLocalPosition({x, y, 0});
}

// The count held in stock. Without a stock the answer is 0, which callers treat as owning none of
// the item.
int CatcherHeld(int sid) {
  const Stock* stock = Stock::instance();
  return stock ? stock->GetMaterialCount(sid) : 0;
}

// The localised "title" of an item's configuration entry.
std::string CatcherItemTitle(int sid) {
  // Looks up storage / SID / "title" and passes the value found through Text. A missing table or
  // entry gives an empty string, so the reward is shown without a name.
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::value* t = storage ? eng::json::path(*storage, {std::to_string(sid), "title"}) : nullptr;
  return t ? Text(eng::json::asString(*t)) : std::string();
}

// Builds a picture name from PREFIX and the current room's order, so order 3 gives PREFIX followed
// by "3". With no manager or no current room it falls back to 1, and there is still a name to
// load.
std::string RoomPicture(const char* prefix) {
  const CatcherMiniGame* game = CatcherMiniGame::instance();
  const CatcherRoomData* room = game ? game->GetCurrentRoom() : nullptr;
  return std::string(prefix) + std::to_string(room ? room->order : 1);
}

}  // namespace

// ---- the entry window ----

void CatcherMiniGameEnterWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("needMaterialSprite", needMaterialSprite);
  v.Field("startButtonLabel", startButtonLabel);
  v.Field("bSView", bSView);
  v.Field("backView", backView);
  v.Field("titleSprite", titleSprite);
  v.Field("startButton", startButton);
  v.Field("ticketGO", ticketGO);
  v.Field("shopButton", shopButton);
  v.Field("helpButton", helpButton);
  v.Field("ticketBuyButton", ticketBuyButton);
  v.Field("closeButton", closeButton);
  v.Field("ticketCountLabel", ticketCountLabel);
  v.Field("ticketCountSprite", ticketCountSprite);
  v.Field("ticketPriceLabel", ticketPriceLabel);
  v.Field("ticketNeedCountLabel", ticketNeedCountLabel);
  v.Field("noTicketsShine", noTicketsShine);
}

// Wired here and not in Initialization, because the close action is the same however often the
// window is set up.
void CatcherMiniGameEnterWindow::Awake() { production_ui::OnButton(closeButton, [this] { CloseWindow(); }); }

// Subscribes to stock changes so that a ticket bought while the window is open updates the counter
// and the start button at once. The handler captures this, so the subscription must not outlive
// the window; OnDestroy removes it by its token.
void CatcherMiniGameEnterWindow::Start() {
  stockToken_ = Stock::OnUpdate().Add([this] { UpdateState(); });
  production_ui::SetText(startButtonLabel, Text(kStartText));
}

void CatcherMiniGameEnterWindow::OnDestroy() {
  // A token of 0 means Start has not subscribed, and then there is nothing to remove.
  if (stockToken_) Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
}

// Fills the window for one ticket item and wires the four buttons to the caller's actions. The
// ticket's id and needed count are stored first because UpdateState reads them, and spriteForLoad
// is set before LoadPictures for the same reason. It can be called again: the actions are
// replaced, not added.
void CatcherMiniGameEnterWindow::Initialization(const std::string& bSSpriteName, int needSid, int needCount,
                                                std::function<void()> startButtonCall,
                                                std::function<void()> shopButtonCall,
                                                std::function<void()> helpButtonCall,
                                                std::function<void()> ticketButtonCall) {
  ticketSid = needSid;
  ticketNeedCount = needCount;
  const std::string sid = std::to_string(needSid);
  production_ui::ShowItem(needMaterialSprite, sid, 44, 44);
  production_ui::ShowItem(ticketCountSprite, sid, 90, 90);
  SetCatcherAction(startButton, std::move(startButtonCall));
  SetCatcherAction(shopButton, std::move(shopButtonCall));
  SetCatcherAction(helpButton, std::move(helpButtonCall));
  SetCatcherAction(ticketBuyButton, std::move(ticketButtonCall));
  // The price is the entry "5" under the ticket's "price", the same id as CatcherMiniGame::kGems.
  // If the configuration has no such entry the label is left empty.
  std::string price;
  if (const boost::json::value* storage = App::GetJsonData("storage"))
    if (const boost::json::value* p = eng::json::path(*storage, {sid, "price", "5"})) price = eng::json::asString(*p);
  production_ui::SetText(ticketPriceLabel, price);
  UpdateState();
  spriteForLoad = kBigSprites + bSSpriteName;
  LoadPictures();
  if (titleSprite) titleSprite->setSpriteName(Lang::GetCurrLanguage() == "ru" ? "StartTitleRus" : "StartTitleEng");
}

// Redraws what depends on the record and the stock. Initialization calls it once, and every stock
// update calls it again.
void CatcherMiniGameEnterWindow::UpdateState() {
  const CatcherMiniGame* game = CatcherMiniGame::instance();
  // canEnter of 1 means a run is already open. No ticket is needed then, so the start button looks
  // open whatever the stock holds.
  const bool runOpen = game && game->GetSaveData().canEnter == 1;
  const int held = CatcherHeld(ticketSid);
  if (runOpen) {
    SetCatcherLook(startButton, kOpenLook);
    production_ui::SetShown(ticketNeedCountLabel, false);
    PlaceCatcherLabel(startButtonLabel, 0, 12);
  } else {
    // With no open run the needed count is shown and the start text moves left to -34 to make room
    // for it. With 1 ticket needed, holding 0 gives the shut look and holding 1 the open one.
    production_ui::SetShown(ticketNeedCountLabel, true);
    PlaceCatcherLabel(startButtonLabel, -34, 12);
    SetCatcherLook(startButton, held < ticketNeedCount ? kShutLook : kOpenLook);
  }
  production_ui::SetText(ticketCountLabel, std::to_string(held));
  // The shine depends on holding no ticket at all, not on the needed count. With 2 needed and 1
  // held, the button looks shut but the shine stays off.
  production_ui::SetShown(noTicketsShine, held < 1);
}

// Loads the current room's background and the picture chosen in Initialization. A failed load is
// only logged, so the window still opens, without that picture.
void CatcherMiniGameEnterWindow::LoadPictures() {
  backSpriteForLoad = RoomPicture(kRoomPicture);
  if (backView && !backView->Load(backSpriteForLoad))
    eng::log::error("CatcherMiniGameEnterWindow: no picture " + backSpriteForLoad);
  if (bSView && !bSView->Load(spriteForLoad)) eng::log::error("CatcherMiniGameEnterWindow: no picture " + spriteForLoad);
}

void CatcherMiniGameEnterWindow::TicketSearch() { Helper::ItemDoubleHelp(std::to_string(ticketSid)); }

void CatcherMiniGameEnterWindow::CloseWindow() { Window::CloseWindow(); }

void CatcherMiniGameEnterWindow::OnShown() {
  SwitchCamera(true);
  PlaySound(kOpenSound);
  Window::OnShown();
  AddToOpenWindows();
}

void CatcherMiniGameEnterWindow::OnHidden() {
  // The pictures are held only while the window is shown. Initialization loads them again, so it
  // has to run before the window is next opened.
  if (backView) backView->Release();
  if (bSView) bSView->Release();
  Window::OnHidden();
}

// ---- the information panel ----

void CatcherWindowInfoModule::VisitFields(eng::FieldVisitor& v) {
  v.Field("title", title);
  v.Field("description", description);
  v.Field("timeLabel", timeLabel);
  v.Field("timeLabelDescription", timeLabelDescription);
  v.Field("pointsLabel", pointsLabel);
  v.Field("pointsLabelDescription", pointsLabelDescription);
  v.Field("pointsLabelDescriptionAfterPoints", pointsLabelDescriptionAfterPoints);
  v.Field("buyContinueLabel", buyContinueLabel);
  v.Field("startButtonLabel", startButtonLabel);
  v.Field("startLevelButton", startLevelButton);
  v.Field("closeButton", closeButton);
  v.Field("openShopButton", openShopButton);
  v.Field("timeAndPointsGO", timeAndPointsGO);
  v.Field("rewardGO", rewardGO);
  v.Field("buyContinueGO", buyContinueGO);
  v.Field("rewardTemplate", rewardTemplate);
  v.Field("rewardGrid", rewardGrid);
  v.Field("pumpkins", pumpkins);
}

// These captions are the same in all states, so they are set once and the state setters leave them
// alone.
void CatcherWindowInfoModule::Start() {
  production_ui::SetText(timeLabelDescription, Text(kTimeCaption));
  production_ui::SetText(pointsLabelDescription, Text(kPointsCaption));
  production_ui::SetText(pointsLabelDescriptionAfterPoints, Text(kAfterPoints));
}

// Hiding the panel destroys the reward entries, so they do not reappear when it is next opened in
// another state.
void CatcherWindowInfoModule::OnDisable() { ClearRewards(); }

void CatcherWindowInfoModule::SetButtonActions(std::function<void()> openShopCall,
                                               std::function<void()> returnToEnterWindowCall) {
  // Only the first call has effect; later actions are dropped. An action that may change must
  // therefore look up its target when clicked, as the play window's shop action does.
  if (isInitialize) return;
  isInitialize = true;
  SetCatcherAction(closeButton, std::move(returnToEnterWindowCall));
  SetCatcherAction(openShopButton, std::move(openShopCall));
}

// Puts the panel's groups into the base layout for STATE. The state setters call it first and
// adjust afterwards, since it would undo their changes.
void CatcherWindowInfoModule::ShowState(WindowState state) {
  currentState = state;
  production_ui::SetShown(timeAndPointsGO, state != WindowState::reward);
  production_ui::SetShown(rewardGO, state == WindowState::reward);
  production_ui::SetShown(buyContinueGO, state == WindowState::fail);
  // Shown again for each state, because SetFailState may have hidden it when the gems did not
  // cover a continue.
  production_ui::SetShown(startLevelButton, true);
  const char* face = state == WindowState::fail ? "PumpkinSad" : "PumpkinSmile";
  // Sprite names count from 1, so the first slot gets "PumpkinSad1" or "PumpkinSmile1". An empty
  // slot is skipped but keeps its number, and the later ones do not shift.
  for (std::size_t i = 0; i < pumpkins.size(); ++i)
    if (pumpkins[i]) pumpkins[i]->setSpriteName(face + std::to_string(i + 1));
}

// Sets the text, position and action of the main button together. LABELX is 0 for a centred text;
// the paid continue shifts it to leave room for the cost.
void CatcherWindowInfoModule::SetStartAction(const std::string& startButtonText, float labelX,
                                             std::function<void()> startLevelCall) {
  production_ui::SetText(startButtonLabel, startButtonText);
  PlaceCatcherLabel(startButtonLabel, labelX, kLabelHeight);
  SetCatcherAction(startLevelButton, std::move(startLevelCall));
}

// The panel before a room: time limit, points to reach and a button that runs STARTLEVELCALL.
// Called for the first room and again after a won room that has a successor.
void CatcherWindowInfoModule::SetStartState(const std::string& titleText, const std::string& descriptionText,
                                            int leftTime, int needPoints, const std::string& startButtonText,
                                            std::function<void()> startLevelCall) {
  ShowState(WindowState::start);
  production_ui::SetText(title, titleText);
  production_ui::SetText(description, descriptionText);
  production_ui::SetText(timeLabel, TimeConverter::timeToCuts(leftTime));
  production_ui::SetText(pointsLabel, std::to_string(needPoints));
  SetStartAction(startButtonText, 0, std::move(startLevelCall));
}

// The panel after a lost room. ENOUGHFORCONTINUE says that a life is left, and the button is then
// a plain retry without a price. STARTLEVELCALL must match that choice, as the panel does not
// check which action it was given.
void CatcherWindowInfoModule::SetFailState(const std::string& titleText, const std::string& descriptionText,
                                           int leftTime, int needPoints, const std::string& startButtonText,
                                           std::function<void()> startLevelCall, bool enoughForContinue,
                                           int continueCost) {
  ShowState(WindowState::fail);
  production_ui::SetText(title, titleText);
  production_ui::SetText(description, descriptionText);
  production_ui::SetText(timeLabel, TimeConverter::timeToString(leftTime));
  production_ui::SetText(pointsLabel, std::to_string(needPoints));
  float x = 0;
  if (enoughForContinue) {
    production_ui::SetShown(buyContinueGO, false);
  } else {
    // Without a life the continue costs gems, and the button is shown only if they cover it. At a
    // cost of 20, holding 15 hides the button and holding 20 shows it.
    production_ui::SetShown(startLevelButton, CatcherHeld(CatcherMiniGame::kGems) >= continueCost);
    production_ui::SetText(buyContinueLabel, std::to_string(continueCost));
    x = kContinueLabelX;
  }
  SetStartAction(startButtonText, x, std::move(startLevelCall));
}

// The panel after a won room, with one entry for each pair of item id and count, in the order
// given. An empty list leaves the grid empty but still shows the panel.
void CatcherWindowInfoModule::SetRewardState(const std::string& titleText, const std::string& descriptionText,
                                             const std::string& startButtonText,
                                             const std::vector<std::pair<int, int>>& rewardsAndSid,
                                             std::function<void()> startLevelCall) {
  ShowState(WindowState::reward);
  production_ui::SetText(title, titleText);
  production_ui::SetText(description, descriptionText);
  SetStartAction(startButtonText, 0, std::move(startLevelCall));
  // Entries of an earlier reward go first, otherwise the grid would show both sets.
  ClearRewards();
  for (const auto& [sid, count] : rewardsAndSid) {
    if (!rewardTemplate || !rewardGrid) break;
    eng::GameObject* entry = eng::Instantiate(rewardTemplate, rewardGrid);
    entry->setName("Reward" + std::to_string(sid));
    entry->SetActive(true);
    // Recorded before the child check below, so that an entry with an incomplete template is still
    // destroyed by ClearRewards.
    rewardObjects.push_back(entry);
    const auto& parts = entry->children();
    // The template's children are read by position: title, picture, count. Reordering them in the
    // prefab would put the values in the wrong places.
    if (parts.size() < 3) continue;
    production_ui::SetText(parts[0]->GetComponent<eng::ui::Label>(), CatcherItemTitle(sid));
    production_ui::ShowItemByHeight(parts[1]->GetComponent<eng::ui::Sprite>(), std::to_string(sid), kRewardHeight);
    production_ui::SetText(parts[2]->GetComponent<eng::ui::Label>(), std::to_string(count));
  }
  // The grid is laid out once after the loop, kGridDelay later, and not for each entry. It is
  // looked up when the call runs.
  Invoke("RepositionRewards", kGridDelay, [this] {
    if (auto* g = rewardGrid ? rewardGrid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
  });
}

void CatcherWindowInfoModule::ClearRewards() {
  // The list is emptied along with the objects, so a second call, as from OnDisable after a new
  // reward, destroys nothing twice.
  for (eng::GameObject* go : rewardObjects) eng::Destroy(go);
  rewardObjects.clear();
}

// ---- a booster button ----

void CatcherMiniGameBooster::VisitFields(eng::FieldVisitor& v) {
  v.Field("itemSprite", itemSprite);
  v.Field("buyCostLabel", buyCostLabel);
  v.Field("useLabel", useLabel);
  v.Field("countInStock", countInStock);
  v.Field("progressBar", progressBar);
  v.Field("buyUseButton", buyUseButton);
  v.Field("tip", tip);
}

void CatcherMiniGameBooster::Awake() { production_ui::OnButton(buyUseButton, [this] { ActivateButtonPress(); }); }

void CatcherMiniGameBooster::Start() {
  production_ui::SetText(useLabel, Text(kUseText));
  // The pause event is shared by the whole game, so each booster listens for itself. OnDestroy
  // must remove the handler, which captures this.
  pauseToken_ = CatcherMiniGameWindow::OnGamePause().Add([this](bool p) { SetPause(p); });
}

void CatcherMiniGameBooster::OnDestroy() { CatcherMiniGameWindow::OnGamePause().Remove(pauseToken_); }

// Binds a freshly made button to its item. ACTIVATE is called with true on a press and with false
// when the time runs out; the play window does the buying and applies the effect there. The id and
// cost are stored before UpdateCount, which reads both.
void CatcherMiniGameBooster::SetParams(int boosterSid, int cost,
                                       std::function<void(CatcherMiniGameBooster*, bool)> activate) {
  sid = boosterSid;
  buyCost = cost;
  activateDeactivate = std::move(activate);
  production_ui::ShowItem(itemSprite, std::to_string(sid), 80, 80);
  production_ui::SetText(buyCostLabel, std::to_string(cost));
  if (tip) tip->Initialization(CallingWindow(), sid, true, false);
  if (progressBar) progressBar->setFillAmount(0);
  UpdateCount();
}

// Climbs at most three parents, stopping early at the root, to find the object the tip is given as
// its window. The result depends on how deep the grid lies in the prefab.
eng::GameObject* CatcherMiniGameBooster::CallingWindow() const {
  eng::GameObject* go = gameObject();
  for (int i = 0; i < 3 && go && go->parent(); ++i) go = go->parent();
  return go;
}

// Shows either the count held or the price. With 2 held it shows "x2" and the use text. With 0
// held it shows the price, unless the booster is running.
void CatcherMiniGameBooster::UpdateCount() {
  const int held = CatcherHeld(sid);
  eng::GameObject* costGroup = buyCostLabel ? buyCostLabel->gameObject()->parent() : nullptr;
  production_ui::SetShown(costGroup, held < 1 && !isActive);
  production_ui::SetShown(useLabel, held >= 1);
  production_ui::SetShown(countInStock, held >= 1);
  production_ui::SetText(countInStock, "x" + std::to_string(held));
  // Shut means the item is neither held nor affordable. With 0 held and a cost of 5, 4 gems shut
  // the button and 5 open it. Here the button is also disabled, so the look and the click agree.
  const bool shut = held < 1 && CatcherHeld(CatcherMiniGame::kGems) < buyCost;
  SetCatcherLook(buyUseButton, shut ? kShutLook : kOpenLook);
  if (auto* b = buyUseButton ? buyUseButton->GetComponent<eng::ui::Button>() : nullptr) b->setIsEnabled(!shut);
}

// The press only asks the window. Activate is called back from there once the item has been taken,
// so a refused purchase starts nothing.
void CatcherMiniGameBooster::ActivateButtonPress() {
  if (activateDeactivate) activateDeactivate(this, true);
}

// Starts the countdown of an effect that is already in force. Both times get the same value, so
// the bar starts from full.
void CatcherMiniGameBooster::Activate(float time) {
  useTime = leftTime = time;
  isActive = true;
  eng::GameObject* costGroup = buyCostLabel ? buyCostLabel->gameObject()->parent() : nullptr;
  production_ui::SetShown(costGroup, false);
  // The old countdown is stopped first, since two running together would use up the time twice as
  // fast.
  StopCoroutine("Tick");
  StartCoroutine(Tick(), "Tick");
}

// Counts down frame by frame and skips the subtraction while paused. The bar shows the share left:
// 4 seconds of 10 give 0.4, and a last frame that overshoots is held at 0.
eng::Routine CatcherMiniGameBooster::Tick() {
  while (isActive) {
    if (!isPause) {
      leftTime -= eng::Time::deltaTime();
      if (progressBar && useTime > 0) progressBar->setFillAmount(std::max(0.f, leftTime / useTime));
    }
    // Tested on the first pass as well, so a booster with a time of 0 is taken off without waiting
    // for a frame.
    if (leftTime <= 0) {
      DeactivateNow();
      co_return;
    }
    co_await eng::NextFrame();
  }
}

// Ends the booster early or at its time. EndLevel and CloseWindow call it so that no effect
// outlasts the room.
void CatcherMiniGameBooster::DeactivateNow() {
  leftTime = 0;
  if (progressBar && useTime != 0) progressBar->setFillAmount(0);
  // The flag is cleared before the callback and its old value kept, so the effect is taken off
  // exactly once. A call on an idle booster only refreshes its display.
  const bool was = isActive;
  isActive = false;
  StopCoroutine("Tick");
  if (was && activateDeactivate) activateDeactivate(this, false);
  UpdateCount();
}

// ---- the play window ----

eng::Event<bool>& CatcherMiniGameWindow::OnGamePause() {
  // One event for all windows and boosters, made at the first use. It outlives them all, so each
  // subscriber has to remove its own handler.
  static eng::Event<bool> event;
  return event;
}

void CatcherMiniGameWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("infoWindow", infoWindow);
  v.Field("gamePlayObjectsParent", gamePlayObjectsParent);
  v.Field("closeButtonGO", closeButtonGO);
  v.Field("quitPanelGO", quitPanelGO);
  v.Field("liveSprite", liveSprite);
  v.Field("bSView", bSView);
  v.Field("liveCountLabel", liveCountLabel);
  v.Field("title", title);
  v.Field("pauseButtonSprite", pauseButtonSprite);
  v.Field("startTitleLocale", startTitleLocale);
  v.Field("startButtonLocale", startButtonLocale);
  v.Field("startDescriptionLocale", startDescriptionLocale);
  v.Field("failTitleLocale", failTitleLocale);
  v.Field("failButtonButtonLocale", failButtonButtonLocale);
  v.Field("failDescriptionLocale", failDescriptionLocale);
  v.Field("rewardTitleLocale", rewardTitleLocale);
  v.Field("rewardButtonLocale", rewardButtonLocale);
  v.Field("rewardDescriptionLocale", rewardDescriptionLocale);
  v.Field("visualManager", visualManager);
  v.Field("spawner", spawner);
  v.Field("controller", controller);
  v.Field("boosterTemplate", boosterTemplate);
  v.Field("boosterGrid", boosterGrid);
  v.Field("controlButtons", controlButtons);
  v.Field("quitPanelDescription", quitPanelDescription);
  v.Field("quitButtonLabel", quitButtonLabel);
  v.Field("cancelButtonLabel", cancelButtonLabel);
  v.Field("quitLiveSprite", quitLiveSprite);
  v.Field("quitButton", quitButton);
  v.Field("cancelButton", cancelButton);
  v.Field("timeLabel", timeLabel);
  v.Field("timeLabelDescription", timeLabelDescription);
  v.Field("pointsLabel", pointsLabel);
  v.Field("pointsLabelDescription", pointsLabelDescription);
  v.Field("pauseButton", pauseButton);
  v.Field("resumeWaitTime", resumeWaitTime);
}

void CatcherMiniGameWindow::Start() {
  // The catch event is shared by all falling objects, so one subscription covers every object of
  // the room. The handler captures this and is removed in OnDestroy.
  catchToken_ = CatcherMiniGameFallingObject::OnCatch().Add([this](CatcherMiniGameFallingObject* f) { CatchSomeObject(f); });
  production_ui::SetText(timeLabelDescription, Text(kTimeCaption));
  production_ui::SetText(pointsLabelDescription, Text(kPointsCaption));
  production_ui::SetText(quitPanelDescription, Text(kQuitText));
  production_ui::SetText(cancelButtonLabel, Text(kCancelText));
  production_ui::SetText(quitButtonLabel, Text(kQuitButtonText));
  production_ui::OnButton(pauseButton, [this] { PauseButtonPress(); });
  production_ui::OnButton(closeButtonGO, [this] { GoToEnterWindow(); });
}

void CatcherMiniGameWindow::OnDestroy() { CatcherMiniGameFallingObject::OnCatch().Remove(catchToken_); }

// Prepares the window for a run and shows the start panel; nothing falls until StartLevel. The
// asset is copied into data before the lives, boosters and panel are set up, because they read it
// from there.
void CatcherMiniGameWindow::Initialization(const CatcherDataAsset& asset, std::function<void()> shopCall) {
  isPlayNow = false;
  if (controller) controller->Deactivate();
  if (pauseButtonSprite) {
    pauseButtonSprite->setSpriteName(kPauseSprite);
    pauseButtonSprite->gameObject()->setLocalScale({1, 1, 1});
  }
  data = asset;
  openShopCall = std::move(shopCall);
  production_ui::ShowItem(liveSprite, std::to_string(data.liveSid), 60, 60);
  production_ui::SetShown(infoWindow ? infoWindow->gameObject() : nullptr, true);
  production_ui::SetShown(gamePlayObjectsParent, false);
  if (infoWindow && !buttonsWired_) {
    buttonsWired_ = true;
    // The panel accepts its actions only once, so the shop action reads openShopCall when clicked.
    // A later Initialization can thus replace the shop call without wiring the button again.
    infoWindow->SetButtonActions([this] { if (openShopCall) openShopCall(); }, [this] { GoToEnterWindow(); });
  }
  InfoWindowSetStartState();
  ShowLiveCount();
  CreateBoosters();
  // LoadRoomPicture does nothing unless this flag is set, and OnHidden may have released the
  // picture since the last run.
  needChangeBS = true;
  LoadRoomPicture();
  production_ui::SetShown(closeButtonGO, false);
  if (!quitPanlInitialize) {
    quitPanlInitialize = true;
    production_ui::ShowItem(quitLiveSprite, std::to_string(data.liveSid), 60, 60);
    // The confirm button leaves directly. Going through GoToEnterWindow would only open this panel
    // again while a room is being played.
    SetCatcherAction(quitButton, [this] { ReturnToEnterWindw(); });
    SetCatcherAction(cancelButton, [this] { CloseQuitPanel(); });
  }
  production_ui::SetShown(quitPanelGO, false);
}

// Makes one button for each booster of the asset, clearing the earlier ones first so that repeated
// initialization does not double them.
void CatcherMiniGameWindow::CreateBoosters() {
  ClearBoosters();
  for (const CatcherBoosterData& b : data.boosters) {
    if (!boosterTemplate || !boosterGrid) break;
    eng::GameObject* go = eng::Instantiate(boosterTemplate, boosterGrid);
    go->setName("Booster" + std::to_string(b.sid));
    go->SetActive(true);
    auto* button = go->GetComponent<CatcherMiniGameBooster>();
    if (!button) continue;
    button->SetParams(b.sid, b.price, [this](CatcherMiniGameBooster* booster, bool on) { BuyOrUseBooster(booster, on); });
    boosters.push_back(button);
  }
  Invoke("RepositionBoosters", kGridDelay, [this] {
    if (auto* g = boosterGrid ? boosterGrid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
  });
}

// Destroying the buttons also ends their pause subscriptions, through their OnDestroy. The list is
// cleared so that no pointer to a destroyed button is left for EndLevel or CloseWindow.
void CatcherMiniGameWindow::ClearBoosters() {
  for (CatcherMiniGameBooster* b : boosters) eng::Destroy(b->gameObject());
  boosters.clear();
}

// Starts the manager's current room from zero, whether it is a first try, a retry or a paid
// continue. With no current room it returns before changing anything, and the panel stays as it
// was.
void CatcherMiniGameWindow::StartLevel() {
  CatcherMiniGame* game = CatcherMiniGame::instance();
  const CatcherRoomData* room = game ? game->GetCurrentRoom() : nullptr;
  if (!room) return;
  if (controller) controller->ResetPosition();
  LoadRoomPicture();
  production_ui::SetShown(infoWindow ? infoWindow->gameObject() : nullptr, false);
  production_ui::SetShown(gamePlayObjectsParent, true);
  timerAlarm = false;
  if (timeLabel) {
    timeLabel->setColor({0.53f, 0.22f, 0});
    timeLabel->gameObject()->setLocalScale({1, 1, 1});
  }
  isPause = false;
  isPlayNow = true;
  game->isPauseGame = false;
  curPoints = 0;
  isFreezTime = false;
  leftTime = room->roomTime;
  if (spawner) {
    // The items are copied by value, so the spawner is handed its own list and not pointers into
    // the asset.
    std::vector<CatcherFallingObjectData> items;
    for (const CatcherFallingObjectData* f : game->GetAllFallingObjectsByLevel())
      if (f) items.push_back(*f);
    spawner->Initialization(room->goodFalingObjectsProcent, items);
  }
  if (controller) controller->Activete();
  production_ui::SetText(pointsLabel, "0/" + std::to_string(room->needPointsCount));
  production_ui::SetText(title, Text(kPlayTitle) + " " + std::to_string(room->order));
  // Any earlier clock is stopped, otherwise two would each take a second off leftTime.
  StopCoroutine("Tick");
  StartCoroutine(Tick(), "Tick");
  // Clears presses left from the previous room, so that the basket does not start out moving.
  for (CatcherControlButton* b : controlButtons)
    if (b) b->pressed = false;
}

void CatcherMiniGameWindow::ShowTime() { production_ui::SetText(timeLabel, TimeConverter::timeToCuts(leftTime)); }

// The room's clock, one pass a second. The first pass takes a second off before any wait, so a
// room of 30 first shows 29. While paused or frozen the passes go on but leftTime stands still.
eng::Routine CatcherMiniGameWindow::Tick() {
  while (leftTime > 0) {
    if (!isFreezTime && !isPause) --leftTime;
    // The flag lets the colour change and the sound happen once for each room, at the first pass
    // with kRedFrom seconds or fewer left.
    if (leftTime <= kRedFrom && !timerAlarm) {
      timerAlarm = true;
      if (timeLabel) timeLabel->setColor({1, 0.14f, 0.14f});
      PlaySound(kTimerSound);
    }
    ShowTime();
    CheckComplete();
    // CheckComplete may have ended the room through EndLevel. Leaving here keeps the clock from
    // waiting for another pass.
    if (!isPlayNow) co_return;
    co_await eng::Wait(1);
  }
}

void CatcherMiniGameWindow::Update() {
  // The pulses of the red timer and of the paused game's button.
  const float pulse = 1 + 0.08f * std::sin(static_cast<float>(eng::Time::time()) * 6);
  // The scale swings between 0.92 and 1.08, about once a second, and is set back to 1 as soon as
  // the alarm is off.
  if (timeLabel) timeLabel->gameObject()->setLocalScale(timerAlarm ? eng::Vec3{pulse, pulse, 1} : eng::Vec3{1, 1, 1});
  if (pauseButtonSprite)
    pauseButtonSprite->gameObject()->setLocalScale(isPause && isPlayNow ? eng::Vec3{pulse, pulse, 1} : eng::Vec3{1, 1, 1});
}

// Ends the room when the time is up or the points are reached. Both the clock and each catch call
// it; the isPlayNow test keeps the second of them from ending the room again.
void CatcherMiniGameWindow::CheckComplete() {
  const CatcherMiniGame* game = CatcherMiniGame::instance();
  const CatcherRoomData* room = game ? game->GetCurrentRoom() : nullptr;
  if (!isPlayNow || !room) return;
  if (leftTime <= 0 || curPoints >= room->needPointsCount) EndLevel();
}

// Scores a caught object by finding its id among the current room's objects. Catches outside play
// are ignored, and an id the room does not drop is logged and scores nothing.
void CatcherMiniGameWindow::CatchSomeObject(CatcherMiniGameFallingObject* fallingObject) {
  if (!isPlayNow || !fallingObject) return;
  const CatcherMiniGame* game = CatcherMiniGame::instance();
  const CatcherFallingObjectData* found = nullptr;
  if (game)
    for (const CatcherFallingObjectData* f : game->GetAllFallingObjectsByLevel())
      if (f && f->sid == fallingObject->sid) {
        found = f;
        break;
      }
  if (!found) {
    eng::log::error("CatcherMiniGameWindow: caught " + std::to_string(fallingObject->sid) + ", which this room does not drop");
    return;
  }
  if (visualManager && controller)
    visualManager->CatchSomethingVisualText(gameObject(), controller->gameObject()->localPosition(), found->pointsCount);
  UpdatePoints(found->pointsCount);
  // Tested right after the points change, so the winning catch ends the room at once and not at
  // the next second.
  CheckComplete();
}

void CatcherMiniGameWindow::UpdatePoints(int pointsCount) {
  // Points may be negative but the total stops at 0: 3 points and a catch of -5 give 0, not -2.
  // There is no upper limit, so 48 and a catch of 5 show "53/50".
  curPoints = std::max(0, curPoints + pointsCount);
  const CatcherMiniGame* game = CatcherMiniGame::instance();
  const CatcherRoomData* room = game ? game->GetCurrentRoom() : nullptr;
  production_ui::SetText(pointsLabel, std::to_string(curPoints) + "/" + std::to_string(room ? room->needPointsCount : 0));
}

// Stops play, settles the room with the manager and shows the result. Success depends on the
// points alone, so reaching the goal in the last second still wins.
void CatcherMiniGameWindow::EndLevel() {
  CatcherMiniGame* game = CatcherMiniGame::instance();
  const CatcherRoomData* roomNow = game ? game->GetCurrentRoom() : nullptr;
  if (!game || !roomNow) return;
  // A copy, because the limits are shown after CompleteLevel, which may change the record that the
  // current room is looked up from.
  const CatcherRoomData room = *roomNow;
  isPlayNow = false;
  timerAlarm = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->StopPlaying(kTimerSound);
  // Each running booster is ended here, which calls BuyOrUseBooster with false and restores the
  // spawner, the clock and the speed for the next room.
  for (CatcherMiniGameBooster* b : boosters)
    if (b->isActive) b->DeactivateNow();
  StopCoroutine("Tick");
  if (controller) controller->Deactivate();
  if (spawner) spawner->StopSpawn();
  const bool success = curPoints >= room.needPointsCount;
  // Kept from before CompleteLevel, so that StartByRubies can put the run back into the room just
  // lost.
  currentRoomTemp = game->GetSaveData().openRoom;
  const auto reward = game->CompleteLevel(success);
  ShowLiveCount();
  production_ui::SetShown(infoWindow ? infoWindow->gameObject() : nullptr, true);
  production_ui::SetShown(gamePlayObjectsParent, false);
  if (!infoWindow) return;
  if (!success) {
    // Read after CompleteLevel, so it reflects any life taken there. With at least 1 left the
    // button restarts the room; with 0 it buys the continue.
    const int lives = CatcherHeld(data.liveSid);
    std::function<void()> next = lives >= 1 ? std::function<void()>([this] { StartLevel(); })
                                            : std::function<void()>([this] { StartByRubies(); });
    infoWindow->SetFailState(Text(failTitleLocale), Text(failDescriptionLocale), room.roomTime, room.needPointsCount,
                             Text(failButtonButtonLocale), std::move(next), lives > 0, data.continueCost);
    PlaySound(kLoseSound);
    return;
  }
  // The room may have changed, so the next StartLevel loads its picture. After a loss the flag
  // stays unset and the picture is kept.
  needChangeBS = true;
  std::function<void()> next;
  // Read after CompleteLevel: a value other than 0 is the room to play next, and 0 means there is
  // none, so the button leads back to the entry window.
  if (game->GetSaveData().openRoom != 0)
    next = [this] { InfoWindowSetStartState(); };
  else
    next = [this] { GoToEnterWindow(); };
  infoWindow->SetRewardState(Text(rewardTitleLocale), Text(rewardDescriptionLocale), Text(rewardButtonLocale), reward,
                             std::move(next));
  PlaySound(kWinSound);
}

void CatcherMiniGameWindow::StartByRubies() {
  CatcherMiniGame* game = CatcherMiniGame::instance();
  Stock* stock = Stock::instance();
  // The button shows only while the gems cover it; a stock that changed since pays nothing.
  if (!game || !stock || stock->GetMaterialCount(CatcherMiniGame::kGems) < data.continueCost) return;
  // The order matters. After payment the lost room and the right to enter are restored through
  // saveData(), which gives a reference where GetSaveData() gives a copy. StartLevel comes last
  // because it looks up the room from that record.
  stock->Take(CatcherMiniGame::kGems, data.continueCost);
  game->saveData().openRoom = currentRoomTemp;
  game->saveData().canEnter = 1;
  stock->Add(data.liveSid, 1);
  ShowLiveCount();
  StartLevel();
}

// Pausing takes effect at once, while resuming only starts a wait and the game stays paused until
// ResumeGame ends it. The close button is shown for as long as the pause lasts.
void CatcherMiniGameWindow::SetPause(bool needPause) {
  if (needPause) {
    production_ui::SetShown(closeButtonGO, true);
    if (pauseButtonSprite) pauseButtonSprite->setSpriteName(kPlaySprite);
    isPause = true;
    // Drops a resume still waiting. Without this, pausing again during the wait would be undone
    // when it ran out.
    StopCoroutine("ResumeGame");
    OnGamePause()(true);
    return;
  }
  if (pauseButtonSprite) {
    pauseButtonSprite->setSpriteName(kPauseSprite);
    pauseButtonSprite->gameObject()->setLocalScale({1, 1, 1});
  }
  StopCoroutine("ResumeGame");
  StartCoroutine(ResumeGame(), "ResumeGame");
}

// Holds the pause for resumeWaitTime more seconds, giving the player time to get ready. The clock
// and the boosters then go on together, the boosters through the event.
eng::Routine CatcherMiniGameWindow::ResumeGame() {
  co_await eng::Wait(resumeWaitTime);
  isPause = false;
  OnGamePause()(false);
  production_ui::SetShown(closeButtonGO, false);
}

void CatcherMiniGameWindow::ReturnToEnterWindw() {
  if (CatcherMiniGame* game = CatcherMiniGame::instance()) game->OpenEnterWindow();
}

void CatcherMiniGameWindow::CloseQuitPanel() { production_ui::SetShown(quitPanelGO, false); }

// Closing during play counts as a loss, but without EndLevel, whose result panel and sound have no
// place in a closing window. Outside play it simply closes.
void CatcherMiniGameWindow::CloseWindow() {
  if (isPlayNow) {
    // Leaving a room being played loses it.
    isPlayNow = false;
    StopCoroutine("Tick");
    if (spawner) spawner->StopSpawn();
    if (controller) controller->Deactivate();
    for (CatcherMiniGameBooster* b : boosters)
      if (b->isActive) b->DeactivateNow();
    if (CatcherMiniGame* game = CatcherMiniGame::instance()) game->CompleteLevel(false);
    // The pause event outlives this window, so its listeners are told that the pause is over;
    // otherwise they would stay paused.
    if (isPause) {
      isPause = false;
      OnGamePause()(false);
    }
  }
  Window::CloseWindow();
}

// Applies a booster's effect, or takes it off when ACTIVATE is false. Both directions share the
// switch so that each effect is undone where it is made. Only activation touches the stock;
// nothing is returned at the end.
void CatcherMiniGameWindow::BuyOrUseBooster(CatcherMiniGameBooster* booster, bool activate) {
  Stock* stock = Stock::instance();
  const CatcherBoosterData* b = nullptr;
  for (const auto& d : data.boosters)
    if (booster && d.sid == booster->sid) b = &d;
  if (!stock || !b) return;
  if (activate) {
    // A press while the booster is running is ignored, so no second item is spent and the effect
    // is not added twice.
    if (booster->isActive) return;
    // With none held, one is bought and then used straight away: the count goes from 0 to 1 and
    // back to 0. If the gems fall short or the purchase is refused, nothing is taken and no effect
    // starts.
    if (stock->GetMaterialCount(b->sid) < 1) {
      if (stock->GetMaterialCount(CatcherMiniGame::kGems) < b->price) return;
      if (!stock->IsEnoughBuyValute(b->price, CatcherMiniGame::kGems, StatisticType::Object, "buy", std::to_string(b->sid)))
        return;
      stock->Add(b->sid, 1);
    }
    stock->Take(b->sid, 1);
  }
  // The effect goes on before the booster's time runs, so that a time of 0 takes it off again.
  switch (b->effectType) {
    case CatcherBoosterData::EffectType::spawnIgnore:
      if (spawner) spawner->AddRemoveIgnorSid(b->count, activate);
      break;
    case CatcherBoosterData::EffectType::goodBooster:
      if (spawner) spawner->ChangeGoodItemsProcent(activate ? b->count : -b->count);
      break;
    case CatcherBoosterData::EffectType::hpAdd:
      if (activate) stock->Add(data.liveSid, b->count);
      break;
    case CatcherBoosterData::EffectType::timeFreezer:
      isFreezTime = activate;
      if (CatcherMiniGame* game = CatcherMiniGame::instance())
        game->speedMulty = activate ? std::max(0.f, 1 + b->count / 100.f) : 1;
      break;
  }
  if (activate) booster->Activate(static_cast<float>(b->time));
  // The lives are redrawn because the hpAdd effect may have added some. That effect has no
  // reverse: the lives stay when the booster ends.
  ShowLiveCount();
  booster->UpdateCount();
}

// Shows the start panel for the manager's current room, with its order after the title. Without a
// panel or a room it changes nothing.
void CatcherMiniGameWindow::InfoWindowSetStartState() {
  const CatcherMiniGame* game = CatcherMiniGame::instance();
  const CatcherRoomData* room = game ? game->GetCurrentRoom() : nullptr;
  if (!infoWindow || !room) return;
  infoWindow->SetStartState(Text(startTitleLocale) + " " + std::to_string(room->order), Text(startDescriptionLocale),
                            room->roomTime, room->needPointsCount, Text(startButtonLocale), [this] { StartLevel(); });
}

// This window does not listen to stock updates, so the code that may change the lives calls this
// afterwards.
void CatcherMiniGameWindow::ShowLiveCount() {
  production_ui::SetText(liveCountLabel, std::to_string(CatcherHeld(data.liveSid)));
}

// Loads the picture only when the room may have changed. The flag is cleared even if loading
// fails, so the error is logged once and not at each retry.
void CatcherMiniGameWindow::LoadRoomPicture() {
  if (!needChangeBS) return;
  needChangeBS = false;
  spriteForLoad = RoomPicture(kRoomPicture);
  if (bSView && !bSView->Load(spriteForLoad)) eng::log::error("CatcherMiniGameWindow: no picture " + spriteForLoad);
}

// Asks for confirmation only when a room is being played and a life is held. In other cases it
// leaves at once.
void CatcherMiniGameWindow::GoToEnterWindow() {
  if (isPlayNow && CatcherHeld(data.liveSid) >= 1) {
    production_ui::SetShown(quitPanelGO, true);
    return;
  }
  ReturnToEnterWindw();
}

void CatcherMiniGameWindow::OnShown() {
  SwitchCamera(true);
  PlaySound(kOpenSound);
  Window::OnShown();
  AddToOpenWindows();
}

// Boosters and picture go when the window is hidden. Initialization makes both again, so it must
// run before the next showing.
void CatcherMiniGameWindow::OnHidden() {
  ClearBoosters();
  if (bSView) bSView->Release();
  Window::OnHidden();
}

}  // namespace sky
