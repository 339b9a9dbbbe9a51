#include "devserver/router.h"

#include <chrono>

#include "devserver/settings.h"

namespace devserver {

const std::string* Request::field(std::string_view key) const {
  for (const auto& [k, v] : fields)
    if (k == key) return &v;
  return nullptr;
}

std::int64_t Context::now() const {
  if (settings_.fixedTime) return *settings_.fixedTime;
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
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
  static Router router;
  return router;
}

}  // namespace devserver
