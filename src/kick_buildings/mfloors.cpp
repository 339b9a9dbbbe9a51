/*
 * Restores a tower from its save, routes taps on it, sends the owner's kicks and pays out grown
 * levels. A kick runs from MakeKickMyself through the server to OnKickAnswered, which takes the
 * price, stores the new count and gives the bonus. A journal entry is opened before the request
 * and struck off by the answer; if no answer came, SettleOwnKicks decides at a read-back whether
 * the kick counted. GetReward is the separate step that raises unitLevel, and the view, the taps
 * and the construction cycle follow that level. Start must run first, because it derives maxLevel
 * from the configuration.
 */
#include "kick_buildings/mfloors.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <map>
#include <random>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/random.h"
#include "core/request_managers.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "kick_buildings/kick_tower_parts.h"
#include "trade/exchange_journal.h"
#include "kick_buildings/kick_bonus.h"
#include "kick_buildings/mfloors_friend_window.h"
#include "kick_buildings/mfloors_window.h"
#include "periphery/statistics_collector.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "periphery/login_notice_window.h"
#include "social/social_networking.h"
#include "stock/bonus_item.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "trade/server_messages.h"
#include "ui/cloud.h"
#include "ui/hold_window.h"
#include "ui/hud_text.h"
#include "ui/simple_args.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/wait_to_load_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky {

namespace json = boost::json;

namespace {

void CloseWait() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

void Report(const std::string& controller, const std::string& event, const std::string& target) {
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(controller, event, target, 0.5);
}

}  // namespace

void MFloors::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("stages", stages);
  v.Field("animator", animator);
}

int MFloors::LevelCount() const {
  const json::value* entry = StorageEntry();
  return PerLevelCount(entry ? eng::json::find(*entry, "tower") : nullptr);
}

int MFloors::NeedKicks(int f) const {
  const json::value* entry = StorageEntry();
  const json::value* level = LevelEntry(entry ? eng::json::find(*entry, "tower") : nullptr, f);
  return level ? eng::json::getInt(*level, "c") : 0;
}

// The leading ::sky:: picks the free function; the plain name would find this member, which takes
// no argument, and would not compile.
json::value* MFloors::OwnServerEntry() const { return ::sky::OwnServerEntry(*this); }

std::optional<int> MFloors::ServerKicks() const { return ServerKickCount(*this, "MFloors " + sid); }

// ---- Restore ----

void MFloors::Start() {
  // A second run would add another formulaId and subscribe again, overwriting the tokens OnDestroy
  // needs to remove the first subscriptions.
  if (started_) return;
  started_ = true;
  // 1. and 2.
  formulaId.push_back("");
  attachedFurry.clear();
  // Each whole-number key overwrites maxLevel, so the last one in the object's order stays: keys
  // 1, 2, 3 give 3, and a missing "tower" leaves 0.
  maxLevel = 0;
  if (const json::value* entry = StorageEntry())
    if (const json::value* tower = eng::json::find(*entry, "tower"); tower && tower->is_object())
      for (const auto& level : tower->as_object())
        if (std::optional<std::int64_t> key = eng::json::parseInt64(level.key())) maxLevel = static_cast<int>(*key);
  // A mismatch is only logged, because SetView clamps its index to the pictures there are.
  if (static_cast<int>(stages.size()) != maxLevel + 1)
    eng::log::error("MFloors " + sid + ": " + std::to_string(stages.size()) + " stage pictures for " +
                    std::to_string(maxLevel + 1) + " levels");
  // 3.
  Replace* rep = replace();
  // A tower marked fromShop skips the whole restore: its level, upgrade and capacity stay as they
  // are and no cycle is started here.
  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    upgrade = initializationData.upgrade;
    capacity = initializationData.capacity;
    // A record from another configuration must not read past "tower".
    if (unitLevel < 0 || unitLevel > maxLevel + 1) {
      // With maxLevel 5, a saved level of 9 becomes 6, the complete state, and -2 becomes 0.
      const int clamped = std::clamp(unitLevel, 0, maxLevel + 1);
      eng::log::warning("MFloors " + sid + ": saved level " + std::to_string(unitLevel) + " is outside 0 to " +
                        std::to_string(maxLevel + 1) + "; " + std::to_string(clamped) + " is taken");
      unitLevel = clamped;
    }
    if (FriendWorld()) {
      // Levels past the last collecting one are measured against that one's count: with maxLevel
      // 5, levels 5 and 6 both look at entry 4.
      const int c = NeedKicks(std::min(unitLevel, maxLevel - 1));
      if (std::optional<int> server = ServerKicks()) capacity = *server;
      if (capacity < c) CreateNotification("floors", "", false);
    } else {
      Go(upgrade, crafted, "0");
    }
  }
  // Only the owner's tower has kicks of its own to settle. The callback holds this, so OnDestroy
  // has to stop it through the token.
  if (!FriendWorld())
    readBackToken_ = OnEachReadBack([this] {
      SettleBoost(*this);
      SettleOwnKicks();
    });
  // 4. to 6.
  if (!animator) animator = GetComponent<eng::Animator>();
  if (eng::Animator* a = animator.get()) a->keepStateOnDisable = true;
  // Needs maxLevel, the clamped unitLevel and the animator, so it comes after all three are set.
  SetView(unitLevel);
  ReadNameAndType();
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void MFloors::OnDestroy() {
  // Both callbacks registered in Start hold this and must go before the tower does. A token of 0
  // means that Start never subscribed.
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  StopReadBacks(readBackToken_);
  Unit::OnDestroy();
}

void MFloors::SetView(int level) {
  if (level > maxLevel)
    HideNotification();
  else
    CreateNotification("mFloors", "", false);
  // The animator is given the unitLevel field, not the LEVEL argument, so the field has to be up
  // to date before the call.
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", unitLevel);
  if (stages.empty()) return;
  // Past the last picture (a complete tower, or fewer pictures than levels) the last one shows.
  const int index = std::clamp(level > maxLevel ? level - 1 : level, 0, static_cast<int>(stages.size()) - 1);
  // With maxLevel 5 and six pictures, level 6 shows index 5; with only three pictures, level 4
  // shows index 2.
  if (SpriteRenderer* s = sprite()) s->sprite = stages[static_cast<std::size_t>(index)];
}

// ---- The construction cycle ----

void MFloors::Go(int upgrade_, int crafted_, const std::string& fId) {
  // A visitor never starts or resumes the cycle of a friend's tower.
  if (FriendWorld()) return;
  cycle.Go(upgrade_, crafted_, fId);
}

void MFloors::Construct() { cycle.Construct(); }

void MFloors::EndCycle() { cycle.EndCycle(); }

void MFloors::RefreshTime() { cycle.RefreshTime(); }

void MFloors::Collect(bool isConstruct) {
  // The view is redrawn first because GetReward may just have raised unitLevel. The record goes
  // out only for a construction, after the cycle has taken its own step.
  SetView(unitLevel);
  cycle.Collect(isConstruct);
  if (isConstruct) PushRecord();
}

void MFloors::AfterPurchase() {
  Unit::AfterPurchase();
  PushRecord();
}

void MFloors::PushRecord() { PushTowerRecord(*this); }

// ---- Taps ----

void MFloors::Clicked() {
  if (TapAsGuestOrOnLevel(*this)) return;
  // Level maxLevel still takes the ordinary tap, since the final treasure waits there; only
  // maxLevel + 1 gets the completion dialog below.
  if (unitLevel < maxLevel + 1) {
    Unit::Clicked();
    return;
  }
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr;
  if (!simple) return;
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  simple->gameObject()->SetActive(true);
  simple->Initialization(window_services::Text(kCompleteTitleKey), window_services::Text(kCompleteMessageKey), sid,
                         false, "");
}

void MFloors::OnHelp(const OnHelpParameter* param) {
  Unit::OnHelp(param);
  Clicked();
}

void MFloors::OpenWindow() {
  // Checked at the tap, before the wait for the read-back. A wait left from an earlier tap is
  // stopped, so that quick taps do not open the window several times.
  if (!window_services::NoWindowOpen()) return;
  StopCoroutine("OpenChecked");
  StartCoroutine(server_messages::OpenAfterReadBack([this] { OpenTowerWindow(); }), "OpenChecked");
}

// Works on the unit picked when the read-back ends, which may no longer be the tower that was
// tapped. The hand-over takes one step, as the picked tower then finds itself. The wait matters
// because the choice between window and login notice rests on the server's entry.
void MFloors::OpenTowerWindow() {
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  MFloors* tower = picked ? picked->GetComponentInChildren<MFloors>() : nullptr;
  if (!tower) return;
  if (tower != this) {
    tower->OpenTowerWindow();
    return;
  }
  if (OwnServerEntry()) {
    MFloorsWindow* w = ShowUnitWindow<MFloorsWindow>(kWindowName);
    if (!w) {
      eng::log::warning("MFloors: the scene has no material tower window");
      return;
    }
    w->Initialization(sid);
    return;
  }
  // The server does not know the tower yet: a logged-out owner is asked to log in.
  SocialNetworking* sn = SocialNetworking::instance();
  // A logged-in owner whose tower has no server entry gets neither window nor notice.
  if (sn && sn->IsLoggedToFB()) return;
  WindowManager* wm = WindowManager::instance();
  if (LoginNoticeWindow* notice = wm ? wm->loginNoticeWindow() : nullptr) {
    notice->gameObject()->SetActive(true);
    notice->Initialization(false, false);
  }
}

void MFloors::GuestClicked() {
  // The larger count wins, so a kick already counted here is not lost to an older server entry.
  // With 28 here, 31 on the server and 30 needed, the level is filled and the dialog opens instead
  // of the kick window.
  capacity = std::max(capacity, ServerKicks().value_or(0));
  if (unitLevel < maxLevel && capacity < NeedKicks(unitLevel)) {
    WindowManager* wm = WindowManager::instance();
    MFloorsFriendWindow* guest = wm ? wm->GetTyped<MFloorsFriendWindow>(kFriendWindowName) : nullptr;
    if (!guest) {
      eng::log::warning("MFloors: the scene has no guest kick window");
      return;
    }
    if (App* app = App::instance()) {
      // The guest window and its options work on the picked unit and are not handed one, so this
      // tower must be picked before the window is filled.
      app->pickedUnit = gameObject();
      app->EnableDisableCamera(true);
    }
    ShowUnitWindow<MFloorsFriendWindow>(kFriendWindowName);
    // The level is passed as 0 because the window reads the options of an "mfloors" unit from
    // "kicks", which is not split by level.
    guest->Initialization(static_cast<int>(eng::json::parseInt64(sid).value_or(0)), 0);
    return;
  }
  createFilledWindow();
}

void MFloors::createFilledWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  const eng::HandlerKey key{this, "HoldWindow_CloseSimpleEvent"};
  // The dialog may close after the tower is gone: the handler holds only its own key.
  CloseDelegate del{key, [key](eng::GameObject*, const SimpleArgs&) { HoldWindow::CloseSimpleEvent().Remove(key); }};
  wm->CreateHoldWindow(window_services::Text(kFilledTitleKey), window_services::Text(kFilledMessageKey), del, sid);
}

void MFloors::HoldWindow_CloseSimpleEvent(eng::GameObject*, const SimpleArgs&) {
  HoldWindow::CloseSimpleEvent().Remove(eng::HandlerKey{this, "HoldWindow_CloseSimpleEvent"});
}

// ---- The owner's kick ----

void MFloors::MakeKickMyself(int MID, int count, bool gems) {
  // OnKickAnswered pays from these three fields, so they describe one kick at a time.
  MId = MID;
  fromStockCount = count;
  byGems = gems;
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(true);
  // Each kick is an exchange of its own: two kicks count twice.
  const std::string key = ExchangeKey(*this) + "/" + std::to_string(Now()) + "." + std::to_string(++kickSerial_);
  const json::value* entry = StorageEntry();
  const json::value* worth = entry ? eng::json::path(*entry, {"mkicks", std::to_string(MID), "k"}) : nullptr;
  // Opened before the request leaves, so that a lost answer still leaves a trace. The count before
  // the kick and the kick's worth are what SettleOwnKicks later compares with the server's count.
  ExchangeJournal::Open("mfloors/mkick", key,
                        {{"mID", MID}, {"count", count}, {"gems", gems}, {"before", capacity},
                         {"worth", worth ? eng::json::asInt(*worth) : 0}});
  DefaultRequestBuilder::Instance().CreateRequest(type, "mkick", this, DefaultItemRequestData(std::to_string(MId)),
                                                  [this, key](Networking::Managers::RequestData& r) {
                                                    OnKickAnswered(key, r.RequestResult ? r.RequestResult->resultString()
                                                                                        : std::string("ERROR"));
                                                  });
}

void MFloors::OnComplete(Networking::Managers::RequestData& requestData) {
  // The empty key says that no journal entry belongs to this answer; everything else is handled as
  // for a keyed kick.
  OnKickAnswered("", requestData.RequestResult ? requestData.RequestResult->resultString() : "ERROR");
}

// For gems the cost is the material's configured gem price and COUNT plays no part; otherwise
// COUNT pieces of the material are taken. Both ways report the same two quest actions, so a kick
// settled late still counts for quests.
void MFloors::PayOwnKick(int mId, int count, bool gems) {
  Stock* stock = Stock::instance();
  if (gems) {
    const json::value* storage = App::GetJsonData("storage");
    const json::value* price = storage ? eng::json::path(*storage, {std::to_string(mId), "price", "5"}) : nullptr;
    const int paid = price ? eng::json::asInt(*price) : 0;
    if (stock) stock->Take(kGemsSid, paid);
    if (StatisticsCollector* stats = StatisticsCollector::instance())
      stats->AddToStat(StatisticType::Action, paid, {type, "kick", "5"}, 1, true);
  } else if (stock) {
    stock->Take(mId, count);
  }
  Report("mfloors", "mkick", std::to_string(mId));
  Report("mfloors", "grow", sid);
}

void MFloors::OnKickAnswered(const std::string& key, const std::string& reply) {
  CloseWait();
  // The kick is paid only once the server counted it: a refused kick costs nothing, and one whose
  // answer never came waits for the read-back.
  const ReplyOutcome outcome = OutcomeOf(reply);
  std::optional<json::value> doc = server_messages::Accepted(reply, "mfloors mkick");
  const json::value* kicks = doc ? eng::json::path(*doc, {"data", "kicks"}) : nullptr;
  const std::optional<std::int64_t> count = server_messages::Amount(kicks);
  // The entry stays open here, which is what lets SettleOwnKicks find the kick later. Accepted and
  // refused kicks are both struck off below.
  if (outcome == ReplyOutcome::Unknown) return;
  if (!key.empty()) ExchangeJournal::Close("mfloors/mkick", key);
  // The count must be a JSON number: a string of digits pays nothing. Testing count first also
  // keeps a missing "kicks" from being dereferenced.
  if (!count || !kicks->is_number()) {
    if (doc) eng::log::warning("MFloors " + sid + ": the kick's reply has no kick count; nothing is paid");
    return;
  }
  PayOwnKick(MId, fromStockCount, byGems);
  // The reply carries the running total, so it replaces capacity: a reply of 42 sets 42, whatever
  // stood there. Larger totals are cut to what an int holds.
  AddMyKicks(static_cast<int>(std::min<std::int64_t>(*count, INT32_MAX)));
  std::optional<std::vector<std::pair<int, int>>> table =
      ReadKickBonus(eng::json::path(*doc, {"data", "bonus"}), "MFloors " + sid + " kick");
  // An unreadable bonus table costs the player only the bonus; the kick has been paid and counted
  // above.
  if (table) GenerateReward(*table);
  if (!key.empty()) ExchangeJournal::KeepApplied();
}

void MFloors::SettleOwnKicks() {
  const std::string mine = ExchangeKey(*this) + "/";
  std::vector<ExchangeJournal::Entry> kicks = ExchangeJournal::Awaiting("mfloors/mkick");
  // Keeps the entries whose key begins with this tower's prefix. The closing slash stops a longer
  // key from matching, as 123 would match 12.
  std::erase_if(kicks, [&](const ExchangeJournal::Entry& e) { return e.key.rfind(mine, 0) != 0; });
  if (kicks.empty()) return;
  const int counted = ServerKicks().value_or(0);
  // The kicks in the order sent, each counted on top of the ones before it.
  int base = eng::json::getInt(kicks.front().data, "before");
  // The lowest count noted before any of these kicks is the start of the sum, whichever entry
  // carries it.
  for (const auto& e : kicks) base = std::min(base, eng::json::getInt(e.data, "before"));
  bool paid = false;
  for (const auto& e : kicks) {
    // Struck off whether the kick is paid or forgotten, so the next read-back cannot settle it
    // again.
    ExchangeJournal::Close(e.kind, e.key);
    const int worth = eng::json::getInt(e.data, "worth");
    // With base 10 and 12 counted, a kick worth 5 needs 15 and is forgotten, leaving base at 10; a
    // following one worth 2 needs 12 and is paid. A worth below 1 is refused because the count
    // could never tell such a kick from none.
    if (worth < 1 || counted < base + worth) {
      eng::log::info("MFloors " + sid + ": a kick whose answer never came is not among the server's " +
                     std::to_string(counted) + " kicks; it is forgotten");
      continue;
    }
    base += worth;
    eng::log::info("MFloors " + sid + ": the server counted a kick whose answer never came; it is paid now, without its bonus");
    const json::value* gems = eng::json::find(e.data, "gems");
    PayOwnKick(eng::json::getInt(e.data, "mID"), eng::json::getInt(e.data, "count"), gems && gems->is_bool() && gems->as_bool());
    paid = true;
  }
  // The local count may be ahead of the profile just read, so it is never lowered here.
  AddMyKicks(std::max(capacity, counted));
  if (paid) ExchangeJournal::KeepApplied();
}

void MFloors::AddMyKicks(int kicks) {
  // KICKS is the new total, not an amount to add.
  capacity = kicks;
  WindowManager* wm = WindowManager::instance();
  if (MFloorsWindow* w = wm ? wm->GetTyped<MFloorsWindow>(kWindowName) : nullptr) w->UpdateProgressBarView(capacity);
}

int MFloors::Draw(int lo, int hi) const {
  if (random) return random(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(Rng());
}

void MFloors::GenerateReward(const std::vector<std::pair<int, int>>& sidsAndCounts) {
  lastFlyOut_.clear();
  // Start and step are drawn once for the whole table, while the height is drawn anew for each
  // entry.
  const int a = Draw(-100, -51);
  const int b = Draw(130, 249);
  eng::Vec3 p{static_cast<float>(a), 0, 0};
  TopPanel* top = TopPanel::instance();
  eng::GameObject* panel = top ? top->gameObject() : nullptr;
  Stock* stock = Stock::instance();
  int i = 0;
  for (const auto& [item, count] : sidsAndCounts) {
    // The stock is filled regardless of the display: without a top panel the item still arrives,
    // just without its text.
    if (stock) stock->Add(item, count, false);
    // The step grows with the index: from -60 with a step of 130, the entries end at -60, 70 and
    // 330.
    p.x += static_cast<float>(b * i);
    p.y = static_cast<float>(Draw(120, 179));
    lastFlyOut_.push_back(p);
    if (CollectedItem* icon = CollectedItem::Create(item, panel)) {
      icon->sid = item;
      icon->achievement = true;
      icon->gameObject()->setLocalScale({1.2f, 1.2f, 1.2f});
      icon->StartCoroutine(icon->boom(true, p, 1.5f, 0), "boom");
    }
    if (panel)
      StartCoroutine(HUDText::PutTextOnGUIFlyUp("+" + std::to_string(count), eng::Handle<eng::GameObject>(panel),
                                                panel->position(), 0.5f * static_cast<float>(i)));
    ++i;
  }
}

// ---- Paying a level ----

void MFloors::GetReward() {
  const int t = LevelCount();
  // Leaves before anything is saved or raised, so a complete tower never goes past maxLevel + 1.
  if (unitLevel > maxLevel) {
    eng::log::warning("MFloors " + sid + ": level " + std::to_string(unitLevel) + " has nothing left to pay");
    return;
  }
  SaveUnit();
  const json::value* entry = StorageEntry();
  // With three entries in "tower", levels 0 to 2 pay their own "t" and level 3 pays the final
  // "treasure".
  if (unitLevel < t) {
    const json::value* level = LevelEntry(entry ? eng::json::find(*entry, "tower") : nullptr, unitLevel);
    treasure = level ? eng::json::getString(*level, "t") : std::string();
  } else {
    treasure = entry ? eng::json::getString(*entry, "treasure") : std::string();
  }
  // Raised only after the treasure was chosen by the old level; the bubble, the view and the cycle
  // below work with the new one.
  ++unitLevel;
  Report("mfloors", "reward", sid);
  Treasures* treasures = Treasures::instance();
  std::map<int, int> roll =
      treasures ? treasures->Generate(treasure, false).value_or(std::map<int, int>{}) : std::map<int, int>{};
  BonusItem* bonus = PutLevelBubble(*this, roll);
  // The friends listed were the kickers of the level just grown.
  ClearServerGuests(*this);
  // The picture of the last item rolled; an empty roll shows none.
  SpriteRenderer* look = bonus ? bonus->gameObject()->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
  if (roll.empty()) {
    eng::log::info("MFloors " + sid + ": treasure \"" + treasure + "\" paid nothing");
    if (look) look->sprite.clear();
  } else if (look) {
    // The map is sorted by item id, so this is the highest id, not the item drawn last.
    const int last = roll.rbegin()->first;
    const json::value* storage = App::GetJsonData("storage");
    const json::value* item = storage ? eng::json::find(*storage, std::to_string(last)) : nullptr;
    const std::string collection = item ? eng::json::getString(*item, "collection") : std::string();
    MaterialSpriteManager* m = MaterialSpriteManager::instance();
    const SpriteAsset* picture =
        m ? (collection.empty() ? m->GetSprite(std::to_string(last)) : m->GetSpriteByNameFull(collection)) : nullptr;
    // Without a sprite asset, the name that was looked up is used as the sprite's name.
    look->sprite = picture ? picture->WorldName() : (collection.empty() ? std::to_string(last) : collection);
  }
  // The bubble is pressed by code, so the player need not tap it. Without a bubble, Collect(false)
  // still updates the view and the cycle for the raised level.
  if (bonus)
    bonus->MouseUp();
  else
    Collect(false);
}

}  // namespace sky
