#include "minigames/boss_spawner.h"

#include <boost/json/value.hpp>

namespace sky {
namespace json = boost::json;

std::optional<json::value> BossSpawner::saveData() { return std::nullopt; }

}  // namespace sky
