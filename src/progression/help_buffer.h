#pragma once
// The item whose search resumes once the next island scene has loaded (App::bufferHelp).
#include <string>

#include "engine/singleton.h"

namespace sky {

class HelpBuffer {
 public:
  static HelpBuffer* Instance() { return &eng::Lazy<HelpBuffer>::Get(); }
  void Clear() { Sid.clear(); }
  std::string Sid;  // "" for none
};

}  // namespace sky
