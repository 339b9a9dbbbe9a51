/*
 * Takes a fair from its construction levels through idle and running and back to idle, keeping the
 * unit's level, kick count and stock in step with the game server. Action hands a form number to
 * OpenFair, which pushes the stock, sends "open" and lets OpenFairComplete take the materials and
 * save. FinishFair pays the treasure and returns the level to idle. An opening or finish left
 * without an answer stays in ExchangeJournal under the fair's key until SettleAwaited compares it
 * with the next read-back. Most decisions rest on unitLevel against the number of construction
 * levels, so code that derives the running form must run before that level is reset.
 */
#include "kick_buildings/fair.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <map>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "kick_buildings/fair_window.h"
#include "kick_buildings/guest_dialog.h"
#include "kick_buildings/kick_tower_parts.h"
#include "kick_buildings/knock_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "social/social_networking.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "trade/exchange_journal.h"
#include "trade/speed_up_entry.h"
#include "ui/simple_args.h"
#include "ui/sprite_renderer.h"
#include "ui/wait_to_load_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky {

namespace json = boost::json;

namespace {

// The scene name serves both as the key under "worlds" in the profiles and as "wID" in the
// messages, so the two must stay the same string.
std::string FairScene() { return eng::SceneManager::ActiveSceneName(); }

std::string FairUserId() {
  const UserController* uc = UserController::instance();
  return uc ? uc->userID : std::string();
}

// Null passes through at each step, so a unit without a storage entry or a "form" ends up with no
// forms rather than a crash in the callers.
const json::value* FairFormList(const json::value* entry, std::string_view key) {
  const json::value* form = entry ? eng::json::find(*entry, "form") : nullptr;
  return form ? eng::json::find(*form, key) : nullptr;
}

// A count of the server's record: a non-negative whole number, as a number or a numeric text.
std::optional<int> FairRecordCount(const json::value& rec, std::string_view key, const std::string& sid) {
  // A missing key and a bad value differ on purpose: missing gives nullopt, which lets
  // RestoreOnFriendsIsland keep the saved level, while an unreadable value is logged and counts as
  // 0.
  const json::value* v = eng::json::find(rec, key);
  if (!v) return std::nullopt;
  std::optional<std::int64_t> n = server_messages::Amount(v);
  if (!n) {
    eng::log::warning("Fair " + sid + ": the server's \"" + std::string(key) + "\" is not a count; 0 is taken");
    return 0;
  }
  // The cap comes before the narrowing to int: a count of 3000000000 becomes 2147483647 instead of
  // turning into some other number.
  return static_cast<int>(std::min<std::int64_t>(*n, INT32_MAX));
}

void FairCloseWait() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

}  // namespace

void Fair::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("animator", animator);
}

int Fair::ConstructionLevels() const {
  const json::value* devel = Devel();
  return PerLevelCount(devel ? eng::json::find(*devel, "obj") : nullptr);
}

int Fair::FormCount() const { return PerLevelCount(FairFormList(StorageEntry(), "req")); }

const json::value* Fair::Form(int j) const { return LevelEntry(FairFormList(StorageEntry(), "req"), j); }

// Item ids arrive as text keys. A key that is not a whole number is skipped, so {"12": 5, "x": 1}
// gives just 12 -> 5. OpenFairComplete hands this map to the stock as the price of the form.
std::map<int, int> Fair::FormMaterials(int j) const {
  std::map<int, int> need;
  const json::value* obj = LevelEntry(FairFormList(StorageEntry(), "obj"), j);
  if (!obj || !obj->is_object()) return need;
  for (const auto& [key, value] : obj->as_object()) {
    std::optional<std::int64_t> item = eng::json::parseInt64(key);
    if (!item) continue;
    need[static_cast<int>(*item)] = eng::json::asInt(value);
  }
  return need;
}

// A level that runs no form needs 0 kicks, so comparing a kick count with this result is
// meaningful only after the caller has checked that a fair runs.
int Fair::NeedKicks(int j) const {
  const json::value* form = Form(j);
  return form ? eng::json::getInt(*form, "c") : 0;
}

// A unit without a Replace gets "0". The same text is the key under "units" in the profile and the
// "id" of the messages.
std::string Fair::PlacementId() const {
  const Replace* rep = replace();
  return std::to_string(rep ? rep->id : 0);
}

// The result points into the profile's own JSON, so it is for reading on the spot;
// FairWindowProgress copies it before keeping it. A friend's file holds its worlds under "data"
// and "json", the player's own file at the top.
const json::value* Fair::ServerRecord() const {
  UserController* uc = UserController::instance();
  if (!uc) return nullptr;
  const json::value* rec =
      FriendWorld() ? eng::json::path(uc->friendJsonFile(), {"data", "json", "worlds", FairScene(), "units", PlacementId()})
                    : eng::json::path(uc->serverUserJsonFile(), {"worlds", FairScene(), "units", PlacementId()});
  return rec && rec->is_object() ? rec : nullptr;
}

// None comes back both without a record and without "kicks". Callers that need a number supply 0
// themselves.
std::optional<int> Fair::ServerKicks() const {
  const json::value* rec = ServerRecord();
  return rec ? FairRecordCount(*rec, "kicks", sid) : std::nullopt;
}

// The guard matters because the body subscribes to three events and adds to formulaId; a second
// run would overwrite the tokens, and OnDestroy could no longer remove the first subscriptions.
void Fair::Start() {
  if (started_) return;
  started_ = true;
  // Gives formulaId a first slot, the one Go overwrites when it is handed a formula.
  formulaId.push_back("");
  if (!animator) animator = GetComponent<eng::Animator>();
  if (eng::Animator* a = animator.get()) a->keepStateOnDisable = true;
  const int n = ConstructionLevels();
  openProductLevel = n;
  attachedFurry.clear();
  ReadNameAndType();
  Replace* rep = replace();
  // A fair just bought from the shop has no saved state to restore and nothing to announce, so it
  // skips this block and begins from its own fields.
  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    upgrade = initializationData.upgrade;
    capacity = initializationData.capacity;
    if (FriendWorld()) {
      RestoreOnFriendsIsland();
    } else if (unitLevel < n) {
      // Construction resumes only after the units have loaded. The handler unsubscribes itself, so
      // it works once per load.
      loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { StartWorkOnAllUnitsLoad(); });
    } else if (ExchangeJournal::Find("fair/storage", ExchangeKey(*this))) {
      // A finish whose answer never came: announcing the fair again would start it anew on the
      // server; the read-back tells first whether it is over.
      eng::log::info("Fair " + sid + ": a finish awaits its outcome; the running fair is not announced again");
    } else {
      // Goes through Action to OpenFair(-1). With 3 construction levels and a saved level of 5
      // this announces view 2; at level 3 the fair is idle and no message leaves.
      Action("-1");
    }
  }
  // Only the owner's fair opens, boosts and finishes, so only there can an exchange be waiting for
  // its outcome.
  if (!FriendWorld()) readBackToken_ = OnEachReadBack([this] { SettleAwaited(); });
  SetStage();
  maxLevel = n;
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

// The server's record outranks the saved level. With 3 construction levels, a "level" of 1 means
// still building and gives 1. A "level" of 3 with "view" 2 gives 3 + 2 = 5, the fair of form 1,
// and "view" 0 gives 3, the idle fair.
void Fair::RestoreOnFriendsIsland() {
  const int n = ConstructionLevels();
  const json::value* rec = ServerRecord();
  if (rec) {
    const std::optional<int> level = FairRecordCount(*rec, "level", sid);
    if (level && *level < n) {
      unitLevel = *level;
    } else if (const std::optional<int> view = FairRecordCount(*rec, "view", sid)) {
      // A view the fair does not have keeps the saved level: it has no form to read.
      if (*view > FormCount())
        eng::log::error("Fair " + sid + ": the friend's view " + std::to_string(*view) + " is not one of its " +
                        std::to_string(FormCount()) + " forms; the saved level stays");
      else
        unitLevel = n + *view;
    }
  }
  // A fair that is idle or still being built has no form, so there are no kicks to read and
  // nothing to mark for the guest.
  if (unitLevel <= n) return;
  if (std::optional<int> kicks = ServerKicks()) capacity = *kicks;
  // The mark shows a guest where a kick still counts; a fair that already has its kicks goes
  // without one.
  if (capacity < NeedKicks(RunningForm())) CreateNotification("castle", "", false);
}

// The subscribed callbacks hold a plain pointer to this unit, so each must be removed before the
// unit is gone. Zeroing a token marks it as no longer held.
void Fair::OnDestroy() {
  StopReadBacks(readBackToken_);
  DropGuestDialogHandler(*this);
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  if (loadToken_) UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  Unit::OnDestroy();
}

void Fair::StartWorkOnAllUnitsLoad() {
  // The "0" selects the branch of Go that hands the saved values to the construction cycle.
  Go(upgrade, crafted, "0");
  if (loadToken_) UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
}

// The animator receives the level itself, so its states follow the whole range from building
// through idle to each running form. Call this after each change of unitLevel, or the old look
// stays.
void Fair::SetStage() {
  if (eng::Animator* a = animator.get(); a && a->HasParameter(kStage)) a->SetInteger(kStage, unitLevel);
}

// ---- Construction ----

void Fair::Go(int upgrade_, int crafted_, const std::string& fId) {
  if (FriendWorld()) return;
  // Any id but "0" bypasses the construction cycle: the values are stored, the unit is marked busy
  // and saved. The "0" of StartWorkOnAllUnitsLoad goes on to the cycle below.
  if (fId != "0") {
    upgrade = upgrade_;
    crafted = crafted_;
    if (formulaId.empty())
      formulaId.push_back(fId);
    else
      formulaId[0] = fId;
    cantClick = true;
    SaveUnit();
    return;
  }
  cycle.Go(upgrade_, crafted_, fId);
  // With no work running and no upgrade begun, the next construction level waits for the owner,
  // and the notification points it out.
  if (!cycle.Running() && upgrade == 0 && unitLevel < ConstructionLevels()) CreateNotification(type, "", false);
}

void Fair::Construct() { cycle.Construct(); }

void Fair::EndCycle() { cycle.EndCycle(); }

void Fair::RefreshTime() { cycle.RefreshTime(); }

// FinishFair can call this with false while unitLevel is still the running level, so the stage set
// here is provisional and FinishFair sets it again after the reset. With true, it closes a
// construction step and marks the fair if levels remain.
void Fair::Collect(bool isConstruct) {
  SetStage();
  cycle.Collect(isConstruct);
  if (!isConstruct) {
    if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "complete", sid, 0.5);
    return;
  }
  if (unitLevel < ConstructionLevels()) CreateNotification(type, "", false);
  if (SocialNetworking* sn = SocialNetworking::instance()) sn->SyncUnit(PlacementId());
}

void Fair::AfterPurchase() {
  if (unitLevel < ConstructionLevels()) CreateNotification(type, "", false);
  Unit::AfterPurchase();
  if (SocialNetworking* sn = SocialNetworking::instance()) sn->SyncUnit(PlacementId());
}

// ---- Taps ----

Window* Fair::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  // cantClick is set during a construction step and also while a fair runs. The level check
  // separates them, so a running fair gets no speed-up window.
  return cantClick && unitLevel < ConstructionLevels() && wm ? wm->speedWindow() : nullptr;
}

// A guest's tap leads to the kick path and an owner's tap to the unit's own handling. While a
// collect is due, the tap goes to the confirm button, and no window opens even if that button is
// not found.
void Fair::Clicked() {
  if (FriendWorld()) {
    const UserController* uc = UserController::instance();
    if (uc && uc->friendID == kBuiltInFriend) return;
    GuestClicked();
    return;
  }
  if (needCollect) {
    if (ConstructConfirm* cc = gameObject()->GetComponentInChildren<ConstructConfirm>(true)) cc->MouseUp();
    return;
  }
  Unit::Clicked();
}

void Fair::OnHelp(const OnHelpParameter* param) {
  if (needCollect)
    if (ConstructConfirm* cc = gameObject()->GetComponentInChildren<ConstructConfirm>(true)) cc->MouseUp();
  Unit::OnHelp(param);
  Clicked();
}

// Two facts choose among four windows: whether the unit is busy and whether it is fully built.
// Busy and built shows the progress, busy and unbuilt the speed-up, free and built the choice of
// forms, free and unbuilt the construction materials.
void Fair::OpenWindow() {
  if (!window_services::NoWindowOpen()) return;
  App* app = App::instance();
  if (app) app->pickedUnit = gameObject();
  const int n = ConstructionLevels();
  if (cantClick) {
    if (unitLevel >= n) {
      // Stopping the earlier routine first leaves one pending check however often the fair is
      // tapped, so the window does not open twice.
      StopCoroutine("OpenProgressChecked");
      StartCoroutine(server_messages::OpenAfterReadBack([this] { OpenProgressWindow(); }), "OpenProgressChecked");
    } else {
      OpenConstructionSpeedUp(*this, startTime(), finishTime());
    }
    return;
  }
  if (unitLevel >= n) {
    StopCoroutine("OpenFairChecked");
    StartCoroutine(server_messages::OpenAfterReadBack([this] { OpenFairWindow(); }), "OpenFairChecked");
    return;
  }
  if (app) app->EnableDisableCamera(true);
  OpenConstructWindow();
}

void Fair::OpenFairWindow() {
  // The unit is picked again because time passes between the tap and this call, and
  // FairWindow::Initialization finds its fair only through pickedUnit.
  if (App* app = App::instance()) app->pickedUnit = gameObject();
  FairWindow* w = ShowUnitWindow<FairWindow>(FairWindow::kTemplateName);
  if (!w) {
    eng::log::warning("Fair: the scene has no fair window");
    return;
  }
  w->Initialization();
}

void Fair::OpenProgressWindow() {
  if (App* app = App::instance()) app->pickedUnit = gameObject();
  FairWindowProgress* w = ShowUnitWindow<FairWindowProgress>(FairWindowProgress::kTemplateName);
  if (!w) {
    eng::log::warning("Fair: the scene has no fair progress window");
    return;
  }
  w->Initialization(sid);
}

void Fair::GuestClicked() {
  const int n = ConstructionLevels();
  // The first running level is n + 1. Below it there is no form to kick: with 3 construction
  // levels, 3 is idle and 4 runs form 0.
  if (unitLevel < n + 1) {
    createNotReadyWindow();
    return;
  }
  // Kicks known here and kicks known to the server may differ; the larger wins. With 4 here and 6
  // there, the guest is checked against 6, and without a server count the 4 stays.
  capacity = std::max(capacity, ServerKicks().value_or(0));
  if (capacity >= NeedKicks(RunningForm())) {
    createFilledWindow();
    return;
  }
  WindowManager* wm = WindowManager::instance();
  // The window is looked up before the picked unit and the camera are touched, so a scene without
  // it leaves both as they were.
  KnockWindow* knock = wm ? wm->GetTyped<KnockWindow>(kKnockWindowName) : nullptr;
  if (!knock) {
    eng::log::warning("Fair: the scene has no guest kick window");
    return;
  }
  if (App* app = App::instance()) {
    app->pickedUnit = gameObject();
    app->EnableDisableCamera(true);
  }
  ShowUnitWindow<KnockWindow>(kKnockWindowName);
  knock->Initialization(static_cast<int>(eng::json::parseInt64(sid).value_or(0)), RunningForm());
}

void Fair::createNotReadyWindow() { ShowGuestDialog(*this, kNotReadyTitleKey, kNotReadyMessageKey); }

void Fair::createFilledWindow() { ShowGuestDialog(*this, kFilledTitleKey, kFilledMessageKey); }

void Fair::HoldWindow_CloseSimpleEvent(eng::GameObject*, const SimpleArgs&) { DropGuestDialogHandler(*this); }

// ---- Opening and finishing a fair ----

void Fair::Action(const std::string& paramsString) {
  // The text is a form number counted from 0, as FairOpenWindow passes it, or "-1" to announce a
  // fair that already runs.
  std::optional<std::int64_t> level = eng::json::parseInt64(paramsString);
  if (!level) {
    eng::log::error("Fair " + sid + ": \"" + paramsString + "\" is not a form to open");
    return;
  }
  OpenFair(static_cast<int>(*level));
}

void Fair::OpenFair(int level) {
  // The wait window goes up before the stock push: a second press meanwhile would open the form
  // twice and take its materials twice.
  if (opening_) {
    eng::log::warning("Fair " + sid + ": an opening is already on its way; this one is dropped");
    return;
  }
  const int n = ConstructionLevels();
  // Both checks let a negative level through, since an announcement names no form and is meant for
  // a fair that is no longer idle.
  if (level >= FormCount()) {
    eng::log::error("Fair " + sid + ": no form " + std::to_string(level) + " to open");
    return;
  }
  if (level >= 0 && unitLevel != n) {
    eng::log::warning("Fair " + sid + ": form " + std::to_string(level) + " opens only on an idle fair");
    return;
  }
  // Set only after the checks: the early returns above do not go through EndOpening, so setting it
  // sooner would block later openings for good.
  opening_ = true;
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  server_messages::AfterStockPush(
      [this, level](const server_messages::NamedArgs&) {
        const int n = ConstructionLevels();
        // With 3 construction levels, form 1 gives target 5 and so view 2. An announcement uses
        // the present level instead, and an idle fair then has no view to send and completes
        // locally.
        const int target = level < 0 ? unitLevel : n + level + 1;
        if (target <= n) {
          OpenFairComplete(level);
          return;
        }
        // A new fair is written down before it goes out; the announcement of a running one moves nothing.
        if (level >= 0) ExchangeJournal::Open("fair/open", ExchangeKey(*this), {{"form", level}});
        RequestFields f;
        f.Add("ctr", type);
        f.Add("act", "open");
        f.Add("uID", FairUserId());
        f.Add("id", PlacementId());
        f.Add("wID", FairScene());
        f.Add("sID", sid);
        f.Add("view", std::to_string(target - n));
        lastRequest = f;
        server_messages::Send(*this, f, "OpenFairRequest", {}, [this, level](const std::string& reply, const server_messages::NamedArgs&) {
          // A new fair runs only once the server has opened it: else no guest could kick it; one
          // whose answer never came waits for the read-back. The re-announcement of a running fair
          // changes nothing here whatever the answer.
          if (level >= 0) {
            const ReplyOutcome outcome = OutcomeOf(reply);
            if (outcome != ReplyOutcome::Accepted) {
              server_messages::Accepted(reply, "fair open");
              // Only a refusal closes the entry. Without an answer it stays, because SettleAwaited
              // needs it to learn whether the server opened the form.
              if (outcome == ReplyOutcome::Refused) ExchangeJournal::Close("fair/open", ExchangeKey(*this));
              EndOpening();
              return;
            }
            ExchangeJournal::Close("fair/open", ExchangeKey(*this));
          }
          OpenFairComplete(level);
          if (level >= 0) ExchangeJournal::KeepApplied();
        });
      },
      {{"level", level}},
      [this, level] {
        // This way out sends no "open". An announcement still completes, since it depends on no
        // reply, while a new form only releases the lock and takes no materials.
        if (level < 0)
          OpenFairComplete(level);
        else
          EndOpening();
      });
}

// The level moves and the materials leave the stock only for a new form; an announcement just
// marks the fair busy, refreshes the look and saves. Both end the opening. SettleAwaited calls
// this too, for an opening confirmed late.
void Fair::OpenFairComplete(int level) {
  const int n = ConstructionLevels();
  if (level >= 0) {
    if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "open", sid, 1);
    unitLevel = n + level + 1;
    if (Stock* stock = Stock::instance()) stock->TakeAll(FormMaterials(level));
  }
  if (unitLevel > n) cantClick = true;
  SetStage();
  SaveUnit();
  EndOpening();
}

void Fair::SettleAwaited() {
  SettleBoost(*this);
  const std::string key = ExchangeKey(*this);
  const json::value* rec = ServerRecord();
  // No record and no "view" both read as 0, the value that stands for an idle fair below.
  const int view = rec ? FairRecordCount(*rec, "view", sid).value_or(0) : 0;
  const int n = ConstructionLevels();
  if (std::optional<ExchangeJournal::Entry> open = ExchangeJournal::Find("fair/open", key)) {
    // The entry is closed before its outcome is judged, so each awaited opening is settled by one
    // read-back, whichever way it goes.
    ExchangeJournal::Close("fair/open", key);
    const int form = eng::json::getInt(open->data, "form");
    // Form 2 is confirmed by view 3. The local fair must still be idle, or the materials would be
    // taken for a form that already runs.
    if (unitLevel == n && view == form + 1) {
      eng::log::info("Fair " + sid + ": the server opened form " + std::to_string(form) + " whose answer never came; it runs now");
      OpenFairComplete(form);
      ExchangeJournal::KeepApplied();
    } else {
      eng::log::info("Fair " + sid + ": the opening whose answer never came did not happen; it is forgotten");
    }
  }
  if (std::optional<ExchangeJournal::Entry> finish = ExchangeJournal::Find("fair/storage", key)) {
    ExchangeJournal::Close("fair/storage", key);
    // Here the fair runs while the server shows none, which is how a finish that went through
    // looks after its answer was lost.
    if (unitLevel > n && view == 0) {
      eng::log::info("Fair " + sid + ": the server ended the fair whose finish was never answered; it is paid now");
      FinishFair();
      ExchangeJournal::KeepApplied();
    } else {
      eng::log::info("Fair " + sid + ": the finish whose answer never came did not happen; it is forgotten");
      // Start held back the announcement while this entry was open. The fair turns out to be still
      // running, so it is announced now.
      if (unitLevel > n) Action("-1");
    }
  }
}

// Each path that starts an opening ends here, whether accepted, refused, unanswered or stopped at
// the stock push. A new path must do the same, or the wait window stays up and later openings are
// dropped.
void Fair::EndOpening() {
  opening_ = false;
  FairCloseWait();
}

// The form and its treasure are read first because RunningForm is worked out from unitLevel, which
// is reset further down. Callers run this only once the server has ended the fair.
void Fair::FinishFair() {
  const int n = ConstructionLevels();
  const int j = RunningForm();
  const json::value* form = Form(j);
  if (!form) {
    eng::log::warning("Fair " + sid + ": level " + std::to_string(unitLevel) + " runs no fair to finish");
    return;
  }
  const std::string treasure = eng::json::getString(*form, "tr");
  std::map<int, int> roll;
  // No treasure manager or no result leaves the roll empty. The fair still goes idle then, as the
  // server has already ended it.
  if (Treasures* t = Treasures::instance()) roll = t->Generate(treasure, false).value_or(std::map<int, int>{});
  if (roll.empty()) eng::log::info("Fair " + sid + ": treasure \"" + treasure + "\" paid nothing");
  eng::GameObject* bubble = CreateBonusBubble(this);
  FillBonusBubble(bubble, roll);
  bubble->setLocalPosition({0, spriteHeight() * 0.5f, 0});
  bubble->setLocalEulerAngles({0, 0, 0});
  if (BonusItem* bonus = bubble->GetComponentInChildren<BonusItem>(true))
    bonus->GuestMouseUp();
  else
    Collect(false);
  // Clearing the busy mark makes the next tap offer the choice of forms again.
  cantClick = false;
  // This alone is not enough, since the progress window keeps the larger of this count and the
  // profile's. If the profile still held 20 kicks, the next fair would begin at 20, which is why
  // the record is reset as well.
  capacity = 0;
  unitLevel = n;
  // The next fair counts its kicks and guests from nothing.
  if (UserController* uc = UserController::instance())
    if (json::value* own = const_cast<json::value*>(
            eng::json::path(uc->serverUserJsonFile(), {"worlds", FairScene(), "units", PlacementId()})))
      if (json::object* o = own->if_object()) {
        (*o)["kicks"] = 0;
        if (json::value* guests = o->if_contains("guests"); guests && guests->is_object()) guests->as_object().clear();
      }
  SetStage();
  SaveUnit();
}

}  // namespace sky
