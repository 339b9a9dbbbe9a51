#pragma once
// App: the component of every island scene that owns the game configuration document (in static
// state, so it outlives scenes) and offers the scene services nearly every feature uses: the camera
// and fade switches, shared scene flags, the search for placed units, the open map resources, two
// small dialogs and the version comparison.
//
// App reads placed units, their placement and the camera control through three small component
// interfaces that their classes derive from (IUnit, IReplace, ICameraControl); the dialogs, the shop
// and the help it reaches through their own classes.
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng {
struct AsyncOperation;
}

namespace sky {

struct OnHelpParameterNew;  // the help's newer parameter (quests/on_help_parameter.h)

// What App reads of a unit's placement component; the placement component `Replace` derives from it.
class IReplace : public eng::Component {
 public:
  enum class BlockState { FREE = 0, BLOCKED = 1, FROZEN = 2 };
  virtual BlockState GetBlockState() const = 0;
  // The placement id, unique among the island's units.
  virtual int GetPlacementId() const = 0;
  // The grid cell (column, row) of the footprint's first corner.
  virtual eng::Vec2 GetPositionInGrid() const { return {}; }
};

// What App reads of a placed unit; the unit base class `Unit` derives from it. A unit's object is
// named by its item id followed by "(Clone)"; the unit and its placement sit on it or below it.
class IUnit : public eng::Component {
 public:
  virtual std::string GetSid() const = 0;
  virtual bool IsCantClick() const = 0;
  virtual bool IsNeedCollect() const = 0;
  virtual int GetUnitLevel() const = 0;
  virtual int GetOpenProductLevel() const = 0;
  // Whether the unit can make the recipe of item TARGETSID; the base answers true.
  virtual bool CheckRecipe(const std::string& targetSid);
  // Picks a unit of SIDS for the help. The base tries, with NEEDCOLLECT, the states COLLECTED, BUSY,
  // FREE, BLOCKED, and otherwise FREE, COLLECTED, BUSY, UNFINISHED, BLOCKED (App::ChooseUnitBySids).
  virtual IUnit* FindUnit(const std::vector<std::string>& sids, bool needCollect, const std::string& targetSid);
  // The same with the help's parameters; fields override it. The base calls FindUnit.
  virtual IUnit* NewFindUnit(const std::vector<std::string>& sids, bool needCollect, const std::string& targetSid,
                             const OnHelpParameterNew* helpParam);
  virtual bool IsFieldTile() const { return false; }
  virtual bool IsZooCat() const { return false; }
  // The placement component on the unit's object or below it, or null.
  IReplace* ReplaceComponent() const;
};

// What App drives of the main camera's control component (`CameraControl` derives from it).
class ICameraControl : public eng::Component {
 public:
  virtual eng::GameObject* GetFade() = 0;               // the fade overlay over the world
  virtual void PlayFadeTween(bool forward) = 0;         // its alpha tween
  virtual eng::GameObject* GetTutorialFade() = 0;
  virtual void PlayTutorialFadeTween(bool forward) = 0;
  virtual void SetIsReplace(bool frozen) = 0;           // camera pan and zoom stop while set
  virtual bool IsReplace() const = 0;
  // The main camera's collider; while it is enabled released touches do not reach the world.
  virtual void SetCameraColliderEnabled(bool enabled) = 0;
};

// Button values the generic dialogs report when they close.
struct DialogButton {
  static constexpr int OK = 0;
  static constexpr int CANCEL = 1;
  static constexpr int HOLD = 2;
  static constexpr int SHOP = 3;
};

struct ChoiceDialog {
  struct Button {
    std::string title;  // already translated
    int buttonID = DialogButton::OK;
  };
  std::string title;
  std::string message;
  std::string spriteID;  // item id of the picture, "" for the default picture
  std::vector<Button> buttons;
};

struct DialogClose {
  int buttonID = DialogButton::CANCEL;
  std::string sid;  // the dialog's item id
};

class App : public eng::Component {
  SKY_COMPONENT(App)

 public:
  // The platform under which the document lists update times, and on which updates are released.
  static constexpr const char* PLATFORM = "Android";
  static constexpr const char* SOCIAL = "Android";
  // Screens with a smaller diagonal (inches) get enlarged window elements.
  static constexpr float inchMaxScale = 5.5f;

  // State filters of the unit search. NULL_ stands for NULL, which the C library takes.
  enum class findUnitEnum {
    NULL_ = 0,
    FREE = 1,
    COLLECTED = 2,
    BUSY = 3,
    BLOCKED = 4,
    UNFINISHED = 5,
    UNIT_LVL_NOT_ZERO = 6,
    UNIT_LVL_ZERO = 7,
    UNIT_LVL_ENOUGH = 8,
    UNIT_LVL_NOT_ENOUGH = 9,
    UNIT_PRODUCT_LVL = 10,
  };
  using argDelegate = std::function<void(const std::string& sid)>;
  // One step of a search: the main filter, further filters that must all hold, and a callback
  // told the found unit's item id.
  struct findUnitArg {
    findUnitEnum argEnum = findUnitEnum::NULL_;
    std::vector<findUnitEnum> addArg;
    argDelegate del;
    std::string ToString() const;  // for logs
  };
  enum class ActionEnum { Craft = 1, Collect = 2, Boost = 3, Upgrade = 4, Default = 5, Null = 6 };
  enum class WindowsHelperEnum {
    Toucans = 1,
    ShopWindow = 2,
    ZozudaHelp = 3,
    GuestKickHelp = 4,
    BackPack = 5,
    Stock = 6,
    Collection = 7,
    Tradeshop = 8,
    Map = 9,
    Null = 10,
  };
  static const char* ToString(findUnitEnum e);

  static App* instance();
  // Whether the scene shows a friend's world (false without an App).
  static bool InFriendWorld() {
    const App* app = instance();
    return app && app->isFriendWorld;
  }

  // ---- The configuration document (process-wide) ----
  // The document; a null value while none is held. It lives in an arena of its own: a value copied
  // out of it shares that arena (and keeps it alive), so long-lived copies should be made into
  // a value with its own storage.
  static boost::json::value& jsonData();
  static bool HasJsonData();
  // Top-level section KEY, or null when the document (or the section) is missing.
  static boost::json::value* GetJsonData(std::string_view key);
  // Parses the "AdminFile" object's text when it has one, else the built-in "dataJSON/game". A text
  // that is not JSON is logged and skipped: the built-in text is tried next, and when that fails too
  // the document held so far stays (an empty object when there was none).
  static void SerializeJSON();
  // The built-in text resource at PATH with its lines joined ("" and logged when missing).
  static std::string ReadFile(std::string_view path);
  // Translates the language keys of TREE (objects at any depth, never inside arrays) and marks the
  // document translated.
  static void TranslateGameData(boost::json::value& tree);
  // Drops the document (a change of language); the next App parses and translates again.
  static void ResetGameJson();
  // Saving and the overlays hand their texts here; nothing is written.
  static void WriteFile(std::string_view path, std::string_view text);
  static bool isGameJsonTranslate();
  static float screenInchFloat();
  static bool isNeedScaleElements();
  // The screen diagonal in inches; 7 when the device reports no dots per inch.
  static float screenInch();
  // Whether this application (Device::AppVersion) can play with GAMEVERSION: the dotted parts are
  // compared as integers over the parts both have; equal parts give true. Throws
  // std::invalid_argument when a part is not an integer.
  static bool CheckVersion(std::string_view gameVersion);

  // Hides the items of updates not released on this platform ("visible" 0).
  void CheckUpdates();
  void CheckFriendWorld();

  // ---- Camera and fade ----
  void EnableDisableCamera(bool setOff);
  void EnableDisableCamera(bool setOff, bool replace);
  void EnableDisableCamera(bool setOff, bool withFade, bool withHideInterface);
  void SetFadeActive(bool value);
  void EnableDisableFade(bool enable);
  void TutorialDisableCamera(bool setOff, bool setFade);
  void EnableClouds(bool enable);
  void InvokedEnableDisableCamera();

  // ---- Unit search ----
  IUnit* ChooseUnitBySids(const std::vector<std::string>& sids, const std::vector<findUnitArg>& args,
                          const std::string& targetSid);
  // Entry of the help; may remove mission houses from SIDS (the caller's list).
  IUnit* FindUnitFromHelp(std::vector<std::string>& sids, bool needCollect, const std::string& matSid,
                          const std::string& targetSid, const OnHelpParameterNew* helpParam);
  IUnit* FindCatInZooIsland();
  IUnit* StartCycle(const std::vector<std::string>& sids, findUnitEnum arg, const std::vector<findUnitEnum>& addArg,
                    const std::string& targetSid);
  IUnit* UniversalFindUnit(std::string_view nameGo, findUnitEnum arg, const std::vector<findUnitEnum>& addArg,
                           const std::string& targetSid);
  bool CheckUnit(IUnit* unit, IReplace* rep, findUnitEnum sid, const std::string& targetSid);

  // ---- Open map resources ----
  void AddOpenResource(IUnit* unit);
  void RemoveOpenResource(IUnit* unit);
  bool IsResourceOpen(IUnit* resource);
  IUnit* GetOpenResource(int sid);
  IUnit* GetOpenResource(const std::vector<int>& sids);

  // ---- Dialogs ----
  void CreateHoldWindow(const std::string& sid);
  void GoToShop(const std::string& sid);
  void CreatePurchaseManureWindow();
  void HoldWindow_CloseSimpleEvent(const DialogClose& args);
  void HoldWindow_CloseSimpleEventPurchaseMANURE(const DialogClose& args);

  // Resumes a help that was pending over a scene load; runs one second after the first frame.
  void bufferHelp();
  eng::Routine CheckSaveVersion();
  // Looks at a download every half second until it passes 0.9.
  eng::Routine Counter(std::shared_ptr<const eng::AsyncOperation> download);
  // The built-in configuration text, its lines joined; the flag is not read.
  std::string SerializeJSON(const std::string& str) const;

  // ---- Scene fields ----
  eng::Handle<IReplace> CatchReplace;
  std::vector<eng::GameObject*> clouds;  // set with the scene
  bool replaceMode = false;
  bool landingMode = false;
  eng::Handle<eng::GameObject> pickedUnit;
  eng::Handle<eng::GameObject> activeUnitForReplace;
  float zCamPos = 0;
  eng::Handle<ICameraControl> mainCameraControl;
  bool isFriendWorld = false;
  bool needChangeWorld = false;
  std::string changeWorldName;
  std::string friendId;
  std::map<int, std::vector<eng::Handle<IUnit>>> openMapResources;
  int sid = 0;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 private:
  eng::Routine ColliderSwitch(bool setOff);
  void SwitchCamera(bool setOff, bool writeFreeze, bool playFade);
  ICameraControl* cameraControl();
};

// Holds a configuration text placed with a scene; when not empty it replaces the built-in one. It
// survives scene loads, so a text placed in the loader scene holds for the whole run.
class AdminFileLoader : public eng::Component {
  SKY_COMPONENT(AdminFileLoader)

 public:
  std::string adminFile;
  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
};

// Registers App, AdminFileLoader, EmptyComponent, FPSControl and ShowFPS for templates.
void RegisterAppComponents();

}  // namespace sky
