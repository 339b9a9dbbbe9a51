/*
 * Stores handlers under pairs of names and supplies the clock they read. Registrations go into the
 * one table that registeredRoutes returns, and find looks a pair up in such a table, giving null
 * for an unknown one.
 */
#include "devserver/router.h"

#include <chrono>
#include <fstream>

#include "devserver/settings.h"

namespace devserver {

const std::string* Request::field(std::string_view key) const {
  for (const auto& [k, v] : fields)
    if (k == key) return &v;
  return nullptr;
}

namespace {
// A missing or unreadable file adds nothing.
std::int64_t clockOffset(const std::filesystem::path& file) {
  if (file.empty()) return 0;
  std::ifstream in(file);
  std::int64_t seconds = 0;
  return in >> seconds ? seconds : 0;
}
}  // namespace

std::int64_t Context::now() const {
  // Read on each call, so a changed file counts from the next one. It shifts a fixed time too:
  // 1000 with an offset of 60 gives 1060.
  const std::int64_t offset = clockOffset(settings_.clockOffsetFile);
  if (settings_.fixedTime) return *settings_.fixedTime + offset;
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
             .count() +
         offset;
}

void Router::add(std::string ctr, std::string act, Handler handler) {
  table_[{std::move(ctr), std::move(act)}] = std::move(handler);
}

const Handler* Router::find(std::string_view ctr, std::string_view act) const {
  auto it = table_.find(std::pair<std::string, std::string>(ctr, act));
  return it == table_.end() ? nullptr : &it->second;
}

std::vector<std::pair<std::string, std::string>> Router::routes() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, handler] : table_) out.push_back(key);
  return out;
}

Router& registeredRoutes() {
  // Built on first use, so static registrations in other files find it ready in whatever order
  // they run.
  static Router router;
  return router;
}

}  // namespace devserver
