#pragma once
// The game rating: a timed competition of the players logged in to the social network. The game
// server places the player in a room of a few players; the player's points are the stock count of
// the rating item, every gain of it is reported to the server ("kick"), the room's standings are
// fetched on demand, and after the end each player of a room takes one reward by place and room
// tier. The only thing kept on the device is whether this rating's reward was taken.
//
// The manager is an object of each island scene: it loads the configuration at its first frame,
// shows the HUD rating button while the rating is open to the player, talks to the server under
// "rating" and opens the points window or the leaderboard.
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "core/web_request_post.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "events/game_rating_data.h"

namespace eng::ui {
class Label;
}

namespace sky {

class GameRatingManager : public eng::Component {
  SKY_COMPONENT(GameRatingManager)

 public:
  // The HUD's rating button and its label (a child of the button), found by name when not set.
  static constexpr const char* kButtonObject = "GameRatingButton";
  static constexpr const char* kLabelObject = "Label";
  static constexpr const char* kButtonTextKey = "rating:button";
  static constexpr const char* kSaveLog = "MiniGame Data is null. New data created";
  // A room id this short (or shorter) is the server's "no room".
  static constexpr std::size_t kNoRoomLength = 2;

  struct PlayersScoreData {
    std::string Name;
    std::string Photo;  // Base64 of the picture's address
    int Score = 0;
    std::string FK;
  };

  static GameRatingManager* instance();

  eng::Handle<eng::GameObject> button;
  eng::Handle<eng::ui::Label> buttonLabel;

  std::optional<GameDataModel::GameRatingDataModel> gameRatingDataModel;
  // The loaded rating, or null (no asset, or an asset without a rating).
  const GameDataModel::GameRatingData* GetGameRatingData() const;
  int currentGameRatingId = 0;
  // After loading: exactly one entry, the current rating id -> 0 (reward not taken) or 1.
  DictInt_Int gameRatingSave;
  bool isRatingEnd = false;
  int currentRoomLevel = 0;
  std::vector<PlayersScoreData> playersScore;

  const std::string& currentRoomId() const { return currentRoomId_; }
  void currentRoomId(std::string id) { currentRoomId_ = std::move(id); }
  // A room id has arrived and names a room.
  bool HasRoom() const { return currentRoomId_.size() > kNoRoomLength; }
  // The only entry of gameRatingSave (0 before loading).
  int SavedValue() const;
  void SetSavedValue(int value);

  static eng::Event<bool>& LeaderboardGetDataEvent();
  eng::Event<> OnGetRoom;
  eng::Event<> OnStockPush;

  // ---- Used from outside ----
  // The item whose count is the points (0 without a rating).
  int RatingMaterialSid() const;
  // The stock's report of a gain of the rating item.
  void RatingStockPushWebRequest(int count);
  // "gameRatingSave" of the save; none until the manager has read the save (the saved one is kept).
  std::optional<boost::json::value> gameRatingSaveData() const;
  void OpenWindow();

  // ---- Own steps ----
  void Initialization();
  void LoadSave();
  bool CheckAccessToRating() const;
  void SetButtonActive(bool active);
  void CheckEndRating();
  void User_UserLvlUp();
  void Timer_OnTick();
  void GetRoomByFkFromServer();
  void IdentifyCurrentUserToSomeRoom();
  void OpenLeaderboardWindow();
  void OnLeaderboardGetData(bool success);

  // The replies of "findroom", "begin" and "roomdata" (the last one's success).
  void HandleFindRoom(const std::string& reply);
  void HandleBegin(const std::string& reply);
  bool HandleRoomData(const std::string& reply);

  // The fields of the last request of each kind sent (tests read them).
  RequestFields lastBegin, lastFindRoom, lastKick, lastRoomData;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  eng::Routine GetAllRatingsOfCurrentRoom();
  eng::Routine WaitFindRoom(WebRequestResultPtr request);
  eng::Routine WaitBegin(WebRequestResultPtr request);
  RequestFields Head(const char* act, bool withFk) const;
  void FindHudButton();
  bool loaded_ = false;
  std::string currentRoomId_;
};

void RegisterGameRatingComponents();

}  // namespace sky
