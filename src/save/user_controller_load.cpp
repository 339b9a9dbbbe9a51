// Loading the saved state when an island scene starts.
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parser.hpp>
#include <boost/json/value.hpp>

#include <limits>
#include <stdexcept>

#include "core/app.h"
#include "core/game_data.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "progression/achivement_manager.h"
#include "quests/daily_quest_manager.h"
#include "events/event_system_manager.h"
#include "events/farm_contest_manager.h"
#include "social/friend_data.h"
#include "progression/help_manager.h"
#include "workers/instance_manager.h"
#include "world/island.h"
#include "progression/mbox_manager.h"
#include "quests/quest_manager.h"
#include "quests/quest_view_manager.h"
#include "offers/sales_manager.h"
#include "stock/stock.h"
#include "tutorial/tips_controller.h"
#include "trade/trade_manager.h"
#include "stock/treasures.h"
#include "units/unit_pool.h"
#include "quests/unit_window_help.h"
#include "periphery/update_news_manager.h"
#include "world/world_manager.h"
#include "save/materials_productors.h"
#include "save/save_document.h"
#include "save/user_controller.h"
#include "events/event_island.h"
#include "save/user_controller_documents.h"

namespace sky {
namespace json = boost::json;

namespace {

constexpr const char* kAdditionalInfo = "Worlds/AdditionalIslands/AdditionalIslandsInfo";
constexpr const char* kAdditionalIslands = "Worlds/AdditionalIslands/Islands/";

// A saved member that must hold an integer: a JSON integer, a whole double or a text holding one.
int requireInt(const json::value* v, std::string_view member) {
  // Accepts 7, 7.0 and "7"; 7.5, a missing member (null pointer) and other JSON types leave i
  // empty and end in the throw.
  if (v) {
    std::optional<std::int64_t> i;
    if (v->is_int64())
      i = v->get_int64();
    else if (v->is_uint64() && v->get_uint64() <= static_cast<std::uint64_t>(INT32_MAX))
      i = static_cast<std::int64_t>(v->get_uint64());
    else if (v->is_double() && v->get_double() == static_cast<double>(static_cast<std::int64_t>(v->get_double())))
      i = static_cast<std::int64_t>(v->get_double());
    else if (v->is_string())
      i = eng::json::parseInt64(v->get_string());
    // The callers store an int, so 2147483648 is refused here instead of wrapping to a negative
    // number.
    if (i && *i >= INT32_MIN && *i <= INT32_MAX) return static_cast<int>(*i);
  }
  throw std::runtime_error("\"" + eng::log::cut(member) + "\" is missing or not an integer");
}

const json::value& required(const json::value& doc, std::string_view member) {
  const json::value* v = eng::json::find(doc, member);
  if (!v) throw std::runtime_error("\"" + std::string(member) + "\" is missing");
  return *v;
}

// The experience figure of LEVEL in the configuration, read as an integer.
std::optional<int> experienceOf(int level) {
  const json::value* levels = App::GetJsonData("levels");
  const json::value* exp = levels ? eng::json::path(*levels, {std::to_string(level), "experience"}) : nullptr;
  if (!exp) return std::nullopt;
  auto i = eng::json::parseInt64(eng::json::asString(*exp));
  if (!i || *i < INT32_MIN || *i > INT32_MAX) return std::nullopt;
  return static_cast<int>(*i);
}

}  // namespace

std::string UserController::ReadDefaultSaveFile(std::string_view path) {
  // An invalid path is treated like a missing resource and gives "", which parseInto then rejects
  // as no JSON object.
  auto text = eng::Resources::IsValidPath(path) ? eng::Resources::LoadText(path) : std::nullopt;
  if (!text) {
    eng::log::error("UserController: no built-in text " + std::string(path));
    return {};
  }
  return game_data::JoinLines(*text);
}

namespace {
// Parses a stored document into SLOT's arena; false (the slot then holds an empty object) when the
// text is no JSON object.
bool parseInto(DocumentSlot& slot, std::string_view text) {
  // A UTF-8 byte order mark is not JSON and would fail the parse of an otherwise good document.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Boost.JSON stops at 32 nested levels by default and reports deeper text as an error.
  json::parse_options options;
  options.max_depth = 256;
  json::parser parser(json::storage_ptr(), options);
  // Must come before write(): it makes the parser build the nodes in the slot's new arena.
  // FreshArena also drops the slot's old document, so references into it end here.
  parser.reset(slot.FreshArena());
  boost::system::error_code ec;
  parser.write(text.data(), text.size(), ec);
  json::value doc = ec ? json::value() : parser.release();
  const bool ok = doc.is_object();
  // The move keeps the nodes in the arena instead of copying them. The slot receives an object in
  // both cases, so as_object() on it works after a failed parse too.
  slot.Put(ok ? std::move(doc) : json::value(json::object()));
  return ok;
}
}  // namespace

// The outcome is one of three: the stored text, the built-in text with DontSave set, or, if that
// cannot be parsed either, an empty object with DontSave set.
void UserController::ParseStored(DocumentSlot& slot, std::string_view key, const std::string& text,
                                 std::string_view defaultPath) {
  if (parseInto(slot, text)) return;
  // The broken text stays in the store, untouched, for a restore from the server.
  eng::log::error("UserController: the stored \"" + std::string(key) +
                  "\" is not a JSON object; the scene runs on the built-in one and saving is off until the next "
                  "island scene");
  DontSave = true;
  parseInto(slot, ReadDefaultSaveFile(defaultPath));
}

// Keeps one broken feature from stopping the load: the remaining steps still run. What a failure
// means for saving is left to the caller, which reads the result.
bool UserController::RunLoadStep(const char* name, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    eng::log::error(std::string("UserController: loading ") + name + " failed: " + e.what());
  } catch (...) {
    eng::log::error(std::string("UserController: loading ") + name + " failed");
  }
  return false;
}

// Runs from Awake. The order carries data: the documents are parsed before a step reads them, the
// loot tables precede the producer index built from them, and the stock precedes LoadLevel, which
// takes currentExp from it. Failures have three weights: some steps are just logged, some put
// their members into carried_, and those without which a save would do damage set DontSave.
void UserController::LoadSavedState() {
  // 1. Fresh state.
  id = 0;
  docs_ = std::make_unique<Documents>();
  unitData.Clear();
  currentUnitChanges.Clear();
  unitsCount.clear();
  questData.Clear();
  instanceData.Clear();
  tradeData.Clear();
  materialsProductors.clear();
  freeHero.clear();
  freeFurry.clear();
  openCharacters = OpenCharacters();
  carried_.clear();
  worldLoaded_ = false;
  refusalLogged_ = false;
  // Empty is the normal case; ReadUserDataFromFile tests it before it uses or writes anything tied
  // to the stored current island.
  storedIsland_.clear();
  additionalChanges_.reset();
  additionalRecord_.reset();

  // 2. The island's units register afresh as they are restored.
  UnitPool::Instance()->RefreshUnitsCount();

  ReadUserDataFromFile();

  // A failed step names all members it is responsible for, so a bad zone list carries "portLevel"
  // as well: LoadZones assigns neither when one is unreadable.
  auto carryOnFailure = [this](bool ok, std::initializer_list<const char*> members) {
    if (!ok)
      for (const char* m : members) carried_.emplace(m);
  };
  RunLoadStep("the loot tables", [this] { LoadTreasure(); });
  RunLoadStep("the producer index", [this] { LoadMaterialsProductors(); });
  carryOnFailure(RunLoadStep("the zones", [this] { LoadZones(); }), {"openZones", "portLevel"});
  worldLoaded_ = RunLoadStep("the world", [this] { LoadWorld(); });
  if (!worldLoaded_) {
    // Saving an island that did not load would overwrite the stored one.
    DontSave = true;
    eng::log::error("UserController: saving is off until the next island scene");
  }
  // Called without RunLoadStep because it catches its own failures and sets DontSave itself.
  LoadStock();
  carryOnFailure(RunLoadStep("the ship's level", [this] { LoadShipLevel(); }), {"shipLevel", "shipUpgrade"});
  carryOnFailure(RunLoadStep("the trades", [this] { LoadTrades(); }), {"trades2"});
  if (!RunLoadStep("the level", [this] { LoadLevel(); })) {
    // tutorialPhase decides whether a save may run at all, so without it that decision would rest
    // on a leftover value.
    DontSave = true;
    eng::log::error("UserController: without the level and the tutorial phase saving is off until the next island scene");
  }
  carryOnFailure(RunLoadStep("the expeditions", [this] { LoadInstances(); }), {"instances"});
  carryOnFailure(RunLoadStep("the quests of new updates", [this] { LoadUpdatesNewQuests(); }), {"newUpdateQuests"});
  carryOnFailure(RunLoadStep("the quests", [this] { LoadQuests(); }), {"quests"});
  RunLoadStep("the islands", [this] { GetIslands(); });
  LoadEvents();
  RunLoadStep("the farm contest", [this] { StartContest(); });
  RunLoadStep("the chest series", [this] { LoadMBoxManager(); });
  LoadNewSale();
  RunLoadStep("the unit windows", [] { UnitWindowHelp::Instance()->loadWindows(); });
  carryOnFailure(RunLoadStep("the heroes", [this] { LoadCharacters(); }), {"buyedCharacters"});
  RunLoadStep("the tips", [this] { InitTipsController(); });
  carryOnFailure(RunLoadStep("the achievements", [this] { LoadAchivements(); }), {"achivements"});
  RunLoadStep("the offers", [] { SalesManager::instance()->LoadActions(); });
  RunLoadStep("the daily quests", [] { DailyQuestManager::instance()->LoadQuests(); });

  // 25. The tutorial, or the scene fades in.
  if (tutorialPhase == -1) {
    if (App* app = App::instance(); app && app->mainCameraControl)
      if (eng::GameObject* fade = app->mainCameraControl->GetTutorialFade()) fade->SetActive(false);
  } else if (eng::GameObject* tutorial = tutorialManager.get()) {
    tutorial->SetActive(true);
  }
  RunLoadStep("the help", [] { HelpManager::Instance()->Initialize(); });

  // 27. The stored island document takes in every change made before this scene started (unless
  // this scene may not write: then the stored documents stay exactly as they were found, the
  // additional islands' units included).
  if (!IsFriendWorld() && worldLoaded_ && !DontSave) {
    // Written before StoreCurrentWorld and as a pair: the units without the record would be added
    // again at the next load, and the record without the units would mark an island as given that
    // never appeared.
    if (additionalChanges_) eng::Prefs::SetString("CurrentSceneChanges", *additionalChanges_);
    if (additionalRecord_) eng::Prefs::SetString("AdditionalIslands", *additionalRecord_);
    RunLoadStep("the current island's document", [this] { StoreCurrentWorld(); });
  }

  InvokeRepeating("SaveAndSyncUserData", kSaveInterval, kSaveInterval, [this] { SaveAndSyncUserData(); });
}

namespace {
// A player who starts in the tutorial gets the island its script is laid out for.
constexpr const char* kTutorialWorld = "DefaultSaveData/TutorialWorldSave";

// The "User" row has to stay first: DefaultFileFor takes its path by index 0, and
// ReadUserDataFromFile fills the rows in this order, so the player document is there when the
// world's default is chosen.
constexpr std::pair<const char*, const char*> kDefaultFiles[] = {
    {"User", "DefaultSaveData/Save"},
    {"UserCurrendWorld", "DefaultSaveData/WorldSave"},
    {"AllWorlds", "DefaultSaveData/AllWorldSave"},
};

// An empty text counts as nothing stored, as it does in ReadUserDataFromFile. The type is asked
// first, so a row of another type is not read as text.
bool HoldsStoredText(std::string_view key) {
  const std::string k(key);
  return eng::Prefs::TypeOf(k) == eng::StoredType::Text && !eng::Prefs::GetString(k).empty();
}

const char* DefaultFileFor(std::string_view key, const char* path) {
  if (key != "UserCurrendWorld") return path;
  // Before the first load the player is the built-in one.
  const std::optional<json::value> user = eng::json::parse(
      HoldsStoredText("User") ? eng::Prefs::GetString("User") : UserController::ReadDefaultSaveFile(kDefaultFiles[0].second));
  const json::value* phase = user ? eng::json::find(*user, "tPhase") : nullptr;
  // A stored tPhase of 3 selects the tutorial island; -1, a missing phase or an unreadable player
  // document keeps the normal one.
  const bool inTutorial = phase && phase->is_number() && eng::json::asInt(*phase) != -1;
  return inTutorial ? kTutorialWorld : path;
}
}  // namespace

// Uses the same choice of default as ReadUserDataFromFile but stores nothing. A key outside
// kDefaultFiles gives "" when no text is stored under it.
std::string UserController::StoredOrDefaultText(std::string_view key) {
  if (HoldsStoredText(key)) return eng::Prefs::GetString(std::string(key));
  for (const auto& [k, path] : kDefaultFiles)
    if (key == k) return ReadDefaultSaveFile(DefaultFileFor(key, path));
  return {};
}

// Fills docs_ and settles whether this scene may save. The steps build on each other: defaults are
// stored, texts parsed, a refused travel is dealt with, additional islands join, and the pending
// changes are parsed after that because the islands may have extended them.
void UserController::ReadUserDataFromFile() {
  const auto& defaults = kDefaultFiles;
  // A row that holds something other than text is a broken document, not a missing one: it stays
  // as it is for a restore from the server, and this scene does not save over it.
  bool unreadable = false;
  for (const auto& [key, path] : defaults) {
    const eng::StoredType type = eng::Prefs::TypeOf(key);
    // Missing and empty rows are filled at once, so the GetString calls below find a text; a row
    // of another type is left alone.
    if (type == eng::StoredType::Missing || (type == eng::StoredType::Text && eng::Prefs::GetString(key).empty())) {
      eng::Prefs::SetString(key, ReadDefaultSaveFile(DefaultFileFor(key, path)));
    } else if (type != eng::StoredType::Text) {
      eng::log::error(std::string("UserController: the stored \"") + key +
                      "\" is not text; the scene runs on the built-in one and saving is off until the next island scene");
      unreadable = true;
    }
  }

  const bool friendWorld = IsFriendWorld();
  const std::string scene = SceneName();

  userDataFile = eng::Prefs::GetString("User");
  // Assigned before the ParseStored calls, which can only raise it; coming after them, this line
  // would wipe out their finding.
  DontSave = unreadable;
  userWorldsFile = eng::Prefs::GetString("AllWorlds");
  ParseStored(docs_->userWorldsJsonFile, "AllWorlds", userWorldsFile, "DefaultSaveData/AllWorldSave");
  // Without its worlds as an object, the next travel would save the one island over all the others.
  if (const json::value* worlds = eng::json::find(userWorldsJsonFile(), "worlds"); worlds && !worlds->is_object()) {
    eng::log::error("UserController: the stored \"AllWorlds\" holds \"worlds\" that is not an object; saving is off "
                    "until the next island scene");
    DontSave = true;
  }
  // Works on the text, so it has to run before the parse. The store keeps the text it has.
  userDataFile = save_document::RepairNewSale(std::move(userDataFile));
  ParseStored(docs_->userJsonFile, "User", userDataFile, "DefaultSaveData/Save");
  ParseStored(docs_->userCurrentWorldFile, "UserCurrendWorld", eng::Prefs::GetString("UserCurrendWorld"),
              "DefaultSaveData/WorldSave");
  // Needs the parsed "AllWorlds" and "UserCurrendWorld", and must precede what follows, which
  // depends on the storedIsland_ and DontSave it sets.
  if (!friendWorld) TakeStoredIslandAfterRefusedTravel();
  if (!friendWorld && storedIsland_.empty()) eng::Prefs::SetString("LastSceneName", scene);

  // Additional islands join the player's own worlds only, and never on top of a document that
  // could not be read (their ids would be taken from the wrong units).
  if (!friendWorld && !DontSave)
    RunLoadStep("the additional islands", [this] { CheckAdditionalIslands(userCurrentWorldFile()); });

  // The island stock saved with the player's document is newer than the world document's (when that
  // document is the stored current one).
  const json::value* islandStock = storedIsland_.empty() ? eng::json::find(userJsonFile(), "islandStock") : nullptr;
  // Example: in scene "7", an "islandStock" of {"5": 2} in the player document replaces the one
  // under "7" in the island document, where LoadStock reads it on a treasure island. A null or a
  // missing entry for the scene changes nothing.
  if (const json::value* stock = islandStock; stock && !stock->is_null())
    if (json::value* entry = userCurrentWorldFile().as_object().if_contains(scene); entry && entry->is_object())
      entry->as_object()["islandStock"] = *stock;

  // The pending changes belong to the stored current island.
  docs_->currentSceneChangesFile.present = false;
  std::string changes;
  // additionalChanges_ already contains the stored changes plus the new units, so it takes their
  // place here.
  if (storedIsland_.empty()) changes = additionalChanges_ ? *additionalChanges_ : eng::Prefs::GetString("CurrentSceneChanges");
  if (!changes.empty()) {
    if (parseInto(docs_->currentSceneChangesFile, changes)) {
      docs_->currentSceneChangesFile.present = true;
    } else {
      eng::log::error("UserController: the stored \"CurrentSceneChanges\" is not a JSON object; saving is off "
                      "until the next island scene");
      // The island now loads without those changes, and a save would store it that way.
      DontSave = true;
    }
  }

  if (friendWorld) {
    FriendData* fd = FriendData::instance();
    docs_->friendJsonFile = fd->GetFriendData();
    friendID = fd->friendId;
    userID = fd->userId;
    friendUId = fd->friendUId;
  }
  // A copy in storage of its own: edits to userJsonFile() or the end of its arena do not reach it.
  docs_->lastSavedUser = userJsonFile().as_object();
}

void UserController::LoadTreasure() { Treasures::instance()->LoadTreasure(); }

void UserController::LoadMaterialsProductors() {
  const json::value* storage = App::GetJsonData("storage");
  if (!storage) {
    eng::log::warning("UserController: the configuration has no \"storage\"; the producer index is empty");
    materialsProductors.clear();
    return;
  }
  materialsProductors = BuildMaterialsProductors(*storage, App::GetJsonData("crafting"), Treasures::instance()->treasures);
  SortMaterialsProdactors();
}

void UserController::SortMaterialsProdactors() {
  static const json::value none = json::object();
  const json::value* storage = App::GetJsonData("storage");
  SortMaterialsProductors(materialsProductors, storage ? *storage : none);
}

void UserController::LoadZones() {
  const json::value& user = userJsonFile();
  const json::value* portMember = eng::json::find(user, "portLevel");
  // Absent counts as 0, while a present value that is no integer fails the whole step.
  const int port = portMember ? requireInt(portMember, "portLevel") : 0;
  const json::array* zones = required(user, "openZones").if_array();
  if (!zones) throw std::runtime_error("\"openZones\" is not a list");
  // Collected apart and taken over after the last throw: with [1, 2, "x"] neither openZones nor
  // portLevel is changed.
  std::vector<int> loaded;
  for (const auto& z : *zones) loaded.push_back(requireInt(&z, "openZones"));
  portLevel = port;
  openZones.insert(openZones.end(), loaded.begin(), loaded.end());
  // A scene named "12" makes zone 12 open even if the save does not list it, without listing it
  // twice; a scene whose name is no integer adds nothing.
  if (auto sceneZone = eng::json::parseInt64(SceneName()); sceneZone && *sceneZone >= INT32_MIN && *sceneZone <= INT32_MAX)
    if (std::find(openZones.begin(), openZones.end(), static_cast<int>(*sceneZone)) == openZones.end())
      openZones.push_back(static_cast<int>(*sceneZone));
}

void UserController::LoadWorld() { WorldManager::instance()->LoadCurrentWorld(); }

void UserController::LoadStock() {
  // Kept for the catch block: the flag goes through 0 during the two loads, and a throw in between
  // would leave a treasure island marked as an ordinary one.
  const int treasureIsland = isTreasureIsland;
  try {
    Stock* stock = Stock::instance();
    const json::value& user = userJsonFile();
    if (treasureIsland == 1) {
      // The global counts first, then the island's own.
      isTreasureIsland = 0;
      stock->LoadStock(required(user, "stock"));
      isTreasureIsland = 1;
      // This may be the fresher copy that ReadUserDataFromFile put there. Without one, a treasure
      // island loads the global counts alone.
      const json::value* island = eng::json::path(userCurrentWorldFile(), {SceneName(), "islandStock"});
      if (island && !island->is_null()) stock->LoadStock(*island);
    } else {
      stock->LoadStock(required(user, "stock"));
    }
    if (stock->GetMaterialCount(Stock::FANTASY) < 0) stock->SetStockValue(Stock::FANTASY, 0);
    // A count the stock never holds: only a damaged save has one.
    for (const int currency : {Stock::COINS, Stock::EXP, Stock::GEMS})
      if (const int count = stock->GetMaterialCount(currency); count < 0) {
        eng::log::error("UserController: the saved count of item " + std::to_string(currency) + " is " +
                        std::to_string(count) + "; it loads as 0");
        stock->SetStockValue(currency, 0);
      }
    stock->LoadShop(required(user, "shop"));
    stock->LoadShip(required(user, "shipHold"));
  } catch (const std::exception& e) {
    isTreasureIsland = treasureIsland;
    // The throw may come after some counts were loaded, and saving such a mix would overwrite the
    // stored stock.
    DontSave = true;
    eng::log::error(std::string("UserController: the saved stock cannot be loaded (") + e.what() +
                    "); saving is off until the next island scene");
  }
}

void UserController::LoadShipLevel() {
  shipLevel = requireInt(eng::json::find(userJsonFile(), "shipLevel"), "shipLevel");
  // Older saves have no running upgrade.
  const json::value* upgrade = eng::json::find(userJsonFile(), "shipUpgrade");
  shipUpgrade = upgrade ? requireInt(upgrade, "shipUpgrade") : 0;
}

void UserController::LoadTrades() {
  // Every island scene holds the board; without it "trades2" is kept as it was saved.
  TradeManager* trades = TradeManager::instance();
  // Thrown, not just logged, because RunLoadStep's false is what puts "trades2" into carried_.
  if (!trades) throw std::runtime_error("the scene has no TradeManager");
  trades->LoadTrades();
}

void UserController::LoadLevel() {
  const json::value& user = userJsonFile();
  tutorialPhase = requireInt(eng::json::find(user, "tPhase"), "tPhase");
  userLevel = requireInt(eng::json::find(user, "levels"), "levels");
  currentExp = Stock::instance()->GetMaterialCount(Stock::EXP);
  // At level 5 prevNeedExp comes from level 4 and needExp from level 5. Level 1 has no level
  // before it, so prevNeedExp keeps its value.
  if (userLevel > 1) {
    if (auto f = experienceOf(userLevel - 1))
      prevNeedExp = *f;
    else
      eng::log::error("UserController: the configuration has no experience figure for level " +
                      std::to_string(userLevel - 1));
  }
  if (auto f = experienceOf(userLevel)) {
    needExp = *f;
  } else {
    needExp = std::numeric_limits<int>::max();
    eng::log::error("UserController: the configuration has no experience figure for level " +
                    std::to_string(userLevel));
  }
}

void UserController::LoadInstances() { InstanceManager::instance()->LoadInstance(); }

void UserController::LoadUpdatesNewQuests() {
  QuestManager::instance()->CheckUpdatesInSave();
  UpdateNewsManager::instance()->CheckMaxUpdate();
}

void UserController::LoadQuests() { QuestManager::instance()->LoadQuests(); }

void UserController::GetIslands() {
  Islands.clear();
  // The event island carries only its event's decorations: spawns, searches and the markup leave it out.
  for (Island* island : eng::FindObjectsOfType<Island>(true))
    if (!dynamic_cast<EventIsland*>(island)) Islands.emplace_back(island);
}

void UserController::LoadEvents() {
  // An event that fails to start does not hold back saving: DontSave and carried_ are not changed
  // here.
  try {
    EventSystemManager::instance()->Init();
  } catch (const std::exception& e) {
    eng::log::warning(std::string("UserController: the seasonal event could not start: ") + e.what());
  } catch (...) {
    eng::log::warning("UserController: the seasonal event could not start");
  }
}

void UserController::StartContest() { FarmContestManager::instance()->Initialization(); }

void UserController::LoadMBoxManager() {
  if (MBoxManager* chests = MBoxManager::instance()) chests->DelayedStart();
}

// Copies the "newSale" member of the player document to a store key of its own. The key is set
// last, so a missing member or a failed conversion leaves its old text.
void UserController::LoadNewSale() {
  try {
    const json::value* v = eng::json::find(userJsonFile(), "newSale");
    if (!v) return;
    const std::string text = eng::json::serialize(*v);
    const std::string result = save_document::NewSaleStoreText(*v);
    eng::log::warning(eng::log::cut(text));
    eng::log::warning(eng::log::cut(result));
    eng::Prefs::SetString("newSale", result);
  } catch (...) {
    eng::log::error("Smth gona wrong in save of newSale");
  }
}

void UserController::LoadCharacters() { openCharacters.LoadCharactersFromSave(userJsonFile()); }

// Links set in the scene win; a search is the fallback. Missing views or tips are skipped, not
// treated as an error.
void UserController::InitTipsController() {
  // The story beats have a manager in every island scene, made here when the scene brings none.
  QuestViewManager* views = questViewManager ? questViewManager.get() : QuestViewManager::instance();
  if (views) views->Initialize();
  TipsController* tips = tipsController ? tipsController.get() : eng::FindObjectOfType<TipsController>(true);
  if (tips) tips->Initialize();
}

void UserController::LoadAchivements() {
  AchivementManager::instance()->LoadAchivements(App::GetJsonData("ach"), eng::json::find(userJsonFile(), "achivements"));
}

void UserController::StoreCurrentWorld() {
  // Starts a document that will have the one member SceneName(). FreshArena releases the previous
  // document, and the new object moves into the slot with the arena it was made in.
  docs_->currentWorldData.Put(json::object(docs_->currentWorldData.FreshArena()));
  json::object& doc = currentWorldData();
  // Hands the document's own storage to the world builder, so its nodes can be taken over rather
  // than copied into the arena.
  doc[SceneName()] = WorldManager::instance()->GetCurrentWorld(doc.storage());
  eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(doc));
}

void UserController::CheckAdditionalIslands(json::value& currentWorld) {
  json::value record = json::object();
  if (const std::string stored = eng::Prefs::GetString("AdditionalIslands"); !stored.empty()) {
    auto parsed = eng::json::parse(stored);
    if (!parsed || !parsed->is_object()) {
      // Taking it for empty would add every island a second time.
      eng::log::error("UserController: the stored \"AdditionalIslands\" is not a JSON object; no island is added");
      return;
    }
    record = std::move(*parsed);
  }
  if (!eng::Resources::Exists(kAdditionalInfo)) return;
  auto info = eng::json::parse(ReadDefaultSaveFile(kAdditionalInfo));
  if (!info || !info->is_object()) {
    eng::log::error(std::string("UserController: ") + kAdditionalInfo + " is not a JSON object");
    return;
  }
  bool added = false;
  for (const std::string& island : save_document::NewAdditionalIslands(*info, record, SceneName())) {
    const std::string world = eng::json::getString(*info, island);
    // An island enters the record after it was really added; one that has to wait is tried again
    // at a later load. The record holds the same pairs as the info document, such as {"isle":
    // "7"}.
    if (AddNewAdditionalIsland(island, world, currentWorld)) {
      record.as_object()[island] = world;
      added = true;
    }
  }
  if (added) additionalRecord_ = eng::json::serialize(record);
}

// Each early return leaves additionalChanges_ untouched, so a refusal costs this island alone and
// the caller goes on with the next.
bool UserController::AddNewAdditionalIsland(const std::string& islandName, const std::string& worldName,
                                            const json::value& currentWorld) {
  const json::value* world = eng::json::find(currentWorld, worldName);
  if (!world || !eng::json::find(*world, "units")) {
    eng::log::warning("UserController: world " + eng::log::cut(worldName) + " has no units yet; additional island " +
                      eng::log::cut(islandName) + " waits");
    return false;
  }
  const std::string path = kAdditionalIslands + islandName;
  if (!eng::Resources::IsValidPath(path) || !eng::Resources::Exists(path)) {
    eng::log::error("UserController: additional island " + eng::log::cut(islandName) + " has no document " +
                    eng::log::cut(path));
    return false;
  }
  auto doc = eng::json::parse(ReadDefaultSaveFile(path));
  const json::value* island = doc ? eng::json::find(*doc, islandName) : nullptr;
  if (!island) {
    eng::log::error("UserController: " + eng::log::cut(path) + " does not hold island " + eng::log::cut(islandName));
    return false;
  }
  json::object changes;
  // With two new islands the second has to start from the text the first produced; starting from
  // the store again would lose the first one's units.
  const std::string stored = additionalChanges_ ? *additionalChanges_ : eng::Prefs::GetString("CurrentSceneChanges");
  if (!stored.empty()) {
    auto parsed = eng::json::parse(stored);
    if (!parsed || !parsed->is_object()) {
      eng::log::error("UserController: the stored \"CurrentSceneChanges\" is not a JSON object; additional island " +
                      eng::log::cut(islandName) + " waits");
      return false;
    }
    changes = std::move(parsed->as_object());
  }
  std::string why;
  // Works on the local copy, which is dropped on a refusal, so half-added units do not reach
  // additionalChanges_.
  if (!save_document::AddAdditionalIslandUnits(*world, *island, islandName, changes, &why)) {
    eng::log::warning("UserController: additional island " + eng::log::cut(islandName) + " is not added: " + why);
    return false;
  }
  additionalChanges_ = eng::json::serialize(changes);
  return true;
}

// Example: the store holds island "7" and the save before travelling to "9" was refused. In "9"
// this sets storedIsland_ to "7", turns saving off and shows "9" from the document of all islands.
// Back in "7" the flag is cleared and the island loads from the current document again.
void UserController::TakeStoredIslandAfterRefusedTravel() {
  if (!travelSaveRefused()) return;
  const std::string scene = SceneName();
  const json::object& current = userCurrentWorldFile().as_object();
  if (current.contains(scene)) {
    // Back on the island the store holds: it loads as any other time.
    travelSaveRefused() = false;
    return;
  }
  // The "?" keeps storedIsland_ non-empty when the stored document has no islands, since empty
  // would read as the normal case.
  storedIsland_ = current.empty() ? std::string("?") : std::string(current.begin()->key());
  DontSave = true;
  const std::string stored = eng::log::cut(storedIsland_);
  eng::log::error("UserController: the save before the travel here was refused, so the store still holds island " +
                  stored + " as the current one; " + eng::log::cut(scene) +
                  " shows as last stored and saving is off until the player is back on " + stored);
  // As last stored: its entry of the document of all islands (the world load takes the built-in one
  // without it). Only this scene's copy is changed; nothing is written.
  if (const json::value* lastStored = eng::json::path(userWorldsJsonFile(), {"worlds", scene}))
    userCurrentWorldFile().as_object()[scene] = *lastStored;
}

}  // namespace sky
