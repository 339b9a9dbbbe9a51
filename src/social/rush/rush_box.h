#pragma once
// The rush window's chest panel: openings of the week's chest for the box material the flights pay.
// Each opening takes the price and yields the next puzzle piece of the week's tries list; the one
// that completes the six pieces also yields the week's reward card. Between weeks (and once the set
// is complete) the panel shows the next week's card and the countdown to its start; during a week
// the chest and the countdown to the week's end.
#include <boost/json/value.hpp>

#include <array>
#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "engine/tween/easing.h"

namespace eng::ui {
class Label;
class Sprite;
class Widget;
}  // namespace eng::ui

namespace sky {

class RushWindow;

class RushBox : public eng::Component {
  SKY_COMPONENT(RushBox)

 public:
  static constexpr int MAX_PAZZLES = 6;
  static constexpr const char* kTitle = "flash:1521818825475";
  static constexpr const char* kTimerCaption = "flash:1382952380165";
  static constexpr const char* kBetweenWeeks = "flash:1521726510553";
  static constexpr const char* kActiveWeek = "flash:1521733238111";
  static constexpr const char* kLastKick = "RushLastKick";
  static constexpr const char* kTimeOfLastKick = "RushTimeOfLastKick";
  static constexpr const char* kClosedChest = "Chest0";
  static constexpr const char* kOpenChest = "Chest1";
  static constexpr const char* kGreyButton = "GreyBttn50";
  static constexpr const char* kYellowButton = "YellowBttn50";
  static constexpr eng::Vec3 DEF_POS_BOX{-186.7f, -71, 0}, POS_BOX_CD{-186.7f, 46.9f, 0};
  static constexpr eng::Vec3 DEF_POS_TIMER{-106.4f, -39, 0}, POS_TIMER_CD{-106.4f, -254, 0};
  // The chest's way out of its place before it opens, and the shake there.
  static constexpr eng::Vec3 kOpenPlace{233, 105, 0};
  static constexpr float kMoveSeconds = 1.f, kShakeSeconds = 0.5f, kQuestDelay = 3.f;
  // Seconds the panel waits at most, after the countdown to a week, for the week to run.
  static constexpr int kWeekStartWait = 3;

  eng::ui::Label* Title = nullptr;
  eng::ui::Label* TimerDescription = nullptr;
  int sidMat = 0;
  int costBox = 0;
  int sidCurReward = 0;
  eng::ui::Label* description = nullptr;
  eng::ui::Sprite* matCounter = nullptr;
  eng::ui::Label* counter = nullptr;
  eng::ui::Sprite* matButton = nullptr;
  eng::ui::Label* countButton = nullptr;
  eng::GameObject* fade = nullptr;
  eng::GameObject* orange = nullptr;
  eng::GameObject* orangeGlow = nullptr;
  eng::GameObject* openButton = nullptr;
  eng::ui::Sprite* buttonSprite = nullptr;
  eng::ui::Sprite* box = nullptr;
  RushWindow* rushWindow = nullptr;
  eng::ui::Label* timer = nullptr;
  std::array<eng::ui::Sprite*, MAX_PAZZLES> puzzles{};
  std::array<int, MAX_PAZZLES> puzzlesSids{};
  std::vector<int> tryRusults;
  eng::ui::Sprite* pazzle = nullptr;
  eng::ui::Sprite* targetCard = nullptr;
  eng::GameObject* boxBlock = nullptr;
  eng::ui::Sprite* cardView = nullptr;
  eng::GameObject* timerBlock = nullptr;
  int leftTime = 0;
  boost::json::value data;
  int curTry = 0;

  void InitForWeek();
  void InitPuzzles();
  void InitTries();
  void CanOpen();
  void OnBoxOpen();
  void PrepareToOpen();
  void OnPrepareComplete();
  void OnBoxShakeComplete();
  void OnPuzzleShow();
  void OnHidePuzzle();
  void CheckReward();
  void MakeFly(int sid, eng::GameObject* place);
  bool IsRewardRecive() const;
  void WeekEnded();
  void WeekStart();
  void SetDefaultState();
  // The slot of the next opening, or -1 (logged) when the tries list names no piece for it.
  int NextSlot() const;
  // Whether an opening runs (from the open button to the piece's landing).
  bool Opening() const { return opening_; }

  static void FadeIn(eng::ui::Widget* w, float time, eng::Ease curve, float startAlpha, std::function<void()> onComplete);
  static void FadeOut(eng::ui::Widget* w, float time, eng::Ease curve, std::function<void()> onComplete);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Routine WaitToBlockk(int left, std::function<void()> callback);
  eng::Routine WaitForWeek();
  void StartCountdown(int left, std::function<void()> callback);
  void BetweenWeeks(int week);
  void ActiveLayout();
  void ResetChest();
  void ClearEffects();
  void AddEffect(eng::GameObject* tmpl);
  int Week() const;
  bool opening_ = false;
  int baseDepth_ = 0;
};

}  // namespace sky
