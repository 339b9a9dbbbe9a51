// The configuration's values against the types their readers take. Most readers take a count or a
// price as a number or as its text, as the server sends them; a few read a JSON number only, and
// a text there reads as 0 (the construction window's "t" once finished every upgrade at once).
#include <boost/json.hpp>

#include <sstream>

#include "content_rules.h"
#include "engine/json.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// One bit for each kind, so that a reader's accepted kinds form a mask and the test is a single
// AND. KindOf gives a value exactly one of these bits. A new kind needs a free bit, a case in
// KindOf and a name in Describe.
enum Kind : unsigned {
  // Includes a number stored as a double whose value is whole, such as 3.0.
  kInteger = 1,        // a JSON integer
  kFraction = 2,       // a JSON number that is not whole
  // Digits with at most one leading minus: "007" belongs here, while "+3", "1.5" and " 3" are
  // other texts.
  kIntegerText = 4,    // a text of a whole number ("12", "-3")
  // The empty text is of this kind, so a row made of kWhole alone refuses "". The row for the
  // count of "Energy" adds this bit to let it through.
  kOtherText = 8,      // any other text
  // No row of the table takes a bool, so a true or false is a finding wherever a row matches.
  kBool = 16,
  // A null has to be allowed by the row. A missing member is different: the walk never reaches it,
  // so its absence is no finding.
  kNull = 32,
  kObject = 64,
  kArray = 128,
};
// Takes 12 and 1.5, but not "12".
constexpr unsigned kNumber = kInteger | kFraction;
// Both text bits are needed, because a text made of digits is still a text: a title "12" has the
// kind kIntegerText and would fail a row that took kOtherText alone.
constexpr unsigned kText = kIntegerText | kOtherText;
// The mask is 1 | 4 = 5: it takes 12 and "12", and refuses 1.5, "1.5" and "".
constexpr unsigned kWhole = kInteger | kIntegerText;  // a count as the server sends it

// One reader of the values at PATH (several split by ", "): a segment "*" is any member or element,
// "a|b" either name. ONLY and EXCEPT name "storage" types (split by ",") for the paths under
// "storage/<sid>".
struct ValueReader {
  const char* path;
  // A mask of Kind bits; a value passes when its own bit is among them.
  unsigned takes;
  // Only shown in the finding, to tell which code would misread the value; the check does not
  // depend on it.
  const char* reader;
  // Empty for a row that applies to every type. Outside "storage/<sid>" the type is empty, so a
  // row with a name here never applies there.
  const char* only = "";
  const char* except = "";
};

// The readers of the configuration's values (every row that matches a value must take it).
const ValueReader kReaders[] = {
    {"storage/*", kObject, "every feature reads its item by id"},
    {"storage/*/type|title|description|view", kText, "every feature: texts"},
    {"storage/*/visible|enabled|mtype|market|order|level|countonmap|cost|capacity|capExist|isWalk|delete|"
     "collection|out",
     kWhole, "their readers compare or parse the text of the value"},
    {"storage/*/count", kWhole, "their readers compare or parse the text of the value", "", "Energy"},
    {"storage/*/count", kWhole | kOtherText, "PurchaseItem: a pack's count, \"\" for one that fills the energy up",
     "Energy"},
    {"storage/*/land", kWhole, "Helper.ZoneHelp: the island of a zone, parsed from its text"},
    {"storage/*/shop/*/*, storage/*/charge/*", kWhole, "the island's own shop list and a treasure island's charge"},
    {"storage/*/area/w|h", kWhole, "Island: the footprint, numbers in text form"},
    {"storage/*/outs|require|shop", kObject, "pairs of item id and count, walked by key"},
    {"storage/*/price", kObject, "pairs of item id and count, walked by key", "", "Material"},
    {"storage/*/price", kObject | kArray,
     "pairs of item id and count; an expedition room's material: its gem price first, in a list", "Material"},
    {"storage/*/price|outs|require/*", kWhole, "the stock's payments and rewards"},
    {"storage/*/price/*", kInteger, "PlantItem: the pond's seed reads its first price as a JSON number", "Plant"},
    {"storage/*/duration", kWhole, "the growing kinds: seconds"},
    {"storage/*/duration", kInteger, "PlantItem: a seed's duration is a JSON number", "Plant"},
    {"storage/*/require/*", kInteger, "OpenZoneWindow: a zone's needs are bare JSON numbers", "Zones"},
    {"storage/*/require/*", kInteger, "Resource: the kick's needs are JSON numbers", "Resource"},
    {"storage/*/devel", kObject, "the kinds built in levels"},
    {"storage/*/devel/obj/*", kObject, "ConstructWindow: the needs of a level by item id"},
    {"storage/*/devel/obj/*/*", kInteger, "ConstructWindow: a level's counts are JSON integers", "", "Single"},
    {"storage/*/devel/obj/*/*", kWhole, "Single: its own window reads the counts", "Single"},
    {"storage/*/devel/req|rew", kObject | kArray, "the levels by position"},
    {"storage/*/devel/req/*/t", kInteger,
     "ConstructWindow: a step's time is read as a JSON integer, a text counts as 0", "", "Single"},
    {"storage/*/devel/req/*/t|lfrom|lto", kWhole, "Single: decimal texts", "Single"},
    {"storage/*/devel/req/*/c", kWhole, "storehouses, the feeder and the ship's hold: capacity of a level"},
    {"storage/*/devel/rew/*/*", kWhole, "ConstructConfirm: the reward of a level"},
    {"storage/*/devel/open", kObject | kArray, "the seed groups of the planting window, the port's lands"},
    {"storage/*/devel/open/*/*", kWhole, "seed and land ids with their flags"},
    {"storage/*/form/req|obj", kArray, "ChangeableWindow and Modification: the forms by position"},
    {"storage/*/form/req/*/t, storage/*/form/obj/*/*", kWhole, "Changeable and Modification: times and needs"},
    {"storage/*/form/req/*/n|tr|u|v", kText, "ChangeableWindow: the form's texts and ids"},
    {"storage/*/devel/craft", kObject, "Building: recipe groups by level", "", "Instantaneous"},
    {"storage/*/devel/craft", kArray, "InstantaneousWindow: a list of recipe groups", "Instantaneous"},
    {"storage/*/devel/craft/*", kArray, "the recipe ids of a group"},
    {"storage/*/devel/craft/*/*", kWhole, "recipe ids, compared by their text"},
    {"storage/*/slots", kArray, "ProductionWindow: one entry per queue slot, by position"},
    {"storage/*/slots/*/req/*", kWhole, "ProductionWindow: a slot's gem price"},
    {"storage/*/pslots", kArray, "Feeder: its slots in order"},
    {"storage/*/pslots/*/cost/*, storage/*/pslots/*/consume, storage/*/feedTime, storage/*/kicks/*/c|k", kWhole, "Feeder: prices and stores"},
    {"storage/*/animalBonus", kArray, "Feeder: its first element is the loot table of a reward"},
    {"storage/*/animalBonus/*, storage/*/treasure", kText, "Treasures: a loot table's id"},
    {"crafting/*", kObject, "the recipes by id"},
    {"crafting/*/out|count|time", kWhole, "the production windows and buildings; an instant recipe's count is an integer as text"},
    {"crafting/*/items", kObject, "the ingredients by item id"},
    {"crafting/*/items/*", kWhole, "ProductionWindow: whole numbers"},
    {"crafting/*/title|description|treasure", kText, "the recipe items and the loot tables"},
    {"levels", kArray, "Stock: the levels by position"},
    {"levels/*/experience", kNumber, "Stock: the level-ups read it as a JSON number"},
    {"levels/*/bonus|extra/*", kWhole, "Stock: the level's rewards"},
    {"quests/*", kObject, "QuestManager: the quests by id, also walked in document order"},
    {"quests/*/ID", kNumber, "QuestManager: the quest's id is a JSON number"},
    {"quests/*/parent", kWhole | kNull, "QuestManager: the parent's id as text; \"0\" or null for a root"},
    {"quests/*/type|enable|level|onlyForDev", kWhole, "QuestManager: read through their text"},
    {"quests/*/update|character|title|description", kText, "QuestManager and the quest window: texts"},
    {"quests/*/dream", kArray, "QuestManager: the scenes that show the quest"},
    {"quests/*/dream/*", kWhole, "QuestManager: scene numbers, as numbers or their text"},
    {"quests/*/missions", kObject | kNull, "QuestManager: the missions by number; none for a dialogue"},
    {"quests/*/missions/*", kObject, "QuestManager: one mission"},
    {"quests/*/missions/*/controller|event|title", kText, "QuestManager and the mission rows: texts"},
    {"quests/*/missions/*/need|score|skip|find", kWhole, "QuestManager and the mission rows: read through their text"},
    {"quests/*/missions/*/target|map", kArray, "QuestManager: the ids a mission counts and shows"},
    {"quests/*/missions/*/map/*", kWhole, "the quest tips: the unit of a mission, parsed from its text"},
    {"quests/*/bonus", kObject | kNull, "QuestManager: the reward, or null for none"},
    {"quests/*/bonus/materials", kObject, "QuestManager: the reward by item id"},
    {"quests/*/bonus/materials/*", kNumber, "QuestRewardWindow: reward counts are read through their JSON text"},
    {"quests/*/missions/*/target/*", kNumber, "QuestManager: the counted reports compare the JSON text"},
    {"quests/*/tstartAndroid|tendAndroid|bTime|eTime", kWhole,
     "TimerQuestController: a timed quest's window in Unix seconds, read through its text"},
    {"quests/*/Iconview|BsView", kText, "the quest strip and the target quest window: a target quest's pictures by name"},
    {"quests/*/flashLocales", kArray, "TargetQuestWindow: the description lines' language keys"},
    {"quests/*/flashLocales/*", kText, "TargetQuestWindow: a language key"},
    {"cutscene", kObject, "QuestViewManager: the cutscenes by quest id"},
    {"cutscene/*", kObject, "DialogueWindow: one cutscene"},
    {"cutscene/*/replicas", kObject, "DialogueWindow: the replicas in document order; their keys are not read"},
    {"cutscene/*/replicas/*", kObject, "DialogueWindow: one replica"},
    {"cutscene/*/replicas/*/personage|phrase|isClear", kText, "DialogueWindow: read as texts"},
    {"storage/*/tStart|tEnd", kObject, "Barter: its time by platform", "Barter"},
    {"storage/*/tStart|tEnd/Android, storage/*/start", kWhole, "Barter: Unix seconds and the level, read from their text", "Barter"},
    {"storage/*/IconView", kText, "Barter: the quest mark's picture"},
    {"storage/*/tStart|tEnd", kObject, "EventShopManager: the shop's dates by platform", "Eventshop"},
    {"storage/*/tStart|tEnd/Android", kWhole, "EventShopManager: Unix seconds, a number or its text", "Eventshop"},
    {"storage/*/currency", kArray, "EventShopWindow: the shop's currency first", "Eventshop"},
    {"storage/*/currency/*, storage/*/decor/*", kWhole, "EventShopWindow: item ids, read through their text",
     "Eventshop"},
    {"storage/*/decor", kArray, "EventShopWindow: the offered items in order", "Eventshop"},
    {"storage/*/orders", kObject, "BarterWindow: the swaps by name, in document order", "Barter"},
    {"storage/*/orders/*/need|result", kObject, "BarterItem: one item id and its count", "Barter"},
    {"storage/*/orders/*/need|result/*", kWhole, "BarterItem: the count", "Barter"},
    {"storage/*/levels", kObject, "ClickerDataAsset: the clickers in member order", "Clicker"},
    {"storage/*/levels/*/order, storage/*/levels/*/sRes/*, storage/*/levels/*/useRes/*", kWhole,
     "ClickerDataAsset: the integer of each text", "Clicker"},
    {"storage/*/levels/*/sRes|useRes", kArray, "ClickerDataAsset: the currency first, the boosters in order", "Clicker"},
    {"storage/*/levels/*/BSView|iconView|description", kText, "ClickerDataAsset: picture names and the hint's key",
     "Clicker"},
    {"storage/*/levels/*/rooms", kObject, "ClickerDataAsset: the levels by number from 1", "Clicker"},
    {"storage/*/levels/*/rooms/*/time|clicks", kWhole, "ClickerDataAsset: a level's seconds and taps", "Clicker"},
    {"storage/*/levels/*/rooms/*/rew", kArray, "ClickerDataAsset: the level's loot table first", "Clicker"},
    {"storage/*/levels/*/rooms/*/rew/*", kText, "ClickerDataAsset: a loot table id", "Clicker"},
    {"storage/*/currency", kObject, "ClickerDataAsset: the booster's gem price first", "ClickerBooster"},
    {"storage/*/currency/*, storage/*/mul|time|sum|clickps|bonusTime", kWhole,
     "ClickerDataAsset: a booster's price, kind and numbers", "ClickerBooster"},
    {"storage/*/labelview|preview", kText, "ClickerDataAsset: the booster's badge and picture", "ClickerBooster"},
    {"storage/*/cooldown", kWhole, "ClickerImproveMultiple: the multiplier's cooldown in seconds", "ClickerBooster"},
    {"storage/*/rooms/time|clicks", kObject, "Clicker: the first tap game's levels by number from 1", "Character"},
    {"storage/*/rooms/time/*, storage/*/rooms/clicks/*", kWhole, "Clicker: a level's seconds and taps", "Character"},
    {"storage/*/items", kArray, "GambleWindow: the twelve sectors, sector 0 first", "Gamble"},
    {"storage/*/items/*", kObject, "GambleWheelItem: one item id and its count", "Gamble"},
    {"storage/*/items/*/*", kWhole, "GambleWheelItem: the count", "Gamble"},
    {"daylibonus", kArray, "EverydayBonusWindow: the five days of the login bonus, day 1 first"},
    {"daylibonus/*, daylibonus/*/bonus", kObject, "EverydayBonusItem: a day's bonus, item id to count"},
    {"daylibonus/*/bonus/*", kWhole, "EverydayBonusItem: the count, a number or its text"},
    {"daylics, daylics/*, daylics/*/bonus|missions, daylics/*/missions/*, daylics/*/missions/*/bonus", kObject,
     "DailyQuestManager: the stages by number, their missions by id, the bonuses by item id"},
    {"daylics/*/count, daylics/*/bonus/*, daylics/*/missions/*/need|levelStart|levelFinish|find, "
     "daylics/*/missions/*/bonus/*",
     kWhole, "DailyQuestManager: counts and levels parsed from their text"},
    {"daylics/*/missions/*/controller|event|description", kOtherText,
     "DailyQuestManager: compared with a report as they stand; DailyQuestItem: the row's text key"},
    {"daylics/*/missions/*/target|map", kArray | kNull, "DailyQuestItem: the ids the help looks for"},
    {"daylics/*/missions/*/target/*, daylics/*/missions/*/map/*", kWhole,
     "DailyQuestManager: a report's target id, compared by its text"},
    {"calendar, calendar/*, calendar/*/items, calendar/*/items/*", kObject,
     "CalendarWindowController: the months by number, a month's days by number, a day's one gift"},
    {"calendar/*/title", kText, "CalendarWindowView: the month's title, a language key"},
    {"calendar/*/reward, calendar/*/items/*/*", kWhole,
     "CalendarWindowController: the month reward's item id, a gift's count; numbers or their text"},
    {"eventisland, eventisland/*", kObject, "EventIslandDataAsset: the event island by id; \"1\" is read"},
    {"eventisland/*/tstartAndroid|tendAndroid|tstartIOS|tendIOS|level", kWhole,
     "EventIslandDataAsset: Unix seconds and the level, numbers or their text"},
    {"eventisland/*/obj|defobj", kObject, "EventIslandDataAsset: a set of decorations"},
    {"eventisland/*/obj|defobj/sid|pos", kArray, "EventIslandDataAsset: parallel lists of ids and cells"},
    {"eventisland/*/obj|defobj/sid/*, eventisland/*/obj|defobj/pos/*/x|y", kWhole,
     "EventIslandDataAsset: an item id and a cell"},
    {"eventisland/*/obj|defobj/pos/*", kObject, "EventIslandDataAsset: a cell, x and y"},
    {"bonus, bonus/*, bonus/*/devel, bonus/*/devel/req|obj, bonus/*/devel/req/*, bonus/*/devel/obj/*, bonus/*/final, "
     "bonus/*/final/materials",
     kObject, "MBoxManager and ChestBonusWindow: the series by key, its chests in document order"},
    {"bonus/*/devel/req/*/t, bonus/*/final/t, bonus/*/devel/obj/*/*", kWhole,
     "MBoxManager and ChestBonusItem: seconds and counts, a number or its text"},
    {"bonus/*/devel/req/*/close|open, bonus/*/description", kText, "ChestBonusItem: the chest's pictures; the help's key"},
    {"bonus/*/final/materials/m|c", kArray, "ChestBonusWindow: the main reward's items and counts by position"},
    {"bonus/*/final/materials/m/*, bonus/*/final/materials/c/*", kWhole, "ChestBonusWindow: read as integers"},
    {"trades", kObject, "TradeDataAsset: the order pools by name"},
    {"trades/*/sLvl|eLvl|eCurrID|lNumOrd", kWhole, "TradeDataAsset: levels and the event currency, whole numbers"},
    {"trades/*/orders", kObject, "TradeDataAsset: the pool's orders in document order"},
    {"trades/*/orders/*/ID|cost", kWhole, "TradeDataAsset: the order id and its coins"},
    {"trades/*/orders/*/rew|aRew", kObject, "TradeDataAsset: the material wanted and the second reward"},
    {"trades/*/orders/*/rew|aRew/*", kWhole, "TradeDataAsset: their counts"},
    {"eventmissions, eventmissions/*", kObject, "EventDataAsset: the events by id; the first one is read"},
    {"eventmissions/*/enabled", kText, "EventDataAsset: \"1\" turns the event on"},
    {"eventmissions/*/order|skiptime|kVal", kWhole, "EventDataAsset: the level, the cooldown and the currency"},
    {"eventmissions/*/tstart|tend", kObject, "EventDataAsset: a date by platform"},
    {"eventmissions/*/tstart|tend/time, eventmissions/*/skipfor/c", kArray, "EventDataAsset: Android first"},
    {"eventmissions/*/tstart|tend/time/*, eventmissions/*/skipfor/c/*", kWhole, "EventDataAsset: Unix seconds, gems"},
    {"eventmissions/*/skipfor, eventmissions/*/reward, eventmissions/*/missions", kObject, "EventDataAsset: by key"},
    {"eventmissions/*/reward/*", kWhole, "EventDataAsset: the final reward's counts"},
    {"eventmissions/*/BSView|IconView|title|description", kText, "EventDataAsset: pictures and text keys"},
    {"eventmissions/*/missions/*, eventmissions/*/missions/*/rewardpm|mset", kObject, "EventDataAsset: a mission"},
    {"eventmissions/*/missions/*/skipcost|rewardpm/*", kWhole, "EventDataAsset: gems and reward counts"},
    {"eventmissions/*/missions/*/cCount", kWhole | kText, "EventDataAsset: completions, empty for none"},
    {"eventmissions/*/missions/*/cText", kText, "EventDataAsset: the done text"},
    {"eventmissions/*/missions/*/mset/*, eventmissions/*/missions/*/mset/*/needmat", kObject, "EventDataAsset: an option"},
    {"eventmissions/*/missions/*/mset/*/needmat/*", kWhole, "EventDataAsset: the materials' counts"},
    {"randomdrop, randomdrop/*", kObject, "EventDataAsset: the drop entries in order"},
    {"randomdrop/*/enabled|type", kText, "EventDataAsset: off at \"0\"; the collect kind"},
    {"randomdrop/*/drop", kArray, "EventDataAsset: the first drop counts"},
    {"randomdrop/*/drop/*", kObject, "EventDataAsset: one drop"},
    {"randomdrop/*/drop/*/chance|count|material", kWhole, "EventDataAsset: numbers parsed from text"},
    {"questsIndex/*", kObject, "QuestManager: a reporting feature's events"},
    {"questsIndex/*/*", kArray, "QuestManager: the quests an event counts for"},
    {"questsIndex/*/*/*", kWhole, "QuestManager: quest ids, compared by their text"},
    {"updates/*/social", kObject, "QuestManager: the platforms an update is offered on"},
    {"treasures/*/*/item|count|probability|try", kArray, "Treasures: the rows of a table"},
    {"treasures/*/*/item|count|probability|try/*", kWhole, "Treasures: each element's text"},
    // The timed offers.
    {"actions|sales|bulks|bigsale", kObject, "SalesManager: the offers by id"},
    {"actions|sales|bulks|bigsale/*", kObject, "SalesManager: one offer"},
    {"actions|sales|bulks|bigsale/*/time", kIntegerText | kInteger | kOtherText | kNull,
     "SalesManager: Unix start, its text, or \"false\""},
    {"actions|sales|bulks|bigsale/*/duration|order|enabled", kWhole, "SalesManager: hours, sort order, a flag"},
    {"actions|sales|bulks|bigsale/*/type|pay|more|agressive|social|title|icon|preview|image|building", kText,
     "SalesManager and the offer icons: codes, flags and names"},
    {"actions|sales|bulks|bigsale/*/unlock|price", kObject, "SalesManager: the unlock test and the prices by platform"},
    {"actions|sales|bulks|bigsale/*/unlock/quest|level|lFrom", kText | kInteger,
     "SalesManager: a quest id, a level or \"\""},
    {"actions|sales|bulks|bigsale/*/price/*", kWhole, "SalesManager: the price on a platform"},
    {"actions/*/items, sales/*/items, bulks/*/items|iorder", kObject, "SalesManager: the goods by item id"},
    {"actions/*/items/*, bulks/*/items/*", kWhole, "the offer windows: counts"},
    {"sales/*/items/*", kObject, "SalesWindow: an item's count, price and limit"},
    {"sales/*/items/*/count|price|maxCount", kWhole, "SalesWindow: integer texts"},
    {"bulkset/*/price_new|price_old, bulkset/*/items/*", kWhole, "SalesSetsWindow: prices and counts"},
};

// Sorts by the form in which a value is written, not only by its JSON type: whole and fractional
// numbers are told apart, and so are texts of whole numbers and other texts, because readers
// differ on exactly these.
unsigned KindOf(const json::value& v) {
  switch (v.kind()) {
    // Boost.JSON keeps a whole number as int64 or, when it is too large for that, as uint64; both
    // are integers to the readers.
    case json::kind::int64:
    case json::kind::uint64:
      return kInteger;
    case json::kind::double_:
      // The cast drops the fraction, and the comparison shows whether there was one: 3.0 becomes 3
      // and equals 3.0, so it is an integer; 2.5 becomes 2 and differs, so it is a fraction.
      return v.get_double() == static_cast<double>(static_cast<long long>(v.get_double())) ? kInteger : kFraction;
    case json::kind::string: {
      const json::string& s = v.get_string();
      // Steps over one leading minus, so that the digit test starts behind it.
      std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
      // The size test refuses "" and a lone "-", which have no digit to find fault with. For "-12"
      // the search starts at 1 and meets digits only, so the text is whole; in "1.5" it stops at
      // the point.
      const bool whole = i < s.size() && s.find_first_not_of("0123456789", i) == json::string::npos;
      return whole ? kIntegerText : kOtherText;
    }
    case json::kind::bool_:
      return kBool;
    case json::kind::null:
      return kNull;
    case json::kind::object:
      return kObject;
    case json::kind::array:
      return kArray;
  }
  // The switch names every kind Boost.JSON has, so no value comes this far; the function still has
  // to end with a result.
  return kNull;
}

// Names the bits of a mask for a finding, used both for the one kind of a value and for the
// several kinds a reader takes.
std::string Describe(unsigned kinds) {
  // The order here is the order of the words in a finding. A bit without an entry would be missing
  // from the message without notice.
  static const std::pair<unsigned, const char*> names[] = {
      {kInteger, "a JSON integer"}, {kFraction, "a fractional number"}, {kIntegerText, "a text of a whole number"},
      {kOtherText, "a text"},       {kBool, "a bool"},                  {kNull, "null"},
      {kObject, "an object"},       {kArray, "an array"}};
  std::string out;
  // For kWhole, which is 5, the bits 1 and 4 match, giving "a JSON integer or a text of a whole
  // number"; the joining word is left out before the first name.
  for (const auto& [k, name] : names)
    if (kinds & k) out += (out.empty() ? "" : " or ") + std::string(name);
  return out;
}

// Keeps empty pieces: "a//b" split at "/" gives "a", "" and "b", and an empty text gives one empty
// piece. The result therefore has at least one element.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = s.find(sep, start);
    // On the last piece END is npos, and substr cuts the too large count down to what is left.
    out.emplace_back(s.substr(start, end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

// Whether PATH matches PATTERN: as many segments, each "*" (any), a name, or names split by "|".
bool SegmentsMatch(const std::vector<std::vector<std::string>>& pattern, const std::vector<std::string>& path) {
  if (pattern.size() != path.size()) return false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    bool ok = false;
    // The "*" works only as a whole name; inside a longer one it would be compared as an ordinary
    // character.
    for (const std::string& alt : pattern[i]) ok = ok || alt == "*" || alt == path[i];
    if (!ok) return false;
  }
  return true;
}

using Pattern = std::vector<std::vector<std::string>>;

// A reader's paths: several may be given, split by ", ".
std::vector<Pattern> PatternsOf(const ValueReader& r) {
  std::vector<Pattern> out;
  std::string_view all(r.path);
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find(", ", start);
    // The last path has no separator behind it and runs to the end of the text.
    if (end == std::string_view::npos) end = all.size();
    Pattern p;
    // The slashes have to be split first: the "|" separates names within a segment, not whole
    // paths.
    for (const std::string& seg : Split(all.substr(start, end - start), '/')) p.push_back(Split(seg, '|'));
    out.push_back(std::move(p));
    // Steps over both characters of the separator; with the comma alone the next path would begin
    // with a space and match nothing.
    start = end + 2;
  }
  return out;
}

// Compares whole names, so "Clicker" is not found in a list that holds "ClickerBooster", as a
// plain substring search would have it.
bool ListHas(std::string_view list, std::string_view name) {
  // Split would turn the empty list into one empty name, and that would equal the empty type of a
  // path outside "storage".
  if (list.empty()) return false;
  for (const std::string& s : Split(list, ','))
    if (s == name) return true;
  return false;
}

// Carries what stays the same during the walk, while the path is handed from call to call.
// CheckValueTypes fills it before the first Visit.
struct Walker {
  // Null when the configuration has no "storage" object. Each type is then empty, so rows with
  // ONLY do not apply and rows with EXCEPT do.
  const json::object* storage = nullptr;
  // The caller's list, which has to outlive the walker; findings are added in the order of the
  // walk.
  std::vector<Finding>& out;
  // Runs parallel to kReaders: patterns[i] holds the split paths of kReaders[i]. They are split
  // once because each value is held against every row.
  std::vector<std::vector<Pattern>> patterns;

  // The type of the item that a path lies in, at any depth: "storage/164/price/2" looks up item
  // 164. Other trees, and "storage" itself, give an empty type.
  std::string TypeOf(const std::vector<std::string>& path) const {
    if (path.size() < 2 || path[0] != "storage" || !storage) return {};
    const json::value* e = storage->if_contains(path[1]);
    return e ? eng::json::getString(*e, "type") : std::string();
  }

  // Checks a value, then its members, depth first. All calls share one path: each adds its segment
  // before going down and removes it afterwards, so the path is unchanged when a call returns.
  void Visit(const json::value& v, std::vector<std::string>& path) {
    const unsigned kind = KindOf(v);
    // There is no stop at the first matching row, because each one has to accept the value. The
    // duration "60" of a "Plant" has the kind 4: the row with kWhole gives 5 & 4 = 4 and passes,
    // the row with kInteger gives 1 & 4 = 0 and is reported.
    for (std::size_t i = 0; i < std::size(kReaders); ++i) {
      const ValueReader& r = kReaders[i];
      bool matches = false;
      for (const auto& p : patterns[i]) matches = matches || SegmentsMatch(p, path);
      if (!matches) continue;
      const std::string type = TypeOf(path);
      // The texts default to "", never null, so looking at the first character tells whether a
      // list was given.
      if (*r.only && !ListHas(r.only, type)) continue;
      if (*r.except && ListHas(r.except, type)) continue;
      if (kind & r.takes) continue;
      std::string where = kConfigFile;
      // While WHERE is still as long as the file name, nothing has been added and ": " comes
      // first; after that the separator is "/". The path storage, 2, title ends as ":
      // storage/2/title" behind the file name.
      for (const std::string& s : path) where += (where.size() == std::string_view(kConfigFile).size() ? ": " : "/") + s;
      out.push_back({where, "is " + Describe(kind) + "; its reader takes " + Describe(r.takes) + " (" + r.reader + ")"});
    }
    // Goes down even when the value itself was reported, so one run also shows the mistakes
    // further inside.
    if (const json::object* o = v.if_object()) {
      for (const auto& [key, member] : *o) {
        path.emplace_back(key);
        Visit(member, path);
        path.pop_back();
      }
    } else if (const json::array* a = v.if_array()) {
      for (std::size_t i = 0; i < a->size(); ++i) {
        path.push_back(std::to_string(i));
        Visit((*a)[i], path);
        path.pop_back();
      }
    }
  }
};

}  // namespace

// Reports only values that a row of the table matches and refuses; a value that no row describes
// passes without a finding.
std::vector<Finding> CheckValueTypes(const ContentSource& c) {
  std::vector<Finding> out;
  const json::value* config = c.files.Json(kConfigFile);
  // Only an object can be walked by member name, so anything else ends in this one finding.
  if (!config || !config->is_object()) return {{kConfigFile, "is no JSON object"}};
  // The initializers follow the order of the members: the "storage" object or null, the list of
  // findings, and patterns that are still empty.
  Walker w{eng::json::find(*config, "storage") ? eng::json::find(*config, "storage")->if_object() : nullptr, out, {}};
  // Has to run before Visit, which reads patterns[i] for each row, and in the order of the table,
  // or a row would be tested with the paths of another.
  for (const ValueReader& r : kReaders) w.patterns.push_back(PatternsOf(r));
  std::vector<std::string> path;
  // The walk starts at the root with an empty path and writes into OUT through the walker's
  // reference.
  w.Visit(*config, path);
  return out;
}

}  // namespace sky::test
