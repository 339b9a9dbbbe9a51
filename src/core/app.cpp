/*
 * Holds the game configuration as one process-wide JSON document and implements the scene
 * component App, which switches the camera and its fades, searches for units, lists open map
 * resources and opens a few dialogs. Awake loads the document if none is held, lays the server's
 * changes over it, translates it and hides unreleased updates; GetJsonData then reads from it.
 * Unit searches run from IUnit::FindUnit through ChooseUnitBySids, StartCycle and
 * UniversalFindUnit down to CheckUnit. The document outlives the scene, while cameras and units
 * may go at any time, so those are kept as handles and looked up again.
 */
#include "core/app.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>

#include "core/actions_from_server.h"
#include "core/fps.h"
#include "core/game_data.h"
#include "core/game_data_from_server.h"
#include "core/lang.h"
#include "core/serializable.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/time.h"
#include "offers/purchase_window.h"
#include "progression/help_buffer.h"
#include "progression/helper.h"
#include "shop/shop_window.h"
#include "social/friend_data.h"
#include "ui/hold_window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;

namespace {

// State behind App's static functions, kept outside the component so that a scene change does not
// lose it. The translated flag belongs to the held document: whatever replaces or drops the
// document must clear the flag too, or the new one would keep its language keys.
struct DocumentState {
  std::optional<json::value> document;
  bool translated = false;
  float screenInch = 0;
  bool needScale = false;
};

DocumentState& doc() {
  static DocumentState s;
  static bool registered = false;
  if (!registered) {
    // Set before registering. The reset callback calls doc() again when it runs, finds the flag
    // set and does not register a second time.
    registered = true;
    eng::Engine::RegisterStaticReset([] {
      DocumentState& d = doc();
      d.document.reset();
      d.translated = false;
      d.screenInch = 0;
      d.needScale = false;
    });
  }
  return s;
}

// Moved in by construction, so the document keeps the arena it was parsed into.
void hold(json::value parsed) {
  DocumentState& d = doc();
  // Assigning to the held value would keep its old memory resource, and Boost.JSON copies the
  // whole tree when the resources of the two sides differ. Dropping the old value first makes
  // emplace a true move.
  d.document.reset();
  d.document.emplace(std::move(parsed));
  d.translated = false;
}


// At most four parts; a fourth keeps any further dots (and then is no integer).
std::vector<int> versionParts(std::string_view version) {
  std::vector<int> parts;
  std::string_view rest = version;
  for (int i = 0; i < 4; ++i) {
    std::string_view part = rest;
    const auto dot = rest.find('.');
    if (i < 3 && dot != std::string_view::npos) {
      part = rest.substr(0, dot);
      rest = rest.substr(dot + 1);
    } else {
      rest = {};
      // Ends the loop after this last part. "1.2.3" gives 1, 2, 3 and stops here on the third
      // pass; "1.2.3.4.5" takes "4.5" as its fourth part, which throws below.
      i = 4;
    }
    auto v = ParseWholeInt(part);
    if (!v) throw std::invalid_argument("version \"" + std::string(version) + "\": \"" + std::string(part) +
                                        "\" is not an integer");
    parts.push_back(*v);
  }
  return parts;
}

// The whole text must be one decimal int: "12" gives 12, while "", "12a", "+5" and a number too
// large for int give nullopt.
std::optional<int> sidNumber(const std::string& text) {
  int out = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return out;
}

// The scene's shared choice dialog, or null (and a warning) when the scene has none.
HoldWindow* choiceDialog() {
  WindowManager* wm = WindowManager::instance();
  HoldWindow* dialog = wm ? wm->holdWindow() : nullptr;
  if (!dialog) eng::log::warning("App: no choice dialog to show");
  return dialog;
}

// An item that "storage" lacks counts as no mission house, so FindUnitFromHelp keeps it in its
// list.
bool isMissionHouse(const std::string& id) {
  const json::value* storage = App::GetJsonData("storage");
  const json::value* entry = storage ? eng::json::find(*storage, id) : nullptr;
  if (!entry) {
    eng::log::warning("App: the help names item " + eng::log::cut(id) + ", which \"storage\" lacks");
    return false;
  }
  return eng::json::getString(*entry, "type") == "Missionhouse";
}

}  // namespace

// ---- IUnit ----

bool IUnit::CheckRecipe(const std::string&) { return true; }

// The order of the steps is the order of preference: help that needs a collection looks for a unit
// ready to collect first, other help for a free one. Each step goes through all the sids before
// the next begins, so a free unit of the last sid beats a busy one of the first.
IUnit* IUnit::FindUnit(const std::vector<std::string>& sids, bool needCollect, const std::string&) {
  using F = App::findUnitEnum;
  App* app = App::instance();
  if (!app) return nullptr;
  std::vector<App::findUnitArg> steps;
  const std::vector<F> order = needCollect ? std::vector<F>{F::COLLECTED, F::BUSY, F::FREE, F::BLOCKED}
                                           : std::vector<F>{F::FREE, F::COLLECTED, F::BUSY, F::UNFINISHED, F::BLOCKED};
  for (F f : order) steps.push_back({f, {}, {}});
  return app->ChooseUnitBySids(sids, steps, "");
}

IUnit* IUnit::NewFindUnit(const std::vector<std::string>& sids, bool needCollect, const std::string& targetSid,
                          const OnHelpParameterNew*) {
  return FindUnit(sids, needCollect, targetSid);
}

IReplace* IUnit::ReplaceComponent() const { return GetComponentInChildren<IReplace>(); }

// ---- Static state ----

App* App::instance() { return eng::SceneInstance<App>::Get(); }

json::value& App::jsonData() {
  DocumentState& d = doc();
  if (d.document) return *d.document;
  static json::value none;
  none = nullptr;
  return none;
}

bool App::HasJsonData() { return doc().document.has_value(); }

// Null when there is no document, when it is not an object or when it lacks the key. The result
// points into the held document, so it must not be kept across SerializeJSON, ResetGameJson or a
// static reset.
json::value* App::GetJsonData(std::string_view key) {
  DocumentState& d = doc();
  if (!d.document || !d.document->is_object()) return nullptr;
  return d.document->get_object().if_contains(key);
}

std::string App::ReadFile(std::string_view path) {
  auto text = eng::Resources::LoadText(path);
  if (!text) {
    eng::log::error("App: no built-in text " + std::string(path));
    return {};
  }
  game_data::JoinLinesInPlace(*text);
  return std::move(*text);
}

// Tries the text of the scene's AdminFile object, then the built-in file. If neither parses, a
// document already held stays as it is, and an empty object takes its place only when there is
// none. Every path thus leaves HasJsonData true, which lets Awake go on with jsonData().
void App::SerializeJSON() {
  DocumentState& d = doc();
  std::string adminText;
  if (eng::GameObject* holder = eng::FindObject("AdminFile"))
    if (auto* loader = holder->GetComponent<AdminFileLoader>()) adminText = loader->adminFile;
  if (!adminText.empty()) {
    if (auto parsed = game_data::ParseDocument(adminText, "AdminFile")) {
      hold(std::move(*parsed));
      return;
    }
    eng::log::error("App: the AdminFile text is not JSON; using the built-in configuration");
  }
  // The built-in text is read as its lines joined; the parser skips the line breaks itself.
  auto builtIn = eng::Resources::LoadText("dataJSON/game");
  if (!builtIn) eng::log::error("App: no built-in text dataJSON/game");
  if (auto parsed = game_data::ParseDocument(builtIn ? *builtIn : std::string(), "dataJSON/game", true)) {
    hold(std::move(*parsed));
    return;
  }
  if (!d.document) {
    eng::log::error("App: no configuration could be read; the game runs on an empty one");
    d.document = json::object();
    d.translated = false;
  } else {
    eng::log::error("App: no configuration could be read; keeping the one held");
  }
}

void App::TranslateGameData(json::value& tree) {
  game_data::TranslateTree(tree);
  // Set whichever tree was passed, although the flag speaks of the held document. Pass jsonData(),
  // as Awake does; translating some other tree here would make Awake skip the held one.
  doc().translated = true;
}

// Unlike the static reset, this keeps the screen figures. The next Awake finds no document, then
// loads, overlays and translates a new one.
void App::ResetGameJson() {
  DocumentState& d = doc();
  d.document.reset();
  d.translated = false;
}

void App::WriteFile(std::string_view, std::string_view) {}

bool App::isGameJsonTranslate() { return doc().translated; }
float App::screenInchFloat() { return doc().screenInch; }
bool App::isNeedScaleElements() { return doc().needScale; }

float App::screenInch() {
  const float dpi = eng::Device::Dpi();
  // Written as a negation so that NaN is caught along with zero and negative densities; the screen
  // then counts as 7 inches. Otherwise the result is the diagonal: 600 by 800 pixels at 200 dpi
  // give 1000 / 200 = 5.
  if (!(dpi > 0)) return 7.f;
  const double w = eng::Device::ScreenWidth(), h = eng::Device::ScreenHeight();
  return static_cast<float>(std::sqrt(w * w + h * h) / dpi);
}

// The first differing part from the left decides, compared as a number: 1.10.0 passes against
// 1.9.5 because 10 > 9. Only the parts both versions have are compared, so 1.2 passes against
// 1.2.7. A part that is no integer throws std::invalid_argument out of versionParts, and nothing
// here catches it.
bool App::CheckVersion(std::string_view gameVersion) {
  const std::vector<int> mine = versionParts(eng::Device::AppVersion());
  const std::vector<int> theirs = versionParts(gameVersion);
  bool result = true;
  const std::size_t n = std::min(mine.size(), theirs.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (mine[i] != theirs[i]) {
      result = mine[i] > theirs[i];
      break;
    }
  }
  if (!result) eng::log::info("Can play: False");
  return result;
}

void App::CheckUpdates() {
  if (!HasJsonData()) return;
  game_data::HideUnreleasedUpdates(jsonData(), SOCIAL);
}

void App::CheckFriendWorld() { isFriendWorld = FriendData::instance()->isFriendIsland(); }

// ---- Lifecycle ----

void App::VisitFields(eng::FieldVisitor& v) { v.Field("clouds", clouds); }

void App::Awake() {
  if (!mainCameraControl)
    if (eng::Camera* cam = eng::Camera::main()) mainCameraControl = cam->GetComponent<ICameraControl>();
  isFriendWorld = false;
  needChangeWorld = false;
  if (!HasJsonData()) SerializeJSON();
  DocumentState& d = doc();
  // The document is shared between scenes, so once it is translated a later App skips both steps.
  // The server's changes go in before the translation so that the language keys they bring are
  // translated with the rest.
  if (!d.translated) {
    GameDataFromServer::GetActualGameData(jsonData());
    // The loader waits for the language table; should it be missing, translate at a later scene
    // rather than mark the document done in no language. Laying the cache again is harmless.
    if (Lang::IsReady())
      TranslateGameData(jsonData());
    else
      eng::log::warning("App: no language table yet; the configuration stays untranslated for now");
  }
  CheckFriendWorld();
  CheckUpdates();
  eng::Application::setVSyncCount(0);
  // The call computes the diagonal anew, while screenInchFloat() and isNeedScaleElements() only
  // return what is stored here. They give 0 and false until the first Awake, and again after a
  // static reset.
  d.screenInch = screenInch();
  d.needScale = d.screenInch < inchMaxScale;
  eng::Application::setTargetFrameRate(60);
}

void App::Start() {
  // The platform offers no explicit release of unused memory; nothing to do for it here.
  replaceMode = false;
  landingMode = false;
  Invoke("bufferHelp", 1.0, [this] { bufferHelp(); });
}

eng::Routine App::CheckSaveVersion() { co_await eng::NextFrame(); }

// Looks at the download every half second until its progress reaches 0.9. Each pass starts a new
// routine and ends, instead of looping. The shared pointer is taken by value so that the routine's
// frame keeps the operation alive across the wait; a null one ends the chain after the first wait.
eng::Routine App::Counter(std::shared_ptr<const eng::AsyncOperation> download) {
  co_await eng::Wait(0.5f);
  if (download && download->progress < 0.9f) StartCoroutine(Counter(download));
}

// Ignores its argument and returns the built-in text with its lines joined. Unlike the static
// overload without arguments, it leaves the held document alone.
std::string App::SerializeJSON(const std::string& /*str*/) const { return ReadFile("dataJSON/game"); }

// ---- Camera and fade ----

ICameraControl* App::cameraControl() {
  // The camera may join the scene after App; look again until it is there.
  if (!mainCameraControl)
    if (eng::Camera* cam = eng::Camera::main()) mainCameraControl = cam->GetComponent<ICameraControl>();
  // Null while there is no main camera or it carries no ICameraControl, so callers must check.
  return mainCameraControl.get();
}

// The fade object is made active before its tween is started. SetIsReplace takes setOff as it is,
// but PlayFadeTween takes its opposite. The collider follows at the next fixed step through
// ColliderSwitch, whatever the other two flags say.
void App::SwitchCamera(bool setOff, bool writeFreeze, bool playFade) {
  SetFadeActive(true);
  if (ICameraControl* cc = cameraControl()) {
    if (writeFreeze) cc->SetIsReplace(setOff);
    if (playFade) cc->PlayFadeTween(!setOff);
  }
  StartCoroutine(ColliderSwitch(setOff), "ColliderSwitch");
}

void App::EnableDisableCamera(bool setOff) { SwitchCamera(setOff, true, true); }

// The second flag means something else in each overload: here it decides whether SetIsReplace is
// called and the fade always plays, while in the overload with three flags it decides whether the
// fade plays and SetIsReplace is always called. Adding or dropping an argument at a call therefore
// changes its effect.
void App::EnableDisableCamera(bool setOff, bool replace) { SwitchCamera(setOff, replace, true); }

void App::EnableDisableCamera(bool setOff, bool withFade, bool /*withHideInterface*/) {
  SwitchCamera(setOff, true, withFade);
}

eng::Routine App::ColliderSwitch(bool setOff) {
  co_await eng::NextFixedStep();
  // Looked up after the wait, not before it, because the camera may have changed or gone by then.
  if (ICameraControl* cc = cameraControl()) cc->SetCameraColliderEnabled(setOff);
}

void App::SetFadeActive(bool value) {
  if (ICameraControl* cc = cameraControl())
    if (eng::GameObject* fade = cc->GetFade()) fade->SetActive(value);
}

void App::EnableDisableFade(bool enable) {
  if (ICameraControl* cc = cameraControl()) cc->PlayFadeTween(!enable);
}

// Works on the tutorial's own fade object and, unlike SwitchCamera, does not touch the camera's
// collider. The tween again takes the opposite of the flag.
void App::TutorialDisableCamera(bool setOff, bool setFade) {
  ICameraControl* cc = cameraControl();
  if (!cc) return;
  if (eng::GameObject* fade = cc->GetTutorialFade()) fade->SetActive(true);
  cc->SetIsReplace(setOff);
  cc->PlayTutorialFadeTween(!setFade);
}

void App::EnableClouds(bool enable) {
  for (eng::GameObject* cloud : clouds)
    if (cloud) cloud->SetActive(enable);
}

void App::InvokedEnableDisableCamera() { EnableDisableCamera(true); }

// ---- Unit search ----

const char* App::ToString(findUnitEnum e) {
  switch (e) {
    case findUnitEnum::NULL_: return "NULL";
    case findUnitEnum::FREE: return "FREE";
    case findUnitEnum::COLLECTED: return "COLLECTED";
    case findUnitEnum::BUSY: return "BUSY";
    case findUnitEnum::BLOCKED: return "BLOCKED";
    case findUnitEnum::UNFINISHED: return "UNFINISHED";
    case findUnitEnum::UNIT_LVL_NOT_ZERO: return "UNIT_LVL_NOT_ZERO";
    case findUnitEnum::UNIT_LVL_ZERO: return "UNIT_LVL_ZERO";
    case findUnitEnum::UNIT_LVL_ENOUGH: return "UNIT_LVL_ENOUGH";
    case findUnitEnum::UNIT_LVL_NOT_ENOUGH: return "UNIT_LVL_NOT_ENOUGH";
    case findUnitEnum::UNIT_PRODUCT_LVL: return "UNIT_PRODUCT_LVL";
  }
  return "?";
}

// A step with FREE, one extra filter BUSY and no callback reads "argEnum:FREE addArg0:BUSY
// del:null".
std::string App::findUnitArg::ToString() const {
  std::string out = std::string("argEnum:") + App::ToString(argEnum);
  for (std::size_t i = 0; i < addArg.size(); ++i)
    out += " addArg" + std::to_string(i) + ":" + App::ToString(addArg[i]);
  out += del ? " del:argDelegate" : " del:null";
  return out;
}

// Both pointers must be set. FREE, COLLECTED and BUSY also require the block state FREE, while the
// level and recipe filters ignore it. COLLECTED and BUSY can hold for the same unit, one that
// cannot be clicked and needs collecting, so the order of the steps decides which of them finds
// it.
bool App::CheckUnit(IUnit* unit, IReplace* rep, findUnitEnum filter, const std::string& targetSid) {
  const bool repFree = rep->GetBlockState() == IReplace::BlockState::FREE;
  switch (filter) {
    case findUnitEnum::NULL_:
    case findUnitEnum::UNFINISHED: return true;
    case findUnitEnum::FREE: return !unit->IsCantClick() && !unit->IsNeedCollect() && repFree;
    case findUnitEnum::COLLECTED: return unit->IsNeedCollect() && repFree;
    case findUnitEnum::BUSY: return unit->IsCantClick() && repFree;
    case findUnitEnum::BLOCKED: return rep->GetBlockState() == IReplace::BlockState::BLOCKED;
    case findUnitEnum::UNIT_LVL_NOT_ZERO: return unit->GetUnitLevel() > 0;
    case findUnitEnum::UNIT_LVL_ZERO: return unit->GetUnitLevel() == 0;
    case findUnitEnum::UNIT_LVL_ENOUGH: return unit->CheckRecipe(targetSid);
    case findUnitEnum::UNIT_LVL_NOT_ENOUGH: return !unit->CheckRecipe(targetSid);
    case findUnitEnum::UNIT_PRODUCT_LVL: return unit->GetUnitLevel() >= unit->GetOpenProductLevel();
  }
  return false;
}

IUnit* App::UniversalFindUnit(std::string_view nameGo, findUnitEnum arg, const std::vector<findUnitEnum>& addArg,
                              const std::string& targetSid) {
  IUnit* found = nullptr;
  eng::ForEachObject([&](eng::GameObject& go) {
    // The walk over the objects is not broken off; after the first match the remaining calls just
    // return here. The other returns in this lambda skip a single object, not the search.
    if (found || go.name() != nameGo) return;
    IUnit* unit = go.GetComponentInChildren<IUnit>();
    IReplace* rep = go.GetComponentInChildren<IReplace>();
    if (!unit || !rep) return;
    if (!CheckUnit(unit, rep, arg, targetSid)) return;
    // Extra filters narrow the main one: a unit must pass all of them.
    for (findUnitEnum extra : addArg)
      if (!CheckUnit(unit, rep, extra, targetSid)) return;
    found = unit;
  });
  return found;
}

IUnit* App::StartCycle(const std::vector<std::string>& sids, findUnitEnum arg, const std::vector<findUnitEnum>& addArg,
                       const std::string& targetSid) {
  for (const std::string& id : sids) {
    // The member sid is left at the number of the last id tried, which after a hit is the id that
    // matched. An id that is no number leaves the member unchanged but is still searched for by
    // name.
    if (auto n = sidNumber(id)) sid = *n;
    if (IUnit* unit = UniversalFindUnit(id + "(Clone)", arg, addArg, targetSid)) return unit;
  }
  return nullptr;
}

IUnit* App::ChooseUnitBySids(const std::vector<std::string>& sids, const std::vector<findUnitArg>& args,
                             const std::string& targetSid) {
  for (const findUnitArg& step : args) {
    if (IUnit* unit = StartCycle(sids, step.argEnum, step.addArg, targetSid)) {
      // The callback gets the sid of the unit found, which tells the caller which of the sids
      // matched. It does not run for the fallback below.
      if (step.del) step.del(unit->GetSid());
      return unit;
    }
  }
  // No step matched: the first sid's object is offered whatever its state. With sids "5" and "7"
  // this looks for "5(Clone)" only and gives null if that is absent, even when "7(Clone)" exists.
  if (sids.empty()) return nullptr;
  eng::GameObject* go = eng::FindObject(sids.front() + "(Clone)");
  return go ? go->GetComponentInChildren<IUnit>() : nullptr;
}

IUnit* App::FindUnitFromHelp(std::vector<std::string>& sids, bool needCollect, const std::string& matSid,
                             const std::string& targetSid, const OnHelpParameterNew* helpParam) {
  // The list belongs to the caller and is shortened in place, so the mission houses stay out of it
  // after this call as well.
  if (matSid == "43" || matSid == "62" || matSid == "2" || matSid == "382")
    std::erase_if(sids, [](const std::string& id) { return isMissionHouse(id); });
  for (const std::string& id : sids) {
    eng::GameObject* go = eng::FindObject(id + "(Clone)");
    // Only ids without an object in the scene are passed over. The first one present settles the
    // result: its unit decides which search runs, and that search gets the whole list, so the unit
    // returned may be of another sid.
    if (!go) continue;
    IUnit* unit = go->GetComponentInChildren<IUnit>();
    if (!unit) return nullptr;
    if (unit->IsFieldTile()) return unit->NewFindUnit(sids, needCollect, targetSid, helpParam);
    return unit->FindUnit(sids, needCollect, targetSid);
  }
  return nullptr;
}

IUnit* App::FindCatInZooIsland() {
  IUnit* cat = nullptr;
  // With several such units the last one in the list wins.
  for (IUnit* unit : eng::FindObjectsOfType<IUnit>())
    if (unit->IsZooCat()) cat = unit;
  return cat;
}

// ---- Open map resources ----

void App::AddOpenResource(IUnit* unit) {
  if (!unit) return;
  auto id = sidNumber(unit->GetSid());
  if (!id) return;
  // Stored as a handle, so a unit destroyed later reads as null instead of dangling. Duplicates
  // are not filtered: a unit added twice needs two removals.
  openMapResources[*id].push_back(eng::Handle<IUnit>(unit));
}

void App::RemoveOpenResource(IUnit* unit) {
  if (!unit) return;
  auto id = sidNumber(unit->GetSid());
  if (!id) return;
  auto it = openMapResources.find(*id);
  if (it == openMapResources.end()) return;
  auto& list = it->second;
  auto at = std::find_if(list.begin(), list.end(), [unit](const eng::Handle<IUnit>& h) { return h.get() == unit; });
  if (at != list.end()) list.erase(at);
  // An id whose last unit goes loses its key too. The iterator and the list reference are invalid
  // after this erase.
  if (list.empty()) openMapResources.erase(it);
}

bool App::IsResourceOpen(IUnit* resource) {
  if (!resource) return false;
  auto id = sidNumber(resource->GetSid());
  if (!id) return false;
  auto it = openMapResources.find(*id);
  if (it == openMapResources.end()) return false;
  IReplace* mine = resource->ReplaceComponent();
  for (const eng::Handle<IUnit>& h : it->second) {
    IUnit* unit = h.get();
    IReplace* rep = unit ? unit->ReplaceComponent() : nullptr;
    if (!mine || !rep) {
      eng::log::error("FurryCollect: error in resource check!");
      return false;
    }
    // Compared by placement id and not by pointer, so a different unit object with the same
    // placement counts as the same resource.
    if (rep->GetPlacementId() == mine->GetPlacementId()) return true;
  }
  return false;
}

IUnit* App::GetOpenResource(int id) {
  auto it = openMapResources.find(id);
  if (it == openMapResources.end()) return nullptr;
  auto& list = it->second;
  // Units destroyed since they registered cannot be offered.
  std::erase_if(list, [](const eng::Handle<IUnit>& h) { return !h; });
  if (list.empty()) return nullptr;
  // Sorts the stored list itself, so the new order stays for later calls. Units that compare equal
  // keep their relative order. The handles must be purged first, as the comparison receives their
  // raw pointers.
  std::stable_sort(list.begin(), list.end(), [](const eng::Handle<IUnit>& a, const eng::Handle<IUnit>& b) {
    return Helper::CompareResourceHelp(a.get(), b.get()) < 0;
  });
  return list.front().get();
}

IUnit* App::GetOpenResource(const std::vector<int>& ids) {
  // The order of the ids is the preference: a later id is tried only when no earlier one has a
  // live unit.
  for (int id : ids)
    if (IUnit* unit = GetOpenResource(id)) return unit;
  return nullptr;
}

// ---- Dialogs ----

void App::CreateHoldWindow(const std::string& itemSid) {
  EnableDisableCamera(true);
  if (!choiceDialog()) return;
  ChoiceDialog dialog;
  dialog.title = game_data::LocalePlainText("flash:1382952379765");
  dialog.message = game_data::LocalePlainText("flash:1450171918326");
  dialog.spriteID = itemSid;
  dialog.buttons.push_back({game_data::LocalePlainText("flash:1382952379765"), DialogButton::SHOP});
  // The dialog may close after this App has gone with its scene, so the callback holds a handle
  // and does nothing once it is empty. Capturing this would leave a dangling pointer.
  eng::Handle<App> self(this);
  HoldWindow::ShowOnce(WindowManager::instance(), dialog, [self](const DialogClose& args) {
    if (App* app = self.get()) app->HoldWindow_CloseSimpleEvent(args);
  });
}

void App::HoldWindow_CloseSimpleEvent(const DialogClose& args) {
  // Closing the dialog by any other button does nothing here.
  if (args.buttonID == DialogButton::SHOP) GoToShop(args.sid);
}

void App::GoToShop(const std::string& itemSid) {
  WindowManager* wm = WindowManager::instance();
  ShopWindow* shop = wm ? wm->shopWindow() : nullptr;
  if (shop) shop->ShowWindow();
  Helper::GoToShop(shop, itemSid);
}

void App::CreatePurchaseManureWindow() {
  Invoke("InvokedEnableDisableCamera", 0.1, [this] { InvokedEnableDisableCamera(); });
  if (!choiceDialog()) return;
  const auto& table = Lang::localeDictionary();
  ChoiceDialog dialog;
  dialog.title = table["flash:1382952380330"];
  dialog.message = table["flash:1467290009853"];
  dialog.buttons.push_back({game_data::LocalePlainText("flash:1382952380298"), DialogButton::OK});
  eng::Handle<App> self(this);
  HoldWindow::ShowOnce(WindowManager::instance(), dialog, [self](const DialogClose& args) {
    if (App* app = self.get()) app->HoldWindow_CloseSimpleEventPurchaseMANURE(args);
  });
}

void App::HoldWindow_CloseSimpleEventPurchaseMANURE(const DialogClose&) {
  // Any way out of the dialog leads to the purchase of fertiliser.
  Invoke("InvokedEnableDisableCamera", 0.1, [this] { InvokedEnableDisableCamera(); });
  PurchaseWindow::instance()->Initialization("Ea_Fertilizer", Lang::localeDictionary()["flash:1406209151924"], "");
}

void App::bufferHelp() {
  // Must be a copy: Clear below empties the buffer before the text is used.
  const std::string pending = HelpBuffer::Instance()->Sid;
  // Cleared first: the search itself may buffer the item again (a treasure island that lacks it).
  HelpBuffer::Instance()->Clear();
  if (!pending.empty()) Helper::ItemDoubleHelp(pending);
}

// ---- AdminFileLoader ----

void AdminFileLoader::VisitFields(eng::FieldVisitor& v) { v.Field("adminFile", adminFile); }

// Carries the object over scene changes, so that SerializeJSON can still find it by its name in a
// later scene.
void AdminFileLoader::Start() { gameObject()->DontDestroyOnLoad(); }

void RegisterAppComponents() {
  eng::ComponentTypes::Register<App>();
  eng::ComponentTypes::Register<AdminFileLoader>();
  eng::ComponentTypes::Register<EmptyComponent>();
  // Registered here because actions_from_server.cpp registers no component types itself.
  eng::ComponentTypes::Register<ActionsBundlesLoader>();
  eng::ComponentTypes::Register<FPSControl>();
  eng::ComponentTypes::Register<ShowFPS>();
}

}  // namespace sky
