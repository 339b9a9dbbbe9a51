#pragma once
// The HUD of an island scene: coins, energy, gems, experience with the level bar, workers and
// level, rolled to new values over two seconds when the stock changes; the achievements and
// collections counters, the stock button's badge, the guest actions in a friend's world, the event
// icon; the quest and offer strips with the bank bonus entry, and the panel's own buttons.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "offers/sale_event_arg.h"
#include "offers/sales_item.h"
#include "quests/quest_event_args.h"
#include "quests/quest_item_data.h"
#include "social/facebook_friend_data.h"
#include "social/friend_photo.h"

namespace eng {
class Camera;
namespace ui {
class Grid;
class Label;
class Sprite;
class Texture;
}  // namespace ui
}  // namespace eng

namespace sky {

class FriendTerritoryScrollItem;
class QuestScrollItem;
class RewardButton;
class SaleScrollItem;
class Tip;

class TopPanel : public eng::Component {
  SKY_COMPONENT(TopPanel)

 public:
  static constexpr float kRollSeconds = 2.0f;
  static constexpr float kRollStep = 0.05f;

  using QuestEventArgs = ::sky::QuestEventArgs;
  using MissionEventArgs = ::sky::MissionEventArgs;
  using SaleEventArg = ::sky::SaleEventArg;

  // A friend's photo: its address must be http(s), and a larger or slower download is dropped.
  static constexpr std::size_t kPhotoMaxBytes = FriendPhoto::kMaxBytes;
  static constexpr double kPhotoSeconds = FriendPhoto::kSeconds;
  static constexpr float kHomeShineSeconds = 4;
  static constexpr float kMaterialSearchDelay = 2;

  static TopPanel* instance();

  eng::Camera* camera = nullptr;
  eng::GameObject* questScrollItemTemplate = nullptr;  // inactive originals, copied per entry
  eng::GameObject* saleScrollItemTemplate = nullptr;
  eng::ui::Grid* questsGrid = nullptr;
  eng::ui::Grid* salesGrid = nullptr;
  eng::GameObject* chooseFurryTip = nullptr;
  eng::ui::Label* getAchievementLabel = nullptr;
  eng::GameObject* getAchievementPanel = nullptr;
  bool panelOpened = false;
  eng::ui::Label* achLabel = nullptr;
  eng::ui::Sprite* rewLabelMain = nullptr;
  eng::ui::Sprite* rewLabelSub = nullptr;
  std::vector<eng::GameObject*> bottomButtons, deactivateElements, activateElements;
  eng::GameObject* friendTerritoriesPanel = nullptr;
  std::vector<FriendTerritoryScrollItem*> frTerritoryScrollItem;
  eng::GameObject* holdButton = nullptr;
  eng::GameObject* settingsButtonHome = nullptr;
  eng::GameObject* homeButton = nullptr;
  eng::ui::Label* homeButtonLabel = nullptr;
  std::vector<eng::GameObject*> requestFriendsCounter;
  eng::GameObject* achCountObj = nullptr;
  int achCount = 0;
  eng::GameObject* collCountObj = nullptr;
  int sortingQuestName = 200;
  RewardButton* rewardButton = nullptr;
  eng::ui::Label *holdLabel = nullptr, *travelStockLabel = nullptr;
  eng::GameObject* stopButton = nullptr;
  eng::ui::Label *friendsLabel = nullptr, *collectionsLabel = nullptr, *rewardsLabel = nullptr, *mapLabel = nullptr,
                 *stockLabel = nullptr, *shopLabel = nullptr, *addMeLabel = nullptr;
  eng::ui::Label *expLabel = nullptr, *honeyLabel = nullptr, *coinsLabel = nullptr, *gemsLabel = nullptr,
                 *furryLabel = nullptr, *userLevel = nullptr;
  eng::ui::Sprite *expProgressBar = nullptr, *honeyProgressBar = nullptr;
  eng::GameObject* stockCapacityPanel = nullptr;
  eng::ui::Label* stockCapacityLabel = nullptr;
  eng::ui::Sprite* fillCapacitySprite = nullptr;
  eng::ui::Texture* friendPhoto = nullptr;
  eng::ui::Label *friendLevelLabel = nullptr, *friendNameLabel = nullptr;
  float showTime = 0;
  eng::GameObject *coins = nullptr, *rubies = nullptr, *exp = nullptr, *efir = nullptr, *stock = nullptr,
                  *islandStock = nullptr;
  eng::GameObject* friendPanel = nullptr;
  // Templates by resource path: the label over the gem counter when gems are spent, and the arrow
  // hint placed on HUD buttons.
  std::string rubiesLoss = "Hud/RubiesLoss";
  eng::GameObject *stockShine = nullptr, *roundForStock = nullptr;
  eng::ui::Label* labelForStock = nullptr;
  eng::ui::Label* guestActionsLabel = nullptr;
  std::vector<eng::GameObject*> freeGusetsActions;
  std::vector<eng::Handle<QuestScrollItem>> questScrollItems;
  eng::Vec3 coinsPos{}, rubiesPos{}, expPos{}, efirPos{}, stockPos{};
  eng::Vec3 coinsPixelPos{}, rubiesPixelPos{}, expPixelPos{}, efirPixelPos{}, stockPixelPos{}, islandStockPixelPos{};
  std::string HelpArrow = "Hud/HelpArrow";
  eng::GameObject *bankCoinsBonusMark = nullptr, *bankGemsBonusMark = nullptr;
  eng::Handle<Tip> arrw_tip;  // the arrow hint last placed by the panel
  int leftTime = 0;
  std::int64_t endTime = 0;
  std::map<int, eng::RoutineHandle> gams_cor;
  int gemsOld = 0, coinsOld = 0, expOld = 0, expLimitOld = 0, honeyOld = 0;
  bool isBigSaleStarted = false;
  eng::Handle<eng::GameObject> bankActionItemInScroll;
  bool IsShowGetAchievmentRoutineRun = false;
  eng::Event<TopPanel*, const QuestEventArgs&> QuestItemAddEvent;
  eng::Event<TopPanel*, const SaleEventArg&> SaleItemAddEvent;
  eng::Event<TopPanel*, const MissionEventArgs&> MissionCompleteEvent;
  eng::GameObject* showEventButton = nullptr;
  bool firstCallUpdateQuestScroll = true;
  eng::GameObject* adsIcon = nullptr;

  // Counters.
  void Refresh();
  void InitRefresh();
  eng::Vec3 GetPosition(int sid) const;
  eng::Vec3 GetPixelPosition(int sid) const;
  void CheckAchLabel(int count);
  void CheckCollLabel(int count);
  void StockButtonShine(bool shine);
  void StockButtonLabel(bool on, const std::string& count);
  void UpdateFreeGuestActions();
  // The stock capacity panel after one second: fill TEMP / limit and "value/limit".
  eng::Routine Add(float temp);
  void UpdateStockProgressBar(int) {}
  void KostulUpdate();
  void EventButtonPress();
  void UpdateEventSystemIcon() {}
  void LoadEventInfo() {}
  // At most one roll per counter: a new one stops the running one.
  void addGamRoutine(int id, eng::Routine routine);

  // Strips.
  // Shows the open quests of this scene: entries of quests no longer open go, new ones come.
  void UpdateQuestScroll(const OpenQuests& openQuests);
  // The quest engine's mission-complete event, passed on with the quest's strip entry.
  void missionsHandler(void* sender, MissionEventArgs e);
  // Icons for the current offers (offer key -> record): new keys get one, icons of keys gone go
  // (never the bank's).
  void UpdateSalesScroll(const SalesRecords& sales);
  void DeleteSaleScrollItem(eng::GameObject* item);
  void ShowAdsIcon(bool isAvalible);
  // Hands the friends to the friends strip.
  void UpdateFriendsScroll(const FriendTable& comeNeighbors);
  // Marks the visited friend's open territories.
  void UpdateFriendTerritories();

  // Bank bonus.
  void CheckBonuseLevels();
  void CheckBonuseTime();
  bool IsBigSaleStarted() const { return isBigSaleStarted; }
  void RefreshTime();
  void AddBankActionInScroll();
  void RemoveBankActionFromScroll();
  // Whether a bank countdown runs (there is at most one).
  bool bankTimerRunning() const;

  // Buttons and badges.
  void ShipOpen();
  void OpenTerritoryHelp();
  void OpenAchWindow();
  // The home button's glow and arrow; the glow goes off by itself after a while.
  void HomeButtonLightning(bool on);
  void StopShine() { HomeButtonLightning(false); }
  // Points at the material search button and opens the search shortly after.
  void MaterialSearchWindowHelp();
  void OpenMaterialSearchWindow();
  void ShowCountReward(bool isAvalible);
  void CheckRequestFriends(int count);
  void ShowChooseTip(bool show);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  // The offer strip's clip as the template made it, taken back when the ad icon hides.
  std::optional<std::pair<eng::Vec2, eng::Vec2>> stripClip_;
  eng::Routine refreshIter(int id, int fin_value, int start_value, int delta, float time,
                           std::function<void(int)> action);
  eng::Routine ShowAchievementPanel();
  eng::Routine KostulRoutine();
  eng::Routine FillPositions();
  eng::Routine QuestGridReposition();
  eng::Routine UpdateTimer();
  void StartBankTimer();
  void SetExpLabel(int value);
  void SetFurryAndLevel();
  void SetBankMarks(bool on);
  eng::Routine UpdateFriendInfo();
  void DestroyArrowTip();
  void ResetStrip(eng::ui::Grid* grid);
  void SetStripScrollBar(eng::ui::Grid* grid, float value);
  void SortSalesGrid();

  eng::RoutineHandle bankTimer_{};
  eng::RoutineHandle kostul_{};
  eng::EventToken stockToken_ = 0, syncToken_ = 0, missionToken_ = 0, eventToken_ = 0;
  eng::Handle<eng::Component> questManager_;  // holds missionToken_
  bool subscribed_ = false;
};

}  // namespace sky
