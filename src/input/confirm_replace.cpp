/*
 * Carries out a release on one button of the confirm bar. MouseUp gives it to the panel while
 * painted copies exist, else to MakeOne, which acts on the single unit behind the replace handle.
 * The panel empties its list and calls MouseUp again, so a painted row ends in MakeOne too. The
 * object's name picks the action, so renaming a button object disables it.
 */
#include "input/confirm_replace.h"

#include "engine/strings.h"
#include "minigames/freezer.h"
#include "offers/purchase_window.h"

#include "core/app.h"
#include "ui/window.h"
#include "engine/physics/colliders.h"
#include "engine/scene.h"
#include "input/confirm_replace_panel.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "input/warning_delete_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/decor.h"
#include "units/unit.h"

namespace sky {

namespace {

// Works from the bar itself, from a button under it or from an object above it; the search
// downwards also takes inactive children.
ConfirmReplacePanel* PanelOf(const eng::GameObject* go) {
  if (!go) return nullptr;
  if (auto* p = go->GetComponent<ConfirmReplacePanel>()) return p;
  if (auto* p = go->GetComponentInParent<ConfirmReplacePanel>()) return p;
  return go->GetComponentInChildren<ConfirmReplacePanel>(true);
}

}  // namespace

void ConfirmReplace::Awake() {
  isConfirmButton = gameObject()->name() == "ConfirmButton";
  isLocked = true;  // the bar stays visible while the HUD is hidden for the placement
}

void ConfirmReplace::MouseUp() {
  checkOnPlace = false;
  ConfirmReplacePanel* panel = PanelOf(gameObject());
  if (panel && !panel->replaceUnits.empty())
    panel->MakeAll(this);
  else
    MakeOne();
}

void ConfirmReplace::MakeOne() {
  Replace* rep = replace.get();
  if (!rep) return;
  rep->isDuplicated = false;
  const std::string& name = gameObject()->name();
  if (name == "CancelButton") {
    rep->DeniedConfirmReplace(true);
    Replace::SwitchOnInterface();
    RaycastToUnit::blocked = false;
    MovetToDefaultPosition();
  } else if (name == "DeleteButton") {
    // A decoration goes at once; any other unit first asks through the warning window, which is
    // given this button.
    if (IsDecor())
      DeleteUnit();
    else
      OpenWarningWindow();
  } else if (name == "RotateButton") {
    if (!rep->rotateBlocked) rep->RotateUnit();
  } else if (name == "ConfirmButton") {
    if (rep->canPlace) {
      Replace::confirmPanel = PanelOf(gameObject());
      rep->DeniedConfirmReplace(false);
      MovetToDefaultPosition();
      // A golden walker put down kicks the freezers around it away.
      if (UnFreezer* unfreezer = rep->GetComponentInChildren<UnFreezer>(true)) unfreezer->FindFreezer();
    }
    const UserController* uc = UserController::instance();
    // In the tutorial (a phase other than -1) a confirm ends here, so no further copy is offered.
    if (uc && uc->tutorialPhase != -1) {
      if (ConfirmReplacePanel* panel = PanelOf(gameObject())) panel->SetConfirmButtonShine(false);
      return;
    }
    // One more of the same while the player can pay: the decoration and field units put the next
    // copy beside this one (chain placement); the base only shows the HUD again.
    if (Unit* unit = rep->GetComponent<Unit>()) {
      if (checkEnough()) {
        unit->CheckForDuplicate();
      } else {
        rep->isStart = true;
        Replace::SwitchOnInterface();
      }
    }
  }
}

eng::Routine ConfirmReplace::Check() {
  // Runs on the unit's placement component, so it ends with the unit.
  if (Replace* rep = replace.get()) rep->canPlace = true;
  checkOnPlace = true;
  // The routine belongs to the unit, so the button can go first; the handle is tested again after
  // every wait. The loop also ends when MouseUp clears checkOnPlace or the unit is gone.
  eng::Handle<ConfirmReplace> self(this);
  while (self && self->checkOnPlace) {
    Replace* rep = self->replace.get();
    if (!rep) break;
    const bool can = rep->canPlace;
    if (auto* r = self->GetComponent<SpriteRenderer>()) r->color = can ? eng::Color::white() : eng::Color{1, 1, 1, 0.6f};
    if (auto* c = self->GetComponent<eng::BoxCollider>()) c->SetEnabled(can);
    co_await eng::EndOfFrame();
  }
}

void ConfirmReplace::MovetToDefaultPosition() {
  eng::GameObject* bar = eng::FindObject("ConfirmReplaceBar");
  if (!bar) return;
  // Detached before it is placed, so that the parked position and the scale of one are not
  // relative to the unit that carried the bar.
  bar->SetParent(nullptr, false);
  bar->setPosition(Replace::kParkedBar);
  bar->setLocalScale(eng::Vec3::one());
  if (auto* panel = bar->GetComponent<ConfirmReplacePanel>()) panel->EnableDisableCost(false);
}

bool ConfirmReplace::checkEnough() {
  ConfirmReplacePanel* panel = PanelOf(gameObject());
  if (!panel) return false;
  Stock* stock = Stock::instance();
  // A total kept by the panel goes before the unit's own price, which counts only when the panel's
  // total or its material is 0. Either way typeCost is left holding the material asked for,
  // whether or not the stock covers it.
  if (panel->GetTotalCost() != 0 && panel->GetCostType() != 0) {
    typeCost = panel->GetCostType();
    return stock->CheckMaterial(panel->GetCostType(), panel->GetTotalCost());
  }
  const ConfirmReplace* first = gameObject()->GetComponentInChildren<ConfirmReplace>(true);
  const Replace* rep = first ? first->replace.get() : nullptr;
  if (!rep) return false;
  typeCost = rep->priceWhat;
  return stock->CheckMaterial(rep->priceWhat, rep->priceCount);
}

// COST is handed on as the material id that picks the purchase window, not as an amount; with 0 no
// window opens.
void ConfirmReplace::DeleteUnit(bool openWindow, int cost) {
  if (Replace* rep = replace.get()) rep->DeleteUnit();
  Replace::SwitchOnInterface();
  MovetToDefaultPosition();
  if (openWindow && cost != 0) OpenPurchaseWindow(cost);
}

void ConfirmReplace::OpenPurchaseWindow(int sid) {
  PurchaseWindow* open = PurchaseWindow::instance();
  switch (sid) {
    case Stock::FANTASY:
      open->Initialization("Energy", window_services::Text("storage:2:title"), "");
      break;
    case Stock::COINS:
      BankWindowSpecial::Show("Coins");
      break;
    case Stock::GEMS:
      BankWindowSpecial::Show("Gems");
      break;
    case 164:
      open->Initialization("furry", window_services::Text("flash:1382952379828"), "");
      break;
    default:
      break;
  }
}

bool ConfirmReplace::IsDecor() const {
  const eng::GameObject* bar = PanelOf(gameObject()) ? PanelOf(gameObject())->gameObject() : gameObject();
  // The bar hangs under the unit it serves, so the unit is looked for from the bar's parent
  // upwards. A parked bar has no parent and gives false, which sends a delete through the warning.
  const Unit* unit = bar && bar->parent() ? bar->parent()->GetComponentInParent<Unit>() : nullptr;
  if (!unit) return false;
  if (dynamic_cast<const Decor*>(unit)) return true;
  // Catches a unit that is a plain Unit by class but carries the type text, as the panel's copies
  // without a template may.
  return eng::ToLower(unit->type) == "decor";
}

void ConfirmReplace::OpenWarningWindow() {
  WindowManager* wm = WindowManager::instance();
  auto* window = wm ? wm->GetTyped<WarningDeleteWindow>("WarningDeleteWindow") : nullptr;
  const Replace* rep = replace.get();
  // Without the window or the unit nothing opens and nothing is deleted.
  if (!window || !rep) return;
  window->gameObject()->SetActive(true);
  const Unit* unit = rep->GetComponent<Unit>();
  window->Initialization(this, unit ? unit->unitName : std::string(), unit ? unit->sid : std::string());
}

}  // namespace sky
