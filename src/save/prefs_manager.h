#pragma once
// SaveManagerNamespace: a typed catalogue of the key-value store's keys (whether a key belongs to the
// data synchronised with the server, and whether it holds an integer or a text) with typed reads and
// writes. The features keep using their own keys; several keys here differ in case from those
// ("NeedSyncSave" here, "needSyncSave" in the save restore), so values written through the catalogue
// are not seen by them.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky::SaveManagerNamespace {

// One member per catalogued key; the member's name is the key.
enum class PrefsTypes {
  CurrentSceneChanges,
  TimeWhenBonusLevelTake,
  GetAchivementsCount,
  TimeCheckpoint,
  DayNumber,
  NeedShineCount,
  CurrentLanguage,
  DailyQuestStage,
  DailyQuests,
  MadeGuestActions,
  GuestTimeCheckpoint,
  BigSaleRubbyStarted,
  WorkersHireData,
  OpenCount,
  OnceAtDay,
  LastUpdateTime,
  NewUpdateQ,
  NeedConnectGameServices,
  LastSceneName,
  NeedConnectFb,
  TreasureFirstTime,
  vip,
  ClickRateButton,
  NeedSyncSave,
  friends,
  OpenNumber,
  ViralGiftMidnight,
  createtime,
  PlaySoundEfx,
  PlaySoundMusic,
  BundleVersionData,
  SidToBundleNameDependency,
  StatisticsLog,
  CurStatLog,
  User,
  SceneName,
  TempedWorkers,
  PushData,
  CameraPosition,
  PushIDS,
  SessionStart,
  SessionEnd,
  DailyTimeCheckpoint
};
const char* ToString(PrefsTypes type);
// How many keys the catalogue holds.
inline constexpr int kPrefsTypesCount = 43;

enum class PrefsReturnType { Int = 0, String = 1, Null = 2 };
const char* ToString(PrefsReturnType kind);

struct PrefsData {
  bool NeedSync = false;
  PrefsTypes Type = PrefsTypes::CurrentSceneChanges;
  PrefsReturnType ReturnType = PrefsReturnType::Null;

  static const PrefsData CurrentSceneChanges;
  static const PrefsData TimeWhenBonusLevelTake;
  static const PrefsData GetAchivementsCount;
  static const PrefsData TimeCheckpoint;
  static const PrefsData DayNumber;
  static const PrefsData NeedShineCount;
  static const PrefsData CurrentLanguage;
  static const PrefsData DailyQuestStage;
  static const PrefsData DailyQuests;
  static const PrefsData MadeGuestActions;
  static const PrefsData GuestTimeCheckpoint;
  static const PrefsData BigSaleRubbyStarted;
  static const PrefsData WorkersHireData;
  static const PrefsData OpenCount;
  static const PrefsData OnceAtDay;
  static const PrefsData LastUpdateTime;
  static const PrefsData NewUpdateQ;
  static const PrefsData NeedConnectGameServices;
  static const PrefsData LastSceneName;
  static const PrefsData NeedConnectFb;
  static const PrefsData TreasureFirstTime;
  static const PrefsData Vip;
  static const PrefsData ClickRateButton;
  static const PrefsData NeedSyncSave;
  static const PrefsData Friends;
  static const PrefsData OpenNumber;
  static const PrefsData ViralGiftMidnight;
  static const PrefsData Createtime;
  static const PrefsData PlaySoundEfx;
  static const PrefsData PlaySoundMusic;
  static const PrefsData BundleVersionData;
  static const PrefsData SidToBundleNameDependency;
  static const PrefsData StatisticsLog;
  static const PrefsData CurStatLog;
  static const PrefsData User;
  static const PrefsData SceneName;
  static const PrefsData TempedWorkers;
  static const PrefsData PushData;
  static const PrefsData CameraPosition;
  static const PrefsData PushIDS;
  static const PrefsData SessionStart;
  static const PrefsData SessionEnd;
  static const PrefsData DailyTimeCheckpoint;

  // All entries in catalogue order (a new list each time).
  static std::vector<PrefsData> GetAllFields();
  // The entry of TYPE, or null.
  static const PrefsData* GetPrefData(PrefsTypes type);
  static PrefsReturnType GetPrefsReturnType(PrefsTypes type);
  // The types whose NeedSync is set, in catalogue order.
  static std::vector<PrefsTypes> GetSyncList();
  // "NeedSync:True\nType:DayNumber\nReturnType:Int\n".
  std::string ToString() const;
};

// An integer or a text, as the store holds them.
using PrefsValue = std::variant<int, std::string>;

class PrefsManager {
 public:
  // Writes DATA under the key of TYPE, unconverted: a String key takes any value's text form, an
  // Int key only an integer (a text throws std::invalid_argument).
  static void SetObj(PrefsTypes type, const PrefsValue& data);
  // The same, but a text given for an Int key is parsed first (a text that is no integer is
  // logged and nothing is written).
  static void SetObjWithCheckDataType(PrefsTypes type, const PrefsValue& data);
  // The same as SetObj, with the scene name under which "SceneName" is stored.
  static void SetObjLoadFromSave(PrefsTypes type, const std::string& sceneName, const PrefsValue& data);
  // An integer (0 when absent) for Int keys, a text ("" when absent) for String keys; none for a
  // type the catalogue lacks.
  static std::optional<PrefsValue> GetObj(PrefsTypes type);

  static std::string WorldUnique(const std::string& sceneName);
  static std::string CheckForUniques(PrefsTypes type, const std::string& sceneName);
  static void StoreSet(PrefsReturnType kind, const std::string& key, const PrefsValue& data);
  static PrefsValue StoreGet(PrefsReturnType kind, const std::string& key);
  // Only for an Int kind with NEEDCHECK and a text: the integer parsed from the text (none when it
  // is not one); anything else comes back as it was.
  static std::optional<PrefsValue> CheckForConvertTypes(PrefsReturnType kind, const PrefsValue& data, bool needCheck);
  static void SetChoosePrefsReturnType(PrefsTypes type, const PrefsValue& data, bool needCheck,
                                       const std::string& sceneName);
  static std::optional<PrefsValue> GetChoosePrefsReturnType(PrefsTypes type);
};

}  // namespace sky::SaveManagerNamespace
