#pragma once
// The window fingers: a sliding finger inside the item list of the instant producer window, the
// production window or the planting window. Whenever that window opens from a unit of the
// controller's kind, the list stops scrolling and the finger shows on the pointed item until that
// item is pressed or the window closes.
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "progression/helper.h"
#include "tutorial/tip_controller.h"

namespace eng::ui {
class ScrollView;
}

namespace sky {

class Unit;
class Window;
class InstantaneousWindow;
class InstantaneousItem;
class ProductionWindow;
class ProductionItem;
class ProductFieldWindow;
class PlantItem;

// What the three share; each names its window's list and scroll view.
class FingerSlideItemWindow : public TipController {
 public:
  eng::Handle<Unit> unit;
  std::string fingerTemplate;
  eng::Handle<eng::GameObject> finger;  // the finger now shown, or none
  int itemIndex = 0;
  eng::Vec3 from{}, to{};

  void Handle(eng::Object* param = nullptr, const std::string& sid = "") override;
  // The window's subscriptions go with the controller; ended while its finger's window is open, it
  // leaves that window as its close would (no finger, the list free, every seed selectable).
  void UnHandle() override;
  void OnDestroy() override;

 protected:
  void setUp(Window* w, Unit* kind, const std::string& fingerTip, eng::Vec3 fromPos, eng::Vec3 toPos, int index);
  virtual Window* itemWindow() const = 0;
  virtual std::vector<eng::Component*> items() const = 0;
  virtual eng::ui::ScrollView* scrollView() const = 0;
  virtual eng::EventToken subscribeItem(eng::Component* item) = 0;
  virtual void unsubscribeItem(eng::Component* item, eng::EventToken token) = 0;
  // The planting window keeps its list locked and its other seeds inactive while the finger shows.
  virtual bool locksList() const { return false; }
  virtual HashList fingerArgs() const;
  virtual void windowOpened();
  virtual void windowClosed();
  void itemPressed();
  void setScrolling(bool on) const;
  void removeFinger();
  void dropItems(bool pointedOnly);
  bool openedFromKind() const;

  std::vector<std::pair<eng::Handle<eng::Component>, eng::EventToken>> itemTokens_;
  eng::Handle<eng::Component> window_;
  eng::EventToken openToken_ = 0, closeToken_ = 0;
  bool showing_ = false;  // opened from the kind and not closed since
};

// A window finger over the list of window kind W whose rows are ITEMs: the window it waits for and
// the presses of its rows. Each kind names the rows and the scroll view of its window.
template <class W, class Item>
class FingerSlideListWindow : public FingerSlideItemWindow {
 public:
  eng::Handle<W> window;
  void Initialize(W* w, Unit* kind, const std::string& fingerTip, eng::Vec3 fromPos, eng::Vec3 toPos, int index);

 protected:
  Window* itemWindow() const override;
  eng::EventToken subscribeItem(eng::Component* item) override;
  void unsubscribeItem(eng::Component* item, eng::EventToken token) override;
};

class FingerSlideInstanteneousWindow : public FingerSlideListWindow<InstantaneousWindow, InstantaneousItem> {
  SKY_COMPONENT(FingerSlideInstanteneousWindow)
 protected:
  std::vector<eng::Component*> items() const override;
  eng::ui::ScrollView* scrollView() const override;
};

class FingerSlideProdWnd : public FingerSlideListWindow<ProductionWindow, ProductionItem> {
  SKY_COMPONENT(FingerSlideProdWnd)
 protected:
  std::vector<eng::Component*> items() const override;
  eng::ui::ScrollView* scrollView() const override;
};

class FingerSlideProdField : public FingerSlideListWindow<ProductFieldWindow, PlantItem> {
  SKY_COMPONENT(FingerSlideProdField)
 public:
  eng::Vec3 end{};
  void Initialize(ProductFieldWindow* w, Unit* kind, const std::string& fingerTip, eng::Vec3 fromPos,
                  eng::Vec3 toPos, int index);
  void Initialize(ProductFieldWindow* w, Unit* kind, const std::string& fingerTip, eng::Vec3 fromPos,
                  eng::Vec3 toPos, eng::Vec3 endPos, int index);

 protected:
  std::vector<eng::Component*> items() const override;
  eng::ui::ScrollView* scrollView() const override;
  bool locksList() const override { return true; }
  HashList fingerArgs() const override;
  void windowOpened() override;
  void windowClosed() override;
  void setSeedsActive(bool on) const;

 private:
  // The window's opening and the view's framing of the unit take this long.
  static constexpr float kSettleSeconds = 0.6f;
  eng::Routine placeFinger();
};

}  // namespace sky
