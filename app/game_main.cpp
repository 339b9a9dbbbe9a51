// The game in a window: opens a portrait window (scaled down to fit the display), runs the frame
// loop on the wall clock at the target frame rate and shows each frame's draw list. The mouse is
// finger 0 (left button), touches are fingers 1 and up, the wheel pinches (or scrolls the list under
// it), Escape / Backspace are the back key, F12 saves a screenshot in the current folder, and a
// window out of sight sends the game to the background.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

#include "app/play_report.h"
#include "app/scenes.h"
#include "world/map_editor_scene.h"
#include "engine/camera.h"
#include "engine/cli.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/gfx/window_renderer.h"
#include "engine/input/pointer.h"
#include "engine/input/pointer_bridge.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/time.h"
#include "engine/ui/input_field.h"
#include "engine/ui/frame.h"

namespace {

using Clock = std::chrono::steady_clock;

// A stall (a busy machine, a dragged window, a debugger) is not replayed: a frame counts a tenth
// of a second at most, so a press held over one long frame still reads as a tap (a tap lasts at
// most 0.2 s of game time) and a double tap as a double tap.
constexpr double kLongestFrame = 0.1;

// A free name in the current folder: screenshot-YYYYMMDD-HHMMSS.png, then -2, -3 ...
std::filesystem::path screenshotName() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::filesystem::path p = std::string("screenshot-") + stamp + ".png";
  for (int i = 2; std::filesystem::exists(p) && i < 1000; ++i)
    p = std::string("screenshot-") + stamp + "-" + std::to_string(i) + ".png";
  return p;
}

// The keys the game reads, from the keyboard's keys.
std::optional<eng::Key> GameKey(SDL_Keycode key) {
  if (key == SDLK_j) return eng::Key::J;
  if (key == SDLK_LSHIFT) return eng::Key::LeftShift;
  if (key == SDLK_LEFT) return eng::Key::LeftArrow;
  if (key == SDLK_RIGHT) return eng::Key::RightArrow;
  if (key == SDLK_q) return eng::Key::Q;
  if (key == SDLK_w) return eng::Key::W;
  if (key == SDLK_s) return eng::Key::S;
  if (key == SDLK_a) return eng::Key::A;
  if (key == SDLK_k) return eng::Key::K;
  return std::nullopt;
}

// SDL's events to the engine: the pointers through the engine's bridge (the same road the
// headless tests take), the keys, the window's focus and visibility.
class InputBridge {
 public:
  InputBridge(SDL_Window* window, float wheelStep) : window_(window) { pointers_.wheelStep = wheelStep; }

  // Feeds one SDL event to the engine's input; F12 asks for a screenshot.
  void Handle(const SDL_Event& e, bool& screenshot) {
    // The mouse that a touch screen fakes for its touches is not a second finger.
    const bool realMouse = (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
                               ? e.button.which != SDL_TOUCH_MOUSEID
                               : e.type == SDL_MOUSEMOTION ? e.motion.which != SDL_TOUCH_MOUSEID
                                                           : e.type != SDL_MOUSEWHEEL || e.wheel.which != SDL_TOUCH_MOUSEID;
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (!realMouse) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        editorButton(e.button.button, down);
        refit();
        if (auto b = button(e.button.button)) pointers_.MouseButton(*b, down, {float(e.button.x), float(e.button.y)});
        break;
      }
      case SDL_MOUSEMOTION:
        if (!realMouse) break;
        refit();
        pointers_.MouseMove({float(e.motion.x), float(e.motion.y)});
        sky::EditorMouse::position = pointers_.mouseScreen();
        break;
      case SDL_MOUSEWHEEL: {
        if (!realMouse) break;
        float y = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        refit();
        // The mouse's state is in window points even where the renderer scales its events.
        const eng::WindowFit eventFit = pointers_.fit;
        pointers_.fit = windowFit_;
        pointers_.MouseWheel(y, {float(mx), float(my)});
        pointers_.fit = eventFit;
        sky::EditorMouse::wheel += y;
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        refit();
        const eng::WindowFit eventFit = pointers_.fit;
        pointers_.fit = windowFit_;  // touches come as fractions of the window
        const auto phase = e.type == SDL_FINGERDOWN ? eng::PointerPhase::Down
                           : e.type == SDL_FINGERUP ? eng::PointerPhase::Up
                                                    : eng::PointerPhase::Move;
        pointers_.Touch(e.tfinger.fingerId, phase, {e.tfinger.x, e.tfinger.y});
        pointers_.fit = eventFit;
        break;
      }
      case SDL_TEXTINPUT:
        if (eng::ui::InputField::selection()) eng::ui::InputField::Type(e.text.text);
        break;
      case SDL_KEYUP:
        if (auto k = GameKey(e.key.keysym.sym)) eng::Input::PushKey(*k, false);
        break;
      case SDL_KEYDOWN: {
        auto key = e.key.keysym.sym;
        if (auto k = GameKey(key); k && !e.key.repeat) eng::Input::PushKey(*k, true);
        // While an input field has the focus, editing keys go to it.
        if (eng::ui::InputField::selection()) {
          if (key == SDLK_BACKSPACE) {
            eng::ui::InputField::Backspace();
            break;
          }
          if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            if (!e.key.repeat) eng::ui::InputField::Submit();
            break;
          }
        }
        if (e.key.repeat) break;
        if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK)
          eng::Input::PushBack();
        else if (key == SDLK_F12)
          screenshot = true;
        break;
      }
      case SDL_WINDOWEVENT:
        // A pointer held while the window loses focus would never be released.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointers_.CancelAll();
        // A window out of sight is the game in the background, as a phone's home key sends it.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
          eng::Application::SetPaused(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
          eng::Application::SetPaused(false);
        break;
      default: break;
    }
  }

 private:
  static std::optional<eng::PointerBridge::Button> button(Uint8 b) {
    if (b == SDL_BUTTON_LEFT) return eng::PointerBridge::Button::Left;
    if (b == SDL_BUTTON_MIDDLE) return eng::PointerBridge::Button::Middle;
    if (b == SDL_BUTTON_RIGHT) return eng::PointerBridge::Button::Right;
    return std::nullopt;
  }

  // How the window shows the frame now (it may have been resized). A renderer with a logical
  // size already hands mouse events in frame points; the window's own points still need the fit.
  void refit() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const eng::Vec2 frame{float(eng::Device::ScreenWidth()), float(eng::Device::ScreenHeight())};
    windowFit_ = {{float(w), float(h)}, frame};
    int lw = 0, lh = 0;
    if (SDL_Renderer* r = SDL_GetRenderer(window_)) SDL_RenderGetLogicalSize(r, &lw, &lh);
    pointers_.fit = lw > 0 && lh > 0 ? eng::WindowFit{frame, frame} : windowFit_;
  }

  // The map editor paints with the right button too and pans with the middle one.
  static void editorButton(Uint8 button, bool down) {
    if (button == SDL_BUTTON_RIGHT) sky::EditorMouse::right = down;
    if (button == SDL_BUTTON_MIDDLE) sky::EditorMouse::middle = down;
  }

  SDL_Window* window_;
  eng::PointerBridge pointers_;
  eng::WindowFit windowFit_;
};

}  // namespace

int main(int argc, char** argv) {
  eng::cli::Parser cli{"Sky islands"};
  std::string scene = sky::app::kStartScene;
  int width = 720, height = 1280;
  int frames = 0;
  float wheelStep = 50;  // half a unit of camera depth per notch on the island
  std::string logFile;
  bool list = false;
  sky::app::StartOptions start;
  cli.add("-s,--scene", scene, "scene to start").showDefault();
  cli.add("--width", width, "frame width in pixels").showDefault().range(64, 8192);
  cli.add("--height", height, "frame height in pixels").showDefault().range(64, 8192);
  cli.add("--frames", frames, "exit after this many frames (0: run until closed)")
      .showDefault()
      .nonNegative();
  cli.add("--wheel-step", wheelStep, "pinch pixels per wheel notch").showDefault();
  std::string renderer{eng::gfx::kRendererAuto};
  cli.add("--renderer", renderer,
          "how the window draws: auto (SDL's renderer with textures, on the GPU where there is one), an SDL render "
          "driver (opengl, opengles2, software ...), or frame (the software renderer composes each frame)")
      .showDefault();
  cli.add("--log-file", logFile, "also write the log to this file");
  cli.add("--assets", start.assets, "folder of the built-in resources").showDefault();
  cli.add("--art", start.art, "folder of the pictures the build renders (\"\" for none)").showDefault();
  cli.add("--settings", start.settingsFile, "the game's settings file (JSON)");
  cli.add("--set", start.settings, "override one setting: key=value (repeatable)");
  start.store = eng::Prefs::DefaultPath();
  cli.add("--store", start.store, "the key-value store's file (\"\" for a fresh in-memory store)")
      .showDefault();
  cli.flag("--list-scenes", list, "print the registered scenes and exit");
  std::string mapFile;
  cli.add("--map-editor", mapFile, "start the island map editor on this map file (saved there, loaded when it exists)");
  std::string reportFile;
  cli.add("--report", reportFile,
          "test support: keep writing what the screen shows (units, widgets, windows) to this JSON file");
  if (int status = cli.parse(argc, argv); status >= 0) return status;
  if (!mapFile.empty()) {
    scene = sky::kMapEditorScene;
    sky::SetMapEditorFile(mapFile);
  }

  if (int exitCode = sky::app::Prepare(start, scene, list, logFile); exitCode >= 0) return exitCode;

  eng::Device::SetScreenSize(width, height);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    eng::log::error(std::string("No video: ") + SDL_GetError());
    return 1;
  }
  // Scale the window down until it fits the display; the frame keeps its size.
  double scale = 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    scale = std::min({1.0, 0.95 * usable.w / width, 0.95 * usable.h / height});
  eng::gfx::WindowOptions options;
  options.width = std::max(1, int(std::lround(width * scale)));
  options.height = std::max(1, int(std::lround(height * scale)));
  options.logicalWidth = width;
  options.logicalHeight = height;
  options.vsync = false;  // the loop keeps the pace itself
  options.renderer = renderer;
  auto window = eng::gfx::WindowRenderer::open(eng::ui::Frame::textures(), eng::ui::Frame::fonts(), options);
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  InputBridge input(static_cast<SDL_Window*>(window->nativeWindow()), wheelStep);

  eng::SceneManager::LoadScene(scene);
  int frame = 0;
  bool closed = false;
  auto last = Clock::now();
  auto lastReport = last - std::chrono::seconds(1);
  bool reportFailed = false;
  double dt = eng::Engine::FrameStep();
  while (!eng::Application::quitRequested()) {
    auto frameStart = Clock::now();
    bool screenshot = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT && !closed) {
        closed = true;
        eng::Application::Quit();  // components hear OnApplicationQuit in the next frame
      }
      input.Handle(e, screenshot);
    }
    eng::Engine::Step(dt);
    auto cams = eng::Camera::allCameras();
    window->setClearColor(cams.empty() ? eng::Color{0, 0, 0, 1} : cams.front()->backgroundColor);
    window->present(eng::ui::Frame::drawList());
    if (screenshot) {
      // Written under a hidden name and renamed when whole: whoever watches the folder never
      // reads half a picture.
      const auto file = screenshotName();
      const auto part = file.parent_path() / ("." + file.filename().string());
      std::error_code ec;
      if (window->saveScreenshot(eng::ui::Frame::drawList(), part) && (std::filesystem::rename(part, file, ec), !ec)) {
        eng::log::info("Screenshot saved to " + file.string());
      } else {
        std::filesystem::remove(part, ec);
        eng::log::error("Screenshot could not be saved to " + file.string());
      }
    }
    if (!reportFile.empty() && frameStart - lastReport >= std::chrono::milliseconds(100)) {
      lastReport = frameStart;
      if (!sky::app::WritePlayReport(reportFile) && !reportFailed) {
        reportFailed = true;
        eng::log::error("The report could not be written to " + reportFile);
      }
    }
    if (frames > 0 && ++frame >= frames) break;

    int fps = eng::Application::targetFrameRate();
    if (fps <= 0) fps = 60;
    std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(1.0 / fps)));
    auto now = Clock::now();
    dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kLongestFrame);
    last = now;
  }
  eng::log::info("Window closed after " + std::to_string(eng::Time::frameCount()) + " frames, " +
                 std::to_string(eng::Time::time()) + " game seconds (" + std::to_string(window->framesDrawn()) +
                 " drawn, " + std::to_string(window->framesSkipped()) + " as they were)");
  window.reset();
  sky::app::Stop();
  eng::Engine::Reset(true);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return 0;
}
