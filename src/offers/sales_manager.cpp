#include "offers/sales_manager.h"

#include <boost/json/value.hpp>

namespace sky {
namespace json = boost::json;

std::optional<json::value> SalesManager::ArchiveSaveData(std::string_view) const { return std::nullopt; }

}  // namespace sky
