#include "workers/instance_manager.h"

#include <boost/json/value.hpp>

#include <stdexcept>

#include "engine/json.h"
#include "engine/singleton.h"
#include "save/user_controller.h"

namespace sky {
namespace json = boost::json;

InstanceManager* InstanceManager::instance() {
  return eng::SceneInstance<InstanceManager>::GetOrCreate("InstanceManager");
}

void InstanceManager::LoadInstance() {
  UserController* uc = UserController::instance();
  if (!uc) return;
  const json::value* rooms = eng::json::find(uc->userJsonFile(), "instances");
  if (!rooms || !rooms->is_object()) throw std::runtime_error("\"instances\" is missing or not an object");
  for (const auto& [room, text] : rooms->get_object())
    uc->instanceData.Set(room, text.is_string() ? std::string(text.get_string()) : eng::json::serialize(text));
}

std::optional<json::value> InstanceManager::GetFinInstData() const { return std::nullopt; }

}  // namespace sky
