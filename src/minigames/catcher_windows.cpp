#include "minigames/catcher_windows.h"

#include "core/app.h"
#include "core/lang.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "minigames/catcher_mini_game.h"
#include "production/production_ui.h"
#include "progression/helper.h"
#include "stock/stock.h"

namespace sky {
using namespace window_services;

namespace {

// Replaces the click actions of the button on GO with FN.
void SetCatcherAction(eng::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  auto* button = go->GetComponent<eng::ui::Button>();
  if (!button) button = go->AddComponent<eng::ui::Button>();
  button->onClick.Clear();
  button->onClick.Add([fn = std::move(fn)] {
    if (fn) fn();
  });
}

void SetCatcherLook(eng::GameObject* go, const char* look) {
  if (!go) return;
  if (auto* button = go->GetComponent<eng::ui::Button>()) button->normalSprite = look;
  if (auto* sprite = go->GetComponent<eng::ui::Sprite>()) sprite->setSpriteName(look);
}

void PlaceCatcherLabel(eng::ui::Label* label, float x, float y) {
  if (label) label->gameObject()->setLocalPosition({x, y, 0});
}

int CatcherHeld(int sid) {
  const Stock* stock = Stock::instance();
  return stock ? stock->GetMaterialCount(sid) : 0;
}

// The localised "title" of an item's configuration entry.
std::string CatcherItemTitle(int sid) {
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::value* t = storage ? eng::json::path(*storage, {std::to_string(sid), "title"}) : nullptr;
  return t ? Text(eng::json::asString(*t)) : std::string();
}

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

void CatcherMiniGameEnterWindow::Awake() { production_ui::OnButton(closeButton, [this] { CloseWindow(); }); }

void CatcherMiniGameEnterWindow::Start() {
  stockToken_ = Stock::OnUpdate().Add([this] { UpdateState(); });
  production_ui::SetText(startButtonLabel, Text(kStartText));
}

void CatcherMiniGameEnterWindow::OnDestroy() {
  if (stockToken_) Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
}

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
  std::string price;
  if (const boost::json::value* storage = App::GetJsonData("storage"))
    if (const boost::json::value* p = eng::json::path(*storage, {sid, "price", "5"})) price = eng::json::asString(*p);
  production_ui::SetText(ticketPriceLabel, price);
  UpdateState();
  spriteForLoad = kBigSprites + bSSpriteName;
  LoadPictures();
  if (titleSprite) titleSprite->setSpriteName(Lang::GetCurrLanguage() == "ru" ? "StartTitleRus" : "StartTitleEng");
}

void CatcherMiniGameEnterWindow::UpdateState() {
  const CatcherMiniGame* game = CatcherMiniGame::instance();
  const bool runOpen = game && game->GetSaveData().canEnter == 1;
  const int held = CatcherHeld(ticketSid);
  if (runOpen) {
    SetCatcherLook(startButton, kOpenLook);
    production_ui::SetShown(ticketNeedCountLabel, false);
    PlaceCatcherLabel(startButtonLabel, 0, 12);
  } else {
    production_ui::SetShown(ticketNeedCountLabel, true);
    PlaceCatcherLabel(startButtonLabel, -34, 12);
    SetCatcherLook(startButton, held < ticketNeedCount ? kShutLook : kOpenLook);
  }
  production_ui::SetText(ticketCountLabel, std::to_string(held));
  production_ui::SetShown(noTicketsShine, held < 1);
}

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

void CatcherWindowInfoModule::Start() {
  production_ui::SetText(timeLabelDescription, Text(kTimeCaption));
  production_ui::SetText(pointsLabelDescription, Text(kPointsCaption));
  production_ui::SetText(pointsLabelDescriptionAfterPoints, Text(kAfterPoints));
}

void CatcherWindowInfoModule::OnDisable() { ClearRewards(); }

void CatcherWindowInfoModule::SetButtonActions(std::function<void()> openShopCall,
                                               std::function<void()> returnToEnterWindowCall) {
  if (isInitialize) return;
  isInitialize = true;
  SetCatcherAction(closeButton, std::move(returnToEnterWindowCall));
  SetCatcherAction(openShopButton, std::move(openShopCall));
}

void CatcherWindowInfoModule::ShowState(WindowState state) {
  currentState = state;
  production_ui::SetShown(timeAndPointsGO, state != WindowState::reward);
  production_ui::SetShown(rewardGO, state == WindowState::reward);
  production_ui::SetShown(buyContinueGO, state == WindowState::fail);
  production_ui::SetShown(startLevelButton, true);
  const char* face = state == WindowState::fail ? "PumpkinSad" : "PumpkinSmile";
  for (std::size_t i = 0; i < pumpkins.size(); ++i)
    if (pumpkins[i]) pumpkins[i]->setSpriteName(face + std::to_string(i + 1));
}

void CatcherWindowInfoModule::SetStartAction(const std::string& startButtonText, float labelX,
                                             std::function<void()> startLevelCall) {
  production_ui::SetText(startButtonLabel, startButtonText);
  PlaceCatcherLabel(startButtonLabel, labelX, kLabelHeight);
  SetCatcherAction(startLevelButton, std::move(startLevelCall));
}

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
    production_ui::SetShown(startLevelButton, CatcherHeld(CatcherMiniGame::kGems) >= continueCost);
    production_ui::SetText(buyContinueLabel, std::to_string(continueCost));
    x = kContinueLabelX;
  }
  SetStartAction(startButtonText, x, std::move(startLevelCall));
}

void CatcherWindowInfoModule::SetRewardState(const std::string& titleText, const std::string& descriptionText,
                                             const std::string& startButtonText,
                                             const std::vector<std::pair<int, int>>& rewardsAndSid,
                                             std::function<void()> startLevelCall) {
  ShowState(WindowState::reward);
  production_ui::SetText(title, titleText);
  production_ui::SetText(description, descriptionText);
  SetStartAction(startButtonText, 0, std::move(startLevelCall));
  ClearRewards();
  for (const auto& [sid, count] : rewardsAndSid) {
    if (!rewardTemplate || !rewardGrid) break;
    eng::GameObject* entry = eng::Instantiate(rewardTemplate, rewardGrid);
    entry->setName("Reward" + std::to_string(sid));
    entry->SetActive(true);
    rewardObjects.push_back(entry);
    const auto& parts = entry->children();
    if (parts.size() < 3) continue;
    production_ui::SetText(parts[0]->GetComponent<eng::ui::Label>(), CatcherItemTitle(sid));
    production_ui::ShowItemByHeight(parts[1]->GetComponent<eng::ui::Sprite>(), std::to_string(sid), kRewardHeight);
    production_ui::SetText(parts[2]->GetComponent<eng::ui::Label>(), std::to_string(count));
  }
  Invoke("RepositionRewards", kGridDelay, [this] {
    if (auto* g = rewardGrid ? rewardGrid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
  });
}

void CatcherWindowInfoModule::ClearRewards() {
  for (eng::GameObject* go : rewardObjects) eng::Destroy(go);
  rewardObjects.clear();
}

// ---- the play window ----

eng::Event<bool>& CatcherMiniGameWindow::OnGamePause() {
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
}

void CatcherMiniGameWindow::Initialization(const CatcherDataAsset& asset, std::function<void()> shopCall) {
  isPlayNow = false;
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
    infoWindow->SetButtonActions([this] { if (openShopCall) openShopCall(); }, [this] { GoToEnterWindow(); });
  }
  InfoWindowSetStartState();
  ShowLiveCount();
  needChangeBS = true;
  LoadRoomPicture();
  production_ui::SetShown(closeButtonGO, false);
  production_ui::SetShown(quitPanelGO, false);
}

void CatcherMiniGameWindow::InfoWindowSetStartState() {
  const CatcherMiniGame* game = CatcherMiniGame::instance();
  const CatcherRoomData* room = game ? game->GetCurrentRoom() : nullptr;
  if (!infoWindow || !room) return;
  // The room itself is played in the field, which comes with the start.
  infoWindow->SetStartState(Text(startTitleLocale) + " " + std::to_string(room->order), Text(startDescriptionLocale),
                            room->roomTime, room->needPointsCount, Text(startButtonLocale), nullptr);
}

void CatcherMiniGameWindow::ShowLiveCount() {
  production_ui::SetText(liveCountLabel, std::to_string(CatcherHeld(data.liveSid)));
}

void CatcherMiniGameWindow::LoadRoomPicture() {
  if (!needChangeBS) return;
  needChangeBS = false;
  spriteForLoad = RoomPicture(kRoomPicture);
  if (bSView && !bSView->Load(spriteForLoad)) eng::log::error("CatcherMiniGameWindow: no picture " + spriteForLoad);
}

void CatcherMiniGameWindow::GoToEnterWindow() {
  if (CatcherMiniGame* game = CatcherMiniGame::instance()) game->OpenEnterWindow();
}

void CatcherMiniGameWindow::OnShown() {
  SwitchCamera(true);
  PlaySound(kOpenSound);
  Window::OnShown();
  AddToOpenWindows();
}

void CatcherMiniGameWindow::OnHidden() {
  if (bSView) bSView->Release();
  Window::OnHidden();
}

}  // namespace sky
