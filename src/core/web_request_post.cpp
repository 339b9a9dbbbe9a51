/*
 * Builds signed form bodies, posts them through one HTTP client made on demand, and completes a
 * shared handle for the request. StartSocketWebRequest registers the handle, builds the body and
 * posts it; the completion fills the handle first and then queues the callback through MainThread.
 * The run state sits in one Transport: its handle list is guarded by a lock, while the counters
 * and the client belong to the main thread. A static reset drops the client and starts ids, index
 * and list afresh.
 */
#include "core/web_request_post.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <cstdlib>
#include <ctime>
#include <mutex>

#include "core/network_manager.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net/codec.h"
#include "engine/net/defaults.h"
#include "engine/net/form.h"
#include "engine/net/http.h"

namespace sky {

namespace {

// Bodies and replies go to the log; a statistics upload or a configuration answer can be
// megabytes, so a line keeps the head and says how long the whole was.
std::string forLog(std::string_view text) { return eng::log::cut(text); }

struct Transport {
  std::mutex listLock;
  std::vector<WebRequestResultPtr> wrResultList;  // appended on the main thread, read by workers
  int curMaxID = 0;                               // main thread only
  int curID = 0;                                  // main thread only
  std::unique_ptr<eng::net::HttpClient> client;   // main thread only
  std::function<long long()> pidClock;
};

// HOW tells the client what to do with requests still pending. Without a client this does nothing,
// and after it client() builds a new one for the next request.
void dropClient(Transport& t, eng::net::HttpClient::Pending how) {
  if (!t.client) return;
  t.client->shutdown(how);
  t.client.reset();
}

// Never destroyed: completions may still look at it while the process ends.
Transport& transport() {
  static Transport* t = [] {
    auto* made = new Transport;
    // A new engine run (each test) starts with fresh counters and no request of the old run
    // left to call back into objects that are gone.
    eng::Engine::RegisterStaticReset([made] {
      // The old client goes before the list and counters are reset. An id is also a position in
      // the list, so curMaxID and the list must restart together.
      dropClient(*made, eng::net::HttpClient::Pending::Drop);
      std::lock_guard lock(made->listLock);
      made->wrResultList.clear();
      made->curMaxID = 0;
      made->curID = 0;
      made->pidClock = nullptr;
    });
    std::atexit([] { dropClient(transport(), eng::net::HttpClient::Pending::Drop); });
    return made;
  }();
  return *t;
}

// Makes the client on first use; afterwards it passes on a stall limit that has changed in the
// settings, so the change needs no new client.
eng::net::HttpClient& client() {
  auto& t = transport();
  const auto limit = GameSettings::Get().stallLimit;
  if (!t.client) {
    eng::net::ClientConfig config;
    config.stallLimit = limit;
    config.workers = 2;
    t.client = std::make_unique<eng::net::HttpClient>(config);
  } else if (t.client->stallLimit() != limit) {
    t.client->setStallLimit(limit);
  }
  return *t.client;
}

// One request between its sending and its end; the callback is handed on (moved) exactly once.
struct Pending {
  WebRequestResultPtr handle;
  int id = 0;
  MainThread::Function callback;
};

// Worker thread (or the main thread when the client refused the request).
void HandlerCallback(Pending& p, const std::string& result) {
  eng::log::warning(forLog(result));
  // Moving the callback out is sound because Complete() lets a single ending through for a handle.
  if (p.callback) MainThread::Call(std::move(p.callback), WebRequestPost::WebRequestCallBackResult{p.id, result});
}

}  // namespace

RequestFields::RequestFields(std::initializer_list<Entry> entries) {
  for (const auto& e : entries) Add(e.first, e.second);
}

void RequestFields::Add(std::string key, std::string value) { (*this)[key] = std::move(value); }

// A missing key is appended with an empty value, so even reading through this operator can add a
// field to the request; Find() leaves the fields alone. The reference holds until the next append,
// which may move the vector's elements.
std::string& RequestFields::operator[](std::string_view key) {
  for (auto& e : entries_)
    if (e.first == key) return e.second;
  entries_.emplace_back(std::string(key), std::string());
  return entries_.back().second;
}

const std::string* RequestFields::Find(std::string_view key) const {
  for (const auto& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

// The text itself is not atomic, so a reader that comes early gets a shared empty string instead
// of one a worker may be writing.
const std::string& WebRequestResult::resultString() const {
  static const std::string none;
  return finish() ? resultString_ : none;
}

bool WebRequestResult::Complete(std::string text) {
  // Two flags are needed: claimed_ picks the one caller that may write the text, and finish_
  // publishes it afterwards. With one flag a reader could see the end before the text.
  if (claimed_.exchange(true, std::memory_order_acq_rel)) return false;
  resultString_ = std::move(text);
  finish_.store(true, std::memory_order_release);
  return true;
}

WebRequestResultPtr WebRequestPost::StartSocketWebRequest(const RequestFields& dataDic, RouteType type,
                                                          MainThread::Function callback) {
  auto& t = transport();
  MainThread::EnsureStarted();

  std::string url = routeURL(type);
  // The id is taken before its counter steps and the index is read after, so a run's first request
  // has id 0 and index 1. GetResult() relies on ids matching list positions.
  const int id = t.curMaxID;
  ++t.curMaxID;
  ++t.curID;
  auto handle = std::make_shared<WebRequestResult>(id);
  {
    std::lock_guard lock(t.listLock);
    t.wrResultList.push_back(handle);
  }

  std::string body = BuildBody(dataDic, GameSettings::Get().signingSalt, LocalPid(), t.curID);
  eng::log::error(forLog(body));

  // Every failure ends alike: "ERROR" in the handle, then one callback with "Error".
  auto pending = std::make_shared<Pending>(Pending{handle, id, std::move(callback)});
  auto fail = [](Pending& p, const std::string& why) {
    eng::log::info("exception:" + why);
    eng::log::info("WebRequestError");
    if (p.handle->Complete("ERROR")) HandlerCallback(p, "Error");
  };
  // The completion shares PENDING, so the handle and the callback stay alive however late the
  // reply comes, even if the caller has dropped the handle.
  auto done = [pending, fail](eng::net::HttpResult r) {
    if (!r.ok) return fail(*pending, r.text);
    // The text is stored and published before the callback is queued.
    std::string text = std::move(r.text);
    if (pending->handle->Complete(text)) HandlerCallback(*pending, text);
  };
  // A result of 0 is taken as a refusal. fail() then runs on this thread, so the returned handle
  // is already finished.
  if (client().post(std::move(url), std::move(body), eng::net::kFormContentType, done) == 0)
    fail(*pending, "the HTTP client is shut down");
  return handle;
}

const WebRequestPost::WebRequestCallBackResult* WebRequestPost::AsResult(const std::any& parameter) {
  return std::any_cast<WebRequestCallBackResult>(&parameter);
}

MainThread::Function WebRequestPost::OnResult(std::function<void(const WebRequestCallBackResult&)> callback) {
  return [callback = std::move(callback)](const std::any& parameter) {
    if (const auto* r = AsResult(parameter)) {
      if (callback) callback(*r);
    } else {
      eng::log::error("WebRequestPost: a request callback got an argument of another kind");
    }
  };
}

std::string WebRequestPost::routeURL(RouteType type) {
  // A scene without a network manager still reaches the configured server.
  if (NetworkManager* nm = NetworkManager::instance())
    return type == RouteType::STATISTICS ? nm->urlStat : nm->url;
  const auto& s = GameSettings::Get();
  return type == RouteType::STATISTICS ? s.statisticsUrl : s.serverUrl;
}

std::string WebRequestPost::DataPacker(const RequestFields& dataDic) {
  boost::json::object object;
  for (const auto& [key, value] : dataDic) object[key] = value;
  return boost::json::serialize(object);
}

std::string WebRequestPost::ResultPacker(const RequestFields& dataDic) {
  std::string out;
  for (const auto& e : dataDic) out += e.second;
  return out;
}

std::string WebRequestPost::Md5Sum(std::string_view text) { return eng::net::md5Hex(text); }

std::string WebRequestPost::EncodeBaseString(std::string_view text) { return eng::net::base64Encode(text); }

std::string WebRequestPost::DecodeBaseString(std::string_view text) {
  auto decoded = eng::net::base64Decode(text);
  if (!decoded) {
    eng::log::warning("WebRequestPost: DecodeBaseString got text that is not Base64");
    return {};
  }
  return *decoded;
}

// With salt "s", one field a = "x", pid 7 and index 1, the checksum is taken over "sx7" and the
// form ends in "&pid=7&index=1". The same pid text goes into both, so they agree.
std::string WebRequestPost::BuildBody(const RequestFields& dataDic, std::string_view salt, long long pid, int index) {
  const std::string pidText = std::to_string(pid);
  std::string signed_(salt);
  signed_ += ResultPacker(dataDic);
  signed_ += pidText;
  std::string body = "data=";
  body += eng::net::percentEncode(DataPacker(dataDic));
  body += "&crc=";
  body += Md5Sum(signed_);
  body += "&pid=";
  body += eng::net::percentEncode(pidText);
  body += "&index=";
  body += std::to_string(index);
  return body;
}

long long WebRequestPost::LocalPid() {
  auto& t = transport();
  if (t.pidClock) return t.pidClock();
  // The zone offset is added to the Unix time: 1000 in a zone two hours ahead of UTC gives 1000 +
  // 7200 = 8200.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<long long>(now) + local.tm_gmtoff;
}

void WebRequestPost::SetPidClock(std::function<long long()> clock) { transport().pidClock = std::move(clock); }

int WebRequestPost::curMaxID() { return transport().curMaxID; }
int WebRequestPost::curID() { return transport().curID; }

WebRequestResultPtr WebRequestPost::GetResult(int id) {
  auto& t = transport();
  std::lock_guard lock(t.listLock);
  if (id < 0 || static_cast<std::size_t>(id) >= t.wrResultList.size()) return nullptr;
  return t.wrResultList[static_cast<std::size_t>(id)];
}

std::size_t WebRequestPost::ResultCount() {
  auto& t = transport();
  std::lock_guard lock(t.listLock);
  return t.wrResultList.size();
}

std::size_t WebRequestPost::InFlight() {
  auto& t = transport();
  return t.client ? t.client->pendingCount() : 0;
}

void WebRequestPost::Shutdown() { dropClient(transport(), eng::net::HttpClient::Pending::Fail); }

}  // namespace sky
