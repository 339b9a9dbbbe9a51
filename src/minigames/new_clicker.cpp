/*
 * Runs a tapping game: a press on the keks raises a shared event, the clicker counts it, and a
 * coroutine ticking once a second takes time off, ages boosters and adds their taps. Both paths
 * meet in AddClick, which redraws the keks and tests for the goal, with the started flag keeping
 * one level from ending twice. Init has to come first, since it copies the data and save, clones
 * the keks and subscribes to the event; OnDisable undoes the subscription and the booster sums.
 * Booster changes go through the save copy held here, which is passed on to the window and the
 * ClickerManager.
 */
#include "minigames/new_clicker.h"

#include <algorithm>
#include <random>

#include "core/templates_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "core/vibrate_manager.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/events.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "events/event_system_manager.h"
#include "minigames/clicker_manager.h"
#include "minigames/clicker_windows.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/simple_window.h"
#include "ui/territory_help_window.h"
#include "ui/window_manager.h"

namespace sky {
using Kind = ClickerImprovementData::BoostType;

namespace {
bool Has(const std::vector<int>& list, int sid) { return std::find(list.begin(), list.end(), sid) != list.end(); }
}  // namespace

// ---- the keks ----

eng::Event<>& NewKeks::OnKeksClick() {
  // One event serves all keks objects, so a listener hears a press on any of them and has to
  // remove itself when its play ends. The static local is built at the first call, whichever side
  // makes it.
  static eng::Event<> event;
  return event;
}

std::function<float(float, float)>& NewKeks::Random() {
  // Handing out a reference to the function lets a caller replace the draw for all later effects.
  // The generator inside is static, so it is seeded once and not per draw.
  static std::function<float(float, float)> draw = [](float lo, float hi) {
    static std::mt19937 rng{std::random_device{}()};
    // Both ends included, as the effects are drawn.
    return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1))(rng);
  };
  return draw;
}

// The fields left out are the ones filled while running: anchor by Init, clicksInOne and the
// updated piece by ResetKeks, keksAtlas by Start, touch by Burst, isPressed by Press.
void NewKeks::VisitFields(eng::FieldVisitor& v) {
  v.Field("sid", sid);
  v.Field("backSprite", backSprite);
  v.Field("windowAlphaBack", windowAlphaBack);
  v.Field("fallingObjects", fallingObjects);
  v.Field("allSprites", allSprites);
  v.Field("buttonToPunch", buttonToPunch);
  v.Field("keksPosition", keksPosition);
  v.Field("scale", scale);
}

void NewKeks::Awake() {
  if (auto* b = buttonToPunch ? buttonToPunch->GetComponent<eng::ui::Button>() : nullptr)
    b->onPress.Add([this](bool down) { Press(down); });
}

void NewKeks::Start() {
  // The crumbs take their picture from the atlas of the tapped button, so fallingObjects must name
  // a sprite in that atlas. Without a sprite on the button keksAtlas stays as it was.
  if (auto* s = buttonToPunch ? buttonToPunch->GetComponent<eng::ui::Sprite>() : nullptr) keksAtlas = s->atlas();
}

void NewKeks::OnEnable() {
  const eng::Vec3 s = gameObject()->localScale();
  if (s.x != kActiveScale) gameObject()->setLocalScale({kActiveScale, kActiveScale, 0});
}

void NewKeks::Press(bool down) {
  // The flag stays set until the release, which is how HolderTick knows that the finger is still
  // down. The event is raised on the way down alone, so a press and its release make one tap.
  isPressed = down;
  if (down) OnKeksClick()();
}

// Runs after the clone was activated, so the template's own scale replaces the kActiveScale that
// OnEnable sets. The first ClickEffect goes back to kActiveScale if the two differ in x.
void NewKeks::Init(eng::GameObject* crumbsParent) {
  anchor = eng::Handle<eng::GameObject>(crumbsParent);
  gameObject()->setLocalPosition(keksPosition);
  gameObject()->setLocalScale({scale.x, scale.y, 0});
}

void NewKeks::ResetKeks(int needClicks) {
  const int pieces = static_cast<int>(allSprites.size());
  // Whole division: 100 taps over 8 pieces give 12 a piece, so the pieces are full at 96 and the
  // last 4 taps change nothing. With fewer taps than pieces the result is 0, which FillPieces
  // handles apart.
  clicksInOne = pieces > 0 ? needClicks / pieces : 0;
  updatedSprite = nullptr;
  updatedSpriteNumber = 0;
  for (eng::ui::Sprite* s : allSprites)
    if (s) s->setFillAmount(0);
}

void NewKeks::UpdateKeks(int allClicks, int /*needClicks*/) {
  keks_effects::FillPieces(allSprites, clicksInOne, allClicks, updatedSpriteNumber, updatedSprite);
}

void keks_effects::FillPieces(const std::vector<eng::ui::Sprite*>& pieces, int clicksInOne, int allClicks,
                              int& number, eng::ui::Sprite*& updated, const std::function<bool(int)>& mirror) {
  // With 12 taps a piece, 30 taps give n = 2 and a fill of 6/12 = 0.5 for the third piece. When
  // clicksInOne is 0, n stays 0 and the first piece is shown full, which also avoids dividing by
  // zero.
  const int n = clicksInOne > 0 ? allClicks / clicksInOne : 0;
  // The piece last being filled stopped at a fraction below 1, for example 11/12, so it is
  // completed before the pointer moves on. This stands ahead of the range test because the last
  // piece is completed when n has already run past the end.
  if (n > number && updated) updated->setFillAmount(1);
  number = n;
  if (n < 0 || n >= static_cast<int>(pieces.size())) return;
  updated = pieces[static_cast<std::size_t>(n)];
  if (!updated) return;
  if (mirror && mirror(n)) updated->setFlip(eng::ui::Flip::Horizontally);
  updated->setFillAmount(clicksInOne > 0 ? static_cast<float>(allClicks % clicksInOne) / clicksInOne : 1.0f);
}

void NewKeks::ClickEffect() {
  // Quick taps overlap, so the scale is put back first; otherwise the new punch would start from
  // wherever the previous one had left it.
  if (gameObject()->localScale().x != kActiveScale) gameObject()->setLocalScale({kActiveScale, kActiveScale, 0});
  const float amount = Random()(0.01f, 0.06f);
  eng::Tweens::PunchScale(gameObject(), {amount, amount, 0}, 0.25f).ease(eng::Ease::OutElastic);
  DropCrumb();
  Burst();
}

void NewKeks::DropCrumb() {
  if (!anchor) return;
  // Braced values are evaluated left to right, so the sideways position is drawn before the angle.
  // A replaced Random that returns a fixed sequence depends on that order.
  keks_effects::DropCrumb(anchor.get(), {keksAtlas, fallingObjects, {Random()(-300, 300), 150, 0}, Random()(-50, 50),
                                         kCrumbDepth, kCrumbFall, kCrumbSeconds});
}

void keks_effects::DropCrumb(eng::GameObject* parent, const Crumb& c) {
  if (!parent) return;
  eng::GameObject* crumb = eng::ui::AddChild(parent, "Crumb");
  crumb->setLocalPosition(c.at);
  crumb->setLocalEulerAngles({0, 0, c.angle});
  auto* s = crumb->AddComponent<eng::ui::Sprite>();
  s->setAtlas(c.atlas);
  s->setSpriteName(c.sprite);
  s->setDepth(c.depth);
  // Comes after the atlas and the sprite name, since the pixel size is taken from the chosen
  // sprite.
  s->MakePixelPerfect();
  eng::Tweens::MoveBy(crumb, {0, -c.fall, 0}, c.seconds).ease(eng::Ease::InOutSine);
  // Fall, fade and life share one length, so the crumb is removed just as it becomes fully
  // transparent.
  eng::Tweens::ColorTo(crumb, eng::Color{1, 1, 1, 0}, c.seconds);
  eng::Destroy(crumb, c.seconds);
}

void NewKeks::Burst() {
  keks_effects::Burst(buttonToPunch, touch, [] { return Random()(-180, 180); });
}

void keks_effects::Burst(eng::GameObject* button, eng::Vec2& touch, const std::function<float()>& angle) {
  if (!button) return;
  // With no current touch, as when HolderTick makes the tap from its coroutine, the burst uses the
  // position remembered from the last one. That is why touch is passed by reference and kept by
  // the keks.
  if (const eng::ui::Touch* t = eng::ui::Events::currentTouch()) touch = t->position;
  TemplatesManager* tm = TemplatesManager::instance();
  // Index 11 needs at least 12 templates; with a shorter list the tap goes on without a burst.
  if (!tm || static_cast<int>(tm->particlesTemplates.size()) <= NewKeks::kParticleTemplate) return;
  eng::GameObject* fx = TemplatesManager::Create(tm->particlesTemplates[NewKeks::kParticleTemplate], button);
  if (!fx) return;
  eng::Vec3 at = button->position();
  if (eng::ui::Root* root = button->GetComponentInParent<eng::ui::Root>())
    if (eng::Camera* cam = root->uiCamera()) at = cam->ScreenToWorldPoint({touch.x, touch.y, 0});
  // The converted point supplies x and y alone; the depth comes from the button, so the burst lies
  // in its plane. Without a UI root or camera it sits at the button's own position.
  fx->setPosition({at.x, at.y, button->position().z});
  fx->setLocalEulerAngles({0, 0, angle()});
  eng::Destroy(fx, NewKeks::kParticleSeconds);
}

void NewKeks::Remove() { eng::Destroy(gameObject()); }

// ---- the play ----

void NewClicker::VisitFields(eng::FieldVisitor& v) { v.Field("anchor", anchor); }

void NewClicker::Awake() { window = GetComponent<ClickerSystemWindow>(); }

const std::vector<NewClickerImprovement*>& NewClicker::boosters() const {
  // The static empty list gives the returned reference something lasting to point at when there is
  // no window, so callers can loop without a null test.
  static const std::vector<NewClickerImprovement*> none;
  return window ? window->boosters : none;
}

NewClickerImprovement* NewClicker::RowOf(int sid) const {
  for (NewClickerImprovement* row : boosters())
    if (row && row->sid == sid) return row;
  return nullptr;
}

// Called by Init before it subscribes again and by OnDisable, so a clicker opened repeatedly does
// not count one press several times.
void NewClicker::StopListening() {
  NewKeks::OnKeksClick().Remove(keksToken_);
  keksToken_ = 0;
}

void NewClicker::Init(const ClickerSOData& data, const ClickerConcreteSaveData& save, std::function<void()> openShop,
                      NewKeks* keksTemplate) {
  if (!window) window = GetComponent<ClickerSystemWindow>();
  clickerData = data;
  clickerSaveData = save;
  OpenShop = std::move(openShop);
  isActiveHoldBooster = false;
  usedBoostersSid.clear();
  boostWaitList.clear();
  StopListening();
  if (eng::GameObject* old = keksObject_.get()) eng::Destroy(old);
  keks = nullptr;
  if (keksTemplate) {
    eng::GameObject* go = eng::Instantiate(keksTemplate->gameObject(), gameObject());
    go->setName(keksTemplate->gameObject()->name());
    go->SetActive(true);
    keksObject_ = eng::Handle<eng::GameObject>(go);
    keks = go->GetComponent<NewKeks>();
    if (keks) keks->Init(anchor ? anchor : gameObject());
  }
  // Levels count from 0, so a maxLevel of 5 gives 4 as the last index. A save made after the last
  // level holds 5, which is above 4 and starts again at level 0.
  maxLevels = data.maxLevel - 1;
  currLevel = save.currentLevel > maxLevels ? 0 : save.currentLevel;
  if (window) {
    // The window receives callbacks bound to this object and the address of its save copy, so this
    // component must outlive the window's use of them.
    window->Init(
        data, [this](int sid) { return UseBooster(sid); }, [this](int sid) { return BuyBooster(sid); }, OpenShop,
        &clickerSaveData, [this] { StopLevel(); });
    if (keksTemplate) {
      window->SetBack(keksTemplate->backSprite);
      window->SetAlphaBack(keksTemplate->windowAlphaBack);
    }
  }
  // ResetLevel clears uniqueBoostersSid and reads currLevel, so it follows the level choice and
  // precedes the saved boosters. Subscribing comes last, so that no tap reaches a level still
  // being set up.
  ResetLevel();
  UseBoosterFromSave();
  ShowClicks();
  ShowTime();
  keksToken_ = NewKeks::OnKeksClick().Add([this] { WasClicked(); });
}

void NewClicker::ResetLevel() {
  leftTime = GetTimeByLevel(currLevel);
  needClick = GetClicksByLevel(currLevel);
  started = false;
  currClick = 0;
  // Clearing this list lets a bonusTime booster be used once more in the new level. Running multy
  // and sum boosters stay in usedBoostersSid, so UseBooster still refuses them until their time is
  // over.
  uniqueBoostersSid.clear();
  if (keks) keks->ResetKeks(needClick);
  ShowTime();
  ResetBoosters();
  ShowClicks();
  if (window) window->SetHint(std::to_string(needClick));
}

void NewClicker::ShowClicks() {
  if (window) window->UpdateClickCount(std::to_string(currClick) + "/" + std::to_string(GetClicksByLevel(currLevel)));
}

void NewClicker::ShowTime() {
  if (window) window->UpdateTimer(TimeConverter::timeToString(leftTime));
}

void NewClicker::WasClicked() {
  window_services::PlaySound(kTapSound);
  if (!started) {
    // Set before CheckWaitBoosters below, because ActivateBooster sends most kinds back to the
    // waiting list while the level has not started.
    started = true;
    StopCoroutine(refresh_);
    refresh_ = StartCoroutine(RefreshTime(), "RefreshTime");
  }
  if (keks) keks->ClickEffect();
  // Waiting boosters come on before the tap is counted, so a waiting multiplier of 2 makes this
  // very tap count 2.
  CheckWaitBoosters();
  AddClick(false);
}

void NewClicker::CheckWaitBoosters() {
  if (boostWaitList.empty()) return;
  // The list is taken out before the loop because ActivateBooster may append to boostWaitList. A
  // moved-from vector has no promised content, hence the explicit clear.
  const std::vector<ClickerImprovementData> waiting = std::move(boostWaitList);
  boostWaitList.clear();
  for (const ClickerImprovementData& b : waiting) ActivateBooster(b.sid, false);
}

void NewClicker::AddClick(bool extraClick) {
  // Capped at the goal: at 49 of 50 with a multiplier of 3 the count becomes 50, not 52, so the
  // display does not overshoot.
  currClick = std::min(currClick + (extraClick ? extraClicks : multiplyer), needClick);
  if (keks) keks->UpdateKeks(currClick, needClick);
  ShowClicks();
  CheckLevelComplete();
}

void NewClicker::CheckLevelComplete() {
  // The started test keeps a finished level from paying again when the tap path and the one-second
  // path both get here.
  if (!started || currClick < needClick) return;
  StopLevel();
  LevelComplete();
  started = false;
}

void NewClicker::StopLevel() {
  started = false;
  StopCoroutine(refresh_);
  refresh_ = {};
  // The remaining times are read from the window's rows, so without rows there is nothing newer to
  // store.
  if (!boosters().empty()) SaveAllBoosters();
}

eng::Routine NewClicker::RefreshTime() {
  // The first pass takes nothing off, so a level of 30 shows 30 for a full second before 29.
  for (bool first = true;; first = false) {
    if (!first) {
      --leftTime;
      ShowTime();
      // Boosters age before the extra taps are added, so a sum booster running out at this second
      // no longer adds to it.
      UpdateBoosters();
      if (extraClicks > 0) AddClick(true);
      if (!started) co_return;  // the level ended at this second
      currClick = std::min(currClick, needClick);
      // The goal is tested before the time, so a level completed by the extra taps of its last
      // second counts as won.
      CheckLevelComplete();
      if (!started) co_return;
      if (keks) keks->UpdateKeks(currClick, needClick);
    }
    if (leftTime < 1) {
      leftTime = 0;
      StopLevel();
      ResetLevel();
      started = false;
      ShowTimeUp();
      co_return;
    }
    co_await eng::Wait(1.0);
  }
}

void NewClicker::ShowTimeUp() {
  window_services::SwitchCamera(true);
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* w = wm ? wm->simpleWindow() : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  w->Initialization(window_services::Text(kTimeUpTitle), window_services::Text(kTimeUpText), "tip_fur", false, "");
}

void NewClicker::LevelComplete() {
  // Has to run before currLevel goes up, since the reward is looked up by the level just finished.
  GetReward();
  if (EventSystemManager* events = EventSystemManager::instance()) events->CheckAction(nullptr, 0, "clicker");
  ++currLevel;
  clickerSaveData.currentLevel = currLevel;
  const UnixTime* clock = UnixTime::instance();
  clickerSaveData.timeToReset = clock ? static_cast<int>(clock->GetTommorowTime()) : 0;
  // The reward is in the stock now: a save before the window closes must not offer it again.
  if (window) window->UpdateSaveData(clickerSaveData);
  if (ClickerManager* m = ClickerManager::instance()) m->AddConcreteClickerSaveData(clickerSaveData);
  if (currLevel <= maxLevels) ResetLevel();
  CheckDayComplete();
}

void NewClicker::GetReward() {
  // A level outside the reward list gives an empty name, for which PayReward returns false. That
  // is logged, and the play still moves on to the next level.
  const std::string table = GetRewardByLevel(currLevel);
  if (!PayReward(table, gameObject()))
    eng::log::warning("NewClicker: level " + std::to_string(currLevel) + " of clicker " +
                      std::to_string(clickerData.sid) + " has no reward \"" + eng::log::cut(table) + "\"");
}

bool NewClicker::PayReward(const std::string& table, eng::GameObject* from) {
  WindowManager* wm = WindowManager::instance();
  auto* note = wm ? wm->GetTyped<ClickerNotificationWindow>("ClickerNotificationWindow") : nullptr;
  if (note) {
    note->gameObject()->SetActive(true);
    note->Init(window_services::Text(kRewardTitle), window_services::Text(kRewardText), false, false);
  }
  Treasures* treasures = Treasures::instance();
  const std::optional<std::map<int, int>> loot = treasures && !table.empty() ? treasures->Generate(table, false)
                                                                             : std::nullopt;
  if (!loot) return false;
  if (Stock* stock = Stock::instance()) stock->AddAll(*loot);
  for (const auto& [sid, count] : *loot) MakeFly(sid, note ? note->gameObject() : from);
  return true;
}

void NewClicker::MakeFly(int sid, eng::GameObject* from) {
  CollectedItem* icon = CollectedItem::AtElement(sid, from);
  // The flight runs as a coroutine of the icon itself, so it does not depend on the clicker, whose
  // window closes right after the last level.
  icon->StartCoroutine(icon->boom(true, {}, kRewardFlightWait, 1), "boom");
}

void NewClicker::CheckDayComplete() {
  if (currLevel <= maxLevels) return;
  SaveAllBoosters();
  // Resets the level in play alone; clickerSaveData keeps the number past the end that
  // LevelComplete stored.
  currLevel = 0;
  if (window) window->CloseWindow();
}

void NewClicker::ResetBoosters() {
  // Works on a copy because deactivating erases from usedBoostersSid. Only holder boosters end
  // with the level; multy and sum carry their remaining time into the next one.
  const std::vector<int> used = usedBoostersSid;
  for (int sid : used)
    if (const ClickerImprovementData* b = clickerData.GetBoosterBySid(sid); b && b->boostType == Kind::holder)
      DeactivateBoosterBySid(sid);
}

void NewClicker::SaveAllBoosters() {
  std::vector<int> listed;
  for (const ImprovementSave& s : clickerSaveData.improvements) listed.push_back(s.sid);
  for (int sid : listed) AddBoosterToSave(sid);
}

// Buying puts one piece into the stock and activates nothing; UseBooster takes it out again when
// it is used.
bool NewClicker::BuyBooster(int sid) {
  const ClickerImprovementData* b = clickerData.GetBoosterBySid(sid);
  Stock* stock = Stock::instance();
  if (!b || !stock) return false;
  if (!stock->IsEnoughBuyValute(b->rubyCost, Stock::GEMS, StatisticType::Object, "buy", std::to_string(sid)))
    return false;
  stock->Add(sid, 1, false);
  return true;
}

bool NewClicker::UseBooster(int sid) {
  Stock* stock = Stock::instance();
  if (!stock || stock->GetMaterialCount(sid) < 1 || Has(usedBoostersSid, sid) || Has(uniqueBoostersSid, sid))
    return false;
  // Looked up before Take, so an unknown sid costs the player nothing.
  if (!clickerData.GetBoosterBySid(sid)) return false;
  stock->Take(sid, 1);
  ActivateBooster(sid, true);
  return true;
}

void NewClicker::ActivateBooster(int sid, bool isNew) {
  const ClickerImprovementData* found = clickerData.GetBoosterBySid(sid);
  if (!found) return;
  const ClickerImprovementData b = *found;
  AddBoosterToSave(sid);
  // A new multy or holder waits for the next tap even in a running level, a sum waits only before
  // the start, and bonusTime acts at once. CheckWaitBoosters passes isNew as false after started
  // is set, so a booster it hands back gets through.
  const bool waitsForTap = (isNew && (b.boostType == Kind::multy || b.boostType == Kind::holder)) ||
                           (!started && b.boostType != Kind::bonusTime);
  if (waitsForTap) {
    boostWaitList.push_back(b);
    return;
  }
  switch (b.boostType) {
    case Kind::holder:
      isActiveHoldBooster = true;
      // The periodicity is taps per second: 5 gives a tick each 0.2 seconds, and zero or less
      // falls back to one a second.
      StartCoroutine(HolderTick(b.holderPeriodicity > 0 ? 1.0 / b.holderPeriodicity : 1.0), "HolderTick");
      usedBoostersSid.push_back(sid);
      break;
    case Kind::multy:
      if (!Has(uniqueBoostersSid, sid)) {
        uniqueBoostersSid.push_back(sid);
        multiplyer *= b.sum;
        usedBoostersSid.push_back(sid);
      }
      break;
    case Kind::sum:
      if (!Has(uniqueBoostersSid, sid)) {
        extraClicks += b.sum;
        uniqueBoostersSid.push_back(sid);
        usedBoostersSid.push_back(sid);
      }
      break;
    case Kind::bonusTime:
      if (!Has(uniqueBoostersSid, sid)) {
        AddBobusTime(b.bonusTime);
        // Entered in uniqueBoostersSid but not in usedBoostersSid: the time is added in one go, so
        // there is nothing to age or undo later.
        uniqueBoostersSid.push_back(sid);
      }
      break;
  }
  if (window) window->UpdateItemBySid(sid, true);
}

void NewClicker::AddBoosterToSave(int sid) {
  const ClickerImprovementData* b = clickerData.GetBoosterBySid(sid);
  // Holder and bonusTime boosters end with their level, so they are kept out of the save. For the
  // other kinds a first entry gets the full time, and a later call refreshes it from the row's
  // remaining seconds.
  if (!b || b->boostType == Kind::holder || b->boostType == Kind::bonusTime) return;
  if (ImprovementSave* saved = clickerSaveData.GetImprovementBySid(sid)) {
    if (const NewClickerImprovement* row = RowOf(sid)) saved->time = row->useLeftTime;
  } else {
    clickerSaveData.improvements.push_back({sid, b->time});
  }
  if (window) window->UpdateSaveData(clickerSaveData);
  if (ClickerManager* m = ClickerManager::instance()) m->AddConcreteClickerSaveData(clickerSaveData);
}

void NewClicker::RemoveBoosterFromSave(int sid) {
  std::erase_if(clickerSaveData.improvements, [sid](const ImprovementSave& s) { return s.sid == sid; });
  if (window) window->UpdateSaveData(clickerSaveData);
  if (ClickerManager* m = ClickerManager::instance()) m->AddConcreteClickerSaveData(clickerSaveData);
}

void NewClicker::UpdateBoosters() {
  // A copy again, since a booster that runs out is erased from the list during the loop. The
  // seconds pass only while RefreshTime runs, so a booster does not age between levels.
  const std::vector<int> used = usedBoostersSid;
  for (int sid : used) {
    NewClickerImprovement* row = RowOf(sid);
    if (!row) continue;
    row->useLeftTime -= 1;
    if (row->useLeftTime <= 0) DeactivateConcreteBooster(row);
  }
}

void NewClicker::DeactivateBoosterBySid(int sid) {
  if (NewClickerImprovement* row = RowOf(sid)) DeactivateConcreteBooster(row);
}

void NewClicker::DeactivateConcreteBooster(NewClickerImprovement* row) {
  const ClickerImprovementData b = row->thisData;
  switch (b.boostType) {
    case Kind::holder: isActiveHoldBooster = false; break;
    case Kind::multy:
      if (b.sum != 0) {
        // Reverses the multiplication made on activation: with boosters of 2 and 3 the value 6
        // goes to 2 when the 3 ends and to 1 when the 2 ends. Anything below 2 is set to the
        // neutral 1.
        multiplyer /= b.sum;
        if (multiplyer < 2) multiplyer = 1;
      }
      break;
    case Kind::sum: extraClicks = std::max(0, extraClicks - b.sum); break;
    // Leaves before the clean-up below, as bonus time has no save entry and no place among the
    // used boosters.
    case Kind::bonusTime: return;
  }
  RemoveBoosterFromSave(b.sid);
  std::erase(usedBoostersSid, b.sid);
  if (window) window->UpdateItemBySid(b.sid, false);
}

void NewClicker::UseBoosterFromSave() {
  std::vector<int> listed;
  for (const ImprovementSave& s : clickerSaveData.improvements) listed.push_back(s.sid);
  // Passing isNew as true makes saved multy boosters wait for the first tap; saved sum boosters
  // wait as well, because the level has not started.
  for (int sid : listed) ActivateBooster(sid, true);
}

eng::Routine NewClicker::HolderTick(double period) {
  while (isActiveHoldBooster) {
    co_await eng::Wait(period);
    // The booster may have ended during the wait, so the flag is read again before a tap is made.
    // The tap goes through WasClicked and so counts the multiplier like a finger's tap.
    if (!isActiveHoldBooster) co_return;
    if (keks && keks->isPressed) {
      VibrateManager::Vibrate();
      WasClicked();
    }
  }
}

void NewClicker::ShowHintWindow() {
  WindowManager* wm = WindowManager::instance();
  if (TerritoryHelpWindow* help = wm ? wm->territoryHelpWindow() : nullptr) {
    help->gameObject()->SetActive(true);
    help->Init("clickerHelp");
  }
}

// Stops the play and leaves the booster sums neutral for the next Init, which does not set them
// itself. StopLevel stores the remaining booster times before the save goes to the manager; the
// taps of an unfinished level are not kept.
void NewClicker::OnDisable() {
  if (eng::Camera* cam = eng::Camera::main()) cam->cullingMask = ~0;
  StopListening();
  extraClicks = 0;
  multiplyer = 1;
  isActiveHoldBooster = false;
  StopLevel();
  if (ClickerManager* m = ClickerManager::instance()) m->AddConcreteClickerSaveData(clickerSaveData);
}

void NewClicker::LoadSave() { currLevel = clickerSaveData.currentLevel; }

void NewClicker::AddBobusTime(int seconds) {
  if (seconds < 0) return;
  // Before the first tap leftTime holds the level's full time, so 10 bonus seconds on a level of
  // 30 start the countdown at 40. ResetLevel goes back to the level's own time.
  leftTime += seconds;
  ShowTime();
}

void NewClicker::RemoveMultiplyClicks(int factor) {
  if (factor == 0) return;
  multiplyer /= factor;
  if (multiplyer < 2) multiplyer = 1;
}

void NewClicker::RemoveExtraClicks(int count) { extraClicks = std::max(0, extraClicks - count); }

// Does the same as the end of the last level in CheckDayComplete, but without testing the level or
// closing the window.
void NewClicker::DayComplete() {
  SaveAllBoosters();
  currLevel = 0;
}

int NewClicker::GetTimeByLevel(int level) const {
  // A level outside the list gives 0, as it does for the clicks; LevelComplete can leave currLevel
  // one past the end until CheckDayComplete sets it back.
  return level >= 0 && level < static_cast<int>(clickerData.time.size()) ? clickerData.time[level] : 0;
}

int NewClicker::GetClicksByLevel(int level) const {
  return level >= 0 && level < static_cast<int>(clickerData.clicks.size()) ? clickerData.clicks[level] : 0;
}

std::string NewClicker::GetRewardByLevel(int level) const {
  return level >= 0 && level < static_cast<int>(clickerData.rew.size()) ? clickerData.rew[level] : std::string();
}

}  // namespace sky
