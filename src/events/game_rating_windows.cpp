/*
 * Runs the two rating windows: one trades stock items for points, the other ranks the room's
 * players and hands out the end reward. The points window fills a grid with exchange rows from the
 * configuration, asks the manager for the room and follows its room event, which brings up the
 * leaderboard button or, once the rating has ended, the leaderboard itself. The leaderboard sorts
 * the manager's player scores into rows, and the player's own row can grant the reward. Both
 * windows rebuild their rows from a hidden template on initialization, and both share the
 * manager's saved value, where 1 closes the reward for good.
 */
#include "events/game_rating_windows.h"

#include <algorithm>
#include <map>
#include <optional>

#include "core/material_sprite_manager.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/game_rating_manager.h"
#include "social/friend_photo.h"
#include "social/social_networking.h"
#include "stock/collected_item.h"
#include "stock/treasures.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

namespace {

// Without a stock the count is 0, so exchange rows then offer the search button rather than the
// add button.
int RatingHeld(int sid) {
  const Stock* stock = Stock::instance();
  return stock ? stock->GetMaterialCount(sid) : 0;
}

// A null object is ignored here, and a null label in the helper below, so a window whose layout
// lacks an element still works.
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
  // The row must be given its sid before UpdateButtons runs, since the buttons depend on how many
  // of that item are held. The configuration pointer is only borrowed and has to stay valid while
  // the row can be tapped.
  sid = sid_;
  count = count_;
  gameRatingData = data;
  RatingText(countLabel, "+" + std::to_string(count));
  ShowItemPicture(materialSprite, std::to_string(sid), 90, 90);
  UpdateButtons();
}

void PointsItem::UpdateButtons() {
  // Exactly one of the two buttons shows: add while at least one item is held, search at zero.
  const bool held = RatingHeld(sid) >= 1;
  RatingShow(addButton, held);
  RatingShow(searchButton, !held);
}

void PointsItem::AddButton() {
  Stock* stock = Stock::instance();
  // The held count is read again at the tap, because the stock may have changed since the buttons
  // were last set. With 3 items held and a row labelled "+5", a tap leaves 2 items and adds 5 of
  // the rating item.
  if (stock && gameRatingData && stock->GetMaterialCount(sid) >= 1) {
    // One tap gives up one item, whatever the entry's own count.
    stock->Take(sid, 1);
    stock->Add(gameRatingData->RatingMaterialSid, count, false);
  }
  // Runs even when nothing was traded, so a button left over from an earlier count is corrected.
  // Giving up the last item switches the row to search.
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
  // The template stays hidden and serves only as the source of the rows; each copy is switched on
  // after it is instantiated.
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
  // The open check keeps a repeated initialization from adding the window to the manager twice.
  if (WindowManager* wm = WindowManager::instance(); wm && !wm->IsOpen(gameObject())) wm->AddWindow(this);
  GameRatingManager* rating = GameRatingManager::instance();
  // Read again although Awake has already done so: the manager loads its configuration at its
  // first frame, so the earlier pointer may have been null.
  if (rating) gameRatingData = rating->GetGameRatingData();
  // Old rows go before new ones are built, otherwise initializing again would append a second set.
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
    // The grid can place the rows only after all of them have been added.
    if (auto* g = pointsItemGrid->GetComponent<eng::ui::Grid>()) g->Reposition();
  }
  UpdateLocales();
  // Becomes true only if the picture exists and also loads; a missing picture is not attempted.
  if (otterSprite) loadedSprite = eng::Resources::Exists(kPicture) && otterSprite->Load(kPicture);
  // The room is asked for on each initialization; GetLeaderboardButton continues from there when
  // OnGetRoom fires.
  if (rating) rating->GetRoomByFkFromServer();
}

void PointsWindow::OnShown() {
  Window::OnShown();
  // A token of 0 means "not subscribed", so showing the window again while subscribed does not add
  // a second handler.
  if (GameRatingManager* rating = GameRatingManager::instance(); rating && !roomToken_)
    roomToken_ = rating->OnGetRoom.Add({this, "GetLeaderboardButton"}, [this] { GetLeaderboardButton(); });
  if (Stock* stock = Stock::instance(); stock && !addToken_) {
    // The stock subscribed to is remembered, so that OnHidden removes the handlers from that same
    // object even if the current instance has changed by then.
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
  // Cleared even when the stock is already gone, so the next OnShown subscribes afresh.
  addToken_ = minusToken_ = 0;
  if (WindowManager* wm = WindowManager::instance(); wm && wm->IsOpen(gameObject())) wm->RemoveWindow(this);
  Window::OnHidden();
}

void PointsWindow::UpdateLocales() {
  if (gameRatingData) RatingText(scoreLabel, std::to_string(RatingHeld(gameRatingData->RatingMaterialSid)));
}

// Handles the room event. While the rating runs it only reveals the button. After the end, a
// player with a room goes on to the leaderboard, and one without has the rating marked as done. A
// room id of two characters or fewer counts as no room.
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
  // Called after the saved value is set, so that the end check already sees the reward as settled.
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

void LeaderboardItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("defaultPhoto", defaultPhoto);
  v.Field("backgroundSprite", backgroundSprite);
  v.Field("facebookName", facebookName);
  v.Field("facebookPhoto", facebookPhoto);
  v.Field("scoreLabel", scoreLabel);
  v.Field("rewardSprite", rewardSprite);
  v.Field("resultTitleLabel", resultTitleLabel);
  v.Field("resultSprite", resultSprite);
  v.Field("rewardTitleLabel", rewardTitleLabel);
  v.Field("rewardPlaceLabel", rewardPlaceLabel);
  v.Field("takeRewardButtonLabel", takeRewardButtonLabel);
  v.Field("takeRewardButton", takeRewardButton);
}

void LeaderboardItem::Awake() { BindClick(takeRewardButton, [this] { TakeReward(); }); }

void LeaderboardItem::Start() {
  RatingText(resultTitleLabel, Text(kResultKey) + ":");
  RatingText(rewardTitleLabel, Text(kRewardKey));
  RatingText(takeRewardButtonLabel, Text(kTakeKey));
}

void LeaderboardItem::InitializationPlayerScore(int id_, const std::string& name, const std::string& photo, int score,
                                                const std::string& fk_) {
  id = id_;
  fk = fk_;
  RatingText(scoreLabel, std::to_string(score));
  RatingText(facebookName, name);
  if (facebookPhoto) {
    // The default picture goes in first, so the row has something to show until the fetch
    // delivers.
    if (!defaultPhoto.empty()) facebookPhoto->Load(defaultPhoto);
    // The rating's rows wait on a photo for at most 10 s.
    StartCoroutine(FriendPhoto::Fetch(photo, "rating photo", FriendPhoto::kMaxBytes, 10, [this](eng::gfx::Image image) {
      // The fetch finishes later, when the photo widget may no longer exist.
      if (!facebookPhoto) return;
      // The image name carries the player's key, which keeps the photos of different rows apart.
      facebookPhoto->SetImage("ratingPhoto" + fk, std::move(image));
      photoShown = true;
    }), "LoadFacebookPhoto");
  }
  // The row index and the room tier together select the reward. It is null without a manager or
  // configuration, and CanTakeReward then refuses.
  const GameRatingManager* rating = GameRatingManager::instance();
  const GameDataModel::GameRatingData* data = rating ? rating->GetGameRatingData() : nullptr;
  if (data) ShowItemPicture(resultSprite, std::to_string(data->RatingMaterialSid), 40, 40);
  // A place or tier the configuration does not reach shows no reward.
  reward = data && rating ? data->RewardOf(id, rating->currentRoomLevel) : nullptr;
  if (rewardSprite) {
    const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
    const SpriteAsset* icon = reward && sprites ? sprites->GetSpriteByNameFull(reward->Icon) : nullptr;
    rewardSprite->gameObject()->SetActive(icon != nullptr);
    // Drawn at the row's size: our icons are drawn larger than a row holds.
    if (icon) icon->ApplyTo(*rewardSprite);
  }
  // The index starts at 0 and the place at 1, so id 0 reads as place 1.
  RatingText(rewardPlaceLabel, std::to_string(id + 1) + " " + Text(kPlaceKey));
  if (backgroundSprite) {
    const SocialNetworking* social = SocialNetworking::instance();
    const bool own = social && social->platformId && *social->platformId == fk;
    backgroundSprite->setSpriteName(own ? kOwnBack : kOtherBack);
  }
  // Comes last because the check behind it reads the fk and reward set above.
  UpdateButtons();
}

// True only for the player's own row, after the end, with the reward not yet taken and one
// configured for this place and tier.
bool LeaderboardItem::CanTakeReward() const {
  const GameRatingManager* rating = GameRatingManager::instance();
  const SocialNetworking* social = SocialNetworking::instance();
  return rating && rating->isRatingEnd && social && social->platformId && *social->platformId == fk &&
         rating->SavedValue() == 0 && reward;
}

// The take button and the two reward labels replace each other.
void LeaderboardItem::UpdateButtons() {
  const bool take = CanTakeReward();
  RatingShow(takeRewardButton, take);
  if (rewardTitleLabel) rewardTitleLabel->gameObject()->SetActive(!take);
  if (rewardPlaceLabel) rewardPlaceLabel->gameObject()->SetActive(!take);
}

void LeaderboardItem::TakeReward() {
  GameRatingManager* rating = GameRatingManager::instance();
  Stock* stock = Stock::instance();
  // Checked again at the tap: once the saved value is 1, a further tap ends here and grants
  // nothing.
  if (!CanTakeReward() || !stock || !rating) return;
  const std::optional<std::map<int, int>> rolled = Treasures::instance()->Generate(reward->Treasure, false);
  if (rolled)
    for (const auto& [sid, n] : *rolled) {
      stock->Add(sid, n, false);
      MakeFly(sid, gameObject());
    }
  else
    eng::log::error("GameRatingManager: the reward treasure " + eng::log::cut(reward->Treasure) + " gives nothing");
  rating->SetSavedValue(1);
  // Has to follow the change of the saved value, which is what makes the button give way to the
  // labels.
  UpdateButtons();
  rating->CheckEndRating();
}

void LeaderboardItem::MakeFly(int rewardId, eng::GameObject* parent) {
  // With a parent the item starts at that element; without one it is created unattached.
  CollectedItem* item = parent ? CollectedItem::AtElement(rewardId, parent) : CollectedItem::Create(rewardId, nullptr);
  if (!item) return;
  item->gameObject()->setLocalScale({kFlyScale, kFlyScale, kFlyScale});
  item->achievement = true;
  item->StartCoroutine(item->boom(true, {0, 0, 0}, 2.5f, 1), "boom");
}

LeaderboardWindow* LeaderboardWindow::Get() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<LeaderboardWindow>(kTemplateName) : nullptr;
}

void LeaderboardWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("leaderboardItemTemplate", leaderboardItemTemplate);
  v.Field("laederboardItemsGrid", laederboardItemsGrid);
  v.Field("closeButton", closeButton);
}

void LeaderboardWindow::Awake() {
  RatingText(titleLabel, Text(kTitleKey));
  RatingShow(leaderboardItemTemplate, false);
  BindClick(closeButton, [this] { Close(); });
}

void LeaderboardWindow::Initialization() {
  if (WindowManager* wm = WindowManager::instance(); wm && !wm->IsOpen(gameObject())) wm->AddWindow(this);
  ClearObjects();
  GameRatingManager* rating = GameRatingManager::instance();
  // A copy is sorted, so the manager's own list keeps its order. Scores 50, 80, 80 become 80, 80,
  // 50 with ids 0, 1, 2, and those ids decide place and reward.
  std::vector<GameRatingManager::PlayersScoreData> rows = rating ? rating->playersScore : decltype(rows){};
  // Equal points keep the reply's order.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.Score > b.Score; });
  if (leaderboardItemTemplate) {
    eng::GameObject* parent = laederboardItemsGrid ? laederboardItemsGrid : gameObject();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      eng::GameObject* go = eng::Instantiate(leaderboardItemTemplate, parent);
      go->SetActive(true);
      objectsToClear.push_back(go);
      if (auto* item = go->GetComponent<LeaderboardItem>())
        item->InitializationPlayerScore(int(i), rows[i].Name, rows[i].Photo, rows[i].Score, rows[i].FK);
    }
  }
  if (laederboardItemsGrid) {
    laederboardItemsGrid->SetActive(true);
    if (auto* g = laederboardItemsGrid->GetComponent<eng::ui::Grid>()) g->Reposition();
  }
}

std::vector<LeaderboardItem*> LeaderboardWindow::Rows() const {
  std::vector<LeaderboardItem*> out;
  // Entries that are null or carry no LeaderboardItem are skipped, so the result can be shorter
  // than the list of created objects.
  for (eng::GameObject* go : objectsToClear)
    if (auto* item = go ? go->GetComponent<LeaderboardItem>() : nullptr) out.push_back(item);
  return out;
}

void LeaderboardWindow::CloseWindow() {
  ClearObjects();
  // Closing the leaderboard also runs the end check, whether or not a reward was taken in it.
  if (GameRatingManager* rating = GameRatingManager::instance()) rating->CheckEndRating();
  Window::CloseWindow();
}

void RegisterGameRatingWindowComponents() {
  eng::ComponentTypes::Register<PointsItem>();
  eng::ComponentTypes::Register<PointsWindow>();
  eng::ComponentTypes::Register<LeaderboardItem>();
  eng::ComponentTypes::Register<LeaderboardWindow>();
}

}  // namespace sky
