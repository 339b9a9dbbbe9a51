/*
 * Decides which timed offers run for this player, from the configuration, the clock and one
 * archive of records per section. LoadActions copies the saved records and starts a routine that
 * waits for the server's list, reads the copies into the archives and makes the first evaluation.
 * UpdatePromo takes the entries of a section through a fixed row of checks; the archives and the
 * current offers share the same record objects. Evaluating and saving both wait for loaded_, which
 * LoadPromo sets. An offer picked during an evaluation is opened later through its icon in the top
 * panel.
 */
#include "offers/sales_manager.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>

#include "core/actions_from_server.h"
#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "offers/ads_windows.h"
#include "offers/bank_windows.h"
#include "offers/offer_windows.h"
#include "offers/reward_controller.h"
#include "periphery/statistics_collector.h"
#include "periphery/update_news_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "ui/hud_strip_items.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "world/world_manager.h"

namespace sky {

namespace {

namespace json = boost::json;

// An integer given as a number or as a text of digits.
std::optional<std::int64_t> offerInt(const json::value& v) {
  if (v.is_int64()) return v.as_int64();
  // A value beyond the signed range would turn negative in the cast, so it is held at INT64_MAX
  // first.
  if (v.is_uint64()) return static_cast<std::int64_t>(std::min<std::uint64_t>(v.as_uint64(), INT64_MAX));
  // The fraction is cut off: 3.9 becomes 3.
  if (v.is_double()) return static_cast<std::int64_t>(v.as_double());
  if (v.is_string()) return eng::json::parseInt64(std::string_view(v.as_string()));
  return std::nullopt;
}

// Lets "False" and "FALSE" match a test for "false". The unsigned char parameter matters, because
// std::tolower is undefined for negative values.
std::string lowerText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// "unlock"."quest" / "level": -1 when "" (or absent); none when it is no integer.
std::optional<std::int64_t> unlockValue(const json::value& entry, std::string_view key) {
  // -1 means "no condition", while none makes the checks of UpdatePromo fail: "" gives -1, "12"
  // gives 12, and a word gives none.
  const json::value* v = eng::json::path(entry, {"unlock", key});
  if (!v || v->is_null()) return -1;
  if (v->is_string() && v->as_string().empty()) return -1;
  return offerInt(*v);
}

// An absent, null or unreadable order counts as 0, the value lastOpenOrder starts from, so such an
// offer can still be picked while no higher order has come before it.
int saleOrderOf(const json::value& entry) {
  const json::value* v = eng::json::find(entry, "order");
  if (!v || v->is_null()) return 0;
  return static_cast<int>(offerInt(*v).value_or(0));
}

// Without a clock the time is 0, so UpdatePromo takes an entry with a positive "time" as not yet
// started.
std::int64_t nowSeconds() {
  const UnixTime* clock = UnixTime::instance();
  return clock ? clock->GetNowTime() : 0;
}

// Returns a shared owner and not a pointer into the archive, so the record stays alive for the
// caller even when drop() takes it out of the archive.
std::shared_ptr<SalesItem> recordOf(const SalesRecords& archive, std::string_view id) {
  const std::shared_ptr<SalesItem>* r = archive.Find(id);
  return r ? *r : nullptr;
}

}  // namespace

SalesManager* SalesManager::instance() { return eng::SceneInstance<SalesManager>::GetOrCreate("SalesManager"); }

SalesManager::OfferClass SalesManager::ClassOf(std::string_view code) {
  if (code == "0" || code == "2") return OfferClass::PerPlayer;
  if (code == "1" || code == "6") return OfferClass::Unique;
  if (code == "10" || code == "11" || code == "12") return OfferClass::Global;
  return OfferClass::Ignored;
}

// An "actions" entry without a type and an unknown section both give an empty code, which ClassOf
// places under Ignored. A "sales" entry without a type becomes "11" and so counts as Global.
std::string SalesManager::ClassCode(std::string_view section, const json::value& entry) {
  const json::value* type = eng::json::find(entry, "type");
  if (section == "actions") return type && !type->is_null() ? eng::json::asString(*type) : "";
  if (section == "sales") return type && !type->is_null() ? eng::json::asString(*type) : "11";
  if (section == "bigsale") return "10";
  if (section == "bulks") return "12";
  return "";
}

// The pointer leads to the member itself, so changes made through it reach the manager. An unknown
// section gives null, which callers have to check.
SalesRecords* SalesManager::ArchiveOf(std::string_view section) {
  if (section == "actions") return &actionsArchive;
  if (section == "sales") return &salesArchive;
  if (section == "bigsale") return &bigsaleArchive;
  if (section == "bulks") return &bulksArchive;
  return nullptr;
}

// ---- loading ----

void SalesManager::LoadActions() {
  // Must be set before the first evaluation, which looks up prices and big sales by this name.
  currentSocialNetwork = StatisticsCollector::GetPlatform();
  // Copied now: the records are read once the server's list has come, frames later.
  static constexpr const char* kSaved[] = {"actions", "bigsale", "sales", "bulks"};
  // The index in kSaved is the slot in saved_: 0 actions, 1 bigsale, 2 sales, 3 bulks. That is the
  // order of LoadPromo's parameters, not the order of kSections, so the two have to change
  // together.
  if (UserController* uc = UserController::instance())
    for (int i = 0; i < 4; ++i)
      if (const json::value* v = eng::json::find(uc->userJsonFile(), kSaved[i]))
        saved_[i] = std::make_shared<json::value>(*v);
  StartCoroutine(GetActionsFromServer(), "GetActionsFromServer");
}

eng::Routine SalesManager::GetActionsFromServer() {
  UpdateNewsManager* news = UpdateNewsManager::instance();
  ActionsFromServer::TryLoadActions(news ? news->MaxTime() : 0, news ? news->UpdateId() : std::string());
  while (!ActionsFromServer::IsReady()) co_await eng::NextFrame();
  // The server's list has to join the configuration before the next steps. FindBuildingSales scans
  // the joined entries, and ReadSale drops a saved record whose offer the configuration lacks, so
  // an offer known only from the server would lose its start time and its bought mark.
  ActionsFromServer::GetActualActions(App::jsonData());
  FindBuildingSales();
  // A slot that was not filled gives null, which ReadSale takes as nothing saved.
  auto at = [this](int i) { return saved_[i].get(); };
  LoadPromo(at(0), at(1), at(2), at(3));
  for (auto& s : saved_) s.reset();
  UpdateOffers();
}

void SalesManager::FindBuildingSales() {
  const json::value* actions = App::GetJsonData("actions");
  if (!actions || !actions->is_object()) return;
  for (const auto& [id, entry] : actions->as_object()) {
    const json::value* flag = eng::json::find(entry, "building");
    if (!flag || flag->is_null() || eng::json::asString(*flag) != "1") continue;
    const std::string sid(id);
    // The scene's setting may already name the offer, so the list is searched first to keep each
    // id in it once.
    if (std::find(sidsForBuildingSales.begin(), sidsForBuildingSales.end(), sid) == sidsForBuildingSales.end())
      sidsForBuildingSales.push_back(sid);
  }
}

void SalesManager::LoadPromo(const json::value* savedActions, const json::value* savedBigsale,
                             const json::value* savedSales, const json::value* savedBulks) {
  ReadSale(savedActions, "actions", actionsArchive);
  ReadSale(savedBigsale, "bigsale", bigsaleArchive);
  ReadSale(savedSales, "sales", salesArchive);
  ReadSale(savedBulks, "bulks", bulksArchive);
  // Set even when nothing was saved: a new player's empty archives are valid, and from here on
  // they may be evaluated and written.
  loaded_ = true;
}

void SalesManager::ReadSale(const json::value* saved, std::string_view sectionName, SalesRecords& archive) {
  const json::value* section = App::GetJsonData(sectionName);
  if (!section || !section->is_object() || section->as_object().empty() || !saved) return;
  // The id comes from the record's own "sid" and not from the key around it, so one reader serves
  // a saved object and a saved array alike.
  auto readOne = [&](const json::value& record) {
    if (!record.is_object()) {
      eng::log::error("SalesManager: a saved " + std::string(sectionName) + " record is no object; dropped");
      return;
    }
    const std::string kind = eng::json::getString(record, "type");
    const std::string id = eng::json::getString(record, "sid");
    const json::value* entry = eng::json::find(*section, id);
    if (!entry || !entry->is_object()) return;  // the offer is gone from the configuration
    std::int64_t start = 0;
    // A missing or unreadable start counts as 0. For a per-player offer that keeps this value, it
    // lies so far back that the offer is long over.
    if (const json::value* s = eng::json::find(record, "startTime"); s && !s->is_null()) start = offerInt(*s).value_or(0);
    // The saved start of a type "2" offer is the moment it began for this player, so the
    // configured "time" must not replace it.
    if (eng::json::getString(*entry, "type") != "2") start = CalculateStartTime(kind, id, start);
    archive.Set(id, std::make_shared<SalesItem>(id, start, eng::json::getBool(record, "buyed"), kind));
  };
  if (saved->is_object())
    for (const auto& kv : saved->as_object()) readOne(kv.value());
  else if (saved->is_array())
    for (const json::value& r : saved->as_array()) readOne(r);
  else if (!saved->is_null())
    eng::log::error("SalesManager: the saved " + std::string(sectionName) + " are no object; none read");
}

// Lets an action follow a "time" that was moved in the configuration after the record was saved.
// With a saved start of 1000 and a "time" of "2000" the result is 2000; for type "0", for another
// kind or for an unreadable "time" it stays 1000.
std::int64_t SalesManager::CalculateStartTime(const std::string& kind, const std::string& id,
                                              std::int64_t defaultStartTime) const {
  if (kind != "actions") return defaultStartTime;
  const json::value* section = App::GetJsonData("actions");
  const json::value* entry = section ? eng::json::find(*section, id) : nullptr;
  if (!entry || eng::json::getString(*entry, "type") == "0") return defaultStartTime;
  const json::value* time = eng::json::find(*entry, "time");
  return time ? offerInt(*time).value_or(defaultStartTime) : defaultStartTime;
}

// ---- evaluation ----

void SalesManager::UpdateOffers() {
  // The pick for opening by itself starts over with each call, even one that returns early in a
  // friend's world or before the load.
  lastOpenAction.clear();
  lastOpenOrder = 0;
  if (App::InFriendWorld()) return;
  // Before the saved records are in, an evaluation would start offers anew that the save already
  // holds; the load evaluates as soon as they are read.
  if (!loaded_) return;
  // The sequence takes part in the pick: of two offers with the same order, UpdateLastAction keeps
  // the one evaluated later.
  UpdatePromo("actions", actionsArchive);
  UpdatePromo("sales", salesArchive);
  UpdatePromo("bulks", bulksArchive);
  UpdatePromo("bigsale", bigsaleArchive);
  if (TopPanel* top = TopPanel::instance()) top->UpdateSalesScroll(offers);
}

// A check that fails in steps 1 to 9 leaves the record and the current offer as they are, except
// step 6, which takes the offer off the strip. Removing the record as well is left to drop() in
// step 10.
void SalesManager::UpdatePromo(const std::string& type, SalesRecords& promoArchive) {
  const json::value* data = App::GetJsonData(type);
  if (!data || !data->is_object() || data->as_object().empty()) return;
  const std::int64_t now = nowSeconds();
  const int vip = eng::Prefs::GetInt("vip", 0);
  const json::value* storage = App::GetJsonData("storage");
  const UserController* uc = UserController::instance();
  const int userLevel = uc ? uc->userLevel : 0;
  // The items of a bulk are ids in "bulkset" and not goods in "storage", so step 7 would reject
  // them.
  const bool withGoods = type != "bulks" && type != "bigsale";

  for (const auto& kv : data->as_object()) {
    const std::string id(kv.key());
    const json::value& entry = kv.value();
    if (!entry.is_object()) continue;
    const std::string key = SalesItem::OfferKey(id, type);
    std::shared_ptr<SalesItem> record = recordOf(promoArchive, id);

    // 1. A bought action ends unless it may be bought again.
    if (type == "actions" && record && record->buyed) {
      // Without "more", or with "0", the action is bought for good. Its record stays in the
      // archive as the memory of the purchase.
      const json::value* more = eng::json::find(entry, "more");
      if (!more || more->is_null() || eng::json::asString(*more) == "0") continue;
    }
    // 2. A priced entry needs a price on this platform.
    if (const json::value* price = eng::json::find(entry, "price"); price && !price->is_null()) {
      // A price table needs a readable number under this platform's name; an entry with no price
      // at all passes.
      const json::value* mine = eng::json::find(*price, currentSocialNetwork);
      if (!mine || !offerInt(*mine)) continue;
    }
    // 3. A big sale of another network.
    if (type == "bigsale")
      if (const json::value* social = eng::json::find(entry, "social"); social && !social->is_null() &&
                                                                        eng::json::asString(*social) != currentSocialNetwork)
        continue;
    // 4. Started.
    const json::value* time = eng::json::find(entry, "time");
    if (!time || time->is_null()) continue;
    // The text "false" switches an entry off silently, while other text that is no number is
    // logged below.
    if (lowerText(eng::json::asString(*time)) == "false") continue;
    const std::optional<std::int64_t> start = offerInt(*time);
    if (!start) {
      eng::log::error("SalesManager: " + type + " " + eng::log::cut(id) + " has a \"time\" that is no integer; skipped");
      continue;
    }
    if (*start > now) continue;
    // 5. Duration in hours, capped.
    const json::value* duration = eng::json::find(entry, "duration");
    const std::optional<std::int64_t> hoursRead = duration ? offerInt(*duration) : std::nullopt;
    if (!hoursRead || *hoursRead < 0) {
      eng::log::error("SalesManager: " + type + " " + eng::log::cut(id) + " has no \"duration\" in hours; skipped");
      continue;
    }
    // With the cap the span is at most 32000 * 3600 = 115,200,000 s, about 3.7 years, which keeps
    // the multiplication far from overflow.
    const std::int64_t hours = std::min(*hoursRead, kMaxDurationHours);
    // 6. Offers for players who never paid.
    // An offer shown before the first purchase leaves the strip once the player has paid.
    if (vip > 0 && eng::json::getString(entry, "pay") == "1") {
      // Only the current offer goes; the archive keeps the start time and the bought mark.
      offers.Remove(key);
      continue;
    }
    // 7. Goods the game knows, and no zone already open.
    if (withGoods) {
      // One item decides for the whole entry: a good that storage lacks, or a zone already open.
      // Without a storage table an offer with items is skipped too.
      bool skip = false;
      if (const json::value* items = eng::json::find(entry, "items"); items && items->is_object())
        for (const auto& item : items->as_object()) {
          const json::value* good = storage ? eng::json::find(*storage, item.key()) : nullptr;
          if (!good) {
            eng::log::error("Quest " + id + " has undefined item");
            skip = true;
            break;
          }
          if (eng::json::getString(*good, "type") == "Zones" &&
              WorldManager::instance()->zonesData.ContainsKey(std::string_view(item.key()))) {
            skip = true;
            break;
          }
        }
      if (skip) continue;
    }
    // 8. Unlock values.
    const std::optional<std::int64_t> quest = unlockValue(entry, "quest");
    // Sales keep their level condition under "lFrom", the other sections under "level".
    const std::optional<std::int64_t> level = unlockValue(entry, type == "sales" ? "lFrom" : "level");
    // 9. Class.
    const OfferClass cls = ClassOf(ClassCode(type, entry));
    if (cls == OfferClass::Ignored) continue;
    // 10. Per class.
    const std::int64_t end = *start + hours * 3600;
    // An offer already current is left alone, so only one that has just joined can be picked to
    // open by itself.
    auto putOnOffer = [&](const std::shared_ptr<SalesItem>& r) {
      if (offers.ContainsKey(key)) return;
      offers.Set(key, r);
      UpdateLastAction(id, saleOrderOf(entry), entry);
    };
    // Forgets the offer altogether: if it qualifies in a later pass, it gets a new record with a
    // new bought mark.
    auto drop = [&] {
      promoArchive.Remove(id);
      offers.Remove(key);
    };
    if (cls == OfferClass::Global) {
      // The second of the end still counts here (now <= end). A level of -1 sets no condition, and
      // an unreadable one disqualifies.
      const bool qualifies = now <= end && level && (*level == -1 || userLevel >= *level);
      if (!qualifies) {
        drop();
        continue;
      }
      if (record) {
        const json::value* enabled = eng::json::find(entry, "enabled");
        if (enabled && !enabled->is_null() && offerInt(*enabled).value_or(0) != 1) continue;
      } else {
        // The record takes the configured start and not the present moment, because
        // SalesSetsWindow adds the duration to startTime and its countdown has to run out with the
        // offer.
        record = std::make_shared<SalesItem>(id, *start, false, type);
        promoArchive.Set(id, record);
      }
      putOnOffer(record);
    } else if (cls == OfferClass::Unique) {
      const json::value* levelText = eng::json::path(entry, {"unlock", "level"});
      // Stricter than the global class: the second of the end is already out (now < end), and
      // "unlock"."level" itself has to be there and not read "false".
      const bool qualifies = now < end && levelText && !levelText->is_null() &&
                             lowerText(eng::json::asString(*levelText)) != "false" && level &&
                             userLevel >= *level;
      if (!qualifies) {
        drop();
        continue;
      }
      if (!record) {
        record = std::make_shared<SalesItem>(id, *start, false, type);
        promoArchive.Set(id, record);
      }
      // Keeps the first record of an id for the scene, even after drop() has taken it out of the
      // archive.
      if (!promoUnique.ContainsKey(id)) promoUnique.Set(id, record);
      putOnOffer(record);
    } else {
      // Measured from the player's own start: a record from 1,000,000 with 2 hours runs until
      // 1,007,200, whatever the configured end. While it runs, level and quest are not asked
      // again.
      const bool running = record && now < record->startTime + hours * 3600;
      if (!running) {
        // At least one condition has to be set, so an offer with neither level nor quest does not
        // start. With level 10 and quest -1, a player of level 10 qualifies whatever quests are
        // open.
        const bool given = (level && *level != -1) || (quest && *quest != -1);
        const bool levelOk = level && (*level == -1 || userLevel >= *level);
        const bool questOk =
            quest && (*quest == -1 || QuestManager::instance()->openQuests.ContainsKey(std::to_string(*quest)));
        if (!given || !levelOk || !questOk) {
          drop();
          continue;
        }
      }
      if (record && now > record->startTime + hours * 3600) {
        // Over: the record stays, so the offer never starts again.
        offers.Remove(key);
        continue;
      }
      if (!record) {
        // This player's countdown begins now and not at the configured "time", which only says
        // from when the offer may start.
        record = std::make_shared<SalesItem>(id, now, false, type);
        promoArchive.Set(id, record);
      }
      if (!promoNormal.ContainsKey(id)) promoNormal.Set(id, record);
      putOnOffer(record);
    }
  }
}

// The highest order wins, and a later offer replaces an earlier one of the same order: orders 2,
// 5, 5 leave the third. A negative order loses against the starting 0.
void SalesManager::UpdateLastAction(const std::string& actionId, int order, const json::value& entry) {
  if (eng::json::getString(entry, "agressive") != "1" || order < lastOpenOrder) return;
  lastOpenAction = actionId;
  lastOpenOrder = order;
}

// ---- purchases ----

void SalesManager::BuyAction(const std::string& saleId) {
  const json::value* section = App::GetJsonData("actions");
  const json::value* entry = section ? eng::json::find(*section, saleId) : nullptr;
  const json::value* more = entry ? eng::json::find(*entry, "more") : nullptr;
  if (!more || more->is_null()) return;
  if (eng::json::asString(*more) == "0")
    if (std::shared_ptr<SalesItem> record = recordOf(actionsArchive, saleId)) {
      // Marked before UpdateOffers runs: step 1 of UpdatePromo then passes over the action, so it
      // is not put back on offer. A "more" other than "0" leaves the record unmarked, and the
      // action can be bought again.
      record->buyed = true;
      offers.Remove(record->Key());
    }
  // Listeners hear of the purchase before the offers are evaluated anew.
  ActionBuyed();
  UpdateOffers();
}

// No record is marked, so a bought big sale stays on offer until its time or its conditions end
// it.
void SalesManager::BuyBigsale(const std::string&) {
  BigsaleBuyed();
  UpdateOffers();
}

void SalesManager::BuySale(const std::string&) { UpdateOffers(); }
void SalesManager::BuyBulk(const std::string&) { UpdateOffers(); }

// ---- the offer that opens by itself ----

void SalesManager::OpenLastAction() {
  if (!lastOpenAction.empty()) showAction_ = StartCoroutine(ShowAction(lastOpenAction), "ShowAction");
}

void SalesManager::OpenPreLastAction() { showAction_ = StartCoroutine(ShowAction(lastAction), "ShowAction"); }

// The id is taken by value because UpdateOffers may clear lastOpenAction during the wait. After
// 0.75 s the routine asks every 0.3 s whether all windows are closed and then clicks the offer's
// icon, so the offer opens just as by a tap. If the icon has left the strip by then, nothing
// opens.
eng::Routine SalesManager::ShowAction(std::string actionId) {
  co_await eng::Wait(kShowActionDelay);
  while (!window_services::NoWindowOpen()) co_await eng::Wait(kShowActionRetry);
  TopPanel* top = TopPanel::instance();
  if (!top || !top->salesGrid) co_return;
  for (eng::GameObject* child : top->salesGrid->GetChildList())
    if (auto* item = child->GetComponent<SaleScrollItem>(); item && item->sid == actionId) {
      item->OnClick();
      co_return;
    }
}

// ---- save ----

std::optional<json::value> SalesManager::ArchiveSaveData(std::string_view archive) const {
  if (!loaded_) return std::nullopt;
  // The cast only reuses ArchiveOf's lookup; the records are read and not changed.
  const SalesRecords* records = const_cast<SalesManager*>(this)->ArchiveOf(archive);
  if (!records) return std::nullopt;
  // Each record repeats its id as "sid", because ReadSale takes the id from there.
  json::object out;
  for (const auto& [id, r] : *records) {
    json::object rec;
    rec["sid"] = r->sid;
    rec["type"] = r->type;
    rec["startTime"] = r->startTime;
    rec["buyed"] = r->buyed;
    out[id] = std::move(rec);
  }
  return json::value(std::move(out));
}

void SalesManager::Start() { IapPurchase::StartStore(); }

void SalesManager::VisitFields(eng::FieldVisitor& v) { v.Field("sidsForBuildingSales", sidsForBuildingSales); }

}  // namespace sky

namespace sky {
void RegisterOfferComponents() {
  eng::ComponentTypes::Register<SalesManager>();
  RegisterOfferWindowComponents();
  RegisterBankComponents();
  RegisterRewardedVideoComponents();
}
}  // namespace sky
