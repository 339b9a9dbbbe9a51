/*
 * Runs the rush window as a small state machine and answers its panels' questions about weeks and
 * rewards. Initialization stores the record, copies the week times out of it and opens the cards.
 * From then on a tab press goes through OnTab, which may ask for confirmation, to a To... method,
 * where SwitchTo hides the old panel and records the new state before the new panel is activated.
 * Week questions rebuild a RushWeeks from the copied times and ask it with the current server
 * time.
 */
#include "social/rush/rush_window.h"

#include <algorithm>
#include <array>

#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "production/production_ui.h"
#include "social/rush/rush_box.h"
#include "social/rush/rush_cards.h"
#include "social/rush/rush_fly.h"
#include "social/rush/rush_rating.h"
#include "stock/stock.h"
#include "ui/quit_window.h"
#include "ui/territory_help_window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

// ---- the weeks ----

RushWeeks RushWeeks::Of(const json::value& record) {
  RushWeeks w;
  // The pointer tables let one loop fill the six named fields; index 0 goes with "chest"."1".
  int* starts[] = {&w.startFirst, &w.startSecond, &w.startThird};
  int* ends[] = {&w.endFirst, &w.endSecond, &w.endThird};
  for (int n = 0; n < 3; ++n) {
    const json::value* week = eng::json::path(record, {"chest", std::to_string(n + 1)});
    const json::value* start = week ? eng::json::find(*week, "tstartAndroid") : nullptr;
    const json::value* end = week ? eng::json::find(*week, "tendAndroid") : nullptr;
    if (!start || !end) eng::log::error("Rush: week " + std::to_string(n + 1) + " of the record has no times");
    *starts[n] = start ? eng::json::asInt(*start) : 0;
    *ends[n] = end ? eng::json::asInt(*end) : 0;
  }
  return w;
}

// A week other than 1 or 2 reads as the third.
int RushWeeks::Start(int week) const { return week == 1 ? startFirst : week == 2 ? startSecond : startThird; }

int RushWeeks::End(int week) const { return week == 1 ? endFirst : week == 2 ? endSecond : endThird; }

// The pause after a week still belongs to it, since ends are not looked at: with starts 100 and
// 300 and a first end of 200, a time of 250 gives 1.
int RushWeeks::GetWeek(int now) const {
  if (startFirst < now && now < startSecond) return 1;
  if (startSecond < now && now < startThird) return 2;
  return 3;
}

// Later weeks are tested last and overwrite earlier ones. With weeks 100 to 200 and 300 to 400, a
// time of 150 gives 50, 250 gives -1 and 350 gives 50. If the first ended at 320 instead, 310
// would give 90 from the second week, not 10.
int RushWeeks::CalcLeftTime(int now) const {
  int left = -1;
  if (startFirst < now) left = now < endFirst ? endFirst - now : -1;
  if (startSecond < now && now < endSecond) left = endSecond - now;
  if (startThird < now && now < endThird) left = endThird - now;
  return left;
}

bool RushWeeks::CheckCurWeekTime(int time, int now) const {
  // Needed before GetWeek, which also answers 3 before the first week and names a week during the
  // pauses. With weeks 100 to 200 and 300 to 400 and now at 350, a time of 320 passes and 150 does
  // not.
  if (CalcLeftTime(now) < 0) return false;
  const int week = GetWeek(now);
  return Start(week) < time && time < End(week);
}

int RushWeeks::CalcLeftTimeToStart(int now) const {
  std::array<int, 3> left = {startFirst - now, startSecond - now, startThird - now};
  const auto write = [&] {
    eng::log::info("Rush: to the week starts " + std::to_string(left[0]) + " " + std::to_string(left[1]) + " " +
                   std::to_string(left[2]));
  };
  write();
  // After the ascending sort the first positive difference is the nearest start: starts 100, 300
  // and 500 at time 250 give -150, 50 and 250, so 50 is returned.
  std::sort(left.begin(), left.end());
  write();
  for (int l : left)
    if (l > 0) return l;
  return kFixedEnd - now;
}

// ---- the window ----

int RushWindow::Now() { return static_cast<int>(UnixTime::CurrentTime()); }

// Names here differ by case alone: "cards", "box" and "rating" are the tab sprites, while "Cards",
// "Box" and "Rating" are the panel objects.
void RushWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("cards", cards);
  v.Field("box", box);
  v.Field("rating", rating);
  v.Field("Cards", Cards);
  v.Field("Choose", Choose);
  v.Field("Flying", Flying);
  v.Field("Box", Box);
  v.Field("Rating", Rating);
  v.Field("cardsButton", cardsButton);
  v.Field("boxButton", boxButton);
  v.Field("ratingButton", ratingButton);
  v.Field("closeButton", closeButton);
  v.Field("helpButton", helpButton);
  v.Field("titleLabel", titleLabel);
}

void RushWindow::Awake() {
  production_ui::OnButton(cardsButton, [this] { OnCardSwitch(); });
  production_ui::OnButton(boxButton, [this] { OnBoxSwitch(); });
  production_ui::OnButton(ratingButton, [this] { OnRatingSwitch(); });
  production_ui::OnButton(closeButton, [this] { CloseWindow(); });
  // Panels reach the window through this pointer. RushRating uses it as soon as it is enabled, to
  // read the record and to go back to the cards, so it has to be set before a panel is shown.
  if (RushRating* panel = Rating ? Rating->GetComponent<RushRating>() : nullptr) panel->rushWindow = this;
  if (RushCards* panel = Cards ? Cards->GetComponent<RushCards>() : nullptr) panel->rushWindow = this;
  if (RushBox* panel = Box ? Box->GetComponent<RushBox>() : nullptr) panel->rushWindow = this;
  if (RushChooseFly* panel = Choose ? Choose->GetComponent<RushChooseFly>() : nullptr) panel->rushWindow = this;
  if (RushFly* panel = Flying ? Flying->GetComponent<RushFly>() : nullptr) panel->rushWindow = this;
  production_ui::OnButton(helpButton, [this] { HelpButtonPress(); });
}

void RushWindow::Initialization(int sid_, const json::value& record) {
  sid = sid_;
  data = record;
  // Reads the times out of data, so it has to follow the assignment above.
  SetTime();
  const json::value* cooldown = eng::json::find(data, "fAwaitTime");
  // The value is static and outlives this record; falling back to 0 keeps the cooldown of an
  // earlier rush from carrying over.
  FRIEND_COOLDOWN = cooldown ? eng::json::asInt(*cooldown) : 0;
  if (titleLabel) titleLabel->setText(Text(eng::json::getString(data, "title")));
  // The state survives hiding, and OnTab ignores a press for the current state. Without this
  // reset, a window last closed on its cards would reopen with no panel shown.
  state = CurSateOfRush::None;
  CloseAll();
  OnCardSwitch();
}

void RushWindow::SetTime() {
  const RushWeeks w = RushWeeks::Of(data);
  startFirst = w.startFirst;
  startSecond = w.startSecond;
  startThird = w.startThird;
  endFirst = w.endFirst;
  endSecond = w.endSecond;
  endThird = w.endThird;
}

// Built from the copied fields, not from data: a change to data has no effect on the week rules
// until SetTime runs again.
RushWeeks RushWindow::Weeks() const {
  RushWeeks w;
  w.startFirst = startFirst;
  w.startSecond = startSecond;
  w.startThird = startThird;
  w.endFirst = endFirst;
  w.endSecond = endSecond;
  w.endThird = endThird;
  return w;
}

int RushWindow::GetWeek() const { return Weeks().GetWeek(Now()); }
int RushWindow::CalcLeftTime() const { return Weeks().CalcLeftTime(Now()); }
bool RushWindow::CheckCurWeekTime(int time) const { return Weeks().CheckCurWeekTime(time, Now()); }
bool RushWindow::IsActiveWeek() const { return Weeks().IsActiveWeek(Now()); }
int RushWindow::CalcLeftTimeToStart() const { return Weeks().CalcLeftTimeToStart(Now()); }

bool RushWindow::IsRewardRecived() const {
  const json::value* pieces =
      eng::json::path(data, {"chest", std::to_string(GetWeek()), "puzzleElem", "materials"});
  const Stock* stock = Stock::instance();
  // An empty list must fail here, because the loop below would run zero times and report the
  // reward as received.
  if (!pieces || !pieces->is_array() || pieces->as_array().empty() || !stock) return false;
  for (const json::value& piece : pieces->as_array()) {
    // Each piece is itself an array with the item id in front: [[501, 1], [502, 1]] asks for one
    // each of 501 and 502.
    const json::value* id = piece.is_array() && !piece.as_array().empty() ? &piece.as_array().front() : nullptr;
    if (!id || stock->GetMaterialCount(eng::json::asInt(*id)) < 1) return false;
  }
  return true;
}

// Uses the first key of the same object whose second key is the rating material: {"5": 10, "42":
// 1} gives 5 here.
int RushWindow::BoxMaterial() const {
  const json::value* reward = eng::json::path(data, {"rooms", "1", "reward"});
  if (!reward || !reward->is_object() || reward->as_object().empty()) return 0;
  return static_cast<int>(eng::json::parseInt64(reward->as_object().begin()->key()).value_or(0));
}

bool RushWindow::CanBuyBox() const {
  const json::value* cost = eng::json::path(data, {"chest", std::to_string(GetWeek()), "cost"});
  const Stock* stock = Stock::instance();
  if (!cost || !cost->is_object() || cost->as_object().empty() || !stock) return false;
  // Only the value of the first cost entry is read; its key is ignored, and the price is measured
  // against BoxMaterial().
  const int price = eng::json::asInt(cost->as_object().begin()->value());
  return price < stock->GetMaterialCount(BoxMaterial());
}

eng::GameObject* RushWindow::PanelOf(CurSateOfRush st) const {
  switch (st) {
    case CurSateOfRush::Cards: return Cards;
    case CurSateOfRush::Choose: return Choose;
    case CurSateOfRush::Flying: return Flying;
    case CurSateOfRush::Box: return Box;
    case CurSateOfRush::Rating: return Rating;
    case CurSateOfRush::None: return nullptr;
  }
  return nullptr;
}

void RushWindow::CloseCurrent() {
  if (eng::GameObject* panel = PanelOf(state)) panel->SetActive(false);
}

// Leaves state untouched, so callers that need a fresh start reset it themselves, as
// Initialization does.
void RushWindow::CloseAll() {
  for (CurSateOfRush st : {CurSateOfRush::Cards, CurSateOfRush::Choose, CurSateOfRush::Flying, CurSateOfRush::Box,
                           CurSateOfRush::Rating})
    if (eng::GameObject* panel = PanelOf(st)) panel->SetActive(false);
}

// Hides the old panel and marks the tabs but does not show the new panel; that is left to the
// caller.
void RushWindow::SwitchTo(CurSateOfRush st) {
  if (st == state) return;
  // Has to run before state changes, because CloseCurrent finds the panel to hide through state.
  CloseCurrent();
  state = st;
  const struct {
    eng::ui::Sprite* sprite;
    const char* name;
    CurSateOfRush shows;
  } tabs[] = {{cards, kCardsTab, CurSateOfRush::Cards},
              {box, kChestTab, CurSateOfRush::Box},
              {rating, kRatingTab, CurSateOfRush::Rating}};
  for (const auto& t : tabs) {
    if (!t.sprite) continue;
    // The active tab gets the prefixed image, for example "ActiveCardsTab". Choose and Flying
    // match no tab, so all three then show their plain image.
    t.sprite->setSpriteName(t.shows == st ? std::string(kActivePrefix) + t.name : std::string(t.name));
    t.sprite->MakePixelPerfect();
  }
}

// The panel is activated first, then given the record, and its grid is refreshed last, so that the
// grid is built from the current data.
void RushWindow::ToCards() {
  SwitchTo(CurSateOfRush::Cards);
  if (!Cards) return;
  Cards->SetActive(true);
  if (RushCards* panel = Cards->GetComponent<RushCards>()) {
    panel->Initialization(data);
    panel->RefreshGrid();
  }
}

void RushWindow::ToBox() {
  SwitchTo(CurSateOfRush::Box);
  if (Box) Box->SetActive(true);
}

void RushWindow::ToRating() {
  // The state must already be Rating when the panel is activated: its OnEnable may call
  // OnCardSwitch at once, and with state still at Cards that call would be ignored, leaving the
  // rating open.
  SwitchTo(CurSateOfRush::Rating);
  if (Rating) Rating->SetActive(true);
}

void RushWindow::OnTab(CurSateOfRush st, void (RushWindow::*to)()) {
  if (state == st) return;
  if (state == CurSateOfRush::Flying) {
    // The move is kept as a member pointer and runs only on OK. The state may have changed by
    // then; SwitchTo closes whichever panel is current at that moment.
    MakeWarning([this, to] { (this->*to)(); });
    return;
  }
  (this->*to)();
}

void RushWindow::OnCardSwitch() { OnTab(CurSateOfRush::Cards, &RushWindow::ToCards); }
void RushWindow::OnBoxSwitch() { OnTab(CurSateOfRush::Box, &RushWindow::ToBox); }
void RushWindow::OnRatingSwitch() { OnTab(CurSateOfRush::Rating, &RushWindow::ToRating); }

// Without a confirmation window onOk is dropped, so the requested switch or closing does not
// happen.
void RushWindow::MakeWarning(std::function<void()> onOk) {
  WindowManager* wm = WindowManager::instance();
  QuitWindow* warning = wm ? wm->quitWindow() : nullptr;
  if (!warning) {
    eng::log::error("RushWindow: the scene has no confirmation window; the flight goes on");
    return;
  }
  warning->gameObject()->SetActive(true);
  warning->Init(std::move(onOk), nullptr, Text(kWarningText));
}

void RushWindow::HelpButtonPress() {
  WindowManager* wm = WindowManager::instance();
  TerritoryHelpWindow* help = wm ? wm->territoryHelpWindow() : nullptr;
  if (!help) return;
  help->gameObject()->SetActive(true);
  help->Init(kHelpType);
}

void RushWindow::CloseWindow() {
  if (state == CurSateOfRush::Flying) {
    // Calls the base version directly: the state is still Flying, so this override would only ask
    // again.
    MakeWarning([this] { Window::CloseWindow(); });
    return;
  }
  Window::CloseWindow();
}

void RushWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  PopIn();
}

// Closing the panels triggers their OnDisable, which for the rating destroys its rows.
void RushWindow::OnHidden() {
  // The panels go with the window: the next opening shows its own, and the one left shown must not
  // run its showing (a rating's login prompt, a chest's countdown) before that opening starts.
  CloseAll();
  Window::OnHidden();
  RemoveFromOpenWindows();
}

std::chrono::sys_seconds RushWindow::FromUnixTime(std::int64_t unixTime) {
  return std::chrono::sys_seconds{std::chrono::seconds{unixTime}};
}

// Rounds down to the earlier second, also before 1970: 1500 ms gives 1 and -1 ms gives -1, where a
// plain duration cast would give 0.
int RushWindow::ConvertToUnixTimestamp(std::chrono::sys_time<std::chrono::milliseconds> date) {
  return static_cast<int>(std::chrono::floor<std::chrono::seconds>(date).time_since_epoch().count());
}

}  // namespace sky
