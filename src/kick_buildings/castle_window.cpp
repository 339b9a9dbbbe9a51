/*
 * Shows the picked castle's tribute, visitor count and views, and pays the tribute out once the
 * server has taken it. Initialization finds the castle through App's pickedUnit and sets kicks,
 * the coins a collect will pay. Collect then passes through the stock push, CollectWebRequest and
 * CollectDataPost_RequestComplete, with collecting_ refusing further presses until the reply or a
 * failure. A journal entry opened before the request lets SettleCollect, run by the castle on a
 * read-back, finish a collect that got no answer. Both ways pay through PayTribute, which also
 * clears the local traces of the tribute.
 */
#include "kick_buildings/castle_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <string>

#include "core/app.h"
#include "core/locale.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "kick_buildings/castle.h"
#include "kick_buildings/kick_tower_parts.h"
#include "production/production_ui.h"
#include "save/user_controller.h"
#include "social/call_friends_window.h"
#include "stock/bonus_item.h"
#include "stock/stock_widgets.h"
#include "trade/exchange_journal.h"
#include "ui/sprite_renderer.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/changeable_window.h"

namespace sky {

namespace json = boost::json;
using namespace window_services;
using server_messages::NamedArgs;

namespace {

const eng::Color kCastleCanCollectEffect{7 / 255.f, 82 / 255.f, 99 / 255.f, 1};
const eng::Color kCastleCannotCollectEffect{0.5f, 0.5f, 0.5f, 1};
// Where the coins' bubble stands over the castle before it is taken.
const eng::Vec3 kCastleBubblePlace{0, 0.5f, 0};

// The first entry of the record's "tribute" as a whole number; 0 without one.
int CastleFirstTribute(const json::value* rec) {
  // Any missing link, from the record to an empty "tribute", gives 0. Only the first entry counts,
  // whatever its key, and PayTribute zeroes that same entry.
  const json::value* tribute = rec ? eng::json::find(*rec, "tribute") : nullptr;
  const json::object* t = tribute ? tribute->if_object() : nullptr;
  return t && !t->empty() ? eng::json::asInt(t->begin()->value()) : 0;
}

// The castle's record in the own profile, for writing; null when the profile has none.
json::value* CastleOwnRecord(const Castle& castle) {
  UserController* uc = UserController::instance();
  if (!uc) return nullptr;
  // Follows the path Castle::ServerRecord uses for the own island, but step by step to keep a
  // writable pointer. A missing step gives null and nothing is created on the way.
  json::value* at = &uc->serverUserJsonFile();
  for (const std::string& step :
       {std::string("worlds"), eng::SceneManager::ActiveSceneName(), std::string("units"), castle.PlacementId()}) {
    json::object* o = at->if_object();
    at = o ? o->if_contains(step) : nullptr;
    if (!at) return nullptr;
  }
  return at->is_object() ? at : nullptr;
}

void CastleCloseWait() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

}  // namespace

void CastleWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("changeableItem", changeableItem);
  v.Field("titleLabel", titleLabel);
  v.Field("guestLabel", guestLabel);
  v.Field("inviteButton", inviteButton);
  v.Field("inviteButtonLabel", inviteButtonLabel);
  v.Field("incomeLabel", incomeLabel);
  v.Field("incomeMoneyLabel", incomeMoneyLabel);
  v.Field("collectButton", collectButton);
  v.Field("collectButtonLabel", collectButtonLabel);
  v.Field("closeButton", closeButton);
  v.Field("scrollView", scrollView);
}

void CastleWindow::Awake() {
  BindClick(collectButton.get(), [this] { Collect(); });
  BindClick(inviteButton.get(), [this] { OpenCallWindow(); });
  BindClick(closeButton.get(), [this] { CloseWindow(); });
  // This item is only the pattern for AddViewRows, which copies it and switches each copy on.
  if (eng::GameObject* t = changeableItem.get()) t->SetActive(false);
}

void CastleWindow::Initialization(const std::string& unitSid) {
  // 1.
  production_ui::SetText(inviteButtonLabel, Text(kInviteKey));
  production_ui::SetText(titleLabel, Text(kTitleKey));
  production_ui::SetText(collectButtonLabel, Text(kCollectKey));
  // 3. (the record of step 2 is the picked castle's)
  const json::value* entry = StorageEntry(unitSid);
  // The window keeps its own copy, an empty object when the storage has no such sid, so later
  // lookups find an object.
  unitData = entry ? *entry : json::value(json::object());
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  unit = picked ? picked->GetComponentInChildren<Castle>() : nullptr;
  Castle* castle = unit.get();
  // Done before the castle is checked, so a window that finds no castle does not keep the rows of
  // the one shown before.
  ClearObjects();
  rows_ = 0;
  if (!castle) {
    eng::log::warning("CastleWindow: the picked unit is not a castle; the window stays empty");
    // With kicks at 0 Collect refuses to start, besides the button being switched off.
    kicks = needKicks = 0;
    ShowCollectButton(false);
    return;
  }
  // 2.
  const json::value* rec = castle->ServerRecord();
  const int tribute = CastleFirstTribute(rec);
  // 4. A profile not yet updated never lowers what the castle has seen.
  castle->capacity = std::max(tribute, castle->capacity);
  needKicks = castle->TributeLimit();
  // Only what fits the limit is shown and paid. With a tribute of 30, a capacity of 25 and a limit
  // of 20, capacity becomes 30 and kicks 20, so the label reads "20/20".
  kicks = std::min(castle->capacity, needKicks);
  // 5.
  const json::value* friends = rec ? eng::json::find(*rec, "friends") : nullptr;
  // Each key under "friends" counts as one visitor, whatever its value; a missing or non-object
  // entry counts as none.
  const std::size_t guests = friends && friends->is_object() ? friends->as_object().size() : 0;
  production_ui::SetText(guestLabel, Locale::e_(kVisitorsKey, {std::to_string(guests)}));
  // 6.
  production_ui::SetText(incomeLabel, Text(kIncomeKey));
  production_ui::SetText(incomeMoneyLabel, std::to_string(kicks) + "/" + std::to_string(needKicks));
  // 7.
  fbRequestTitle = Locale::e_(kRequestTitleKey);
  fbRequestMessage = Locale::e_(kRequestMessageKey);
  // 8.
  ShowCollectButton(kicks >= 1);
  // 9. and 10.
  const json::value* updates = App::GetJsonData("updates");
  ourUpdatesData = updates ? *updates : json::value(json::object());
  dataOfThisUpd = unitData;
  AddViewRows(castle->sid);
}

void CastleWindow::ShowCollectButton(bool active) {
  eng::GameObject* button = collectButton.get();
  if (!button) return;
  const char* look = active ? kCanCollectLook : kCannotCollectLook;
  // Both the button's normal look and the sprite on screen are set, so the button does not return
  // to the old look when it next goes back to normal.
  if (auto* b = button->GetComponent<eng::ui::Button>()) b->normalSprite = look;
  if (auto* s = button->GetComponent<eng::ui::Sprite>()) s->setSpriteName(look);
  if (collectButtonLabel) collectButtonLabel->setEffectColor(active ? kCastleCanCollectEffect : kCastleCannotCollectEffect);
  // The look alone would not stop a press; switching off the collider does.
  if (auto* c = button->GetComponent<eng::ui::WidgetCollider>()) c->SetEnabled(active);
}

void CastleWindow::AddViewRows(const std::string& sid) {
  Castle* castle = unit.get();
  eng::GameObject* source = changeableItem.get();
  eng::GameObject* parent = grid ? grid.get() : gameObject();
  if (!castle || !source) return;
  // One character per view, indexed like the forms, with '0' for a view not yet opened.
  const std::string flags = castle->Flags();
  const json::value* req = castle->FormReq();
  for (int i = 0; i < castle->FormCount(); ++i) {
    // Only views of an update released on this platform are listed; the others keep their flags.
    if (!castle->FormListed(i)) continue;
    eng::GameObject* row = eng::Instantiate(source, parent);
    row->SetActive(true);
    // Placed by the count of listed rows, not by the view's index, so a skipped view leaves no
    // gap. The item below still gets the index i, which is what the flags and forms use.
    row->setLocalPosition({rows_ * kRowSpacing, 0, 0});
    ++rows_;
    // Registered so that ClearObjects can remove the copies on the next Initialization or when the
    // window hides.
    objectsToClear.push_back(row);
    auto* item = row->GetComponent<ChangeableItem>();
    if (!item) continue;
    BindClick(row, [item] { item->ChangeSprite(); });
    const json::value* form = LevelEntry(req, i);
    // A view beyond the end of the flags is locked too: with flags "10" and three views, the first
    // is open and the other two are locked.
    const bool locked = static_cast<std::size_t>(i) >= flags.size() || flags[static_cast<std::size_t>(i)] == '0';
    item->Initialization(sid, i, locked,
                         form ? eng::json::getString(*form, "v") : std::string());
  }
  // The list starts at the panel's left edge (a long one scrolls from its first view); a short one
  // then moves to the middle.
  const float left = -(kRowsInView - 1) * kRowSpacing / 2;
  if (grid) grid->setLocalPosition({left, 0, 0});
  if (eng::ui::ScrollView* view = scrollView.get()) {
    view->ResetPosition();
    // Scrolling is enabled only when there are more rows than fit in view.
    view->SetEnabled(rows_ > kRowsInView);
  }
  // Half the free width is added. If three rows fit at a spacing of 200, left is -200; two rows
  // move the grid by 100 to -100, so they stand at -100 and 100, around the middle.
  if (grid && rows_ < kRowsInView) grid->setLocalPosition({left + (kRowsInView - rows_) * kRowSpacing / 2, 0, 0});
}

void CastleWindow::OpenCallWindow() {
  WindowManager* wm = WindowManager::instance();
  CallFriendsWindow* call = wm ? wm->callFriendsWindow() : nullptr;
  if (!call) return;
  call->gameObject()->SetActive(true);
  // The request title and message were prepared by Initialization, so the window must have been
  // initialized before friends are called.
  call->Initialization(Text(kCallTextKey), fbRequestTitle, fbRequestMessage);
}

// ---- Collecting ----

void CastleWindow::Collect() {
  // The wait window goes up at the press: a second press cannot send a second collect of the same coins.
  if (collecting_ || kicks < 1 || !unit) return;
  collecting_ = true;
  PlaySound(kCollectSound);
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  // The collect goes out only after the stock push, whose arguments are handed on to the request.
  // The last callback covers a failed push, where no journal entry exists yet.
  server_messages::AfterStockPush([this](const NamedArgs& h) { CollectWebRequest(h); }, {}, [this] { CollectFailed(); });
}

void CastleWindow::CollectFailed() {
  // Without this reset every later press would be ignored by the check in Collect.
  collecting_ = false;
  CastleCloseWait();
}

void CastleWindow::CollectWebRequest(const NamedArgs& h) {
  Castle* castle = unit.get();
  // The castle can disappear while the stock push is under way, so the handle is checked again
  // before anything is sent.
  if (!castle) {
    eng::log::warning("CastleWindow: the castle is gone; the tribute is not collected");
    CollectFailed();
    return;
  }
  const UserController* uc = UserController::instance();
  request = RequestFields();
  request.Add("ctr", castle->type);
  request.Add("act", "storage");
  request.Add("uID", uc ? uc->userID : std::string());
  request.Add("id", castle->PlacementId());
  request.Add("wID", eng::SceneManager::ActiveSceneName());
  request.Add("sID", castle->sid);
  // Opened before sending, so a lost reply still leaves a trace. The entry keeps two numbers:
  // "coins", the capped amount to pay, and "tribute", the record's uncapped amount, which
  // SettleCollect compares with the next read-back. With a tribute of 30 and a limit of 20 they
  // are 20 and 30.
  ExchangeJournal::Open("castle/storage", ExchangeKey(*castle),
                        {{"coins", kicks}, {"tribute", CastleFirstTribute(castle->ServerRecord())}});
  server_messages::Send(*this, request, "CollectWebRequestCoro", h,
                        [this](const std::string& reply, const NamedArgs& hash) { CollectDataPost_RequestComplete(reply, hash); });
}

void CastleWindow::CollectDataPost_RequestComplete(const std::string& reply, const NamedArgs&) {
  // Cleared for every outcome, so a refused collect can be tried again.
  collecting_ = false;
  // Coins are paid only when the server has taken the tribute back; otherwise the next read-back
  // would show it again and it would be paid twice. A collect whose answer never came waits for
  // the read-back, which shows whether the server took it.
  Castle* castle = unit.get();
  const ReplyOutcome outcome = OutcomeOf(reply);
  if (outcome != ReplyOutcome::Accepted || !castle) {
    server_messages::Accepted(reply, "castle storage");
    if (!castle) eng::log::warning("CastleWindow: the castle is gone; the tribute is not paid");
    // Only a clear refusal ends the entry here. With no usable answer, or with the castle gone, it
    // stays for SettleCollect to decide.
    if (castle && outcome == ReplyOutcome::Refused) ExchangeJournal::Close("castle/storage", ExchangeKey(*castle));
    CastleCloseWait();
    return;
  }
  // Closed before paying, so a later read-back finds no entry and cannot pay the same tribute
  // again.
  ExchangeJournal::Close("castle/storage", ExchangeKey(*castle));
  PayTribute(*castle, kicks);
  ExchangeJournal::KeepApplied();
  // The coins are paid, so Collect finds nothing to take until Initialization reads the castle
  // again.
  kicks = 0;
  CastleCloseWait();
  // The player may have closed the window while the request was under way; payment does not depend
  // on it being open.
  if (isShown()) CloseWindow();
}

void CastleWindow::PayTribute(Castle& castle, int coins) {
  // Capacity and the profile's entry are cleared together, because Initialization takes the larger
  // of the two and either one left over would bring the paid coins back into the window.
  castle.capacity = 0;
  if (json::value* rec = CastleOwnRecord(castle))
    if (json::value* tribute = rec->as_object().if_contains("tribute"))
      if (json::object* t = tribute->if_object(); t && !t->empty()) t->begin()->value() = 0;
  // The coins are paid through a bonus bubble on the castle, which is triggered at once at the end
  // instead of waiting for a click. This needs no open window, so SettleCollect can use it as
  // well.
  eng::GameObject* bubble = CreateBonusBubble(&castle);
  bubble->setLocalPosition(kCastleBubblePlace);
  bubble->setLocalEulerAngles({0, 0, 0});
  FillBonusBubble(bubble, {{kCoins, coins}});
  if (BonusItem* bonus = bubble->GetComponentInChildren<BonusItem>(true)) bonus->GuestMouseUp();
}

void CastleWindow::SettleCollect(Castle& castle) {
  const std::string key = ExchangeKey(castle);
  std::optional<ExchangeJournal::Entry> entry = ExchangeJournal::Find("castle/storage", key);
  // Most read-backs end here, as an entry exists only after a collect was sent and left without a
  // settled answer.
  if (!entry) return;
  // The entry is closed before the outcome is known, so each one is settled at a single read-back,
  // whether it is paid or forgotten.
  ExchangeJournal::Close("castle/storage", key);
  const int held = eng::json::getInt(entry->data, "tribute");
  const int now = CastleFirstTribute(castle.ServerRecord());
  // A tribute no smaller than at the request means the server did not take it. With 30 held, a
  // read-back of 30 or 35 forgets the collect and the coins stay collectable; a read-back of 0
  // pays the entry's "coins".
  if (now >= held) {
    eng::log::info("CastleWindow: the server still holds " + std::to_string(now) +
                   " coins of tribute; the collect whose answer never came is forgotten");
    return;
  }
  eng::log::info("CastleWindow: the server took the tribute of a collect whose answer never came; it is paid now");
  // Pays the amount noted at the press, since kicks belongs to the window and may by now describe
  // another castle.
  PayTribute(castle, eng::json::getInt(entry->data, "coins"));
  ExchangeJournal::KeepApplied();
}

// ---- Showing ----

void CastleWindow::OnShown() {
  Window::OnShown();
  PlaySound(kOpenSound);
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  AddToOpenWindows();
}

void CastleWindow::OnHidden() {
  Window::OnHidden();
  ClearObjects();
  rows_ = 0;
  // The castle may have gone while its window was open, so the handle is checked before the castle
  // is told that the window has closed.
  if (Castle* castle = unit.get()) castle->MoveFromUnit();
  RemoveFromOpenWindows();
}

}  // namespace sky
