#include "core/game_data_from_server.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <limits>
#include <optional>

#include "core/game_data.h"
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

constexpr const char* kCacheKey = "GameDataFromPrefs";
constexpr const char* kVersionKey = "GameDataUpdateVersion";
constexpr const char* kTimeKey = "GameDataUpdateTime";

struct State {
  std::optional<json::value> cache;
  bool isReady = false;
};

State& state() {
  static State s;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([] { GameDataFromServer::Reset(); });
  }
  return s;
}

ConfigRequests::Sender& sender() {
  static ConfigRequests::Sender s;
  return s;
}

int clampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<int>::max()));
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
        if (reply) reply(r.ResultString);
      }));
}

void GameDataFromServer::TryLoadGameData(std::int64_t lastUpdateTime, const std::string& updateID) {
  State& s = state();
  if (s.isReady) return;
  s.cache = json::object();
  const std::string version = eng::Device::AppVersion();
  if (eng::Prefs::GetString(kVersionKey, "0") != version) {
    // A new version of the application starts from its own configuration.
    eng::Prefs::SetString(kCacheKey, "");
    eng::Prefs::SetString(kVersionKey, version);
    eng::Prefs::SetInt(kTimeKey, 0);
  }
  lastUpdateTime = std::max<std::int64_t>(lastUpdateTime, eng::Prefs::GetInt(kTimeKey, 0));
  s.cache = game_data::ParseCache(eng::Prefs::GetString(kCacheKey, ""), kCacheKey);
  GetGameDataFromServer(lastUpdateTime, updateID);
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
  eng::log::warning(answer);
  [&] {
    auto doc = eng::json::parse(answer);
    if (!doc) {
      eng::log::error("GameDataFromServer: the answer is not JSON (" + eng::json::lastParseError() + "); skipped");
      return;
    }
    const json::value* data = eng::json::find(*doc, "data");
    const auto time = game_data::ReadServerTime(data ? eng::json::find(*data, "__time") : nullptr);
    if (!time) {
      eng::log::error("GameDataFromServer: the answer has no integer data.__time; skipped");
      return;
    }
    const json::value* result = eng::json::find(*data, "result");
    if (!result || !result->is_string()) {
      eng::log::error("GameDataFromServer: the answer has no text data.result; skipped");
      return;
    }
    auto changes = eng::json::parse(std::string_view(result->get_string().data(), result->get_string().size()));
    if (!changes) {
      eng::log::error("GameDataFromServer: data.result is not JSON (" + eng::json::lastParseError() + "); skipped");
      return;
    }
    if (!WriteGameData(*changes)) return;
    eng::Prefs::SetInt(kTimeKey, clampToInt(*time));
  }();
  state().isReady = true;
}

bool GameDataFromServer::WriteGameData(const json::value& changes) {
  State& s = state();
  if (!s.cache) s.cache = json::object();
  std::string error;
  if (!game_data::MergeSections(*s.cache, changes, &error)) {
    eng::log::error("GameDataFromServer: changes skipped, " + error);
    return false;
  }
  eng::Prefs::SetString(kCacheKey, eng::json::serialize(*s.cache));
  eng::Prefs::SetString(kVersionKey, eng::Device::AppVersion());
  return true;
}

void GameDataFromServer::GetActualGameData(json::value& gameDataJson) {
  const State& s = state();
  if (!s.cache) return;
  game_data::LayOverSections(gameDataJson, *s.cache, "GameDataFromServer");
}

bool GameDataFromServer::IsReady() { return state().isReady; }

void GameDataFromServer::Test() {
  state().cache = json::object();
  auto text = eng::Resources::LoadText("dataJSON/testGame");
  if (!text) {
    eng::log::error("GameDataFromServer: no built-in dataJSON/testGame");
    return;
  }
  if (auto changes = eng::json::parseOrLog(game_data::JoinLines(*text), "dataJSON/testGame")) WriteGameData(*changes);
}

const json::value* GameDataFromServer::Cache() {
  const State& s = state();
  return s.cache ? &*s.cache : nullptr;
}

void GameDataFromServer::Reset() {
  State& s = state();
  s.cache.reset();
  s.isReady = false;
}

}  // namespace sky
