#include "core/actions_from_server.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <limits>
#include <optional>

#include "core/game_data.h"
#include "core/game_data_from_server.h"
#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"

namespace sky {
namespace json = boost::json;

namespace {

constexpr const char* kCacheKey = "ActionsFromPrefs";
constexpr const char* kVersionKey = "ActionsUpdateVersion";
constexpr const char* kTimeKey = "ActionsUpdateTime";

struct State {
  std::optional<json::value> cache;
  bool isReady = false;
};

State& state() {
  static State s;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([] { ActionsFromServer::Reset(); });
  }
  return s;
}

}  // namespace

void ActionsFromServer::TryLoadActions(std::int64_t lastUpdateTime, const std::string& updateID) {
  State& s = state();
  if (s.isReady) return;
  s.cache = json::object();
  const std::string version = eng::Device::AppVersion();
  if (eng::Prefs::GetString(kVersionKey, "0") != version) {
    eng::Prefs::SetString(kCacheKey, "");
    eng::Prefs::SetString(kVersionKey, version);
    eng::Prefs::SetInt(kTimeKey, 0);
  }
  lastUpdateTime = std::max<std::int64_t>(lastUpdateTime, eng::Prefs::GetInt(kTimeKey, 0));
  s.cache = game_data::ParseCache(eng::Prefs::GetString(kCacheKey, ""), kCacheKey);
  GetActionsFromServer(lastUpdateTime, updateID);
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
  eng::log::warning(answer);
  [&] {
    auto doc = eng::json::parse(answer);
    if (!doc) {
      eng::log::error("ActionsFromServer: the answer is not JSON (" + eng::json::lastParseError() + "); skipped");
      return;
    }
    const json::value* data = eng::json::find(*doc, "data");
    const auto time = game_data::ReadServerTime(data ? eng::json::find(*data, "__time") : nullptr);
    if (!time) {
      eng::log::error("ActionsFromServer: the answer has no integer data.__time; skipped");
      return;
    }
    const json::value* changes = eng::json::find(*data, "data");
    if (!changes) {
      eng::log::error("ActionsFromServer: the answer has no data.data; skipped");
      return;
    }
    if (!WriteActions(*changes)) return;
    const auto clamped = std::clamp<std::int64_t>(*time, 0, std::numeric_limits<int>::max());
    eng::Prefs::SetInt(kTimeKey, static_cast<int>(clamped));
  }();
  state().isReady = true;
}

bool ActionsFromServer::WriteActions(const json::value& changes) {
  State& s = state();
  if (!s.cache) s.cache = json::object();
  std::string error;
  if (!game_data::MergeSections(*s.cache, changes, &error)) {
    eng::log::error("ActionsFromServer: changes skipped, " + error);
    return false;
  }
  eng::Prefs::SetString(kCacheKey, eng::json::serialize(*s.cache));
  eng::Prefs::SetString(kVersionKey, eng::Device::AppVersion());
  return true;
}

void ActionsFromServer::GetActualActions(json::value& actionJson) {
  const State& s = state();
  if (!s.cache || !s.cache->is_object()) return;
  // Translating a copy keeps the keys in the cache for the next language.
  json::value translated = *s.cache;
  game_data::TranslateTree(translated);
  game_data::LayOverSections(actionJson, translated);
}

bool ActionsFromServer::IsReady() { return state().isReady; }

const json::value* ActionsFromServer::Cache() {
  const State& s = state();
  return s.cache ? &*s.cache : nullptr;
}

void ActionsFromServer::Reset() {
  State& s = state();
  s.cache.reset();
  s.isReady = false;
}

}  // namespace sky
