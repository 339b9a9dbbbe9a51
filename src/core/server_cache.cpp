/*
 * Keeps one configuration document both in memory and as text in the key-value store, beside the
 * application version and the server time it belongs to. Open comes first and yields the time to
 * ask with; AnswerData then unpacks the reply, Write merges its changes, and StoreTime moves the
 * time forward. Storing the time only after Write has returned true matters: the next Open asks
 * from that time, so skipped changes would not be requested again.
 */
#include "core/server_cache.h"

#include <algorithm>
#include <limits>

#include "core/game_data.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/store.h"

namespace sky {

ServerCache::ServerCache(const char* name, const char* cacheKey, const char* versionKey, const char* timeKey,
                         const char* builtIn)
    : name_(name), cacheKey_(cacheKey), versionKey_(versionKey), timeKey_(timeKey), builtIn_(builtIn) {}

std::int64_t ServerCache::Open(std::int64_t callerTime) {
  const std::string version = eng::Device::AppVersion();
  if (eng::Prefs::GetString(versionKey_, "0") != version) {
    // A new version of the application starts from its own configuration.
    eng::Prefs::SetString(cacheKey_, "");
    // Text, version and time change together; an old time beside an empty cache would ask only for
    // later changes.
    eng::Prefs::SetString(versionKey_, version);
    eng::Prefs::SetInt(timeKey_, 0);
  }
  cache_ = game_data::ParseCache(eng::Prefs::GetString(cacheKey_, ""), cacheKey_);
  return std::max<std::int64_t>(callerTime, eng::Prefs::GetInt(timeKey_, 0));
}

bool ServerCache::Write(const boost::json::value& changes) {
  // Write also works without Open, starting from an empty object.
  if (!cache_) cache_ = boost::json::object();
  // Only answers with changes need the built-in document's shape; most say "nothing new".
  if (builtIn_ && !shape_ && changes.is_object() && !changes.get_object().empty()) {
    auto text = eng::Resources::LoadText(builtIn_);
    auto doc = text ? game_data::ParseDocument(*text, builtIn_, true) : std::nullopt;
    // An unreadable built-in document leaves an empty shape, so shape_ is set either way and the
    // load is not repeated before Reset.
    shape_ = doc ? game_data::SectionShape(*doc) : boost::json::value(boost::json::object());
  }
  std::string error;
  if (!game_data::MergeSections(*cache_, changes, &error, shape_ ? &*shape_ : nullptr)) {
    eng::log::error(std::string(name_) + ": changes skipped, " + eng::log::cut(error));
    return false;
  }
  eng::Prefs::SetString(cacheKey_, eng::json::serialize(*cache_));
  eng::Prefs::SetString(versionKey_, eng::Device::AppVersion());
  return true;
}

std::optional<boost::json::value> ServerCache::AnswerData(const std::string& answer, std::int64_t& time) const {
  auto doc = eng::json::parse(answer);
  if (!doc) {
    eng::log::error(std::string(name_) + ": the answer is not JSON (" + eng::json::lastParseError() + "); skipped");
    return std::nullopt;
  }
  const boost::json::value* data = eng::json::find(*doc, "data");
  const auto t = game_data::ReadServerTime(data ? eng::json::find(*data, "__time") : nullptr);
  if (!t) {
    eng::log::error(std::string(name_) + ": the answer has no integer data.__time; skipped");
    return std::nullopt;
  }
  time = *t;
  return std::move(doc->as_object()["data"]);
}

void ServerCache::StoreTime(std::int64_t serverTime) const {
  // The store holds an int: 3000000000 is kept as 2147483647, a negative time as 0.
  eng::Prefs::SetInt(timeKey_, static_cast<int>(std::clamp<std::int64_t>(serverTime, 0, std::numeric_limits<int>::max())));
}

// Clears memory only; the stored text, version and time remain for the next Open.
void ServerCache::Reset() {
  cache_.reset();
  shape_.reset();
  isReady = false;
}

}  // namespace sky
