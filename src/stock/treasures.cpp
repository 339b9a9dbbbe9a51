/*
 * Turns loot tables, whose numbers are stored as texts, into item drops, and spreads amounts over
 * reward icons. A configuration goes through UpdateData into the asset form that ToJson writes and
 * FromJson reads back; LoadTreasure then fills the tables and the collection index that the rolls
 * depend on. A roll picks its tables by dataId, converts their rows to integers with addRows and
 * compares each chance with Draw, so a malformed number shows up at the roll and not at loading.
 * The prime-time watch runs its own countdown and adds to a row's chance in Generate. The icon
 * code takes plain id and amount pairs and reads no table.
 */
#include "stock/treasures.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>
#include <span>
#include <random>
#include <stdexcept>

#include "core/app.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/singleton.h"
#include "periphery/notification_push_manager.h"
#include "periphery/push_manager.h"
#include "stock/bonus_item_resource.h"
#include "stock/collected_item.h"
#include "engine/ui/widget.h"
#include "ui/top_panel.h"
#include "stock/falling_product.h"
#include "ui/hud_text.h"

namespace sky {
namespace json = boost::json;

namespace {

// A missing key and a value that is no array both give an empty list. Nothing is reported here; a
// column lost this way is noticed in addRows, where its length differs from the others.
std::vector<std::string> texts(const json::value& t, std::string_view key) {
  std::vector<std::string> out;
  if (const json::value* a = eng::json::find(t, key); a && a->is_array())
    for (const auto& e : a->get_array()) out.push_back(eng::json::asString(e));
  return out;
}

std::vector<int> ints(const json::value& t, std::string_view key) {
  std::vector<int> out;
  if (const json::value* a = eng::json::find(t, key); a && a->is_array())
    for (const auto& e : a->get_array()) out.push_back(eng::json::asInt(e));
  return out;
}

// The range is checked on the 64-bit value before the cast, so 3000000000 throws instead of
// wrapping to a negative number. WHAT only names the field in the message.
int parseInt(const std::string& text, const char* what) {
  auto i = eng::json::parseInt64(text);
  if (!i || *i < INT32_MIN || *i > INT32_MAX) throw std::runtime_error(std::string(what) + " \"" + eng::log::cut(text) + "\" is no integer");
  return static_cast<int>(*i);
}

json::array toArray(const std::vector<std::string>& v) {
  json::array a;
  for (const auto& s : v) a.emplace_back(s);
  return a;
}

json::array toArray(const std::vector<int>& v) {
  json::array a;
  for (int i : v) a.emplace_back(i);
  return a;
}

// Storage is keyed by the id's decimal text, so 566 is looked up as "566". Null covers a missing
// document, an absent id and an entry that is no object, and callers need just one test.
const json::object* storageEntry(const json::value* storage, int sid) {
  const json::object* o = storage ? storage->if_object() : nullptr;
  if (!o) return nullptr;
  auto it = o->find(std::to_string(sid));
  return it == o->end() ? nullptr : it->value().if_object();
}

// An absent key reads as an empty text, so a comparison such as type == "Collection" simply fails
// for entries without that key.
std::string text(const json::object& e, std::string_view key) {
  auto it = e.find(key);
  return it == e.end() ? std::string() : eng::json::asString(it->value());
}

struct Row {
  int item, count, probability, tries;
};

// Lengths are compared before any row is read, because the loop indexes all four columns with one
// counter. Rows are appended, which lets Generate put two tables into one list. A throw in the
// middle leaves ROWS partly filled, so callers give up the whole operation.
void addRows(std::vector<Row>& rows, const TreasureData& t) {
  const std::size_t n = t.item.size();
  if (t.count.size() != n || t.probability.size() != n || t.trys.size() != n)
    throw std::runtime_error("the rows of table " + t.dataId + " differ in length");
  for (std::size_t i = 0; i < n; ++i)
    rows.push_back({parseInt(t.item[i], "item"), parseInt(t.count[i], "count"),
                    parseInt(t.probability[i], "probability"), parseInt(t.trys[i], "try")});
}

// The result is a view into the caller's characters and must not outlive them. Repeated quotes at
// either end go too; quotes inside the text stay.
std::string_view stripQuotes(std::string_view s) {
  while (!s.empty() && s.front() == '"') s.remove_prefix(1);
  while (!s.empty() && s.back() == '"') s.remove_suffix(1);
  return s;
}

}  // namespace

// ---- The asset ----

const TreasureData* TreasureRoot::GetTreasure(std::string_view treasureId) const {
  for (const auto& t : treasuresData)
    if (t.dataId == treasureId) return &t;
  return nullptr;
}

TreasureAsset TreasureAsset::FromJson(const json::value& v) {
  TreasureAsset out;
  const json::value* all = eng::json::find(v, "treasures");
  if (!all || !all->is_object()) {
    eng::log::warning("Treasures: the asset has no \"treasures\" object");
    return out;
  }
  for (const auto& [id, rootValue] : all->get_object()) {
    if (!rootValue.is_array()) {
      eng::log::warning("Treasures: treasure " + eng::log::cut(id) + " is not a list of tables; skipped");
      continue;
    }
    TreasureRoot root;
    for (const auto& t : rootValue.get_array()) {
      if (!t.is_object()) continue;
      // The first four arguments have the same type, so swapping two of them would compile and
      // silently mix up the columns. The order has to follow the TreasureData constructor.
      root.treasuresData.emplace_back(texts(t, "item"), texts(t, "count"), texts(t, "probability"), texts(t, "trys"),
                                      eng::json::getString(t, "dataId"), ints(t, "additionalItems"),
                                      ints(t, "additionalItemsCount"));
    }
    out.treasures.emplace(std::string(id), std::move(root));
  }
  return out;
}

// The key names are the ones FromJson looks up, including "trys", so a change here needs the same
// change there. Groups come out in the map's sorted order, which keeps the output stable between
// runs.
json::value TreasureAsset::ToJson() const {
  json::object groups;
  for (const auto& [name, root] : treasures) {
    json::array tables;
    for (const auto& t : root.treasuresData)
      tables.push_back(json::object{{"dataId", t.dataId},
                                    {"item", toArray(t.item)},
                                    {"count", toArray(t.count)},
                                    {"probability", toArray(t.probability)},
                                    {"trys", toArray(t.trys)},
                                    {"additionalItems", toArray(t.additionalItems)},
                                    {"additionalItemsCount", toArray(t.additionalItemsCount)}});
    groups[name] = std::move(tables);
  }
  return json::object{{"treasures", std::move(groups)}};
}

std::string TreasureAsset::ToText() const {
  const json::value all = ToJson();
  std::string out = "{\"treasures\": {";
  bool first = true;
  for (const auto& [name, tables] : all.at("treasures").get_object()) {
    out += first ? "\n  " : ",\n  ";
    first = false;
    // The group name is serialized as a JSON string rather than pasted in, so quotes or
    // backslashes in it are escaped and the hand-written frame stays valid JSON.
    out += eng::json::serialize(json::value(json::string(name))) + ": " + eng::json::serialize(tables);
  }
  out += "\n}}\n";
  return out;
}

void TreasureAsset::UpdateData(const json::value& config) {
  // The old groups go first and new ones are added as they are read. When a later table throws,
  // the asset holds just the groups finished before it, so a caller that catches the exception
  // should not use the result as complete.
  treasures = {};
  const json::value* all = eng::json::find(config, "treasures");
  if (!all || !all->is_object()) throw std::runtime_error("the configuration has no \"treasures\" object");
  for (const auto& [group, tablesValue] : all->get_object()) {
    const json::object* tables = tablesValue.if_object();
    if (!tables) throw std::runtime_error("treasure " + eng::log::cut(group) + " is not an object of tables");
    // Tables in key order, as the configuration's readers list them.
    std::vector<std::string> keys;
    for (const auto& [key, _] : *tables) keys.emplace_back(key);
    std::sort(keys.begin(), keys.end());
    TreasureRoot root;
    for (const std::string& key : keys) {
      const json::value& t = tables->at(key);
      if (!t.is_object()) throw std::runtime_error("table " + eng::log::cut(key) + " of treasure " + eng::log::cut(group) + " is not an object");
      eng::log::info("Treasures: " + eng::log::cut(group));
      // The configuration's column is called "try" while the asset's is "trys"; this is where the
      // name changes. The table's key becomes its dataId, by which GetTreasure finds it. The
      // column texts are copied without checking that they are numbers.
      TreasureData data(texts(t, "item"), texts(t, "count"), texts(t, "probability"), texts(t, "try"), key, {}, {});
      // Ids and counts go into two parallel lists: {"12": 3, "15": 1} becomes items 12, 15 and
      // counts 3, 1. Generate reads both with one index, so each id needs its count at the same
      // position.
      if (const json::value* rm = eng::json::find(t, "randomMaterial"); rm && rm->is_object()) {
        for (const auto& [sid, n] : rm->get_object()) {
          if (sid.empty()) continue;
          data.additionalItems.push_back(parseInt(std::string(sid), "random material"));
          data.additionalItemsCount.push_back(parseInt(eng::json::asString(n), "random material count"));
        }
      }
      root.treasuresData.push_back(std::move(data));
    }
    treasures.emplace(std::string(group), std::move(root));
  }
}

// ---- Prime time ----

bool TreasurePrimeTime::PrimeTimeData::IsPrimeTime(std::int64_t today, std::int64_t now) {
  // The answer is also stored in the member, since GetNearestPrimeTime reads it to choose between
  // start and finish times. A window includes its start second and excludes its finish second:
  // with 36000 to 39600, second 39600 of the day is already outside.
  isPrimeTime = false;
  for (const Data& d : primeData) {
    if (today + d.startTime <= now && now < today + d.finishTime) {
      isPrimeTime = true;
      return true;
    }
  }
  return false;
}

// Gives the seconds to the next change: the nearest finish during prime time, otherwise the
// nearest start. A boundary already past today counts for tomorrow: with a start at 36000 and now
// at second 40000 of the day, the wait is 86400 + 36000 - 40000 = 82400. Without any window the
// initial large value is returned.
std::int64_t TreasurePrimeTime::PrimeTimeData::GetNearestPrimeTime(std::int64_t today, std::int64_t now) const {
  std::int64_t best = 2147483647;
  for (const Data& d : primeData) {
    const int offset = isPrimeTime ? d.finishTime : d.startTime;
    std::int64_t boundary = today + offset;
    if (boundary < now) boundary = today + 86400 + offset;
    const std::int64_t diff = boundary - now;
    if (diff > 0 && diff < best) best = diff;
  }
  return best;
}

int TreasurePrimeTime::CalculateAdditionalChance(int itemSid) const {
  if (!isPrimeTime) return 0;
  const json::object* e = storageEntry(storageData, itemSid);
  if (!e || text(*e, "type") != "Collection" || !e->contains("workInPrime") || text(*e, "workInPrime") != "1") return 0;
  // An entry marked with workInPrime "1" must also have primeIncChance, because at() throws when
  // the key is absent. Within Generate that exception ends the roll without a drop.
  return eng::json::asInt(e->at("primeIncChance"));
}

void TreasurePrimeTime::LoadData() {
  const json::value* options = App::GetJsonData("options");
  const json::value* prime = options ? eng::json::find(*options, "primeTime") : nullptr;
  if (!prime || !prime->is_string()) return;
  // The option's value is a string that itself holds JSON, hence the second parse. Each early
  // return leaves primeTimeData as it was; it is replaced only after the whole list has been read.
  auto doc = eng::json::parseOrLog(prime->get_string(), "the prime time");
  if (!doc || !doc->is_array()) return;
  PrimeTimeData data;
  for (const auto& w : doc->get_array())
    data.primeData.push_back({eng::json::getInt(w, "from"), eng::json::getInt(w, "to")});
  primeTimeData = std::move(data);
}

void TreasurePrimeTime::CheckPrimeTime() {
  if (!primeTimeData) return;
  const UnixTime* clock = UnixTime::instance();
  const std::int64_t now = clock ? clock->GetNowTime() : 0;
  // Integer division cuts the time down to the start of its UTC day: 100000 becomes 86400, which
  // leaves 13600 seconds into the day. Without a clock both values are 0.
  const std::int64_t today = now / 86400 * 86400;
  // IsPrimeTime has to run before GetNearestPrimeTime, which relies on the flag it stores. The
  // result is copied to the watch's own isPrimeTime, the one that CalculateAdditionalChance and
  // CheckForPush read.
  isPrimeTime = primeTimeData->IsPrimeTime(today, now);
  WaitPrime(primeTimeData->GetNearestPrimeTime(today, now));
}

void TreasurePrimeTime::WaitPrime(std::int64_t finishTime) {
  leftTime = finishTime;
  // The token guards against a second subscription, which would count leftTime down twice per
  // tick. Calling this again while ticking only sets a new remaining time.
  if (!tickToken_) tickToken_ = Timer::OnTick().Add([this] { Tick(); });
}

void TreasurePrimeTime::Tick() {
  // The tick that finds 0 does the new check, not the one that reaches it: a leftTime of 2 falls
  // to 1, then to 0, and the third tick calls UpdateTime.
  if (leftTime >= 1)
    --leftTime;
  else
    UpdateTime();
}

void TreasurePrimeTime::UpdateTime() {
  // Ticking stops before the check and starts again only through WaitPrime. If no prime-time data
  // is loaded, CheckPrimeTime returns early and the countdown stays off.
  if (tickToken_) Timer::OnTick().Remove(tickToken_);
  tickToken_ = 0;
  CheckPrimeTime();
}

void TreasurePrimeTime::SubscribeOnTimeSync() {
  // The handler captures this, so the subscription must end before the object does; Dispose sees
  // to that. The token keeps repeated calls from adding a second handler.
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add([this] { UpdateTime(); });
}

void TreasurePrimeTime::CheckForPush() const {
  const NotificationPushManager* planner = NotificationPushManager::instance();
  // Only outside prime time does leftTime run towards a start; during it, the countdown leads to a
  // finish, and a message about the start would carry the wrong delay.
  if (!isPrimeTime && planner && planner->EnablePushes)
    PushManager::PrimeTimeStartPushMessage(leftTime * 1000);
}

void TreasurePrimeTime::Dispose() {
  if (tickToken_) Timer::OnTick().Remove(tickToken_);
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  // Clearing the tokens makes a second call do nothing. That is needed because
  // Treasures::OnDestroy calls this and the destructor then calls it again.
  tickToken_ = syncToken_ = 0;
}

// ---- The service ----

Treasures* Treasures::instance() { return eng::SceneInstance<Treasures>::GetOrCreate("Treasures"); }

void Treasures::LoadTreasure() {
  treasures = {};
  // Replacing the old watch destroys it, which also ends its subscriptions. The new one keeps a
  // bare pointer to the storage document without owning it, so that document has to stay alive as
  // long as the watch.
  primeTime = std::make_unique<TreasurePrimeTime>(App::GetJsonData("storage"));
  BuildCollections();
  if (!eng::Resources::Exists(kAssetPath)) {
    static bool told = false;  // once a run: every island scene would say it again
    if (!told) eng::log::warning(std::string("Treasures: no data asset ") + kAssetPath + "; no loot tables");
    told = true;
    return;
  }
  if (auto doc = eng::Resources::LoadJson(kAssetPath)) treasures = TreasureAsset::FromJson(*doc);
}

void Treasures::BuildCollections() {
  collections.clear();
  const json::value* storage = App::GetJsonData("storage");
  const json::object* o = storage ? storage->if_object() : nullptr;
  if (!o) return;
  // The first pass creates an empty list for each collection and the second fills them. Both are
  // needed because a piece may be listed before its collection, and the second pass ignores pieces
  // whose collection is not yet known.
  for (const auto& [key, entry] : *o) {
    const json::object* e = entry.if_object();
    if (!e || !e->contains("type")) {
      eng::log::error("Treasures: storage entry " + eng::log::cut(key) +
                      " has no \"type\"; the collection index stops there");
      return;
    }
    if (text(*e, "type") == "Collection") collections[std::string(key)];
  }
  for (const auto& [key, entry] : *o) {
    const json::object* e = entry.if_object();
    const std::string c = e ? text(*e, "collection") : std::string();
    if (c.empty()) continue;
    auto it = collections.find(c);
    auto id = eng::json::parseInt64(key);
    if (it == collections.end() || !id) continue;
    it->second.push_back(static_cast<int>(*id));
  }
}

void Treasures::Start() {
  if (collections.empty()) BuildCollections();
}

void Treasures::OnDestroy() {
  if (primeTime) primeTime->Dispose();
  primeTime.reset();
}

int Treasures::Draw(int n) {
  if (n <= 0) return 0;
  // An injected source has to keep to 0 to n - 1 as well, since results are used directly as
  // indexes into piece and extra-item lists. The built-in distribution includes both ends, hence n
  // - 1 below.
  if (random) return random(n);
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, n - 1)(engine);
}

// A group's own table is the one whose dataId equals the group's name. The pointer refers into the
// loaded tables and becomes invalid when LoadTreasure replaces them.
const TreasureData* Treasures::OwnTable(std::string_view treasure) const {
  auto it = treasures.treasures.find(treasure);
  if (it == treasures.treasures.end()) {
    eng::log::error("Treasures: no treasure " + eng::log::cut(treasure));
    return nullptr;
  }
  const TreasureData* t = it->second.GetTreasure(treasure);
  if (!t) eng::log::error("Treasures: treasure " + eng::log::cut(treasure) + " has no table of its own");
  return t;
}

std::optional<std::map<int, int>> Treasures::Generate(std::string_view rawTreasure, bool needAdditional) {
  const std::string_view treasure = stripQuotes(rawTreasure);
  const App* app = App::instance();
  const TreasureData* main = nullptr;
  const TreasureData* additional = nullptr;
  auto group = treasures.treasures.find(treasure);
  // In a friend's world a roll with needAdditional uses only a "guestkick" table: the group's own
  // if it has one, else that of "Buildings". The group itself may therefore be missing here, while
  // the other branch requires it.
  if (needAdditional && app && app->isFriendWorld) {
    if (group != treasures.treasures.end()) main = group->second.GetTreasure("guestkick");
    if (!main) {
      auto buildings = treasures.treasures.find(std::string_view("Buildings"));
      if (buildings != treasures.treasures.end()) main = buildings->second.GetTreasure("guestkick");
    }
    if (!main) return std::nullopt;
  } else {
    if (group == treasures.treasures.end()) return std::nullopt;
    const TreasureRoot& root = group->second;
    // "kick" is preferred as the main table and the group's own table is the fallback. The roles
    // matter beyond the order of rows: only the main table's additionalItems are used below.
    if (const TreasureData* kick = root.GetTreasure("kick")) {
      main = kick;
      if (needAdditional) additional = root.GetTreasure(treasure);
    } else {
      main = root.GetTreasure(treasure);
      if (needAdditional) additional = root.GetTreasure("kick");
    }
    if (!main) {
      eng::log::error("Treasures: treasure " + eng::log::cut(treasure) +
                      " has neither a kick table nor one of its own");
      return std::nullopt;
    }
  }

  const json::value* storage = App::GetJsonData("storage");
  std::map<int, int> result;
  // Any exception in here discards the whole roll, so a caller gets a complete drop or none, never
  // the part rolled before the bad data was met.
  try {
    std::vector<Row> rows;
    addRows(rows, *main);
    if (additional) addRows(rows, *additional);
    for (const Row& r : rows) {
      const json::object* e = storageEntry(storage, r.item);
      if (e && text(*e, "visible") == "0") continue;
      const int bonus = primeTime ? primeTime->CalculateAdditionalChance(r.item) : 0;
      // Each try is a separate draw. With probability 25 and no bonus the limit is 250, so draws 0
      // to 250 pass; 100 passes every time, as the highest draw is 999. Three tries with count 2
      // give between 0 and 6 of the item.
      for (int i = 0; i < r.tries; ++i)
        if ((r.probability + bonus) * 10 >= Draw(1000)) result[r.item] += r.count;
    }
    // A collection drops as single random pieces of it.
    const std::map<int, int> rolled = result;
    // The loop walks a copy because it adds pieces to RESULT and erases the collection from it.
    // Pieces gained here are not expanded again. A collection rolled with count 3 makes three
    // independent draws, so the same piece can come up more than once.
    for (const auto& [sid, count] : rolled) {
      const json::object* e = storageEntry(storage, sid);
      if (!e || text(*e, "type") != "Collection") continue;
      auto pieces = collections.find(std::to_string(sid));
      if (pieces == collections.end() || pieces->second.empty())
        throw std::runtime_error("collection " + std::to_string(sid) + " has no pieces");
      for (int i = 0; i < count; ++i) result[pieces->second[std::size_t(Draw(int(pieces->second.size())))]] += 1;
      result.erase(sid);
    }
    if (!main->additionalItems.empty()) {
      if (main->additionalItemsCount.size() != main->additionalItems.size())
        throw std::runtime_error("the extra items of table " + main->dataId + " have no counts of their own");
      const std::size_t i = std::size_t(Draw(int(main->additionalItems.size())));
      // The count is set, not added, so it replaces whatever the rows rolled for the same item.
      result[main->additionalItems[i]] = main->additionalItemsCount[i];
    }
  } catch (const std::exception& e) {
    eng::log::error("Treasures: treasure " + eng::log::cut(treasure) + " cannot be rolled: " + e.what());
    return std::nullopt;
  }
  return result;
}

std::map<int, int> Treasures::GenerateOneItem(std::string_view treasure) {
  const TreasureData* t = OwnTable(treasure);
  if (!t) return {};
  std::map<int, int> chance, counts;
  try {
    std::vector<Row> rows;
    addRows(rows, *t);
    // Items are keyed by id, so a repeated id would lose one of its rows; the roll is refused
    // instead. The row's number of tries plays no part here.
    for (const Row& r : rows) {
      if (!chance.emplace(r.item, r.probability * 10).second)
        throw std::runtime_error("item " + std::to_string(r.item) + " is twice in the table");
      counts[r.item] = r.count;
    }
  } catch (const std::exception& e) {
    eng::log::error("Treasures: treasure " + eng::log::cut(treasure) + " cannot be rolled: " + e.what());
    return {};
  }
  // A table where nothing can pass would draw for ever.
  if (std::none_of(chance.begin(), chance.end(), [](const auto& p) { return p.second >= 0; })) {
    eng::log::error("Treasures: no item of treasure " + eng::log::cut(treasure) + " can be drawn");
    return {};
  }
  // One draw is tested against all items, and a draw above every chance is repeated. With chances
  // 200 for item 10 and 500 for item 20, a draw of 150 gives item 10, 350 gives item 20 and 700
  // draws again. An item whose chance is no higher than that of a smaller id can never win.
  for (;;) {
    const int r = Draw(1000);
    // Ids in ascending order: the smallest that passes wins.
    for (const auto& [sid, c] : chance)
      if (c >= r) return {{sid, counts[sid]}};
  }
}

std::map<int, int> Treasures::GetItemsFromTreasure(std::string_view treasure) {
  const TreasureData* t = OwnTable(treasure);
  std::map<int, int> out;
  if (!t) return out;
  try {
    std::vector<Row> rows;
    addRows(rows, *t);
    // When an item has several rows, the count of the last one stays; counts are not summed. Bad
    // data throws in addRows before this loop, so the result is then empty.
    for (const Row& r : rows) out[r.item] = r.count;
  } catch (const std::exception& e) {
    eng::log::error("Treasures: treasure " + eng::log::cut(treasure) + " cannot be read: " + e.what());
  }
  return out;
}

int Treasures::GetProbabilitySidFromTreasure(std::string_view treasure, int sid) {
  const TreasureData* t = OwnTable(treasure);
  if (!t) return -1;
  try {
    std::vector<Row> rows;
    addRows(rows, *t);
    // The first matching row decides, and its probability is returned as the table has it, without
    // the factor of 10 used in rolls. All rows are converted first, so one malformed row gives -1
    // for every item of the table.
    for (const Row& r : rows)
      if (r.item == sid) return r.probability;
  } catch (const std::exception& e) {
    eng::log::error("Treasures: treasure " + eng::log::cut(treasure) + " cannot be read: " + e.what());
  }
  return -1;
}

// ---- Reward icons ----

float Treasures::CalculateDivider(int count) {
  if (count < 6) return 1.f;
  if (count <= 10) return 1.2f;
  if (count <= 21) return 1.5f;
  if (count <= 40) return 2.f;
  if (count <= 80) return 3.f;
  return 5.f;
}

namespace {

// Dividers by amount: (highest amount of the step, divider); beyond the last step, OTHER.
float stepDivider(int v, std::initializer_list<std::pair<int, float>> steps, float other) {
  if (v <= 0) return other;
  // The steps must be listed with rising limits, because the first one that fits is taken.
  for (const auto& [upTo, d] : steps)
    if (v <= upTo) return d;
  return other;
}

}  // namespace

int Treasures::IconCount(int sid, int v) {
  if (v <= 0) return 0;
  // The amount is above 0 here, so the logarithm is defined. The icon count grows very slowly for
  // this id: 100 has a natural logarithm of about 4.6 and gets 5 icons.
  if (sid == 3) return static_cast<int>(std::floor(std::log(double(v)))) + 1;
  float d = 1;
  switch (sid) {
    case 2: d = stepDivider(v, {{5, 1.f}, {18, 3.f}, {50, 6.f}, {100, 12.f}}, 50.f); break;
    case 4: d = stepDivider(v, {{9, 1.f}, {100, 25.f}}, 100.f); break;
    case 5: d = stepDivider(v, {{20, 1.f}, {100, 3.f}, {300, 6.f}, {600, 12.f}}, 10.f); break;
    default: d = CalculateDivider(v); break;
  }
  // Rounding up gives any positive amount at least one icon: 30 of id 2 has divider 6 and gets 5,
  // while 10 of an id without its own case is 10 / 1.2 and gets 9. The small subtraction keeps a
  // quotient just above a whole number from adding an icon.
  return static_cast<int>(std::ceil(double(v) / double(d) - 1e-9));
}

int Treasures::FindDropCount(int count, bool isExp) {
  // Both tables need the same number of entries: std::span takes an array's length into its type,
  // and the conditional below needs one common type. An amount of 60 gives 3 icons as experience
  // and 2 otherwise.
  static constexpr std::pair<int, int> kExp[] = {{10, 1}, {25, 2}, {75, 3}, {125, 5}, {200, 7}, {301, 10}};
  static constexpr std::pair<int, int> kOther[] = {{50, 1}, {100, 2}, {250, 3}, {750, 5}, {1500, 7}, {3000, 10}};
  if (count <= 0) return 12;
  for (const auto& [upTo, icons] : isExp ? std::span(kExp) : std::span(kOther))
    if (count <= upTo) return icons;
  return 12;
}

void Treasures::InstantiateBonus(const std::map<int, int>& bonusSidCount, eng::Vec3 position, bool showHUD) {
  StartCoroutine(InstantiateBonusRoutine(bonusSidCount, position, showHUD), "InstantiateBonus");
}

// The map is taken by value because the routine goes on after its caller has returned; a reference
// could dangle at the first wait.
eng::Routine Treasures::InstantiateBonusRoutine(std::map<int, int> bonusSidCount, eng::Vec3 position, bool showHUD) {
  for (const auto& [sid, v] : bonusSidCount) {
    const int n = IconCount(sid, v);
    const double pause = IconPause(n);
    eng::Handle<eng::GameObject> last;
    for (int i = 0; i < n; ++i) {
      last = BonusItemResource::Create(sid, position)->gameObject();
      co_await eng::Wait(pause);
    }
    // The last icon may be destroyed during the pause, so it is held by a handle and looked up
    // again; without it the text is left out. The text shows the full amount, not the number of
    // icons.
    if (showHUD && n > 0)
      if (eng::GameObject* at = last.get())
        HUDText::CreateTextUnparent("+" + std::to_string(v), BonusItemResource::kSortingOrder, {}, at, true);
  }
}

eng::Routine Treasures::InstantiateBonus(std::map<int, int> bonusSidCount, eng::Handle<eng::GameObject> parent,
                                         bool) {
  for (const auto& [sid, v] : bonusSidCount) {
    const int n = IconCount(sid, v);
    const double pause = IconPause(n);
    for (int i = 0; i < n; ++i) {
      // The parent is looked up again for every icon, since it can vanish during a wait. Once it
      // is gone, the remaining icons and pairs are dropped.
      eng::GameObject* at = parent.get();
      if (!at) co_return;
      CollectedItem* icon = CollectedItem::AtElement(sid, at);
      icon->StartCoroutine(icon->boom(true, {}, 2.5f, 1), "boom");
      co_await eng::Wait(pause);
    }
  }
}

void Treasures::GenerateFallingObjects(const std::map<int, int>& dict, eng::GameObject* parent) {
  eng::GameObject::Create("FallingProd")->AddComponent<FallingProduct>()->InitializationFalling(dict, parent);
}

void Treasures::GenerateAskanceObjects(const std::map<int, int>& dict, eng::GameObject* parent) {
  eng::GameObject::Create("FallingProdAskance")->AddComponent<FallingProduct>()->InitializationAskance(dict, parent);
}

void Treasures::BankWindowDrop(int dropSize, int sid, eng::Vec3 position) {
  static constexpr int kIcons[] = {10, 15, 20, 30, 40, 50};
  // The check keeps the index below inside the six entries; size 3, for example, reads index 2 and
  // gives 20 icons.
  if (dropSize < 1 || dropSize > 6) return;
  StartCoroutine(BankWindowDropRoutine(kIcons[dropSize - 1], sid, position), "BankWindowDrop");
}

eng::Routine Treasures::BankWindowDropRoutine(int icons, int sid, eng::Vec3 position) {
  for (int i = 0; i < icons; ++i) {
    BonusItemResource::Create(sid, position);
    // The pause shrinks as the number grows, so every pack size takes about one second: 10 icons
    // come 0.1 seconds apart, 50 icons 0.02.
    co_await eng::Wait(1.0 / icons);
  }
}

}  // namespace sky
