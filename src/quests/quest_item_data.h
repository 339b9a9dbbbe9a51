#pragma once
// QuestItemData: the saved record of one quest, and its JSON text. The player state keeps each
// reached quest's record as that text under the quest id; the quest engine keeps the open ones.
#include <boost/json/fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "save/ordered_dict.h"

namespace sky {

// The quest kinds that run on a clock ("type" in the configuration).
enum class QuestType { USUAL = 0, NARRATIVE = 6, TIMER = 8, TARGET = 10 };

struct QuestItemData {
  // A mission's count once the completion check has seen it done.
  static constexpr int kMissionDone = 999999;
  // A mission's count just after the player skipped it for gems; the next check marks it done.
  static constexpr int kMissionSkipped = 99999;

  // 0 while open; the Unix time of completion; 1 when a timed quest ran out unfinished.
  int finish = 0;
  // Mission number (from 1) -> count.
  std::map<int, int> missionAndCount;

  QuestItemData() = default;
  QuestItemData(int finish, std::map<int, int> missionAndCount)
      : finish(finish), missionAndCount(std::move(missionAndCount)) {}

  // {"finish":0,"missionAndCount":{"1":0,"2":3}}
  std::string ToJson() const;
  // A saved record: "finish" and the counts taken by position, the k-th saved count becoming
  // mission k whatever its key. The record may be the JSON text or the object itself. Nullopt when
  // it cannot be read (not JSON, no number in "finish", a count that is no number).
  static std::optional<QuestItemData> FromSaved(const boost::json::value& saved);
  static std::optional<QuestItemData> FromSavedText(std::string_view text);

  bool operator==(const QuestItemData&) const = default;
};

// The open quests by id, in the order they were opened.
using OpenQuests = OrderedDict<QuestItemData>;

}  // namespace sky
