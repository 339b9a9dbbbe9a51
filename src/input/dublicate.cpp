/*
 * Copies units by two routes. In the first, confirmHandle clears the static mark of the button's
 * unit and may start confirm, which waits briefly and has instant build a new copy from the unit's
 * template. In the second, conf_handle hands its own unit to the confirm bar, and the bar makes
 * the copy.
 */
#include "input/dublicate.h"

#include "core/templates_manager.h"
#include "engine/build.h"
#include "engine/input/pointer.h"
#include "engine/scene.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "units/unit.h"

namespace sky {

void DublicateObj::confirmHandle() {
  if (!eng::Build::isDebugBuild()) return;
  ConfirmReplace* button = confirmButton.get();
  Replace* rep = button ? button->replace.get() : nullptr;
  if (!rep) return;
  rep->isStatic = false;
  if (eng::Input::GetKey(eng::Key::LeftShift))
    if (eng::GameObject* root = rep->gameObject()->parent()) StartCoroutine(confirm(root), "confirm");
}

eng::Routine DublicateObj::confirm(eng::Handle<eng::GameObject> tar) {
  co_await eng::Wait(0.1);
  // The target can be destroyed during the 0.1 s wait, so it is held by handle and resolved only
  // now; a null result ends the routine.
  eng::GameObject* target = tar.get();
  if (!target) co_return;
  Unit* unit = target->GetComponentInChildren<Unit>();
  if (!unit) co_return;
  if (eng::GameObject* copy = instant(unit->sid)) copy->SetParent(target->parent(), true);
}

eng::GameObject* DublicateObj::instant(const std::string& unitSid) {
  TemplatesManager* templates = TemplatesManager::instance();
  eng::GameObject* copy = templates ? templates->InstantiateUnit(unitSid) : nullptr;
  if (!copy) return nullptr;
  copy->setPosition({0, 0, 0});
  if (Replace* rep = copy->GetComponentInChildren<Replace>()) {
    rep->PrepareForConstruction(true);
    rep->priceWhat = 1;
    rep->priceCount = 0;  // a free copy
    rep->isStatic = false;
    if (RaycastToUnit* router = RaycastToUnit::instance()) router->clickObject = rep->gameObject();
  }
  return copy;
}

void Dublicate::Start() { replace = GetComponent<Replace>(); }

void Dublicate::conf_handle() {
  if (!eng::Build::isDebugBuild()) return;
  eng::GameObject* parent = gameObject()->parent();
  ConfirmReplacePanel* bar = parent ? parent->GetComponentInChildren<ConfirmReplacePanel>() : nullptr;
  Replace* rep = replace.get();
  if (!bar || !rep) return;
  // DuplicateUnit takes only a cell, so the bar must know the source unit first. A unit at (4, 7)
  // asks for its copy at (5, 8).
  bar->replace = rep;
  bar->DuplicateUnit(rep->positionInGrid + eng::Vec2{1, 1});
}

void RegisterDublicateComponents() {
  eng::ComponentTypes::Register<DublicateObj>();
  eng::ComponentTypes::Register<Dublicate>();
}

}  // namespace sky
