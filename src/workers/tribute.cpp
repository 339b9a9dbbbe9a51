#include "workers/tribute.h"

#include <boost/json/value.hpp>

#include "engine/json.h"

namespace sky {

int TimerTribute::GetEndTime() const {
  const boost::json::value* entry = StorageEntry();
  const boost::json::value* end = entry ? eng::json::find(*entry, "tendAndroid") : nullptr;
  return end ? eng::json::asInt(*end) : 0;
}

}  // namespace sky
