#pragma once
#include <string>
#include <vector>

namespace sky::app {
// Registers every scene the executables can start: the loader "PreGameScene", the home island "81"
// and the small "Demo". Also registers every component type and fills the hooks between subsystems.
void RegisterScenes();
std::vector<std::string> SceneNames();

// The scene every start begins with.
inline constexpr const char* kStartScene = "PreGameScene";
// The files of the scenes (built-in resources).
inline constexpr const char* kLoaderSceneFile = "Scenes/PreGameScene";
inline constexpr const char* kIslandSceneFile = "Scenes/81";

// What both executables take on their command line before a scene starts.
struct StartOptions {
  std::string assets = SKY_ASSETS_DIR;  // the built-in resources
  std::string art = SKY_ART_DIR;        // the built-in pictures the build renders from assets/art
  std::string settingsFile;            // the game's settings (server addresses ...)
  std::vector<std::string> settings;   // "key=value" overrides, after the file
  std::string store;                   // the key-value store's file; "" keeps the in-memory store
};
// Points the resources at the assets and the rendered art, reads the settings and opens the store; false (logged) when
// any of them fails.
bool Start(const StartOptions& options);
// What both executables do once their command line is read: the log file, the scenes, --list-scenes,
// the check of the scene to start and Start. An exit code to return now, or -1 to go on.
int Prepare(const StartOptions& options, const std::string& scene, bool listScenes, const std::string& logFile);
// Lets pending requests finish as failed while the game's objects are still alive.
void Stop();
}  // namespace sky::app
