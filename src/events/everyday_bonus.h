#pragma once
// The login bonus of a five-day chain: a player who comes back on a new UTC day (server clock) is
// offered the next day's bonus from "daylibonus" once no other window is open; a missed day starts
// the chain again. The same manager lights the HUD calendar button while today's calendar gift is
// still to be taken, and holds the New Year greeting, which nothing starts.
#include <boost/json/value.hpp>

#include <vector>
#include <cstdint>

#include "engine/object.h"
#include "engine/templates.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class EverydayBonusManager : public eng::Component {
  SKY_COMPONENT(EverydayBonusManager)

 public:
  static constexpr const char* kDayNumberKey = "dayNumber";
  static constexpr const char* kCheckpointKey = "timeChecpoint";
  static constexpr const char* kCalendarShineKey = "timeForCalendarShine";
  static constexpr int kChainDays = 5;
  static constexpr std::int64_t kDay = 86400;
  static constexpr double kOpenDelay = 2.0;
  static constexpr double kLookAgain = 1.0;
  // The HUD button whose shine this manager switches, and the shine under it.
  static constexpr const char* kCalendarButton = "CalendarButton";
  static constexpr const char* kShineObject = "Shine";

  static EverydayBonusManager* instance();

  // The shine of the HUD calendar button (found under the HUD's "CalendarButton" when not set).
  eng::Handle<eng::GameObject> calendarShine;
  // The day of the chain to give, and the checkpoint read from the store.
  int dayNumber = 0;
  int timeChecpoint = 0;

  // Today's bonus was taken: the next day of the chain is due from the next UTC midnight.
  void SetNewPrefs();
  // Today's calendar gift was taken: no shine until the next UTC midnight.
  void GetTodayDayRewardInCalendar();
  void SetCalendarShineEnabled(bool enabled);
  // On 1 January (UTC, server date) the New Year greeting opens once no window is open.
  void Check_January_1st();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  void CheckForBonus();
  void CheckShineInCalendarButton();
  eng::Routine OpenDailyWindow();
  eng::Routine Happy_NY();
};

// One day's tile of the bonus window.
class EverydayBonusItem : public eng::Component {
  SKY_COMPONENT(EverydayBonusItem)

 public:
  static constexpr const char* kTodayKey = "flash:1382952380044";

  int itemNumber = 1;  // the day this tile shows, 1 to 5
  eng::ui::Label* dayLabel = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* count = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  eng::Handle<eng::GameObject> glow;
  eng::Handle<eng::GameObject> checkMark;
  int matSid = 0;
  int matCount = 0;
  int dayNumber = 0;
  bool isActive = false;

  // Fills the tile for DAY, the day being given.
  void Initialization(int day);
  void VisitFields(eng::FieldVisitor& v) override;
};

class EverydayBonusWindow : public Window {
  SKY_COMPONENT(EverydayBonusWindow)

 public:
  static constexpr const char* kTemplateName = "EverydayBonusWindow";
  static constexpr const char* kTitleKey = "flash:1382952380042";
  static constexpr const char* kTakeKey = "flash:1382952379737";
  static constexpr const char* kRibbonKey = "flash:1397115227646";
  static constexpr float kDropHeight = 2;

  // The scene's window (made by the registry on first use), or null.
  static EverydayBonusWindow* instance();

  std::vector<EverydayBonusItem*> items;  // the five tiles, day 1 to 5
  eng::ui::Label* windowTitle = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::ui::Label* ribbonLabel = nullptr;
  eng::GameObject* takeButton = nullptr;

  int dayNumber = 0;
  boost::json::value dailyData;
  int takeMaterialSid = 0;
  int takeMaterialCount = 0;

  void Init(int day);
  void TakeBonus();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

class NewYear_Congratulations : public Window {
  SKY_COMPONENT(NewYear_Congratulations)

 public:
  static constexpr const char* kTemplateName = "NewYear_Congratulations";
  static constexpr const char* kPicture = "BigSprites/Happy_NY";
  static constexpr const char* kMessageKey = "flash:1479829052346";
  static constexpr const char* kTitleKey = "flash:1479829348208";

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* messageLabel = nullptr;
  eng::ui::Texture* mainSprite = nullptr;
  bool loadedSprite = false;
  eng::GameObject* okButton = nullptr;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

// The bonus of one "daylibonus" entry: its "bonus" member (item id, count; with several the last).
// False for an entry that holds none.
bool DailyBonusOf(const boost::json::value& entry, int& sid, int& count);

}  // namespace sky
