#pragma once
// What the routes of the friend-kick buildings share: the building's record in the player's
// document, "worlds".<wID>."units".<id>, changed in one store update.
#include <boost/json/object.hpp>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "devserver/router.h"

namespace devserver {

// The first of NAMES missing or empty in REQUEST, as a 400 reply; none when all are there.
std::optional<Reply> MissingField(const Request& request, std::initializer_list<const char*> names);

// Runs CHANGE on the record of the request's building ("wID", "id") in the document of "uID" and
// stores it; CHANGE returns an error text to refuse (nothing is stored then) or an empty one. The
// reply: {"data": {}} once stored, {"data": {"error": ...}} on a refusal, 500 when the store or the
// stored document fails (WHAT names the route in the log).
Reply UpdateUnitRecord(const Request& request, Context& context, const char* what,
                       const std::function<std::string(boost::json::object& entry)>& change);

}  // namespace devserver
