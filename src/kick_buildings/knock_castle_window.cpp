/*
 * Fills a window with a row for each tribute option of the picked castle and carries a click on a
 * row to the server and back. The window clones a hidden template row and hands each copy its
 * material, count and key; the row checks the castle's limit and the guest's stock before it
 * sends. Sending first opens a journal entry through guest_help and puts the castle's handle and
 * the entry's key in the hash that comes back with the reply. The stock and the castle change only
 * in the reply handler, once ValidReply has passed the answer.
 */
#include "kick_buildings/knock_castle_window.h"

#include <boost/json/value.hpp>

#include <limits>
#include <string>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "kick_buildings/castle.h"
#include "kick_buildings/knock_window.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "save/user_controller.h"
#include "social/friends_manager.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky {

namespace json = boost::json;
using namespace window_services;
using server_messages::NamedArgs;

namespace {

int OptionInt(const json::value& option, std::string_view key) {
  std::optional<std::int64_t> n = server_messages::Amount(eng::json::find(option, key));
  // Only values up to the int maximum (2147483647) reach the cast below; a larger one, such as
  // 3000000000, becomes 0 with a warning instead of a wrong number.
  if (!n || *n > std::numeric_limits<int>::max()) {
    eng::log::warning("KnockCastleWindow: the tribute option's \"" + std::string(key) + "\" is not a count; 0 is taken");
    return 0;
  }
  return static_cast<int>(*n);
}

}  // namespace

// ---- The option ----

void KnockCastleItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("titleLabel", titleLabel);
  v.Field("needCountLabel", needCountLabel);
  v.Field("exchangeButtonLabel", exchangeButtonLabel);
  v.Field("exchangeButton", exchangeButton);
  v.Field("itemSprite", itemSprite);
}

void KnockCastleItem::Awake() { BindClick(exchangeButton.get(), [this] { Exchange(); }); }

// Called by the window for each cloned row. It binds the row to the castle picked at this moment,
// so a later change of the pick does not redirect the tribute.
void KnockCastleItem::Initialization(int sid_, int exchangeCount, const std::string& treasure_, const std::string& idX_) {
  sid = sid_;
  count = exchangeCount;
  treasure = treasure_;
  idX = idX_;
  unit = dynamic_cast<Castle*>(production_ui::PickedUnit());
  Castle* castle = unit.get();
  data = castle ? castle->StorageEntry() : nullptr;
  limit = castle ? castle->TributeLimit() : 0;
  ShowItemPicture(itemSprite, std::to_string(sid), kPictureSide, kPictureSide);
  production_ui::SetText(titleLabel, Text(data ? eng::json::getString(*data, "title") : std::string()));
  production_ui::SetText(exchangeButtonLabel, Text(kButtonKey));
  production_ui::SetShown(needCountLabel, true);
  production_ui::SetText(needCountLabel, std::to_string(exchangeCount));
}

void KnockCastleItem::Exchange() { ExchangeWebRequest({}); }

// Refuses in a fixed order: castle gone, castle over its limit, guest short of the material. Each
// refusal returns before the journal entry is opened, so nothing is left waiting for an answer.
void KnockCastleItem::ExchangeWebRequest(NamedArgs h) {
  Castle* castle = unit.get();
  if (!castle) {
    eng::log::warning("KnockCastleItem: the castle is gone; the tribute is not sent");
    return;
  }
  if (castle->capacity > limit) {
    WindowManager* wm = WindowManager::instance();
    if (SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr) {
      simple->gameObject()->SetActive(true);
      simple->Initialization(Text(kLimitTitleKey), Text(kLimitMessageKey), "", false, "");
    }
    return;
  }
  const Stock* stock = Stock::instance();
  if (!(stock && stock->CheckMaterial(sid, count))) {
    production_ui::OpenBank("Coins");
    return;
  }
  // Stored as a handle to Unit, not to Castle, because std::any_cast matches the exact type and
  // the reply handler asks for a handle to Unit.
  h["unit"] = eng::Handle<Unit>(castle);
  const UserController* uc = UserController::instance();
  const Replace* rep = castle->replace();
  request = RequestFields{};
  request.Add("ctr", Castle::TYPE);
  request.Add("act", "tribute");
  request.Add("uID", uc ? uc->friendID : std::string());
  request.Add("id", rep ? std::to_string(rep->id) : std::string());
  request.Add("wID", eng::SceneManager::ActiveSceneName());
  request.Add("sID", castle->sid);
  request.Add("guest", uc ? uc->userID : std::string());
  request.Add("idx", idX);
  // The entry must exist before the message goes out: if no answer comes, SettleGuestHelp can
  // still find what was to be paid. The worth is 0 because a tribute is later judged by its day,
  // not by a count.
  h["exchange"] = guest_help::OpenGuestHelp(guest_help::kTributeKind, *castle, sid, count, 0);
  guest_help::SendGuestMessage(*this, request, "ExchangeWebRequestCoro", std::move(h),
                               [this](const std::string& reply, const NamedArgs& hash) {
                                 ExchangeDataPost_RequestComplete(reply, hash);
                               });
}

// Runs when the reply comes back with the hash filled at sending. The journal entry is dealt with
// first, by its key; only then is the reply checked, and a refused one leaves before the stock is
// touched.
void KnockCastleItem::ExchangeDataPost_RequestComplete(const std::string& reply, const NamedArgs& h) {
  // A tribute the server did not keep costs nothing and closes nothing for the day.
  if (auto it = h.find("exchange"); it != h.end())
    if (const std::string* key = std::any_cast<std::string>(&it->second))
      guest_help::GuestHelpAnswered(guest_help::kTributeKind, *key, reply);
  std::optional<guest_help::GuestReply> accepted = guest_help::ValidReply(reply, false, "tribute");
  if (!accepted) return;
  Castle* castle = nullptr;
  if (auto it = h.find("unit"); it != h.end())
    if (const auto* handle = std::any_cast<eng::Handle<Unit>>(&it->second)) castle = dynamic_cast<Castle*>(handle->get());
  if (Stock* stock = Stock::instance()) stock->Take(sid, count);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Action, count, {Castle::TYPE, "kick", "3"}, 1, true);
  if (castle) {
    castle->capacity += count;
    castle->FillByFriend();
    castle->HideNotification();
  } else {
    eng::log::warning("KnockCastleItem: the castle is gone; its reward is granted without it");
  }
  const UserController* uc = UserController::instance();
  if (FriendsManager* fm = FriendsManager::instance(); fm && uc) {
    auto it = fm->fIdAndGiftData.find(uc->friendID);
    if (it != fm->fIdAndGiftData.end()) it->second.AddAction(FriendGiftData::friendActions::CASTLE);
  }
  guest_help::GrantAtBuilding(castle, accepted->reward);
}

// ---- The window ----

void KnockCastleWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("knockItem", knockItem);
  v.Field("titleLabel", titleLabel);
  v.Field("closeButton", closeButton);
}

void KnockCastleWindow::Awake() {
  BindClick(closeButton.get(), [this] { CloseWindow(); });
  // The template only serves as a source for copies, so it stays hidden; Initialization switches
  // each copy on.
  if (eng::GameObject* t = knockItem.get()) t->SetActive(false);
}

// Walks the castle's storage entry through form and view to the options of the shown view. A
// missing form or view ends quietly, while a view without an options object is logged; both leave
// the window titled but without rows.
void KnockCastleWindow::Initialization(const std::string& unitSid, int shownView) {
  sid = unitSid;
  view = shownView;
  Unit* castle = production_ui::PickedUnit();
  production_ui::SetText(titleLabel, castle ? Text(castle->unitName) : std::string());
  const json::value* entry = StorageEntry(unitSid);
  const json::value* form = entry ? eng::json::find(*entry, "form") : nullptr;
  const json::value* views = form ? eng::json::find(*form, "view") : nullptr;
  if (!views) return;  // a castle without views has nothing to pay
  const json::value* options = LevelEntry(views, shownView);
  const json::object* set = options ? options->if_object() : nullptr;
  if (!set) {
    eng::log::warning("KnockCastleWindow: castle " + unitSid + " has no tribute options for view " +
                      std::to_string(shownView) + "; the window stays empty");
    return;
  }
  eng::GameObject* source = knockItem.get();
  eng::GameObject* parent = grid ? grid.get() : gameObject();
  if (!source) return;
  // The option's key is not the material: it is kept as the row's idX and goes to the server as
  // idx, while the material comes from the option's sid field.
  for (const auto& [key, option] : *set) {
    if (!option.is_object()) {
      eng::log::warning("KnockCastleWindow: the tribute option '" + eng::log::cut(std::string(key)) + "' is not an option");
      continue;
    }
    eng::GameObject* go = eng::Instantiate(source, parent);
    go->SetActive(true);
    objectsToClear.push_back(go);
    if (auto* item = go->GetComponent<KnockCastleItem>())
      item->Initialization(OptionInt(option, "sid"), OptionInt(option, "cnt"), eng::json::getString(option, "tr"),
                           std::string(key));
  }
  if (eng::GameObject* g = grid.get())
    if (auto* layout = g->GetComponent<eng::ui::Grid>()) layout->Reposition();
}

void KnockCastleWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  AddToOpenWindows();
}

void KnockCastleWindow::OnHidden() {
  Window::OnHidden();
  ClearObjects();
  RemoveFromOpenWindows();
}

}  // namespace sky
