// The game's own frames drawn the window's way (SDL's renderer with textures) and the headless way
// (the software renderer): the home island with its HUD, a window over the island and a lifted
// unit with its bar must look the same both ways. The window's renderer draws every frame of the
// way there, as the window does, so what it keeps from frame to frame is tried on real frames.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/camera.h"
#include "engine/time.h"
#include "engine/tween/widget_tween.h"
#include "engine/gfx/image_compare.h"
#include "engine/gfx/software_renderer.h"
#include "engine/ui/frame.h"
#include "farming/field_tile.h"
#include "input/confirm_replace_panel.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "support/sdl_canvas.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/decor.h"
#include "units/spawn_manager.h"

namespace sky::test {
namespace {

using testsupport::SdlBackEnd;
using testsupport::SdlCanvas;

class FrameDrawing : public PlaythroughTest {
 protected:
  void OpenCanvases(std::vector<SdlBackEnd> kinds = {SdlBackEnd::Software, SdlBackEnd::SoftwareWindow, SdlBackEnd::OpenGl}) {
    for (SdlBackEnd b : kinds) {
      std::string why;
      auto c = SdlCanvas::Make(b, eng::ui::Frame::textures(), eng::ui::Frame::fonts(), 720, 1280, &why);
      if (c) {
        canvases.push_back({b, std::move(c)});
      } else if (b == SdlBackEnd::Software) {
        ADD_FAILURE() << "SDL's software renderer: " << why;
      } else {
        std::cout << testsupport::BackEndName(b) << " is not here (" << why << "); SDL's software renderer stands in\n";
      }
    }
  }

  static eng::Color Clear() {
    auto cams = eng::Camera::allCameras();
    return cams.empty() ? eng::Color{0, 0, 0, 1} : cams.front()->backgroundColor;
  }

  // Frames as the window has them: each one drawn (or left as it was) by every canvas.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      eng::Engine::RunFrames(1);
      for (auto& [b, c] : canvases) {
        c->renderer().setClearColor(Clear());
        c->Draw(eng::ui::Frame::drawList());
      }
    }
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60)); }

  void ExpectSameBothWays(const std::string& name) {
    const eng::gfx::DrawList& list = eng::ui::Frame::drawList();
    eng::gfx::SoftwareRenderer software(eng::ui::Frame::textures(), eng::ui::Frame::fonts(), 720, 1280);
    software.setClearColor(Clear());
    software.render(list);
    for (auto& [b, c] : canvases) {
      const eng::gfx::Image shown = c->Read();
      const eng::gfx::CompareOptions o = testsupport::SameLook(b);
      const eng::gfx::CompareResult r = eng::gfx::compareImages(shown, software.image(), o);
      EXPECT_TRUE(r.match) << name << " on " << testsupport::BackEndName(b) << ": " << r.summary();
      const auto dir = std::filesystem::path(SKY_BINARY_DIR) / "frame_drawing";
      const std::string stem = name + "_" + testsupport::BackEndName(b);
      eng::gfx::savePng(shown, dir / (stem + ".png"));
      if (!r.match) {
        eng::gfx::savePng(software.image(), dir / (name + "_software_renderer.png"));
        eng::gfx::savePng(eng::gfx::diffImage(shown, software.image(), o.channelTolerance), dir / (stem + "_diff.png"));
      }
    }
  }

  // The game held still (its clock stopped and its widgets' tweens, which go by the real clock,
  // held), each canvas shows what a canvas of its kind shows that draws the frame anew: what the
  // kept back of the frame saves must never show, not a piece of what has gone nor a line along a
  // part drawn again. What still moves (effects that go by the real clock) is drawn over the back,
  // and a scaled picture there may take its texels a step apart (SDL's software renderer): a pixel
  // may show a blend of the colours the frame drawn anew has within four pixels of it, and nothing
  // else. Then the game goes on.
  void ExpectNothingStale(const std::string& name) {
    eng::Time::setTimeScale(0);
    std::vector<eng::ui::Tweener*> held;
    eng::ForEachObject([&](eng::GameObject& o) {
      for (eng::ui::Tweener* t : o.GetComponents<eng::ui::Tweener>())
        if (t->enabled()) {
          t->SetEnabled(false);
          held.push_back(t);
        }
    });
    Frames(3);
    const eng::gfx::DrawList& list = eng::ui::Frame::drawList();
    for (auto& [b, c] : canvases) {
      std::string why;
      auto fresh = SdlCanvas::Make(b, eng::ui::Frame::textures(), eng::ui::Frame::fonts(), 720, 1280, &why);
      ASSERT_TRUE(fresh) << why;
      fresh->renderer().setClearColor(Clear());
      ASSERT_TRUE(fresh->Draw(list, true));
      const eng::gfx::Image shown = c->Read(), anew = fresh->Read();
      int stale = 0, firstX = -1, firstY = -1;
      eng::gfx::Image marks(shown.width(), shown.height(), {0, 0, 0, 0});
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
          // The colours around the pixel in the frame drawn anew, and what blends of them can be.
          int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
          for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
              const int X = x + dx, Y = y + dy;
              if (X < 0 || Y < 0 || X >= anew.width() || Y >= anew.height()) continue;
              const eng::gfx::Rgba8 q = anew.straightAt(X, Y);
              const int c3[3] = {q.r, q.g, q.b};
              for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c3[i]), hi[i] = std::max(hi[i], c3[i]);
            }
          const eng::gfx::Rgba8 p = shown.straightAt(x, y);
          const int c3[3] = {p.r, p.g, p.b};
          bool found = true;
          for (int i = 0; i < 3; ++i) found = found && c3[i] >= lo[i] - 24 && c3[i] <= hi[i] + 24;
          if (found) continue;
          if (stale++ == 0) firstX = x, firstY = y;
          marks.setStraight(x, y, {255, 0, 0, 255});
        }
      EXPECT_EQ(stale, 0) << name << " on " << testsupport::BackEndName(b) << ": the first at " << firstX << "," << firstY;
      if (stale) {
        const auto dir = std::filesystem::path(SKY_BINARY_DIR) / "frame_drawing";
        const std::string stem = name + "_" + testsupport::BackEndName(b);
        eng::gfx::savePng(shown, dir / (stem + "_kept.png"));
        eng::gfx::savePng(anew, dir / (stem + "_anew.png"));
        eng::gfx::savePng(marks, dir / (stem + "_stale.png"));
      }
    }
    for (eng::ui::Tweener* t : held) t->SetEnabled(true);
    eng::Time::setTimeScale(1);
  }

  std::vector<std::pair<SdlBackEnd, std::unique_ptr<SdlCanvas>>> canvases;
};

// The HUD's windows open over the island and close again, one after another, as a player goes
// through them: every frame that stands still shows what a frame drawn anew shows. On the window's
// renderer of a machine without a graphics card, SDL's own (its partial redraws are the risk).
TEST_F(FrameDrawing, WindowsOpenedAndClosedLeaveNoStalePixel) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  OpenCanvases({SdlBackEnd::SoftwareWindow});
  ASSERT_FALSE(canvases.empty());
  if (SpawnManager* spawns = SpawnManager::instance()) spawns->StopCoroutine("CheckSpawners");
  Seconds(1);
  for (const char* button : {"SettingsButton", "ButtonShowWindow", "ButtonOpenAchivementsWindow", "ButtonOpenStockUpgrade"}) {
    SCOPED_TRACE(button);
    eng::GameObject* go = eng::FindObject(button);
    if (!go) {
      eng::ForEachObject([&](eng::GameObject& o) { if (!go && o.name() == button && o.activeInHierarchy()) go = &o; });
    }
    ASSERT_TRUE(go) << "the HUD's button";
    Tap(ScreenOfWidget(go));
    Frames(1);
    Seconds(2);
    ASSERT_FALSE(WindowManager::instance()->openWindows.empty()) << "a window opens";
    ExpectNothingStale(std::string(button) + "_open");
    WindowManager::instance()->CloseAllWindows();
    Seconds(2);
    ExpectNothingStale(std::string(button) + "_closed");
  }
}

TEST_F(FrameDrawing, TheIslandAWindowAndALiftedUnitLookTheSameBothWays) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  OpenCanvases();
  ASSERT_FALSE(canvases.empty());
  Seconds(1);
  ExpectSameBothWays("island_and_hud");

  // A pan moves the whole island: the window's renderer shows its kept back moved, drawing only
  // the HUD one by one, frame after frame. No unit spawns while the frames are counted: a new one
  // is a new back, whatever its timing.
  if (SpawnManager* spawns = SpawnManager::instance()) spawns->StopCoroutine("CheckSpawners");
  eng::Vec2 finger{360, 700};
  Down(finger);
  Frames(2);
  for (int i = 0; i < 8; ++i) {
    finger.x -= 6;
    Move(finger);
    Frames(1);
    if (i == 0) continue;  // the first step of the move is the one that finds it moving
    for (auto& [b, c] : canvases) {
      const auto& st = c->renderer().stats();
      if (!st.keptBack) continue;
      EXPECT_GT(st.keptCommands, st.commands / 2) << "pan step " << i << " on " << testsupport::BackEndName(b);
    }
  }
  Up(finger);
  Seconds(2);  // the glide ends and the picture settles
  ExpectSameBothWays("island_after_a_pan");

  // A tap on a field opens the planting window over the island.
  FieldTile* field = nullptr;
  for (FieldTile* f : All<FieldTile>())
    if (f->replace()->blockState == IReplace::BlockState::FREE) field = f;
  ASSERT_TRUE(field);
  BringIntoView(field);
  Tap(ScreenOfUnit(field));
  Seconds(1);
  Window* window = WindowManager::instance()->GetWindow("ProductFieldWindow");
  ASSERT_TRUE(window && window->gameObject()->activeSelf()) << "the planting window opens";
  ExpectSameBothWays("window_over_island");
  window->CloseWindow();
  Seconds(1);
  ASSERT_FALSE(window->gameObject()->activeSelf());

  // A held bench lifts, follows the finger and shows its bar once let go.
  Unit* bench = nullptr;
  for (Decor* d : All<Decor>())
    if (d->sid == "500" && d->replace()->blockState == IReplace::BlockState::FREE) bench = d;
  ASSERT_TRUE(bench);
  BringIntoView(bench);
  const eng::Vec2 at = ScreenOfUnit(bench);
  Down(at);
  Seconds(1);
  ASSERT_TRUE(bench->replace()->isUp) << "holding lifts the unit";
  for (int i = 1; i <= 10; ++i) {
    Move(at + eng::Vec2{4.0f * i, 2.0f * i});
    Frames(1);
  }
  Up(at + eng::Vec2{40, 20});
  Seconds(1);
  auto* bar = eng::FindObject("ConfirmReplaceBar");
  ASSERT_TRUE(bar && bar->activeInHierarchy()) << "the bar shows";
  ExpectSameBothWays("lifted_unit_and_bar");
}

}  // namespace
}  // namespace sky::test
