#pragma once
// UserController: the player's state while an island scene runs, its loading when the scene starts
// and its saving to the key-value store.
//
// One component per island scene. When it is created it reads the saved documents ("User",
// "UserCurrendWorld", "AllWorlds", "CurrentSceneChanges"), fills in the built-in defaults where the
// store is empty, and hands every feature its part in a fixed order. It saves every 180 seconds,
// on pause and on quit, and when a feature asks (a travel, a change of language, a grant); never
// while the tutorial runs or while DontSave is set.
//
// A save is all or nothing: every text is built first, then all keys are written and committed in
// one store transaction. A feature whose part cannot be built keeps its last saved value; members of
// the "User" document that no feature of this build owns are written back as they were loaded.
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "workers/open_characters.h"
#include "save/ordered_dict.h"
#include "units/unit_data.h"

namespace sky {

class DocumentSlot;
class Hero;
class Island;
class QuestViewManager;
class Resource;
class TipsController;
class Unit;
class WorkerUnit;

struct UserClickResourceEventArgs {
  Resource* resource = nullptr;
};

class UserController : public eng::Component {
  SKY_COMPONENT(UserController)

 public:
  // Item ids of the four heroes, the port and the portal.
  static constexpr const char* PRINCE = "162";
  static constexpr const char* PRINCESS = "163";
  static constexpr const char* STUMPY = "292";
  static constexpr const char* BRONCO = "532";
  static constexpr const char* PORT = "789";
  static constexpr const char* PORTAL = "2210";

  // Seconds between two periodic saves (the first comes this long after the scene starts).
  static constexpr double kSaveInterval = 180;

  using invokedAfterLoad = std::function<void()>;

  // The scene's UserController, found again after a scene change; null when the scene has none.
  static UserController* instance();
  // Whether a tutorial phase is running (false without a UserController).
  static bool TutorialRuns() {
    const UserController* uc = instance();
    return uc && uc->tutorialPhase != -1;
  }
  // Whether the player is on a treasure island (false without a UserController).
  static bool OnTreasureIsland() {
    const UserController* uc = instance();
    return uc && uc->isTreasureIsland == 1;
  }

  UserController();
  ~UserController() override;

  // ---- Scene links ----
  eng::Handle<eng::GameObject> tutorialManager;
  eng::Handle<TipsController> tipsController;
  eng::Handle<QuestViewManager> questViewManager;

  // ---- Progress ----
  int tutorialPhase = 0;  // -1 once the tutorial is finished
  int userLevel = 0;
  int currentExp = 0;
  int needExp = 0;
  int prevNeedExp = 0;
  int portLevel = 0;
  int shipLevel = 0;
  // The finish second of the ship's running upgrade (0: none), kept so it survives a change of scene.
  int shipUpgrade = 0;

  // ---- Identity ----
  std::string userID;
  std::string friendID;
  std::string friendUId;

  // ---- The loaded island ----
  int isTreasureIsland = 0;
  int id = 0;  // the highest unit id known on the island
  std::string loadedLevelName;
  std::vector<eng::Handle<Island>> Islands;
  std::vector<int> openZones;

  // ---- State records ----
  UnitRecords unitData;            // every unit of the island by id
  UnitRecords currentUnitChanges;  // changes since the island's document was stored
  std::map<std::string, int, std::less<>> unitsCount;
  OrderedDict<std::string> questData;     // quest id -> JSON text of its progress
  OrderedDict<std::string> instanceData;  // expedition room id -> JSON text
  OrderedDict<std::string> tradeData;
  std::map<std::string, std::vector<std::string>, std::less<>> materialsProductors;
  OpenCharacters openCharacters;
  std::map<int, eng::Handle<Hero>> heros;
  std::map<int, eng::Handle<Hero>> freeHero;

  // ---- Workers ----
  int furryNumber = 0;
  std::vector<eng::Handle<WorkerUnit>> freeFurry;

  // ---- Loaded documents ----
  // The parsed documents live in arenas of their own that end with this component: copy out what
  // must outlive the scene (assigning copies; constructing a json::value from one by move does not).
  std::string userDataFile;
  std::string userWorldsFile;
  boost::json::value& userJsonFile();
  boost::json::value& userWorldsJsonFile();
  boost::json::value& userCurrentWorldFile();
  // Null when the store held no pending changes.
  boost::json::value* currentSceneChangesFile();
  boost::json::value& friendJsonFile();
  boost::json::value& serverUserJsonFile();
  // The documents a save builds: "User", the current island's and all islands'.
  boost::json::object& userData();
  boost::json::object& currentWorldData();
  boost::json::object& allWorldsData();
  boost::json::value& islandData();
  // The "User" document as last loaded or saved.
  const boost::json::object& savedUserDocument() const;

  // While set, saves do nothing; it lasts until the next island scene.
  bool DontSave = false;

  // Set by a travel between the player's own islands whose save was refused: the store still holds
  // the island left as the current one, with its pending changes. Until the player is back there,
  // every island loads as it was last stored, writes nothing and saves nothing.
  static bool& travelSaveRefused();

  // ---- Events ----
  eng::Event<> OnFurryUse;
  eng::Event<UserController*, const UserClickResourceEventArgs&> UserClickResource;
  static eng::Event<>& InvokedOnAllUnitsLoad();
  static eng::Event<>& OnLevelGet();
  static eng::Event<>& SceneLoad();  // never raised

  // ---- Player state ----
  void LevelUp();
  void InvokeClickResourceEvent(Resource* resource);
  void InvokedAllUnitsLoad();
  void AllUnitsLoad();
  void AddOpenCharacter(int sid) { openCharacters.AddOpenCharacter(sid); }
  bool CheckCharacter(int sid) const { return openCharacters.CheckKey(sid); }
  bool CheckBusy(int sid) const { return openCharacters.CheckBusy(sid); }
  void SetBusy(int sid, bool busy, int instanceSID) { openCharacters.SetBusy(sid, busy, instanceSID); }
  void ResetBusy(int instanceSid) { openCharacters.ResetBusy(instanceSid); }
  std::vector<int> getSidsFromInstance(int sid) const { return openCharacters.getSidsFromInstance(sid); }
  std::vector<OpenCharacters::OpenCharacter>& GetAllCharacters() { return openCharacters.GetOpenCharacters(); }
  std::string showHeroes() const { return openCharacters.showHeroes(); }
  // Appends the text and a line end to "SaveData" in the working directory.
  static void SaveToFile(std::string_view data);
  // The name of the island scene this component belongs to.
  std::string SceneName() const;
  bool IsFriendWorld() const;

  // ---- Loading (run once, at creation, in this order) ----
  // The built-in text resource at PATH with its line breaks dropped ("" when missing).
  static std::string ReadDefaultSaveFile(std::string_view path);
  // The stored text of KEY ("User", "UserCurrendWorld", "AllWorlds"), or the built-in one the next load
  // would store in its place; readable before the player state exists (the island scene is built
  // before it).
  static std::string StoredOrDefaultText(std::string_view key);
  void ReadUserDataFromFile();
  void LoadTreasure();
  void LoadMaterialsProductors();
  void SortMaterialsProdactors();
  void LoadZones();
  void LoadWorld();
  void LoadStock();
  void LoadShipLevel();
  void LoadTrades();
  void LoadLevel();
  void LoadInstances();
  void LoadUpdatesNewQuests();
  void LoadQuests();
  void GetIslands();
  void LoadEvents();
  void StartContest();
  void LoadMBoxManager();
  void LoadNewSale();
  void LoadCharacters();
  void InitTipsController();
  void LoadAchivements();
  // Adds the additional islands of the active world that the player has not had yet.
  void CheckAdditionalIslands(boost::json::value& currentWorld);
  // Adds one island's units (and zone) to the stored pending changes; false when nothing was added.
  bool AddNewAdditionalIsland(const std::string& islandName, const std::string& worldName,
                              const boost::json::value& currentWorld);

  // ---- Saving ----
  // True when a save was written and committed; false while the tutorial runs, while DontSave is
  // set (logged once a scene), or when the save could not be built or the store refused its commit
  // (logged), in which case nothing of it is written.
  bool SaveUserData();
  void SaveAndSyncUserData();

  // ---- Unit records ----
  void BuyUnit(eng::GameObject* unit);
  void UpdateUnit(eng::GameObject* unit);
  void ReplaceUnit(eng::GameObject* unit);
  void DestroyUnit(eng::GameObject* unit);
  void AddZoneToCurrentChanges(const std::string& zoneSid, const std::string& islandName);
  void SetUnitData(UnitRecords records, const boost::json::value& islandData);
  void MergeUnitData();

  // ---- Workers ----
  std::vector<WorkerUnit*> GetFurries(int needFurry, eng::Vec2 goToPosition, Island* goToIsland, Unit* workObject);
  void TakeWorker(WorkerUnit* unit);
  void FreeWorker(WorkerUnit* unit);
  WorkerUnit* FindConstWorker() const;
  bool IsFuryBusy(const WorkerUnit* workerUnit) const;
  void OpenFurryBuyWindow();

  // ---- Engine callbacks ----
  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  struct Documents;

  void LoadSavedState();
  // Runs one load step; a failure is logged and false returned.
  bool RunLoadStep(const char* name, const std::function<void()>& step);
  void StoreCurrentWorld();
  // After a travel whose save was refused: unless this scene is the island the store holds as the
  // current one, it is read from the document of all islands and may not write (DontSave).
  void TakeStoredIslandAfterRefusedTravel();
  // Puts the parsed text of KEY into SLOT, or the built-in default when it is not a JSON object
  // (DontSave set).
  void ParseStored(DocumentSlot& slot, std::string_view key, const std::string& text, std::string_view defaultPath);
  void BuildUserDocument();
  // Builds the island texts of a save; false (logged) when they cannot be built.
  bool BuildIslandTexts(std::vector<std::pair<std::string, std::string>>& sets, std::vector<std::string>& deletes);
  std::optional<UnitData> RecordOf(eng::GameObject* unitObject, const char* what) const;
  static eng::GameObject* UnitObjectOf(eng::GameObject* go);
  // Whether UNIT holds id ID without being the unit registered under it (logged: "not WHAT").
  static bool IsUnregisteredDuplicate(const Unit* unit, int id, const char* what);

  std::unique_ptr<Documents> docs_;
  // Members whose feature failed to load: a save writes back their loaded value.
  std::set<std::string, std::less<>> carried_;
  bool worldLoaded_ = false;
  bool refusalLogged_ = false;
  // The island the stored documents hold while this one loads after a refused travel save, else "".
  std::string storedIsland_;
  // The additional islands' writes, held until the load knows that this scene may write.
  std::optional<std::string> additionalChanges_, additionalRecord_;
};

// Registers UserController and the scene-placed stand-ins for templates.
void RegisterSaveComponents();

}  // namespace sky
