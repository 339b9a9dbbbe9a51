#pragma once
// Which lands sell what: the land records' "shop" ({shop group: {item id: "1"}}) read for the help
// that looks for a material and for the worlds list the shop opens.
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace sky {

class TerritoryManager {
 public:
  static TerritoryManager* Instance();

  // Every visible land of "storage", in its order.
  std::vector<std::string> FindWorlds() const;
  bool IsSidOnTerritoryShop(const std::string& ter_sid, const std::string& matSid) const;
  // The first land that sells MATSID (treasure islands included), or none.
  std::optional<std::string> TerritoryOfMat(const std::string& matSid) const;

  // The lands the worlds list shows for item SID of shop GROUP: no treasure islands, and only where
  // "shop"[group][sid] parses to 1.
  static std::vector<std::string> WorldsSelling(const boost::json::value* storage, const std::vector<std::string>& worlds,
                                                const std::string& sid, const std::string& group);
  // The worlds list's background size by its number of rows.
  static std::pair<float, float> WorldWindowSize(int rows);
};

}  // namespace sky
