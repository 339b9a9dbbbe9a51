#pragma once
// The saved record of one placed unit, and its JSON form. Members are written in a fixed order and
// every member is always written: an unset text or list is null, an unset number 0. A record with
// id 0 marks a removal; a zone-opening record carries the zone in "id" and its island's name.
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace sky {

struct UnitData {
  std::optional<std::string> sid;
  int id = 0;
  int x = 0;
  int z = 0;
  int rotation = 0;
  int level = 0;
  int upgrade = 0;
  int crafted = 0;
  std::optional<std::vector<std::string>> formulaId;
  int capacity = 0;
  std::optional<std::string> islandName;
  // The name the restore gives the unit's object, for the few units a script finds by name (the
  // tutorial's island); written back only when set.
  std::optional<std::string> name;

  UnitData() = default;
  UnitData(std::string sid, int id, int x, int z, int rotation, int level, int upgrade, int crafted,
           std::vector<std::string> formulaId, int capacity, std::optional<std::string> islandName);

  // A removal record: only the item id, and id 0.
  static UnitData Removal(std::string sid);
  // A zone-opening record.
  static UnitData Zone(int zoneId, std::string islandName);

  // "sid", "id", "x", "z", "rotation", "level", "upgrade", "crafted", "formulaId", "capacity",
  // "islandName", in that order.
  boost::json::value ToJson() const;
  // The same, its nodes taken from SP.
  boost::json::value ToJson(const boost::json::storage_ptr& sp) const;
  // Reads a record whatever the writer: numbers may come as texts, a number as "sid"; members that
  // are missing or of no usable kind keep their defaults. Anything but an object gives a default record.
  static UnitData FromJson(const boost::json::value& v);

  // The item id as a key: the text with any double quotes at its ends removed.
  std::string SidKey() const;

  // The record as one JSON object without spaces, members in the order above; the texts go in as
  // they are (item ids and island names are digits and plain names), a missing text as "".
  std::string ToString() const;
  // Both records have a list and every member matches; a record without a list equals none.
  bool Equals(const UnitData& other) const;

  bool operator==(const UnitData&) const = default;
};

}  // namespace sky

#include "save/ordered_dict.h"

namespace sky {

// Records by key (a unit id as decimal text, or "zone" and a zone id for opened zones).
using UnitRecords = OrderedDict<UnitData>;

// The records as one JSON object, in their order.
boost::json::value ToJson(const UnitRecords& records);
boost::json::value ToJson(const UnitRecords& records, const boost::json::storage_ptr& sp);

}  // namespace sky
