/*
 * Runs a tapping game in timed levels: a level is won when the count of taps reaches its target
 * before the seconds run out. A tap goes from the keks' button through the static OnKeksClick
 * event to Clicker, which updates the window and the keks' pieces. Booster rows take an item from
 * the stock and affect play through Clicker's static extra clicks and multiplier, which the
 * one-second timer reads. Clicker has to be enabled first, since OnEnable builds the levels and
 * subscribes to the taps. The level, the booster locks and the multiplier cycle's end are kept in
 * eng::Prefs, while extra clicks and multiplier are reset when Clicker is disabled.
 */
#include "minigames/clicker.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "events/event_system_manager.h"
#include "minigames/clicker_windows.h"
#include "minigames/new_clicker.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "shop/unique_shop_window.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"

namespace sky {
using namespace window_services;
namespace json = boost::json;

namespace {

// The six boosters have consecutive ids, 2252 to 2257. KeshPrefs and ReadFromKesh build their keys
// by counting up from here, so a booster outside that run would be left out.
constexpr int kFirstBooster = 2252;

// Without a clock the result is 0, which makes any stored lock time look as if it were still
// ahead.
int Now() {
  const UnixTime* clock = UnixTime::instance();
  return clock ? static_cast<int>(clock->GetNowTime()) : 0;
}

int Tomorrow() {
  const UnixTime* clock = UnixTime::instance();
  return clock ? static_cast<int>(clock->GetTommorowTime()) : 0;
}

// A missing key gives 0, the same as a stored 0, so callers cannot tell the two apart.
int IntOf(const json::value& entry, std::string_view key) {
  const json::value* v = eng::json::find(entry, key);
  return v ? eng::json::asInt(*v) : 0;
}

// Returns a pointer into the loaded data, not a copy, or null when the table or the entry is
// missing.
const json::value* StorageOf(const std::string& sid) {
  const json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, sid) : nullptr;
}

}  // namespace

// ---- the keks ----

eng::Event<>& Keks::OnKeksClick() {
  static eng::Event<> event;
  return event;
}

void Keks::VisitFields(eng::FieldVisitor& v) {
  v.Field("allSprites", allSprites);
  v.Field("anchor", anchor);
  v.Field("buttonToPunch", buttonToPunch);
}

// Falls back to the component's own object when no separate button is set. The effect starts
// before the event is raised, so it comes ahead of whatever the listeners do with the tap.
void Keks::Awake() {
  production_ui::OnButton(buttonToPunch ? buttonToPunch : gameObject(), [this] {
    ClickEffect();
    OnKeksClick()();
  });
}

void Keks::Start() {
  if (auto* s = buttonToPunch ? buttonToPunch->GetComponent<eng::ui::Sprite>() : nullptr) keksAtlas = s->atlas();
}

// Splits the target evenly over the pieces with whole-number division: 100 clicks over 8 pieces
// gives 12 for each. No pieces gives 0 instead of a division by zero. The remembered piece is
// cleared too, so that a new level fills from the first one.
void Keks::ResetKeks(int needClicks) {
  const int pieces = static_cast<int>(allSprites.size());
  clicksInOne = pieces > 0 ? needClicks / pieces : 0;
  updatedSprite = nullptr;
  updatedSpriteNumber = 0;
  for (eng::ui::Sprite* s : allSprites)
    if (s) s->setFillAmount(0);
}

// True for odd indexes, for the last piece and for index 6. With nine pieces that is 1, 3, 5, 6, 7
// and 8.
bool Keks::Mirrored(int index) const {
  return index % 2 == 1 || index == static_cast<int>(allSprites.size()) - 1 || index == 6;
}

// The target is not read here, because the share per piece was fixed in ResetKeks. That call must
// come first, with the same target.
void Keks::UpdateKeks(int allClicks, int /*needClicks*/) {
  keks_effects::FillPieces(allSprites, clicksInOne, allClicks, updatedSpriteNumber, updatedSprite,
                           [this](int i) { return Mirrored(i); });
}

void Keks::ClickEffect() {
  constexpr float kScale = NewKeks::kActiveScale;
  // Puts the scale back to its base before the punch, so quick taps do not build on a scale left
  // halfway by the previous one.
  if (gameObject()->localScale().x != kScale) gameObject()->setLocalScale({kScale, kScale, 0});
  const float amount = NewKeks::Random()(0.01f, 0.06f);
  eng::Tweens::PunchScale(gameObject(), {amount, amount, 0}, 0.25f).ease(eng::Ease::OutElastic);
  keks_effects::DropCrumb(anchor, {keksAtlas, kCrumb, {NewKeks::Random()(-130, 130), 0, 0}, 0, kCrumbDepth,
                                   kCrumbFall, kCrumbSeconds});
  keks_effects::Burst(buttonToPunch, touch, [] { return NewKeks::Random()(-180, 180); });
}

// ---- the play ----

eng::Event<>& Clicker::OnDayComplete() {
  static eng::Event<> event;
  return event;
}

void Clicker::VisitFields(eng::FieldVisitor& v) { v.Field("keks", keks); }

void Clicker::Awake() { window = GetComponent<ClickerWindow>(); }

// Levels count from 1 and the vector from 0, so level 1 is index 0. Null means the number is out
// of range or no level was loaded, and callers must allow for it.
const Clicker::ClickLevels* Clicker::Level() const {
  const int i = currLevel - 1;
  return i >= 0 && i < static_cast<int>(clickLevels.size()) ? &clickLevels[static_cast<std::size_t>(i)] : nullptr;
}

// Reads times and clicks under the keys "1", "2" and so on, up to the number of times. It stops at
// the first key lacking either value, so the levels have no gaps: times for 1, 2 and 4 give a
// count of 3, key 3 is missing, and two levels remain. The reward table's name comes from the same
// key, such as "room2".
void Clicker::BuildLevels() {
  clickLevels.clear();
  const json::value* entry = StorageOf(std::to_string(kCharacter));
  const json::value* rooms = entry ? eng::json::find(*entry, "rooms") : nullptr;
  const json::value* times = rooms ? eng::json::find(*rooms, "time") : nullptr;
  const json::value* clicks = rooms ? eng::json::find(*rooms, "clicks") : nullptr;
  const std::size_t count = times && times->is_object() ? times->get_object().size() : 0;
  for (std::size_t a = 1; a <= count; ++a) {
    const std::string key = std::to_string(a);
    const json::value* t = eng::json::find(*times, key);
    const json::value* c = clicks ? eng::json::find(*clicks, key) : nullptr;
    if (!t || !c) {
      eng::log::error("Clicker: level " + key + " of \"storage\".\"2251\".\"rooms\" lacks its time or taps");
      break;
    }
    clickLevels.push_back({eng::json::asInt(*t), eng::json::asInt(*c), "room" + key});
  }
  maxLevels = static_cast<int>(clickLevels.size());
}

void Clicker::OnEnable() {
  if (!window) window = GetComponent<ClickerWindow>();
  BuildLevels();
  currLevel = eng::Prefs::GetInt(kLevelKey, 1);
  // A saved number past the last level, as LevelComplete leaves after the final one, starts again
  // from level 1. So does a number that no longer fits because the data has fewer levels.
  if (currLevel > maxLevels || currLevel < 1) currLevel = 1;
  PrepareLevel();
  // With an empty mask the main camera draws no layer while the game is open. OnDisable turns all
  // layers on again, whatever mask the camera had before.
  if (eng::Camera* cam = eng::Camera::main()) cam->cullingMask = 0;
  // Removing the old token first keeps a repeated enable from leaving two handlers, which would
  // count each tap twice.
  Keks::OnKeksClick().Remove(keksToken_);
  keksToken_ = Keks::OnKeksClick().Add([this] { WasClicked(); });
  started = false;
}

// Undoes OnEnable and clears the boosters' effect on the count. Booster rows that are still locked
// bring it back through Activated when they are enabled again. The time from Tomorrow is written
// at every close, whether or not a level was won.
void Clicker::OnDisable() {
  if (eng::Camera* cam = eng::Camera::main()) cam->cullingMask = ~0;
  Keks::OnKeksClick().Remove(keksToken_);
  keksToken_ = 0;
  extraClicks = 0;
  multiplyer = 1;
  StopLevel();
  eng::Prefs::SetInt(kResetKey, Tomorrow());
}

// Sets up the current level from its beginning but leaves the clock standing; the first tap starts
// it. With no level the target and time are 0.
void Clicker::PrepareLevel() {
  const ClickLevels* level = Level();
  leftTime = level ? level->timeSec : 0;
  needClick = level ? level->clicks : 0;
  currClick = 0;
  if (keks) keks->ResetKeks(needClick);
  ShowState();
  if (window) window->SetHint(std::to_string(needClick));
}

void Clicker::ShowState() {
  const ClickLevels* level = Level();
  if (window) {
    window->UpdateClicks(currClick, needClick);
    window->UpdateTimer(leftTime, level ? level->timeSec : 0);
  }
}

// The first tap of a level also starts the timer. The count is capped at the target: at 98 of 100
// with a multiplier of 5 it becomes 100, not 103. Without a level the tap makes a sound and
// nothing more.
void Clicker::WasClicked() {
  PlaySound(NewClicker::kTapSound);
  if (!Level()) return;
  if (!started) {
    started = true;
    StopCoroutine(refresh_);
    refresh_ = StartCoroutine(RefreshTime(), "RefreshTime");
  }
  currClick = std::min(currClick + multiplyer, needClick);
  if (window) window->UpdateClicks(currClick, needClick);
  if (keks) keks->UpdateKeks(currClick, needClick);
  if (currClick >= needClick) {
    // The timer has to stop before LevelComplete, which may set up the next level at once. A
    // routine still running would take seconds from that level before its first tap.
    StopLevel();
    LevelComplete();
    started = false;
  }
}

void Clicker::StopLevel() {
  started = false;
  StopCoroutine(refresh_);
  refresh_ = {};
}

// Ticks once a second and adds the boosters' clicks: 3 extra clicks with a multiplier of 2 add 6.
// The target is tested before the time, so a level completed by the tick that uses up the last
// second is won.
eng::Routine Clicker::RefreshTime() {
  for (;;) {
    co_await eng::Wait(1.0);
    --leftTime;
    currClick = std::min(currClick + extraClicks * multiplyer, needClick);
    ShowState();
    if (keks) keks->UpdateKeks(currClick, needClick);
    if (currClick >= needClick) {
      started = false;
      // Drops the handle before LevelComplete, so a StopLevel reached from there finds no handle
      // to this routine, which is still running and ends by itself at co_return.
      refresh_ = {};
      LevelComplete();
      co_return;
    }
    if (leftTime < 1) {
      started = false;
      refresh_ = {};
      // Time ran out: currLevel stays as it is, so the same level begins again with its full time
      // and no clicks.
      PrepareLevel();
      NewClicker::ShowTimeUp();
      co_return;
    }
  }
}

// Pays the reward, then moves on. The table's name is taken before currLevel goes up, otherwise
// the next level's reward would be paid. A failed payment is logged and does not hold back
// progress. The new level is saved at once, so closing the window between levels does not lose it.
void Clicker::LevelComplete() {
  const ClickLevels* level = Level();
  const std::string table = level ? level->reward : "";
  if (!NewClicker::PayReward(table, gameObject()))
    eng::log::warning("Clicker: level " + std::to_string(currLevel) + " has no reward \"" + table + "\"");
  if (EventSystemManager* events = EventSystemManager::instance()) events->CheckAction(nullptr, 0, "clicker");
  ++currLevel;
  eng::Prefs::SetInt(kLevelKey, currLevel);
  if (currLevel <= maxLevels) {
    PrepareLevel();
    return;
  }
  eng::Prefs::SetInt(kLevelKey, maxLevels + 1);
  // Listeners hear of the finished day while the window is still open, since closing it comes
  // after.
  OnDayComplete()();
  if (window) window->CloseWindow();
}

void Clicker::OpenShopWindow() {
  WindowManager* wm = WindowManager::instance();
  auto* shop = wm ? wm->GetTyped<UniqueShopWindow>("UniqueShopWindow") : nullptr;
  if (!shop) return;
  shop->gameObject()->SetActive(true);
  shop->InitWindow(kShopCurrency, ClickerWindow::kButtonText, "storage:2245:title", nullptr, "", "");
}

void Clicker::ShowHintWindow() { NewClicker::ShowHintWindow(); }

// Copies the saved progress, the six booster locks, the cycle's end and "winShow" from the
// preferences into fields. ReadFromKesh writes them back, so this must run first and both lists
// must name the same keys.
void Clicker::KeshPrefs() {
  timeToResetClicker = eng::Prefs::GetInt(kResetKey);
  currentClickerLevel = eng::Prefs::GetInt(kLevelKey);
  for (int i = 0; i < 6; ++i) usedBefore[i] = eng::Prefs::GetInt(UsedBeforeKey(std::to_string(kFirstBooster + i)));
  timeImproveReset = eng::Prefs::GetInt(kImproveResetKey);
  winShow = eng::Prefs::GetString("winShow");
}

// Overwrites the preferences with the values last taken by KeshPrefs. Anything saved under these
// keys in between is lost.
void Clicker::ReadFromKesh() {
  eng::Prefs::SetInt(kResetKey, timeToResetClicker);
  eng::Prefs::SetInt(kLevelKey, currentClickerLevel);
  for (int i = 0; i < 6; ++i) eng::Prefs::SetInt(UsedBeforeKey(std::to_string(kFirstBooster + i)), usedBefore[i]);
  eng::Prefs::SetInt(kImproveResetKey, timeImproveReset);
  eng::Prefs::SetString("winShow", winShow);
}

// ---- the window ----

void ClickerWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("clicksCount", clicksCount);
  v.Field("timer", timer);
  v.Field("title", title);
  v.Field("clickTitle", clickTitle);
  v.Field("buttonLabel", buttonLabel);
  v.Field("hint", hint);
  v.Field("progressBar", progressBar);
  v.Field("shopButton", shopButton);
  v.Field("hintButton", hintButton);
  v.Field("closeButton", closeButton);
}

// The buttons look up Clicker on the same object at each press, so the window needs no stored
// pointer to it, and a press does nothing if it is absent.
void ClickerWindow::Awake() {
  production_ui::OnButton(shopButton, [this] {
    if (auto* c = GetComponent<Clicker>()) c->OpenShopWindow();
  });
  production_ui::OnButton(hintButton, [this] {
    if (auto* c = GetComponent<Clicker>()) c->ShowHintWindow();
  });
  production_ui::OnButton(closeButton, [this] { CloseWindow(); });
}

void ClickerWindow::Start() {
  production_ui::SetText(title, Text(kTitle));
  production_ui::SetText(clickTitle, Text(kClickTitle));
  production_ui::SetText(buttonLabel, Text(kButtonText));
}

void ClickerWindow::SetHint(const std::string& taps) { production_ui::SetText(hint, Locale::e_(kHint, {taps})); }

void ClickerWindow::UpdateClicks(int clicks, int needClicks) {
  production_ui::SetText(clicksCount, std::to_string(clicks) + "/" + std::to_string(needClicks));
}

// The bar shows the share of time left: 45 of 60 seconds is 0.75. A level time of 0 gives a full
// bar and avoids the division. The text stops at zero.
void ClickerWindow::UpdateTimer(int seconds, int levelSeconds) {
  production_ui::SetText(timer, TimeConverter::timeToMinutes(std::max(seconds, 0)));
  if (progressBar) progressBar->setFillAmount(levelSeconds > 0 ? static_cast<float>(seconds) / levelSeconds : 1.0f);
}

void ClickerWindow::OnShown() {
  Window::OnShown();
  PlaySound(kOpenSound);
  AddToOpenWindows();
}

void ClickerWindow::OnHidden() {
  // Leaves the list of open windows before asking whether any is open, so this window does not
  // count itself. The base class's hiding is skipped while another one remains, but the interface
  // is switched on either way.
  RemoveFromOpenWindows();
  if (NoWindowOpen()) Window::OnHidden();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
}

// ---- the booster rows ----

void ClickerImprovement::VisitFields(eng::FieldVisitor& v) {
  v.Field("buyButton", buyButton);
  v.Field("buyButtonLabel", buyButtonLabel);
  v.Field("buyButtonCountLabel", buyButtonCountLabel);
  v.Field("useButton", useButton);
  v.Field("useButtonLabel", useButtonLabel);
  v.Field("title", title);
  v.Field("countLabel", countLabel);
  v.Field("sprite", sprite);
  v.Field("buyBttnSprite", buyBttnSprite);
  v.Field("sid", sid);
}

void ClickerImproveMultiple::VisitFields(eng::FieldVisitor& v) {
  ClickerImprovement::VisitFields(v);
  v.Field("timerLabel", timerLabel);
  v.Field("progressRound", progressRound);
  v.Field("progressBar", progressBar);
}

void ClickerImprovement::Awake() {
  production_ui::OnButton(buyButton, [this] { Buy(); });
  production_ui::OnButton(useButton, [this] { Use(); });
  production_ui::OnButton(gameObject(),
                          [this] { NewClickerImprovement::ShowTipOf(gameObject(), eng::json::asInt(json::value(sid))); });
}

// Returns false when the entry is missing, and OnEnable then stops. The price is the first value
// in "currency", whatever its key; an absent or empty one gives 0. ReadFactor comes last because
// the override uses thisData and clicksInSec, which are filled just before.
bool ClickerImprovement::ReadData() {
  thisData = StorageOf(sid);
  if (!thisData) {
    eng::log::error("Clicker: booster " + eng::log::cut(sid) + " has no \"storage\" entry");
    return false;
  }
  const json::value* currency = eng::json::find(*thisData, "currency");
  const json::object* price = currency ? currency->if_object() : nullptr;
  cost = price && !price->empty() ? eng::json::asInt(price->begin()->value()) : 0;
  clicksInSec = IntOf(*thisData, "sum");
  ReadFactor();
  return true;
}

// For this kind of booster "sum" is a factor, not clicks per second. It is raised to at least 1,
// since a factor of 0 would make taps count for nothing.
void ClickerImproveMultiple::ReadFactor() {
  multiplyer = std::max(1, clicksInSec);
  useTime = IntOf(*thisData, "time");
  restTime = IntOf(*thisData, "cooldown");
}

// Subscribes once, guarded by the token, and resumes the effect if the booster's lock has not run
// out.
void ClickerImprovement::OnEnable() {
  if (!ReadData()) return;
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] { RefreshItem(); });
  RefreshItem();
  if (LockedUntil() > Now()) Activated();
}

// Stopping the routine here matters for the multiplier cycle, which otherwise restarts itself
// without end.
void ClickerImprovement::OnDisable() {
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
  StopCoroutine(routine_);
  routine_ = {};
}

void ClickerImprovement::Start() {
  if (sprite) {
    const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
    const std::string preview = thisData ? eng::json::getString(*thisData, "preview") : "";
    if (const SpriteAsset* a = sprites ? sprites->GetSpriteByNameFull(preview) : nullptr) a->ApplyTo(*sprite);
    MaterialSpriteManager::MakeSpritePerfect(sprite, kPictureSize, kPictureSize);
  }
  production_ui::SetText(title, thisData ? eng::json::getString(*thisData, "title") : "");
  production_ui::SetText(buyButtonLabel, Text(kBuyText));
  production_ui::SetText(buyButtonCountLabel, std::to_string(cost));
  production_ui::SetText(useButtonLabel, Text(kUseText));
  RefreshItem();
}

int ClickerImprovement::LockedUntil() const { return eng::Prefs::GetInt(Clicker::UsedBeforeKey(sid)); }

// Shows the use button when an item is held and the lock is over, neither button when it is held
// but locked, and the buy button when none is held. With too few gems the buy button turns grey
// and its collider is switched off. The button's normalSprite is set along with the sprite so that
// both name the same look.
void ClickerImprovement::RefreshItem() {
  const Stock* stock = Stock::instance();
  const int id = eng::json::asInt(json::value(sid));
  const int held = stock ? stock->GetMaterialCount(id) : 0;
  production_ui::SetText(countLabel, "x" + std::to_string(held));
  if (held > 0) {
    production_ui::SetShown(buyButton, false);
    production_ui::SetShown(useButton, Now() >= LockedUntil());
    return;
  }
  production_ui::SetShown(useButton, false);
  production_ui::SetShown(buyButton, true);
  const bool enough = stock && stock->GetMaterialCount(Stock::GEMS) >= cost;
  const char* look = enough ? "YellowBttn" : "GreyBttn";
  if (buyBttnSprite) buyBttnSprite->setSpriteName(look);
  if (auto* b = buyButton ? buyButton->GetComponent<eng::ui::Button>() : nullptr) b->normalSprite = look;
  if (auto* c = buyButton ? buyButton->GetComponent<eng::ui::WidgetCollider>() : nullptr) c->SetEnabled(enough);
}

// Takes the gems, adds one booster and reports the purchase before any animation. A missing button
// therefore skips just the flying icon, not the purchase. A cost of 0 is accepted, a negative one
// refused.
void ClickerImprovement::Buy() {
  Stock* stock = Stock::instance();
  const int id = eng::json::asInt(json::value(sid));
  // Tested first: a short take would hand the booster over for less.
  if (!stock || cost < 0 || stock->GetMaterialCount(Stock::GEMS) < cost) return;
  stock->Take(Stock::GEMS, cost);
  stock->Add(id, 1, false);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Object, cost, {sid, "buy", "5"}, 1, true);
  if (!buyButton) return;
  CollectedItem* icon = CollectedItem::AtElement(id, buyButton);
  // The side of the flight depends on where the button is: 1 when the icon's x is below -100,
  // otherwise -1.
  const int leftRight = icon->gameObject()->position().x < -100 ? 1 : -1;
  icon->StartCoroutine(icon->boom(true, {}, NewClicker::kRewardFlightWait, leftRight), "boom");
}

// The common gate for both kinds of booster. All conditions are tested before the stock changes,
// so a refusal costs nothing. The lock is an absolute time kept in the preferences, so it goes on
// running while the window is closed.
bool ClickerImprovement::TakeOne() {
  Stock* stock = Stock::instance();
  const int id = eng::json::asInt(json::value(sid));
  if (!stock || stock->GetMaterialCount(id) < 1 || Now() < LockedUntil()) return false;
  stock->Take(id, 1);
  eng::Prefs::SetInt(Clicker::UsedBeforeKey(sid), Now() + kLockSeconds);
  return true;
}

// Refreshes after TakeOne has stored the lock, which is what hides the use button when more of the
// item is held.
void ClickerImprovement::Use() {
  if (!TakeOne()) return;
  Clicker::AddExtraClicks(clicksInSec);
  RefreshItem();
}

void ClickerImprovement::Activated() {
  StopCoroutine(routine_);
  routine_ = StartCoroutine(AddAgain(), "AddAgain");
}

// Gives back the extra clicks that Clicker::OnDisable cleared, for a booster still within its
// lock. No item is taken, as it was paid for at first use.
eng::Routine ClickerImprovement::AddAgain() {
  co_await eng::Wait(kReapplyDelay);
  Clicker::AddExtraClicks(clicksInSec);
}

void ClickerImproveMultiple::Use() {
  if (!TakeOne()) return;
  production_ui::SetShown(useButton, false);
  RestartCycle();
}

// Stores when the whole cycle ends: started at 1000 with 30 seconds of use and 60 of rest, that is
// 1090. The old routine is stopped first so two countdowns do not both change currentTime.
void ClickerImproveMultiple::RestartCycle() {
  eng::Prefs::SetInt(Clicker::kImproveResetKey, Now() + useTime + restTime);
  StopCoroutine(routine_);
  routine_ = StartCoroutine(RefreshTime(), "RefreshTime");
}

// The ring empties as the rest goes by: 15 of 60 seconds left is 0.25. A rest of 0 shows it empty.
void ClickerImproveMultiple::ShowCooldown() {
  production_ui::SetText(timerLabel, TimeConverter::timeToMinutes(std::max(currentTime, 0)));
  if (progressRound) progressRound->setFillAmount(restTime > 0 ? static_cast<float>(currentTime) / restTime : 0.0f);
}

// One cycle: wait until play has started, multiply taps for useTime seconds, rest for restTime,
// then begin again without taking another item. The bar drains during use, and the ring and timer
// text show the rest.
eng::Routine ClickerImproveMultiple::RefreshTime() {
  if (progressRound) progressRound->setFillAmount(0);
  production_ui::SetText(timerLabel, "");
  if (progressBar) progressBar->setFillAmount(1);
  while (!Clicker::IsStarted()) co_await eng::Wait(1.0);
  for (currentTime = useTime; currentTime > 0;) {
    co_await eng::Wait(1.0);
    --currentTime;
    if (progressBar) progressBar->setFillAmount(useTime > 0 ? static_cast<float>(currentTime) / useTime : 0.0f);
    // Set anew every second, so the factor comes back within a second if something else reset it.
    Clicker::MultiplyClicks(multiplyer);
  }
  // The end is tested after the wait, so even a rest of 0 lasts one second, and MultiplyClicks(1)
  // runs at least once to end the boost.
  for (currentTime = restTime;;) {
    co_await eng::Wait(1.0);
    --currentTime;
    if (progressBar) progressBar->setFillAmount(0);
    ShowCooldown();
    Clicker::MultiplyClicks(1);
    if (currentTime < 1) break;
  }
  RestartCycle();
}

void ClickerImproveMultiple::Activated() {
  StopCoroutine(routine_);
  routine_ = StartCoroutine(Wait(), "Wait");
}

// Picks up a cycle after the window was closed. At most the rest is waited out: with a rest of 60
// and an end 80 seconds away, the end moves to 60 seconds from now and is saved. A full cycle
// follows; if the end has already passed, it starts at once.
eng::Routine ClickerImproveMultiple::Wait() {
  const int now = Now();
  int reset = eng::Prefs::GetInt(Clicker::kImproveResetKey);
  if (reset - now > restTime) {
    reset = now + restTime;
    eng::Prefs::SetInt(Clicker::kImproveResetKey, reset);
  }
  for (currentTime = reset - now; currentTime > 0;) {
    ShowCooldown();
    // The eng:: prefix is required: inside this class a bare Wait would name this member function.
    co_await eng::Wait(1.0);
    --currentTime;
  }
  ShowCooldown();
  RestartCycle();
}

}  // namespace sky
