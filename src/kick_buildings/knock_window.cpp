/*
 * Runs the window in which a guest pays for a kick at a friend's building, and holds the
 * guest_help functions that kicks and tributes share. A row checks the stock, opens a journal
 * entry and sends its message behind the wait window; the reply is matched to its entry,
 * validated, and only then takes the payment and grants the reward. The journal covers answers
 * that never come: such an entry stays open until SettleGuestHelp compares it with the friend's
 * save and either pays or forgets it. So OpenGuestHelp must run before SendGuestMessage, and
 * GuestHelpAnswered needs the same kind and key.
 */
#include "kick_buildings/knock_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <limits>
#include <string>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "input/replace.h"
#include "kick_buildings/kick_bonus.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "save/user_controller.h"
#include "social/friends_manager.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/simple_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/unit.h"

namespace sky {

namespace json = boost::json;
using namespace window_services;
using server_messages::NamedArgs;

namespace {

constexpr eng::Color kGreenOutline{63 / 255.f, 101 / 255.f, 13 / 255.f, 1};
constexpr eng::Color kGreyOutline{96 / 255.f, 96 / 255.f, 96 / 255.f, 1};
const eng::Vec3 kBubblePlace{0, 0.5f, 0};

// An option's count ("c"): a whole number, as a number or a text; 0 (logged) otherwise.
int OptionCount(const json::value& option, std::string_view key, std::string_view what) {
  const json::value* v = eng::json::find(option, key);
  std::optional<std::int64_t> n = server_messages::Amount(v);
  if (!n || *n > std::numeric_limits<int>::max()) {
    eng::log::warning(std::string(what) + ": the option's \"" + std::string(key) + "\" is not a count; 0 is taken");
    return 0;
  }
  return static_cast<int>(*n);
}

// "price"[0] of an item: its first price, whatever its key.
int FirstPrice(const json::value* entry) {
  // Takes three shapes of price: an array such as [5, 7] gives 5, an object such as {"3": 20}
  // gives 20, and a plain number gives itself. A missing price or an empty container gives 0.
  const json::value* price = entry ? eng::json::find(*entry, "price") : nullptr;
  if (!price) return 0;
  if (const json::array* a = price->if_array()) return a->empty() ? 0 : eng::json::asInt((*a)[0]);
  if (const json::object* o = price->if_object()) return o->empty() ? 0 : eng::json::asInt(o->begin()->value());
  return eng::json::asInt(*price);
}

void CloseGuestWait() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

// Gives null when the hash has no unit, or when the object is gone or is not a T. The any_cast
// needs the exact stored type, so senders must store a handle to Unit whatever the building's
// class.
template <class T>
T* UnitIn(const NamedArgs& h) {
  auto it = h.find("unit");
  const auto* handle = it == h.end() ? nullptr : std::any_cast<eng::Handle<Unit>>(&it->second);
  return handle ? dynamic_cast<T*>(handle->get()) : nullptr;
}

}  // namespace

// ---- Shared by the kick and the tribute ----

namespace guest_help {

// All or nothing: one missing or unreadable part gives nullopt, and the callers then leave the
// stock and the building alone. Only kicks need a count in the reply, hence needKicks.
std::optional<GuestReply> ValidReply(const std::string& reply, bool needKicks, std::string_view what) {
  std::optional<json::value> parsed = server_messages::Accepted(reply, what);
  if (!parsed) return std::nullopt;
  GuestReply out{*eng::json::find(*parsed, "data"), {}};
  const json::value* bonus = eng::json::find(out.data, "bonus");
  if (!bonus || !bonus->is_object()) {
    eng::log::warning(std::string(what) + ": the reply has no \"bonus\"; nothing is taken or granted");
    return std::nullopt;
  }
  if (needKicks) {
    const json::value* kicks = eng::json::find(out.data, "kicks");
    // Amount also reads counts written as text, so the string case is refused separately: 4
    // passes, "4" does not.
    if (!server_messages::Amount(kicks) || (kicks && kicks->is_string())) {
      eng::log::warning(std::string(what) + ": the reply has no kick count; nothing is taken or granted");
      return std::nullopt;
    }
  }
  std::optional<std::vector<std::pair<int, int>>> table = ReadKickBonus(bonus, what);
  if (!table) return std::nullopt;
  // Added up because a material may come more than once: pairs (7, 2) and (7, 3) give 5 of
  // material 7.
  for (const auto& [sid, count] : *table) out.reward[sid] += count;
  return out;
}

void GrantAtBuilding(Unit* building, const std::map<int, int>& reward) {
  WindowManager* wm = WindowManager::instance();
  if (wm && !wm->openWindows.empty())
    if (eng::GameObject* last = wm->openWindows.back().get())
      if (Window* w = last->GetComponent<Window>()) w->CloseWindowsCascade();
  if (building) {
    eng::GameObject* bubble = CreateBonusBubble(building);
    bubble->setLocalPosition(kBubblePlace);
    bubble->setLocalEulerAngles({0, 0, 0});
    if (BonusItem* bonus = bubble->GetComponentInChildren<BonusItem>(true)) {
      bonus->sidAndCount = reward;
      bonus->GuestMouseUp();
    } else {
      eng::Destroy(bubble);
    }
  }
  CloseGuestWait();
}

// Changes looks only: a grey button still takes clicks, and ExchangeWebRequest then explains the
// shortage. The sprite and the button's normalSprite are set together so that they agree; either
// pointer may be null.
void SetButtonLook(eng::GameObject* button, eng::ui::Label* label, bool usable) {
  const char* look = usable ? kStarredButton : kGreyButton;
  if (button) {
    if (auto* s = button->GetComponent<eng::ui::Sprite>()) s->setSpriteName(look);
    if (auto* b = button->GetComponent<eng::ui::Button>()) b->normalSprite = look;
  }
  if (label) label->setEffectColor(usable ? kGreenOutline : kGreyOutline);
}

void SendGuestMessage(eng::Component& owner, const RequestFields& fields, const char* routine, NamedArgs hash,
                      server_messages::Completion done) {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  server_messages::Send(owner, fields, routine, std::move(hash), std::move(done));
}

namespace {

const json::value* FriendRecordIn(const json::value& save, const std::string& scene, const std::string& id) {
  return eng::json::path(save, {"data", "json", "worlds", scene, "units", id});
}

// The guest's own mark on RECORD: the kicks it gave ("guests".<self>) or the day its tribute closes.
int GuestMark(const json::value* record, const char* kind) {
  // A kick is read from guests and a tribute from friends, both under the guest's own userID. A
  // missing record, table or mark reads as 0, the same as never having helped.
  const UserController* uc = UserController::instance();
  const std::string self = uc ? uc->userID : std::string();
  const json::value* marks = record ? eng::json::find(*record, std::string(kind) == kKickKind ? "guests" : "friends") : nullptr;
  const json::value* mark = marks && marks->is_object() ? eng::json::find(*marks, self) : nullptr;
  return mark ? static_cast<int>(server_messages::Amount(mark).value_or(0)) : 0;
}

// Repeats the stock and statistics steps of the reply handlers from the journal's figures, since
// the row that sent the message is not at hand. As there, a kick enters the statistics only if it
// was paid in gems.
void PayGuestHelp(const json::value& data, const char* kind) {
  const int sid = eng::json::getInt(data, "sid"), price = eng::json::getInt(data, "count");
  if (Stock* stock = Stock::instance()) stock->Take(sid, price);
  const bool tribute = std::string(kind) == kTributeKind;
  if (StatisticsCollector* stats = StatisticsCollector::instance(); stats && (tribute || sid == kGemsSid))
    stats->AddToStat(StatisticType::Action, price,
                     {tribute ? std::string("Castle") : eng::json::getString(data, "type"), "kick", tribute ? "3" : "5"}, 1, true);
  if (!tribute) return;
  if (FriendsManager* fm = FriendsManager::instance()) {
    auto it = fm->fIdAndGiftData.find(eng::json::getString(data, "friend"));
    if (it != fm->fIdAndGiftData.end()) it->second.AddAction(FriendGiftData::friendActions::CASTLE);
  }
}

}  // namespace

// Writes down what is to be paid and how the friend's save looks before sending. The before field
// holds the guest's mark and day the clock's value for tomorrow, so SettleGuestHelp can later tell
// whether the help counted.
std::string OpenGuestHelp(const char* kind, const Unit& building, int priceSid, int price, int worth) {
  UserController* uc = UserController::instance();
  const Replace* rep = building.replace();
  const std::string scene = eng::SceneManager::ActiveSceneName(), id = std::to_string(rep ? rep->id : 0);
  const std::string friendKey = uc ? uc->friendID : std::string();
  const json::value* record = uc ? FriendRecordIn(uc->friendJsonFile(), scene, id) : nullptr;
  std::string key = friendKey + "/" + scene + "/" + id;
  // Several kicks at one building may be waiting at once, so each gets its own key from the time
  // and a random number. A tribute keeps the bare friend/scene/id key, so a second one at the same
  // castle uses the same key.
  if (std::string(kind) == kKickKind) key += "/" + std::to_string(UnixTime::CurrentTime()) + "." + std::to_string(std::rand());
  const UnixTime* clock = UnixTime::instance();
  ExchangeJournal::Open(kind, key,
                        {{"friend", friendKey}, {"friendUid", uc ? uc->friendUId : std::string()}, {"scene", scene},
                         {"id", id}, {"type", building.type}, {"sid", priceSid}, {"count", price}, {"worth", worth},
                         {"before", GuestMark(record, kind)},
                         {"day", clock ? clock->GetTommorowTime() : std::int64_t(0)}});
  return key;
}

ReplyOutcome GuestHelpAnswered(const char* kind, const std::string& key, const std::string& reply) {
  const ReplyOutcome outcome = OutcomeOf(reply);
  if (outcome == ReplyOutcome::Unknown) {
    eng::log::info(std::string(kind) + " " + key + ": no answer; the friend's save tells at the next visit whether it counted");
    return outcome;
  }
  std::optional<ExchangeJournal::Entry> entry = ExchangeJournal::Find(kind, key);
  ExchangeJournal::Close(kind, key);
  UserController* uc = UserController::instance();
  if (outcome != ReplyOutcome::Accepted || !entry || !uc) return outcome;
  // The save as loaded carries the guest's mark on: a later kick's entry starts from it.
  json::value* record = const_cast<json::value*>(
      FriendRecordIn(uc->friendJsonFile(), eng::json::getString(entry->data, "scene"), eng::json::getString(entry->data, "id")));
  if (record && record->is_object()) {
    const bool kick = std::string(kind) == kKickKind;
    json::value& marks = record->as_object()[kick ? "guests" : "friends"];
    if (!marks.is_object()) marks = json::object();
    json::value& mark = marks.as_object()[uc->userID];
    // A kick adds to the mark and a tribute overwrites it: a mark of 2 and a worth of 1 give 3,
    // which the next kick stores as its before. Without this the next entry would start from a
    // count that is too low.
    mark = kick ? std::int64_t(server_messages::Amount(&mark).value_or(0) + eng::json::getInt(entry->data, "worth"))
                : std::int64_t(eng::json::getInt64(entry->data, "day"));
  }
  return outcome;
}

// Decides the fate of entries whose answer never came. Within each kind it first finds a starting
// mark for each building, then goes through the entries in order, closing each and paying those
// the save proves.
void SettleGuestHelp(const std::string& friendKey, const std::string& friendUid, const json::value& save) {
  bool paid = false;
  for (const char* kind : {kKickKind, kTributeKind}) {
    std::vector<ExchangeJournal::Entry> entries = ExchangeJournal::Awaiting(kind);
    // Keeps an entry if the friend key or a non-empty friend uid matches; those of other friends
    // stay open in the journal. Without the empty test, entries stored with no uid would match a
    // friend who has none.
    std::erase_if(entries, [&](const ExchangeJournal::Entry& e) {
      return eng::json::getString(e.data, "friend") != friendKey &&
             (friendUid.empty() || eng::json::getString(e.data, "friendUid") != friendUid);
    });
    // Kicks at one building, each counted on top of the ones before it.
    std::map<std::string, int> base;
    // The lowest before wins, as kicks sent while others were unanswered recorded the same mark.
    // Two kicks with before 2 and worth 1 start from 2: a save showing 3 proves the first and
    // raises the base to 3, so the second needs 4 and is forgotten; a save showing 4 proves both.
    for (const auto& e : entries) {
      const std::string at = eng::json::getString(e.data, "scene") + "/" + eng::json::getString(e.data, "id");
      const int before = eng::json::getInt(e.data, "before");
      base[at] = base.contains(at) ? std::min(base[at], before) : before;
    }
    for (const auto& e : entries) {
      // Closed before the check, so an entry is judged once whatever the result and a later visit
      // cannot pay it again.
      ExchangeJournal::Close(e.kind, e.key);
      const std::string at = eng::json::getString(e.data, "scene") + "/" + eng::json::getString(e.data, "id");
      const int mark = GuestMark(FriendRecordIn(save, eng::json::getString(e.data, "scene"), eng::json::getString(e.data, "id")), kind);
      const bool kick = std::string(kind) == kKickKind;
      // A tribute counts when the saved day has reached the day noted at sending. A noted day of 0
      // means there was no clock, and without the test for it a missing mark, also 0, would pass
      // as proof.
      const bool counted = kick ? mark >= base[at] + eng::json::getInt(e.data, "worth")
                                : mark >= eng::json::getInt64(e.data, "day") && eng::json::getInt64(e.data, "day") > 0;
      if (!counted) {
        eng::log::info(std::string(kind) + " " + e.key + ": the friend's save does not show it; it is forgotten");
        continue;
      }
      if (kick) base[at] += eng::json::getInt(e.data, "worth");
      eng::log::info(std::string(kind) + " " + e.key + ": the friend's save shows it though its answer never came; it is paid now");
      PayGuestHelp(e.data, kind);
      paid = true;
    }
  }
  if (paid) ExchangeJournal::KeepApplied();
}

}  // namespace guest_help

// ---- The option ----

void KnockItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("titleLabel", titleLabel);
  v.Field("inStockLabel", inStockLabel);
  v.Field("needGemsLabel", needGemsLabel);
  v.Field("exchangeButtonLabel", exchangeButtonLabel);
  v.Field("gamePriceContainer", gamePriceContainer);
  v.Field("exchangeButton", exchangeButton);
  v.Field("itemSprite", itemSprite);
}

void KnockItem::Awake() { BindClick(exchangeButton.get(), [this] { Exchange(); }); }

void KnockItem::Initialization(int sid_, int exchangeCount, const std::string& treasure_, bool inGems_) {
  sid = sid_;
  count = exchangeCount;
  treasure = treasure_;
  inGems = inGems_;
  const std::string id = std::to_string(sid);
  data = StorageEntry(id);
  ShowItemPicture(itemSprite, id, kPictureSide, kPictureSide);
  production_ui::SetText(titleLabel, Text(data ? eng::json::getString(*data, "title") : std::string()));
  production_ui::SetText(exchangeButtonLabel, Text(kButtonKey));
  guest_help::SetButtonLook(exchangeButton.get(), exchangeButtonLabel, true);
  if (inGems) {
    // From here on count is the gems to pay, not the number of items: 3 items at a first price of
    // 5 give 15. ExchangeWebRequest checks this figure and the reply handler takes it.
    count = exchangeCount * FirstPrice(data);
    production_ui::SetShown(gamePriceContainer.get(), true);
    production_ui::SetShown(inStockLabel, false);
    production_ui::SetText(needGemsLabel, std::to_string(count));
    return;
  }
  production_ui::SetShown(gamePriceContainer.get(), false);
  const Stock* stock = Stock::instance();
  const int held = stock ? stock->GetMaterialCount(sid) : 0;
  production_ui::SetShown(inStockLabel, true);
  production_ui::SetText(inStockLabel, Text(kInStockKey) + " " + std::to_string(held));
  if (held <= 0) guest_help::SetButtonLook(exchangeButton.get(), exchangeButtonLabel, false);
}

void KnockItem::OnPress() {
  ToolTipManager* tips = ToolTipManager::instance();
  if (!tips) return;
  tips->setShowTime(kTipSeconds);
  eng::GameObject* item = gameObject();
  eng::GameObject* area = item->parent() ? item->parent()->parent() : nullptr;
  tips->ShowToolTipBySidAutoDescription(area, item, std::to_string(sid), {20, 30}, {1, 1});
}

void KnockItem::Exchange() { ExchangeWebRequest({}); }

void KnockItem::ExchangeWebRequest(NamedArgs h) {
  const Stock* stock = Stock::instance();
  if (inGems && !(stock && stock->CheckMaterial(guest_help::kGemsSid, count))) {
    production_ui::OpenBank("Gems");
    return;
  }
  if (!inGems && !(stock && stock->CheckMaterial(sid, count))) {
    WindowManager* wm = WindowManager::instance();
    if (SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr) {
      simple->gameObject()->SetActive(true);
      simple->Initialization(Text(kShortTitleKey), Text(kShortMessageKey), "", false, "");
    }
    return;
  }
  Unit* building = production_ui::PickedUnit();
  if (!building) {
    eng::log::warning("KnockItem: no building is picked; the kick is not sent");
    return;
  }
  h["unit"] = eng::Handle<Unit>(building);
  const UserController* uc = UserController::instance();
  const Replace* rep = building->replace();
  request = RequestFields{};
  request.Add("ctr", building->type);
  request.Add("act", "kick");
  request.Add("uID", uc ? uc->friendUId : std::string());
  request.Add("wID", eng::SceneManager::ActiveSceneName());
  request.Add("sID", building->sid);
  request.Add("id", rep ? std::to_string(rep->id) : std::string());
  request.Add("guest", uc ? uc->userID : std::string());
  request.Add("mID", std::to_string(sid));
  // The journal notes what is really paid, gems or the material, while the message's mID is the
  // row's material in both modes. The worth of 1 is the rise expected in the guest's mark if the
  // kick counts.
  h["exchange"] = guest_help::OpenGuestHelp(guest_help::kKickKind, *building, inGems ? guest_help::kGemsSid : sid, count,
                                            1);
  guest_help::SendGuestMessage(*this, request, "ExchangeWebRequestCoro", std::move(h),
                               [this](const std::string& reply, const NamedArgs& hash) {
                                 ExchangeDataPost_RequestComplete(reply, hash);
                               });
}

void KnockItem::ExchangeDataPost_RequestComplete(const std::string& reply, const NamedArgs& h) {
  // A kick the server did not count costs nothing; the wait window stays until it is cancelled.
  if (auto it = h.find("exchange"); it != h.end())
    if (const std::string* key = std::any_cast<std::string>(&it->second))
      guest_help::GuestHelpAnswered(guest_help::kKickKind, *key, reply);
  std::optional<guest_help::GuestReply> accepted = guest_help::ValidReply(reply, true, "kick");
  Unit* building = UnitIn<Unit>(h);
  if (!accepted) return;
  Stock* stock = Stock::instance();
  if (inGems) {
    if (stock) stock->Take(guest_help::kGemsSid, count);
    if (StatisticsCollector* stats = StatisticsCollector::instance())
      stats->AddToStat(StatisticType::Action, count, {building ? building->type : std::string(), "kick", "5"}, 1, true);
  } else if (stock) {
    stock->Take(sid, count);
  }
  if (building) {
    // The server's total replaces the local figure instead of adding to it, so the building
    // matches the reply even if its own figure was behind. It is held to the int maximum before
    // the cast.
    const std::int64_t kicks = server_messages::Amount(eng::json::find(accepted->data, "kicks")).value_or(0);
    building->capacity = static_cast<int>(std::min<std::int64_t>(kicks, std::numeric_limits<int>::max()));
    const json::value* entry = building->StorageEntry();
    // With unitLevel 3 and openProductLevel 1 the index is 2: floors look up 2 in tower, other
    // buildings look up 1 in req under form. If no entry is found, need stays null and the
    // notification is left as it is.
    const int index = building->unitLevel - building->openProductLevel;
    const json::value* need = nullptr;
    if (entry && building->type == "floors")
      need = LevelEntry(eng::json::find(*entry, "tower"), index);
    else if (const json::value* form = entry ? eng::json::find(*entry, "form") : nullptr)
      need = LevelEntry(eng::json::find(*form, "req"), index - 1);
    if (need && building->capacity >= eng::json::getInt(*need, "c")) building->HideNotification();
  } else {
    eng::log::warning("KnockItem: the kicked building is gone; its reward is granted without it");
  }
  guest_help::GrantAtBuilding(building, accepted->reward);
}

// ---- The window ----

void KnockWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("knockItem", knockItem);
  v.Field("titleLabel", titleLabel);
  v.Field("scrollView", scrollView);
  v.Field("closeButton", closeButton);
}

void KnockWindow::Awake() {
  BindClick(closeButton.get(), [this] { CloseWindow(); });
  // Taken before any layout has moved the view, because LayOut computes each position from this
  // home x.
  if (eng::GameObject* sv = scrollView.get()) scrollHome_ = sv->localPosition().x;
  if (eng::GameObject* t = knockItem.get()) t->SetActive(false);
}

void KnockWindow::Initialization(const std::string& sid, int level) {
  unitSid = static_cast<int>(eng::json::parseInt64(sid).value_or(0));
  unitLevel = level;
  Unit* building = production_ui::PickedUnit();
  focused = false;
  // MoveToUnit is called only when exactly one window is open, and focused records it so that
  // OnHidden calls MoveFromUnit just for a move made here.
  if (building && OpenWindowCount() == 1) {
    building->MoveToUnit();
    focused = true;
  }
  production_ui::SetText(titleLabel, building ? Text(building->unitName) : std::string());
  const json::value* entry = StorageEntry(sid);
  const json::value* options = nullptr;
  if (entry && building && building->type == "floors") {
    options = eng::json::find(*entry, "kicks");
  } else if (const json::value* form = entry ? eng::json::find(*entry, "form") : nullptr) {
    options = LevelEntry(eng::json::find(*form, "kicks"), level);
  }
  const json::object* set = options ? options->if_object() : nullptr;
  if (!set) eng::log::warning("KnockWindow: item " + sid + " has no kick options here; the window stays empty");
  int made = 0;
  eng::GameObject* source = knockItem.get();
  eng::GameObject* parent = grid ? grid.get() : gameObject();
  if (set && source)
    for (const auto& [key, option] : *set) {
      // Here the option's key is itself the material's sid, so a key that is not a number is
      // skipped with a warning.
      const std::optional<std::int64_t> material = eng::json::parseInt64(key);
      if (!material || !option.is_object()) {
        eng::log::warning("KnockWindow: the kick option '" + eng::log::cut(std::string(key)) + "' of " + sid + " is not an option");
        continue;
      }
      eng::GameObject* go = eng::Instantiate(source, parent);
      go->SetActive(true);
      objectsToClear.push_back(go);
      if (auto* item = go->GetComponent<KnockItem>())
        item->Initialization(static_cast<int>(*material), OptionCount(option, "c", "KnockWindow"),
                             eng::json::getString(option, "b"), eng::json::getString(option, "t") == "2");
      ++made;
    }
  // Stops a layout still waiting for its frame to end, so that filling the window again does not
  // leave an older one running with an outdated row count.
  StopCoroutine("LayOut");
  StartCoroutine(LayOut(made), "LayOut");
}

eng::Routine KnockWindow::LayOut(int options) {
  scrolls_ = options > kOptionsWithoutScroll;
  eng::GameObject* g = grid.get();
  eng::ui::Grid* layout = g ? g->GetComponent<eng::ui::Grid>() : nullptr;
  eng::ui::ScrollView* view = scrollView ? scrollView->GetComponent<eng::ui::ScrollView>() : nullptr;
  // The row starts at the view's left edge; a row that fits is centred by moving the whole view.
  if (eng::GameObject* sv = scrollView.get(); sv && layout) {
    const int shown = std::min(options, kOptionsWithoutScroll);
    eng::Vec3 at = sv->localPosition();
    // Each option missing from a full row shifts the view by half a cell: two fewer than
    // kOptionsWithoutScroll means one cell width. Starting from scrollHome_ rather than the
    // current x keeps repeated fills from adding up.
    at.x = scrollHome_ + layout->cellWidth * static_cast<float>(kOptionsWithoutScroll - shown) / 2;
    sv->setLocalPosition(at);
  }
  // Placed twice, with the end of a frame between, so that the positions are worked out again once
  // the frame in which the rows were created is over.
  for (int pass = 0; pass < 2; ++pass) {
    if (layout) layout->Reposition();
    if (view) view->ResetPosition();
    if (pass == 0) co_await eng::EndOfFrame();
  }
  if (view) view->SetEnabled(scrolls_);
}

void KnockWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  AddToOpenWindows();
}

void KnockWindow::OnHidden() {
  Window::OnHidden();
  ClearObjects();
  // This window calls RemoveFromOpenWindows only at the end of this method, so a count of 1 here
  // can still be this window itself.
  if (focused && OpenWindowCount() <= 1)
    if (Unit* building = production_ui::PickedUnit()) building->MoveFromUnit();
  focused = false;
  RemoveFromOpenWindows();
}

}  // namespace sky
