#pragma once
// The devices linked to a social-network id, as the profile pushes record them (rows "link/<fk>").
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class Context;

// uID -> unix seconds of its last push, for the devices linked to social id FK.
std::vector<std::pair<std::string, std::int64_t>> linkedDevices(Context& context, const std::string& fk);
// The device that pushed last under FK, or nullopt.
std::optional<std::string> newestDevice(Context& context, const std::string& fk);

}  // namespace devserver
