#pragma once
// The catcher: a timed game of rooms in which a basket catches falling goods. The manager holds
// the data asset, the run's record (for the scene only: "catcher" of "User" is read, never
// written) and the time window, and opens the game's windows. Nothing in the game starts the
// time check; the key A opens the entry window, and a quest's help opens the game's shop.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "minigames/catcher_data.h"

namespace sky {

class Window;

class CatcherMiniGame : public eng::Component {
  SKY_COMPONENT(CatcherMiniGame)

 public:
  static constexpr const char* kShopTitle = "flash:1507209098838";
  static constexpr const char* kCoinsName = "storage:2023:title";
  static constexpr const char* kGoButton = "flash:1505922470092";
  static constexpr const char* kHelpType = "EventHelp";
  static constexpr const char* kHomeScene = "81";
  static constexpr const char* kEnterWindow = "CatcherMiniGameEnterWindow";
  static constexpr const char* kGameWindow = "CatcherMiniGameWindow";
  static constexpr int kGems = 5;
  static constexpr int kTicketsNeeded = 1;

  // The scene's manager; null in a scene without one.
  static CatcherMiniGame* instance();

  eng::Handle<Window> currentOpenWindow;
  std::int64_t endTime = 0;
  std::int64_t startTime = 0;
  bool isActiveNow = false;
  bool isPauseGame = false;
  float speedMulty = 1;
  std::optional<CatcherDataAsset> data;

  // The record held now (made from the asset's ID at the first use).
  CatherSaveData& saveData();
  // Loads the asset, reads the record and starts the time check.
  void Initialization();
  // Reads the record from MEMBER ("catcher" of "User"; null: none).
  void ReadSaveData(const boost::json::value* member);
  // The held record, or a fresh one for the asset's ID.
  CatherSaveData GetSaveData() const;

  // 0 while paused, else the room's speed times the multiplier.
  float gameSpeed() const;
  const CatcherRoomData* GetCurrentRoom() const;
  const CatcherFallingObjectData* GetFallingObjectBySid(int sid) const;
  std::vector<const CatcherFallingObjectData*> GetAllFallingObjectsByLevel() const;
  // The end of a room: on success the reward paid (item id and summed count, in the order the
  // room lists them); nothing on failure.
  std::vector<std::pair<int, int>> CompleteLevel(bool succes);

  void OpenEnterWindow();
  void OpenGameWindow();
  // The game's shop; nothing (logged) without the asset.
  void OpenShopWindow();
  void OpenHelpWindow();
  void BuyTicket();
  bool UseTicket();
  void EnableDisableGame(bool needEnabled);
  bool CanPlay() const { return isActiveNow; }
  void OnMiniGamePause(bool needPause) { isPauseGame = needPause; }
  // One pass of the time check at server time NOW; false once the window has ended.
  bool CheckTime(std::int64_t now);
  // Loads the asset when it is not held yet; whether one is held.
  bool EnsureData();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::Routine CheckTimeCoro();
  std::optional<CatherSaveData> saveData_;
  eng::EventToken pauseToken_ = 0;
};

}  // namespace sky
