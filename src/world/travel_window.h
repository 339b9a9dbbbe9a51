#pragma once
// Travel between the player's lands. Each land is a scene named by its item id ("81" is home). The
// travel map (TravelWindow) shows one button (TerritoryItem) per land, decides which may be entered
// and starts the travel: the save of the island being left, the loading window and the background
// load of the next scene. Every travel runs TravelWindow::LoadTerritory on the scene's App.
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/ui/events.h"
#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class TerritoryItem;

// What a tap on a land button does, by the first rule that applies.
enum class TravelEntry { LevelTooLow, TreasureClosed, CloseMap, Home, NeedsBuilding, TreasureFlight, Travel };

struct TravelEntryFacts {
  int landLevel = 0;  // 0 without a level
  int userLevel = 0;
  bool isTreasureIsland = false;
  bool isOpen = false;       // the port opens it
  bool isCurrentScene = false;
  bool friendIsland = false;
  bool isHomeButton = false;
  bool canFly = true;        // the building the land requires stands finished
};
TravelEntry DecideTravelEntry(const TravelEntryFacts& f);

// The steps of the travel start an operation runs.
struct TravelStart {
  bool forgetFriend = false;
  bool showLoading = true;
  bool listLoading = true;   // the loading window joins the open windows
  bool closeMap = true;
  std::map<int, int> paid;   // a flight's price, given back should the travel fail
};

class TravelWindow : public Window {
  SKY_COMPONENT(TravelWindow)

 public:
  static constexpr const char* kTemplateName = "TravelWindow";
  static constexpr const char* kHomeScene = "81";
  static constexpr const char* kPortSid = "789";

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Texture* map1 = nullptr;
  eng::ui::Texture* map2 = nullptr;
  eng::GameObject* topElement = nullptr;
  eng::GameObject* bottomElement = nullptr;
  eng::GameObject* backElement = nullptr;
  std::vector<eng::GameObject*> travelElement;
  eng::GameObject* upgradeButton = nullptr;
  eng::ui::Label* upgradeLabel = nullptr;
  eng::GameObject* closeButton = nullptr;
  std::vector<TerritoryItem*> territories;
  std::vector<eng::GameObject*> particles;  // the three star templates
  bool freeCamera = false;
  std::map<std::string, int> zoneOpenLevel;

  static eng::Event<const std::string&>& OnTerritoryLoad();

  // The travel routine; started on App so that hiding the map does not stop it.
  static eng::Routine LoadTerritory(std::string sid, std::map<int, int> refund = {});
  // The travel start to SID with the steps of START. False (and nothing changed) when SID names no
  // scene of this build.
  static bool StartTravel(const std::string& sid, const TravelStart& start);
  // Whether SID is a land this build can load.
  static bool IsKnownLand(const std::string& sid);
  // The land ids that port level LEVEL opens, with the level that opens each; "open" is indexed by
  // level minus one. Stops at a land listed twice or a level beyond the list.
  // COMPLETE, when given, tells whether the list could be read to the port's level (no level beyond
  // it, no land twice); a broken list changes no land's open flag.
  static std::map<std::string, int> PortOpenLevels(const boost::json::value* port, int portLevel,
                                                   bool* complete = nullptr);
  // A land record's time window: false when it has all four keys and NOW is outside it.
  static bool InTimeWindow(const boost::json::value& land, std::int64_t now, std::int64_t* end = nullptr);

  static TravelWindow* Open();
  void OpenUpgradeWindow();
  void HideTerritoriesForUpdate();
  // The stars that twinkle over the map; the flight window stops them while it covers the map.
  void StartStars();
  void StopStars();
  // Where the star of template K (0..2) may appear, on the map's back.
  static const std::vector<eng::Vec3>& StarPositions(int k);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine OpenZones();
  eng::Routine ShowButtons();
  eng::Routine StarsEffectCor();
};

class TerritoryItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(TerritoryItem)

 public:
  static constexpr const char* TENTSID = "816";

  eng::ui::Label* leftTimeLabel = nullptr;
  eng::GameObject* timerCloud = nullptr;
  bool isTreasureIsland = false;
  eng::GameObject* tick = nullptr;
  eng::GameObject* shine = nullptr;
  eng::GameObject* shineRound = nullptr;
  eng::GameObject* particles = nullptr;
  bool tweenScale = false;  // the help's pulse runs
  eng::ui::Label* titleLabel = nullptr;  // the land's name under the button
  std::string sid;
  int leftTime = 0;
  bool isOpen = false;
  bool fromHelp = false;
  bool IsHighlight() const { return isHighlight_; }

  void StartTimer(std::int64_t start, std::int64_t end);
  void OpenCloseZone(bool open) { isOpen = open; }
  void Click();
  void ReturnHome();
  // The home button over a ship's hold with goods in it: home anyway (OK) or the ship first (HOLD).
  void AskAboutTheHold();
  bool CanFlyOnIsland() const;
  void CreateHoldWindowForTrevel();
  void GoToSearchNeeded();
  // The help's mark on this button: its shine, then the stars and the pulse.
  void Highlight(bool light);
  const boost::json::value* islandData() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // A finger down shows the land's name as a tooltip.
  void OnPress(bool pressed) override;

 private:
  eng::Routine Countdown();
  void SetPulse(bool on);
  void StopAskingAboutTheHold();
  bool isHighlight_ = false;
  eng::EventToken holdAnswer_ = 0;
};

// A star of the travel map: it grows, fades and removes itself.
class TravelStar : public eng::Component {
  SKY_COMPONENT(TravelStar)

 public:
  float seconds = 1.2f;
  void Start() override;
};

// The land's "require": whether its first building stands finished on this island (true without one).
bool CanFlyOnIsland(const boost::json::value* land);
// The refusal of a land whose building is missing: the one-button dialog with TEXT, frozen camera,
// and THEN once the dialog closes.
void ShowRequireRefusal(eng::Component* owner, const std::string& text, std::function<void()> then);
// The way to LAND's required building: the shop at its group with it on top when this island has
// none, else the building as if tapped.
void GoToRequiredBuilding(const boost::json::value* land);

void RegisterTravelComponents();

}  // namespace sky
