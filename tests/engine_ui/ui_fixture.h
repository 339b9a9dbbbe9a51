#pragma once
// A UI root on a 720x1280 screen (the root's point (0, 0) is screen pixel (360, 640), y up; its
// own units are screen pixels, world units are the UI camera's), with helpers to build widgets and
// to feed the pointer.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/input/pointer.h"
#include "engine/ui/events.h"
#include "engine/ui/register.h"
#include "engine/ui/widget.h"
#include "support/engine_fixture.h"

namespace sky::test {

using eng::Color;
using eng::GameObject;
using eng::Rect;
using eng::Vec2;
using eng::Vec3;

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Device::SetScreenSize(720, 1280);
    eng::ui::RegisterComponents();
    root = eng::ui::Root::Create();
  }

  static eng::Vec2 Screen(eng::Vec2 ui) { return {360 + ui.x, 640 - ui.y}; }

  // A widget of type W on a new object under PARENT (the root when null).
  template <class W = eng::ui::Widget>
  W* Add(const std::string& name, eng::Vec2 pos, eng::Vec2 size, int depth = 0, eng::GameObject* parent = nullptr) {
    eng::GameObject* go = eng::ui::AddChild(parent ? parent : root->gameObject(), name);
    go->setLocalPosition({pos.x, pos.y, 0});
    W* w = go->AddComponent<W>();
    w->SetDimensions(size.x, size.y);
    w->setDepth(depth);
    return w;
  }
  // The same with a collider.
  template <class W = eng::ui::Widget>
  W* AddHit(const std::string& name, eng::Vec2 pos, eng::Vec2 size, int depth = 0, eng::GameObject* parent = nullptr) {
    W* w = Add<W>(name, pos, size, depth, parent);
    w->gameObject()->template AddComponent<eng::ui::WidgetCollider>();
    return w;
  }

  // Pointer events at UI points; each is seen in the next frame.
  static void Push(eng::PointerPhase phase, eng::Vec2 ui, int id = 0) { eng::Input::Push({id, phase, Screen(ui)}); }
  static void Down(eng::Vec2 ui, int id = 0) {
    Push(eng::PointerPhase::Down, ui, id);
    RunFrames(1);
  }
  static void MoveTo(eng::Vec2 ui, int id = 0) {
    Push(eng::PointerPhase::Move, ui, id);
    RunFrames(1);
  }
  static void Up(eng::Vec2 ui, int id = 0) {
    Push(eng::PointerPhase::Up, ui, id);
    RunFrames(1);
  }
  static void Tap(eng::Vec2 ui, int id = 0) {
    Down(ui, id);
    Up(ui, id);
  }
  // Presses at FROM, moves in STEPS equal moves (one a frame) to TO, and releases there.
  static void DragPath(eng::Vec2 from, eng::Vec2 to, int steps, bool release = true) {
    Down(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    if (release) Up(to);
  }

  // Where an object lies in the root's own space: screen pixels from the screen's middle, y up.
  eng::Vec2 Px(const eng::GameObject* go) const {
    const eng::Vec3 w = go->position();
    return eng::ui::InverseTransformPoint(root->gameObject(), {w.x, w.y});
  }

  static std::string PickedName(eng::Vec2 ui) {
    eng::GameObject* g = eng::ui::Events::PickObject(Screen(ui));
    return g ? g->name() : std::string("-");
  }

  eng::ui::Root* root = nullptr;
};

}  // namespace sky::test
