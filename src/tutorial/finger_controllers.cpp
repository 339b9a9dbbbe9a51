// The finger controllers: the tapping finger, the sliding finger on a unit and the window fingers.
#include "core/app.h"
#include "engine/camera.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "farming/animal.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "input/hand.h"
#include "production/instantaneous.h"
#include "production/production_window.h"
#include "tutorial/finger_click_tip_controller.h"
#include "tutorial/finger_slide_tip_controller.h"
#include "tutorial/finger_tip.h"
#include "tutorial/finger_window_tips.h"
#include "ui/lithe_window.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"

namespace sky {

namespace {
void destroyTipObject(Tip* t) {
  if (t && t->gameObject()) eng::Destroy(t->gameObject());
}
const eng::Vec3 kNoOffset{0, 0, 0};
}  // namespace

// ---- The tapping finger ----

void FingerClickTipController::Initialize(eng::GameObject* obj, const std::string& finger, eng::Vec3 localPos) {
  tip = Tip::PutTip(obj, finger, {"locPos", localPos});
}

void FingerClickTipController::UnHandle() {
  destroyTipObject(tip.get());
  tip = {};
  eng::Destroy(this);
}

// ---- The sliding finger on a unit ----

bool FingerSlideTipController::HasAnimal(const eng::GameObject* go) {
  return go && go->GetComponentInChildren<Animal>(true) != nullptr;
}

Tip* FingerSlideTipController::put(HashList args) {
  // The list alternates names and values. The kind is passed as a double because the tips read
  // their numbers as doubles. The caller's pairs follow the common ones.
  HashList all{"locPos", from, "to", to, "tweenType", double(FingerTip::Slide)};
  all.insert(all.end(), args.begin(), args.end());
  Tip* t = Tip::PutTip(unit.get(), fingerTemplate, all);
  tip_ = t;
  return t;
}

void FingerSlideTipController::Initialize(eng::GameObject* onUnit, const std::string& fingerTip, eng::Vec3 fromPos,
                                          eng::Vec3 toPos) {
  unit = onUnit;
  fingerTemplate = fingerTip;
  from = fromPos;
  to = toPos;
  // With an animal on the unit no finger is shown yet: Handle subscribes to the hand, and
  // handCreated puts the finger up when the feeding starts.
  if (!HasAnimal(onUnit)) put({});
}

void FingerSlideTipController::Initialize(eng::GameObject* onUnit, const std::string& fingerTip, eng::Vec3 fromPos,
                                          eng::Vec3 toPos, eng::Vec3 scaleFrom, eng::Vec3 scaleTo) {
  unit = onUnit;
  fingerTemplate = fingerTip;
  from = fromPos;
  to = toPos;
  // This form shows its finger at once, whether or not the unit has an animal.
  put({"scaleFrom", scaleFrom, "scaleTo", scaleTo});
}

void FingerSlideTipController::Handle(eng::Object*, const std::string&) {
  // A set createToken_ means the subscriptions exist, so a repeated Handle adds no second pair.
  if (!HasAnimal(unit.get()) || createToken_ || !Hand::instance()) return;
  createToken_ = Hand::onHandCreate().Add([this](eng::GameObject*) { handCreated(); });
  destroyToken_ = Hand::onHandDestroy().Add([this](eng::GameObject*) { handDestroyed(); });
}

void FingerSlideTipController::handCreated() {
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  const Unit* u = picked ? picked->GetComponentInChildren<Unit>() : nullptr;
  // Hands also appear for other picks; only a picked unit with the feed's sid brings the finger.
  if (!u || u->sid != kFeedSid) return;
  // One finger at a time, however often the hand comes.
  if (eng::GameObject* old = finger.get()) eng::Destroy(old);
  // The same finger is now known by two handles: finger, which handDestroyed uses, and tip_, which
  // put has set and UnHandle uses.
  if (Tip* t = put({})) finger = t->gameObject();
}

void FingerSlideTipController::handDestroyed() {
  if (eng::GameObject* f = finger.get()) eng::Destroy(f);
  finger = {};
}

void FingerSlideTipController::unsubscribe() {
  if (createToken_) Hand::onHandCreate().Remove(createToken_);
  if (destroyToken_) Hand::onHandDestroy().Remove(destroyToken_);
  // UnHandle calls this and then destroys the controller, which brings OnDestroy here again; the
  // zeroed tokens leave that second call nothing to remove.
  createToken_ = destroyToken_ = 0;
}

void FingerSlideTipController::UnHandle() {
  unsubscribe();
  destroyTipObject(tip_.get());
  tip_ = {};
  eng::Destroy(this);
}

void FingerSlideTipController::OnDestroy() { unsubscribe(); }

// ---- The window fingers ----

void FingerSlideItemWindow::setUp(Window* w, Unit* kind, const std::string& fingerTip, eng::Vec3 fromPos,
                                  eng::Vec3 toPos, int index) {
  window_ = w;
  unit = kind;
  fingerTemplate = fingerTip;
  from = fromPos;
  to = toPos;
  itemIndex = index;
}

void FingerSlideItemWindow::Handle(eng::Object*, const std::string&) {
  // Initialize must have come first: without a window nothing is subscribed, and no finger will
  // appear.
  Window* w = itemWindow();
  if (!w || openToken_) return;
  openToken_ = w->OpenWindowEvent.Add([this](Window*) { windowOpened(); });
  closeToken_ = w->CloseWindowEvent.Add([this](Window*) { windowClosed(); });
}

bool FingerSlideItemWindow::openedFromKind() const {
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  const Unit* pickedUnit = picked ? picked->GetComponentInChildren<Unit>() : nullptr;
  const Unit* kind = unit.get();
  // Units are compared by sid, not by identity, so the window opened from another unit of the same
  // kind counts too.
  return pickedUnit && kind && pickedUnit->sid == kind->sid;
}

void FingerSlideItemWindow::setScrolling(bool on) const {
  if (eng::ui::ScrollView* sv = scrollView()) sv->SetEnabled(on);
}

void FingerSlideItemWindow::removeFinger() {
  if (eng::GameObject* f = finger.get()) eng::Destroy(f);
  finger = {};
}

HashList FingerSlideItemWindow::fingerArgs() const { return {"locPos", from, "from", kNoOffset, "to", to}; }

void FingerSlideItemWindow::windowOpened() {
  if (!openedFromKind()) return;
  // The list is held still so that the pointed item cannot slide away from under the finger.
  setScrolling(false);
  // Leftovers of an earlier opening go first; otherwise an item would be subscribed twice and
  // report each press twice.
  dropItems(false);
  for (eng::Component* item : items())
    if (item) itemTokens_.emplace_back(item, subscribeItem(item));
  removeFinger();
  eng::ui::ScrollView* sv = scrollView();
  if (Tip* t = sv ? Tip::PutTipUI(sv->gameObject(), fingerTemplate, fingerArgs()) : nullptr) finger = t->gameObject();
  // Set even when no finger could be put, because the scrolling is locked by now and UnHandle
  // looks at this flag to decide whether to undo that.
  showing_ = true;
}

// A press on a subscribed item takes the finger away, but only the pointed item's subscription
// ends here. Those of the other items last until dropItems runs at the closing.
void FingerSlideItemWindow::itemPressed() {
  if (!locksList()) setScrolling(true);
  const std::vector<eng::Component*> list = items();
  if (itemIndex >= 0 && std::size_t(itemIndex) < list.size()) {
    eng::Component* pointed = list[std::size_t(itemIndex)];
    std::erase_if(itemTokens_, [&](auto& entry) {
      if (entry.first.get() != pointed) return false;
      unsubscribeItem(pointed, entry.second);
      return true;
    });
  }
  removeFinger();
}

// With pointedOnly, entries of other items stay in itemTokens_; without it the list is emptied. An
// index outside the list gives no pointed item.
void FingerSlideItemWindow::dropItems(bool pointedOnly) {
  const std::vector<eng::Component*> list = items();
  eng::Component* pointed =
      itemIndex >= 0 && std::size_t(itemIndex) < list.size() ? list[std::size_t(itemIndex)] : nullptr;
  // The predicate does the unsubscribing itself as it picks the entries to erase. An item that no
  // longer exists has no event to leave, so its entry is just erased.
  std::erase_if(itemTokens_, [&](auto& entry) {
    eng::Component* item = entry.first.get();
    if (pointedOnly && item != pointed) return false;
    if (item) unsubscribeItem(item, entry.second);
    return true;
  });
}

// This runs at every closing, also when the window was opened from another kind and windowOpened
// did nothing, so each step has to cope with having nothing to undo.
void FingerSlideItemWindow::windowClosed() {
  setScrolling(true);
  dropItems(false);
  removeFinger();
  showing_ = false;
}

void FingerSlideItemWindow::UnHandle() {
  // Ending the hint while the window is open must give the player the list back, so the closing
  // steps run now instead of waiting for the window's event.
  if (showing_) windowClosed();
  if (Window* w = itemWindow()) {
    if (openToken_) w->OpenWindowEvent.Remove(openToken_);
    if (closeToken_) w->CloseWindowEvent.Remove(closeToken_);
  }
  openToken_ = closeToken_ = 0;
  eng::Destroy(this);
}

void FingerSlideItemWindow::OnDestroy() {
  // Covers a controller destroyed without UnHandle: its callbacks hold this and must not outlive
  // it. After UnHandle the tokens are already zero.
  dropItems(false);
  if (Window* w = itemWindow()) {
    if (openToken_) w->OpenWindowEvent.Remove(openToken_);
    if (closeToken_) w->CloseWindowEvent.Remove(closeToken_);
  }
  openToken_ = closeToken_ = 0;
}

namespace {
template <class Item>
eng::EventToken pressToken(eng::Component* item, std::function<void()> pressed) {
  // The shared code handles items as plain components, so the cast back is valid only for pointers
  // that items() took from a list of Item. The wrapper drops the event's argument, which
  // itemPressed does not need.
  return static_cast<Item*>(item)->OnPressEvent.Add([pressed = std::move(pressed)](Item*) { pressed(); });
}
template <class Item>
void dropPress(eng::Component* item, eng::EventToken token) {
  // The token must come from pressToken on this same item, since each item has its own event.
  static_cast<Item*>(item)->OnPressEvent.Remove(token);
}
template <class Item>
std::vector<eng::Component*> itemList(const std::vector<Item*>& items) {
  // The window's order is kept, which is what gives itemIndex its meaning.
  return {items.begin(), items.end()};
}
}  // namespace

template <class W, class Item>
void FingerSlideListWindow<W, Item>::Initialize(W* w, Unit* kind, const std::string& fingerTip, eng::Vec3 fromPos,
                                                eng::Vec3 toPos, int index) {
  // Kept under its own type as well, because items() and scrollView() need members that a plain
  // Window does not have.
  window = w;
  setUp(w, kind, fingerTip, fromPos, toPos, index);
}
template <class W, class Item>
Window* FingerSlideListWindow<W, Item>::itemWindow() const {
  return window.get();
}
template <class W, class Item>
eng::EventToken FingerSlideListWindow<W, Item>::subscribeItem(eng::Component* item) {
  return pressToken<Item>(item, [this] { itemPressed(); });
}
template <class W, class Item>
void FingerSlideListWindow<W, Item>::unsubscribeItem(eng::Component* item, eng::EventToken token) {
  dropPress<Item>(item, token);
}
// The template's members are defined in this source file, so other sources can link only to the
// forms instantiated here. A further window type needs its own line.
template class FingerSlideListWindow<InstantaneousWindow, InstantaneousItem>;
template class FingerSlideListWindow<ProductionWindow, ProductionItem>;
template class FingerSlideListWindow<ProductFieldWindow, PlantItem>;

// The instant producer's list.

std::vector<eng::Component*> FingerSlideInstanteneousWindow::items() const {
  // Once the window is gone the list is empty, and the range checks on itemIndex then find no
  // pointed item.
  return window ? itemList(window->prodItems) : std::vector<eng::Component*>{};
}
eng::ui::ScrollView* FingerSlideInstanteneousWindow::scrollView() const {
  // The recipes' grid lies in the window's scroll view.
  eng::GameObject* g = window ? window->grid.get() : nullptr;
  return g ? g->GetComponentInParent<eng::ui::ScrollView>() : nullptr;
}

// The production window's list.

std::vector<eng::Component*> FingerSlideProdWnd::items() const {
  return window ? itemList(window->prodItems) : std::vector<eng::Component*>{};
}
eng::ui::ScrollView* FingerSlideProdWnd::scrollView() const {
  eng::GameObject* sv = window ? window->scrollView : nullptr;
  return sv ? sv->GetComponent<eng::ui::ScrollView>() : nullptr;
}

// The planting window's seeds.

void FingerSlideProdField::Initialize(ProductFieldWindow* w, Unit* kind, const std::string& fingerTip,
                                      eng::Vec3 fromPos, eng::Vec3 toPos, int index) {
  Initialize(w, kind, fingerTip, fromPos, toPos, kNoOffset, index);
}
void FingerSlideProdField::Initialize(ProductFieldWindow* w, Unit* kind, const std::string& fingerTip,
                                      eng::Vec3 fromPos, eng::Vec3 toPos, eng::Vec3 endPos, int index) {
  end = endPos;
  // The qualified name matters: a plain Initialize with these six arguments would pick this
  // class's shorter overload, which calls this one again without end.
  FingerSlideListWindow::Initialize(w, kind, fingerTip, fromPos, toPos, index);
}
std::vector<eng::Component*> FingerSlideProdField::items() const {
  std::vector<eng::Component*> out;
  if (window)
    for (const eng::Handle<PlantItem>& h : window->prodItems) out.push_back(h.get());
  return out;
}
eng::ui::ScrollView* FingerSlideProdField::scrollView() const { return window ? window->scrollView.get() : nullptr; }
HashList FingerSlideProdField::fingerArgs() const {
  HashList args = FingerSlideItemWindow::fingerArgs();
  // Appended last, so the "locPos" value remains at index 1, where placeFinger replaces it.
  args.insert(args.end(), {"end", end});
  return args;
}
void FingerSlideProdField::setSeedsActive(bool on) const {
  const std::vector<eng::Component*> list = items();
  // Switching off spares the pointed seed, switching on reaches all: of three seeds with itemIndex
  // 1, off touches 0 and 2, on touches 0, 1 and 2.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (auto* seed = static_cast<PlantItem*>(list[i]); seed && (on || int(i) != itemIndex)) seed->SetIsActive(on);
}

void FingerSlideProdField::windowOpened() {
  if (!openedFromKind()) return;
  setScrolling(false);
  dropItems(false);
  const std::vector<eng::Component*> list = items();
  // Only the pointed seed is listened to, unlike in the other lists: the rest are switched off
  // next, and the finger waits for this one.
  if (itemIndex >= 0 && std::size_t(itemIndex) < list.size() && list[std::size_t(itemIndex)])
    itemTokens_.emplace_back(list[std::size_t(itemIndex)], subscribeItem(list[std::size_t(itemIndex)]));
  setSeedsActive(false);
  removeFinger();
  // Must be set before the routine starts, since placeFinger gives up when it finds the flag
  // cleared.
  showing_ = true;
  // A placement still waiting from an earlier opening is cancelled, so the settling time is
  // counted from this one.
  StopCoroutine("placeFinger");
  StartCoroutine(placeFinger(), "placeFinger");
}

// The finger takes the pointed seed and drags it onto the unit the window was opened for, where
// the two show once the window has come in and the view has framed the unit. (Fixed offsets in
// the list suit one layout of the window and one framing of the island; the seed and the unit are
// where this window and this island show them.)
eng::Routine FingerSlideProdField::placeFinger() {
  co_await eng::Wait(kSettleSeconds);
  // The window may have closed during the wait, or a finger may already stand; either way none is
  // added.
  if (!showing_ || finger) co_return;
  eng::ui::ScrollView* sv = scrollView();
  eng::GameObject* grid = window ? window->grid.get() : nullptr;
  // Without a scroll view the finger hangs beside the grid, under the grid's parent.
  eng::GameObject* parent = sv ? sv->gameObject() : (grid ? grid->parent() : nullptr);
  const std::vector<eng::Component*> list = items();
  eng::Component* seed = itemIndex >= 0 && std::size_t(itemIndex) < list.size() ? list[std::size_t(itemIndex)] : nullptr;
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  const Unit* onto = picked ? picked->GetComponentInChildren<Unit>() : nullptr;
  eng::Camera* cam = eng::Camera::main();
  const eng::ui::Root* root = parent ? parent->GetComponentInParent<eng::ui::Root>() : nullptr;
  if (!parent) co_return;
  if (!seed || !onto || !cam || !root) {
    // Nothing on the screen to go by: the finger stands where it was told.
    HashList args = fingerArgs();
    // The told position counts from the grid, but the finger's parent is one level up, so the
    // grid's own offset is added: a grid at {10, 20} and from {5, 0} give {15, 20}.
    if (!sv && grid) args[1] = grid->localPosition() + from;  // the "locPos" value
    if (Tip* t = Tip::PutTipUI(parent, fingerTemplate, args)) finger = t->gameObject();
    co_return;
  }
  // From here on from and to are locals that hide the members of the same names; the fallback
  // above uses the members. The seed's origin is carried into the parent's coordinates.
  const eng::Vec2 from = eng::ui::InverseTransformPoint(parent, eng::ui::TransformPoint(seed->gameObject(), {0, 0}));
  eng::Vec3 middle = onto->gameObject()->position();
  eng::Rect b;
  // The picture's centre is preferred to the unit's origin: bounds starting at x 2 with width 4
  // give x 4.
  if (const SpriteRenderer* picture = onto->sprite(); picture && picture->worldBounds(b))
    middle = {b.x + b.width / 2, b.y + b.height / 2, 0};
  // The unit lives in the world and the finger in the interface, so the point passes through the
  // screen: world to screen, screen to interface, interface to the parent's own coordinates.
  const eng::Vec3 s = cam->WorldToScreenPoint(middle);
  const eng::Vec2 to = eng::ui::InverseTransformPoint(parent, root->ScreenToUi({s.x, s.y}));
  // The path is given relative to "locPos": a seed at {40, 10} and a unit at {140, -50} give a
  // start of zero and a "to" of {100, -60}.
  if (Tip* t = Tip::PutTipUI(parent, fingerTemplate,
                             {"locPos", eng::Vec3{from.x, from.y, 0}, "from", eng::Vec3{},
                              "to", eng::Vec3{to.x - from.x, to.y - from.y, 0}}))
    finger = t->gameObject();
}

void FingerSlideProdField::windowClosed() {
  // The pointed seed is the only one windowOpened subscribes, so dropping that one is enough.
  dropItems(true);
  removeFinger();
  setSeedsActive(true);
  setScrolling(true);
  // A placeFinger still waiting is not stopped here; it sees the cleared flag after its wait and
  // ends without a finger.
  showing_ = false;
}

}  // namespace sky
