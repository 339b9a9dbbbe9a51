#include "events/game_rating_windows.h"

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/game_rating_manager.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

namespace {

int RatingHeld(int sid) {
  const Stock* stock = Stock::instance();
  return stock ? stock->GetMaterialCount(sid) : 0;
}

void RatingShow(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void RatingText(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

}  // namespace

// ---- One exchange item ----

void PointsItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("countLabel", countLabel);
  v.Field("materialSprite", materialSprite);
  v.Field("addButtonLabel", addButtonLabel);
  v.Field("addButton", addButton);
  v.Field("searchButtonLabel", searchButtonLabel);
  v.Field("searchButton", searchButton);
}

void PointsItem::Awake() {
  BindClick(addButton, [this] { AddButton(); });
  BindClick(searchButton, [this] { SearchButton(); });
}

void PointsItem::Start() {
  RatingText(addButtonLabel, Text(kAddKey));
  RatingText(searchButtonLabel, Text(kSearchKey));
}

void PointsItem::Initialization(int sid_, int count_, const GameDataModel::GameRatingData* data) {
  sid = sid_;
  count = count_;
  gameRatingData = data;
  RatingText(countLabel, "+" + std::to_string(count));
  ShowItemPicture(materialSprite, std::to_string(sid), 90, 90);
  UpdateButtons();
}

void PointsItem::UpdateButtons() {
  const bool held = RatingHeld(sid) >= 1;
  RatingShow(addButton, held);
  RatingShow(searchButton, !held);
}

void PointsItem::AddButton() {
  Stock* stock = Stock::instance();
  if (stock && gameRatingData && stock->GetMaterialCount(sid) >= 1) {
    // One tap gives up one item, whatever the entry's own count.
    stock->Take(sid, 1);
    stock->Add(gameRatingData->RatingMaterialSid, count, false);
  }
  UpdateButtons();
}

// ---- The points window ----

PointsWindow* PointsWindow::Get() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<PointsWindow>(kTemplateName) : nullptr;
}

void PointsWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("scoreLabel", scoreLabel);
  v.Field("otterSprite", otterSprite);
  v.Field("leaderboardButton", leaderboardButton);
  v.Field("closeButton", closeButton);
  v.Field("pointsItemTemplate", pointsItemTemplate);
  v.Field("pointsItemGrid", pointsItemGrid);
}

void PointsWindow::Awake() {
  if (GameRatingManager* rating = GameRatingManager::instance()) gameRatingData = rating->GetGameRatingData();
  RatingText(titleLabel, Text(kTitleKey));
  RatingShow(pointsItemTemplate, false);
  BindClick(leaderboardButton, [this] { OpenLeaderboardWindow(); });
  if (leaderboardButton)
    for (std::size_t i = 0; i < leaderboardButton->childCount(); ++i)
      if (auto* label = leaderboardButton->child(i)->GetComponent<eng::ui::Label>()) label->setText(Text(kLeaderboardKey));
  BindClick(closeButton, [this] { CloseWindow(); });
}

void PointsWindow::Initialization() {
  SwitchCameraNoFade(true);
  HudOff();
  if (WindowManager* wm = WindowManager::instance(); wm && !wm->IsOpen(gameObject())) wm->AddWindow(this);
  GameRatingManager* rating = GameRatingManager::instance();
  if (rating) gameRatingData = rating->GetGameRatingData();
  ClearObjects();
  if (gameRatingData && pointsItemTemplate) {
    eng::GameObject* parent = pointsItemGrid ? pointsItemGrid : gameObject();
    for (const GameDataModel::GameRatingExchangeMaterialData& e : gameRatingData->ExchangeMaterials) {
      eng::GameObject* go = eng::Instantiate(pointsItemTemplate, parent);
      go->SetActive(true);
      objectsToClear.push_back(go);
      if (auto* item = go->GetComponent<PointsItem>()) item->Initialization(e.FromSid, e.ToCount, gameRatingData);
    }
  }
  if (pointsItemGrid) {
    pointsItemGrid->SetActive(true);
    if (auto* g = pointsItemGrid->GetComponent<eng::ui::Grid>()) g->Reposition();
  }
  UpdateLocales();
  if (otterSprite) loadedSprite = eng::Resources::Exists(kPicture) && otterSprite->Load(kPicture);
  if (rating) rating->GetRoomByFkFromServer();
}

void PointsWindow::OnShown() {
  Window::OnShown();
  if (GameRatingManager* rating = GameRatingManager::instance(); rating && !roomToken_)
    roomToken_ = rating->OnGetRoom.Add({this, "GetLeaderboardButton"}, [this] { GetLeaderboardButton(); });
  if (Stock* stock = Stock::instance(); stock && !addToken_) {
    stock_ = stock;
    addToken_ = stock->StockAddEvent.Add({this, "UpdateLocales"}, [this](Stock*, const StockAddEventArgs&) { UpdateLocales(); });
    minusToken_ =
        stock->StockMinusEvent.Add({this, "UpdateLocales"}, [this](Stock*, const StockAddEventArgs&) { UpdateLocales(); });
  }
}

void PointsWindow::OnHidden() {
  if (GameRatingManager* rating = GameRatingManager::instance(); rating && roomToken_) rating->OnGetRoom.Remove(roomToken_);
  roomToken_ = 0;
  if (Stock* stock = stock_.get()) {
    stock->StockAddEvent.Remove(addToken_);
    stock->StockMinusEvent.Remove(minusToken_);
  }
  addToken_ = minusToken_ = 0;
  if (WindowManager* wm = WindowManager::instance(); wm && wm->IsOpen(gameObject())) wm->RemoveWindow(this);
  Window::OnHidden();
}

void PointsWindow::UpdateLocales() {
  if (gameRatingData) RatingText(scoreLabel, std::to_string(RatingHeld(gameRatingData->RatingMaterialSid)));
}

void PointsWindow::GetLeaderboardButton() {
  RatingShow(leaderboardButton, true);
  GameRatingManager* rating = GameRatingManager::instance();
  if (!rating || !rating->isRatingEnd) return;
  if (rating->HasRoom()) {
    rating->OpenLeaderboardWindow();
    return;
  }
  // The rating ended without a room for the player: nothing to take, the rating closes.
  rating->SetSavedValue(1);
  rating->CheckEndRating();
  CloseWindow();
}

void PointsWindow::OpenLeaderboardWindow() {
  if (gameObject()->activeSelf()) CloseWindow();
  if (GameRatingManager* rating = GameRatingManager::instance()) rating->OpenLeaderboardWindow();
}

void PointsWindow::CloseWindow() {
  ClearObjects();
  if (otterSprite) otterSprite->Release();
  loadedSprite = false;
  Window::CloseWindow();
}

// ---- The leaderboard ----

LeaderboardWindow* LeaderboardWindow::Get() {
  eng::log::info("GameRatingManager: the leaderboard window is not in this build yet");
  return nullptr;
}

void RegisterGameRatingWindowComponents() {
  eng::ComponentTypes::Register<PointsItem>();
  eng::ComponentTypes::Register<PointsWindow>();
  eng::ComponentTypes::Register<LeaderboardWindow>();
}

}  // namespace sky
