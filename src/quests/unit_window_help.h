#pragma once
// UnitWindowHelp: when a help reaches a unit that the player works through a window, the unit asks
// this to wait for that window and, once it has built its entries, to light the entry that makes
// the mission's target (or, in the construction window, every buy button) and spring the list so
// the entry is in view. One instance for the whole run; the windows are per scene.
#include <boost/json/value.hpp>

#include <string>

#include "engine/event.h"
#include "engine/object.h"

namespace sky {

class ConstructWindow;
class InstantaneousWindow;
class ProductFieldWindow;
class ProductionWindow;
class Window;

class UnitWindowHelp {
 public:
  enum class WindowType { ProductionWindow = 0, ProductionFieldWindow = 1, ConstructionWindow = 2, InstantaneousWindow = 3 };

  UnitWindowHelp();
  static UnitWindowHelp* Instance();

  // Forgets the last scene's windows and what waited for them; the windows of the new scene are
  // taken from the registry when a help first waits for them.
  void loadWindows();
  // Keeps DATA (the mission's record) and waits for the window of TYPE. A second request before a
  // window opens replaces the data; the first waited-for window to open ends every wait.
  static void WindowHelpSub(const boost::json::value& data, WindowType type);
  // The highlighting for the window of TYPE at once.
  void WindowHelp(const boost::json::value& data, WindowType type);
  bool IsWaitingFor(WindowType type) const;

  // What a help for TARGET looks for in a window: the first key of its "outs", else its "out", else
  // the target itself.
  static std::string getOut(const std::string& target);
  // Springs SCROLLVIEW's list so that ITEM (at POSITION of LENGTH entries) is in view: from the
  // fourth entry on it is centred, nearer the start the list goes to its start.
  static void focusOnScrollItem(eng::GameObject* scrollView, eng::GameObject* item, int position, int length);

  // The mission record waiting for its window; null when nothing waits.
  boost::json::value tempData;
  eng::Handle<ProductionWindow> prodWnd;
  eng::Handle<ProductFieldWindow> prodFieldWnd;
  eng::Handle<ConstructWindow> constWnd;
  eng::Handle<InstantaneousWindow> instanWindow;

 private:
  void Subscribe(WindowType type);
  void UnsubscribeAll();
  void prodHandler();
  void fieldHandler();
  void instanHandle();
  void prodConstHandle();
  void HelpProduction(const boost::json::value& data);
  void HelpField(const boost::json::value& data);
  void HelpInstant(const boost::json::value& data);
  void HelpConstruction();

  struct Wait {
    eng::Handle<Window> window;
    eng::EventToken token = 0;
  };
  Wait prodWait_, fieldWait_, instanWait_;
  eng::EventToken constToken_ = 0;
};

}  // namespace sky
