/*
 * Asks the game server for offer changes, merges the answer into a stored cache and lays that
 * cache over a configuration document on request. TryLoadActions opens the cache and sends the
 * request; the answer's handler merges the changes, then stores the answer's time, then marks the
 * cache ready. One function-local ServerCache holds all the state, and the engine's static reset
 * clears it.
 */
#include "core/actions_from_server.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <limits>
#include <optional>

#include "core/game_data.h"
#include "core/game_data_from_server.h"
#include "core/server_cache.h"
#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"

namespace sky {
namespace json = boost::json;

namespace {

ServerCache& actionsCache() {
  static ServerCache c("ActionsFromServer", "ActionsFromPrefs", "ActionsUpdateVersion", "ActionsUpdateTime");
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([] { ActionsFromServer::Reset(); });
  }
  return c;
}

}  // namespace

void ActionsFromServer::TryLoadActions(std::int64_t lastUpdateTime, const std::string& updateID) {
  if (actionsCache().isReady) return;
  GetActionsFromServer(actionsCache().Open(lastUpdateTime), updateID);
}

void ActionsFromServer::GetActionsFromServer(std::int64_t lastUpdateTime, const std::string& updateID) {
  RequestFields fields{{"ctr", "user"},
                       {"act", "actions"},
                       {"uID", eng::Device::UniqueId()},
                       {"list", "1"},
                       {"upd", updateID},
                       {"lastChange", std::to_string(lastUpdateTime)}};
  ConfigRequests::Send(fields, [](const std::string& answer) { WebRequestPost_RequestActions(answer); });
}

void ActionsFromServer::WebRequestPost_RequestActions(const std::string& answer) {
  eng::log::warning(eng::log::cut(answer));
  [&] {
    std::int64_t time = 0;
    auto data = actionsCache().AnswerData(answer, time);
    if (!data) return;
    const json::value* changes = eng::json::find(*data, "data");
    if (!changes) {
      eng::log::error("ActionsFromServer: the answer has no data.data; skipped");
      return;
    }
    // The time moves on only after a successful merge, so after a malformed answer the next
    // request still starts from the previous time and can fetch the same changes again.
    if (WriteActions(*changes)) actionsCache().StoreTime(time);
  }();
  // Reached on every path: the early returns above leave only the lambda. IsReady therefore turns
  // true even when the answer was unusable and nothing was merged.
  actionsCache().isReady = true;
}

bool ActionsFromServer::WriteActions(const json::value& changes) { return actionsCache().Write(changes); }

void ActionsFromServer::GetActualActions(json::value& actionJson) {
  const json::value* c = actionsCache().cache();
  if (!c || !c->is_object()) return;
  // Translating a copy keeps the keys in the cache for the next language.
  json::value translated = *c;
  game_data::TranslateTree(translated);
  game_data::LayOverSections(actionJson, translated);
}

bool ActionsFromServer::IsReady() { return actionsCache().isReady; }
const json::value* ActionsFromServer::Cache() { return actionsCache().cache(); }
void ActionsFromServer::Reset() { actionsCache().Reset(); }

}  // namespace sky
