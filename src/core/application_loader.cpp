/*
 * Drives startup from the loader scene to an island. Awake parses the configuration and passes the
 * newest listed update to the server request; Start then runs LoadAsync, a frame-by-frame wait
 * that ends by starting LoadScene. The two coroutines share the bar and title setters, and the
 * stored scene name links Start, which seeds it, to LoadScene, which reads it. The version
 * request, its reply handling and the generic download progress form a separate path that nothing
 * in this startup sequence calls.
 */
#include "core/application_loader.h"

#include <boost/json/value.hpp>

#include <cmath>
#include <exception>
#include <set>
#include <stdexcept>

#include "core/app.h"
#include "core/asset_bundle_loader.h"
#include "core/game_data_from_server.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/unix_time.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/platform/games_service.h"
#include "engine/platform/platform.h"
#include "engine/ui/sprite.h"
#include "social/social_networking.h"
#include "ui/simple_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {
namespace {

// An update time: a JSON integer, or a text holding one.
std::int64_t updateTime(const boost::json::value& v, std::string_view id) {
  // An unsigned value above INT64_MAX fits neither numeric branch and, not being text, reaches the
  // throw below instead of wrapping to a negative time.
  if (v.is_int64()) return v.as_int64();
  if (v.is_uint64() && v.as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(v.as_uint64());
  if (v.is_string()) {
    if (auto n = eng::json::parseInt64(std::string_view(v.as_string().data(), v.as_string().size()))) return *n;
  }
  throw std::invalid_argument("the time of update '" + eng::log::cut(id) + "' is not an integer");
}

}  // namespace

void ApplicationLoader::VisitFields(eng::FieldVisitor& v) {
  v.Field("progressBar", progressBar);
  v.Field("loadProgressLabel", loadProgressLabel);
  v.Field("loadTitleLabel", loadTitleLabel);
}

// The order matters: LoadGameDataFromServer reads "updatelist" from the document that
// SerializeJSON has just stored.
void ApplicationLoader::Awake() {
  App::SerializeJSON();
  LoadGameDataFromServer();
}

// The search starts from time 0, so entries with zero or negative times can't win. With {"a": 5,
// "b": 9, "c": 9} the result is b at 9, because c is not strictly greater; with {"a": -3} it stays
// at time 0 and an empty id. One unreadable time throws and discards the whole choice, even if a
// good entry came first.
ApplicationLoader::UpdateChoice ApplicationLoader::PickUpdate(const boost::json::value& updateList) {
  UpdateChoice best;
  const boost::json::value* platform = eng::json::find(updateList, App::PLATFORM);
  if (!platform || !platform->is_object())
    throw std::invalid_argument(std::string("updatelist has no ") + App::PLATFORM + " object");
  for (const auto& entry : platform->as_object()) {
    const std::string_view id(entry.key().data(), entry.key().size());
    const std::int64_t time = updateTime(entry.value(), id);
    if (time > best.time) {
      best.time = time;
      best.id = std::string(id);
    }
  }
  return best;
}

// The URL is set before the early returns, so it happens even when there is no document or update
// list. A missing list ends the step silently, while a malformed one is logged; in both cases no
// changes are requested and loading goes on.
void ApplicationLoader::LoadGameDataFromServer() {
  if (NetworkManager* network = NetworkManager::instance()) network->SetURL();
  if (!App::HasJsonData()) return;
  const boost::json::value* updateList = App::GetJsonData("updatelist");
  if (!updateList) return;
  UpdateChoice best;
  try {
    best = PickUpdate(*updateList);
  } catch (const std::exception& e) {
    eng::log::error(std::string("ApplicationLoader: ") + e.what() + "; the configuration changes are not asked for");
    return;
  }
  GameDataFromServer::TryLoadGameData(best.time, best.id);
}

void ApplicationLoader::Start() {
  startLoad = false;
  // Seeds the key on a first run so that LoadScene finds a name instead of taking its error path.
  if (eng::Prefs::GetString(kLastSceneKey).empty()) eng::Prefs::SetString(kLastSceneKey, kHomeScene);
  StartCoroutine(LoadAsync(), "LoadAsync");
}

void ApplicationLoader::SetTitle(const std::string& text) {
  if (loadTitleLabel) loadTitleLabel->setText(text);
}

void ApplicationLoader::SetBar(float value) {
  if (progressBar) progressBar->setFillAmount(value);
}

// The cast truncates rather than rounds: 0.567 gives 56%, and 100% appears only once progress
// reaches 1.
std::string ApplicationLoader::LoadingText(float progress) {
  return "Loading " + std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}

eng::Routine ApplicationLoader::LoadAsync() {
  while (!UnixTime::instance()->IsTimeGet()) co_await eng::NextFrame();
  SetTitle("Downloading ");
  bool toldNoTable = false;
  for (;;) {
    AssetBundleLoader* bundles = AssetBundleLoader::instance();
    // No language table at all (the device's nor English): only the server can help.
    if (Lang::HasFailed() && !toldNoTable) {
      // This latch opens the window once per failure instead of on every frame. It is cleared when
      // the failure goes away, so a later failure opens the window again.
      toldNoTable = true;
      bundles->OpenNoInternetWindow();
    } else if (!Lang::HasFailed()) {
      toldNoTable = false;
    }
    if (bundles->IsBundlesLoaded() && Lang::IsReady()) {
      if (!bundles->FailedBundles().empty()) {
        // The last bundles may fail in the frame the download ends; hold the text long enough
        // to be read, so the player knows some content is missing this run.
        SetBar(bundles->DownloadProgress());
        SetTitle("Downloading " + bundles->DownloadProgressString());
        co_await eng::Wait(kFailedBundlesNoticeSeconds);
      }
      eng::log::info("ApplicationLoader startload scene");
      StartCoroutine(LoadScene(), "LoadScene");
      co_return;
    }
    SetBar(bundles->DownloadProgress());
    SetTitle("Downloading " + bundles->DownloadProgressString());
    co_await eng::NextFrame();
  }
}

eng::Routine ApplicationLoader::LoadScene() {
  SetTitle("Loading ");
  std::string scene = eng::Prefs::GetString(kLastSceneKey);
  if (!IsIslandScene(scene)) {
    // A stored name this build has no island for (or the loader's own) would hold the loader for ever.
    eng::log::error("ApplicationLoader: no island scene '" + eng::log::cut(scene) + "'; loading the home island " +
                    kHomeScene);
    // Only the local name changes; the stored key keeps its bad value here, so another start with
    // the same value takes this path again.
    scene = kHomeScene;
  }
  ++sceneLoads_;
  ao = eng::SceneManager::LoadSceneAsync(scene);
  // Activation is held back until ConnectToServices has returned, because the new scene replaces
  // this component.
  ao->allowSceneActivation = false;
  ConnectToServices();
  ao->allowSceneActivation = true;
  // Hold our own reference: the operation outlives this component when the island replaces it.
  std::shared_ptr<eng::AsyncOperation> op = ao;
  while (!op->isDone) {
    SetBar(op->progress);
    SetTitle(LoadingText(op->progress));
    co_await eng::NextFrame();
  }
}

void ApplicationLoader::ConnectToServices() {
  (void)eng::Prefs::GetInt(kNeedConnectGameServicesKey, 2);
  if (eng::Prefs::GetInt(kNeedConnectFBKey, 0) == 1) {
    // The callback may run after the island has replaced the loader, so it captures a handle
    // instead of a bare pointer and does nothing once the loader is gone.
    eng::Handle<ApplicationLoader> self(this);
    SocialNetworking::instance()->Init([self] {
      if (ApplicationLoader* loader = self.get()) loader->ConnectToFB();
    });
  }
}

namespace {
// A function-local static is built on first use, so registration works even during the start-up of
// other static objects. The transparent comparator lets IsIslandScene look up a string_view
// without building a string.
std::set<std::string, std::less<>>& islandScenes() {
  static std::set<std::string, std::less<>> names;
  return names;
}
}  // namespace

void ApplicationLoader::RegisterIslandScene(const std::string& name) { islandScenes().insert(name); }

// Both conditions are needed: the island set excludes scenes such as the loader, and the scene
// manager must also be able to load the name.
bool ApplicationLoader::IsIslandScene(std::string_view name) {
  return islandScenes().count(name) > 0 && eng::SceneManager::IsRegistered(name);
}

// An empty stored user quietly gives the home island, while unreadable JSON or a lastLevel that is
// not text also logs an error. The returned name is not checked with IsIslandScene, so a caller
// must do that before loading it.
std::string ApplicationLoader::ReadLevel() {
  const std::string user = eng::Prefs::GetString(kUserKey);
  if (user.empty()) return kHomeScene;
  auto doc = eng::json::parseOrLog(user, kUserKey);
  const boost::json::value* level = doc ? eng::json::find(*doc, "lastLevel") : nullptr;
  if (!level || !level->is_string()) {
    eng::log::error("ApplicationLoader: the stored User has no lastLevel; reading the home island");
    return kHomeScene;
  }
  return std::string(level->as_string().c_str());
}

bool ApplicationLoader::IsPlayServicesAvailable() {
  return eng::Platform::Games().PlayServicesAvailability() == 0;
}

void ApplicationLoader::CheckAppVersionWebRequest() {
  RequestFields fields;
  fields.Add("ctr", "user");
  fields.Add("act", "version");
  fields.Add("uID", eng::Device::UniqueId());
  auto result = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
  StartCoroutine(CheckAppVersionWebRequestCoroutine(std::move(result)), "CheckAppVersionWebRequestCoroutine");
}

// The pointer is taken by value so the result stays alive across the waits. "ERROR" ends with
// versionChecked still false and no window; an empty reply counts as checked. A reply without a
// usable version is treated like a rejected one and leads to the window.
eng::Routine ApplicationLoader::CheckAppVersionWebRequestCoroutine(WebRequestResultPtr result) {
  while (!result->finish()) co_await eng::Wait(WebRequestPost::WAIT);
  const std::string& text = result->resultString();
  if (text == "ERROR") co_return;
  if (text.empty()) {
    versionChecked = true;
    co_return;
  }
  bool accepted = false;
  auto doc = eng::json::parseOrLog(text, "the version reply");
  const boost::json::value* version = doc ? eng::json::path(*doc, {"data", "appVersion"}) : nullptr;
  if (version && (version->is_string() || version->is_number())) {
    try {
      // CheckVersion throws on a part that is not an integer, such as "1.x"; accepted then stays
      // false.
      accepted = App::CheckVersion(eng::json::asString(*version));
    } catch (const std::exception&) {
      eng::log::error("ApplicationLoader: the version reply's appVersion is not a version");
    }
  } else {
    eng::log::error("ApplicationLoader: the version reply has no data.appVersion");
  }
  if (accepted) {
    versionChecked = true;
    co_return;
  }
  if (WindowManager* wm = WindowManager::instance())
    if (SimpleWindow* w = wm->simpleWindow()) {
      window_services::SwitchCamera(true);
      w->gameObject()->SetActive(true);
      w->Initialization("Ахтунг!", "Не та версия!", "", false, "");
    }
}

// Completion is tested before progress is read, so the last value shown may be below 100%. Both
// functions are copied into the coroutine, but whatever they capture by reference must outlive it.
eng::Routine ApplicationLoader::WWWProgress(std::function<float()> progress, std::function<bool()> isDone) {
  SetTitle("Загрузка админки");
  while (!isDone()) {
    const float p = progress();
    SetBar(p);
    if (loadProgressLabel) loadProgressLabel->setText(std::to_string(static_cast<int>(p * 100.0f)) + "%");
    co_await eng::NextFrame();
  }
}

void RegisterApplicationLoaderComponents() { eng::ComponentTypes::Register<ApplicationLoader>(); }

}  // namespace sky
