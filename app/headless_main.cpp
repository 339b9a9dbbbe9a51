// The headless runner: starts a named scene on the virtual clock, runs it for a number of game
// seconds (or until it quits), can save a screenshot of the last frame, and exits with a status.
// With --start it runs the game's start instead: from the loader scene through the server's time,
// the bundles and the language table to the island, stepping frames in real time (the replies come
// over the network), with a screenshot of the loader and one of the island.
#include <chrono>
#include <iostream>
#include <thread>

#include "app/scenes.h"
#include "core/application_loader.h"
#include "core/sound_manager.h"
#include "core/web_request_post.h"
#include "engine/audio/sound.h"
#include "engine/cli.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net/http.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/frame.h"

namespace {

bool shot(const std::string& file) {
  if (eng::ui::RenderFrameToPng(file, eng::Device::ScreenWidth(), eng::Device::ScreenHeight())) {
    eng::log::info("Screenshot saved to " + file);
    return true;
  }
  eng::log::error("Screenshot could not be saved to " + file);
  return false;
}

// Steps frames until the island scene has run its first frame and SECONDS of it have passed, or
// TIMEOUT of real time is over. The loader is photographed once its scene load has begun (or at
// its last frame when the load finishes within one frame).
int runStart(const std::string& loaderShot, const std::string& islandShot, double seconds, double timeout) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
  eng::SceneManager::LoadScene(sky::app::kStartScene);
  const double step = eng::Engine::FrameStep();
  bool loaderTaken = loaderShot.empty();
  bool ok = true;
  double islandSince = -1;
  double idleSince = eng::Time::unscaledTime();
  while (Clock::now() < end) {
    eng::Engine::Step(step);
    const std::string scene = eng::SceneManager::ActiveSceneName();
    if (scene == sky::app::kStartScene) {
      // Photographed once the island is on its way: the title reads "Loading ...".
      auto* loader = eng::FindObjectOfType<sky::ApplicationLoader>();
      if (!loaderTaken && loader && loader->sceneLoadsStarted() > 0) {
        ok = shot(loaderShot) && ok;
        loaderTaken = true;
      }
    } else if (!scene.empty()) {
      if (islandSince < 0) {
        islandSince = eng::Time::time();
        eng::log::info("The island scene " + scene + " started after " + std::to_string(eng::Time::frameCount()) +
                       " frames");
      }
      if (eng::Time::time() - islandSince >= seconds) {
        if (!loaderTaken) eng::log::error("The loader was never seen loading the island");
        if (!islandShot.empty()) ok = shot(islandShot) && ok;
        return ok && loaderTaken ? 0 : 1;
      }
    }
    // A frame waits a millisecond while a reply is on the way, so the game clock does not run far
    // ahead of the network. Frames that wait on game time alone run back to back, up to a game
    // second in a row; past that (a window waiting for the player) each waits again.
    const bool replyAwaited = sky::WebRequestPost::InFlight() > 0 || eng::net::HttpClient::shared().pendingCount() > 0;
    idleSince = replyAwaited ? eng::Time::unscaledTime() : idleSince;
    if (replyAwaited || eng::Time::unscaledTime() - idleSince > 1.0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  eng::log::error("The start did not reach the island within " + std::to_string(timeout) + " s (scene " +
                  eng::SceneManager::ActiveSceneName() + ")");
  if (!loaderShot.empty() && !loaderTaken) shot(loaderShot);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  eng::cli::Parser cli{"Sky islands headless runner"};
  std::string scene = sky::app::kStartScene;
  double seconds = 5.0;
  bool runTheStart = false;
  std::string loaderShot = "loader.png";
  std::string islandShot = "island.png";
  double timeout = 60;
  std::string logFile;
  std::string screenshot;
  bool list = false;
  sky::app::StartOptions start;
  cli.add("-s,--scene", scene, "scene to start").showDefault();
  cli.add("-t,--seconds", seconds, "game seconds to run").showDefault();
  cli.add("--log-file", logFile, "also write the log to this file");
  cli.add("--screenshot", screenshot, "save the frame as a PNG after the run");
  cli.add("--assets", start.assets, "folder of the built-in resources").showDefault();
  cli.add("--art", start.art, "folder of the pictures the build renders (\"\" for none)").showDefault();
  cli.add("--settings", start.settingsFile, "the game's settings file (JSON)");
  cli.add("--set", start.settings, "override one setting: key=value (repeatable)");
  cli.add("--store", start.store, "the key-value store's file (default: in memory, a fresh start)");
  cli.flag("--list-scenes", list, "print the registered scenes and exit");
  cli.flag("--start", runTheStart,
               "run the start to the island (real time, --seconds of island), save --loader-shot and --island-shot, exit");
  cli.add("--loader-shot", loaderShot, "with --start: the loader's screenshot").showDefault();
  cli.add("--island-shot", islandShot, "with --start: the island's screenshot").showDefault();
  cli.add("--timeout", timeout, "with --start: real seconds to wait for the island").showDefault();
  if (int status = cli.parse(argc, argv); status >= 0) return status;

  // Nothing listens headless: no audio device, no mixer library, no audio thread to wait for.
  sky::SoundManager::UseBackend(eng::audio::Backend::Silent);
  if (int exitCode = sky::app::Prepare(start, scene, list, logFile); exitCode >= 0) return exitCode;
  if (runTheStart) {
    const int status = runStart(loaderShot, islandShot, seconds, timeout);
    eng::log::info(std::string("The start ") + (status == 0 ? "reached the island" : "failed"));
    sky::app::Stop();
    eng::Engine::Exit(status);
  }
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
