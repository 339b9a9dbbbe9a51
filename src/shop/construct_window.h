#pragma once
// The window through which every unit is built stage by stage and upgraded level by level: the next
// step's name, time and needs (material rows, and counters for energy, coins and workers), the build
// button that takes the needs and starts the unit's construction, and the gem shortcut that pays gems
// instead and finishes the step at once. Timed event buildings add a countdown to the event's end and
// a help button; tribute houses show their description in place of the needs' caption.
#include <boost/json/fwd.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Panel;
class ScrollBar;
class Sprite;
}  // namespace eng::ui

namespace sky {

class ConstructionItem;
class Stock;
struct StockAddEventArgs;
class Unit;

class ConstructWindow : public Window {
  SKY_COMPONENT(ConstructWindow)
 public:
  static constexpr const char* STORE_COUNT_KEY = "ConstructionCount";
  static constexpr int MAX_COUNT = 5;
  // A countdown of at least this long is centred (it reads in days).
  static constexpr int kCentredCountdown = 93600;
  // The layouts: the short one, the tall one that makes room for the counters or a tribute house's
  // rows, and the wider background of a short window with one or two rows.
  static constexpr int kBackgroundPosY = -22, kBackgroundSizeY = 444, kBackgroundSizeX = 874;
  static constexpr int kTallBackgroundPosY = -45, kTallBackgroundSizeY = 527, kNarrowRowsSizeX = 891;
  static constexpr float kRowsY = 94, kTallRowsY = 28;
  static constexpr float kCentredRowsX = 387, kLeftRowsX = 90;
  static constexpr int kMaxRowsWithoutScroll = 4;
  static eng::Event<>& Initialized();
  static eng::Event<>& InactiveButtonClick();

  eng::Handle<eng::ui::Label> leftTimeLabel, timeLabel, buttonRubyLabel, buttonRubyDescription, buttonRubyCost, titleLabel,
      descriptionLabel, needLabel, waitProdLabel, tributeLabel, upgradeTimeLabel, buildLabel;
  std::vector<eng::ui::Label*> additionalNeedBttns;
  int leftTime = 0;
  eng::Handle<eng::GameObject> timerCloud, helpBttn, upgradeParticles, upgradeButton, furryGrid, Button1, Button2, Flag,
      leftArrow, rightArrow, rowsGrid, rowsPanel, clockIcon;
  eng::Handle<eng::ui::Sprite> upgradeButtonSprite, background, additionalBacking;
  eng::Handle<eng::ui::ScrollBar> scrollBar;
  // The counters of energy (2), coins (3) and workers (164): root, value label, buy button, glow.
  struct Counter {
    eng::Handle<eng::GameObject> root, button, glow;
    eng::Handle<eng::ui::Label> label;
  };
  std::map<int, Counter> counters;
  std::map<int, int> need;
  bool enoughToProduct = false;
  std::vector<ConstructionItem*> citems;
  int upgradeTime = 0;
  int count = 0;
  int rubiesNeed = 0;
  int backgroundPosY = kBackgroundPosY, backgroundSizeY = kBackgroundSizeY, backgroundSizeX = kBackgroundSizeX;
  bool enableAdditionalBackground = false;
  bool upgradeBttnActive = false;
  bool isTribute = false;
  bool needButtonShine = false;
  bool gemShortcutAllowed = true;

  void Initialization(const boost::json::value& data) override;
  void TurnOnOffButtons(bool turn);
  void Click() override;
  void BuyPerRubies();
  // A counter's buy button (named by its item id): the purchase while the counter is short, else the
  // item's title as a tip.
  void OpenPurchaseWindowByGO(eng::GameObject* go);
  void OnHelpButtonClick();
  // The scroll bar's change: the arrows show where more rows lie.
  void UpdateScrollArrows(float value);
  void CheckButtonColor();
  void StopGlow();
  void CloseWindow() override;
  // The picked unit the window works for, or null.
  static Unit* PickedUnit();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void BuildLook();
  void BindClickOf(eng::GameObject* button);
  eng::Routine initialize(const boost::json::value* data);
  eng::Routine Check();
  void AddRow(int id, const std::string& label, int n, bool enough, int sort, int number);
  void ApplyLayout();
  void ClearRows();
  void FinishStart(int finishTime);
  void stockAddHandler(const StockAddEventArgs& args);
  void ShowCountdown();
  eng::EventToken stockToken_ = 0, addToken_ = 0;
  eng::Handle<Stock> addStock_;  // the stock whose adds the counters follow
  eng::Handle<Unit> focused_;    // the unit the camera focuses while the window is open
};

}  // namespace sky
