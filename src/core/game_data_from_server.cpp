/*
 * Asks the game server for configuration changes, merges the answer into one shared ServerCache
 * and lays that cache over parsed configurations. TryLoadGameData opens the cache and sends the
 * request through ConfigRequests; the reply enters at WebRequestPost_RequestGameData, which
 * unpacks it and passes the changes to WriteGameData. GetActualGameData can run at any point and
 * lays over whatever the cache holds by then. The cache's isReady flag marks the answer as handled
 * and makes further load calls return at once.
 */
#include "core/game_data_from_server.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <limits>
#include <optional>

#include "core/game_data.h"
#include "core/server_cache.h"
#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/store.h"

namespace sky {
namespace json = boost::json;

namespace {

ServerCache& gameDataCache() {
  static ServerCache c("GameDataFromServer", "GameDataFromPrefs", "GameDataUpdateVersion", "GameDataUpdateTime",
                       "dataJSON/game");
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([] { GameDataFromServer::Reset(); });
  }
  return c;
}

ConfigRequests::Sender& sender() {
  static ConfigRequests::Sender s;
  return s;
}

}  // namespace

void ConfigRequests::SetSender(Sender s) { sender() = std::move(s); }

void ConfigRequests::Send(const RequestFields& fields, Reply reply) {
  if (sender()) {
    sender()(fields, std::move(reply));
    return;
  }
  WebRequestPost::StartSocketWebRequest(
      fields, WebRequestPost::RouteType::NULL_,
      WebRequestPost::OnResult([reply = std::move(reply)](const WebRequestPost::WebRequestCallBackResult& r) {
        // The caller may pass an empty reply; calling an empty std::function would throw.
        if (reply) reply(r.ResultString);
      }));
}

void GameDataFromServer::TryLoadGameData(std::int64_t lastUpdateTime, const std::string& updateID) {
  if (gameDataCache().isReady) return;
  GetGameDataFromServer(gameDataCache().Open(lastUpdateTime), updateID);
}

void GameDataFromServer::GetGameDataFromServer(std::int64_t lastUpdateTime, const std::string& updateID) {
  RequestFields fields{{"ctr", "gamedata"},
                       {"act", "getdiff"},
                       {"uID", eng::Device::UniqueId()},
                       {"upd", updateID},
                       {"lastChange", std::to_string(lastUpdateTime)}};
  ConfigRequests::Send(fields, [](const std::string& answer) { WebRequestPost_RequestGameData(answer); });
}

void GameDataFromServer::WebRequestPost_RequestGameData(const std::string& answer) {
  eng::log::warning(eng::log::cut(answer));
  // The lambda gives all the early returns one exit: however the unpacking ends, isReady is set
  // below it, so a bad answer does not hold up code that waits for IsReady.
  [&] {
    std::int64_t time = 0;
    auto data = gameDataCache().AnswerData(answer, time);
    if (!data) return;
    const json::value* result = eng::json::find(*data, "result");
    if (!result || !result->is_string()) {
      eng::log::error("GameDataFromServer: the answer has no text data.result; skipped");
      return;
    }
    // The changes are JSON held in a JSON string, hence a second parse: the text
    // "{\"storage\":{}}" becomes an object with one section.
    auto changes = eng::json::parse(std::string_view(result->get_string().data(), result->get_string().size()));
    if (!changes) {
      eng::log::error("GameDataFromServer: data.result is not JSON (" + eng::json::lastParseError() + "); skipped");
      return;
    }
    // The time is stored only after a successful merge. Stored for refused changes, it would let
    // the next request start after them and miss them.
    if (WriteGameData(*changes)) gameDataCache().StoreTime(time);
  }();
  gameDataCache().isReady = true;
}

bool GameDataFromServer::WriteGameData(const json::value& changes) { return gameDataCache().Write(changes); }

void GameDataFromServer::GetActualGameData(json::value& gameDataJson) {
  // While the cache is null the document stays as it is.
  if (const json::value* c = gameDataCache().cache()) game_data::LayOverSections(gameDataJson, *c, "GameDataFromServer");
}

bool GameDataFromServer::IsReady() { return gameDataCache().isReady; }

void GameDataFromServer::Test() {
  gameDataCache().SetCache(json::object());
  auto text = eng::Resources::LoadText("dataJSON/testGame");
  if (!text) {
    eng::log::error("GameDataFromServer: no built-in dataJSON/testGame");
    return;
  }
  // Raw line breaks inside a string are not valid JSON, so they are dropped before parsing.
  if (auto changes = eng::json::parseOrLog(game_data::JoinLines(*text), "dataJSON/testGame")) WriteGameData(*changes);
}

const json::value* GameDataFromServer::Cache() { return gameDataCache().cache(); }
void GameDataFromServer::Reset() { gameDataCache().Reset(); }

}  // namespace sky
