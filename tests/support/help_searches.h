#pragma once
// The searches of the item help that ended with its event, in order: the item and whether the
// search showed something.
#include <string>
#include <utility>
#include <vector>

#include "progression/helper.h"

namespace sky::test {

class HelpSearches {
 public:
  HelpSearches() {
    token_ = Helper::DoubleHelpEvent().Add([this](const std::string& sid, bool found) { ended.emplace_back(sid, found); });
  }
  ~HelpSearches() { Helper::DoubleHelpEvent().Remove(token_); }
  HelpSearches(const HelpSearches&) = delete;
  HelpSearches& operator=(const HelpSearches&) = delete;

  std::vector<std::string> Items() const {
    std::vector<std::string> out;
    for (const auto& e : ended) out.push_back(e.first);
    return out;
  }
  std::vector<std::pair<std::string, bool>> ended;

 private:
  eng::EventToken token_ = 0;
};

}  // namespace sky::test
