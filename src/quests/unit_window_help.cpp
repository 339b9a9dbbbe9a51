/*
 * Shows the player where to tap in a production, field, instant or construction window, by
 * highlighting an entry and scrolling its list there. WindowHelp does so at once; WindowHelpSub
 * keeps the mission in tempData and subscribes, and when a window opens its handler drops the
 * waits, takes the mission out and runs the same help. Production, field and instant help look for
 * the entry that makes the mission's first target. Construction needs no target: it lights the buy
 * buttons it finds. Windows are looked up by name when needed and cached in handles.
 */
#include "quests/unit_window_help.h"

#include <boost/json.hpp>

#include <functional>

#include "core/app.h"
#include "stock/stock_widgets.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "production/instantaneous.h"
#include "production/production_window.h"
#include "shop/construct_window.h"
#include "shop/construction_item.h"
#include "shop/shop_widgets.h"
#include "ui/window_manager.h"

namespace sky {

namespace {

namespace json = boost::json;

// The first target of a mission record, as text; empty when it has none.
std::string FirstTargetOf(const json::value& data) {
  const json::value* target = eng::json::find(data, "target");
  if (!target) return {};
  if (const json::array* list = target->if_array()) return list->empty() ? std::string() : eng::json::asString(list->front());
  return eng::json::asString(*target);
}

// A missing or null target counts as none. An empty list still passes, and FirstTargetOf then
// gives an empty text.
bool HasTarget(const json::value& data) {
  const json::value* target = eng::json::find(data, "target");
  return target && !target->is_null();
}

// Returns the cached window while its handle is alive, else asks the manager by name and caches
// the answer. A null answer is stored too, but the next call asks again, so a window registered
// later is still found.
template <class W>
W* FromRegistry(eng::Handle<W>& slot, const char* name) {
  if (W* w = slot.get()) return w;
  WindowManager* wm = WindowManager::instance();
  W* w = wm ? wm->GetTyped<W>(name) : nullptr;
  slot = w;
  return w;
}

}  // namespace

UnitWindowHelp::UnitWindowHelp() { loadWindows(); }

UnitWindowHelp* UnitWindowHelp::Instance() { return &eng::Lazy<UnitWindowHelp>::Get(); }

// Fetches nothing itself: it ends the waits and empties the handles, and FromRegistry fills them
// at the next use.
void UnitWindowHelp::loadWindows() {
  UnsubscribeAll();
  prodWnd.reset();
  prodFieldWnd.reset();
  constWnd.reset();
  instanWindow.reset();
}

void UnitWindowHelp::WindowHelpSub(const json::value& data, WindowType type) {
  UnitWindowHelp* self = Instance();
  // There is one slot for the mission, shared by all waits: a later call replaces it, and
  // whichever awaited window opens first uses the newest one.
  self->tempData = data;
  self->Subscribe(type);
}

void UnitWindowHelp::Subscribe(WindowType type) {
  auto wait = [](Wait& w, Window* window, std::function<void()> handler) {
    if (!window) return;
    // The old subscription goes before the new one is added, so asking twice for the same window
    // does not run the handler twice. When no window is found, the lambda has already returned and
    // an earlier wait stays.
    if (Window* old = w.window.get(); old && w.token) old->OpenWindowEvent.Remove(w.token);
    w.window = window;
    w.token = window->OpenWindowEvent.Add([handler = std::move(handler)](Window*) { handler(); });
  };
  switch (type) {
    case WindowType::ProductionWindow:
      wait(prodWait_, FromRegistry(prodWnd, "ProductionWindow"), [this] { prodHandler(); });
      break;
    case WindowType::ProductionFieldWindow:
      wait(fieldWait_, FromRegistry(prodFieldWnd, "ProductFieldWindow"), [this] { fieldHandler(); });
      break;
    case WindowType::InstantaneousWindow:
      wait(instanWait_, FromRegistry(instanWindow, "InstantaneousWindow"), [this] { instanHandle(); });
      break;
    case WindowType::ConstructionWindow:
      // This event belongs to the class, not to one window, so the wait works before a window
      // exists. A second request keeps the subscription it has.
      if (!constToken_) constToken_ = ConstructWindow::Initialized().Add([this] { prodConstHandle(); });
      break;
  }
}

bool UnitWindowHelp::IsWaitingFor(WindowType type) const {
  // A token alone proves nothing: the window may be gone or its event may have lost the handler.
  // So the handle is tested and the event itself is asked.
  auto waiting = [](const Wait& w) { return w.token && w.window.get() && w.window->OpenWindowEvent.Contains(w.token); };
  switch (type) {
    case WindowType::ProductionWindow: return waiting(prodWait_);
    case WindowType::ProductionFieldWindow: return waiting(fieldWait_);
    case WindowType::InstantaneousWindow: return waiting(instanWait_);
    case WindowType::ConstructionWindow: return constToken_ != 0;
  }
  return false;
}

void UnitWindowHelp::UnsubscribeAll() {
  for (Wait* w : {&prodWait_, &fieldWait_, &instanWait_}) {
    if (Window* window = w->window.get(); window && w->token) window->OpenWindowEvent.Remove(w->token);
    *w = {};
  }
  if (constToken_) ConstructWindow::Initialized().Remove(constToken_);
  constToken_ = 0;
}

void UnitWindowHelp::prodHandler() {
  // Ending the waits first makes the help a one-time matter: later openings do not repeat it, and
  // the waits on other windows end too. The mission is then moved out and the slot set to null
  // before the help runs. The field and instant handlers follow the same order.
  UnsubscribeAll();
  if (tempData.is_null()) return;
  const json::value data = std::move(tempData);
  tempData = nullptr;
  HelpProduction(data);
}

void UnitWindowHelp::fieldHandler() {
  UnsubscribeAll();
  if (tempData.is_null()) return;
  const json::value data = std::move(tempData);
  tempData = nullptr;
  HelpField(data);
}

void UnitWindowHelp::instanHandle() {
  UnsubscribeAll();
  if (tempData.is_null()) return;
  const json::value data = std::move(tempData);
  tempData = nullptr;
  HelpInstant(data);
}

void UnitWindowHelp::prodConstHandle() {
  UnsubscribeAll();
  // Runs without looking at tempData, because the construction help uses no mission; the slot is
  // emptied afterwards all the same.
  HelpConstruction();
  tempData = nullptr;
}

void UnitWindowHelp::WindowHelp(const json::value& data, WindowType type) {
  switch (type) {
    case WindowType::ProductionWindow: HelpProduction(data); break;
    case WindowType::ProductionFieldWindow: HelpField(data); break;
    case WindowType::InstantaneousWindow: HelpInstant(data); break;
    case WindowType::ConstructionWindow: HelpConstruction(); break;
  }
}

// Turns a target into the id its producer is listed under: the first key of "outs", else "out",
// else the target itself. With "outs" {"15": 2} the answer is "15", and the 2 is not used.
std::string UnitWindowHelp::getOut(const std::string& target) {
  const json::value* entry = StorageEntry(target);
  if (!entry) return target;
  if (const json::value* outs = eng::json::find(*entry, "outs"))
    if (const json::object* o = outs->if_object(); o && !o->empty()) return std::string(o->begin()->key());
  if (const json::value* out = eng::json::find(*entry, "out"); out && !out->is_null()) return eng::json::asString(*out);
  return target;
}

void UnitWindowHelp::HelpProduction(const json::value& data) {
  ProductionWindow* window = FromRegistry(prodWnd, "ProductionWindow");
  if (!window || !HasTarget(data)) return;
  const std::string out = getOut(FirstTargetOf(data));
  const int length = static_cast<int>(window->prodItems.size());
  for (int i = 0; i < length; ++i) {
    ProductionItem* item = window->prodItems[static_cast<std::size_t>(i)];
    // The first entry with the right output wins and ends the search. Its index goes on to the
    // scrolling, which depends on the place in the list. Without a match nothing changes.
    if (!item || item->sidOut != out) continue;
    item->Highlight(true);
    focusOnScrollItem(window->scrollView, item->gameObject(), i, length);
    return;
  }
}

void UnitWindowHelp::HelpInstant(const json::value& data) {
  InstantaneousWindow* window = FromRegistry(instanWindow, "InstantaneousWindow");
  if (!window || !HasTarget(data)) return;
  const std::string out = getOut(FirstTargetOf(data));
  const int length = static_cast<int>(window->prodItems.size());
  for (int i = 0; i < length; ++i) {
    InstantaneousItem* item = window->prodItems[static_cast<std::size_t>(i)];
    if (!item || item->sidOut != out) continue;
    item->Highlight(true);
    // The list is searched for below the window. When there is none, focusOnScrollItem gets null
    // and returns, so the highlight alone remains.
    auto* list = window->gameObject()->GetComponentInChildren<eng::ui::ScrollView>(true);
    focusOnScrollItem(list ? list->gameObject() : nullptr, item->gameObject(), i, length);
    return;
  }
}

void UnitWindowHelp::HelpField(const json::value& data) {
  ProductFieldWindow* window = FromRegistry(prodFieldWnd, "ProductFieldWindow");
  if (!window || !HasTarget(data)) return;
  const std::string target = FirstTargetOf(data);
  const std::string out = getOut(target);
  // Seeds whose output is "2" all make the same thing: they are told apart by their own id.
  const bool bySeed = out == "2";
  const int length = static_cast<int>(window->prodItems.size());
  for (int i = 0; i < length; ++i) {
    PlantItem* item = window->prodItems[static_cast<std::size_t>(i)].get();
    // For a target "31" whose output is "2", sidOut would already match the first seed that gives
    // "2"; comparing fId with "31" finds the right one. Other outputs are compared as in the
    // production window.
    if (!item || (bySeed ? item->fId != target : item->sidOut != out)) continue;
    item->Highlight(true);
    eng::ui::ScrollView* list = window->scrollView.get();
    focusOnScrollItem(list ? list->gameObject() : nullptr, item->gameObject(), i, length);
    return;
  }
}

void UnitWindowHelp::HelpConstruction() {
  ConstructWindow* window = FromRegistry(constWnd, "ConstructWindow");
  if (!window) return;
  for (ConstructionItem* row : window->citems) {
    // A row may be null, have lost its button or lack the BuyButton component; it is then skipped
    // and the rest are still lit.
    eng::GameObject* button = row ? row->buyButton.get() : nullptr;
    if (BuyButton* buy = button ? button->GetComponent<BuyButton>() : nullptr) buy->HightLight(true);
  }
  window->needButtonShine = true;
}

void UnitWindowHelp::focusOnScrollItem(eng::GameObject* scrollView, eng::GameObject* item, int position, int length) {
  // A window without a scrolling list shows all its entries.
  if (!scrollView || !item || !item->GetComponent<eng::ui::Widget>()) return;
  float centre = 0;
  // Indexes 0 to 2 keep the centre at 0, the start of the list. From index 3 on, the middle of the
  // entry is measured relative to the list.
  if (position > 2) {
    const eng::Rect bounds = eng::ui::CalculateRelativeBounds(scrollView, item);
    centre = bounds.x + bounds.width / 2;
  }
  // Nearer the start than the fourth entry the list goes to its start, short lists too.
  (void)length;
  auto* spring = scrollView->GetComponent<eng::ui::SpringPanel>();
  if (!spring) {
    eng::log::warning("Focus On Scroll Item: the list has no spring motion");
    return;
  }
  // The list moves against the entry's position, hence the minus: an entry at x 700 and 200 wide
  // has its centre at 800, so the target is -800, or -840 with scaled elements. The target is set
  // before the spring is switched on, so the motion does not start towards an old one.
  spring->target.x = (App::isNeedScaleElements() ? -40.f : 0.f) - centre;
  spring->SetEnabled(true);
}

}  // namespace sky
