#include "trade/trade_manager.h"

#include <boost/json/value.hpp>

namespace sky {
namespace json = boost::json;

std::optional<json::value> TradeManager::GetSaveData() const { return std::nullopt; }

}  // namespace sky
