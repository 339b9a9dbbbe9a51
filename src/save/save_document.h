#pragma once
// Pure helpers of the saved documents, kept apart so that tests can call them directly.
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky::save_document {

// Members of the "User" document in the order a save writes them.
const std::vector<std::string_view>& UserMemberOrder();
bool IsUserMember(std::string_view key);

// Older versions wrote an empty "newSale" as `"newSale":,`; this makes such a text valid JSON
// (an empty text there) before it is parsed.
std::string RepairNewSale(std::string text);

// What the load stores under the key-value store key "newSale" for the "User" member VALUE: a text
// as it stands (so a text holding JSON comes back as that JSON, without escapes or quotes), any
// other value as its JSON text.
std::string NewSaleStoreText(const boost::json::value& value);

// The additional islands of WORLDNAME (from the list ISLANDSINFO of island name to world name) that
// RECORD (the same shape, islands already added) lacks, in list order.
std::vector<std::string> NewAdditionalIslands(const boost::json::value& islandsInfo, const boost::json::value& record,
                                              std::string_view worldName);

// Adds the units of one additional island to CHANGES (the pending changes, key to unit record):
// WORLD is the world's document, ISLAND the island's own document, ISLANDNAME its name. Every unit
// with an "islandName" gets the next free id (above every id of WORLD's units and of CHANGES),
// written into its "id" as a text; with "isOpenZone" "1" the island's zone is opened too. False,
// with nothing changed and WHY set, when WORLD has no units or ISLAND has no units to add.
bool AddAdditionalIslandUnits(const boost::json::value& world, const boost::json::value& island,
                              const std::string& islandName, boost::json::object& changes, std::string* why);

}  // namespace sky::save_document
