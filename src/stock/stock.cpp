/*
 * Holds the player's item counts in a home table and a treasure island table, and tells the rest
 * of the game about changes. An add passes the check for negative counts, changes the table in
 * AddCount and then runs AfterAdd, which sends reports, fills storehouses and raises levels.
 * Raising a level calls Add again for the bonuses, so LevelUps guards against entering itself. The
 * takes stop at zero and drop emptied items. The island flag of the player state picks the table,
 * so it has to be right before a count is touched. Saved records are read strictly and throw on
 * damage, while bad pairs in the level table are skipped.
 */
#include "stock/stock.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/app.h"
#include "core/locale.h"
#include "core/sound_manager.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "events/event_system_manager.h"
#include "events/game_rating_manager.h"
#include "offers/purchase_window.h"
#include "offers/sales_manager.h"
#include "progression/achivement_manager.h"
#include "progression/level_up_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "ui/hud_text.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "progression/helper.h"
#include "shop/shop_window.h"
#include "stock/stock_window.h"
#include "ui/window_manager.h"
#include "units/storehouse.h"

namespace sky {
namespace json = boost::json;

namespace {

// Saved counts are JSON integers. A count written as text, a fraction or a number out of range is a
// damaged record: the load stops there, and the caller keeps the saved record from being overwritten.
int strictInt(const json::value& v, const std::string& what) {
  // Boost.JSON can hold an integer as signed or unsigned, so both kinds are accepted. The unsigned
  // one is compared before its cast, so a huge value cannot turn negative. 2147483648 is refused
  // by the range check below, and 3.0 because it is stored as a double.
  std::optional<std::int64_t> i;
  if (v.is_int64())
    i = v.get_int64();
  else if (v.is_uint64() && v.get_uint64() <= static_cast<std::uint64_t>(INT32_MAX))
    i = static_cast<std::int64_t>(v.get_uint64());
  if (i && *i >= INT32_MIN && *i <= INT32_MAX) return static_cast<int>(*i);
  throw std::runtime_error(what + " is not an integer");
}

// Nothing is cut to fit: text that is no number or lies outside the int's range gives no value,
// and the caller chooses between throwing and skipping.
std::optional<int> parseCount(std::string_view text) {
  auto i = eng::json::parseInt64(text);
  if (!i || *i < INT32_MIN || *i > INT32_MAX) return std::nullopt;
  return static_cast<int>(*i);
}

int keyInt(std::string_view key) {
  auto i = parseCount(key);
  if (!i) throw std::runtime_error("item id \"" + eng::log::cut(key) + "\" is not an integer");
  return *i;
}

// The reference points into DATA, so it is good only as long as DATA lives.
const json::object& needObject(const json::value& data, const char* what) {
  const json::object* o = data.if_object();
  if (!o) throw std::runtime_error(std::string(what) + " is not an object");
  return *o;
}

// The pairs of a saved record of id to count, each id once ("7" and "07" name one id).
std::map<int, int> strictPairs(const json::value& data, const char* what, const std::string& countOf) {
  std::map<int, int> out;
  for (const auto& [key, v] : needObject(data, what)) {
    const int sid = keyInt(key);
    const int count = strictInt(v, countOf + eng::log::cut(key));
    if (!out.emplace(sid, count).second)
      throw std::runtime_error(std::string(what) + " names item " + std::to_string(sid) + " twice");
  }
  return out;
}

// Null when the configuration is not loaded, does not know the id or holds something other than an
// object for it. The callers treat these cases alike.
const json::object* storageEntry(int sid) {
  const json::value* storage = App::GetJsonData("storage");
  const json::object* o = storage ? storage->if_object() : nullptr;
  if (!o) return nullptr;
  auto it = o->find(std::to_string(sid));
  return it == o->end() ? nullptr : it->value().if_object();
}

bool inStorage(int sid) { return storageEntry(sid) != nullptr; }

// The text of KEY in an entry ("" when absent or not a text).
std::string_view entryText(const json::object& e, std::string_view key) {
  // Only texts count: an "mtype" written as the number 3 reads as empty and does not equal "3".
  // The view points into the entry and must not outlive it. hasKey, in contrast, accepts a value
  // of any kind.
  auto it = e.find(key);
  if (it == e.end() || !it->value().is_string()) return {};
  return it->value().get_string();
}

bool hasKey(const json::object& e, std::string_view key) { return e.contains(key); }

// A configuration count given as a number or a decimal text.
std::optional<int> configCount(const json::value& v) {
  // "12" and 12 both give 12; the number 12.5 gives no value, nor does one beyond the int's range.
  if (v.is_string()) return parseCount(v.get_string());
  if (v.is_int64() || v.is_uint64()) {
    const std::int64_t i = eng::json::asInt64(v);
    if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int>(i);
  }
  return std::nullopt;
}

// Reads the pairs of a level's "bonus" or "extra"; a pair that is no count is skipped with a log line.
void levelPairs(const json::value* node, const char* what, int level, const auto& onPair) {
  const json::object* o = node ? node->if_object() : nullptr;
  if (!o) return;
  for (const auto& [key, v] : *o) {
    const auto sid = parseCount(key);
    const auto count = configCount(v);
    if (!sid || !count) {
      eng::log::error("Stock: the " + std::string(what) + " \"" + eng::log::cut(key) + "\" of level " +
                      std::to_string(level) + " is no count; skipped");
      continue;
    }
    onPair(*sid, *count);
  }
}

// Hooks the event into the engine's static reset at its first use, so that subscribers do not
// outlast it. The flag makes this happen once. The lambda keeps a reference to E, so both
// arguments have to be statics of the caller.
eng::Event<>& staticEvent(eng::Event<>& e, bool& registered) {
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([&e] { e.Clear(); });
  }
  return e;
}

}  // namespace

// ---- StockDictionary ----

int& Stock::StockDictionary::operator[](int sid) {
  // Currencies are in the home table even on the island. As with std::map, asking for a missing id
  // creates it with 0, which is why the readers call ContainsKey first.
  return (UserController::OnTreasureIsland() && !IsCurrency(sid)) ? islandStock[sid] : globalStock[sid];
}

bool Stock::StockDictionary::ContainsKey(int sid) const {
  const UserController* uc = UserController::instance();
  const int flag = uc ? uc->isTreasureIsland : 0;
  if (flag == 0 && globalStock.contains(sid)) return true;
  if (flag == 1 && islandStock.contains(sid)) return true;
  // A currency counts as present even without an entry; operator[] then supplies 0. Other items
  // are looked for only in the table of the current place.
  return IsCurrency(sid);
}

void Stock::StockDictionary::Add(int sid, int count) {
  // The flag alone picks the table here, without the exception for currencies. AddCount and
  // SetStockValue do not bring a currency this far, because ContainsKey is true for it. An id
  // already present throws and keeps its count.
  auto& table = UserController::OnTreasureIsland() ? islandStock : globalStock;
  if (!table.emplace(sid, count).second) throw std::runtime_error("item " + std::to_string(sid) + " is already in the stock");
}

void Stock::StockDictionary::Remove(int sid) { (UserController::OnTreasureIsland() ? islandStock : globalStock).erase(sid); }

// Returns a copy, so a caller can change the stock while it walks through the result.
std::map<int, int> Stock::StockDictionary::GetStock() const { return UserController::OnTreasureIsland() ? islandStock : globalStock; }

// ---- Events and lookup ----

eng::Event<>& Stock::OnUpdate() {
  static eng::Event<> e;
  static bool registered = false;
  return staticEvent(e, registered);
}

eng::Event<>& Stock::AddEfir() {
  static eng::Event<> e;
  static bool registered = false;
  return staticEvent(e, registered);
}

eng::Event<int>& Stock::OnHardSpend() {
  // The same pattern as staticEvent, written out because that helper takes only events without an
  // argument.
  static eng::Event<int> e;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([] { e.Clear(); });
  }
  return e;
}

Stock* Stock::instance() { return eng::SceneInstance<Stock>::GetOrCreate("Stock"); }

bool Stock::IsCurrency(int sid) {
  // These ids are currencies even before the configuration is loaded; others are recognised by
  // their "mtype" of "3".
  switch (sid) {
    case FANTASY: case COINS: case EXP: case FANT: case FURRY: case GUESTFANTASY:
    case KINGCOINS: case KEKSCOINS: case SILVERCLICKERCOINS:
      return true;
    default:
      break;
  }
  const json::object* e = storageEntry(sid);
  return e && entryText(*e, "mtype") == "3";
}

std::map<int, int> Stock::LevelPairs(const json::value* levelEntry, const char* what, int level) {
  std::map<int, int> out;
  // Counts are summed because two keys can name one id: "7": 2 and "07": 3 give 5 of item 7.
  if (levelEntry) levelPairs(eng::json::find(*levelEntry, what), what, level, [&](int sid, int count) { out[sid] += count; });
  return out;
}

void Stock::setEfirLimit(int v) {
  efirLimit_ = v;
  AddEfir().Invoke();
}

// ---- Counts ----

int Stock::GetMaterialCount(int sid) const { return sidAndCount.ContainsKey(sid) ? sidAndCount[sid] : 0; }

bool Stock::CheckMaterial(int sid) const { return sidAndCount.ContainsKey(sid) && sidAndCount[sid] > 0; }

// An item missing from the table fails even a need of 0, while a currency passes it, since
// ContainsKey is always true for currencies.
bool Stock::CheckMaterial(int sid, int count) const { return sidAndCount.ContainsKey(sid) && sidAndCount[sid] >= count; }

bool Stock::CheckMaterial(const std::map<int, int>& need) const {
  for (const auto& [sid, count] : need) {
    // Workers are counted by the free ones in the player state, not by the stock's figure. Without
    // a player state none are available. An empty list of needs is always met.
    if (sid == FURRY) {
      const UserController* uc = UserController::instance();
      if (!uc || int(uc->freeFurry.size()) < count) return false;
    } else if (!CheckMaterial(sid, count)) {
      return false;
    }
  }
  return true;
}

void Stock::SetStockValue(int sid, int v) {
  // Negative values become 0. This setter fires no event, so a caller whose change has to show
  // must see to the refresh itself.
  if (v < 0) v = 0;
  if (sidAndCount.ContainsKey(sid))
    sidAndCount[sid] = v;
  else
    sidAndCount.Add(sid, v);
}

void Stock::RemoveKeyFromStock(int sid) {
  // The ids from FANTASY to FANT keep their entry even at 0; other items vanish from the table
  // once they are used up.
  if (sid >= FANTASY && sid <= FANT) return;
  sidAndCount.Remove(sid);
}

void Stock::RatingStep(int sid, int count) {
  GameRatingManager* rating = GameRatingManager::instance();
  // The request is sent only while a rating runs, shown by an id other than 0, and only for the
  // one material it counts.
  if (rating && rating->currentGameRatingId != 0 && sid == rating->RatingMaterialSid())
    rating->RatingStockPushWebRequest(count);
}

namespace {
// A count or a total as an int, saturated at the int's ends with a log line: a count that wrapped
// would turn the player's 2^31 - 1 coins into a debt.
// WHAT names the count in the log; it is asked for only then (every add comes here).
template <class What>
int saturatedCount(std::int64_t sum, What&& what) {
  // With 2147483000 held, an add of 1000 makes 2147484000; the result is 2147483647 and the log
  // reports 353 not kept. The sum has to arrive in 64 bits, or it would have wrapped before this
  // test.
  if (sum > INT32_MAX) {
    eng::log::error("Stock: " + what() + " stops at the largest count " + std::to_string(INT32_MAX) + " (" +
                    std::to_string(sum - INT32_MAX) + " more are not kept)");
    return INT32_MAX;
  }
  if (sum < INT32_MIN) {
    eng::log::error("Stock: " + what() + " stops at the smallest count " + std::to_string(INT32_MIN));
    return INT32_MIN;
  }
  return static_cast<int>(sum);
}
std::string itemName(int sid) { return "item " + std::to_string(sid); }
}  // namespace

void Stock::AddCount(int sid, int count) {
  // An item already in the home stock, as most adds find it: one look-up.
  const UserController* uc = UserController::instance();
  // At home both currencies and goods are in the home table, so it can be searched directly,
  // without the currency test that the general way needs.
  if (!uc || uc->isTreasureIsland == 0) {
    auto& home = sidAndCount.globalStock;
    if (auto it = home.find(sid); it != home.end()) {
      it->second = saturatedCount(std::int64_t(it->second) + count, [sid] { return itemName(sid); });
      return;
    }
  }
  if (sidAndCount.ContainsKey(sid)) {
    int& held = sidAndCount[sid];
    held = saturatedCount(std::int64_t(held) + count, [sid] { return itemName(sid); });
  } else {
    // A new item needs no saturation, as COUNT alone already fits an int. A currency without an
    // entry does not come here: it takes the branch above and starts from 0.
    sidAndCount.Add(sid, count);
  }
}

void Stock::AchievementReport(int sid, int count) { AchivementManager::instance()->CheckAction("stock", "add", sid, count); }

// The reports come by value because the coroutine goes on after its caller has returned; a
// reference to the caller's list would then be dangling.
eng::Routine Stock::checkAction(std::vector<QuestReport> reports) {
  co_await eng::Wait(kQuestReportDelay);
  for (const QuestReport& r : reports)
    if (QuestManager* quests = QuestManager::instance()) quests->CheckAction("stock", "add", std::to_string(r.sid), r.count);
}

void Stock::NewGoodsReports(int sid, int count, std::vector<QuestReport>* batch) {
  // With a batch the quest report is only noted, and the caller starts one coroutine for the whole
  // list. Without one, each item starts its own. The achievement report goes out at once in both
  // cases.
  if (batch)
    batch->push_back({sid, count});
  else
    StartCoroutine(checkAction({{sid, count}}), "checkAction");
  AchievementReport(sid, count);
}

static void refreshTopPanel() {
  if (TopPanel* top = TopPanel::instance()) top->Refresh();
}

void Stock::AfterAdd(int sid, int count, EnergyReport energy, bool goodsAreNew, std::vector<QuestReport>* batch) {
  // Runs after the count is in the table, since LevelUps and the listeners read the new total.
  // ENERGY governs the reports for energy alone, and goodsAreNew those for ordinary goods; coins
  // and gems report to the achievements either way.
  switch (sid) {
    case FANTASY:
      AddEfir().Invoke();
      if (energy == EnergyReport::Achievement)
        AchievementReport(sid, count);
      else if (energy == EnergyReport::NewGoods)
        NewGoodsReports(sid, count, batch);
      FillStorehouses(count);
      refreshTopPanel();
      break;
    case COINS:
    case FANT:
      AchievementReport(sid, count);
      break;
    case EXP:
      LevelUps();
      refreshTopPanel();
      break;
    default:
      if (goodsAreNew) NewGoodsReports(sid, count, batch);
      break;
  }
  // Comes last, so events of nested adds go out earlier: when experience raises a level that pays
  // coins, the coins' event is heard before that of the experience.
  StockAddEvent.Invoke(this, StockAddEventArgs{sid, count});
}

bool Stock::Refused(const char* operation, int sid, int count) {
  // Zero passes. Negative counts are refused because adding and taking have different side
  // effects, and one must not stand in for the other.
  if (count >= 0) return false;
  eng::log::error("Stock." + std::string(operation) + ": the count " + std::to_string(count) + " of item " +
                  std::to_string(sid) + " is negative; refused");
  return true;
}

void Stock::Add(int sid, int count, bool putToGlobalStock) {
  if (Refused("Add", sid, count)) return;
  RatingStep(sid, count);
  UserController* uc = putToGlobalStock ? UserController::instance() : nullptr;
  // The flag points home for the time of AddCount only, then is set to 1 whatever it was before.
  // So putToGlobalStock is meant for calls made on the island. The flag is back before OnUpdate,
  // so listeners see the island's stock.
  if (uc) uc->isTreasureIsland = 0;
  AddCount(sid, count);
  if (uc) uc->isTreasureIsland = 1;
  OnUpdate().Invoke();
  AfterAdd(sid, count, EnergyReport::Achievement, true, nullptr);
}

void Stock::Add(int sid, int count, bool& isPlaced, bool newMaterials) {
  // Set before the check, so the caller gets true for a refused count too.
  isPlaced = true;
  if (Refused("Add", sid, count)) return;
  RatingStep(sid, count);
  AddCount(sid, count);
  OnUpdate().Invoke();
  // With newMaterials false, energy and ordinary goods enter without quest or achievement reports,
  // while listeners, storehouses and level-ups still follow.
  AfterAdd(sid, count, newMaterials ? EnergyReport::NewGoods : EnergyReport::None, newMaterials, nullptr);
}

// Adds a whole list with a single OnUpdate at its end and one delayed quest coroutine for all
// items. A refused item is left out and the rest go on. AfterAdd runs inside the loop, so its
// events precede the update.
void Stock::AddAll(const std::map<int, int>& addSidCount) {
  std::vector<QuestReport> reports;
  for (const auto& [sid, count] : addSidCount) {
    if (Refused("AddAll", sid, count)) continue;
    RatingStep(sid, count);
    AddCount(sid, count);
    AfterAdd(sid, count, EnergyReport::NewGoods, true, &reports);
  }
  if (!reports.empty()) StartCoroutine(checkAction(std::move(reports)), "checkAction");
  OnUpdate().Invoke();
}

void Stock::LevelUps() {
  UserController* uc = UserController::instance();
  // A level's bonus may hold experience: its add comes back here while this loop runs. The loop
  // takes that experience itself once the level has risen, so each level rises once and pays once.
  if (!uc || levelingUp_) return;
  levelingUp_ = true;
  // Clears the flag on every way out, an exception included; if it stayed set, no level could rise
  // again.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{levelingUp_};
  // Both maps live across the loop, so when one add passes several levels, the window ends up
  // showing the bonuses of all of them together.
  std::map<int, int> bonuses, shareBonuses;
  // Past the table's end no experience raises the level (its figure is the largest count, which
  // saturated experience reaches).
  while (GetMaterialCount(EXP) >= uc->needExp && uc->needExp != INT32_MAX) {
    const json::value* levels = App::GetJsonData("levels");
    const json::array* table = levels ? levels->if_array() : nullptr;
    // The entry is chosen by the level being left, so it has to be read before uc->LevelUp(). Past
    // the end of the table the level still rises, but pays nothing.
    const json::value* entry = table && uc->userLevel >= 0 && std::size_t(uc->userLevel) < table->size()
                                   ? &(*table)[std::size_t(uc->userLevel)]
                                   : nullptr;
    const int level = uc->userLevel;
    if (entry) {
      levelPairs(eng::json::find(*entry, "bonus"), "bonus", level, [&](int sid, int count) {
        // Bonuses go through the full Add with its reports and events. The "extra" pairs below are
        // only gathered for the window and are not added to the stock here.
        Add(sid, count, false);
        bonuses[sid] += count;
      });
      for (const auto& [sid, count] : LevelPairs(entry, "extra", level)) shareBonuses[sid] += count;
    }
    uc->LevelUp();
    // The window holds the camera until its close; a scene without one leaves the camera free.
    if (LevelUpWindow* window = LevelUpWindow::instance()) {
      if (App* app = App::instance()) app->EnableDisableCamera(true);
      window->Initialization(bonuses, shareBonuses);
    }
    SalesManager::instance()->UpdateOffers();
  }
}

void Stock::FillStorehouses(int amount) {
  for (const auto& h : fantasyStorehouses) {
    Storehouse* s = h.get();
    // Storehouses that are gone or full are passed over.
    if (!s || s->fantasyInStorehouse >= s->capacity) continue;
    // With a capacity of 10 each and 8 and 3 inside, 5 energy fills the first to 10 and carries 3
    // on, so the second holds 6. What no storehouse can take remains in the stock's count alone.
    const int t = s->fantasyInStorehouse + amount;
    if (t <= s->capacity) {
      s->fantasyInStorehouse = t;
      return;
    }
    s->fantasyInStorehouse = s->capacity;
    amount = t - s->capacity;
  }
}

void Stock::DrainStorehouses(int amount) {
  for (const auto& h : fantasyStorehouses) {
    Storehouse* s = h.get();
    if (!s) continue;
    // The order is the same as for filling. Taking 6 from storehouses with 4 and 9 empties the
    // first, carries 2 on and leaves 7 in the second.
    if (s->fantasyInStorehouse - amount >= 0) {
      s->fantasyInStorehouse -= amount;
      return;
    }
    amount -= s->fantasyInStorehouse;
    s->fantasyInStorehouse = 0;
  }
}

void Stock::Take(int sid, int count) {
  if (Refused("Take", sid, count)) return;
  // In 64 bits: the count never wraps.
  if (sidAndCount.ContainsKey(sid) && std::int64_t(sidAndCount[sid]) - count >= 0) {
    sidAndCount[sid] = saturatedCount(std::int64_t(sidAndCount[sid]) - count, [sid] { return itemName(sid); });
    if (sid == FANTASY) DrainStorehouses(count);
  } else {
    sidAndCount[sid] = 0;
  }
  OnUpdate().Invoke();
  switch (sid) {
    case FANT: {
      OnHardSpend().Invoke(count);
      if (TopPanel* top = TopPanel::instance())
        HUDText::PutTextOnGUIFly("-" + std::to_string(count), top->gameObject(), top->GetPosition(FANT));
      StatisticsCollector::instance()->AddToStat(StatisticType::Total, count, {"5"}, 1, true);
      break;
    }
    case COINS:
      StatisticsCollector::instance()->AddToStat(StatisticType::Total, count, {"3"}, 1, true);
      break;
    case FANTASY:
      AddEfir().Invoke();
      break;
    default:
      break;
  }
  // Listeners get the count with a minus sign and as it was asked for: a take of 5 sends -5 even
  // if only 3 were there.
  StockMinusEvent.Invoke(this, StockAddEventArgs{sid, -count});
  // The entry goes only after the events, so listeners still find the item, with a count of 0.
  if (GetMaterialCount(sid) < 1) RemoveKeyFromStock(sid);
}

// Takes a list with one OnUpdate at the end. Unlike Take, it fires neither StockMinusEvent nor
// OnHardSpend and shows no flying text, so code that relies on those does not hear of these items.
void Stock::TakeAll(const std::map<int, int>& removeSidCount) {
  const auto energy = removeSidCount.find(FANTASY);
  const bool hasEnergy = energy != removeSidCount.end() && energy->second > 0;
  for (const auto& [sid, n] : removeSidCount) {
    if (Refused("TakeAll", sid, n)) continue;
    if (sidAndCount.ContainsKey(sid)) {
      if (std::int64_t(sidAndCount[sid]) - n < 0) {
        sidAndCount[sid] = 0;
      } else {
        sidAndCount[sid] = saturatedCount(std::int64_t(sidAndCount[sid]) - n, [id = sid] { return itemName(id); });
        if (sid == FANTASY) DrainStorehouses(n);
      }
    } else {
      sidAndCount[sid] = 0;
    }
    if (hasEnergy) AddEfir().Invoke();
    if (sid == COINS || sid == FANT)
      StatisticsCollector::instance()->AddToStat(StatisticType::Total, n, {std::to_string(sid)}, 1, true);
    if (GetMaterialCount(sid) < 1) RemoveKeyFromStock(sid);
  }
  OnUpdate().Invoke();
}

// ---- The stock button's badge ----

int Stock::DraggedMaterialsInStock() const {
  // Sums what is left after currencies, unknown ids, "mtype" "4", materials and improvements are
  // taken out. The sum is kept in 64 bits and clamped to 0 and the largest int, so many big counts
  // cannot wrap.
  std::int64_t sum = 0;
  for (const auto& [sid, count] : sidAndCount.GetStock()) {
    if (sid == FANTASY || sid == COINS || sid == EXP || sid == FANT || sid == FURRY || sid == GUESTFANTASY) continue;
    const json::object* e = storageEntry(sid);
    if (!e) continue;
    if (entryText(*e, "mtype") == "4") continue;
    const std::string_view type = entryText(*e, "type");
    if (type == "Material" || type == "Improvement") continue;
    sum += count;
  }
  return static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT32_MAX));
}

void Stock::CheckDraggedMaterialsInStock() {
  TopPanel* top = TopPanel::instance();
  if (!top) return;
  const int sum = DraggedMaterialsInStock();
  top->StockButtonShine(sum >= 1);
  top->StockButtonLabel(sum >= 1, sum >= 1 ? std::to_string(sum) : "0");
}

void Stock::Start() {
  const App* app = App::instance();
  if (UserController::OnTreasureIsland() || (app && app->isFriendWorld)) limit = 99999;
  // Sets the badge once now; the subscription below keeps it right at each later update.
  CheckDraggedMaterialsInStock();
  badgeToken_ = OnUpdate().Add({this, "CheckDraggedMaterialsInStock"}, [this] { CheckDraggedMaterialsInStock(); });
}

void Stock::OnDestroy() {
  // The event is static and outlives this object, and the callback holds its pointer, so the
  // subscription has to end here.
  if (badgeToken_) OnUpdate().Remove(badgeToken_);
  badgeToken_ = {};
}

// ---- Queries and payments ----

bool Stock::IsMaterial(int sid) {
  const json::object* e = storageEntry(sid);
  // An unknown id is an error here, while VisibleInStock simply answers false for it.
  if (!e) throw std::runtime_error("the configuration has no item " + std::to_string(sid));
  // The mere presence of "mtype" makes an item a material, whatever its value; fireworks count
  // without it.
  return hasKey(*e, "mtype") || entryText(*e, "type") == "Firework";
}

bool Stock::VisibleInStock(int sid) {
  const json::object* e = storageEntry(sid);
  if (!e || IsCurrency(sid)) return false;
  return !hasKey(*e, "mtype") || entryText(*e, "mtype") != "4";
}

namespace {

std::string sceneName() {
  const UserController* uc = UserController::instance();
  return uc ? uc->SceneName() : std::string();
}

bool IsVisibleAndEnabled(int sid, const std::string& scene) {
  // These two ids pass only in scene "81" and must then also meet the general rule. Item 2726
  // depends on its scene alone, and its entry is not consulted.
  if (sid == 2314 || sid == 2315) {
    if (scene != "81") return false;
  } else if (sid == 2726) {
    return scene == "2662";
  }
  const json::object* e = storageEntry(sid);
  if (!e) return false;
  // The two flags matter for materials and for entries without a type; items of another type are
  // shown without them.
  if (hasKey(*e, "type") && entryText(*e, "type") != "Material") return true;
  return hasKey(*e, "enabled") && hasKey(*e, "visible") && entryText(*e, "enabled") == "1" &&
         entryText(*e, "visible") == "1";
}

}  // namespace

std::map<int, int> Stock::GetFilterStock(bool withoutCurrency, bool withoutCollections) const {
  std::map<int, int> out;
  // The scene is read once, as it is the same for each item of the loop.
  const std::string scene = sceneName();
  for (const auto& [sid, count] : GetStock()) {
    if (count <= 0) continue;
    const json::object* e = storageEntry(sid);
    if (!e || !IsVisibleAndEnabled(sid, scene)) continue;
    if (withoutCurrency && IsCurrency(sid)) continue;
    // Improvements are left out whatever the arguments say; currencies and "mtype" "4" only on
    // request.
    if (entryText(*e, "type") == "Improvement") continue;
    if (withoutCollections && entryText(*e, "mtype") == "4") continue;
    out.emplace(sid, count);
  }
  return out;
}

bool Stock::IsEnoughBuyValute(int count, int valuteSid, StatisticType statisticType,
                              const std::string& secondController, const std::string& firstController) {
  // Another currency gives false without opening a window.
  if (valuteSid != FANTASY && valuteSid != COINS && valuteSid != FANT) return false;
  if (GetMaterialCount(valuteSid) < count) {
    if (valuteSid == FANTASY) {
      if (App* app = App::instance()) app->EnableDisableCamera(true);
      PurchaseWindow::instance()->Initialization("Energy", Locale::e_("storage:2:title"), "");
    } else {
      // The bank opens on its gems page for coins as well.
      BankWindowSpecial::instance()->OpenBank("Gems");
    }
    return false;
  }
  // The price is paid here, so after a true result the caller must not take it again. After false
  // nothing was taken, and a window to get more has been opened.
  Take(valuteSid, count);
  // Take has already recorded the total; this adds where the money went. The path runs from the
  // first controller, if named, through the second to the currency's id. Gems are recorded only
  // with a first controller, energy not at all.
  if (valuteSid == COINS || (valuteSid == FANT && !firstController.empty())) {
    std::vector<std::string> path;
    if (!firstController.empty()) path.push_back(firstController);
    path.push_back(secondController);
    path.push_back(std::to_string(valuteSid));
    StatisticsCollector::instance()->AddToStat(statisticType, count, path, 1, true);
  }
  return true;
}

void Stock::MakeGuestAction(bool& canMake) {
  const int guest = sidAndCount[GUESTFANTASY];
  if (guest > 0 || freeGuestFantasy > 0) {
    canMake = true;
    // Free actions are used up first: with 1 free and 5 guest energy, the free one goes and the 5
    // stay.
    if (freeGuestFantasy >= 1)
      --freeGuestFantasy;
    else
      Take(GUESTFANTASY, 1);
    EventSystemManager::instance()->CheckAction(nullptr, 0, "Energy");
    // Spending a free action changes no item count and fires no stock event, so the panel has to
    // be told directly.
    if (TopPanel* top = TopPanel::instance()) top->UpdateFreeGuestActions();
    return;
  }
  canMake = false;
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  PurchaseWindow::instance()->Initialization("GuestEnergy", Locale::e_("flash:1396252152417"), "");
}

void Stock::OpenStock() {
  WindowManager* wm = WindowManager::instance();
  // With any window open the call does nothing, not even the sound.
  if (!wm || !wm->openWindows.empty()) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle("39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2");
  if (Window* w = wm->GetWindow("StockWindow")) w->ShowWindow();
  const auto held = sidAndCount.GetStock();
  if (auto it = held.find(StockWindow::kFirstPlaceItem); it != held.end() && it->second > 0)
    OnHelp({StockWindow::kFirstPlaceItem});
}

void Stock::OnHelp(const std::vector<int>& tarSid) {
  WindowManager* wm = WindowManager::instance();
  if (auto* w = wm ? wm->GetTyped<StockWindow>("StockWindow") : nullptr) w->Highlight(tarSid, false);
}

void Stock::ShowStorehouseInShop() {
  WindowManager* wm = WindowManager::instance();
  ShopWindow* shop = wm ? wm->shopWindow() : nullptr;
  if (!shop) return;
  shop->ShowWindow();
  Helper::GoToShop(shop, "161");  // the energy storehouse
}

void Stock::OpenStorehouseToUpgrade() {
  bool any = false;
  for (const auto& h : fantasyStorehouses) {
    Storehouse* s = h.get();
    if (!s) continue;
    any = true;
    if (s->unitLevel >= s->openProductLevel) {
      // The unit is marked as picked before Clicked runs, so it is in place for whatever that call
      // sets off.
      if (App* app = App::instance()) app->pickedUnit = s->gameObject();
      s->Clicked();
      return;
    }
  }
  // The shop opens only if no storehouse exists. If there are some but none has reached the needed
  // level, nothing happens.
  if (!any) ShowStorehouseInShop();
}

void Stock::RecieveReward(const std::map<int, int>& reward) {
  // Each item goes through Add, so each fires its own OnUpdate and starts its own quest report,
  // unlike AddAll.
  for (const auto& [sid, count] : reward) Add(sid, count, false);
}

eng::Routine Stock::initStockRefresh() {
  co_await eng::NextFrame();
  if (TopPanel* top = TopPanel::instance()) top->InitRefresh();
}

// ---- Records ----

void Stock::LoadStock(const json::value& data) {
  // The record is copied before it is checked, so the copy is there even if a damaged entry ends
  // the load with an exception. Counts read before that entry stay in the table.
  stockData = std::make_shared<const json::value>(data);
  const json::object& o = needObject(data, "the stock");
  for (const auto& [key, v] : o) {
    const int sid = keyInt(key);
    const int count = strictInt(v, "the count of item " + eng::log::cut(key));
    if (sid == FANTASY) {
      fantasyForStorehouse = count;
      sidAndCount.Add(sid, count);
    } else if (sid == COINS || sid == EXP || sid == FANT) {
      // Energy, coins, experience and gems are entered at any count, zero included. Other items
      // need a positive count and a storage entry, so the configuration must be loaded first, or
      // they would all be left out.
      sidAndCount.Add(sid, count);
    } else if (count > 0 && inStorage(sid)) {
      sidAndCount.Add(sid, count);
    }
  }
}

// The map is built completely before the assignment, so a damaged record throws and leaves the
// earlier shop counts in place.
void Stock::LoadShop(const json::value& data) { shopData = strictPairs(data, "the shop counts", "the shop count of item "); }

void Stock::LoadShip(const json::value& data) {
  shipSidAndCount = strictPairs(data, "the ship's hold", "the hold count of item ");
  // The sum starts from the present shipValue: with 10 there and counts of 4 and 6, it becomes 20.
  // It is saturated at the int's ends, like the item counts.
  std::int64_t total = shipValue;
  for (const auto& [sid, count] : shipSidAndCount) total += count;
  shipValue = saturatedCount(total, [] { return std::string("the ship's hold"); });
}

}  // namespace sky
