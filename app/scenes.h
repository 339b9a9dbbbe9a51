#pragma once
#include <string>
#include <vector>

namespace sky::app {
// Registers every scene the executables can start.
void RegisterScenes();
std::vector<std::string> SceneNames();
}  // namespace sky::app
