/*
 * Lets the player choose between the progress in this session and the saves linked to it.
 * Initialization lists the current state first and then each readable linked save, cloning one
 * entry per save from an inactive template. Clicking an entry stores its device id in the window's
 * choosedItemId, and nothing is loaded until the OK button runs Sync, which hands the choice to
 * SyncManager. Closing with the X keeps the current state and pushes it instead. A flag shared by
 * the whole process tells other code whether the choice is still open.
 */
#include "save/game_sync_window.h"

#include <boost/json/value.hpp>

#include <chrono>
#include <stdexcept>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "stock/stock.h"
#include "save/sync_manager.h"
#include "save/user_controller.h"
#include "ui/click_tip_on_collider.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;
namespace json = boost::json;

namespace {

// True from OnShown until the player decides or the window is hidden or destroyed. It lives
// outside the window, so IsWorking can be asked when no window exists.
bool g_isWorking = false;

constexpr const char* kTitleKey = "flash:1382952379797";
constexpr const char* kOkKey = "flash:1382952380298";
constexpr const char* kCurrentNameKey = "flash:1459760193890";  // also the date of a save never visited
constexpr const char* kChooseKey = "flash:1382952379978";
constexpr const char* kInvalidTitleKey = "flash:1401784528880";
constexpr const char* kInvalidTextKey = "flash:1466591498832";

// A missing object is skipped, and an object without a Button gets one. Handlers are added, not
// replaced, so binding the same object twice would run both on one click; the calls here sit in
// Awake for that reason.
void Bind(eng::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  auto* button = go->GetComponent<eng::ui::Button>();
  if (!button) button = go->AddComponent<eng::ui::Button>();
  button->onClick.Add(std::move(fn));
}

// One linked save as the listing needs it; none when a number is missing or not a number.
struct LinkedSave {
  int level = 0;
  std::int64_t exp = 0;
  int gems = 0;
  int coins = 0;
  std::string aka;
  std::int64_t lastVisit = 0;
  std::string appVersion = "0.0.0";
};

// Accepts a number written as an integer, a fraction or a string, since linked saves may hold any
// of them. Fractions are cut towards zero: 12.9 gives 12 and -12.9 gives -12.
std::optional<std::int64_t> Number(const json::value& entry, std::string_view key) {
  const json::value* v = eng::json::find(entry, key);
  if (!v) return std::nullopt;
  if (v->is_int64()) return v->get_int64();
  if (v->is_uint64()) return static_cast<std::int64_t>(v->get_uint64());
  if (v->is_double()) {
    // Outside the 64-bit range (or not a number at all) it has no integer to be: the entry is unreadable.
    const double d = v->get_double();
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The upper bound is exclusive because 2^63 itself is one more than the largest 64-bit
    // integer.
    if (!(d >= -0x1p63 && d < 0x1p63)) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  if (v->is_string()) return eng::json::parseInt64(v->get_string());
  return std::nullopt;
}

// The five numbers are required, and one missing or unreadable value rejects the whole save. The
// name and the version are optional: without "appVersion" the save counts as "0.0.0" and still
// goes through the version check.
std::optional<LinkedSave> ReadLinkedSave(const json::value& entry) {
  auto level = Number(entry, "level"), exp = Number(entry, "4"), gems = Number(entry, "5"),
       coins = Number(entry, "3"), visit = Number(entry, "lastvisit");
  if (!level || !exp || !gems || !coins || !visit) return std::nullopt;
  LinkedSave s;
  s.level = static_cast<int>(*level);
  s.exp = *exp;
  s.gems = static_cast<int>(*gems);
  s.coins = static_cast<int>(*coins);
  s.lastVisit = *visit;
  s.aka = eng::json::getString(entry, "aka");
  if (eng::json::find(entry, "appVersion")) s.appVersion = eng::json::getString(entry, "appVersion", "0.0.0");
  return s;
}

// A version text that makes the check throw counts as one that cannot be opened. The save is still
// listed, but greyed, and choosing it brings up the message instead of selecting it.
bool CanOpen(const std::string& appVersion) {
  try {
    return App::CheckVersion(appVersion);
  } catch (const std::exception&) {
    eng::log::warning("GameSyncWindow: unreadable save version " + eng::log::cut(appVersion));
    return false;
  }
}

}  // namespace

// ---- SyncItem ----

void SyncItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("name", name);
  v.Field("level", level);
  v.Field("gemsCount", gemsCount);
  v.Field("coinsCount", coinsCount);
  v.Field("buttonLabel", buttonLabel);
  v.Field("shine", shine);
  v.Field("timeLabel", timeLabel);
  v.Field("buttonBack", buttonBack);
  v.Field("back", back);
  v.Field("gemsTip", gemsTip);
  v.Field("coinsTip", coinsTip);
  v.Field("expTip", expTip);
  v.Field("button", button);
  v.Field("deviceId", deviceId);
  v.Field("isValidVersion", isValidVersion);
}

void SyncItem::Awake() { Bind(button, [this] { Choose(); }); }

// The tips are given the window's object, which is found through the parents, so the entry has to
// sit inside the window by the time this runs. Without an owner they get null.
void SyncItem::Start() {
  GameSyncWindow* owner = Owner();
  eng::GameObject* windowObject = owner ? owner->gameObject() : nullptr;
  if (timeLabel)
    if (auto* tip = timeLabel->gameObject()->GetComponent<ClickTipOnCollider>())
      tip->InitializationPhoto(windowObject, "Date");
  if (gemsTip) gemsTip->Initialization(windowObject, Stock::GEMS, false, false);
  if (coinsTip) coinsTip->Initialization(windowObject, Stock::COINS, false, false);
  if (expTip) expTip->Initialization(windowObject, Stock::EXP, false, false);
}

GameSyncWindow* SyncItem::Owner() const { return GetComponentInParent<GameSyncWindow>(); }

// Gives year/month/day without leading zeros, such as 2024/3/5. Floor rounds to the start of the
// day even for times before 1970, where plain truncation would land on the following day.
std::string SyncItem::DateText(std::int64_t unixTime) {
  const auto days = std::chrono::floor<std::chrono::days>(UnixTime::DateTimeFromUnixTime(unixTime));
  const std::chrono::year_month_day ymd{days};
  return std::to_string(static_cast<int>(ymd.year())) + "/" + std::to_string(static_cast<unsigned>(ymd.month())) +
         "/" + std::to_string(static_cast<unsigned>(ymd.day()));
}

// The experience value is accepted but not displayed. A time of 0 means there is no visit to show,
// so a text takes the place of the date; the entry for the current state passes 0 on purpose.
void SyncItem::Initialization(int level_, std::int64_t /*exp*/, int gemsCount_, int coinsCount_,
                              const std::string& name_, std::int64_t time, const std::string& deviceId_,
                              bool validVersion) {
  if (buttonLabel) buttonLabel->setText(Text(kChooseKey));
  if (name) name->setText(name_);
  if (level) level->setText(std::to_string(level_));
  if (gemsCount) gemsCount->setText(std::to_string(gemsCount_));
  if (coinsCount) coinsCount->setText(std::to_string(coinsCount_));
  isValidVersion = validVersion;
  deviceId = deviceId_;
  if (timeLabel) timeLabel->setText(time != 0 ? DateText(time) : Text(kCurrentNameKey));
  // Comes last because it reads isValidVersion, which was set above.
  SetItemValidOrNot();
}

// Yellow with a brown outline marks a save that can be chosen, grey one that cannot. The sprite
// goes both to the picture and to the button's normal state, so the two agree.
void SyncItem::SetItemValidOrNot() {
  const char* sprite = isValidVersion ? "YellowBttn50" : "GreyBttn50";
  const eng::Color outline = isValidVersion ? eng::Color{159 / 255.f, 99 / 255.f, 0.f, 1.f}
                                            : eng::Color{135 / 255.f, 135 / 255.f, 135 / 255.f, 1.f};
  if (buttonBack) buttonBack->setSpriteName(sprite);
  if (button)
    if (auto* b = button->GetComponent<eng::ui::Button>()) b->normalSprite = sprite;
  if (buttonLabel) buttonLabel->setEffectColor(outline);
}

// A valid entry only records its id and lights up. An invalid one leaves any earlier choice and
// its shine as they were and explains itself in a message window.
void SyncItem::Choose() {
  GameSyncWindow* owner = Owner();
  if (!owner) return;
  if (isValidVersion) {
    owner->choosedItemId = deviceId;
    MakeShine();
    return;
  }
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* message = wm ? wm->simpleWindow() : nullptr;
  if (!message) return;
  message->gameObject()->SetActive(true);
  message->Initialization(Text(kInvalidTitleKey), Text(kInvalidTextKey), "", false, "");
}

// Puts out the shine of all entries in the grid first and then lights this one. The order matters,
// as this entry is among those in the grid.
void SyncItem::MakeShine() {
  GameSyncWindow* owner = Owner();
  if (owner && owner->grid)
    for (SyncItem* item : owner->grid->GetComponentsInChildren<SyncItem>(true))
      if (item->shine) item->shine->SetActive(false);
  if (shine) shine->SetActive(true);
}

// ---- GameSyncWindow ----

bool GameSyncWindow::IsWorking() { return g_isWorking; }

void GameSyncWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("okButton", okButton);
  v.Field("syncItem", syncItem);
  v.Field("backSprite", backSprite);
  v.Field("bodySprite", bodySprite);
  v.Field("leftArrow", leftArrow);
  v.Field("rightArrow", rightArrow);
  v.Field("scrollView", scrollView);
  v.Field("scrollBar", scrollBar);
  v.Field("okBttn", okBttn);
  v.Field("closeBttn", closeBttn);
}

void GameSyncWindow::Awake() {
  Bind(okBttn, [this] { Sync(); });
  Bind(closeBttn, [this] { CloseWindowXButtom(); });
  if (scrollBar) scrollBar->onChange.Add([this](float value) { UpdateScrollArrows(value); });
  // The template stays hidden and serves only for cloning; AddEntry switches each clone on itself.
  if (syncItem) syncItem->SetActive(false);
}

void GameSyncWindow::Start() {
  if (titleLabel) titleLabel->setText(Text(kTitleKey));
  if (okButton) okButton->setText(Text(kOkKey));
}

// Covers a window destroyed while the choice is still open, for example with its scene. The flag
// would otherwise stay true with no window left to clear it.
void GameSyncWindow::OnDestroy() { g_isWorking = false; }

void GameSyncWindow::OnShown() {
  g_isWorking = true;
  PlaySound(kOpenSound);
  SwitchCamera(true);
  PopIn();
  Window::OnShown();  // the HUD off
  AddToOpenWindows();
}

void GameSyncWindow::OnHidden() {
  g_isWorking = false;
  if (eng::GameObject* go = gameObject()) {
    const eng::Vec3 s = go->localScale();
    // A window hidden while smaller than full size, say at 0.6, is put back to 1 so that it does
    // not keep the reduced scale.
    if (s.x < 1 || s.y < 1) go->setLocalScale({1, 1, 1});
  }
  Window::OnHidden();
  ClearObjects();
  RemoveFromOpenWindows();
}

// Returns null when the template or the grid is missing, and also when the clone carries no
// SyncItem. In that last case the clone still counts in itemsCount, since it takes up a place in
// the grid.
SyncItem* GameSyncWindow::AddEntry(const std::string& objectName) {
  if (!syncItem || !grid) {
    eng::log::error("GameSyncWindow: the template has no entry or grid");
    return nullptr;
  }
  eng::GameObject* go = eng::Instantiate(syncItem, grid.get());
  if (!go) return nullptr;
  go->setName(objectName);
  go->SetActive(true);
  objectsToClear.push_back(go);
  ++itemsCount;
  return go->GetComponent<SyncItem>();
}

void GameSyncWindow::Initialization(const json::value& syncData) {
  // AddEntry counts up from here, and the width, the scrolling and the arrows below all depend on
  // the total, so they are set only after the last entry.
  itemsCount = 0;
  const UserController* uc = UserController::instance();
  Stock* stock = Stock::instance();
  if (SyncItem* current = AddEntry("1"))
    current->Initialization(uc ? uc->userLevel : 0, stock->GetMaterialCount(Stock::EXP),
                            stock->GetMaterialCount(Stock::GEMS), stock->GetMaterialCount(Stock::COINS),
                            Text(kCurrentNameKey), 0, SyncItem::kCurrent, true);
  // The current state has taken the name "1". The first linked save becomes "2" if it can be
  // opened and "102" if not, the next "3" or "103". Skipped saves do not use up a number.
  int n = 2;
  if (syncData.is_object()) {
    for (const auto& [id, entry] : syncData.as_object()) {
      const std::string deviceId(id);
      if (deviceId.find("backup") != std::string::npos) continue;  // backup copies are not offered
      auto save = ReadLinkedSave(entry);
      if (!save) {
        eng::log::warning("GameSyncWindow: the linked save " + eng::log::cut(deviceId) +
                          " lacks its numbers; not listed");
        continue;
      }
      const bool valid = CanOpen(save->appVersion);
      SyncItem* item = AddEntry(std::to_string(valid ? n : n + 100));
      ++n;
      if (item)
        item->Initialization(save->level, save->exp, save->gems, save->coins, save->aka, save->lastVisit, deviceId,
                             valid);
    }
  }
  // The two limits differ: with exactly three entries the window is already wide but does not
  // scroll yet; from four on it does both.
  if (scrollView) scrollView->SetEnabled(itemsCount > 3);
  const bool large = itemsCount >= 3;
  if (backSprite) {
    backSprite->setWidth(large ? 845 : 616);
    backSprite->setHeight(468);
  }
  if (bodySprite) {
    bodySprite->setWidth(large ? 912 : 672);
    bodySprite->setHeight(498);
  }
  if (itemsCount < 4) {
    if (leftArrow) leftArrow->SetActive(false);
    if (rightArrow) rightArrow->SetActive(false);
  } else if (rightArrow) {
    // Has to be shown here, because UpdateScrollArrows(0) below takes its first branch, which
    // touches only the left arrow.
    rightArrow->SetActive(true);
  }
  if (scrollBar) scrollBar->setValue(0, false);
  UpdateScrollArrows(0);
  StartCoroutine(ScrollReposition(), "ScrollReposition");
}

// Hides the arrow that points past the end of the list the bar has reached. With four entries a is
// 7, so the left arrow goes below about 0.153 and the right one above about 0.827; in between both
// show. Up to three entries there is nothing to scroll, and Initialization has already hidden
// both.
void GameSyncWindow::UpdateScrollArrows(float value) {
  if (itemsCount <= 3) return;
  const float a = static_cast<float>(itemsCount + 3);
  if (value < 1 / a + 0.01f) {
    if (leftArrow) leftArrow->SetActive(false);
  } else if (value > (a - 1) / a - 0.03f) {
    if (rightArrow) rightArrow->SetActive(false);
  } else {
    if (leftArrow) leftArrow->SetActive(true);
    if (rightArrow) rightArrow->SetActive(true);
  }
}

eng::Routine GameSyncWindow::ScrollReposition() {
  // Waits until the frame that added the entries is over before laying them out. The scroll view
  // is reset after the grid, so that it starts from the final positions, and only if it is
  // enabled, which takes four entries or more.
  co_await eng::EndOfFrame();
  if (grid)
    if (auto* g = grid->GetComponent<eng::ui::Grid>()) {
      g->Reposition();
      g->repositionNow = true;
    }
  if (scrollView && scrollView->enabled()) scrollView->ResetPosition();
}

void GameSyncWindow::Sync() {
  // OK does nothing until an entry has been chosen; the window stays open.
  if (!choosedItemId) return;
  // Cleared before SyncManager is called, so whatever that call sets off already sees the choice
  // as made.
  g_isWorking = false;
  // A copy, because the window that holds choosedItemId may be gone before the call below returns.
  const std::string chosen = *choosedItemId;
  // Loading the other save may replace the scene at once (its answer already there), and this
  // window with it: it closes only while it still exists.
  eng::Handle<GameSyncWindow> self(this);
  if (SyncManager* sm = SyncManager::instance()) {
    if (chosen == SyncItem::kCurrent)
      sm->ChooseCurrentVersion();
    else
      sm->LoadAnotherSave(chosen);
  } else {
    eng::log::error("GameSyncWindow: no SyncManager in the scene");
  }
  if (GameSyncWindow* window = self.get()) window->CloseWindow();
}

// Closing without a choice counts as keeping the current state. The "needSyncSave" mark is set
// before the push, so it is already in place when PushCurrentSave runs.
void GameSyncWindow::CloseWindowXButtom() {
  g_isWorking = false;
  eng::Prefs::SetInt("needSyncSave", 1);
  SyncManager::PushCurrentSave();
  CloseWindow();
}

void GameSyncWindow::CloseWindow() {
  Window::CloseWindow();
  if (eng::GameObject* go = gameObject()) go->SetActive(false);
}

}  // namespace sky
