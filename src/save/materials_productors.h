#pragma once
// The index of producers by material: for every item, the unit types that produce it, built from
// the configuration's "storage" and "crafting" and the loot tables. The help takes a list's first
// producer, the search its last visible one, so the order of each list matters.
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sky {

struct TreasureAsset;

using MaterialsProductors = std::map<std::string, std::vector<std::string>, std::less<>>;

// Builds the index, entries of "storage" in document order. An entry that lacks a member its kind
// needs, or names a loot table that does not exist, is skipped from that point with a warning;
// what it added before stays.
MaterialsProductors BuildMaterialsProductors(const boost::json::value& storage, const boost::json::value* crafting,
                                             const TreasureAsset& treasures);

// Puts the producers bought with ordinary goods first (the later visited first), then the unpriced
// and premium-priced ones (gems, items 2023 and 2245) in visiting order. Lists of one stay.
void SortMaterialsProductors(MaterialsProductors& index, const boost::json::value& storage);

}  // namespace sky
