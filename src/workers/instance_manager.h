#pragma once
// Stand-in for the expedition manager until the heroes land; their issue replaces this file. It keeps
// the running expeditions as the texts they were loaded with, so that saves write them back.
#include <boost/json/fwd.hpp>

#include <optional>

#include "engine/object.h"

namespace sky {

class InstanceManager : public eng::Component {
 public:
  static InstanceManager* instance();

  // Puts each room of "instances" (a JSON text per room) into the player state's expedition
  // records. Throws when "instances" is missing or not an object.
  void LoadInstance();
  // The finished expeditions; none held by this stand-in, so the saved list is kept as it is.
  std::optional<boost::json::value> GetFinInstData() const;
};

}  // namespace sky
