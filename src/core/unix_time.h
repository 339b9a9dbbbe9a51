#pragma once
// The server clock. The game never trusts the device clock for its timers: UnixTime holds the
// server's time in whole Unix seconds, asks for it at every resume (the first start included),
// advances it on every Timer tick, and raises OnServerTimeSync after each reply it could read.
// The same reply carries the store version, checked once per run in the loader scene.
#include <boost/json/fwd.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/web_request_post.h"
#include "engine/event.h"
#include "engine/object.h"

namespace sky {

class OnlineChecker;

// The least the clock needs of the no-internet window until the windows land.
class NoInternetWindowHook {
 public:
  virtual ~NoInternetWindowHook() = default;
  // Shows the window. Its retry button closes it and, 0.5 seconds later, calls RETRY, which asks
  // for the server time again and answers whether the request could be sent.
  virtual void Open(std::function<bool()> retry) = 0;
};

// The least the clock needs of the store-update window.
class StoreUpdateWindowHook {
 public:
  virtual ~StoreUpdateWindowHook() = default;
  // Shows the window with its OK button and, when CANCLOSE, its close button.
  virtual void Open(bool canClose, std::function<void()> onOk, std::function<void()> onClose) = 0;
  virtual void Hide() = 0;
};

class UnixTime : public eng::Component {
 public:
  // The server time in Unix seconds (UTC); 0 until the first reply.
  std::int64_t serverTime = 0;
  // The loader scene's own windows, given when that scene is built.
  std::shared_ptr<NoInternetWindowHook> noInternetWindow;
  std::shared_ptr<StoreUpdateWindowHook> needUpdateFromMarketWindow;

  static constexpr const char* kLoaderScene = "PreGameScene";
  // Without any no-internet window to show, the clock asks again after this long.
  static constexpr double kRetryWithoutWindowSeconds = 10;

  // The clock; creates a bare "UnixTime" object (clock and tick, no ping) when there is none.
  static UnixTime* instance();
  // The existing clock's time, 0 when there is no clock; creates nothing.
  static std::int64_t CurrentTime();

  std::int64_t GetNowTime() const { return serverTime; }
  std::int64_t GetTodayTime() const;
  std::int64_t GetTommorowTime() const;
  std::int64_t GetYestardayTime() const;
  // True once the given Unix time lies before the server time (a stored midnight has passed).
  bool IsTomorrowComing(std::int64_t midnight) const { return midnight < serverTime; }
  static std::chrono::sys_seconds DateTimeFromUnixTime(std::int64_t unixTime);
  std::chrono::sys_seconds DateTimeFromUnixTime() const { return DateTimeFromUnixTime(serverTime); }

  bool IsTimeGet() const { return isTimeGet; }
  // The clock as if the server had (or had not) answered, for a run without a server.
  void SetTimeGet(bool got) { isTimeGet = got; }
  bool wasCheckedStoreVersion() const { return wasChecked; }
  bool IsUpdateWindowOpen() const { return updateNeedOpened; }

  // Asks the server for the time. False (and the no-internet window) when the quick check fails.
  bool CheckServerTimeWebRequest();
  void OpenNoInternetWindow();
  void Tick();

  void CheckMarketAppVersion(const boost::json::value& reply);
  void OpenUpdateNeedWindow(bool canClose);
  void OnOkClick();
  void OnCloseClick();
  void CloseWaitWindow();

  static eng::Event<>& OnServerTimeSync();
  static eng::Event<bool>& OnPauseChanged();

  // The time of a "user"/"time" reply: "data"."__time", a whole number of seconds from 1 to
  // 2147483647 (a number or a text holding one). Nullopt with the reason otherwise. DOC, when
  // given, receives the parsed reply.
  static std::optional<std::int64_t> ReadServerTime(std::string_view reply, boost::json::value* doc,
                                                    std::string* why);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  enum class NoInternetCause { QuickCheckFailed, RequestFailed };
  void PauseChanged(bool paused);
  void StartNoInternet(NoInternetCause cause);
  void ShowNoInternetWindow();
  eng::Routine CheckServerTimeWebRequestRoutine(WebRequestResultPtr handle);
  eng::Routine CheckForTutorialBeforeOpenNoInternetWindow(NoInternetCause cause);

  eng::Handle<OnlineChecker> onlineChecker;
  bool onlineCheckerTaken = false;
  bool isTimeGet = false;
  bool wasChecked = false;
  bool updateNeedOpened = false;
  std::optional<bool> lastPaused;
};

}  // namespace sky
