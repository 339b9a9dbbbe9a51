/*
 * Shows a series of chests that open one after another on a countdown, followed by a main reward.
 * MBoxManager holds the series: its data, the current chest and the time left. Initialization
 * turns these into one tile per chest, and the tiles and the window each count down on their own
 * from Timer::OnTick. Claiming pays the Stock, moves the series on with SetBonusToNextChest and
 * sends icons flying. The countdowns run locally between readings of the manager, so after a pause
 * they are set again at the next server time sync.
 */
#include "progression/chest_bonus_window.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/time_converter.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "progression/mbox_manager.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "ui/click_tip_on_collider.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

void chestShow(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void chestText(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

void chestLabelShow(eng::ui::Label* label, bool on) {
  if (label) label->gameObject()->SetActive(on);
}

// Handlers are added to those the button already has, so wiring the same object twice would run
// the action twice per click. Both Awake methods use it once per button.
void onClick(eng::GameObject* go, std::function<void()> action) {
  if (!go) return;
  auto* b = go->GetComponent<eng::ui::Button>();
  if (!b) b = go->AddComponent<eng::ui::Button>();
  b->onClick.Add(std::move(action));
}

// Negative time is shown as zero, which matters because the ticks run down to -1 before they stop.
std::string countdownText(int seconds) { return TimeConverter::timeToString(std::max(seconds, 0)); }

// Looks up "devel", then SECTION, then the chest's id: "req" holds the sprite names and "obj" the
// reward. A missing step gives null.
const json::value* chestEntry(const char* section, const std::string& chestId) {
  MBoxManager* mbox = MBoxManager::instance();
  const json::value* bonus = mbox ? mbox->BonusData() : nullptr;
  const json::value* list = bonus ? eng::json::path(*bonus, {"devel", section}) : nullptr;
  return list ? eng::json::find(*list, chestId) : nullptr;
}

// Item id -> count of a reward table, both read as integers; entries that are no item are logged.
std::map<int, int> chestReward(const std::string& chestId) {
  std::map<int, int> out;
  const json::value* obj = chestEntry("obj", chestId);
  const json::object* o = obj ? obj->if_object() : nullptr;
  if (!o) return out;
  for (const auto& [key, count] : *o) {
    if (auto sid = eng::json::parseInt64(key))
      out[int(*sid)] += eng::json::asInt(count);
    else
      eng::log::warning("ChestBonusWindow: chest " + chestId + " pays \"" + eng::log::cut(std::string(key)) +
                        "\", which is no item");
  }
  return out;
}

}  // namespace

// ---- one chest

void ChestBonusItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("getRewardButton", getRewardButton);
  v.Field("mark", mark);
  v.Field("chestSprite", chestSprite);
  v.Field("titleLabel", titleLabel);
  v.Field("buttonLabel", buttonLabel);
  v.Field("timeLabel", timeLabel);
}

// The click handler is bound once; which chest it pays is read from _chestId at the time of the
// click.
void ChestBonusItem::Awake() {
  onClick(getRewardButton, [this] {
    PlaySound(Window::kCloseSound);
    OnGetRewardButtonClick();
  });
}

void ChestBonusItem::Initialization(const std::string& chestId, std::optional<std::int64_t> countdown, bool canTake,
                                    bool bonusTaken) {
  // Must be set before UpdateItem, whose TakenView finds the sprite names by this id.
  _chestId = chestId;
  chestText(titleLabel, Text(kTitleKey));
  chestText(buttonLabel, Text(kButtonKey));
  UpdateItem(countdown, canTake, bonusTaken);
}

void ChestBonusItem::UpdateItem(std::optional<std::int64_t> countdown, bool canTake, bool bonusTaken) {
  TakenView(bonusTaken);
  // Has to follow TakenView, which shows the button for every chest not yet taken. This line then
  // hides it again while the chest is still waiting.
  chestShow(getRewardButton, canTake);
  // Without a countdown no timer starts, which is the case for chests other than the current one.
  if (countdown && !canTake) {
    _leftTime = int(*countdown);
    chestLabelShow(timeLabel, true);
    chestText(timeLabel, countdownText(_leftTime));
    // One subscription at a time: a second would take two seconds off per tick.
    if (!tick_) tick_ = Timer::OnTick().Add([this] { Tick(); });
  }
}

void ChestBonusItem::TakenView(bool taken) {
  if (chestSprite) {
    const json::value* entry = chestEntry("req", _chestId);
    const std::string name = entry ? eng::json::getString(*entry, taken ? "open" : "close") : std::string();
    // A chest without a configured name keeps the sprite it has; the half transparency of a taken
    // chest applies either way.
    if (!name.empty()) chestSprite->setSpriteName(name);
    chestSprite->setAlpha(taken ? 0.5f : 1.f);
  }
  chestShow(getRewardButton, !taken);
  chestShow(mark, taken);
}

// The button appears when the time drops below zero, not at zero. From 2 the ticks give 1, 0 and
// -1, so the third one ends the countdown.
void ChestBonusItem::Tick() {
  --_leftTime;
  chestText(timeLabel, countdownText(_leftTime));
  if (_leftTime < 0) {
    StopTick();
    chestLabelShow(timeLabel, false);
    chestShow(getRewardButton, true);
  }
}

// Can be called repeatedly: with no subscription held it does nothing, and the reset lets
// UpdateItem subscribe anew.
void ChestBonusItem::StopTick() {
  if (tick_) Timer::OnTick().Remove(*tick_);
  tick_.reset();
}

void ChestBonusItem::OnGetRewardButtonClick() {
  // The tile turns to its taken look first, which hides the button before anything is paid.
  TakenView(true);
  MBoxManager* mbox = MBoxManager::instance();
  if (mbox) mbox->SetBonusToNextChest();
  // Looked up by the tile's own id rather than by the current chest, as the series has already
  // been moved on above.
  const std::map<int, int> reward = chestReward(_chestId);
  if (Stock* stock = Stock::instance()) stock->AddAll(reward);
  if (ChestBonusWindow* w = ChestBonusWindow::instance())
    for (const auto& [sid, count] : reward) ChestBonusWindow::MakeFly(sid, w->FlyOrigin());
}

void ChestBonusItem::UpdateTimerOnSync() {
  // Replaces the locally counted time with the manager's; the label follows at the next tick.
  if (MBoxManager* mbox = MBoxManager::instance()) _leftTime = int(mbox->TimeLeft());
}

// The tick handler holds a pointer to this tile, so it must be gone from the timer before the tile
// is.
void ChestBonusItem::OnDestroy() { StopTick(); }

// ---- the window

ChestBonusWindow* ChestBonusWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->chestBonusWindow() : nullptr;
}

void ChestBonusWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("itemTemplate", itemTemplate);
  v.Field("finishMark", finishMark);
  v.Field("takeMainRewardButton", takeMainRewardButton);
  v.Field("helpButton", helpButton);
  v.Field("closeButton", closeButton);
  v.Field("okButton", okButton);
  v.Field("mainRewardSprite", mainRewardSprite);
  v.Field("mainRewardLabel", mainRewardLabel);
  v.Field("mainRewardTakeLabel", mainRewardTakeLabel);
  v.Field("mainRewardTimerLabel", mainRewardTimerLabel);
  v.Field("titleLabel", titleLabel);
  v.Field("confirmButton", confirmButton);
  v.Field("rewatdTip", rewatdTip);
}

void ChestBonusWindow::Awake() {
  // The template is hidden, and its copies are switched on one by one as the tiles are built.
  chestShow(itemTemplate, false);
  onClick(takeMainRewardButton, [this] {
    PlaySound(kCloseSound);
    OnMainRewardTake();
  });
  onClick(helpButton, [this] {
    PlaySound(kCloseSound);
    OnHelpButtonClick();
  });
  onClick(closeButton, [this] { CloseWindow(); });
  onClick(okButton, [this] { CloseWindow(); });
}

// Fills the window from the manager's current state and may run repeatedly: it resets the main
// reward, drops the old tiles and builds new ones. Without series data it logs an error and leaves
// everything as it was.
void ChestBonusWindow::Initialization() {
  MBoxManager* mbox = MBoxManager::instance();
  const json::value* bonus = mbox ? mbox->BonusData() : nullptr;
  if (!mbox || !bonus) {
    eng::log::error("ChestBonusWindow: no chest series to show");
    return;
  }
  const int current = mbox->CurrentChest();
  const std::int64_t left = mbox->TimeLeft();

  // A window filled anew: the main reward as it stands before the series says more.
  StopTick();
  chestShow(finishMark, false);
  chestShow(takeMainRewardButton, false);
  chestLabelShow(mainRewardTimerLabel, false);
  // Undoes the fading by FinishEvent from an earlier filling; a finished series is faded again
  // further down.
  if (mainRewardSprite) mainRewardSprite->setAlpha(1);

  const json::value* m = eng::json::path(*bonus, {"final", "materials", "m"});
  const json::array* items = m ? m->if_array() : nullptr;
  // The first item of the final reward stands for the whole in the title and the tip; 0 is used
  // when the list is empty or absent.
  const int m0 = items && !items->empty() ? eng::json::asInt((*items)[0]) : 0;
  std::string title;
  if (const json::value* storage = App::GetJsonData("storage"))
    if (const json::value* entry = eng::json::find(*storage, std::to_string(m0))) title = eng::json::getString(*entry, "title");
  chestText(mainRewardLabel, title);
  _rewardSprite = kPicture;
  if (mainRewardSprite && !mainRewardSprite->Load(_rewardSprite))
    eng::log::warning(std::string("ChestBonusWindow: no picture ") + kPicture);
  if (rewatdTip) rewatdTip->Initialization(gameObject(), m0, true, true);
  // Both calls come after the resets above, which would otherwise hide the timer, the button and
  // the finish mark again.
  if (mbox->IsLastBonus()) StartMainCountdown();
  if (mbox->IsDone()) FinishEvent();

  chestText(titleLabel, Text(kTitleKey));
  chestText(confirmButton, Text(kOkKey));
  chestText(mainRewardTakeLabel, Text(kTakeKey));

  // The tiles of an earlier filling leave the grid at once (destroyed at the frame's end).
  for (eng::GameObject* go : objectsToClear)
    if (go) go->SetActive(false);
  ClearObjects();
  // The map holds plain pointers to the tiles just cleared, so it is emptied with them.
  chestItems.clear();
  const json::value* req = eng::json::path(*bonus, {"devel", "req"});
  if (const json::object* chests = req ? req->if_object() : nullptr; chests && itemTemplate && grid) {
    for (const auto& [key, entry] : *chests) {
      const std::string id(key);
      const std::optional<std::int64_t> number = eng::json::parseInt64(id);
      eng::GameObject* go = eng::Instantiate(itemTemplate, grid.get());
      go->SetActive(true);
      go->setName("Chest" + id);
      // Registered before the component check, so that a copy without a ChestBonusItem is cleared
      // at the next filling as well.
      objectsToClear.push_back(go);
      auto* item = go->GetComponent<ChestBonusItem>();
      if (!item) continue;
      chestItems[id] = item;
      // With chest 3 current and 90 seconds left, chest 2 is taken, chest 3 counts down from 90
      // and chest 4 has neither state. With 0 seconds left chest 3 can be taken at once. A key
      // that is no number matches none of these.
      std::optional<std::int64_t> countdown;
      if (number && *number == current) countdown = left;
      const bool canTake = countdown && *countdown < 1;
      const bool taken = number && *number < current;
      item->Initialization(id, countdown, canTake, taken);
    }
  }
  // Laid out once, after the old tiles are switched off and the new ones are in place.
  if (eng::ui::Grid* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

void ChestBonusWindow::StartMainCountdown() {
  MBoxManager* mbox = MBoxManager::instance();
  rewardLeftTime = mbox ? int(mbox->TimeLeft()) : 0;
  // With less than a second left there is nothing to count, so the take button appears immediately
  // and no timer starts.
  if (rewardLeftTime < 1) {
    chestLabelShow(mainRewardTimerLabel, false);
    chestShow(takeMainRewardButton, true);
    return;
  }
  chestLabelShow(mainRewardTimerLabel, true);
  chestText(mainRewardTimerLabel, countdownText(rewardLeftTime));
  if (!tick_) tick_ = Timer::OnTick().Add([this] { Tick(); });
}

// Follows the tiles' rule: zero is still shown for one tick, and the step to -1 swaps the label
// for the take button.
void ChestBonusWindow::Tick() {
  --rewardLeftTime;
  chestText(mainRewardTimerLabel, countdownText(rewardLeftTime));
  if (rewardLeftTime < 0) {
    StopTick();
    chestLabelShow(mainRewardTimerLabel, false);
    chestShow(takeMainRewardButton, true);
  }
}

void ChestBonusWindow::StopTick() {
  if (tick_) Timer::OnTick().Remove(*tick_);
  tick_.reset();
}

void ChestBonusWindow::UpdateNextChest(const std::string& chestId) {
  auto it = chestItems.find(chestId);
  // An id without a tile means that the chests are through, so the main reward's countdown starts
  // instead.
  if (it == chestItems.end() || !it->second) {
    StartMainCountdown();
    return;
  }
  MBoxManager* mbox = MBoxManager::instance();
  // The chest is passed as neither takeable nor taken, so its button waits for the tile's own
  // countdown: even with 0 seconds left it comes at the first tick. Without a manager no countdown
  // is given.
  it->second->UpdateItem(mbox ? std::optional<std::int64_t>(mbox->TimeLeft()) : std::nullopt, false, false);
}

void ChestBonusWindow::FinishEvent() {
  if (mainRewardSprite) mainRewardSprite->setAlpha(0.5f);
  chestShow(finishMark, true);
}

void ChestBonusWindow::OnMainRewardTake() {
  if (takeMainRewardButton) {
    // The button is disabled and hidden before the payment, so that a second click does not reach
    // it.
    if (auto* b = takeMainRewardButton->GetComponent<eng::ui::Button>()) b->SetColliderEnabled(false);
    takeMainRewardButton->SetActive(false);
  }
  MBoxManager* mbox = MBoxManager::instance();
  const json::value* bonus = mbox ? mbox->BonusData() : nullptr;
  // "m" lists the item ids and "c" their counts at the same positions: ids 11 and 12 with counts 5
  // and 3 pay five of 11 and three of 12.
  const json::value* m = bonus ? eng::json::path(*bonus, {"final", "materials", "m"}) : nullptr;
  const json::value* c = bonus ? eng::json::path(*bonus, {"final", "materials", "c"}) : nullptr;
  const json::array* ids = m ? m->if_array() : nullptr;
  const json::array* counts = c ? c->if_array() : nullptr;
  std::map<int, int> reward;
  if (ids)
    for (std::size_t i = 0; i < ids->size(); ++i) {
      // A count the list lacks pays nothing of that item (the lists should be as long as each other).
      if (!counts || i >= counts->size()) {
        eng::log::warning("ChestBonusWindow: the main reward has no count for item " + eng::json::asString((*ids)[i]));
        continue;
      }
      // Adding rather than assigning keeps an item that is listed twice: counts 1 and 2 for the
      // same id pay 3.
      reward[eng::json::asInt((*ids)[i])] += eng::json::asInt((*counts)[i]);
    }
  // The reward is a map of plain numbers by now, so moving the series on below does not affect the
  // payment or the icons.
  if (Stock* stock = Stock::instance()) stock->AddAll(reward);
  if (mbox) mbox->SetBonusToNextChest();
  for (const auto& [sid, count] : reward) MakeFly(sid, FlyOrigin());
}

void ChestBonusWindow::OnHelpButtonClick() {
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* sw = wm ? wm->simpleWindow() : nullptr;
  if (!sw) return;
  MBoxManager* mbox = MBoxManager::instance();
  const json::value* bonus = mbox ? mbox->BonusData() : nullptr;
  const std::string description = bonus ? eng::json::getString(*bonus, "description") : std::string();
  sw->gameObject()->SetActive(true);
  sw->Initialization("", Text(description), kHelpPictureItem, false, "");
  // Subscribed once until the message closes; repeated clicks on help would otherwise run
  // ReturnInterface several times.
  if (!helpClose_)
    helpClose_ = sw->CloseSimpleEvent.Add([this](eng::GameObject*, const SimpleArgs&) { ReturnInterface(); });
}

void ChestBonusWindow::ReturnInterface() {
  // The series window is still open under the message.
  HudOff();
  SwitchCamera(true);
  if (WindowManager* wm = WindowManager::instance())
    if (SimpleWindow* sw = wm->simpleWindow(); sw && helpClose_) sw->CloseSimpleEvent.Remove(*helpClose_);
  // Emptied so that the next click on help subscribes again.
  helpClose_.reset();
}

void ChestBonusWindow::OpenWindow() {
  Initialization();
  PopIn();
}

eng::GameObject* ChestBonusWindow::FlyOrigin() {
  WindowManager* wm = WindowManager::instance();
  Window* note = wm ? wm->GetWindow("ClickerNotificationWindow") : nullptr;
  // Falls back to this window, so the icons have a starting object without the notification window
  // too.
  return note ? note->gameObject() : gameObject();
}

// One icon flies per item id, whatever its count; the caller loops over the reward.
void ChestBonusWindow::MakeFly(int sid, eng::GameObject* origin) {
  CollectedItem* icon = CollectedItem::AtElement(sid, origin);
  icon->StartCoroutine(icon->boom(true, {}, kFlyFirstWait, 1), "boom");
}

void ChestBonusWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  WindowManager* wm = WindowManager::instance();
  // The window may already be listed when it is shown; the check keeps it from being entered
  // twice.
  const bool listed = wm && std::any_of(wm->openWindows.begin(), wm->openWindows.end(),
                                        [this](const auto& h) { return h.get() == gameObject(); });
  if (!listed) AddToOpenWindows();
  PopIn();
}

void ChestBonusWindow::OnHidden() {
  RemoveFromOpenWindows();
  // The removal above must come first, or this window would itself count as open. The base class's
  // hiding work is left out while another window is still open.
  if (NoWindowOpen()) Window::OnHidden();
}

void ChestBonusWindow::OnApplicationPause(bool paused) {
  // Acts when the application pauses, not when it resumes, and a sync subscription still waiting
  // is enough for several pauses.
  if (!paused || !isShown() || sync_) return;
  sync_ = UnixTime::OnServerTimeSync().Add([this] {
    // The handler removes itself at its first call, so one pause leads to one correction.
    if (sync_) UnixTime::OnServerTimeSync().Remove(*sync_);
    sync_.reset();
    MBoxManager* mbox = MBoxManager::instance();
    if (mbox && mbox->IsLastBonus()) {
      UpdateTimerOnSync();
    } else if (mbox) {
      // Tiles are keyed by the chest id as text, so current chest 4 is looked up as "4". After
      // closing, the map is empty and nothing is corrected.
      auto it = chestItems.find(std::to_string(mbox->CurrentChest()));
      if (it != chestItems.end() && it->second) it->second->UpdateTimerOnSync();
    }
  });
}

void ChestBonusWindow::UpdateTimerOnSync() {
  // If the corrected time is already 0, the next tick takes it below zero and brings up the take
  // button.
  if (MBoxManager* mbox = MBoxManager::instance()) rewardLeftTime = int(mbox->TimeLeft());
}

void ChestBonusWindow::CloseWindow() {
  StopTick();
  // Releases the picture that Initialization loaded; the next filling loads it again.
  if (mainRewardSprite) mainRewardSprite->Release();
  _rewardSprite.clear();
  // A window closed while scaled below 1 is put back to full size, so the reduced scale does not
  // remain on it.
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) go->setLocalScale({1, 1, 1});
  // The tile pointers are dropped together with the tiles, so a later UpdateNextChest or time sync
  // finds none of them.
  chestItems.clear();
  ClearObjects();
  Window::CloseWindow();
}

// Both the tick and the sync handler hold a pointer to this window; left subscribed, they would be
// called on a destroyed object.
void ChestBonusWindow::OnDestroy() {
  StopTick();
  if (sync_) UnixTime::OnServerTimeSync().Remove(*sync_);
  sync_.reset();
}

}  // namespace sky
