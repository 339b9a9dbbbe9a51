// The headless runner: starts a named scene on the virtual clock, runs it for a number of game
// seconds (or until it quits), can save a screenshot of the last frame, and exits with a status.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/scenes.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/frame.h"

int main(int argc, char** argv) {
  CLI::App cli{"Sky islands headless runner"};
  std::string scene = "Demo";
  double seconds = 5.0;
  std::string logFile;
  std::string screenshot;
  bool list = false;
  sky::app::StartOptions start;
  cli.add_option("-s,--scene", scene, "scene to start")->capture_default_str();
  cli.add_option("-t,--seconds", seconds, "game seconds to run")->capture_default_str();
  cli.add_option("--log-file", logFile, "also write the log to this file");
  cli.add_option("--screenshot", screenshot, "save the frame as a PNG after the run");
  cli.add_option("--assets", start.assets, "folder of the built-in resources")->capture_default_str();
  cli.add_option("--settings", start.settingsFile, "the game's settings file (JSON)");
  cli.add_option("--set", start.settings, "override one setting: key=value (repeatable)");
  cli.add_flag("--list-scenes", list, "print the registered scenes and exit");
  CLI11_PARSE(cli, argc, argv);

  if (!logFile.empty()) eng::log::setFile(logFile);
  sky::app::RegisterScenes();
  if (list) {
    for (auto& n : sky::app::SceneNames()) std::cout << n << "\n";
    return 0;
  }
  if (!eng::SceneManager::IsRegistered(scene)) {
    std::cerr << "unknown scene: " << scene << "\n";
    return 2;
  }
  if (!sky::app::Start(start)) return 1;
  eng::SceneManager::LoadScene(scene);
  eng::Engine::RunSeconds(seconds);
  eng::log::info("ran '" + scene + "' for " + std::to_string(eng::Time::time()) + " game seconds, " +
                 std::to_string(eng::Time::frameCount()) + " frames");
  int status = 0;
  if (!screenshot.empty()) {
    if (eng::ui::RenderFrameToPng(screenshot, eng::Device::ScreenWidth(), eng::Device::ScreenHeight())) {
      eng::log::info("Screenshot saved to " + screenshot);
    } else {
      eng::log::error("Screenshot could not be saved to " + screenshot);
      status = 1;
    }
  }
  sky::app::Stop();
  eng::Engine::Reset(true);
  return status;
}
