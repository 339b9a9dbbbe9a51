#pragma once
#include <string>
#include <vector>

namespace sky::app {
// Registers every scene the executables can start.
void RegisterScenes();
std::vector<std::string> SceneNames();

// What both executables take on their command line before a scene starts.
struct StartOptions {
  std::string assets = SKY_ASSETS_DIR;  // the built-in resources
  std::string settingsFile;            // the game's settings (server addresses ...)
  std::vector<std::string> settings;   // "key=value" overrides, after the file
};
// Points the resources at the assets and reads the settings; false (logged) when either fails.
bool Start(const StartOptions& options);
// Lets pending requests finish as failed while the game's objects are still alive.
void Stop();
}  // namespace sky::app
