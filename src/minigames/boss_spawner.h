#pragma once
// Stand-in for the boss spawner until the feature that owns it lands;
// that issue replaces this file.
#include <boost/json/fwd.hpp>

#include <optional>

namespace sky {

class BossSpawner {
 public:
  // Nothing held: the saved boss record is kept as it is.
  static std::optional<boost::json::value> saveData();
};

}  // namespace sky
