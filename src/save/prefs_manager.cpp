/*
 * Turns a PrefsTypes value into a store key, a value kind and a sync flag, and reads or writes the
 * key-value store accordingly. The static PrefsData entries hold that knowledge, and the lookups
 * search a list made from them by GetAllFields. Writes go through SetChoosePrefsReturnType, which
 * finds the kind, converts the value if asked, works out the key and hands all three to StoreSet.
 * Reads take the shorter path through GetChoosePrefsReturnType to StoreGet. A type that is not in
 * the list has the kind Null, and both paths then log it and leave the store alone.
 */
#include "save/prefs_manager.h"

#include <cstdint>
#include <stdexcept>

#include "core/debug_logger.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"

namespace sky::SaveManagerNamespace {

// CheckForUniques uses this text as the store key, so changing a string here cuts the link to
// values already stored under the old one. The lower-case "vip", "friends" and "createtime" are
// part of those keys.
const char* ToString(PrefsTypes type) {
  switch (type) {
    case PrefsTypes::CurrentSceneChanges: return "CurrentSceneChanges";
    case PrefsTypes::TimeWhenBonusLevelTake: return "TimeWhenBonusLevelTake";
    case PrefsTypes::GetAchivementsCount: return "GetAchivementsCount";
    case PrefsTypes::TimeCheckpoint: return "TimeCheckpoint";
    case PrefsTypes::DayNumber: return "DayNumber";
    case PrefsTypes::NeedShineCount: return "NeedShineCount";
    case PrefsTypes::CurrentLanguage: return "CurrentLanguage";
    case PrefsTypes::DailyQuestStage: return "DailyQuestStage";
    case PrefsTypes::DailyQuests: return "DailyQuests";
    case PrefsTypes::MadeGuestActions: return "MadeGuestActions";
    case PrefsTypes::GuestTimeCheckpoint: return "GuestTimeCheckpoint";
    case PrefsTypes::BigSaleRubbyStarted: return "BigSaleRubbyStarted";
    case PrefsTypes::WorkersHireData: return "WorkersHireData";
    case PrefsTypes::OpenCount: return "OpenCount";
    case PrefsTypes::OnceAtDay: return "OnceAtDay";
    case PrefsTypes::LastUpdateTime: return "LastUpdateTime";
    case PrefsTypes::NewUpdateQ: return "NewUpdateQ";
    case PrefsTypes::NeedConnectGameServices: return "NeedConnectGameServices";
    case PrefsTypes::LastSceneName: return "LastSceneName";
    case PrefsTypes::NeedConnectFb: return "NeedConnectFb";
    case PrefsTypes::TreasureFirstTime: return "TreasureFirstTime";
    case PrefsTypes::vip: return "vip";
    case PrefsTypes::ClickRateButton: return "ClickRateButton";
    case PrefsTypes::NeedSyncSave: return "NeedSyncSave";
    case PrefsTypes::friends: return "friends";
    case PrefsTypes::OpenNumber: return "OpenNumber";
    case PrefsTypes::ViralGiftMidnight: return "ViralGiftMidnight";
    case PrefsTypes::createtime: return "createtime";
    case PrefsTypes::PlaySoundEfx: return "PlaySoundEfx";
    case PrefsTypes::PlaySoundMusic: return "PlaySoundMusic";
    case PrefsTypes::BundleVersionData: return "BundleVersionData";
    case PrefsTypes::SidToBundleNameDependency: return "SidToBundleNameDependency";
    case PrefsTypes::StatisticsLog: return "StatisticsLog";
    case PrefsTypes::CurStatLog: return "CurStatLog";
    case PrefsTypes::User: return "User";
    case PrefsTypes::SceneName: return "SceneName";
    case PrefsTypes::TempedWorkers: return "TempedWorkers";
    case PrefsTypes::PushData: return "PushData";
    case PrefsTypes::CameraPosition: return "CameraPosition";
    case PrefsTypes::PushIDS: return "PushIDS";
    case PrefsTypes::SessionStart: return "SessionStart";
    case PrefsTypes::SessionEnd: return "SessionEnd";
    case PrefsTypes::DailyTimeCheckpoint: return "DailyTimeCheckpoint";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer. The switch
  // has no default, so compilers can warn when a new enumerator has no case.
  return "";
}

const char* ToString(PrefsReturnType kind) {
  switch (kind) {
    case PrefsReturnType::Int: return "Int";
    case PrefsReturnType::String: return "String";
    case PrefsReturnType::Null: return "Null";
  }
  return "";
}

// Each entry gives NeedSync, Type and ReturnType, in the order in which the struct declares them.
// The ReturnType decides how the value is stored, so changing it for an existing key makes later
// reads ask the store for the other kind.
const PrefsData PrefsData::CurrentSceneChanges{false, PrefsTypes::CurrentSceneChanges, PrefsReturnType::String};
const PrefsData PrefsData::TimeWhenBonusLevelTake{false, PrefsTypes::TimeWhenBonusLevelTake, PrefsReturnType::Int};
const PrefsData PrefsData::GetAchivementsCount{true, PrefsTypes::GetAchivementsCount, PrefsReturnType::Int};
const PrefsData PrefsData::TimeCheckpoint{true, PrefsTypes::TimeCheckpoint, PrefsReturnType::Int};
const PrefsData PrefsData::DayNumber{true, PrefsTypes::DayNumber, PrefsReturnType::Int};
const PrefsData PrefsData::NeedShineCount{false, PrefsTypes::NeedShineCount, PrefsReturnType::Int};
const PrefsData PrefsData::CurrentLanguage{true, PrefsTypes::CurrentLanguage, PrefsReturnType::String};
const PrefsData PrefsData::DailyQuestStage{true, PrefsTypes::DailyQuestStage, PrefsReturnType::Int};
const PrefsData PrefsData::DailyQuests{false, PrefsTypes::DailyQuests, PrefsReturnType::String};
const PrefsData PrefsData::MadeGuestActions{true, PrefsTypes::MadeGuestActions, PrefsReturnType::Int};
const PrefsData PrefsData::GuestTimeCheckpoint{true, PrefsTypes::GuestTimeCheckpoint, PrefsReturnType::Int};
const PrefsData PrefsData::BigSaleRubbyStarted{false, PrefsTypes::BigSaleRubbyStarted, PrefsReturnType::Int};
const PrefsData PrefsData::WorkersHireData{true, PrefsTypes::WorkersHireData, PrefsReturnType::String};
const PrefsData PrefsData::OpenCount{false, PrefsTypes::OpenCount, PrefsReturnType::Int};
const PrefsData PrefsData::OnceAtDay{false, PrefsTypes::OnceAtDay, PrefsReturnType::Int};
const PrefsData PrefsData::LastUpdateTime{false, PrefsTypes::LastUpdateTime, PrefsReturnType::Int};
const PrefsData PrefsData::NewUpdateQ{true, PrefsTypes::NewUpdateQ, PrefsReturnType::String};
const PrefsData PrefsData::NeedConnectGameServices{false, PrefsTypes::NeedConnectGameServices, PrefsReturnType::Int};
const PrefsData PrefsData::LastSceneName{false, PrefsTypes::LastSceneName, PrefsReturnType::String};
const PrefsData PrefsData::NeedConnectFb{false, PrefsTypes::NeedConnectFb, PrefsReturnType::Int};
const PrefsData PrefsData::TreasureFirstTime{false, PrefsTypes::TreasureFirstTime, PrefsReturnType::Int};
// The member is Vip but the enumerator, and with it the store key, is "vip". Friends and
// Createtime below differ from their keys in the same way.
const PrefsData PrefsData::Vip{true, PrefsTypes::vip, PrefsReturnType::Int};
const PrefsData PrefsData::ClickRateButton{true, PrefsTypes::ClickRateButton, PrefsReturnType::Int};
const PrefsData PrefsData::NeedSyncSave{false, PrefsTypes::NeedSyncSave, PrefsReturnType::Int};
const PrefsData PrefsData::Friends{true, PrefsTypes::friends, PrefsReturnType::String};
const PrefsData PrefsData::OpenNumber{false, PrefsTypes::OpenNumber, PrefsReturnType::Int};
const PrefsData PrefsData::ViralGiftMidnight{false, PrefsTypes::ViralGiftMidnight, PrefsReturnType::Int};
const PrefsData PrefsData::Createtime{false, PrefsTypes::createtime, PrefsReturnType::Int};
const PrefsData PrefsData::PlaySoundEfx{true, PrefsTypes::PlaySoundEfx, PrefsReturnType::Int};
const PrefsData PrefsData::PlaySoundMusic{true, PrefsTypes::PlaySoundMusic, PrefsReturnType::Int};
const PrefsData PrefsData::BundleVersionData{false, PrefsTypes::BundleVersionData, PrefsReturnType::String};
const PrefsData PrefsData::SidToBundleNameDependency{false, PrefsTypes::SidToBundleNameDependency, PrefsReturnType::String};
const PrefsData PrefsData::StatisticsLog{false, PrefsTypes::StatisticsLog, PrefsReturnType::String};
const PrefsData PrefsData::CurStatLog{false, PrefsTypes::CurStatLog, PrefsReturnType::String};
const PrefsData PrefsData::User{false, PrefsTypes::User, PrefsReturnType::String};
// The one type whose store key is not its own name: CheckForUniques replaces it with the name of a
// scene, so there is one stored text per scene.
const PrefsData PrefsData::SceneName{false, PrefsTypes::SceneName, PrefsReturnType::String};
const PrefsData PrefsData::TempedWorkers{false, PrefsTypes::TempedWorkers, PrefsReturnType::String};
const PrefsData PrefsData::PushData{false, PrefsTypes::PushData, PrefsReturnType::String};
const PrefsData PrefsData::CameraPosition{false, PrefsTypes::CameraPosition, PrefsReturnType::Int};
const PrefsData PrefsData::PushIDS{false, PrefsTypes::PushIDS, PrefsReturnType::Int};
const PrefsData PrefsData::SessionStart{false, PrefsTypes::SessionStart, PrefsReturnType::Int};
const PrefsData PrefsData::SessionEnd{false, PrefsTypes::SessionEnd, PrefsReturnType::Int};
const PrefsData PrefsData::DailyTimeCheckpoint{true, PrefsTypes::DailyTimeCheckpoint, PrefsReturnType::Int};

// The list is kept by hand. An entry defined above but left out here is unknown to GetPrefData, so
// writes to it are logged and dropped, and GetSyncList does not report it either.
std::vector<PrefsData> PrefsData::GetAllFields() { return {CurrentSceneChanges, TimeWhenBonusLevelTake, GetAchivementsCount, TimeCheckpoint, DayNumber, NeedShineCount, CurrentLanguage, DailyQuestStage, DailyQuests, MadeGuestActions, GuestTimeCheckpoint, BigSaleRubbyStarted, WorkersHireData, OpenCount, OnceAtDay, LastUpdateTime, NewUpdateQ, NeedConnectGameServices, LastSceneName, NeedConnectFb, TreasureFirstTime, Vip, ClickRateButton, NeedSyncSave, Friends, OpenNumber, ViralGiftMidnight, Createtime, PlaySoundEfx, PlaySoundMusic, BundleVersionData, SidToBundleNameDependency, StatisticsLog, CurStatLog, User, SceneName, TempedWorkers, PushData, CameraPosition, PushIDS, SessionStart, SessionEnd, DailyTimeCheckpoint}; }

// Finds the entry by a linear search on Type. The result points into the list held by this
// function, not at the static member of the same name, so compare entries by Type and not by
// address.
const PrefsData* PrefsData::GetPrefData(PrefsTypes type) {
  // Built on the first call and kept until the program ends, which is what keeps the returned
  // pointers valid. Searching a fresh GetAllFields result instead would return a pointer into a
  // destroyed vector.
  static const std::vector<PrefsData> PrefsList = GetAllFields();
  for (const PrefsData& d : PrefsList)
    if (d.Type == type) return &d;
  return nullptr;
}

// Null here means that the catalogue has no such entry. No entry uses Null as its own kind, so
// callers can take it as "not found".
PrefsReturnType PrefsData::GetPrefsReturnType(PrefsTypes type) {
  const PrefsData* d = GetPrefData(type);
  return d ? d->ReturnType : PrefsReturnType::Null;
}

// Picks the entries whose first initialiser is true, so the result starts with
// GetAchivementsCount, the third entry, and ends with DailyTimeCheckpoint. It gives types, not
// store keys.
std::vector<PrefsTypes> PrefsData::GetSyncList() {
  std::vector<PrefsTypes> out;
  for (const PrefsData& d : GetAllFields())
    if (d.NeedSync) out.push_back(d.Type);
  return out;
}

std::string PrefsData::ToString() const {
  // The namespace is spelled out because this member function hides the free ToString overloads
  // inside the class.
  return std::string("NeedSync:") + (NeedSync ? "True" : "False") + "\n" + "Type:" + SaveManagerNamespace::ToString(Type) +
         "\n" + "ReturnType:" + SaveManagerNamespace::ToString(ReturnType) + "\n";
}

// An empty name stands for the scene that is active at the moment of the call, so the same empty
// argument can give different keys before and after a scene change.
std::string PrefsManager::WorldUnique(const std::string& sceneName) {
  return sceneName.empty() ? eng::SceneManager::ActiveSceneName() : sceneName;
}

// Gives the store key for a type. With the scene name "Island2", SceneName gives the key
// "Island2", while DayNumber gives "DayNumber" and ignores the scene name.
std::string PrefsManager::CheckForUniques(PrefsTypes type, const std::string& sceneName) {
  if (type == PrefsTypes::SceneName) return WorldUnique(sceneName);
  return SaveManagerNamespace::ToString(type);
}

// Writes by the kind of the key, not by the type held in the value. The kind Null matches neither
// branch and writes nothing; SetChoosePrefsReturnType has already returned in that case.
void PrefsManager::StoreSet(PrefsReturnType kind, const std::string& key, const PrefsValue& data) {
  if (kind == PrefsReturnType::String) {
    // A String key accepts both alternatives: the integer 7 is stored as the text "7", and a later
    // read returns that text, not the integer.
    eng::Prefs::SetString(key, std::holds_alternative<int>(data) ? std::to_string(std::get<int>(data))
                                                                : std::get<std::string>(data));
  } else if (kind == PrefsReturnType::Int) {
    // Checked before std::get so that the exception names the key. A text arrives here for an Int
    // key when the caller did not ask for conversion, as with SetObj and SetObjLoadFromSave.
    if (!std::holds_alternative<int>(data))
      throw std::invalid_argument("the key " + key + " takes an integer, not a text");
    eng::Prefs::SetInt(key, std::get<int>(data));
  }
}

// The defaults make an absent key look the same as a stored 0 or a stored empty text, so callers
// cannot tell the two apart from the result.
PrefsValue PrefsManager::StoreGet(PrefsReturnType kind, const std::string& key) {
  if (kind == PrefsReturnType::Int) return eng::Prefs::GetInt(key, 0);
  return eng::Prefs::GetString(key, "");
}

// Returns none only when a text had to be converted and could not be; the caller relies on this
// when it reports the failure.
std::optional<PrefsValue> PrefsManager::CheckForConvertTypes(PrefsReturnType kind, const PrefsValue& data,
                                                             bool needCheck) {
  // Everything that needs no conversion passes through unchanged. That includes a text for an Int
  // key when needCheck is false, which StoreSet then rejects with an exception.
  if (kind != PrefsReturnType::Int || !needCheck || !std::holds_alternative<std::string>(data)) return data;
  auto n = eng::json::parseInt64(std::get<std::string>(data));
  // The text is parsed as 64 bits so that a number too large for int is noticed before the cast.
  // "42" gives 42, while "3000000000" parses but is above 2147483647 and gives none. The test of n
  // must come first, because the range tests dereference it.
  if (!n || *n < INT32_MIN || *n > INT32_MAX) return std::nullopt;
  return static_cast<int>(*n);
}

// The common path of the three setters, which differ only in needCheck and sceneName. The kind is
// settled first, since both the conversion and the store call depend on it.
void PrefsManager::SetChoosePrefsReturnType(PrefsTypes type, const PrefsValue& data, bool needCheck,
                                            const std::string& sceneName) {
  const PrefsReturnType kind = PrefsData::GetPrefsReturnType(type);
  if (kind == PrefsReturnType::Null) {
    DebugLogger::Log(nullptr, std::string("Need Add To PrefsManager static data:") + ToString(type));
    return;
  }
  auto value = CheckForConvertTypes(kind, data, needCheck);
  const std::string key = CheckForUniques(type, sceneName);
  if (!value) {
    // Reading data as a text cannot throw here: the conversion fails only for a value that holds a
    // text. The value stored before under this key stays as it was.
    eng::log::error("PrefsManager: \"" + std::get<std::string>(data) + "\" is not an integer; " + key + " not written");
    return;
  }
  StoreSet(kind, key, *value);
}

// Reads with an empty scene name, so SceneName comes from the entry of the active scene. A text
// written for another scene through SetObjLoadFromSave is found only while that scene is active.
std::optional<PrefsValue> PrefsManager::GetChoosePrefsReturnType(PrefsTypes type) {
  const PrefsReturnType kind = PrefsData::GetPrefsReturnType(type);
  if (kind == PrefsReturnType::Null) {
    DebugLogger::Log(nullptr, std::string("Need Add To PrefsManager static data:") + ToString(type));
    return std::nullopt;
  }
  return StoreGet(kind, CheckForUniques(type, ""));
}

void PrefsManager::SetObj(PrefsTypes type, const PrefsValue& data) { SetChoosePrefsReturnType(type, data, false, ""); }

// For the Int key DayNumber the text "5" is stored as the integer 5, and "five" is logged and not
// written, where SetObj would throw for both.
void PrefsManager::SetObjWithCheckDataType(PrefsTypes type, const PrefsValue& data) {
  SetChoosePrefsReturnType(type, data, true, "");
}

// The scene name matters only for the type SceneName, and an empty one falls back to the active
// scene. No conversion is done, so a text for an Int key throws.
void PrefsManager::SetObjLoadFromSave(PrefsTypes type, const std::string& sceneName, const PrefsValue& data) {
  SetChoosePrefsReturnType(type, data, false, sceneName);
}

std::optional<PrefsValue> PrefsManager::GetObj(PrefsTypes type) { return GetChoosePrefsReturnType(type); }

}  // namespace sky::SaveManagerNamespace
