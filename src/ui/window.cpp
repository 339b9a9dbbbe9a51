#include "ui/window.h"

#include <algorithm>
#include <cmath>

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/lang.h"
#include "core/sound_manager.h"
#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/frame.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"

namespace sky {

// ---- Scene services ----

namespace window_services {

void PlaySound(std::string_view clip) {
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySingle(clip);
}

void SwitchCamera(bool setOff) {
  if (App* app = App::instance()) app->EnableDisableCamera(setOff);
}

void SwitchCameraNoFade(bool setOff) {
  if (App* app = App::instance()) app->EnableDisableCamera(setOff, false, false);
}

void HudOff() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({});
}

void HudOn() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOnInterface({});
}

void ShrinkFirstOpenWindow() {
  WindowManager* wm = WindowManager::instance();
  eng::GameObject* first = wm && !wm->openWindows.empty() ? wm->openWindows.front().get() : nullptr;
  if (first) eng::Tweens::ScaleTo(first, {0.5f, 0.5f, 0.5f}, Window::kPopInSeconds);
}

void RegrowLastOpenWindow() {
  WindowManager* wm = WindowManager::instance();
  eng::GameObject* last = wm ? wm->GetLastOpenWindow() : nullptr;
  if (!last || last->localScale().x >= 1) return;
  last->setLocalScale({1, 1, 1});
  eng::Tweens::ScaleTo(last, {1, 1, 1}, Window::kPopInSeconds).from(eng::Vec3{0.5f, 0.5f, 0.5f});
}

std::size_t OpenWindowCount() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->openWindows.size() : 0;
}

bool NoWindowOpen() { return OpenWindowCount() == 0; }

std::string Text(std::string_view key) { return Lang::localeDictionary()[key]; }

}  // namespace window_services

using namespace window_services;

// ---- Window ----

void Window::Initialization(const boost::json::value&) {}
void Window::Initialization(const boost::json::value&, const std::string&) {}
void Window::Initialization(const std::string&, const boost::json::value&) {}
void Window::Initialization(const std::string&, const boost::json::value&, int) {}
void Window::Initialization(std::int64_t, std::int64_t) {}
void Window::Initialization() {}

eng::Routine Window::TimedInitialization() { co_return; }

void Window::Disable() {
  if (gameObject()) gameObject()->SetActive(false);
}

bool Window::isShown() const { return gameObject() && gameObject()->activeSelf(); }

void Window::ClearObjects() {
  auto objects = std::move(objectsToClear);
  objectsToClear.clear();
  for (eng::GameObject* go : objects)
    if (go) eng::Destroy(go);
}

void Window::CloseWindow() {
  PlaySound(kCloseSound);
  if (gameObject()) gameObject()->SetActive(false);
  RemoveFromOpenWindows();
  if (NoWindowOpen()) {
    HudOn();
    SwitchCamera(false);
  }
  CloseWindowEvent(this);
}

void Window::CloseWindowsCascade() {
  if (gameObject()) gameObject()->SetActive(false);
  RemoveFromOpenWindows();
  if (eng::GameObject* parent = cascadeParent.get()) {
    cascadeParent.reset();
    if (Window* w = parent->GetComponent<Window>()) {
      w->CloseWindowsCascade();
      return;
    }
    // The parent must be a window; end the cascade here rather than leave the HUD hidden.
    eng::log::error("CloseWindowsCascade: " + parent->name() + " carries no window");
  }
  if (NoWindowOpen()) {
    HudOn();
    SwitchCamera(false);
  }
}

eng::Routine Window::GridReposition() {
  co_await eng::Wait(0.5);
  if (eng::GameObject* g = grid.get())
    if (auto* layout = g->GetComponent<eng::ui::Grid>()) layout->Reposition();
}

void Window::OnEnable() { OnShown(); }
void Window::OnDisable() { OnHidden(); }

void Window::OnShown() { HudOff(); }
void Window::OnHidden() { HudOn(); }

void Window::SetFontToLabel(eng::ui::Label* label, const FontColors& font) {
  if (!label) return;
  label->setEffectColor(font.outlineColor);
  label->setColor(font.fontColor);
}

void Window::PopIn() {
  eng::GameObject* go = gameObject();
  if (!go) return;
  go->setLocalScale({1, 1, 1});
  eng::Tweens::ScaleTo(go, {1, 1, 1}, kPopInSeconds).from(eng::Vec3{0, 0, 0}).owner(this);
}

void Window::AddToOpenWindows() {
  if (WindowManager* wm = WindowManager::instance()) wm->AddWindow(this);
}

void Window::RemoveFromOpenWindows() {
  if (WindowManager* wm = WindowManager::instance()) wm->RemoveWindow(this);
}

void Window::VisitFields(eng::FieldVisitor& v) {
  v.Field("objectsToClear", objectsToClear);
  v.Field("grid", grid);
}

// ---- Window art ----

namespace {

using eng::gfx::Image;
using eng::gfx::Rgba8;

Rgba8 blend(Rgba8 a, Rgba8 b, float t) {
  auto m = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0f, 1.0f)));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// A rounded box at (x0, y0) of w x h: a border of BORDER pixels, a vertical gradient inside.
void drawBox(Image& img, int x0, int y0, int w, int h, int radius, int border, Rgba8 edge, Rgba8 top, Rgba8 bottom) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Distance outside the rounded rectangle's inner corner square.
      float cx = std::clamp(static_cast<float>(x) + 0.5f, static_cast<float>(radius), static_cast<float>(w - radius));
      float cy = std::clamp(static_cast<float>(y) + 0.5f, static_cast<float>(radius), static_cast<float>(h - radius));
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      float d = std::sqrt(dx * dx + dy * dy);  // 0 inside the straight parts
      float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
      if (cover <= 0) continue;
      float edgeDist = std::min({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, w - x - 0.5f,
                                 h - y - 0.5f});
      if (d > 0) edgeDist = std::min(edgeDist, radius - d);
      Rgba8 fill = blend(top, bottom, static_cast<float>(y) / static_cast<float>(std::max(1, h - 1)));
      Rgba8 c = edgeDist < border ? edge : fill;
      c.a = static_cast<std::uint8_t>(std::lround(c.a * cover));
      img.setStraight(x0 + x, y0 + y, c);
    }
  }
}

}  // namespace

void EnsureWindowArt() {
  auto& textures = eng::ui::Frame::textures();
  if (textures.hasAtlas(kWindowAtlas)) return;
  // Sprites side by side in one picture: name, size, corner radius, border, colours.
  struct ArtPiece {
    const char* name;
    int w, h, radius, border;
    Rgba8 edge, top, bottom;
  };
  static const ArtPiece pieces[] = {
      {"WindowBg", 64, 64, 18, 4, {122, 74, 34, 255}, {255, 244, 214, 255}, {243, 222, 172, 255}},
      {"YellowBttnSliced", 48, 48, 14, 3, {170, 105, 10, 255}, {255, 221, 92, 255}, {245, 170, 30, 255}},
      {"GreenBttnSliced", 48, 48, 14, 3, {46, 110, 30, 255}, {150, 222, 90, 255}, {74, 168, 46, 255}},
      {"GreyBttnSliced", 48, 48, 14, 3, {96, 96, 96, 255}, {214, 214, 214, 255}, {160, 160, 160, 255}},
      {"RedBttnSliced", 48, 48, 14, 3, {130, 30, 24, 255}, {240, 110, 90, 255}, {200, 56, 40, 255}},
      {"PictureFrame", 48, 48, 12, 3, {196, 160, 110, 255}, {255, 252, 240, 255}, {250, 240, 216, 255}},
      {"TitleBar", 48, 48, 14, 3, {122, 74, 34, 255}, {200, 130, 64, 255}, {160, 96, 44, 255}},
      // The unit windows' action buttons, by the names their code gives them.
      {"YellowBttn50", 48, 48, 14, 3, {170, 105, 10, 255}, {255, 221, 92, 255}, {245, 170, 30, 255}},
      {"GreyBttn50", 48, 48, 14, 3, {96, 96, 96, 255}, {214, 214, 214, 255}, {160, 160, 160, 255}},
      {"BlueGreenBttn50", 48, 48, 14, 3, {20, 98, 104, 255}, {120, 220, 210, 255}, {40, 160, 160, 255}},
      {"YellowBttn65", 48, 48, 14, 3, {170, 105, 10, 255}, {255, 221, 92, 255}, {245, 170, 30, 255}},
      {"GreyBttn65", 48, 48, 14, 3, {96, 96, 96, 255}, {214, 214, 214, 255}, {160, 160, 160, 255}},
      {"GreenBTTNCon", 48, 48, 14, 3, {46, 110, 30, 255}, {150, 222, 90, 255}, {74, 168, 46, 255}},
      // The seed and crop cards of the planting windows.
      {"SlotBg", 48, 48, 12, 3, {176, 132, 80, 255}, {255, 246, 222, 255}, {246, 226, 186, 255}},
      // The hero cards of the expedition window.
      {"SimpleQuestBacking", 48, 48, 12, 3, {150, 112, 70, 255}, {252, 238, 204, 255}, {236, 212, 164, 255}},
      // The shop's tabs: the chosen one light, the others darker.
      {"ActiveTab", 48, 48, 14, 3, {122, 74, 34, 255}, {255, 244, 214, 255}, {243, 222, 172, 255}},
      {"Tab", 48, 48, 14, 3, {122, 74, 34, 255}, {214, 170, 112, 255}, {184, 136, 80, 255}},
      // The viral gift window's shown tab.
      {"TabActive", 48, 48, 14, 3, {122, 74, 34, 255}, {255, 244, 214, 255}, {243, 222, 172, 255}},
      // The settings panel's buttons, by the names its code gives them.
      {"YellowBttn65", 48, 48, 14, 3, {170, 105, 10, 255}, {255, 221, 92, 255}, {245, 170, 30, 255}},
      {"GreyBttn65", 48, 48, 14, 3, {96, 96, 96, 255}, {214, 214, 214, 255}, {160, 160, 160, 255}},
      {"GreenBttn65", 48, 48, 14, 3, {46, 110, 30, 255}, {150, 222, 90, 255}, {74, 168, 46, 255}},
      {"RedBttn65", 48, 48, 14, 3, {130, 30, 24, 255}, {240, 110, 90, 255}, {200, 56, 40, 255}},
      // The tooltip's background.
      {"TipBack", 48, 48, 12, 2, {122, 74, 34, 255}, {255, 250, 232, 255}, {250, 238, 206, 255}},
      // The sale window's buy button when the gems suffice (GreyBttn50 when they do not).
      {"GreenBttn50", 48, 48, 14, 3, {46, 110, 30, 255}, {150, 222, 90, 255}, {74, 168, 46, 255}},
      // The basket window's kick button: with material and without.
      {"YellowBttn75", 48, 48, 14, 3, {170, 105, 10, 255}, {255, 221, 92, 255}, {245, 170, 30, 255}},
      {"GreyBttn75", 48, 48, 14, 3, {96, 96, 96, 255}, {214, 214, 214, 255}, {160, 160, 160, 255}},
      // The video gift window's button once a chest is picked.
      {"ShopYBttn", 48, 48, 14, 3, {170, 105, 10, 255}, {255, 221, 92, 255}, {245, 170, 30, 255}},
      // The first tap game's booster buy buttons, by the names its code gives them.
      {"YellowBttn", 48, 48, 14, 3, {170, 105, 10, 255}, {255, 221, 92, 255}, {245, 170, 30, 255}},
      {"GreyBttn", 48, 48, 14, 3, {96, 96, 96, 255}, {214, 214, 214, 255}, {160, 160, 160, 255}},
      // The bank: the gem packs' buy button and the ribbons over the first three packs.
      {"BankGemBttn", 48, 48, 14, 3, {120, 30, 90, 255}, {246, 130, 214, 255}, {206, 66, 160, 255}},
      {"BankPinkRibbon", 48, 48, 10, 3, {150, 40, 60, 255}, {250, 140, 160, 255}, {222, 84, 110, 255}},
      {"BankBlueRibbon", 48, 48, 10, 3, {24, 60, 110, 255}, {130, 190, 246, 255}, {60, 124, 200, 255}},
      // The material tower's guest gem kick, under the name its code gives it.
      {"GeenBttn50", 48, 48, 14, 3, {46, 110, 30, 255}, {150, 222, 90, 255}, {74, 168, 46, 255}},
  };
  int total = 0, height = 0;
  for (const ArtPiece& s : pieces) {
    total += s.w + 2;
    height = std::max(height, s.h);
  }
  const int width = total + 40, tall = std::max(height, 40);
  const int cs = 40;  // the close cross
  std::vector<eng::gfx::AtlasSprite> sprites;
  int x = 0;
  for (const ArtPiece& s : pieces) {
    int b = s.radius + 2;
    sprites.push_back({s.name, {x, 0, s.w, s.h}, {b, b, b, b}});
    x += s.w + 2;
  }
  sprites.push_back({"CloseBttn", {x, 0, cs, cs}, {}});
  // Drawn when a window first shows: a start that opens none pays nothing for it.
  auto draw = [width, tall, cs] {
    Image img(width, tall);
    int x = 0;
    for (const ArtPiece& s : pieces) {
      drawBox(img, x, 0, s.w, s.h, s.radius, s.border, s.edge, s.top, s.bottom);
      x += s.w + 2;
    }
    // The close cross: a red disc with a white X.
    drawBox(img, x, 0, cs, cs, cs / 2, 3, {130, 30, 24, 255}, {240, 96, 80, 255}, {196, 48, 36, 255});
    for (int i = 11; i < cs - 11; ++i)
      for (int t = -2; t <= 2; ++t) {
        img.setStraight(x + i, std::clamp(i + t, 0, cs - 1), {255, 255, 255, 255});
        img.setStraight(x + i, std::clamp(cs - 1 - i + t, 0, cs - 1), {255, 255, 255, 255});
      }
    return img;
  };
  eng::gfx::TextureId id = textures.add(std::string(kWindowAtlas) + ".png", width, tall, draw);
  if (!textures.addAtlas(kWindowAtlas, id, std::move(sprites))) eng::log::error("EnsureWindowArt: the window atlas was not added");
}

}  // namespace sky
