#pragma once
// The gift calendar: one month of day tiles over a picture. Today's gift is free, the missed days
// of this month and the last are bought for a gem each, a month whose every day is opened pays its
// reward once, and the player may look one month back and one ahead. Opened days and collected
// month rewards are saved with the player ("calendarGifts", "collectedReward"). The window registry
// makes the controller at every scene start; the HUD's "CalendarButton" opens the view.
#include <boost/json/fwd.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

// One day tile of the calendar.
class CalendarItem : public eng::Component {
  SKY_COMPONENT(CalendarItem)

 public:
  static constexpr int CalendarItemHardPrice = 1;
  static constexpr const char* kGetKey = "flash:1382952379737";
  static constexpr const char* kBuyKey = "flash:1382952379890";

  int itemId = 0;  // the day this tile shows
  eng::GameObject* buyControl = nullptr;
  eng::GameObject* getTodayControl = nullptr;
  eng::ui::Label* itemText = nullptr;
  eng::GameObject* buttonGetToday = nullptr;
  eng::GameObject* buttonBuy = nullptr;
  eng::ui::Label* priceText = nullptr;
  eng::ui::Label* getLabel = nullptr;        // the get control's caption
  eng::ui::Label* getButtonLabel = nullptr;  // "OK"
  eng::ui::Label* buyLabel = nullptr;        // the buy control's caption

  eng::Event<int> OnBuy;
  eng::Event<int> OnGetToday;

  // Shown, both controls hidden, the day's number shown.
  void SetDefaultState();
  // Today's free gift (the get control) or a missed day to buy; the number is emptied.
  void SetAvailable(bool isTodayItem);
  // A later day: its number only.
  void SetUnavailable();

  void GetToday();
  // Without a gem the bank opens on its gem packs and the tile stays as it was.
  void Buy();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
};

class CalendarWindowView : public Window {
  SKY_COMPONENT(CalendarWindowView)

 public:
  static constexpr const char* kPicture = "BigSprites/Calendar/Calendar_pic1";
  static constexpr const char* kMonthCaptionKey = "flash:1466069705713";
  static constexpr const char* kDaysCaptionKey = "flash:1466062904768";
  static constexpr const char* kDescriptionKey = "flash:1466069405810";
  static constexpr const char* kCollectKey = "flash:1382952379737";
  static constexpr float kRewardBox = 90;

  std::vector<CalendarItem*> children;  // tile i shows day i + 1
  eng::ui::Label* monthName = nullptr;
  eng::ui::Label* descriptionText = nullptr;
  eng::ui::Label* daysText = nullptr;
  eng::ui::Label* daysCount = nullptr;
  eng::ui::Texture* puzzleSprite = nullptr;
  eng::ui::Sprite* rewardItemIcon = nullptr;
  eng::ui::Label* rewardItemName = nullptr;
  eng::GameObject* tick = nullptr;
  eng::GameObject* buttonCollectReward = nullptr;
  eng::ui::Label* collectLabel = nullptr;
  eng::GameObject* buttonNextMonth = nullptr;
  eng::GameObject* buttonPrevMonth = nullptr;
  eng::GameObject* closeButton = nullptr;
  bool loadedSprite = false;

  eng::Event<int> OnItemGetToday;
  eng::Event<int> OnItemBuy;
  eng::Event<> OnRewardGet;
  eng::Event<> NextClicked;
  eng::Event<> PrewClicked;

  void SetCalendarMonth(const std::string& title, const std::vector<int>& alreadyAquired, int todayId, int dayCount,
                        int viewMonth);
  void SetReward(int rewardSid, const std::string& rewardName);
  void SetPuzzleImage();
  // isLocked hides the collect button; tickOn shows the tick.
  void SetRewardLocked(bool isLocked, bool tickOn);
  void SetDaysCount(int daysOpened, int daysInMonth);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

class CalendarWindowController : public eng::Component {
  SKY_COMPONENT(CalendarWindowController)

 public:
  static constexpr const char* kTemplateName = "CalendarWindowController";
  static constexpr int CalendarItemHardPrice = CalendarItem::CalendarItemHardPrice;
  static constexpr int kGem = 5;
  static constexpr double kInitDelay = 0.1;

  // The scene's controller (null when the scene has none).
  static CalendarWindowController* instance();

  // The saved state, kept across scenes and rebuilt from the save at each controller's start.
  static std::map<int, std::vector<int>> openedMonth;
  static std::vector<int> collectedMonthReward;
  // Whether a controller has read the save since the program started (until then a save keeps the
  // saved records as they are).
  static bool loaded;

  // "calendarGifts" and "collectedReward"; none until a controller has read the save.
  static std::optional<boost::json::value> GetCalendarDataToSave();
  static std::optional<boost::json::value> GetRewardDataToSave();

  std::vector<eng::GameObject*> itemTransform;  // index day - 1
  eng::GameObject* rewardTransform = nullptr;
  eng::GameObject* buyedItem = nullptr;
  CalendarWindowView* calendarView = nullptr;

  std::chrono::sys_seconds currDate{};
  int currentYear = 0;
  int currentMonth = 0;  // the month shown
  int currentDay = 0;
  int serverMonth = 0;  // the month of currDate
  int rewardId = 0;
  int maximumForwardMoveMonth = 1;
  int maximumBackMoveMonth = 1;

  // The HUD's calendar button: the view opens on the month shown last.
  void StartInit();
  void InitializeContent(int month);

  void TryCollectSelected(int day);
  void TryBuySelected(int day);
  void GetReward();
  void ClickNext();
  void ClickPrew();

  // Days of MONTH in YEAR.
  static int DaysInMonth(int year, int month);
  // The days of MONTH (in YEAR) that OPENED lists, each counted once: a damaged record can repeat a
  // day or name one the month does not have.
  static int OpenedDays(const std::vector<int>& opened, int year, int month);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  void ReadSave();
  void ClearYear();
  // Marks DAY opened and pays its gift; false (nothing changed) for an opened day or a day without
  // a gift in the configuration.
  bool OpenDay(int day);
  void CheckRewardAvailable();
  void MakeFly(int sid, eng::GameObject* parent);
  eng::Routine InvokedInit();
  bool started_ = false;
};

}  // namespace sky
