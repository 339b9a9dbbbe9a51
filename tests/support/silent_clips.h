#pragma once
// Sound clips for tests: the silent back end, with every named clip a short file of silence.
#include <filesystem>
#include <string>
#include <vector>

namespace sky::test {

// Writes CLIPS as WAV files into DIR and points the game's sound system at them.
void UseSilentClips(const std::filesystem::path& dir, const std::vector<std::string>& clips);

}  // namespace sky::test
