#pragma once
// Opens a web or store address with the platform.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/call_log.h"

namespace eng::platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the address is refused.
  virtual bool Open(std::string_view url) = 0;
};

// Addresses come from configuration the server can change, so only web, store and mail
// addresses are opened; anything else (file:, intent:, javascript: ...) is refused and logged.
bool IsOpenableUrl(std::string_view url);

// Records the addresses; opens nothing.
class LocalUrlOpener final : public UrlOpener, public StandIn {
 public:
  bool Open(std::string_view url) override;
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace eng::platform
