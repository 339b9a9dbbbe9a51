#pragma once
// One timed offer of this player: when it started for them and whether it was bought. The current
// offers are keyed by the offer id, "_" and the section ("17_actions").
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "save/ordered_dict.h"

namespace sky {

class SalesItem {
 public:
  SalesItem(std::string sid_, std::int64_t startTime_, bool buyed_, std::string type_)
      : sid(std::move(sid_)), type(std::move(type_)), startTime(startTime_), buyed(buyed_) {}

  std::string sid;
  std::string type;  // "actions", "sales", "bigsale" or "bulks"
  std::int64_t startTime = 0;  // Unix seconds
  bool buyed = false;

  std::string Key() const { return OfferKey(sid, type); }
  static std::string OfferKey(const std::string& sid, const std::string& type) { return sid + "_" + type; }
};

// An archive keeps one record per offer id; the current offers share those records by offer key.
using SalesRecords = OrderedDict<std::shared_ptr<SalesItem>>;

}  // namespace sky
