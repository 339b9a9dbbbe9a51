#pragma once
// Stand-in for the notifications and rating prompts until the feature that owns it lands;
// that issue replaces this file.
#include <optional>
#include <string>

#include "engine/singleton.h"

namespace sky {

class NotificationManager {
 public:
  static NotificationManager* instance() { return &eng::Lazy<NotificationManager>::Get(); }
  // "yes" or "no"; nothing held here, so the saved answers are kept.
  std::optional<std::string> GetRateShow() const { return std::nullopt; }
  std::optional<std::string> GetFBShow() const { return std::nullopt; }
};

}  // namespace sky
