#pragma once
// Stand-in for the news of game updates until the feature that owns it lands;
// that issue replaces this file.
#include <string>

#include "engine/singleton.h"

namespace sky {

class UpdateNewsManager {
 public:
  static UpdateNewsManager* instance() { return &eng::Lazy<UpdateNewsManager>::Get(); }
  void CheckMaxUpdate() {}
  // The id of the newest game update of this platform; none is known until the news land.
  const std::string& UpdateId() const { return updateId; }
  std::string updateId;
};

}  // namespace sky
