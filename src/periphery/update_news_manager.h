#pragma once
// Stand-in for the news of game updates until the feature that owns it lands;
// that issue replaces this file.
#include "engine/singleton.h"

namespace sky {

class UpdateNewsManager {
 public:
  static UpdateNewsManager* instance() { return &eng::Lazy<UpdateNewsManager>::Get(); }
  void CheckMaxUpdate() {}
};

}  // namespace sky
