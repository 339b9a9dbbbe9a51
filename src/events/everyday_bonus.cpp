/*
 * Decides at start-up whether a login bonus is due, shows the window that hands it out and records
 * that it was taken. What outlives a session is three stored numbers: the next day of the chain,
 * the time from which it is due and the time from which the calendar button shines. The manager
 * reads the first two, waits until no window is open and passes the day to the bonus window, which
 * fills its tiles from the configuration. Taking the bonus adds it to the stock and then calls
 * back into the manager, which moves the stored day and time on.
 */
#include "events/everyday_bonus.h"

#include <chrono>
#include <exception>
#include <map>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

namespace {
namespace json = boost::json;

// Without a clock this is 0, a time that the checks below count as already past.
int nextMidnight() {
  const UnixTime* clock = UnixTime::instance();
  return clock ? static_cast<int>(clock->GetTommorowTime()) : 0;
}

std::int64_t serverNow() { return UnixTime::CurrentTime(); }

// The "daylibonus" entry of DAY (1 based), or null.
const json::value* dayEntry(int day) {
  // The day is tested before the subtraction, since day 0 would otherwise turn into a huge
  // unsigned index. Day 1 reads element 0; a day past the end of the list gives null.
  const json::value* list = App::GetJsonData("daylibonus");
  if (!list || !list->is_array() || day < 1 || std::size_t(day) > list->as_array().size()) return nullptr;
  return &list->as_array()[std::size_t(day - 1)];
}

// The handler joins those the button already has, so a second call for the same object would make
// one click run both.
void clickTo(eng::GameObject* go, std::function<void()> f) {
  if (!go) return;
  auto* button = go->GetComponent<eng::ui::Button>();
  if (!button) button = go->AddComponent<eng::ui::Button>();
  button->onClick.Add(std::move(f));
}

// Shown at full size again when hidden before the pop-in ended.
void settleScale(eng::GameObject* go) {
  // The tween is stopped before the scale is set, so that it can't go on to overwrite the full
  // size.
  if (go && go->localScale().x < 1) {
    eng::Tweens::Stop(go);
    go->setLocalScale({1, 1, 1});
  }
}
}  // namespace

// The outputs are written only for a member that parses, so they keep their old values when this
// returns false; the callers here zero them first. Each usable member overwrites the one before:
// {"12": 1, "15": "3"} gives item 15, count 3. A member whose count is neither an integer nor a
// numeric string is skipped.
bool DailyBonusOf(const json::value& entry, int& sid, int& count) {
  const json::value* bonus = eng::json::find(entry, "bonus");
  if (!bonus || !bonus->is_object()) return false;
  bool found = false;
  for (const auto& [key, value] : bonus->as_object()) {
    const auto s = eng::json::parseInt64(std::string_view(key));
    const json::value* v = &value;
    std::optional<std::int64_t> c;
    if (v->is_int64()) c = v->as_int64();
    else if (v->is_string()) c = eng::json::parseInt64(std::string_view(v->as_string()));
    if (!s || !c) continue;
    sid = static_cast<int>(*s);
    count = static_cast<int>(*c);
    found = true;
  }
  return found;
}

// ---- The manager ----

EverydayBonusManager* EverydayBonusManager::instance() { return eng::SceneInstance<EverydayBonusManager>::Get(); }

void EverydayBonusManager::VisitFields(eng::FieldVisitor& v) { v.Field("calendarShine", calendarShine); }

void EverydayBonusManager::Start() {
  if (!calendarShine)
    eng::ForEachObject(
        [this](eng::GameObject& go) {
          // The parent's name is compared too, because the object's own name could also occur
          // elsewhere. The first match is kept.
          if (!calendarShine && go.name() == kShineObject && go.parent() && go.parent()->name() == kCalendarButton)
            calendarShine = &go;
        },
        true);
  const UserController* uc = UserController::instance();
  // During the tutorial (a phase other than -1) each start pushes the checkpoint to the next
  // midnight, so the chain can't begin on the same day.
  if (uc && uc->tutorialPhase != -1) eng::Prefs::SetInt(kCheckpointKey, nextMidnight());
  CheckForBonus();
  CheckShineInCalendarButton();
}

// Compares the server time with the stored checkpoint M, the midnight after the last bonus. Before
// M nothing is due. From M up to and including M + 86400 the chain goes on, so a login at M + 3600
// gets the stored day. At M + 90000 a whole day was missed and the chain restarts at 1. With
// nothing stored M is 0, which also leads to day 1.
void EverydayBonusManager::CheckForBonus() {
  const UserController* uc = UserController::instance();
  if (uc && uc->tutorialPhase != -1) return;
  timeChecpoint = eng::Prefs::GetInt(kCheckpointKey, 0);
  const std::int64_t now = serverNow();
  if (now < timeChecpoint) return;
  if (std::int64_t(timeChecpoint) + kDay < now) {
    dayNumber = 1;
  } else {
    // After the fifth bonus the stored day is 6, and with nothing stored it is 0; both become day
    // 1 here.
    dayNumber = eng::Prefs::GetInt(kDayNumberKey, 0);
    if (dayNumber < 1 || dayNumber > kChainDays) dayNumber = 1;
  }
  StartCoroutine(OpenDailyWindow(), "OpenDailyWindow");
}

void EverydayBonusManager::CheckShineInCalendarButton() {
  // The default of 0 lights the button for a player who has not yet taken a calendar gift.
  SetCalendarShineEnabled(serverNow() >= eng::Prefs::GetInt(kCalendarShineKey, 0));
}

eng::Routine EverydayBonusManager::OpenDailyWindow() {
  co_await eng::Wait(kOpenDelay);
  while (!NoWindowOpen()) co_await eng::Wait(kLookAgain);
  // Nothing has been stored at this point. If the window can't be made or the bonus isn't taken,
  // the checkpoint stays as it was and the next start checks it again.
  EverydayBonusWindow* window = EverydayBonusWindow::instance();
  if (!window) co_return;
  window->gameObject()->SetActive(true);
  window->Init(dayNumber);
}

void EverydayBonusManager::SetNewPrefs() {
  // Relies on the day CheckForBonus chose in this session. The value isn't wrapped here: day 5
  // stores 6, which is brought back to 1 when read.
  eng::Prefs::SetInt(kDayNumberKey, dayNumber + 1);
  eng::Prefs::SetInt(kCheckpointKey, nextMidnight());
}

void EverydayBonusManager::GetTodayDayRewardInCalendar() {
  eng::Prefs::SetInt(kCalendarShineKey, nextMidnight());
  SetCalendarShineEnabled(false);
}

void EverydayBonusManager::SetCalendarShineEnabled(bool enabled) {
  if (calendarShine) calendarShine->SetActive(enabled);
}

void EverydayBonusManager::Check_January_1st() {
  // The time is cut down to whole days first, because a calendar date can only be built from a day
  // count.
  const auto days = std::chrono::floor<std::chrono::days>(UnixTime::DateTimeFromUnixTime(serverNow()));
  const std::chrono::year_month_day date{days};
  if (date.month() == std::chrono::January && date.day() == std::chrono::day{1})
    StartCoroutine(Happy_NY(), "Happy_NY");
}

eng::Routine EverydayBonusManager::Happy_NY() {
  co_await eng::Wait(3.0);
  while (!NoWindowOpen()) co_await eng::Wait(0.5);
  WindowManager* wm = WindowManager::instance();
  if (auto* w = wm ? wm->GetTyped<NewYear_Congratulations>(NewYear_Congratulations::kTemplateName) : nullptr)
    w->gameObject()->SetActive(true);
}

// ---- A tile ----

void EverydayBonusItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("itemNumber", itemNumber);
  v.Field("dayLabel", dayLabel);
  v.Field("titleLabel", titleLabel);
  v.Field("count", count);
  v.Field("sprite", sprite);
  v.Field("glow", glow);
  v.Field("checkMark", checkMark);
}

void EverydayBonusItem::Initialization(int day) {
  if (glow) glow->SetActive(false);
  dayNumber = day;
  // Zero stands for no bonus. It is set before the lookup so that a day without one shows no
  // picture, title or count instead of those of an earlier call.
  matSid = matCount = 0;
  const json::value* entry = dayEntry(itemNumber);
  if (!entry || !DailyBonusOf(*entry, matSid, matCount))
    eng::log::error("EverydayBonusItem: \"daylibonus\" has no bonus for day " + std::to_string(itemNumber));
  if (sprite) {
    const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
    if (const SpriteAsset* asset = sprites && matSid ? sprites->GetSprite(matSid) : nullptr) {
      asset->ApplyTo(*sprite);
      MaterialSpriteManager::MakeSpritePerfect(sprite, 80, 80);
    }
    sprite->gameObject()->SetActive(matSid != 0);
  }
  if (titleLabel) {
    const json::value* storage = App::GetJsonData("storage");
    const json::value* item = storage && matSid ? eng::json::find(*storage, std::to_string(matSid)) : nullptr;
    titleLabel->setText(item ? Text(eng::json::getString(*item, "title")) : "");
  }
  if (count) count->setText(matSid ? "+" + std::to_string(matCount) : "");
  // With day 3 being given, tiles 1 and 2 get the check mark, tile 3 the glow and today's text,
  // and tiles 4 and 5 neither mark. The description keys count from 0, so tile 4 reads
  // "daylibonus:3:description".
  isActive = itemNumber == day;
  if (dayLabel)
    dayLabel->setText(Text(isActive ? std::string(kTodayKey)
                                    : "daylibonus:" + std::to_string(itemNumber - 1) + ":description"));
  if (glow) glow->SetActive(isActive);
  if (checkMark) checkMark->SetActive(itemNumber < day);
}

// ---- The window ----

EverydayBonusWindow* EverydayBonusWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<EverydayBonusWindow>(kTemplateName) : nullptr;
}

void EverydayBonusWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("items", items);
  v.Field("windowTitle", windowTitle);
  v.Field("buttonLabel", buttonLabel);
  v.Field("ribbonLabel", ribbonLabel);
  v.Field("takeButton", takeButton);
}

void EverydayBonusWindow::Awake() {
  clickTo(takeButton, [this] { TakeBonus(); });
}

void EverydayBonusWindow::Start() {
  if (windowTitle) windowTitle->setText(Text(kTitleKey));
  if (buttonLabel) buttonLabel->setText(Text(kTakeKey));
  if (ribbonLabel) ribbonLabel->setText(Text(kRibbonKey));
}

void EverydayBonusWindow::Init(int day) {
  dayNumber = day;
  takeMaterialSid = takeMaterialCount = 0;
  const json::value* entry = dayEntry(day);
  // The entry is copied, so the window's data doesn't depend on the configuration staying loaded.
  dailyData = entry ? *entry : json::value();
  for (EverydayBonusItem* item : items)
    if (item) item->Initialization(day);
  // A day the configuration lacks offers nothing that day; the chain still moves on when taken.
  if (!entry || !DailyBonusOf(*entry, takeMaterialSid, takeMaterialCount)) {
    eng::log::error("EverydayBonusWindow: \"daylibonus\" has no bonus for day " + std::to_string(day) +
                    "; nothing is offered today");
    takeMaterialSid = takeMaterialCount = 0;
  }
  if (auto* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

// The stock is filled before the chain moves on. If there is no stock, the exception skips
// SetNewPrefs, so the day is not used up. The window closes in either case. An item id of 0 gives
// nothing but still advances the chain.
void EverydayBonusWindow::TakeBonus() {
  try {
    if (takeMaterialSid != 0) {
      Stock* stock = Stock::instance();
      if (!stock) throw std::runtime_error("no stock");
      stock->Add(takeMaterialSid, takeMaterialCount, false);
      eng::Vec3 at{0, 0, 0};
      // The drop appears kDropHeight above the camera's centre, on the plane z = 0. Without a main
      // camera the point is (0, 2, 0).
      if (eng::Camera* cam = eng::Camera::main()) at = cam->gameObject()->position();
      at.y += kDropHeight;
      at.z = 0;
      if (Treasures* treasures = Treasures::instance())
        treasures->InstantiateBonus({{takeMaterialSid, takeMaterialCount}}, at, true);
    }
    if (EverydayBonusManager* manager = EverydayBonusManager::instance()) manager->SetNewPrefs();
  } catch (const std::exception& e) {
    eng::log::error(std::string("EverydayBonusWindow: the bonus was not taken: ") + e.what());
  }
  CloseWindow();
}

void EverydayBonusWindow::OnShown() {
  PlaySound(kOpenSound);
  SwitchCamera(true);
  PopIn();
  HudOff();
  AddToOpenWindows();
}

void EverydayBonusWindow::OnHidden() {
  settleScale(gameObject());
  Window::OnHidden();
  RemoveFromOpenWindows();
}

// ---- The New Year greeting ----

void NewYear_Congratulations::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("messageLabel", messageLabel);
  v.Field("mainSprite", mainSprite);
  v.Field("okButton", okButton);
}

void NewYear_Congratulations::Awake() {
  clickTo(okButton, [this] { CloseWindow(); });
}

void NewYear_Congratulations::Start() {
  if (messageLabel) messageLabel->setText(Text(kMessageKey));
  if (titleLabel) titleLabel->setText(Text(kTitleKey));
}

void NewYear_Congratulations::OnShown() {
  // The picture is loaded on each showing and released in OnHidden, so it is held only while the
  // greeting is visible. If it fails to load, the window still opens with its texts.
  loadedSprite = mainSprite && mainSprite->Load(kPicture);
  if (mainSprite && !loadedSprite) eng::log::error(std::string("NewYear_Congratulations: no picture ") + kPicture);
  PlaySound(kOpenSound);
  SwitchCamera(true);
  PopIn();
  Window::OnShown();
  AddToOpenWindows();
}

void NewYear_Congratulations::OnHidden() {
  if (mainSprite) mainSprite->Release();
  loadedSprite = false;
  settleScale(gameObject());
  RemoveFromOpenWindows();
}

}  // namespace sky
