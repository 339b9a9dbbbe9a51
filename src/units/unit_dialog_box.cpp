/*
 * Runs a speech box from creation to removal. TalkDialogManager::ShowDialog creates the tip, hooks
 * its own position and release into the box and calls Initialize; the box then reports its place
 * each frame for five seconds and starts the tip's fade. The tip's DestroyEvent leads back through
 * destroyHandle to the manager, which destroys the tip object. The manager's table links the two
 * sides, so an entry must exist for as long as the box runs.
 */
#include "units/unit_dialog_box.h"

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/widget.h"
#include "core/templates_manager.h"

namespace sky {

// ---- UnitTipWindow ----

void UnitTipWindow::StartKill() {
  // The flag is not reset here, so a repeated call cannot start a second pair of tweens.
  if (killing_) return;
  killing_ = true;
  if (!hasTweens) {
    DestroyTip();
    return;
  }
  eng::GameObject* go = gameObject();
  eng::Tweens::ScaleTo(go, {1.3f, 1.3f, 1}, kFadeSeconds).from(eng::Vec3{1, 1, 1}).owner(this);
  // Both tweens last 0.5 s, so completing the fade stands for both. The handle is tested because
  // the tip may be gone by then.
  eng::Tweens::FadeTo(go, 0, kFadeSeconds).owner(this).onComplete([h = eng::Handle<UnitTipWindow>(this)] {
    if (h) h->DestroyTip();
  });
}

void UnitTipWindow::VisitFields(eng::FieldVisitor& v) {
  LitheWindow::VisitFields(v);
  v.Field("hasTweens", hasTweens);
}

// ---- UnitDialogBox ----

eng::Vec3 UnitDialogBox::SpawnPosition() const {
  const eng::GameObject* spawn = DialogSpawn ? DialogSpawn.get() : gameObject();
  return spawn->position();
}

void UnitDialogBox::Initialize(eng::GameObject* obj, const std::string& text) {
  IsInited = true;
  if (position) position(this, gameObject()->position());
  UnitTipWindow* tip = obj ? obj->GetComponentInChildren<UnitTipWindow>(true) : nullptr;
  tipWnd = tip;
  // Ending through destroyHandle lets the manager drop its entry and destroy the unusable object;
  // otherwise this box could not speak again.
  if (!tip) {
    eng::log::error("UnitDialogBox: the speech box carries no tip window");
    destroyHandle();
    return;
  }
  tip->SetText(text);
  destroyToken_ = tip->DestroyEvent.Add([this](Tip*) { destroyHandle(); });
  // Stopping the named routine first means a new text gets its full five seconds instead of
  // sharing an older countdown.
  StopCoroutine("update");
  StartCoroutine(update(), "update");
}

eng::Routine UnitDialogBox::update() {
  double time = kShowSeconds;
  while (time > 0) {
    time -= eng::Time::deltaTime();
    if (position) position(this, SpawnPosition());
    co_await eng::NextFrame();
  }
  if (UnitTipWindow* tip = tipWnd.get()) tip->StartKill();
}

void UnitDialogBox::destroyHandle() {
  IsInited = false;
  // Unsubscribes before calling released, which destroys the tip, so the box is not called back a
  // second time.
  if (UnitTipWindow* tip = tipWnd.get()) tip->DestroyEvent.Remove(destroyToken_);
  destroyToken_ = 0;
  if (released) released(this);
}

void UnitDialogBox::VisitFields(eng::FieldVisitor& v) {
  v.Field("DialogSpawn", DialogSpawn);
  v.Field("DialogTemplate", DialogTemplate);
}

// ---- TalkDialogManager ----

void TalkDialogManager::Awake() { Instance = this; }

void TalkDialogManager::OnDestroy() {
  // The check keeps a manager that goes away late from clearing the pointer of a newer one.
  if (Instance == this) Instance = nullptr;
}

void TalkDialogManager::ShowDialog(const std::string& message, UnitDialogBox* dialog) {
  // A box that is still showing a tip keeps it, and the new message is dropped.
  if (!dialog || table.count(dialog)) return;
  eng::GameObject* tip = TemplatesManager::Create(dialog->DialogTemplate, gameObject());
  if (!tip) return;
  // Must precede Initialize, which already calls position and, on failure, released; both look the
  // box up here.
  table[dialog] = tip;
  dialog->released = [this](UnitDialogBox* box) { release(box); };
  dialog->position = [this](UnitDialogBox* box, eng::Vec3 pos) { position(box, pos); };
  dialog->Initialize(tip, message);
}

void TalkDialogManager::position(UnitDialogBox* dialog, eng::Vec3 pos) {
  auto it = table.find(dialog);
  eng::GameObject* tip = it == table.end() ? nullptr : it->second.get();
  eng::Camera* camera = eng::Camera::main();
  const auto roots = eng::ui::Root::all();
  if (!tip || !camera || roots.empty()) return;
  // World -> the main camera's viewport -> the screen -> the interface.
  const eng::Vec3 viewport = camera->WorldToViewportPoint(pos);
  const eng::Vec2 ui = roots.front()->ScreenToUi(camera->ViewportToScreenPoint({viewport.x, viewport.y}));
  tip->setPosition({ui.x, ui.y, tip->position().z});
}

void TalkDialogManager::release(UnitDialogBox* dialog) {
  auto it = table.find(dialog);
  if (it == table.end()) return;
  eng::GameObject* tip = it->second.get();
  // The object pointer is read before this, since erasing invalidates the iterator.
  table.erase(it);
  if (tip) eng::Destroy(tip);
}

}  // namespace sky
