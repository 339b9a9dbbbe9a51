/*
 * Handle puts the arrow up, starts a routine that looks at the open windows every frame and, on a
 * field, listens for production starts, which can carry the arrow to another field. All of them
 * share the same handles: once removeArrow has emptied arrowRend, the routine idles until putArrow
 * fills it again. UnHandle ends the routine, the subscription and the arrow.
 */
#include "tutorial/arrow_controller.h"

#include <vector>

#include "core/app.h"
#include "farming/field_tile.h"
#include "ui/lithe_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {

namespace {
bool anyWindowOpen() {
  const WindowManager* wm = WindowManager::instance();
  return wm && !wm->openWindows.empty();
}
}  // namespace

void ArrowController::Initialize(Unit* marked, const std::string& arrowTemplate, int reactions) {
  unit = marked;
  ArrowTemplate = arrowTemplate;
  count = reactions;
}

void ArrowController::putArrow() {
  Unit* u = unit.get();
  if (!u) return;
  u->HasArrow = true;
  const SpriteRenderer* s = u->sprite();
  // World units become pixels at 100 to a unit, so a picture of 2 by 3 units is passed as 200 by
  // 300; without a picture the size is zero.
  const eng::Vec2 size = s ? eng::Vec2{s->bounds.width * 100, s->bounds.height * 100} : eng::Vec2{0, 0};
  Tip* t = Tip::PutTip(u->gameObject(), ArrowTemplate, {"parSize", size});
  tip = t;
  arrowRend = t ? t->gameObject()->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
}

void ArrowController::Handle(eng::Object*, const std::string&) {
  putArrow();
  StartCoroutine(check4Wnd(), "check4Wnd");
  Unit* u = unit.get();
  if (u && u->GetComponent<FieldTile>() && !fieldToken_)
    fieldToken_ = FieldTile::FieldProductionStartEvent().Add([this](FieldTile* f) { handleProductionStart(f); });
}

eng::Routine ArrowController::check4Wnd() {
  for (;;) {
    if (SpriteRenderer* r = arrowRend.get()) {
      const bool show = !anyWindowOpen();
      r->SetEnabled(show);
      if (show) r->sortingLayerName = kTopLayer;
    }
    co_await eng::NextFrame();
  }
}

void ArrowController::removeArrow() {
  if (Unit* u = unit.get()) {
    if (eng::GameObject* own = u->arrow.get()) eng::Destroy(own);
    u->arrow = {};
    u->HasArrow = false;
  }
  if (Tip* t = tip.get()) eng::Destroy(t->gameObject());
  tip = {};
  arrowRend = {};
}

void ArrowController::UnHandle() {
  StopCoroutine("check4Wnd");
  if (fieldToken_) FieldTile::FieldProductionStartEvent().Remove(fieldToken_);
  fieldToken_ = 0;
  removeArrow();
}

void ArrowController::OnDestroy() {
  // The callback holds this, so it must be off the shared event before the controller is gone.
  if (fieldToken_) FieldTile::FieldProductionStartEvent().Remove(fieldToken_);
  fieldToken_ = 0;
}

void ArrowController::handleProductionStart(FieldTile* field) {
  // Each start spends one, even on a field without an arrow: from 2, the first start leaves 1 and
  // may move the arrow, the second leaves 0 and returns.
  --count;
  if (!field || !field->HasArrow || count == 0) return;
  removeArrow();
  auto* marked = dynamic_cast<FieldTile*>(unit.get());
  if (!marked || !marked->cantClick) return;
  App* app = App::instance();
  std::vector<std::string> sids{marked->sid};
  IUnit* next = app ? app->FindUnitFromHelp(sids, false, "", "", nullptr) : nullptr;
  auto* nextUnit = dynamic_cast<Unit*>(next);
  if (!nextUnit) return;
  unit = nextUnit;
  putArrow();
}

void UIArrowController::OnDisable() { eng::Destroy(gameObject()); }

}  // namespace sky
