#include "input/raycast_to_unit.h"
#include "world/grid_cell.h"

#include <cmath>

#include "core/app.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/input/pointer.h"
#include "engine/input/world_input.h"
#include "engine/log.h"
#include "engine/physics/layers.h"
#include "engine/scene.h"
#include "input/camera_control.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/filled_circle.h"
#include "input/hand.h"
#include "input/replace.h"
#include "minigames/fireworks.h"
#include "save/user_controller.h"
#include "tutorial/tutorial_manager.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"
#include "world/island.h"

namespace sky {
namespace {

int unitMask() { return eng::LayerMask::GetMask({"Unit"}); }

// The first finger, or the mouse: the earliest pointer of the frame.
const eng::Pointer* primary() {
  auto& ps = eng::Input::pointers();
  return ps.empty() ? nullptr : &ps.front();
}

bool cancelledThisFrame(int id) {
  for (auto& e : eng::Input::events())
    if (e.id == id && e.phase == eng::PointerPhase::Cancel) return true;
  return false;
}

}  // namespace

RaycastToUnit* RaycastToUnit::instance() {
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->GetComponent<RaycastToUnit>() : nullptr;
}

std::vector<eng::RaycastHit> RaycastToUnit::UnitHits(eng::Vec2 screen) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return {};
  const eng::Ray ray = cam->ScreenPointToRay(screen);
  const int mask = unitMask();
  auto hits = eng::Physics::RaycastAll(ray, kRayLength, mask);
  auto flat = eng::Physics2D::GetRayIntersectionAll(ray, kRayLength, mask);
  if (!flat.empty()) {
    hits.insert(hits.end(), flat.begin(), flat.end());
    eng::SortHits(hits);
  }
  return hits;
}

eng::GameObject* RaycastToUnit::ChooseHit(const std::vector<eng::RaycastHit>& hits, int* last) {
  eng::GameObject* chosen = nullptr;
  std::int64_t best = -99999;
  std::uint32_t bestDrawn = 0;
  int key = 0;
  for (auto& h : hits) {
    if (!h.gameObject) continue;
    if (h.gameObject->name() == "Break" || h.gameObject->CompareTag("MainCamera")) break;
    key = static_cast<int>(h.sortingKey());
    // Of two at one layer and order, the one the last frame drew in front: a hen standing before
    // a building is the one the player sees and taps.
    if (key > best || (key == best && h.drawnAt > bestDrawn)) {
      best = key;
      bestDrawn = h.drawnAt;
      chosen = h.gameObject;
    }
  }
  if (last) *last = key;
  return chosen;
}

void RaycastToUnit::Start() {
  canEnter = false;
  coef = eng::Device::ScreenWidth() / 20;
  if (!hand)
    if (eng::GameObject* h = eng::FindObject(Hand::kName)) hand = h;
}

void RaycastToUnit::StopRing() {
  if (FilledCircle* ring = FilledCircle::instance(); ring && ring->isFilled) ring->FinishFilled();
}

void RaycastToUnit::Update() {
  const eng::Pointer* p = primary();
  const int touches = static_cast<int>(eng::Input::pointers().size());
  eng::Camera* cam = eng::Camera::main();
  const bool tooFar = cam && cam->gameObject()->localPosition().z < kFarthestDepth;
  if (touches > 1 || tooFar) {
    canEnter = false;
    StopRing();
    // A first finger lifted while another is down ends its press without a tap, so that the
    // placement lets go of the unit (and of the camera).
    if (p && p->releasedThisFrame && !tooFar) Release(true);
    return;
  }
  if (!p) return;
  if (cancelledThisFrame(p->id)) {
    // The finger left the window or the window lost the focus: no tap, but the press ends.
    canEnter = false;
    StopRing();
    Release(true);
    return;
  }
  if (eng::UiTakesPointer(p->id, p->position)) {  // over the HUD
    if (p->releasedThisFrame) EndPressWithoutTap();
    return;
  }

  if (p->pressedThisFrame && !CameraControl::WindowOpen()) {
    canEnter = true;
    pressed_ = true;
    clickPosition = {p->position.x, p->position.y, 0};
    UnitCast(p->position);
    if (clickObject.get() != hand.get() || !hand) {
      if (Hand* h = hand ? hand->GetComponent<Hand>() : nullptr) {
        h->HideHand();
        if (h->_switch) {
          // Aiming ends; the barrel stays where it is, unexploded.
          if (eng::GameObject* called = h->calledUnit.get())
            if (auto* barrel = called->GetComponentInChildren<Fireworks>()) barrel->HideTargets();
          h->_switch = false;
        }
      }
    }
    Click(true);
    exitNoted_ = false;
  } else if (!p->releasedThisFrame) {
    WatchForExit(p->position);
  }
  if (p->releasedThisFrame) Release(false);

  if (std::fabs(p->position.x - clickPosition.x) > coef || std::fabs(p->position.y - clickPosition.y) > coef ||
      touches == 2) {
    canEnter = false;
    StopRing();
  }
}

void RaycastToUnit::WatchForExit(eng::Vec2 screen) {
  // A hold that leaves the unit's collider can no longer lift it; the unit is told once a press.
  if (exitNoted_) return;
  eng::GameObject* pressed = clickObject.get();
  Replace* rep = pressed ? pressed->GetComponent<Replace>() : nullptr;
  if (!rep || !rep->isHold) return;
  for (const eng::RaycastHit& h : UnitHits(screen))
    if (h.gameObject == pressed) return;
  exitNoted_ = true;
  rep->MouseExit();
}

void RaycastToUnit::EndPressWithoutTap() {
  if (!pressed_) return;
  pressed_ = false;
  canEnter = false;
  StopRing();
  PressOrRelease(clickObject.get(), false, false);
}

void RaycastToUnit::Release(bool cancelled) {
  CameraControl* control = CameraControl::instance();
  if (CameraControl::WindowOpen() || (!cancelled && control && control->CameraColliderEnabled())) {
    EndPressWithoutTap();
    return;
  }
  pressed_ = false;
  App* app = App::instance();
  if (!cancelled && app && app->replaceMode && app->activeUnitForReplace && !clickObject && canEnter) {
    // A tap on empty ground refuses the placement.
    if (!CameraControl::TutorialFinished()) return;
    eng::GameObject* bar = eng::FindObject("ConfirmReplaceBar");
    ConfirmReplacePanel* panel = bar ? bar->GetComponent<ConfirmReplacePanel>() : nullptr;
    if (Replace* rep = app->activeUnitForReplace->GetComponentInChildren<Replace>()) {
      if (panel && (rep->tiles || !panel->replaceUnits.empty())) {
        // A painted set is never committed by an empty tap: every copy and the painted tile go,
        // unpaid (committing the last copy here would leave the others to the next confirm's bill).
        rep->duplicatedDecor = true;
        panel->DeleteAllTiles();
        RaycastToUnit::blocked = false;
        app->replaceMode = false;
        app->activeUnitForReplace = nullptr;
      } else {
        rep->DeniedConfirmReplace(rep->fromShop);
      }
    }
    if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOnInterface();
    if (bar) ConfirmReplace::MovetToDefaultPosition();
  }
  Click(false);
}

void RaycastToUnit::UnitCast(eng::Vec2 screen) {
  clickObject = nullptr;
  auto hits = UnitHits(screen);
  if (hits.empty()) return;
  for (auto& h : hits)
    if (h.gameObject && h.gameObject->CompareTag("MainCamera")) return;
  if (CameraControl::TutorialFinished()) {
    clickObject = ChooseHit(hits, &layerNumber);
    return;
  }
  // While the tutorial runs it decides what may be pressed.
  TutorialManager* tut = TutorialManager::instance();
  layerNumber = 0;
  std::int64_t best = -99999;
  // A tap moves the tutorial on once, however many of its tagged units the ray meets.
  bool tutorialTapped = false;
  for (auto& h : hits) {
    eng::GameObject* go = h.gameObject;
    if (!go) continue;
    if (go->name() == "Break" || go->CompareTag("MainCamera")) break;
    if (tut && go == tut->tutTempClick.get()) {
      clickObject = go;
      break;
    }
    if (go->name() == "ConfirmButton") clickObject = go;
    if (tut && tut->canClickFields) {
      if (auto* u = go->GetComponent<IUnit>(); u && u->IsFieldTile()) {
        clickObject = go;
        best = layerNumber;
      }
    }
    if (go->GetComponent<Hand>()) {
      clickObject = go;
      best = layerNumber;
    }
    layerNumber = static_cast<int>(h.sortingKey());
    if (layerNumber > best && go->CompareTag("TutorialUnit")) {
      best = layerNumber;
      tutorialTapped = true;
      clickObject = nullptr;
    }
  }
  if (tutorialTapped && tut) tut->CheckAction();
}

void RaycastToUnit::Click(bool isDown) {
  if (CameraControl* control = CameraControl::instance()) control->CameraFollow(nullptr, 0);
  PressOrRelease(clickObject.get(), isDown, canEnter);
}

void RaycastToUnit::PressOrRelease(eng::GameObject* go, bool isDown, bool stillATap) {
  if (!go) return;
  if (Replace* rep = go->GetComponent<Replace>()) {
    if (isDown)
      rep->MouseDown();
    else
      rep->MouseUp();
    return;
  }
  if (isDown) {
    if (Cloud* cloud = go->GetComponent<Cloud>()) cloud->MouseDown();
    return;
  }
  App* app = App::instance();
  if (!stillATap && !(app && app->landingMode)) return;
  Cloud* cloud = go->GetComponent<Cloud>();
  if (!cloud && go->parent()) cloud = go->parent()->GetComponentInChildren<Cloud>();
  if (cloud) cloud->MouseUp();
}

Vector2Int RaycastSingle::GetPositionInGrid(bool center) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return {};
  eng::Vec2 screen;
  if (center) {
    screen = cam->ViewportToScreenPoint({0.5f, 0.5f});
  } else {
    const auto& ps = eng::Input::pointers();
    if (ps.empty()) return {};
    screen = ps.front().position;
  }
  auto hit = eng::Physics::Raycast(*cam, screen, eng::kInfinity, eng::LayerMask::GetMask({"World"}));
  if (!hit) return {};
  eng::BoxCollider2D* ground =
      eng::Physics2D::OverlapPoint({hit->point.x, hit->point.y}, eng::LayerMask::GetMask({"Ground"}));
  if (!ground) return {};
  eng::GameObject* islandGo = ground->gameObject();
  if (!islandGo->GetComponent<Island>()) {
    eng::log::info("island is null");
    return {};
  }
  const eng::Vec3 local = hit->point - islandGo->position();
  const eng::Vec2 diagonal = grid::LocalToDiagonal({local.x, local.y});
  const float a = diagonal.x, b = diagonal.y;
  Vector2Int cell;
  cell.x = a > 0 ? 0 : static_cast<int>(-a);
  cell.y = b > 0 ? 0 : static_cast<int>(-b);
  _island = islandGo;
  return cell;
}

}  // namespace sky
