#pragma once
// The game rating's windows. The points window shows the player's points (the rating item's stock),
// turns the exchange items into points one at a time, asks for the player's room and offers the
// leaderboard once a room is known. The leaderboard lists the room's players by points.
#include <string>
#include <vector>

#include "engine/event.h"
#include "events/game_rating_data.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

struct StockAddEventArgs;
class Stock;

class PointsItem : public eng::Component {
  SKY_COMPONENT(PointsItem)

 public:
  static constexpr const char* kAddKey = "flash:1518003947560";
  static constexpr const char* kSearchKey = "flash:1405687705056";

  eng::ui::Label* countLabel = nullptr;
  eng::ui::Sprite* materialSprite = nullptr;
  eng::ui::Label* addButtonLabel = nullptr;
  eng::GameObject* addButton = nullptr;
  eng::ui::Label* searchButtonLabel = nullptr;
  eng::GameObject* searchButton = nullptr;

  const GameDataModel::GameRatingData* gameRatingData = nullptr;
  int sid = 0;
  int count = 0;

  void Initialization(int sid, int count, const GameDataModel::GameRatingData* gameRatingData);
  void AddButton();
  // Does nothing: where to search for the item is left open.
  void SearchButton() {}

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 private:
  void UpdateButtons();
};

class PointsWindow : public Window {
  SKY_COMPONENT(PointsWindow)

 public:
  static constexpr const char* kTemplateName = "PointsWindow";
  static constexpr const char* kTitleKey = "flash:1524663447240";
  static constexpr const char* kPicture = "BigSprites/LevelUp/LevelUp";
  static constexpr const char* kLeaderboardKey = "flash:1524663434409";

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* scoreLabel = nullptr;
  eng::ui::Texture* otterSprite = nullptr;
  eng::GameObject* leaderboardButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::GameObject* pointsItemTemplate = nullptr;
  eng::GameObject* pointsItemGrid = nullptr;

  const GameDataModel::GameRatingData* gameRatingData = nullptr;
  bool loadedSprite = false;

  // The scene's points window, made from its template on first use; null without the template.
  static PointsWindow* Get();

  void Initialization() override;
  void GetLeaderboardButton();
  void OpenLeaderboardWindow();
  void UpdateLocales();
  void CloseWindow() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::EventToken roomToken_ = 0, addToken_ = 0, minusToken_ = 0;
  eng::Handle<Stock> stock_;
};

// One player of the room: place, photo, name, points and the reward of the place at the room's tier;
// after the end the player's own row offers the reward once.
class LeaderboardItem : public eng::Component {
  SKY_COMPONENT(LeaderboardItem)

 public:
  static constexpr const char* kResultKey = "flash:1530609321805";
  static constexpr const char* kRewardKey = "flash:1382952380000";
  static constexpr const char* kTakeKey = "flash:1382952379737";
  static constexpr const char* kPlaceKey = "flash:1530608178542";
  static constexpr const char* kOwnBack = "PaperBackActive";
  static constexpr const char* kOtherBack = "PaperBack";
  static constexpr float kFlyScale = 1.6f;

  std::string defaultPhoto;  // the picture shown until the player's photo has arrived
  eng::ui::Sprite* backgroundSprite = nullptr;
  eng::ui::Label* facebookName = nullptr;
  eng::ui::Texture* facebookPhoto = nullptr;
  eng::ui::Label* scoreLabel = nullptr;
  eng::ui::Sprite* rewardSprite = nullptr;
  eng::ui::Label* resultTitleLabel = nullptr;
  eng::ui::Sprite* resultSprite = nullptr;
  eng::ui::Label* rewardTitleLabel = nullptr;
  eng::ui::Label* rewardPlaceLabel = nullptr;
  eng::ui::Label* takeRewardButtonLabel = nullptr;
  eng::GameObject* takeRewardButton = nullptr;

  int id = 0;
  std::string fk;
  // The reward of this row's place at the room's tier; none past the configured places or tiers.
  const GameDataModel::GameRatingRewardByLevelData* reward = nullptr;
  // Whether the row's photo has arrived.
  bool photoShown = false;

  void InitializationPlayerScore(int id, const std::string& name, const std::string& photo, int score,
                                 const std::string& fk);
  void TakeReward();
  void MakeFly(int rewardId, eng::GameObject* parent);
  bool CanTakeReward() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 private:
  void UpdateButtons();
};

class LeaderboardWindow : public Window {
  SKY_COMPONENT(LeaderboardWindow)

 public:
  static constexpr const char* kTemplateName = "LeaderboardWindow";
  static constexpr const char* kTitleKey = "flash:1524663434409";

  eng::ui::Label* titleLabel = nullptr;
  eng::GameObject* leaderboardItemTemplate = nullptr;
  eng::GameObject* laederboardItemsGrid = nullptr;
  eng::GameObject* closeButton = nullptr;

  static LeaderboardWindow* Get();
  void Initialization() override;
  void Close() { CloseWindow(); }
  void CloseWindow() override;
  // The rows in their order, for the tests and the play report.
  std::vector<LeaderboardItem*> Rows() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

void RegisterGameRatingWindowComponents();

}  // namespace sky
