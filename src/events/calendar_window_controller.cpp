/*
 * Runs a gift calendar: tiles hand clicks to the view, the view passes them on as its own events,
 * and the controller changes the stock and the record. Start takes the server date, hooks the
 * events, reads the saved record and then clears what belongs to last year. StartInit shows the
 * view and, after a delay, InitializeContent fills it for one month; the arrows call it again for
 * a neighbouring month. Opened days and collected rewards are static, so they outlive a controller
 * object. After a day or reward is taken, CheckRewardAvailable refreshes the button, tick and
 * counter.
 */
#include "events/calendar_window_controller.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/everyday_bonus.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/click_tip_on_collider.h"

namespace sky {

using namespace window_services;

namespace {
namespace json = boost::json;

void calendarShow(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void calendarText(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

std::chrono::year_month_day dateOf(std::chrono::sys_seconds t) {
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(t)};
}

// Without a clock, or before its first reply, CurrentTime() is 0 and this gives 1 January 1970.
std::chrono::sys_seconds serverDate() { return UnixTime::DateTimeFromUnixTime(UnixTime::CurrentTime()); }

// calendar.<month>, or null.
const json::value* monthEntry(int month) {
  const json::value* calendar = App::GetJsonData("calendar");
  return calendar ? eng::json::find(*calendar, std::to_string(month)) : nullptr;
}

// The gift of DAY in MONTH (item id and count), false when the configuration has none.
bool giftOf(int month, int day, int& sid, int& count) {
  const json::value* entry = monthEntry(month);
  const json::value* items = entry ? eng::json::find(*entry, "items") : nullptr;
  const json::value* gift = items ? eng::json::find(*items, std::to_string(day)) : nullptr;
  const json::object* one = gift ? gift->if_object() : nullptr;
  // The gift is an object whose first entry is read and whose further entries are ignored: {"7":
  // "3"} gives item 7, count 3.
  if (!one || one->empty()) return false;
  const auto& [key, value] = *one->begin();
  const auto s = eng::json::parseInt64(std::string_view(key));
  std::optional<std::int64_t> c;
  if (value.is_int64()) c = value.as_int64();
  else if (value.is_string()) c = eng::json::parseInt64(std::string_view(value.as_string()));
  // SID and COUNT are written after this check, so a refused gift leaves the caller's values as
  // they were. Zero and negative numbers count as no gift.
  if (!s || !c || *s <= 0 || *c <= 0) return false;
  sid = int(*s);
  count = int(*c);
  return true;
}

bool contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

void removeAll(std::vector<int>& list, int v) { list.erase(std::remove(list.begin(), list.end(), v), list.end()); }

// Accepts numbers and number texts. A fraction is cut toward zero, so 2.9 becomes 2; booleans,
// null, lists, objects and other texts give nullopt.
std::optional<int> intOf(const json::value& v) {
  if (v.is_int64()) return int(v.as_int64());
  if (v.is_uint64()) return int(v.as_uint64());
  if (v.is_double()) return int(v.as_double());
  if (v.is_string())
    if (auto n = eng::json::parseInt64(std::string_view(v.as_string()))) return int(*n);
  return std::nullopt;
}

// Appends the integers of LIST to OUT; anything else is logged and skipped.
void readInts(const json::value& list, std::vector<int>& out, const std::string& what) {
  const json::array* items = list.if_array();
  if (!items) {
    eng::log::error("CalendarWindowController: " + what + " is not a list; read as empty");
    return;
  }
  for (const json::value& v : *items) {
    if (auto n = intOf(v)) out.push_back(*n);
    else eng::log::error("CalendarWindowController: " + what + " holds a value that is not a number; skipped");
  }
}

}  // namespace

// ---- A day tile ----

void CalendarItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("itemId", itemId);
  v.Field("buyControl", buyControl);
  v.Field("getTodayControl", getTodayControl);
  v.Field("itemText", itemText);
  v.Field("buttonGetToday", buttonGetToday);
  v.Field("buttonBuy", buttonBuy);
  v.Field("priceText", priceText);
  v.Field("getLabel", getLabel);
  v.Field("getButtonLabel", getButtonLabel);
  v.Field("buyLabel", buyLabel);
}

void CalendarItem::Awake() {
  BindClick(buttonGetToday, [this] { GetToday(); });
  BindClick(buttonBuy, [this] { Buy(); });
}

void CalendarItem::Start() {
  calendarText(getLabel, Text(kGetKey));
  calendarText(getButtonLabel, "OK");
  calendarText(buyLabel, Text(kBuyKey));
  calendarText(priceText, std::to_string(CalendarItemHardPrice));
}

// Undoes what the previous month left on the tile. An opened day hides the whole tile, so it has
// to be switched on again before a new state is set.
void CalendarItem::SetDefaultState() {
  gameObject()->SetActive(true);
  calendarShow(buyControl, false);
  calendarShow(getTodayControl, false);
  calendarText(itemText, std::to_string(itemId));
  if (itemText) itemText->gameObject()->SetActive(true);
}

void CalendarItem::SetAvailable(bool isTodayItem) {
  calendarShow(getTodayControl, isTodayItem);
  calendarShow(buyControl, !isTodayItem);
  calendarText(itemText, "");
}

// Leaves the tile's own active flag alone, so a tile hidden as opened stays hidden until
// SetDefaultState().
void CalendarItem::SetUnavailable() {
  calendarShow(getTodayControl, false);
  calendarShow(buyControl, false);
  calendarText(itemText, std::to_string(itemId));
}

void CalendarItem::GetToday() {
  const int day = itemId;
  OnGetToday(day);
  gameObject()->SetActive(false);
}

void CalendarItem::Buy() {
  const Stock* stock = Stock::instance();
  if (!stock || stock->GetMaterialCount(CalendarWindowController::kGem) < 1) {
    OpenBankSpecial("Gems");
    return;
  }
  const int day = itemId;
  OnBuy(day);
  gameObject()->SetActive(false);
}

// ---- The view ----

void CalendarWindowView::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("children", children);
  v.Field("monthName", monthName);
  v.Field("descriptionText", descriptionText);
  v.Field("daysText", daysText);
  v.Field("daysCount", daysCount);
  v.Field("puzzleSprite", puzzleSprite);
  v.Field("rewardItemIcon", rewardItemIcon);
  v.Field("rewardItemName", rewardItemName);
  v.Field("tick", tick);
  v.Field("buttonCollectReward", buttonCollectReward);
  v.Field("collectLabel", collectLabel);
  v.Field("buttonNextMonth", buttonNextMonth);
  v.Field("buttonPrevMonth", buttonPrevMonth);
  v.Field("closeButton", closeButton);
}

void CalendarWindowView::Awake() {
  for (CalendarItem* item : children) {
    if (!item) continue;
    item->OnGetToday.Add([this](int day) { OnItemGetToday(day); });
    item->OnBuy.Add([this](int day) { OnItemBuy(day); });
  }
  BindClick(buttonCollectReward, [this] { OnRewardGet(); });
  BindClick(buttonNextMonth, [this] { NextClicked(); });
  BindClick(buttonPrevMonth, [this] { PrewClicked(); });
  BindClick(closeButton, [this] { CloseWindow(); });
}

void CalendarWindowView::Start() {
  calendarText(descriptionText, Text(kDescriptionKey));
  calendarText(daysText, Text(kDaysCaptionKey));
  calendarText(collectLabel, Text(kCollectKey));
}

// Resets the tiles, sets them by comparing VIEWMONTH with the server's month, hides the surplus
// tiles and then corrects the two cases where that comparison misleads across the year turn. The
// corrections must come last, as they overwrite tiles and arrows set before them.
void CalendarWindowView::SetCalendarMonth(const std::string& title, const std::vector<int>& alreadyAquired,
                                          int todayId, int dayCount, int viewMonth) {
  const auto withoutBlanks = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
  };
  // The caption and the month's title without their blanks, one blank after the colon as a caption
  // reads ("Month: December").
  calendarText(monthName, withoutBlanks(Text(kMonthCaptionKey)) + ": " + withoutBlanks(title));
  for (CalendarItem* item : children)
    if (item) item->SetDefaultState();
  calendarShow(buttonNextMonth, true);
  calendarShow(buttonPrevMonth, true);

  auto tile = [this](int day) -> CalendarItem* {
    return day >= 1 && std::size_t(day) <= children.size() ? children[std::size_t(day - 1)] : nullptr;
  };
  auto openedOrBuyable = [&](int day) {
    if (CalendarItem* item = tile(day)) {
      if (contains(alreadyAquired, day)) item->gameObject()->SetActive(false);
      else item->SetAvailable(false);
    }
  };
  const int serverMonth = int(unsigned(dateOf(serverDate()).month()));
  if (viewMonth < serverMonth) {
    for (int day = 1; day <= dayCount; ++day) openedOrBuyable(day);
    calendarShow(buttonPrevMonth, false);
  } else if (viewMonth == serverMonth) {
    for (int day = 1; day <= dayCount; ++day) {
      CalendarItem* item = tile(day);
      if (!item) continue;
      // With todayId 10, days 11 and up show their number, day 10 can be taken free, and days 1 to
      // 9 can be bought; opened days among 1 to 10 are hidden.
      if (day > todayId) item->SetUnavailable();
      else if (contains(alreadyAquired, day)) item->gameObject()->SetActive(false);
      else item->SetAvailable(day == todayId);
    }
  } else {
    for (int day = 1; day <= dayCount; ++day)
      if (CalendarItem* item = tile(day)) item->SetUnavailable();
    calendarShow(buttonNextMonth, false);
  }
  // Tiles beyond the month's length are hidden: with 30 days and 31 tiles, children[30] goes. A
  // day count of 0, from an invalid month, hides the whole set.
  for (std::size_t i = std::size_t(std::max(dayCount, 0)); i < children.size(); ++i)
    if (children[i]) children[i]->gameObject()->SetActive(false);

  // Across the year turn January follows December and December comes before January.
  if (viewMonth == 1 && serverMonth == 12) {
    // As 1 < 12, the past-month branch above has offered January for gems, though seen from
    // December it is still to come. The arrows are swapped and tiles still showing return to plain
    // numbers; those past the month's end stay hidden.
    calendarShow(buttonNextMonth, false);
    calendarShow(buttonPrevMonth, true);
    for (int day = 1; day <= dayCount; ++day)
      if (CalendarItem* item = tile(day); item && item->gameObject()->activeSelf()) item->SetUnavailable();
  } else if (viewMonth == 12 && serverMonth == 1) {
    // As 12 > 1, the branch for coming months has locked December, though it has just ended. Its
    // tiles are reset and then hidden or offered for gems, like days of a past month.
    calendarShow(buttonNextMonth, true);
    calendarShow(buttonPrevMonth, false);
    for (int day = 1; day <= dayCount; ++day) {
      CalendarItem* item = tile(day);
      if (!item) continue;
      item->SetDefaultState();
      openedOrBuyable(day);
    }
  }
}

void CalendarWindowView::SetReward(int rewardSid, const std::string& rewardName) {
  if (rewardItemIcon) {
    const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
    if (const SpriteAsset* asset = sprites ? sprites->GetSprite(rewardSid) : nullptr) asset->ApplyTo(*rewardItemIcon);
    MaterialSpriteManager::MakeSpritePerfect(rewardItemIcon, kRewardBox, kRewardBox);
    eng::GameObject* icon = rewardItemIcon->gameObject();
    auto* tip = icon->GetComponent<ClickTipOnCollider>();
    if (!tip) tip = icon->AddComponent<ClickTipOnCollider>();
    tip->Initialization(gameObject(), rewardSid, true, false);
  }
  calendarText(rewardItemName, rewardName);
}

void CalendarWindowView::SetPuzzleImage() {
  if (!puzzleSprite) return;
  loadedSprite = puzzleSprite->Load(kPicture);
  if (!loadedSprite) eng::log::error(std::string("CalendarWindowView: no picture ") + kPicture);
}

// Three states are used: (true, false) while days are missing, (false, false) when the reward can
// be taken, and (true, true) once it has been.
void CalendarWindowView::SetRewardLocked(bool isLocked, bool tickOn) {
  calendarShow(buttonCollectReward, !isLocked);
  calendarShow(tick, tickOn);
}

void CalendarWindowView::SetDaysCount(int daysOpened, int daysInMonth) {
  calendarText(daysCount, std::to_string(daysOpened) + "/" + std::to_string(daysInMonth));
}

void CalendarWindowView::OnShown() {
  PlaySound(kOpenSound);
  SwitchCamera(true);
  PopIn();
  HudOff();
  AddToOpenWindows();
}

void CalendarWindowView::OnHidden() {
  // A scale below 1 means the window was hidden before its pop-in had finished. The tween is
  // stopped first, as it could otherwise go on changing the scale set here.
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) {
    eng::Tweens::Stop(go);
    go->setLocalScale({1, 1, 1});
  }
  Window::OnHidden();
  RemoveFromOpenWindows();
  if (puzzleSprite) puzzleSprite->Release();
  loadedSprite = false;
}

// ---- The controller ----

std::map<int, std::vector<int>> CalendarWindowController::openedMonth;
std::vector<int> CalendarWindowController::collectedMonthReward;
// Set at the end of ReadSave(). Until then both save getters return nullopt, so a record not yet
// read is not mistaken for an empty one.
bool CalendarWindowController::loaded = false;

CalendarWindowController* CalendarWindowController::instance() {
  return eng::FindObjectOfType<CalendarWindowController>(true);
}

std::optional<json::value> CalendarWindowController::GetCalendarDataToSave() {
  if (!loaded) return std::nullopt;
  // Gives, for example, {"3": [1, 2], "4": []}: month numbers as text, days in the order they were
  // opened, and months without opened days as empty lists.
  json::object months;
  for (const auto& [month, days] : openedMonth) {
    json::array list;
    for (int d : days) list.emplace_back(d);
    months[std::to_string(month)] = std::move(list);
  }
  return json::value(std::move(months));
}

std::optional<json::value> CalendarWindowController::GetRewardDataToSave() {
  if (!loaded) return std::nullopt;
  json::array list;
  for (int m : collectedMonthReward) list.emplace_back(m);
  return json::value(std::move(list));
}

// Leap years are taken into account: February has 29 days in 2024 and 28 in 2025. A month outside
// 1 to 12 gives 0 instead of an invalid date.
int CalendarWindowController::DaysInMonth(int year, int month) {
  using namespace std::chrono;
  if (month < 1 || month > 12) return 0;
  return int(unsigned(year_month_day_last{std::chrono::year{year} / std::chrono::month{unsigned(month)} / last}.day()));
}

// Counts the different days that exist in the month, since a saved list may hold repeats or stray
// numbers: [1, 1, 5, 31] in April counts as 2. The count therefore cannot exceed the month's
// length, and reaching it means a full month.
int CalendarWindowController::OpenedDays(const std::vector<int>& opened, int year, int month) {
  const int days = DaysInMonth(year, month);
  std::vector<bool> seen(std::size_t(std::max(days, 0)) + 1, false);
  int count = 0;
  for (int day : opened)
    if (day >= 1 && day <= days && !seen[std::size_t(day)]) {
      seen[std::size_t(day)] = true;
      ++count;
    }
  return count;
}

void CalendarWindowController::VisitFields(eng::FieldVisitor& v) {
  v.Field("itemTransform", itemTransform);
  v.Field("rewardTransform", rewardTransform);
  v.Field("buyedItem", buyedItem);
  v.Field("calendarView", calendarView);
  v.Field("maximumForwardMoveMonth", maximumForwardMoveMonth);
  v.Field("maximumBackMoveMonth", maximumBackMoveMonth);
}

void CalendarWindowController::Start() {
  currDate = serverDate();
  const auto date = dateOf(currDate);
  currentYear = int(date.year());
  currentMonth = serverMonth = int(unsigned(date.month()));
  currentDay = int(unsigned(date.day()));
  if (calendarView) {
    calendarView->OnItemGetToday.Add([this](int day) { TryCollectSelected(day); });
    calendarView->OnItemBuy.Add([this](int day) { TryBuySelected(day); });
    calendarView->OnRewardGet.Add([this] { GetReward(); });
    calendarView->NextClicked.Add([this] { ClickNext(); });
    calendarView->PrewClicked.Add([this] { ClickPrew(); });
  }
  // The order counts: ClearYear() needs currentMonth and works on the lists ReadSave() has just
  // filled. Run the other way round, the saved record would bring last year's days back.
  ReadSave();
  ClearYear();
  started_ = true;
}

void CalendarWindowController::ReadSave() {
  // The lists are static and may hold an earlier controller's data; readInts() appends, so without
  // clearing the days would be doubled.
  openedMonth.clear();
  collectedMonthReward.clear();
  const UserController* uc = UserController::instance();
  const json::object* user = uc ? &uc->savedUserDocument() : nullptr;
  const json::value* gifts = user ? user->if_contains("calendarGifts") : nullptr;
  json::value parsed;
  // PARSED is declared outside this branch because GIFTS points to it afterwards. Text that is not
  // JSON leaves it null, and the record is then treated as absent.
  if (gifts && gifts->is_string()) {
    // A profile copy may carry the record as JSON text.
    if (auto doc = eng::json::parse(std::string(gifts->as_string()))) parsed = *doc;
    gifts = &parsed;
  }
  const json::object* months = gifts ? gifts->if_object() : nullptr;
  // An empty object counts as no record. The months then come from the configuration, with empty
  // lists, so a later save names them too.
  if (months && !months->empty()) {
    for (const auto& [key, days] : *months) {
      const auto month = eng::json::parseInt64(std::string_view(key));
      if (!month) {
        eng::log::error("CalendarWindowController: \"calendarGifts\" names a month that is not a number; skipped");
        continue;
      }
      readInts(days, openedMonth[int(*month)], "\"calendarGifts\"." + std::string(key));
    }
  } else if (const json::value* calendar = App::GetJsonData("calendar"); calendar && calendar->is_object()) {
    for (const auto& [key, value] : calendar->as_object())
      if (auto month = eng::json::parseInt64(std::string_view(key))) openedMonth[int(*month)];
  }
  if (const json::value* rewards = user ? user->if_contains("collectedReward") : nullptr;
      rewards && rewards->is_array() && !rewards->as_array().empty())
    readInts(*rewards, collectedMonthReward, "\"collectedReward\"");
  loaded = true;
}

// Drops last year's entries so that the months can be filled anew. In March months 4 to 11 go,
// then 1 and 12, leaving 2 and 3. In January and February December is kept, as it ended only
// lately; in December nothing is cleared.
void CalendarWindowController::ClearYear() {
  // What lies ahead of this month was opened last year.
  for (int month = currentMonth + 1; month <= 11; ++month) {
    if (auto it = openedMonth.find(month); it != openedMonth.end()) it->second.clear();
    removeAll(collectedMonthReward, month);
  }
  if (currentMonth >= 3 && currentMonth <= 11)
    for (int month : {1, 12}) {
      if (auto it = openedMonth.find(month); it != openedMonth.end()) it->second.clear();
      removeAll(collectedMonthReward, month);
    }
}

void CalendarWindowController::StartInit() {
  if (!calendarView) {
    eng::log::error("CalendarWindowController: no view");
    return;
  }
  calendarView->gameObject()->SetActive(true);
  StartCoroutine(InvokedInit(), "InvokedInit");
}

eng::Routine CalendarWindowController::InvokedInit() {
  co_await eng::Wait(kInitDelay);
  // currentMonth is the server's month after Start() and later the month last shown, so the window
  // opens again where the player left it.
  InitializeContent(currentMonth);
}

void CalendarWindowController::InitializeContent(int month) {
  // Set first, because CheckRewardAvailable() at the end, and later clicks on days, reward or
  // arrows, work on this month.
  currentMonth = month;
  const auto date = dateOf(currDate);
  const bool thisMonth = month == int(unsigned(date.month()));
  const int todayId = thisMonth ? currentDay : 0;
  // The current year also serves for December seen from January and the reverse: both have 31 days
  // in whatever year, and February's length is the one that varies.
  const int dayCount = DaysInMonth(int(date.year()), month);
  const json::value* entry = monthEntry(month);
  if (!entry) eng::log::error("CalendarWindowController: \"calendar\" has no month " + std::to_string(month));
  if (calendarView)
    calendarView->SetCalendarMonth(entry ? Text(eng::json::getString(*entry, "title")) : "", openedMonth[month],
                                   todayId, dayCount, month);
  // 0 stands for no reward, so a month without one does not keep the id of the month shown before.
  rewardId = 0;
  if (entry)
    if (const json::value* reward = eng::json::find(*entry, "reward"))
      if (auto n = intOf(*reward)) rewardId = *n;
  if (calendarView) {
    const json::value* storage = App::GetJsonData("storage");
    const json::value* item = storage && rewardId ? eng::json::find(*storage, std::to_string(rewardId)) : nullptr;
    calendarView->SetReward(rewardId, item ? Text(eng::json::getString(*item, "title")) : "");
    calendarView->SetPuzzleImage();
  }
  CheckRewardAvailable();
}

bool CalendarWindowController::OpenDay(int day) {
  std::vector<int>& opened = openedMonth[currentMonth];
  if (contains(opened, day)) return false;
  int sid = 0, count = 0;
  // A day without a gift is neither opened nor paid for.
  if (!giftOf(currentMonth, day, sid, count)) {
    eng::log::error("CalendarWindowController: \"calendar\" has no gift for day " + std::to_string(day) +
                    " of month " + std::to_string(currentMonth));
    return false;
  }
  opened.push_back(day);
  if (Stock* stock = Stock::instance()) stock->Add(sid, count, false);
  // Day 1 is element 0. A day without an element gets null, and MakeFly() then shows nothing,
  // though the gift has been added.
  eng::GameObject* from = day >= 1 && std::size_t(day) <= itemTransform.size() ? itemTransform[std::size_t(day - 1)]
                                                                              : nullptr;
  MakeFly(sid, from);
  return true;
}

void CalendarWindowController::TryCollectSelected(int day) {
  if (!OpenDay(day)) return;
  if (EverydayBonusManager* bonus = EverydayBonusManager::instance()) bonus->GetTodayDayRewardInCalendar();
  CheckRewardAvailable();
}

void CalendarWindowController::TryBuySelected(int day) {
  // Checked before the gems, so a request for an opened day does not send a player short of gems
  // to the bank window.
  if (contains(openedMonth[currentMonth], day)) return;
  Stock* stock = Stock::instance();
  if (!stock || stock->GetMaterialCount(kGem) < CalendarItemHardPrice) {
    OpenBankSpecial("Gems");
    return;
  }
  if (!OpenDay(day)) return;
  // Paid after OpenDay() has succeeded: a day without a gift returns above and costs nothing.
  stock->Take(kGem, CalendarItemHardPrice);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Action, 1, {"Calendar", "buy", "5"}, 1, true);
  CheckRewardAvailable();
}

// Checks both conditions itself and does not rely on the button being hidden: 30 of 31 days opened
// ends at the second test. The month is recorded as collected even when rewardId is 0 and there is
// nothing to hand over.
void CalendarWindowController::GetReward() {
  if (contains(collectedMonthReward, currentMonth)) return;
  if (OpenedDays(openedMonth[currentMonth], currentYear, currentMonth) < DaysInMonth(currentYear, currentMonth)) return;
  if (rewardId > 0) {
    if (Stock* stock = Stock::instance()) stock->Add(rewardId, 1, false);
    MakeFly(rewardId, rewardTransform);
  }
  collectedMonthReward.push_back(currentMonth);
  CheckRewardAvailable();
}

void CalendarWindowController::CheckRewardAvailable() {
  const int opened = OpenedDays(openedMonth[currentMonth], currentYear, currentMonth);
  const int days = DaysInMonth(currentYear, currentMonth);
  if (!calendarView) return;
  calendarView->SetRewardLocked(opened != days, false);
  // Overrides the call above: a full month whose reward was taken would otherwise show the button
  // again.
  if (contains(collectedMonthReward, currentMonth)) calendarView->SetRewardLocked(true, true);
  calendarView->SetDaysCount(opened, days);
}

void CalendarWindowController::MakeFly(int sid, eng::GameObject* parent) {
  // The gift is already in the stock; the icon only shows where it went.
  if (!parent) return;
  CollectedItem* icon = CollectedItem::AtElement(sid, parent);
  if (!icon) return;
  icon->achievement = true;
  const int side = icon->gameObject()->position().x < -100 ? 1 : -1;
  icon->StartCoroutine(icon->boom(true, {}, 2.5f, side), "boom");
}

// With server month 5 and a limit of 1, the step from 5 to 6 passes and the one from 6 to 7 is
// refused. December goes to January without that test; there the arrows hidden by
// SetCalendarMonth() set the bound.
void CalendarWindowController::ClickNext() {
  if (currentMonth == 12) InitializeContent(1);
  else if (currentMonth + 1 <= serverMonth + maximumForwardMoveMonth) InitializeContent(currentMonth + 1);
}

// Server month 5 and a limit of 1 allow going back to 4 and refuse 3; January goes to December
// without the test.
void CalendarWindowController::ClickPrew() {
  if (currentMonth == 1) InitializeContent(12);
  else if (currentMonth - 1 >= serverMonth - maximumBackMoveMonth) InitializeContent(currentMonth - 1);
}

}  // namespace sky
