#pragma once
// What the unit windows share: the picked unit of their kind, the frame of the material windows
// (title, caption, close button and the row grid), centred rows and the pop-back of the window
// left on top.
#include <functional>
#include <vector>

#include "core/app.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
}

namespace sky {

// The picked unit when it is a T, or null.
template <class T>
T* PickedOf() {
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  return picked ? picked->GetComponentInChildren<T>() : nullptr;
}

struct MaterialsFrame {
  eng::ui::Label* title = nullptr;
  eng::ui::Label* caption = nullptr;
};
// Builds the frame under WINDOW's object at DEPTH and makes its grid; CLOSE is the cross's action.
MaterialsFrame BuildMaterialsFrame(Window* window, int depth, std::function<void()> close);

// Lays ROWS side by side, 170 apart, centred on their parent.
void CentreRows(const std::vector<eng::GameObject*>& rows);
template <class T>
void CentreRows(const std::vector<T*>& rows) {
  std::vector<eng::GameObject*> objects;
  for (T* r : rows) objects.push_back(r->gameObject());
  CentreRows(objects);
}

// Closes its window once one touch has dragged over it by delta (fractions of the screen's width
// and height) along either axis.
class DragToClose : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(DragToClose)
 public:
  eng::Vec2 delta{0.15f, 0.1f};
  eng::Handle<eng::Component> window;  // the Window to close
  std::function<bool()> allowed;       // when set and false, a drag closes nothing

  // Puts one on TARGET for WINDOW.
  static DragToClose* Add(eng::GameObject* target, Window* window, eng::Vec2 delta);
  void OnDragStart() override { total_ = {0, 0}; }
  void OnDrag(eng::Vec2 pixels) override;

 private:
  eng::Vec2 total_{0, 0};  // pixels of this touch
};

// The base of the unit windows that list materials: shown, they pop in and are listed; hidden, they
// stop following the stock, drop their rows, leave the list and pop the window below back.
class MaterialsWindow : public Window {
 protected:
  void OnShown() override;
  void OnHidden() override;
  // The window's own row list (the objects go with ClearObjects).
  virtual void ForgetRows() {}
  eng::EventToken stockToken_ = 0;
  // The hiding ends the focus on the picked unit only while this is the one open window.
  bool unfocusOnlyWhenAlone = false;
};

// The end of a unit window's hiding: the window left on top, when shrunk, pops back from half size.
void RestoreLastWindowScale();

}  // namespace sky
