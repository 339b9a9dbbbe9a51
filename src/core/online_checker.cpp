/*
 * Keeps a cycle of online pings going. StartCheckOnline begins it: the countdown coroutine sends
 * the ping, a second coroutine polls for the reply, and the reply handler stores the next due time
 * and starts the countdown again. The countdown rereads waitTime each second, so CheckTime can
 * shorten or lengthen one that is already running.
 */
#include "core/online_checker.h"

#include "core/unix_time.h"
#include "engine/device.h"
#include "engine/store.h"
#include "periphery/statistics_collector.h"

namespace sky {

const char* OnlineChecker::GetPlatform() { return StatisticsCollector::GetPlatform(); }

void OnlineChecker::CheckTime() {
  const std::int64_t now = UnixTime::instance()->GetNowTime();
  const std::int64_t due = eng::Prefs::GetInt(kTimeToSendKey, 0);
  // Before the first start the wait is 0 whatever due time is stored, so that ping goes at once.
  // Later, now 1000 and due 1240 give 240, and a due time already past gives 0.
  waitTime = onlineStarted && now < due ? static_cast<int>(due - now) : 0;
}

void OnlineChecker::StartCheckOnline() {
  CheckTime();
  if (onlineStarted) return;  // a running countdown goes on with the new wait
  onlineStarted = true;
  requestOnline = RequestFields{};
  requestOnline.Add("ctr", "user");
  requestOnline.Add("act", "online");
  requestOnline.Add("uID", eng::Device::UniqueId());
  requestOnline.Add("platform", GetPlatform());
  StartCoroutine(SendOnlineWebRequestCoro(), kCountdownName);
}

eng::Routine OnlineChecker::SendOnlineWebRequestCoro() {
  while (waitTime >= 1) {
    co_await eng::Wait(1);
    --waitTime;
  }
  OnlineUserWebRequest();
}

void OnlineChecker::OnlineUserWebRequest() {
  auto handle = WebRequestPost::StartSocketWebRequest(requestOnline, WebRequestPost::RouteType::NULL_);
  StartCoroutine(WaitWebRequestCoro(std::move(handle)), "WaitWebRequestCoro");
}

eng::Routine OnlineChecker::WaitWebRequestCoro(WebRequestResultPtr handle) {
  while (!handle->finish()) co_await eng::Wait(WebRequestPost::WAIT);
  WebRequestPost_RequestComplete(this, *handle);
}

void OnlineChecker::WebRequestPost_RequestComplete(const void*, const WebRequestResult& handle) {
  const std::int64_t due = UnixTime::instance()->GetNowTime() + defaultTime;
  eng::Prefs::SetInt(kTimeToSendKey, static_cast<int>(due));
  CheckTime();
  // Must follow CheckTime, which would overwrite it: a failed ping is repeated after 60 seconds,
  // not 300.
  if (handle.resultString() == "ERROR") waitTime = retryTime;
  StopCoroutine(kCountdownName);
  StartCoroutine(SendOnlineWebRequestCoro(), kCountdownName);
}

}  // namespace sky
