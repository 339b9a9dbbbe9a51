#pragma once
// The rush window: one of five panels at a time (the crew cards, the flight choice, the flight, the
// chest, the rating) under three tabs, and the source of the rush week's answers for its panels.
// The three configured weeks run from "chest"."N"."tstartAndroid" to "tendAndroid" (Unix seconds);
// every comparison with them is strict.
#include <boost/json/value.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/object.h"
#include "ui/window.h"

namespace eng::ui {
class Sprite;
}

namespace sky {

enum class CurSateOfRush { Cards = 0, Choose = 1, Flying = 2, Box = 3, Rating = 4, None = 5 };

// The six week times of a rush record, and the rules over them at a time NOW.
struct RushWeeks {
  // The event's fixed end, counted to once no week start lies ahead (2020-05-07 00:36:00 UTC).
  static constexpr int kFixedEnd = 1588811760;

  int startFirst = 0, startSecond = 0, startThird = 0;
  int endFirst = 0, endSecond = 0, endThird = 0;

  // From "chest" "1" to "3" of RECORD; a missing time reads 0 (with a log line).
  static RushWeeks Of(const boost::json::value& record);
  // 1 or 2 strictly inside that week's start and the next week's start; else 3 (also before week 1).
  int GetWeek(int now) const;
  // Seconds left of the latest started week that has not ended; -1 when none runs.
  int CalcLeftTime(int now) const;
  // Whether TIME lies strictly inside week GetWeek(now), while a week runs.
  bool CheckCurWeekTime(int time, int now) const;
  bool IsActiveWeek(int now) const { return CheckCurWeekTime(now, now); }
  // Seconds to the nearest week start ahead, else to kFixedEnd (negative once that has passed).
  int CalcLeftTimeToStart(int now) const;
  int Start(int week) const;
  int End(int week) const;
};

class RushWindow : public Window {
  SKY_COMPONENT(RushWindow)

 public:
  static constexpr const char* kTemplateName = "RushWindow";
  static constexpr int MAX_PAZZLES = 6;
  static constexpr int COUNT_WEEK = 3;
  static constexpr const char* kWarningText = "flash:1522330058202";
  static constexpr const char* kHelpType = "Rush";
  static constexpr const char* kCardsTab = "CardsTab";
  static constexpr const char* kChestTab = "ChestTab";
  static constexpr const char* kRatingTab = "CubTab";
  static constexpr const char* kActivePrefix = "Active";
  // The friend cooldown of the rush last initialised, in seconds ("fAwaitTime").
  static inline int FRIEND_COOLDOWN = 0;

  boost::json::value data;  // the building's record
  int sid = 0;               // the building's item id
  eng::ui::Sprite* cards = nullptr;
  eng::ui::Sprite* box = nullptr;
  eng::ui::Sprite* rating = nullptr;
  eng::GameObject* Cards = nullptr;
  eng::GameObject* Choose = nullptr;
  eng::GameObject* Flying = nullptr;
  eng::GameObject* Box = nullptr;
  eng::GameObject* Rating = nullptr;
  eng::GameObject* cardsButton = nullptr;  // the tabs' buttons, over their sprites
  eng::GameObject* boxButton = nullptr;
  eng::GameObject* ratingButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::GameObject* helpButton = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  CurSateOfRush state = CurSateOfRush::None;
  int startFirst = 0, startSecond = 0, startThird = 0;
  int endFirst = 0, endSecond = 0, endThird = 0;

  void Initialization(int sid, const boost::json::value& record);
  using Window::Initialization;
  const boost::json::value& GetData() const { return data; }
  int GetSid() const { return sid; }

  // ---- The week, at the server's time ----
  int GetWeek() const;
  int CalcLeftTime() const;
  bool CheckCurWeekTime(int time) const;
  bool IsActiveWeek() const;
  int CalcLeftTimeToStart() const;
  // The stock holds one of each of the week's six puzzle pieces.
  bool IsRewardRecived() const;
  // The week's chest price is strictly less than the stock's box material.
  bool CanBuyBox() const;
  // The item of the first key of "rooms"."1"."reward" (the box material), 0 when there is none.
  int BoxMaterial() const;
  RushWeeks Weeks() const;

  // ---- Panels and tabs ----
  void SwitchTo(CurSateOfRush st);
  void CloseCurrent();
  void CloseAll();
  void ToCards();
  void ToBox();
  void ToRating();
  void OnCardSwitch();
  void OnBoxSwitch();
  void OnRatingSwitch();
  // The confirmation before leaving a running flight: ONOK runs on its OK; its cancel changes nothing.
  void MakeWarning(std::function<void()> onOk);
  void HelpButtonPress();
  void CloseWindow() override;
  // The panel object of ST, or null (None).
  eng::GameObject* PanelOf(CurSateOfRush st) const;

  static std::chrono::sys_seconds FromUnixTime(std::int64_t unixTime);
  static int ConvertToUnixTimestamp(std::chrono::sys_time<std::chrono::milliseconds> date);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void SetTime();
  // The tab button of ST: nothing when its panel shows, the warning first during a flight.
  void OnTab(CurSateOfRush st, void (RushWindow::*to)());
  static int Now();
};

}  // namespace sky
