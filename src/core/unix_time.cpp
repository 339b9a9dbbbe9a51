#include "core/unix_time.h"

#include <boost/json/value.hpp>

#include <exception>
#include <limits>

#include "core/app.h"
#include "core/network_manager.h"
#include "core/online_checker.h"
#include "core/settings.h"
#include "core/timer.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_opener.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "periphery/push_manager.h"
#include "save/user_controller.h"
#include "ui/no_internet_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"

namespace sky {
namespace {

constexpr std::int64_t kDay = 86400;

// A version entry read as text: a text as it is, a number as its decimal text.
std::optional<std::string> readText(const boost::json::value* v) {
  if (!v) return std::nullopt;
  if (v->is_string()) return std::string(v->as_string().c_str(), v->as_string().size());
  if (v->is_number()) return eng::json::asString(*v);
  return std::nullopt;
}

}  // namespace

struct ServerTimeSyncTag {};
struct PauseChangedTag {};

eng::Event<>& UnixTime::OnServerTimeSync() { return eng::StaticEvent<ServerTimeSyncTag>(); }

eng::Event<bool>& UnixTime::OnPauseChanged() { return eng::StaticEvent<PauseChangedTag, bool>(); }

UnixTime* UnixTime::instance() {
  if (UnixTime* clock = eng::SceneInstance<UnixTime>::Get()) return clock;
  auto* go = eng::GameObject::Create("UnixTime");
  go->AddComponent<Timer>();
  auto* clock = go->AddComponent<UnixTime>();
  eng::SceneInstance<UnixTime>::Set(clock);
  return clock;
}

std::int64_t UnixTime::CurrentTime() {
  UnixTime* clock = eng::SceneInstance<UnixTime>::Get();
  return clock ? clock->serverTime : 0;
}

std::int64_t UnixTime::GetTodayTime() const { return serverTime / kDay * kDay; }

std::int64_t UnixTime::GetTommorowTime() const { return serverTime - serverTime % kDay + kDay; }

std::int64_t UnixTime::GetYestardayTime() const { return serverTime - serverTime % kDay - kDay; }

std::chrono::sys_seconds UnixTime::DateTimeFromUnixTime(std::int64_t unixTime) {
  return std::chrono::sys_seconds(std::chrono::seconds(unixTime));
}

void UnixTime::Awake() {
  gameObject()->DontDestroyOnLoad();
  Timer::OnTick().Add(eng::HandlerKey{this, "Tick"}, [this] { Tick(); });
}

void UnixTime::Start() {
  // The platform reports a resume at the first start; the engine does not, so the first frame
  // stands in for it unless a resume has already come.
  if (!lastPaused) PauseChanged(false);
}

void UnixTime::OnDestroy() { Timer::OnTick().RemoveOwner(this); }

void UnixTime::OnApplicationPause(bool paused) {
  // A second resume without a pause between is not a change.
  if (lastPaused && *lastPaused == paused) return;
  PauseChanged(paused);
}

void UnixTime::PauseChanged(bool paused) {
  lastPaused = paused;
  OnPauseChanged().Invoke(paused);
  if (!onlineCheckerTaken) {
    onlineCheckerTaken = true;
    onlineChecker = GetComponent<OnlineChecker>();
  }
  if (!paused) {
    isTimeGet = false;
    CheckServerTimeWebRequest();
  }
  PushManager::ResetAppBadgeIcon();
}

// Before the first reply the clock stays 0, so nothing can mistake a few ticks for a time.
void UnixTime::Tick() {
  if (serverTime > 0) ++serverTime;
}

bool UnixTime::CheckServerTimeWebRequest() {
  if (!NetworkManager::checkInternetQuick()) {
    StartNoInternet(NoInternetCause::QuickCheckFailed);
    return false;
  }
  RequestFields fields;
  fields.Add("ctr", "user");
  fields.Add("act", "time");
  fields.Add("uID", eng::Device::UniqueId());
  auto handle = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
  StartCoroutine(CheckServerTimeWebRequestRoutine(std::move(handle)), "CheckServerTimeWebRequestRoutine");
  return true;
}

std::optional<std::int64_t> UnixTime::ReadServerTime(std::string_view reply, boost::json::value* doc,
                                                     std::string* why) {
  auto fail = [why](const char* reason) -> std::optional<std::int64_t> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (reply.empty()) return fail("the time reply is empty");
  auto parsed = eng::json::parse(reply);
  if (!parsed) return fail("the time reply is not JSON");
  const boost::json::value* t = eng::json::path(*parsed, {"data", "__time"});
  if (!t || !(t->is_number() || t->is_string())) return fail("the time reply has no data.__time");
  const std::int64_t seconds = eng::json::asInt64(*t, 0);
  if (seconds < 1 || seconds > std::numeric_limits<std::int32_t>::max())
    return fail("the time reply's data.__time is not a usable time");
  if (doc) *doc = std::move(*parsed);
  return seconds;
}

eng::Routine UnixTime::CheckServerTimeWebRequestRoutine(WebRequestResultPtr handle) {
  while (!handle->finish()) co_await eng::Wait(WebRequestPost::WAIT);
  Invoke("CloseWaitWindow", 0.1, [this] { CloseWaitWindow(); });

  const std::string& reply = handle->resultString();
  if (reply == "ERROR") {
    StartNoInternet(NoInternetCause::RequestFailed);
    co_return;
  }
  // A reply that cannot be read fails like a lost one: the clock is not synced from an old or a
  // zero value, and the player gets the window with its retry instead of a start that never ends.
  boost::json::value doc;
  std::string why;
  auto time = ReadServerTime(reply, &doc, &why);
  if (!time) {
    eng::log::error("UnixTime: " + eng::log::cut(why) + "; the clock stays at " + std::to_string(serverTime));
    StartNoInternet(NoInternetCause::RequestFailed);
    co_return;
  }
  serverTime = *time;
  CheckMarketAppVersion(doc);
  OnServerTimeSync().Invoke();

  while (updateNeedOpened) co_await eng::Wait(0.2);
  isTimeGet = true;
  if (OnlineChecker* checker = onlineChecker.get()) checker->StartCheckOnline();
}

void UnixTime::OpenNoInternetWindow() { StartNoInternet(NoInternetCause::RequestFailed); }

void UnixTime::StartNoInternet(NoInternetCause cause) {
  StartCoroutine(CheckForTutorialBeforeOpenNoInternetWindow(cause), "CheckForTutorialBeforeOpenNoInternetWindow");
}

eng::Routine UnixTime::CheckForTutorialBeforeOpenNoInternetWindow(NoInternetCause cause) {
  bool waited = false;
  auto tutorialRunning = [] {
    const UserController* uc = UserController::instance();
    return uc && uc->tutorialPhase >= 0;
  };
  while (tutorialRunning()) {
    waited = true;
    co_await eng::Wait(1);
  }
  // The connection came back while the tutorial ran: ask again instead of showing the window.
  // A failed request always shows it: the name look-up working says nothing about the server.
  if (cause == NoInternetCause::QuickCheckFailed && waited && NetworkManager::checkInternetQuick()) {
    CheckServerTimeWebRequest();
    co_return;
  }
  ShowNoInternetWindow();
}

void UnixTime::ShowNoInternetWindow() {
  NoInternetWindowHook* window = nullptr;
  if (eng::SceneManager::ActiveSceneName() == kLoaderScene)
    window = noInternetWindow.get();
  else if (WindowManager* wm = WindowManager::instance())
    window = wm->noInternetWindow();
  if (window) {
    eng::Handle<UnixTime> self(this);
    window->Open([self]() -> bool {
      UnixTime* clock = self.get();
      return clock && clock->CheckServerTimeWebRequest();
    });
    return;
  }
  // Nothing to show: keep asking on our own, so the start never waits with no way out.
  eng::log::error("UnixTime: no no-internet window to open; asking for the time again in " +
                  std::to_string(static_cast<int>(kRetryWithoutWindowSeconds)) + " s");
  if (!IsInvoking("RetryWithoutWindow"))
    Invoke("RetryWithoutWindow", kRetryWithoutWindowSeconds, [this] { CheckServerTimeWebRequest(); });
}

void UnixTime::CheckMarketAppVersion(const boost::json::value& reply) {
  if (eng::SceneManager::ActiveSceneName() != kLoaderScene || wasChecked) return;
  wasChecked = true;
  const boost::json::value* version = eng::json::path(reply, {"data", "version"});
  auto store = readText(version ? eng::json::find(*version, "android") : nullptr);
  auto critical = readText(version ? eng::json::find(*version, "critical") : nullptr);
  if (!store || !critical) {
    eng::log::warning("Market AppVersion ERROR");
    return;
  }
  if (store->empty() || critical->empty()) return;
  eng::log::error("income " + eng::log::cut(*store) + " /our " + eng::Device::AppVersion());

  bool upToDate = true;
  try {
    upToDate = App::CheckVersion(*store);
  } catch (const std::exception&) {
    // A store version with parts that are not numbers.
    eng::log::warning("Market AppVersion ERROR");
    return;
  }
  if (!upToDate) OpenUpdateNeedWindow(*critical != "1");
}

void UnixTime::OpenUpdateNeedWindow(bool canClose) {
  if (!needUpdateFromMarketWindow) {
    // Holding the start for a window that cannot be shown would hold it for ever.
    eng::log::error("UnixTime: a newer store version, but no store-update window to show");
    return;
  }
  eng::Handle<UnixTime> self(this);
  needUpdateFromMarketWindow->Open(
      canClose,
      [self] {
        if (auto* c = self.get()) c->OnOkClick();
      },
      [self] {
        if (auto* c = self.get()) c->OnCloseClick();
      });
  updateNeedOpened = true;
}

void UnixTime::OnOkClick() { eng::Platform::Url().Open(GameSettings::Get().storePageUrl); }

void UnixTime::OnCloseClick() {
  if (needUpdateFromMarketWindow) needUpdateFromMarketWindow->Hide();
  updateNeedOpened = false;
}

void UnixTime::CloseWaitWindow() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

}  // namespace sky
