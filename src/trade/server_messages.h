#pragma once
// What every building that talks to the game server shares: the sender of its messages (ordered
// fields on the main route, a routine that looks at the result at once and then every
// WebRequestPost::WAIT seconds, then the completion), the test of a reply that changes the stock,
// the stock push that goes before a purchase, the named values a completion reads, and the routine
// that opens a window only once the player's own profile has been read back.
#include <boost/json/fwd.hpp>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/web_request_post.h"
#include "engine/routine.h"

namespace eng {
class Component;
}

namespace sky::server_messages {

// The named values a sender hands unchanged to its completion.
using NamedArgs = std::map<std::string, std::any, std::less<>>;
using Completion = std::function<void(const std::string& reply, const NamedArgs& hash)>;

// Sends FIELDS (in their order: the checksum runs over it) and starts on OWNER the routine ROUTINE
// that runs DONE with the reply text ("ERROR" after a failure) and HASH. Returns the handle.
WebRequestResultPtr Send(eng::Component& owner, const RequestFields& fields, const char* routine, NamedArgs hash,
                         Completion done);
// The waiting part of Send, for a caller that sent the request itself.
eng::Routine AwaitReply(WebRequestResultPtr result, NamedArgs hash, Completion done);

// The reply parsed, or none with a log line naming WHAT and the reply: "ERROR", no JSON object.
std::optional<boost::json::value> Parsed(const std::string& reply, std::string_view what);
// The same, and the server accepted: "data" is an object without "error".
std::optional<boost::json::value> Accepted(const std::string& reply, std::string_view what);

// A reply amount (seconds, counts): a non-negative integer, as a number or a numeric text.
std::optional<std::int64_t> Amount(const boost::json::value* v);

// Pushes the player's stock and runs NEXT with HASH once the push was answered and accepted; a
// failed push sends nothing after it (logged) and runs FAILED when given.
void AfterStockPush(std::function<void(const NamedArgs&)> next, NamedArgs hash, std::function<void()> failed = {});

// HASH's text under KEY; without it WARNING goes to the log and the text is empty.
std::string HashText(const NamedArgs& hash, std::string_view key, std::string_view warning);
// HASH's number under KEY; without it WARNING goes to the log and the number is 0.
int HashInt(const NamedArgs& hash, std::string_view key, std::string_view warning);

// The opening of a window that shows server counts: the wait window with the camera off; the
// no-internet window when the quick network look-up fails; the read-back asked every 0.5 s without
// limit; then OPEN runs only while the wait window still shows (the player may have cancelled it).
eng::Routine OpenAfterReadBack(std::function<void()> open);
inline constexpr double kReadBackPoll = 0.5;

}  // namespace sky::server_messages
