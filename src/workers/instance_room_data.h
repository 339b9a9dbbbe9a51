#pragma once
// One expedition of one mission-house room: which room, when it ends (server Unix seconds) and the
// heroes sent, in the order they were picked. Its save text is
// {"roomSid": int, "finishTime": int, "personagesSids": [int, ...]} with the keys in this order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class InstanceRoomData {
 public:
  int roomSid = 0;
  int finishTime = 0;
  std::vector<int> personagesSids;

  InstanceRoomData() = default;
  InstanceRoomData(int roomSid, int finishTime, std::vector<int> personagesSids)
      : roomSid(roomSid), finishTime(finishTime), personagesSids(std::move(personagesSids)) {}

  std::string SaveText() const;
  // The room of a save text; none when the text is not JSON, not an object, or holds no whole
  // numbers where they are read.
  static std::optional<InstanceRoomData> FromText(std::string_view text);

  bool operator==(const InstanceRoomData&) const = default;
};

}  // namespace sky
