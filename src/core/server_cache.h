#pragma once
// The one pattern behind the server-driven configuration caches: JSON text in the key-value store,
// dropped when the stored application version differs from the running one; the request's
// "lastChange" is the later of the caller's time and the time of the last merged answer; answers
// merge two levels deep; a handled answer, even a failed one, makes the cache ready for the run.
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace sky {

class ServerCache {
 public:
  // BUILTIN names the built-in document the cache is laid over, whose sections answers must match.
  ServerCache(const char* name, const char* cacheKey, const char* versionKey, const char* timeKey,
              const char* builtIn = nullptr);

  // Drops a cache written by another application version, loads the stored one and returns the
  // "lastChange" to ask with.
  std::int64_t Open(std::int64_t callerTime);
  // Merges CHANGES and stores the cache; false (logged, cache untouched) when they are malformed.
  bool Write(const boost::json::value& changes);
  // The answer's "data" member when the answer is JSON with an integer "data"."__time" (into
  // TIME); otherwise nothing, logged.
  std::optional<boost::json::value> AnswerData(const std::string& answer, std::int64_t& time) const;
  // Remembers the server time of a merged answer.
  void StoreTime(std::int64_t serverTime) const;

  const boost::json::value* cache() const { return cache_ ? &*cache_ : nullptr; }
  void SetCache(boost::json::value cache) { cache_ = std::move(cache); }
  const char* name() const { return name_; }
  bool isReady = false;
  void Reset();

 private:
  const char* name_;
  const char* cacheKey_;
  const char* versionKey_;
  const char* timeKey_;
  const char* builtIn_;
  std::optional<boost::json::value> cache_;
  std::optional<boost::json::value> shape_;  // SectionShape of the built-in document, read once a run
};

}  // namespace sky
