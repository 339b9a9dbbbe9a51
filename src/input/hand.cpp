/*
 * Runs the bubble a player drags over units to gather, feed, sow or finish a task. An initializer
 * sets the needed item and count and the picture, then MouseDown either starts a drag or, when
 * stock is short, opens a purchase. While isMoving holds, Update moves the hand and TouchAlong
 * turns its path into contacts, which OnContact routes by the kind of unit touched. MouseUp ends
 * the drag, restores the called unit's bubble and parks the hand for reuse. The methods share
 * calledUnit, the unit the hand belongs to, and canAction, which UpdateHand recomputes from stock,
 * so calledUnit has to be set before the hand is initialized.
 */
#include "input/hand.h"
#include "offers/purchase_window.h"

#include <boost/json.hpp>

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <vector>

#include "core/app.h"
#include "core/locale.h"
#include "engine/physics/layers.h"
#include "engine/physics/colliders.h"
#include "core/material_sprite_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/widget.h"
#include "farming/animal.h"
#include "farming/farm_rules.h"
#include "farming/feed_sample.h"
#include "farming/field_tile.h"
#include "farming/fplant.h"
#include "input/camera_control.h"
#include "input/replace.h"
#include "minigames/fireworks.h"
#include "minigames/boss.h"
#include "minigames/invader.h"
#include "minigames/zoo_cat.h"
#include "save/user_controller.h"
#include "stock/item_ids.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "tutorial/tutorial_manager.h"
#include "ui/hold_window.h"
#include "ui/lithe_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {
namespace {

using items::kCoins;
using items::kEnergy;
constexpr int kFertilizer = 2017;
constexpr float kContactStep = 0.1f;  // world units between contact samples along the drag
constexpr float kContactReach = 50;   // how far before and behind the island plane contacts count

// Empty types whose only use is to give handEvent a separate static event for each, so creation
// and destruction listeners stay apart.
struct CreateTag {};
struct DestroyTag {};
template <class Tag>
eng::Event<eng::GameObject*>& handEvent() {
  static eng::Event<eng::GameObject*> e;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // Registered once per event, on its first use; the reset drops the listeners, which would
    // otherwise outlive the objects they belong to.
    eng::Engine::RegisterStaticReset([] { e.Clear(); });
  }
  return e;
}

bool tutorialRuns() { return !CameraControl::TutorialFinished(); }

// Item id to count, in the configuration's order.
std::vector<std::pair<int, int>> priceList(std::string_view sid, std::string_view key) {
  std::vector<std::pair<int, int>> out;
  const boost::json::value* entry = StorageEntry(sid);
  const boost::json::value* list = entry ? eng::json::find(*entry, key) : nullptr;
  if (!list || !list->is_object()) return out;
  for (auto& kv : list->as_object()) {
    // Keys that are not integers are skipped, and a missing entry or a non-object value gives an
    // empty list, so callers need to test only for empty.
    auto id = eng::json::parseInt64(std::string_view(kv.key().data(), kv.key().size()));
    if (id) out.emplace_back(static_cast<int>(*id), eng::json::asInt(kv.value()));
  }
  return out;
}

int held(int sid) {
  Stock* stock = Stock::instance();
  return stock ? stock->GetMaterialCount(sid) : 0;
}

// An id that is not listed counts as 0, so a price that names no energy can never be short of
// energy.
int countOf(const std::vector<std::pair<int, int>>& list, int sid) {
  for (auto& [id, n] : list)
    if (id == sid) return n;
  return 0;
}

void setAlpha(eng::GameObject* go, float a) {
  if (!go) return;
  if (auto* r = go->GetComponent<SpriteRenderer>()) r->color.a = a;
}

void openPurchase(const std::string& view, const std::string& titleKey, const std::string& source) {
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  PurchaseWindow::instance()->Initialization(view, Locale::e_(titleKey), source);
}

// The bubble of a unit other than the hand: its feed bubble, else its material bubble.
Cloud* materialBubble(eng::GameObject* unit) {
  if (!unit) return nullptr;
  if (auto* feed = unit->GetComponentInChildren<FeedSample>(true)) return feed;
  for (auto* c : unit->GetComponentsInChildren<Cloud>(true))
    if (!dynamic_cast<Hand*>(c)) return c;
  return nullptr;
}

}  // namespace

eng::Event<eng::GameObject*>& Hand::onHandCreate() { return handEvent<CreateTag>(); }
eng::Event<eng::GameObject*>& Hand::onHandDestroy() { return handEvent<DestroyTag>(); }

Hand* Hand::instance() {
  eng::GameObject* go = eng::FindObject(kName);
  return go ? go->GetComponent<Hand>() : nullptr;
}

// Builds the whole hand in code, parked, and fills its handles last. backgroundArrow gets no
// object here, which setAlpha tolerates by ignoring null.
Hand* Hand::CreateInScene() {
  auto* go = eng::GameObject::Create(kName);
  go->setLayer(eng::LayerMask::NameToLayer("Unit"));
  go->setPosition(kParked);
  go->AddComponent<eng::SphereCollider>()->radius = 0.3f;
  // The hand is grabbed over whatever unit stands behind it: its hits sort in front of the units'.
  go->AddComponent<eng::SortingGroup>()->layerName = "LevelTop";
  auto picture = [go](const char* name, const std::string& sprite, eng::Rect bounds, int order) {
    auto* child = eng::GameObject::Create(name, go);
    child->setTag("Cloud");
    auto* r = child->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->bounds = bounds;
    r->sortingLayerName = "LevelTop";
    r->order = order;
    return child;
  };
  // The bubble (its tail points at the finger), the item on it, and the gathering sign: the
  // collect notice's gloved bubble over it.
  eng::GameObject* body = picture("Background", "grow", {-0.4f, -0.3f, 0.8f, 0.8f}, 30000);
  eng::GameObject* item = picture("Item", "", {-0.25f, -0.15f, 0.5f, 0.5f}, 30001);
  eng::GameObject* gather = picture("Gather", "hand", {-0.4f, -0.3f, 0.8f, 0.8f}, 30001);
  gather->SetActive(false);
  auto* textGo = eng::GameObject::Create("Count", go);
  textGo->setLocalPosition({0, -0.2f, 0});
  auto* text = textGo->AddComponent<TextMesh>();
  text->characterSize = 0.03f;
  text->fontSize = 140;
  text->anchor = TextAnchor::MiddleCenter;
  text->sortingLayerName = "LevelTop";
  // Three above the item picture's 30001, the same gap that SortCountText keeps when it follows
  // the icon.
  text->sortingOrder = 30004;
  auto* hand = go->AddComponent<Hand>();
  hand->background = body;
  hand->itemSprite = item;
  hand->gatherIcon = gather;
  hand->text = textGo;
  return hand;
}

void Hand::VisitFields(eng::FieldVisitor& v) {
  Cloud::VisitFields(v);
  v.Field("gatherIcon", gatherIcon);
  v.Field("text", text);
  v.Field("itemSprite", itemSprite);
  v.Field("background", background);
  v.Field("backgroundArrow", backgroundArrow);
}

// Forgetting the touched colliders matters as much as the move: the next drag must see every
// collider as newly entered, or a unit touched last time would not react.
void Hand::Park() {
  gameObject()->SetParent(nullptr, false);
  gameObject()->setPosition(kParked);
  touching_.clear();
}

void Hand::ShowCalledMaterial(bool show) {
  if (Cloud* bubble = materialBubble(calledUnit.get())) bubble->ShowHideMaterial(show);
}

// A collecting hand can act at once and needs no stock. Otherwise canAction starts false and the
// UpdateHand call below settles it, once needSid and needCount are known.
void Hand::Initialization(const std::string& sid, bool collect) {
  needCollect = collect;
  canAction = collect;
  _switch = false;
  setAlpha(background.get(), 1);
  setAlpha(backgroundArrow.get(), 1);
  // The need is the last entry of "require", else "in", else "price" (which makes a sowing hand).
  bool sows = false;
  for (const char* key : {"require", "in", "price"}) {
    const boost::json::value* entry = StorageEntry(sid);
    if (!entry || !eng::json::find(*entry, key)) continue;
    // The first key present ends the search, even if its list is empty. A list {"12": 4, "30": 1}
    // gives needSid 30 and needCount 1; when it is a price, Sowing checks the coins and energy in
    // it separately.
    auto list = priceList(sid, key);
    if (!list.empty()) {
      needSid = list.back().first;
      needCount = list.back().second;
    }
    if (std::string_view(key) == "price") {
      // fId is what Sowing later passes to the field's Action, so it holds the seed's own id and
      // not the id of the needed item.
      fId = sid;
      sows = true;
    }
    break;
  }
  // The icon: the gather sign, the crop a seed gives, or the item the action needs.
  if (eng::GameObject* icon = itemSprite.get()) icon->SetActive(!collect);
  if (eng::GameObject* gather = gatherIcon.get()) gather->SetActive(collect);
  if (!collect) {
    // A sowing hand pictures the first entry of "outs", while needSid still drives the count text
    // and canAction.
    int shown = needSid;
    if (sows)
      if (const auto outs = priceList(sid, "outs"); !outs.empty()) shown = outs.front().first;
    ShowItem(shown);
  }
  FadeInIcon(collect ? gatherIcon.get() : itemSprite.get());
  if (eng::GameObject* t = text.get()) t->SetActive(!collect);
  if (!collect) {
    // The unit's own bubble gives way to the hand; MouseUp and HideHand bring it back.
    ShowCalledMaterial(false);
    SortCountText();
    hideText = false;
    UpdateHand();
  }
  ShowTutorialFinger();
  onHandCreate().Invoke(gameObject());
}

namespace {
// The tutorial's two ripe fields stand in these grid columns; each raises a finger with its hand.
constexpr int kHarvestFingerColumns[] = {25, 28};
constexpr const char* kHarvestFingerTemplate = "Hud/FingerSlideUI";

// The middle of a world picture of GO (its first sprite), or GO's point.
eng::Vec3 pictureMiddle(const eng::GameObject* go) {
  eng::Rect b;
  if (const auto* picture = go ? go->GetComponentInChildren<SpriteRenderer>() : nullptr; picture && picture->worldBounds(b))
    return {b.x + b.width / 2, b.y + b.height / 2, 0};
  return go ? go->position() : eng::Vec3{};
}
}  // namespace

void Hand::ShowTutorialFinger() {
  // Any earlier finger goes first, so repeated initializations never leave two on screen, and a
  // hand that fails the tests below shows none.
  HideTutorialFinger();
  TutorialManager* tutorial = TutorialManager::instance();
  if (!tutorial || tutorial->notGathered <= 0) return;
  Unit* unit = calledUnit ? calledUnit->GetComponentInChildren<Unit>() : nullptr;
  Replace* rep = dynamic_cast<FieldTile*>(unit) ? unit->replace() : nullptr;
  WindowManager* wm = WindowManager::instance();
  eng::GameObject* hud = wm ? wm->rootToParent.get() : nullptr;
  if (!rep || !hud) return;
  const int column = static_cast<int>(rep->positionInGrid.x);
  if (std::find(std::begin(kHarvestFingerColumns), std::end(kHarvestFingerColumns), column) ==
      std::end(kHarvestFingerColumns))
    return;
  eng::Camera* cam = eng::Camera::main();
  const eng::ui::Root* root = hud->GetComponentInParent<eng::ui::Root>();
  if (!cam || !root) return;
  // The finger grabs the hand where it shows and drags it onto its field. (Fixed spots of the
  // screen and fixed slides suit one picture of the island only; the hand and the field are
  // where this island shows them.)
  auto onHud = [&](eng::Vec3 world) {
    const eng::Vec3 s = cam->WorldToScreenPoint(world);
    return eng::ui::InverseTransformPoint(hud, root->ScreenToUi({s.x, s.y}));
  };
  eng::Vec3 handAt = gameObject()->position();
  if (const eng::GameObject* body = background.get()) handAt = pictureMiddle(body);
  // Both points are in the HUD's local space, and the slide is given relative to its start: a hand
  // at (100, 50) and a field at (180, 20) give locPos (100, 50) and to (80, -30).
  const eng::Vec2 from = onHud(handAt), onto = onHud(pictureMiddle(unit->gameObject()));
  if (Tip* tip = Tip::PutTipUI(hud, kHarvestFingerTemplate,
                               {"locPos", eng::Vec3{from.x, from.y, 0}, "from", eng::Vec3{},
                                "to", eng::Vec3{onto.x - from.x, onto.y - from.y, 0}}))
    tutorialFinger_ = tip->gameObject();
}

void Hand::HideTutorialFinger() {
  if (eng::GameObject* finger = tutorialFinger_.get()) eng::Destroy(finger);
  tutorialFinger_ = {};
}

// The caller supplies the need, so the configuration is not read. needCollect, _switch and fId
// keep their values and no creation event is raised. An id that is not a number becomes 0.
void Hand::InitializationSprite(const std::string& sid, int count) {
  setAlpha(background.get(), 1);
  setAlpha(backgroundArrow.get(), 1);
  if (eng::GameObject* gather = gatherIcon.get()) gather->SetActive(false);
  if (eng::GameObject* icon = itemSprite.get()) icon->SetActive(true);
  needSid = eng::json::parseInt64(sid).value_or(0);
  needCount = count;
  ShowItem(needSid);
  FadeInIcon(itemSprite.get());
  if (eng::GameObject* t = text.get()) t->SetActive(true);
  SortCountText();
  UpdateHand();
}

void Hand::ShowItem(int sid) {
  auto* r = itemSprite ? itemSprite->GetComponent<SpriteRenderer>() : nullptr;
  if (!r) return;
  const MaterialSpriteManager* pictures = MaterialSpriteManager::instance();
  const SpriteAsset* s = pictures ? pictures->GetSprite(sid) : nullptr;
  // An asset "egg" in atlas "food" becomes "food/egg", and without an atlas just "egg". With no
  // asset, item 42 falls back to "storage_42".
  r->sprite = s ? (s->atlas.empty() ? s->name : s->atlas + "/" + s->name) : "storage_" + std::to_string(sid);
}

void Hand::FadeInIcon(eng::GameObject* icon) {
  auto* r = icon ? icon->GetComponent<SpriteRenderer>() : nullptr;
  if (!r) return;
  // A fade still running from an earlier call would go on writing the same alpha, so it is stopped
  // by name before the new one starts from 0.
  eng::Tweens::Stop(icon, "iconFade");
  r->color.a = 0;
  eng::Tweens::FadeTo(icon, 1, kIconFade, false).from(0.f).delay(0.05f).name("iconFade").owner(this);
}

void Hand::SortCountText() {
  const auto* icon = itemSprite ? itemSprite->GetComponent<SpriteRenderer>() : nullptr;
  auto* count = text ? text->GetComponent<TextMesh>() : nullptr;
  if (!icon || !count) return;
  count->sortingLayerName = icon->sortingLayerName;
  count->sortingOrder = icon->order + 3;
}

// Prepares a hand that needs no stock: _switch lets MouseDown start the drag whatever canAction
// says, keeps the count text empty, and is required before a fuse can set off its barrel.
void Hand::InitializeSwitch(const std::string& sid) {
  _switch = true;
  needCollect = false;
  if (eng::GameObject* t = text.get()) {
    t->SetActive(true);
    if (auto* tm = t->GetComponent<TextMesh>()) tm->text.clear();
  }
  setAlpha(background.get(), 1);
  setAlpha(backgroundArrow.get(), 1);
  if (eng::GameObject* gather = gatherIcon.get()) gather->SetActive(false);
  if (eng::GameObject* icon = itemSprite.get()) icon->SetActive(true);
  ShowItem(int(eng::json::parseInt64(sid).value_or(0)));
}

void Hand::UpdateHand() {
  // White again (no longer red), at whatever alpha its fade has reached.
  if (auto* r = itemSprite ? itemSprite->GetComponent<SpriteRenderer>() : nullptr) r->color = {1, 1, 1, r->color.a};
  UpdateText();
  // Must run again after each action that may spend stock. With 3 held and 2 needed the text is
  // "3/2" and the hand can act; if that action takes 2, it becomes "1/2" and canAction turns
  // false.
  canAction = held(needSid) >= needCount;
  if (auto* tm = text ? text->GetComponent<TextMesh>() : nullptr) tm->color = canAction ? kEnough : kShort;
}

void Hand::UpdateText() {
  eng::GameObject* t = text.get();
  // hideText works for one refresh only and is cleared below. Code that refreshes during a drag
  // sets it again each time, otherwise the text hidden by MouseDown would reappear under the
  // finger.
  if (hideText) {
    if (t) t->SetActive(false);
  } else if (t) {
    t->SetActive(true);
    if (auto* tm = t->GetComponent<TextMesh>())
      tm->text = _switch ? "" : std::to_string(held(needSid)) + "/" + std::to_string(needCount);
  }
  hideText = false;
}

void Hand::CheckHand() {
  // Comes before the red tint because UpdateHand paints the icon white.
  UpdateHand();
  if (auto* r = itemSprite ? itemSprite->GetComponent<SpriteRenderer>() : nullptr) r->color = {1, 0, 0, 1};
}

void Hand::Resize(float scale) { Cloud::Resize(scale * 1.25f); }

void Hand::MouseDown() {
  HideTutorialFinger();
  Unit* unit = calledUnit ? calledUnit->GetComponentInChildren<Unit>() : nullptr;
  // Coins are exempt here: a hand whose need is coins may start dragging while short, and the
  // shortage is handled when it reaches a field.
  if (!canAction && !_switch && needSid != kCoins) {
    // Short of the item: no drag; the purchase route of the unit's kind opens.
    MouseUp();
    if (dynamic_cast<Animal*>(unit)) {
      openPurchase("Feed", "flash:1396606700679", unit->sid);
      ShowCalledMaterial(true);
    } else if (dynamic_cast<FieldTile*>(unit)) {
      if (needSid == kFertilizer) {
        if (App* app = App::instance()) app->CreatePurchaseManureWindow();
      } else {
        CreateHoldWindowForPurchase();
      }
    } else if (auto* cat = dynamic_cast<ZooCat*>(unit)) {
      cat->NotEnough();
    } else if (auto* invader = dynamic_cast<Invader*>(unit)) {
      invader->NotEnough();
    } else {
      OpenViewRoute();
    }
    return;
  }
  canClick = true;
  // A release within 0.1 s counts as a press and not a drag; MouseUp then feeds the called animal
  // directly.
  clickUntil_ = eng::Time::time() + 0.1;
  canInteract = true;
  if (eng::GameObject* t = text.get()) t->SetActive(false);
  setAlpha(background.get(), 0);
  setAlpha(backgroundArrow.get(), 0);
  if (App* app = App::instance()) {
    app->landingMode = true;
    app->EnableDisableCamera(true, false, false);
  }
  isMoving = true;
  // The world position is saved and set again around the detach, so that losing the parent does
  // not make the hand jump. It also becomes the start of the first path segment in Update.
  const eng::Vec3 at = gameObject()->position();
  gameObject()->SetParent(nullptr, false);
  gameObject()->setPosition(at);
  point = at;
  touching_.clear();
  if (!tutorialRuns())
    if (CameraControl* control = CameraControl::instance()) control->needEdgeMove = true;
}

void Hand::MouseUp() {
  HideTutorialFinger();
  if (CameraControl* control = CameraControl::instance()) control->needEdgeMove = false;
  if (eng::GameObject* called = calledUnit.get()) {
    if (auto* feed = called->GetComponentInChildren<FeedSample>(true)) {
      feed->ShowHideMaterial(true);
      if (canClick) {
        // A short press on an animal's hand feeds that animal.
        try {
          // An exception from the action is caught and logged so that the steps below still run;
          // without that, landingMode would stay on and the hand would never be parked.
          if (Unit* u = called->GetComponentInChildren<Unit>()) u->Action("Feed");
        } catch (...) {
          eng::log::error("Unit cant'n call Action(\"Feed\")");
        }
      }
    } else {
      ShowCalledMaterial(true);
    }
  }
  App* app = App::instance();
  if (app) app->landingMode = false;
  if (!tutorialRuns()) {
    if (app) app->EnableDisableCamera(false, false, false);
  } else if (CameraControl* control = CameraControl::instance()) {
    control->isReplace = true;
    control->SetCameraColliderEnabled(false);
  }
  // Raised before Park, so listeners still find the hand where it was released. HideHand raises
  // the same event after parking.
  onHandDestroy().Invoke(gameObject());
  isMoving = false;
  dragging_ = false;
  Park();
}

// Ends the drag while the finger is still down. The hand vanishes at once, but waitForUp puts off
// the rest of MouseUp, such as clearing landingMode and restoring the bubble, until Update sees
// the finger lift.
void Hand::MouseUpPlant() {
  isMoving = false;
  waitForUp = true;
  Park();
}

// Puts the hand away without a release: the camera and landingMode are left alone, and clearing
// canInteract makes OnContact ignore anything until the next MouseDown.
void Hand::HideHand() {
  canInteract = false;
  Park();
  ShowCalledMaterial(true);
  onHandDestroy().Invoke(gameObject());
}

void Hand::Update() {
  const auto& ps = eng::Input::pointers();
  // No pointer at all also counts as lifted, so a drag cannot stay stuck when the release itself
  // was not seen.
  const bool lifted = ps.empty() || ps.front().releasedThisFrame;
  if (waitForUp && lifted) {
    waitForUp = false;
    MouseUp();
  }
  if (isMoving) {
    eng::Camera* cam = eng::Camera::main();
    // The island holds still under a carried hand: a camera move still running (the end of a
    // window's focus on its unit) would slide the units away from the hand.
    if (cam) eng::Tweens::Stop(cam->gameObject());
    if (cam && !ps.empty()) {
      // Only the "World" layer is tested, so units under the finger do not catch the ray. When
      // nothing is hit, the hand stays where it was.
      auto hit = eng::Physics::Raycast(*cam, ps.front().position, eng::kInfinity, eng::LayerMask::GetMask({"World"}));
      if (hit) {
        const eng::Vec3 from = point;
        point = hit->point;
        gameObject()->setPosition({point.x, point.y, 0});
        TouchAlong(from, point);
      }
    }
    // isMoving is tested again because a contact in TouchAlong may already have ended the drag,
    // and a second MouseUp would raise the destroy event twice. The release frame still moves the
    // hand and makes its contacts first.
    if (isMoving && lifted) MouseUp();
  }
  // Checked after the release above, so a finger lifted in the very frame the time runs out still
  // counts as a press.
  if (canClick && eng::Time::time() >= clickUntil_) canClick = false;
}

// Samples the straight path between two frames, so a fast swipe does not jump over narrow units.
// Each sample compares the colliders under it with those of the sample before, and only newly
// entered ones become contacts.
void Hand::TouchAlong(eng::Vec3 from, eng::Vec3 to) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  const int mask = eng::LayerMask::GetMask({"Unit"});
  const eng::Vec3 forward = cam->forward();
  const float len = (to - from).length();
  // A move of 0.35 gives 3 samples, at 1/3, 2/3 and the end; a resting finger still gives one. The
  // start is left out because the previous segment ended there.
  const int steps = std::max(1, static_cast<int>(len / kContactStep));
  for (int i = 1; i <= steps && isMoving; ++i) {
    const eng::Vec3 at = from + (to - from) * (static_cast<float>(i) / steps);
    const eng::Ray ray{at - forward * (kContactReach), forward};
    auto hits = eng::Physics::RaycastAll(ray, 2 * kContactReach, mask);
    auto flat = eng::Physics2D::GetRayIntersectionAll(ray, 2 * kContactReach, mask);
    // Units may carry 3D or 2D colliders, so both result lists are merged and handled alike.
    hits.insert(hits.end(), flat.begin(), flat.end());
    std::set<const void*> now;
    // Held as handles because the action on one object may destroy another one in this list before
    // its turn.
    std::vector<eng::Handle<eng::GameObject>> entered;
    for (auto& h : hits) {
      if (!h.gameObject || h.gameObject == gameObject() || h.gameObject->IsChildOf(gameObject())) continue;
      const void* key = h.collider ? static_cast<const void*>(h.collider) : h.collider2D;
      now.insert(key);
      if (!touching_.count(key)) entered.emplace_back(h.gameObject);
    }
    // Stored before the contacts run: a contact can call MouseUp, whose Park clears touching_, and
    // storing it afterwards would undo that and carry old contacts into the next drag.
    touching_ = std::move(now);
    for (auto& go : entered)
      if (go && isMoving) OnContact(go.get());
  }
}

void Hand::OnContact(eng::GameObject* other) {
  if (!canInteract || !other) return;
  // Looks on the touched object, then, for a bubble, among the children of its parent, and last up
  // through the ancestors, so touching either a unit or its bubble finds the unit.
  auto touchedUnit = [other]() -> Unit* {
    if (Unit* u = other->GetComponent<Unit>()) return u;
    if (other->GetComponent<Cloud>() && other->parent()) return other->parent()->GetComponentInChildren<Unit>();
    return other->GetComponentInParent<Unit>();
  };
  // The three tests exclude each other in this order: animal tags win over a plant, and a plant
  // over a field. Whatever matches none of them reacts only if it is the called unit itself.
  const bool feeding = other->CompareTag("AnimalCloud") || other->CompareTag("Animal");
  const bool plant = !feeding && other->GetComponentInParent<Fplant>();
  const bool field = !feeding && !plant && dynamic_cast<FieldTile*>(touchedUnit());
  if (!feeding && !plant && !field) {
    eng::GameObject* called = calledUnit.get();
    if (other->CompareTag("Fire")) {
      // The fuse lights only its own barrel.
      eng::log::error("Blow barrel");
      Fireworks* barrel = other->parent() ? other->parent()->GetComponentInChildren<Fireworks>() : nullptr;
      if (other == called && _switch && barrel) {
        isBlowingBomb = true;
        barrel->BlowUp();
      }
      return;
    }
    if (other != called) return;
    Unit* unit = other->GetComponent<Unit>();
    if (auto* cat = dynamic_cast<ZooCat*>(unit))
      cat->Complete();
    else if (auto* invader = dynamic_cast<Invader*>(unit))
      invader->Complete();
    else if (auto* boss = dynamic_cast<Boss*>(unit))
      boss->Action("");
    return;
  }
  Unit* touched = touchedUnit();
  if (!touched) return;
  // Gathering compares no ids and checks no stock, so one swipe can gather from different kinds of
  // animals, plants and fields.
  if (needCollect) {
    touched->Action("Gather");
    return;
  }
  if (feeding)
    Feeding(touched, other);
  else if (plant)
    PlantFeeding(touched, other);
  else
    Sowing(touched);
}

void Hand::Feeding(Unit* touched, eng::GameObject* other) {
  Unit* called = calledUnit ? calledUnit->GetComponentInChildren<Unit>() : nullptr;
  // Only animals with the called animal's sid are fed; the others are passed over without ending
  // the drag.
  if (!dynamic_cast<Animal*>(called) || touched->sid != called->sid) return;
  if (canAction) {
    touched->Action("Feed");
    hideText = true;
    UpdateHand();
    return;
  }
  // A unit that cannot be clicked or waits to be collected opens no purchase, so brushing past it
  // with too little feed leaves the drag running.
  if (touched->cantClick || touched->needCollect) return;
  MouseUp();
  OpenPurchaseFor(other);
}

void Hand::PlantFeeding(Unit* touched, eng::GameObject* other) {
  Fplant* calledPlant = calledUnit ? calledUnit->GetComponentInChildren<Fplant>() : nullptr;
  if (!calledPlant) return;
  Fplant* plant = other->GetComponentInParent<Fplant>();
  // Compares the feed and not the unit's sid, so different plants that take the same feed can be
  // served in one stroke.
  if (plant && plant->feedSid == calledPlant->feedSid) {
    if (canAction) {
      touched->Action("Feed");
    } else {
      if (touched->cantClick || touched->needCollect) return;
      MouseUp();
      OpenPurchaseFor(other);
      return;
    }
  }
  hideText = true;
  UpdateHand();
}

void Hand::Sowing(Unit* touched) {
  Unit* called = calledUnit ? calledUnit->GetComponentInChildren<Unit>() : nullptr;
  if (called && touched->sid == called->sid) {
    const auto price = priceList(fId, "price");
    if (canAction) {
      // canAction covers only needSid, so coins and energy are checked here. With a price of 5
      // coins and 3 held, the drag ends first and the hand is gone before the field answers.
      if (held(kCoins) < countOf(price, kCoins) || held(kEnergy) < countOf(price, kEnergy)) MouseUp();
      touched->Action(fId);  // the field pays and opens its own dialog when it cannot
    } else {
      auto* fieldTile = dynamic_cast<FieldTile*>(touched);
      // When the seed is the field's manure and no fertilizer is left, the manure purchase opens
      // in place of the coin and energy dialogs below.
      if (fieldTile && !fId.empty() && fieldTile->manureId == fId) {
        MouseUp();
        if (held(kFertilizer) == 0) {
          if (App* app = App::instance()) app->CreatePurchaseManureWindow();
          return;
        }
      }
      if (touched->cantClick || touched->needCollect) return;
      MouseUp();
      // The first shortage in the configuration's order decides, and break keeps it to one dialog.
      // If coins and energy both suffice, the drag has ended and no dialog follows.
      for (auto& [id, n] : price) {
        if ((id == kCoins || id == kEnergy) && n > held(id)) {
          if (id == kCoins)
            CreateHoldWindowForBank();
          else
            CreateHoldWindowForPurchase();
          break;
        }
      }
      return;
    }
  }
  hideText = true;
  UpdateHand();
}

void Hand::OpenPurchaseFor(eng::GameObject* touched) {
  Unit* unit = touched->GetComponent<Unit>();
  // The touched object may be a bubble beside the unit and not the unit itself, so the search goes
  // on under its parent. Whatever is not an animal takes the route chosen by needSid.
  if (!unit && touched->parent()) unit = touched->parent()->GetComponentInChildren<Unit>();
  if (auto* animal = dynamic_cast<Animal*>(unit)) {
    openPurchase("Feed", "flash:1396606700679", animal->sid);
    if (Cloud* bubble = materialBubble(animal->gameObject())) bubble->ShowHideMaterial(true);
    return;
  }
  OpenViewRoute();
}

void Hand::OpenViewRoute() {
  // Stands when the needed item has no entry, or its "view" is absent or not a string, so a window
  // opens in each of these cases.
  std::string view = "water";
  try {
    if (const boost::json::value* entry = StorageEntry(std::to_string(needSid)))
      if (const boost::json::value* v = eng::json::find(*entry, "view"); v && v->is_string())
        view = std::string(v->as_string());
  } catch (const std::exception& e) {
    eng::log::warning(std::string("Hand: no purchase view: ") + e.what());
  }
  openPurchase(view, "flash:1406209151924", "");
}

void Hand::CreateHoldWindowForPurchase() { CreateHoldWindow(false); }

void Hand::CreateHoldWindowForBank() { CreateHoldWindow(true); }

// The same dialog as the fields' and seeds': nothing is paid, the bank or the energy purchase follows.
void Hand::CreateHoldWindow(bool coins) { farm::OpenShortageDialog(coins, this); }

void RegisterHandComponents() { eng::ComponentTypes::Register<Hand>(); }

}  // namespace sky

