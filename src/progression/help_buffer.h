#pragma once
// Stand-in for the pending help until the help lands; that issue completes this class. It holds the
// item id whose search resumes once the next island scene has loaded.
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
