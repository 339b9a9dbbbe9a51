/*
 * Draws the seasonal event's window, its mission rows with their materials, and a separate item
 * help list; the progress and its rules stay in EventSystemManager, which these views query on
 * each redraw. Opening the window goes through Init, which compares the cooldown's finish time
 * with the server clock and builds either the mission list or a countdown. A press on a row is
 * passed to the manager, and when that succeeds the row redraws and calls back to the window for
 * the particles. Rows, window and countdown follow the stock and clock-sync events through tokens,
 * which must be given back before their owner dies because the callbacks hold a raw this.
 */
#include "events/event_system_window.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "events/event_system_manager.h"
#include "periphery/statistics_collector.h"
#include "progression/helper.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/click_tip_on_collider.h"
#include "ui/territory_help_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

namespace {

constexpr const char* kEventWindowDaysKey = "flash:1382952379727";
constexpr const char* kBigPictures = "BigSprites/";
constexpr eng::Vec3 kCompleteButtonAt{198, -20, 0};
constexpr const char* kAttention = "attention";

// The view parts are optional: a null object is passed over, so a layout without a given button or
// label still works.
void ShowIf(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Does nothing for a null object or one without a Grid, so callers can pass optional parts
// straight in.
void Relayout(eng::GameObject* go) {
  if (auto* g = go ? go->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

// Callers use the result without a null check: where the scene has no manager, instance() gives a
// bare one with no event data and no missions.
EventSystemManager* Events() { return EventSystemManager::instance(); }

}  // namespace

// ---- A material ----

void EventMaterialItem::VisitFields(eng::FieldVisitor& v) {
  // The strings are the names the visitor is given for the members; a renamed member needs its
  // string kept, or the stored field no longer matches it.
  v.Field("materialSprite", materialSprite);
  v.Field("materialCount", materialCount);
  v.Field("plusSprite", plusSprite);
  v.Field("helpButtonGo", helpButtonGo);
  v.Field("enoughGO", enoughGO);
  v.Field("buyButton", buyButton);
}

void EventMaterialItem::Awake() {
  BindClick(helpButtonGo, [this] { HelpButtonClick(); });
  BindClick(buyButton, [this] { BuyButtonPress(); });
}

// Redraws one material from counts worked out by the row; the item never reads the stock itself.
// With 3 held of 5 needed it shows "3/5" with the help and buy buttons; with 5 of 5 the count and
// both buttons give way to the enough mark.
void EventMaterialItem::UpdateElements(const std::string& itemSid, int haveCount, int needCount, bool succes,
                                       int buyCost, bool lastItem) {
  // The id arrives as text and is kept as a number, since OnPress compares it with the Stock
  // constants; wherever text is needed it is converted back.
  sid = eng::json::asInt(boost::json::value(itemSid));
  buyPrice = buyCost;
  ShowItemPicture(materialSprite, itemSid, kPictureSide, kPictureSide);
  const bool shortOf = haveCount < needCount;
  if (materialCount) {
    materialCount->setText(std::to_string(haveCount) + "/" + std::to_string(needCount));
    materialCount->gameObject()->SetActive(shortOf);
  }
  ShowIf(helpButtonGo, shortOf);
  // Nothing is bought for a mission that is done.
  ShowIf(buyButton, shortOf && !succes);
  ShowIf(enoughGO, !shortOf);
  // The plus sign joins this material to the next one, so the last in the row has none.
  ShowIf(plusSprite, !lastItem);
}

// The tip opens on the press; the release only clears isPressed. An id with no storage entry gets
// no tip.
void EventMaterialItem::OnPress(bool isDown) {
  isPressed = isDown;
  if (!isDown) return;
  const std::string id = std::to_string(sid);
  if (!StorageEntry(id)) return;
  ToolTipManager* tips = ToolTipManager::instance();
  if (!tips) return;
  // Climbs two parents to the row and two more to the object the tip goes under. Each step is
  // checked, and a shorter hierarchy leaves the result null.
  eng::GameObject* row = gameObject()->parent() ? gameObject()->parent()->parent() : nullptr;
  eng::GameObject* under = row && row->parent() ? row->parent()->parent() : nullptr;
  tips->setShowTime(kTipSeconds);
  // Currencies get the tip without an offset, other items get it shifted by 160.
  const bool currency = sid == Stock::FANTASY || sid == Stock::COINS || sid == Stock::GEMS;
  if (currency)
    tips->ShowToolTipBySidAuto(under, gameObject(), id, {80, 80}, {0, 0}, false, 0, false);
  else
    tips->ShowToolTipBySidAuto(under, gameObject(), id, {80, 80}, {160, 0}, true, 0, false);
}

void EventMaterialItem::HelpButtonClick() { Helper::ItemDoubleHelp(std::to_string(sid)); }

// One press adds one unit, however many are missing: at 3 of 5 it takes two purchases to fill the
// need. The unit is added only after the gem check has passed.
bool EventMaterialItem::BuyButtonPress() {
  Stock* stock = Stock::instance();
  if (!stock || !stock->IsEnoughBuyValute(buyPrice, Stock::GEMS, StatisticType::Object, "buy", std::to_string(sid)))
    return false;
  stock->Add(sid, 1, false);
  return true;
}

// ---- A mission row ----

void EventItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("materialItem", materialItem);
  v.Field("grid", grid);
  v.Field("rewardGrid", rewardGrid);
  v.Field("skipButtonLabel", skipButtonLabel);
  v.Field("buttons", buttons);
  v.Field("succesSprite", succesSprite);
  v.Field("completeButtonLabel", completeButtonLabel);
  v.Field("completeCountLabel", completeCountLabel);
  v.Field("completeDescriptionLabel", completeDescriptionLabel);
  v.Field("skipButtonCompleteLabel", skipButtonCompleteLabel);
  v.Field("missionBackBack", missionBackBack);
  v.Field("skipButton", skipButton);
  v.Field("completeButton", completeButton);
  v.Field("arrowGO", arrowGO);
  v.Field("rewatdTip", rewatdTip);
  v.Field("tweenPosition", tweenPosition);
}

void EventItem::Awake() {
  if (completeButtonLabel) completeButtonLabel->setText(Text(kCompleteKey));
  if (skipButtonCompleteLabel) skipButtonCompleteLabel->setText(Text(kDoneKey));
  // The done text is the same for every mission; a mission's own text only says whether it shows.
  if (completeDescriptionLabel) completeDescriptionLabel->setText(Text(kDoneTextKey));
  BindClick(completeButton, [this] { CompleteMission(false); });
  BindClick(skipButton, [this] { SkipButtonPress(); });
}

// The stock callback captures this row by raw pointer, so it must be removed before the row is
// gone.
void EventItem::OnDestroy() { Subscribe(false); }

// The index is stored before the redraw because UpdateElements asks the manager for everything by
// that index.
void EventItem::Init(int missionIndex, std::function<void()> onComplete) {
  index = missionIndex;
  OnComplete = std::move(onComplete);
  UpdateElements();
}

// The token doubles as the subscribed flag: a second subscribe adds no second callback, and
// clearing it to 0 on removal lets a row be subscribed again when the window reopens.
void EventItem::Subscribe(bool needSubscribe) {
  if (needSubscribe) {
    if (!stockToken_) stockToken_ = Stock::OnUpdate().Add({this, "UpdateElements"}, [this] { UpdateElements(); });
  } else if (stockToken_) {
    Stock::OnUpdate().Remove(stockToken_);
    stockToken_ = 0;
  }
}

bool EventItem::Tweening() const { return tweening_; }

// Bobs the complete button to draw the eye: from y -20 up to -14 and back, without end. Stock
// updates call this again on each redraw, and the flag keeps a running tween from being restarted.
// Without a target the flag stays off.
void EventItem::StartTween() {
  if (tweening_ || !tweenPosition) return;
  tweening_ = true;
  tweenPosition->setLocalPosition(kCompleteButtonAt);
  eng::Tweens::MoveTo(tweenPosition, {kCompleteButtonAt.x, kCompleteButtonAt.y + 6, 0}, 0.45f, eng::Space::Local)
      .loops(-1, eng::LoopType::PingPong)
      .name(kAttention)
      .owner(this);
}

// The endless tween is stopped by its name and the button put back at its start, as it may have
// been caught anywhere between the two ends. Calling it with no tween running only resets the
// position.
void EventItem::StopTween() {
  tweening_ = false;
  if (!tweenPosition) return;
  eng::Tweens::Stop(tweenPosition, kAttention);
  tweenPosition->setLocalPosition(kCompleteButtonAt);
}

// Redraws the whole row from the manager and the stock, so it can be called at any time: on
// creation, on a stock change and after a completed mission. The material counts come first
// because the choice of buttons depends on whether all of them suffice.
void EventItem::UpdateElements() {
  EventSystemManager* events = Events();
  // Rewards: one slot of the row each, pictures 36 high.
  const SidCounts rewards = events->GetRewardByIndex(index);
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const std::string sid = std::to_string(rewards[i].first);
    if (rewatdTip) {
      eng::GameObject* rowParent = gameObject()->parent();
      // The tip's window is looked for three parents up; a row placed less deeply passes null.
      eng::GameObject* window = rowParent && rowParent->parent() ? rowParent->parent()->parent() : nullptr;
      rewatdTip->Initialization(window, rewards[i].first, true, true);
    }
    // Rewards beyond the slots in the layout are not drawn, as no slots are created here.
    if (!rewardGrid || i >= rewardGrid->childCount()) continue;
    eng::GameObject* slot = rewardGrid->child(i);
    if (auto* picture = slot->GetComponent<eng::ui::Sprite>()) {
      ShowItemPicture(picture, sid, 1000, 1000);
      const eng::Vec2 natural = picture->nativeSize();
      // The width follows the picture's own proportions: at a height of 36 a 200 by 100 picture
      // becomes 72 wide. The height check prevents a division by zero.
      if (natural.y > 0) picture->SetDimensions(kRewardHeight * natural.x / natural.y, kRewardHeight);
    }
    if (auto* count = slot->GetComponentInChildren<eng::ui::Label>()) count->setText(std::to_string(rewards[i].second));
  }
  // Materials.
  const SidCounts need = events->GetNeedMaterials(index);
  const bool done = events->isCompleteConcreteMission(index);
  const Stock* stock = Stock::instance();
  // Starts true, so a mission that needs no materials counts as ready. One short material is
  // enough to turn it off.
  bool allEnough = true;
  // Counts from 1 because CreateItem uses the number in the object's name and compares it with the
  // list's size to find the last material. Items already made are reused by position, and only
  // missing ones are created.
  for (std::size_t i = 1; i <= need.size(); ++i) {
    const auto& [sid, count] = need[i - 1];
    const int have = stock ? stock->GetMaterialCount(sid) : 0;
    if (have < count) allEnough = false;
    const bool last = i == need.size();
    if (i - 1 < items.size() && items[i - 1])
      items[i - 1]->UpdateElements(std::to_string(sid), have, count, done, kMaterialPrice, last);
    else
      CreateItem(std::to_string(sid), have, count, static_cast<int>(i));
  }
  // A row keeps as many material items as its mission ever showed; the extra ones hide.
  for (std::size_t i = need.size(); i < items.size(); ++i)
    if (items[i]) items[i]->gameObject()->SetActive(false);

  if (done) {
    ShowIf(buttons, false);
    ShowIf(rewardGrid, false);
    ShowIf(succesSprite, true);
    // A done mission with its own description shows the done text in place of the material grid;
    // without one the grid stays visible.
    const bool withText = !events->GetCompleteDescription(index).empty();
    if (completeDescriptionLabel) completeDescriptionLabel->gameObject()->SetActive(withText);
    ShowIf(grid, !withText);
    StopTween();
  } else {
    ShowIf(rewardGrid, true);
    ShowIf(buttons, true);
    ShowIf(grid, true);
    ShowIf(succesSprite, false);
    if (completeDescriptionLabel) completeDescriptionLabel->gameObject()->SetActive(false);
    // An open mission offers completing when all materials are there and skipping otherwise, never
    // both.
    ShowIf(completeButton, allEnough);
    if (allEnough) {
      StartTween();
    } else {
      StopTween();
      ShowIf(skipButton, true);
    }
  }
  if (completeCountLabel) {
    // The count, such as "2/5", only shows in one-time mode, where a mission has a number of
    // completions to reach.
    const bool oneTime = events->eventData && events->eventData->hasOneTimeComplete;
    completeCountLabel->gameObject()->SetActive(oneTime);
    completeCountLabel->setText(std::to_string(events->GetCompleteMissionCount(index)) + "/" +
                                std::to_string(events->GetMaxCompleteMissionCount(index)));
  }
  const int skipCost = events->GetMissionSkipCost(index);
  if (skipButtonLabel) skipButtonLabel->setText(std::to_string(skipCost));
  // Overrides the skip button shown above: with a cost of 0 the mission cannot be skipped and the
  // button hides, while a cost of 15 keeps it visible with "15" on it.
  if (!allEnough && !done) ShowIf(skipButton, skipCost > 0);
  if (allEnough && !done) ShowIf(skipButton, false);
  Relayout(grid);
}

// COUNTER is the 1-based place of the material: the third of three becomes "Material3" and is
// drawn as the last, without a plus. The item is appended to items, so creation must go in order
// for the reuse by position to hold.
void EventItem::CreateItem(const std::string& sid, int haveCount, int needCount, int counter) {
  if (!materialItem) return;
  eng::GameObject* go = eng::Instantiate(materialItem, grid ? grid : gameObject());
  go->setName("Material" + std::to_string(counter));
  go->SetActive(true);
  auto* item = go->GetComponent<EventMaterialItem>();
  // A template without the component gets one added, so the item can be filled either way.
  if (!item) item = go->AddComponent<EventMaterialItem>();
  const bool done = Events()->isCompleteConcreteMission(index);
  item->UpdateElements(sid, haveCount, needCount, done, kMaterialPrice,
                       counter == static_cast<int>(Events()->GetNeedMaterials(index).size()));
  items.push_back(item);
}

// Returns false and leaves the row as it was when the manager refuses. SKIP is handed on as it is;
// the manager decides what is taken for it.
bool EventItem::CompleteMission(bool skip) {
  EventSystemManager* events = Events();
  if (!events->CompleteMission(index, skip)) return false;
  // A finished cycle has closed every window already.
  if (!events->isComplete) {
    UpdateElements();
    // The callback is copied before the call, so it stays alive even if running it replaces
    // OnComplete or destroys the row.
    if (std::function<void()> done = OnComplete) done();
  }
  return true;
}

void EventItem::SkipButtonPress() {
  // A mission already done is not sent to the manager again.
  if (!Events()->isCompleteConcreteMission(index)) CompleteMission(true);
}

// ---- The window ----

EventSystemWindow* EventSystemWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<EventSystemWindow>(kTemplateName) : nullptr;
}

void EventSystemWindow::VisitFields(eng::FieldVisitor& v) {
  // The base window's fields are visited first, then this window's own.
  Window::VisitFields(v);
  v.Field("eventItem", eventItem);
  v.Field("title", title);
  v.Field("description", description);
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("leftTimeDescriptionLabel", leftTimeDescriptionLabel);
  v.Field("timeCountLabel", timeCountLabel);
  v.Field("timerDescription", timerDescription);
  v.Field("storeButtonLabel", storeButtonLabel);
  v.Field("LeftTimeWarningLabel", LeftTimeWarningLabel);
  v.Field("infoLabel", infoLabel);
  v.Field("rewardItem", rewardItem);
  v.Field("butySprite", butySprite);
  v.Field("rewardGrid", rewardGrid);
  v.Field("head", head);
  v.Field("leftTimeGO", leftTimeGO);
  v.Field("storeButton", storeButton);
  v.Field("skipRecoveryLabel", skipRecoveryLabel);
  v.Field("skipRecoveryCostLabel", skipRecoveryCostLabel);
  v.Field("particles", particles);
  v.Field("helpButton", helpButton);
  v.Field("closeButton", closeButton);
  v.Field("skipRecoveryButton", skipRecoveryButton);
}

void EventSystemWindow::Awake() {
  if (storeButtonLabel) storeButtonLabel->setText(Text("flash:1382952379765"));
  if (infoLabel) infoLabel->setText(Text("flash:1467875910787"));
  if (leftTimeDescriptionLabel) leftTimeDescriptionLabel->setText(Text("flash:1492606600447"));
  if (LeftTimeWarningLabel) LeftTimeWarningLabel->setText(Text("flash:1493290303726"));
  if (skipRecoveryLabel) skipRecoveryLabel->setText(Text("flash:1382952380104"));
  if (timerDescription) timerDescription->setText(Text("flash:1393581955601"));
  BindClick(storeButton, [this] { OpenStore(); });
  BindClick(helpButton, [this] { HelpButtonClick(); });
  BindClick(closeButton, [this] { CloseWindow(); });
  BindClick(skipRecoveryButton, [this] { SkipRecoveryTimeButtonPress(); });
}

void EventSystemWindow::OnDestroy() {
  UnsubscribeStock();
  UnsubscribeSync();
}

// Clearing the token makes a second call harmless, which matters because both OnHidden and
// OnDestroy come here.
void EventSystemWindow::UnsubscribeStock() {
  if (stockToken_) Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
}

void EventSystemWindow::UnsubscribeSync() {
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

// Prepares the window for the present state of the event. Both views are hidden first, then
// exactly one of NoColdawInit and ColdawnInit shows its own part.
void EventSystemWindow::Init() {
  EventSystemManager* events = Events();
  ShowIf(leftTimeGO, false);
  ShowIf(head, false);
  // The store button needs event data that names a currency; a valuteSid of 0 means there is none
  // to shop with.
  ShowIf(storeButton, events->eventData && events->eventData->valuteSid != 0);
  if (title) title->setText(Text(events->GetWindowTitle()));
  if (description) description->setText(Text(events->GetWindowDescription()));
  if (skipRecoveryCostLabel) skipRecoveryCostLabel->setText(std::to_string(events->GetRecoveryTimeSkipCost()));
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add({this, "UpdateElements"}, [this] { UpdateElements(); });
  UpdateElements();
  // The old loop is stopped by name before a new one starts, so repeated calls do not leave
  // several timers running.
  StopCoroutine("TimeToEndEventUpdate");
  StartCoroutine(TimeToEndEventUpdate(), "TimeToEndEventUpdate");
  // The 64-bit difference is clamped before it is narrowed to int. A finish time of 0, meaning no
  // cooldown, gives a huge negative number that becomes -1 and leads to the mission list.
  leftTime = static_cast<int>(std::clamp<std::int64_t>(events->coldawnFinishTime - UnixTime::CurrentTime(), -1, 1 << 30));
  if (leftTime < 1)
    NoColdawInit();
  else
    ColdawnInit();
  LoadSprite(events->GetSpriteButy());
}

// Shows the time left to the end of the whole event, not of the cooldown. Above 86400 seconds only
// whole days are shown: 200000 gives 2 days. Exactly 86400 or less is shown as a clock time, and a
// past end counts as 0.
void EventSystemWindow::UpdateElements() {
  if (!timeCountLabel) return;
  const std::int64_t t = Events()->GetEventEndTime() - UnixTime::CurrentTime();
  timeCountLabel->setText(t > 86400 ? std::to_string(t / 86400) + Text(kEventWindowDaysKey)
                                    : TimeConverter::timeToString(static_cast<std::int32_t>(std::max<std::int64_t>(t, 0))));
}

eng::Routine EventSystemWindow::TimeToEndEventUpdate() {
  for (;;) {
    UpdateElements();
    co_await eng::Wait(1.0);
  }
}

// There is no separate flag: the cooldown view is on exactly when leftTimeGO is active, which
// ColdawnInit switches.
bool EventSystemWindow::InCooldownView() const { return leftTimeGO && leftTimeGO->activeSelf(); }

// Replaces the mission list with the countdown. leftTime must be set beforehand, as the label and
// Tick both start from it.
void EventSystemWindow::ColdawnInit() {
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add({this, "RefreshTime"}, [this] { RefreshTime(); });
  for (eng::Handle<EventItem>& row : missionsItem)
    if (row) {
      // Unsubscribed before the destroy call, so a stock update cannot redraw a row that is on its
      // way out.
      row->Subscribe(false);
      row->gameObject()->SetActive(false);
      eng::Destroy(row->gameObject());
    }
  missionsItem.clear();
  ShowIf(leftTimeGO, true);
  if (leftTimeLabel) leftTimeLabel->setText(TimeConverter::timeToCuts(leftTime));
  StopCoroutine("Tick");
  StartCoroutine(Tick(), "Tick");
}

// Counts the cooldown down by its own seconds and closes the window at 0. From 3 the label goes to
// 2, 1 and 0, and the window closes on the third step.
eng::Routine EventSystemWindow::Tick() {
  // The count starts from at least 1, so the window stays for one wait before it can close.
  leftTime = std::max(leftTime, 1);
  UpdateElements();
  for (;;) {
    co_await eng::Wait(1.0);
    leftTime = std::max(leftTime - 1, 0);
    if (leftTimeLabel) leftTimeLabel->setText(TimeConverter::timeToCuts(leftTime));
    if (leftTime < 1) {
      CloseWindow();
      co_return;
    }
  }
}

// Brings the countdown back in line with the server clock after a sync, since Tick only subtracts
// seconds. A cooldown that is over or has one second left is set to 1, not 0, so that the next
// step of Tick does the closing.
void EventSystemWindow::RefreshTime() {
  const std::int64_t left = Events()->coldawnFinishTime - UnixTime::CurrentTime();
  leftTime = left < 2 ? 1 : static_cast<int>(std::min<std::int64_t>(left, 1 << 30));
}

// Builds or refreshes the mission list. Rows outlive a closed window and are reused by position;
// new ones are made only for missions beyond the rows at hand.
void EventSystemWindow::NoColdawInit() {
  EventSystemManager* events = Events();
  missionsCount = static_cast<int>(events->Missions().size());
  ShowIf(head, true);
  // Rows destroyed elsewhere drop out of the list.
  missionsItem.erase(std::remove_if(missionsItem.begin(), missionsItem.end(), [](const auto& h) { return !h; }),
                     missionsItem.end());
  for (int i = 0; i < missionsCount; ++i) {
    if (i < static_cast<int>(missionsItem.size())) {
      EventItem* row = missionsItem[static_cast<std::size_t>(i)].get();
      row->gameObject()->SetActive(true);
      // The index is set again because removing dead rows shifts the others: if the second of
      // three is gone, the third now stands for mission 1 instead of 2.
      row->index = i;
      row->OnComplete = [this] { OnMissionComplete(); };
      row->UpdateElements();
    } else if (EventItem* row = CreateEventItem(i)) {
      missionsItem.emplace_back(row);
    }
  }
  // A cycle with fewer missions than the last one hides the rows beyond it.
  for (std::size_t i = static_cast<std::size_t>(missionsCount); i < missionsItem.size(); ++i)
    missionsItem[i]->gameObject()->SetActive(false);
  // Closing the window unsubscribed the rows, so reused ones need it again. The handles can be
  // used unchecked here, as dead ones were removed above.
  for (eng::Handle<EventItem>& row : missionsItem) row->Subscribe(true);
  if (rewardItem && rewardGrid) {
    for (const auto& [sid, count] : events->GetRewardForEvent()) {
      eng::GameObject* icon = eng::Instantiate(rewardItem, rewardGrid);
      icon->setName(std::to_string(sid));
      icon->SetActive(true);
      ShowItemPicture(icon->GetComponent<eng::ui::Sprite>(), std::to_string(sid), 60, 60);
      if (icon->childCount() > 0)
        if (auto* label = icon->child(0)->GetComponent<eng::ui::Label>()) label->setText(std::to_string(count));
      // Remembered so that the icons made for this showing can be cleared later; unlike the rows
      // they are not reused.
      objectsToClear.push_back(icon);
    }
  }
  // The grids are laid out a moment later, once the new rows and icons are in place.
  Invoke("DelayedRepositionGrid", 0.1, [this] { DelayedRepositionGrid(); });
}

// Null without a template, in which case the caller adds no row. Names count from 1, so index 0
// becomes "Mission1". Without a grid the row goes directly under the window.
EventItem* EventSystemWindow::CreateEventItem(int index) {
  if (!eventItem) return nullptr;
  eng::GameObject* go = eng::Instantiate(eventItem, grid ? grid.get() : gameObject());
  go->setName("Mission" + std::to_string(index + 1));
  go->SetActive(true);
  auto* row = go->GetComponent<EventItem>();
  if (!row) row = go->AddComponent<EventItem>();
  row->index = index;
  // Index and callback are set before the first redraw, which reads the index. The window
  // subscribes the row afterwards, together with the reused ones.
  row->OnComplete = [this] { OnMissionComplete(); };
  row->UpdateElements();
  return row;
}

void EventSystemWindow::DelayedRepositionGrid() {
  Relayout(rewardGrid);
  Relayout(grid.get());
}

void EventSystemWindow::LoadSprite(const std::string& spriteName) {
  if (!butySprite || spriteName.empty()) return;
  // The checks run in order and stop at the first failure, so nothing is loaded from a malformed
  // or unknown path. On failure the window simply goes without the picture, and loadedSprite is
  // set only after a successful load.
  const std::string path = kBigPictures + spriteName;
  // The name comes from the event's data: only a known picture is loaded.
  if (!eng::Resources::IsValidPath(path) || !eng::Resources::Exists(path) || !butySprite->Load(path)) {
    eng::log::warning("EventSystemWindow: no picture " + path);
    return;
  }
  loadedSprite = path;
}

void EventSystemWindow::OpenStore() {
  // The event window closes before the shop is opened.
  CloseWindow();
  Events()->OpenEventShop();
}

void EventSystemWindow::HelpButtonClick() {
  WindowManager* wm = WindowManager::instance();
  TerritoryHelpWindow* help = wm ? wm->territoryHelpWindow() : nullptr;
  if (!help) return;
  help->gameObject()->SetActive(true);
  help->Init(kHelpType);
}

void EventSystemWindow::GetRewardButtonPress() {
  // Closes only when the manager confirms that the cycle is complete; otherwise the window stays
  // as it is.
  if (Events()->CheckComplete()) CloseWindow();
}

void EventSystemWindow::SkipRecoveryTimeButtonPress() { Events()->SkipRecoveryTime(); }

void EventSystemWindow::OnMissionComplete() {
  // Another mission finished while the effects still run starts them again from the first, instead
  // of a second run beside it.
  StopCoroutine("ShowParticles");
  StartCoroutine(ShowParticles(), "ShowParticles");
}

eng::Routine EventSystemWindow::ShowParticles() {
  for (eng::GameObject* p : particles) {
    if (p) {
      p->SetActive(true);
      if (auto* emitter = p->GetComponent<eng::ParticleEmitter>()) emitter->Play();
      ++particlesPlayed;
    }
    // The pause is also taken for an empty entry, so the later effects keep their timing.
    co_await eng::Wait(kParticleGap);
  }
}

void EventSystemWindow::OnShown() {
  SwitchCamera(true);
  PlaySound(kOpenSound);
  Window::OnShown();
  PopIn();
  AddToOpenWindows();
}

// Releases the picture and drops the stock and clock subscriptions, so a hidden window does no
// redraws on their account. The rows themselves stay in missionsItem for the next opening.
void EventSystemWindow::OnHidden() {
  if (butySprite) butySprite->Release();
  loadedSprite.clear();
  Window::OnHidden();
  ClearObjects();
  for (eng::Handle<EventItem>& row : missionsItem)
    if (row) row->Subscribe(false);
  UnsubscribeStock();
  RemoveFromOpenWindows();
  RegrowLastOpenWindow();
  UnsubscribeSync();
}

// ---- The item help list ----

void Event1HelpWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("title", title);
  v.Field("okButtonLabel", okButtonLabel);
  v.Field("elementsTransform", elementsTransform);
}

void Event1HelpWindow::Awake() {
  if (title) title->setText(Text("flash:1382952380254"));
  if (okButtonLabel) okButtonLabel->setText(Text("flash:1382952380298"));
  // The label sits inside the button, so the click is bound to its parent.
  if (okButtonLabel) BindClick(okButtonLabel->gameObject()->parent(), [this] { CloseWindow(); });
}

// Fills the slots already in the layout, one per item: the first child takes the description, the
// second the picture. Slots with fewer children are filled as far as they go.
void Event1HelpWindow::Init(const std::vector<int>& sids) {
  if (!elementsTransform) return;
  for (std::size_t i = 0; i < sids.size(); ++i) {
    // More than six stop at the seventh, and the list is not laid out again.
    if (i >= kMaxItems) return;
    // Running out of slots only ends the filling; the list is still laid out afterwards. Eight
    // slots are not assumed: with 4 slots and 6 items the first four are shown.
    if (i >= elementsTransform->childCount()) break;
    eng::GameObject* slot = elementsTransform->child(i);
    const std::string sid = std::to_string(sids[i]);
    if (slot->childCount() > 0)
      if (auto* text = slot->child(0)->GetComponent<eng::ui::Label>()) text->setText(StorageText(sid, "description"));
    if (slot->childCount() > 1) ShowItemPicture(slot->child(1)->GetComponent<eng::ui::Sprite>(), sid, 90, 90);
  }
  Invoke("Reposition", 0.1, [this] { Relayout(elementsTransform); });
}

void Event1HelpWindow::OnShown() {
  PlaySound(kOpenSound);
  SwitchCamera(true);
  PopIn();
  Window::OnShown();
  AddToOpenWindows();
}

void Event1HelpWindow::OnHidden() {
  // A window hidden while scaled down, say at 0.8, returns to full size so that it does not keep
  // the shrunken scale.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  // Taken off the open list before the check below, so that this window does not itself keep the
  // HUD off.
  RemoveFromOpenWindows();
  if (NoWindowOpen()) HudOn();
}

}  // namespace sky
