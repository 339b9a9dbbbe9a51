/*
 * Sends requests to the game server, waits for their replies and turns them into checked values.
 * Send starts a request and a routine that polls its result and then calls the completion. Parsed
 * and Accepted filter the reply text in two steps, and AfterStockPush uses them to let a follow-up
 * run only after an accepted push. HashText and HashInt read the loosely typed arguments passed
 * along, and OpenAfterReadBack holds a window back until the profile sync reports a connection.
 */
#include "trade/server_messages.h"

#include <boost/json/value.hpp>

#include "core/network_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/object.h"
#include "social/social_networking.h"
#include "ui/no_internet_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"

namespace sky::server_messages {

namespace json = boost::json;

// The routine runs on the owner, while the returned result lets the caller look at the same
// request.
WebRequestResultPtr Send(eng::Component& owner, const RequestFields& fields, const char* routine, NamedArgs hash,
                         Completion done) {
  WebRequestResultPtr result = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
  owner.StartCoroutine(AwaitReply(result, std::move(hash), std::move(done)), routine);
  return result;
}

// The parameters are taken by value because the routine outlives the call that started it;
// references could dangle across the waits.
eng::Routine AwaitReply(WebRequestResultPtr result, NamedArgs hash, Completion done) {
  while (!result->finish()) co_await eng::Wait(WebRequestPost::WAIT);
  // The completion runs for failures as well, with the raw text, so it has to tell "ERROR" from an
  // answer itself.
  if (done) done(result->resultString(), hash);
}

namespace {
std::string Shown(const std::string& reply) {
  constexpr std::size_t kMax = 200;
  // Keeps long replies out of the log: 250 characters become the first 200 and "...".
  return reply.size() > kMax ? reply.substr(0, kMax) + "..." : reply;
}
}  // namespace

// Checks the form only: a refusal by the server is still a JSON object and passes. Accepted adds
// the check of "data". The text in what only labels the log lines.
std::optional<json::value> Parsed(const std::string& reply, std::string_view what) {
  if (reply == "ERROR") {
    eng::log::warning(std::string(what) + ": the request failed (ERROR)");
    return std::nullopt;
  }
  std::optional<json::value> doc = eng::json::parse(reply);
  if (!doc || !doc->is_object()) {
    eng::log::warning(std::string(what) + ": the reply is not a JSON object: " + Shown(reply));
    return std::nullopt;
  }
  return doc;
}

std::optional<json::value> Accepted(const std::string& reply, std::string_view what) {
  std::optional<json::value> doc = Parsed(reply, what);
  if (!doc) return std::nullopt;
  const json::value* data = eng::json::find(*doc, "data");
  if (!data || !data->is_object()) {
    eng::log::warning(std::string(what) + ": the reply has no \"data\": " + Shown(reply));
    return std::nullopt;
  }
  if (data->as_object().contains("error")) {
    eng::log::warning(std::string(what) + ": the server refused: " + Shown(reply));
    return std::nullopt;
  }
  // The whole document is returned, not just "data", so callers look "data" up again.
  return doc;
}

// Takes a whole number of 0 or more, written as a number or as text: 12 and "12" give 12, while
// -5, 1.5 and null give nothing. Callers can thus tell a bad amount from a real 0.
std::optional<std::int64_t> Amount(const json::value* v) {
  if (!v) return std::nullopt;
  if (v->is_int64()) return v->as_int64() >= 0 ? std::optional(v->as_int64()) : std::nullopt;
  // An unsigned value above the signed maximum would turn negative in the cast, so it is rejected
  // first.
  if (v->is_uint64())
    return v->as_uint64() <= static_cast<std::uint64_t>(INT64_MAX) ? std::optional(static_cast<std::int64_t>(v->as_uint64()))
                                                                  : std::nullopt;
  if (v->is_string()) {
    std::optional<std::int64_t> n = eng::json::parseInt64(v->as_string());
    if (n && *n >= 0) return n;
  }
  return std::nullopt;
}

void AfterStockPush(std::function<void(const NamedArgs&)> next, NamedArgs hash, std::function<void()> failed) {
  SocialNetworking* sn = SocialNetworking::instance();
  if (!sn) {
    eng::log::warning("server messages: no profile sync in the scene; the stock is not pushed and nothing follows");
    if (failed) failed();
    return;
  }
  // Has to be read before the push, as this is the id the push's request will take. If it is 7,
  // the request gets 7 and the counter moves to 8, so result 7 is the one to check. A counter that
  // has not moved means no request went out, which counts as a failure.
  const int before = WebRequestPost::curMaxID();
  // The push's continuation runs whatever the answer; the purchase follows only an accepted push.
  sn->UpdateStockWebRequest(
      [next = std::move(next), failed = std::move(failed), before](const NamedArgs& h) {
        WebRequestResultPtr push = WebRequestPost::curMaxID() > before ? WebRequestPost::GetResult(before) : nullptr;
        if (!push || !Accepted(push->resultString(), "stock push")) {
          eng::log::warning("server messages: the stock push failed; the purchase is not sent");
          if (failed) failed();
          return;
        }
        if (next) next(h);
      },
      std::move(hash));
}

// any_cast matches exact types only, so each accepted type is tried in turn; an int 42 becomes
// "42". A missing key or any other type logs the warning and gives an empty text.
std::string HashText(const NamedArgs& hash, std::string_view key, std::string_view warning) {
  auto it = hash.find(key);
  if (it != hash.end()) {
    if (const std::string* s = std::any_cast<std::string>(&it->second)) return *s;
    if (const char* const* c = std::any_cast<const char*>(&it->second)) return *c;
    if (const int* i = std::any_cast<int>(&it->second)) return std::to_string(*i);
  }
  eng::log::warning(std::string(warning));
  return {};
}

int HashInt(const NamedArgs& hash, std::string_view key, std::string_view warning) {
  auto it = hash.find(key);
  if (it != hash.end()) {
    // An int is returned as it is and the text "42" gives 42. Text that is no number falls through
    // to the warning and 0, which the caller cannot tell from a stored 0.
    if (const int* i = std::any_cast<int>(&it->second)) return *i;
    if (const std::string* s = std::any_cast<std::string>(&it->second))
      if (std::optional<std::int64_t> n = eng::json::parseInt64(*s)) return static_cast<int>(*n);
  }
  eng::log::warning(std::string(warning));
  return 0;
}

eng::Routine OpenAfterReadBack(std::function<void()> open) {
  WaitToLoadWindow* wait = WaitToLoadWindow::instance();
  if (wait) wait->OpenWindow(true);
  // Checked before the loop, which ends only when the sync reports a connection.
  if (!NetworkManager::checkInternetQuick()) {
    if (wait) wait->CloseWindow();
    if (WindowManager* wm = WindowManager::instance())
      if (NoInternetWindow* w = wm->noInternetWindow()) w->gameObject()->SetActive(true);
    co_return;
  }
  while (true) {
    // Looked up on every round, since the object may appear or be replaced during the waits.
    SocialNetworking* sn = SocialNetworking::instance();
    if (sn && sn->CheckConnection()) break;
    co_await eng::Wait(kReadBackPoll);
  }
  // The earlier pointer may be stale after the waits, so it is fetched again. If the wait window
  // is gone or no longer waiting, the opening is dropped.
  wait = WaitToLoadWindow::instance();
  if (!wait || !wait->IsWaiting()) co_return;
  // The wait window closes first, so it is not in the way of what open shows.
  wait->CloseWindow();
  if (open) open();
}

}  // namespace sky::server_messages
