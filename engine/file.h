#pragma once
// Whole-file reads, sized once from the file's length.
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

}  // namespace eng
