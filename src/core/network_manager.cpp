/*
 * Holds the game server address, tests whether the network is there, and sends a signed form post.
 * Awake copies the address from the settings, so the addresses are filled in only once it has run.
 * The quick check blocks its caller on a host lookup, while the page fetch runs as a coroutine and
 * leaves its outcome in internetConnected.
 */
#include "core/network_manager.h"

#include <atomic>
#include <memory>

#include "core/settings.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/log.h"
#include "engine/net/defaults.h"
#include "engine/net/form.h"
#include "engine/net/http.h"
#include "engine/singleton.h"

namespace sky {

namespace {
std::function<bool()>& quickCheckOverride() {
  static std::function<bool()> check;
  return check;
}
}  // namespace

NetworkManager* NetworkManager::instance() { return eng::SceneInstance<NetworkManager>::Get(); }

void NetworkManager::Awake() { SetURL(); }

void NetworkManager::SetURL() {
  url = GameSettings::Get().serverUrl;
  urlStat = url;
}

bool NetworkManager::checkInternetQuick() {
  if (auto& o = quickCheckOverride()) return o();
  const auto& s = GameSettings::Get();
  std::string error;
  if (eng::net::resolveHost(s.quickCheckHost, s.quickCheckTimeout, &error)) return true;
  eng::log::info("NetworkManager: quick check failed: " + eng::log::cut(error));
  return false;
}

void NetworkManager::SetQuickCheckOverride(std::function<bool()> check) { quickCheckOverride() = std::move(check); }

eng::Routine NetworkManager::CheckInternet() {
  struct Fetch {
    std::atomic<bool> done{false};
    std::atomic<bool> ok{false};
  };
  auto fetch = std::make_shared<Fetch>();
  const auto& s = GameSettings::Get();
  eng::net::RequestOptions options;
  options.totalTimeout = s.pageFetchTimeout;
  // The completion holds only the shared record, so it is safe if this object is gone by then.
  auto id = eng::net::HttpClient::shared().get(
      s.publicPageUrl,
      [fetch](eng::net::HttpResult r) {
        fetch->ok.store(r.ok);
        // ok is stored before done: the waiting coroutine reads ok as soon as it sees done, and
        // the other order could hand it the initial false.
        fetch->done.store(true);
      },
      options);
  // Id 0 means the request was not accepted, so done is set here or the wait below might never
  // end; ok stays false and the result is "not connected".
  if (id == 0) fetch->done.store(true);
  // The frame keeps the record alive; the predicate only looks at it. (A smart pointer captured in a
  // temporary of the co_await expression is released twice by this compiler.)
  const Fetch* watched = fetch.get();
  co_await eng::Until([watched] { return watched->done.load(); });
  internetConnected = fetch->ok.load();
}

std::uint64_t NetworkManager::POST(const RequestFields& post, bool staturl) {
  const std::string now = std::to_string(UnixTime::CurrentTime());
  const std::string json = WebRequestPost::DataPacker(post);
  const std::string& signing = crcString.empty() ? GameSettings::Get().signingSalt : crcString;
  // The time is part of the signed text and also goes out as pid, so both use the one value read
  // above; a second clock read could differ.
  const std::string crc = Md5Sum(signing + WebRequestPost::ResultPacker(post) + now);
  eng::log::info(json);
  // Only the JSON is percent-encoded, because a raw & or = in it would split the form; the hash is
  // hex and the time is decimal digits.
  std::string body = "data=" + eng::net::percentEncode(json) + "&crc=" + crc + "&pid=" + now;
  return eng::net::HttpClient::shared().post(staturl ? urlStat : url, std::move(body), eng::net::kFormContentType,
                                             [](eng::net::HttpResult r) {
                                               // The reply is read and dropped.
                                               if (!r.ok) eng::log::info("Error with Request:" + eng::log::cut(r.text));
                                             });
}

std::string NetworkManager::Md5Sum(std::string_view text) const { return GetMd5Hash(text); }

std::string NetworkManager::GetMd5Hash(std::string_view input) { return eng::net::md5Hex(input); }

}  // namespace sky
