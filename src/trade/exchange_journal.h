#pragma once
// The exchanges with the game server whose outcome the game has not heard yet. An exchange that
// hands goods, coins, gems or kicks between the player and the server is written here before its
// request goes out and struck off when its answer has been applied or refused. One whose answer
// never came (held past the wait, lost, or the game stopped meanwhile) stays, in the store, until
// what the server shows next (the profile read back, the market's check, the orders, a friend's
// save) tells whether the server did its part: then the game applies it or forgets it.
#include <boost/json/object.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// How a reply that changes what the player holds came back.
enum class ReplyOutcome {
  Accepted,  // "data" without "error": the server did its part
  Refused,   // "data"."error": the server did nothing
  Unknown,   // no answer that can be read (failed, held past the wait, lost): it may have
};
ReplyOutcome OutcomeOf(const std::string& reply);

class ExchangeJournal {
 public:
  static constexpr const char* kStoreKey = "exchangesAwaitingOutcome";

  struct Entry {
    std::string kind;  // the request, "ctr/act"
    std::string key;   // what it is about within its kind (a building, a boat, a slot)
    boost::json::object data;  // what it moves, as the game applies it
  };

  // Written and committed to the store at once, before the request goes out; an entry of the same
  // kind and key is replaced (the new exchange supersedes it).
  static void Open(const std::string& kind, const std::string& key, boost::json::object data);
  static std::optional<Entry> Find(std::string_view kind, std::string_view key);
  // The entries of KIND, in the order they were opened.
  static std::vector<Entry> Awaiting(std::string_view kind);
  // Struck off; committed with the save that keeps what it applied (KeepApplied), or at once.
  static void Close(std::string_view kind, std::string_view key);
  // After an exchange was applied: the player's state and the journal in one save.
  static void KeepApplied();
  // Every entry (for the tests).
  static std::vector<Entry> All();
};

}  // namespace sky
