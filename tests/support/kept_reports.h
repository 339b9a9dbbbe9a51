#pragma once
// What the local game server kept of the support reports a device sent.
#include <boost/json/value.hpp>

#include <string>

#include "support/devserver_process.h"

namespace testsupport {

// The reports of device UID ("user"/"reports"), in the order they came; an empty array when none,
// a null value when the server could not be asked.
boost::json::value keptReports(const DevServerProcess& server, const std::string& uid);

}  // namespace testsupport
