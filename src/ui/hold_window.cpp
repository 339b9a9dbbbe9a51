/*
 * Shows a dialog with a title, a message, a picture and up to two buttons, and reports the choice
 * made. ShowOnce activates the window, fills it through Initialization and adds a callback for
 * that showing. The choice buttons and the close button all end in Click, which closes the window,
 * then calls the shared static event and then the window's own callbacks. Both receive the button
 * and the sprite ID kept from the last Initialization.
 */
#include "ui/hold_window.h"

#include <memory>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

HoldWindow::CloseEvent& HoldWindow::CloseSimpleEvent() {
  static CloseEvent e;
  static bool registered = false;
  // The flag registers the reset once, however often the event is fetched; the reset drops
  // handlers that would otherwise outlast a run.
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([] { e.Clear(); });
  }
  return e;
}

bool HoldWindow::IsEventHandlerRegistered(const eng::HandlerKey& searchDel) {
  if (!searchDel.owner) return false;
  return CloseSimpleEvent().Contains(searchDel);
}

void HoldWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleWindow", titleWindow);
  v.Field("descriptionText", descriptionText);
  v.Field("spriteDefault", spriteDefault);
  v.Field("sprite", sprite);
  v.Field("outline", outline);
  v.Field("buttonGO", buttonGO);
  v.Field("closeBttn", closeBttn);
}

void HoldWindow::Awake() {
  if (closeBttn) {
    auto* button = closeBttn->GetComponent<eng::ui::Button>();
    if (!button) button = closeBttn->AddComponent<eng::ui::Button>();
    button->onClick.Add([this] { CloseWindow(); });
  }
}

void HoldWindow::Initialization(const std::string& Title, const std::string& Message,
                                const std::vector<ButtonHoldWindow>& newButtons, const std::string& spriteID,
                                const std::string&) {
  HudOff();
  if (titleWindow) titleWindow->setText(Title);
  if (descriptionText) descriptionText->setText(Message);
  // Kept because Click hands it to the handlers along with the button.
  sid = spriteID;
  if (!spriteID.empty()) {
    SpriteDefaultTurnOn(false);
    const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
    const SpriteAsset* item = sprites ? sprites->GetSprite(spriteID) : nullptr;
    for (eng::ui::Sprite* s : {sprite, outline}) {
      if (!s) continue;
      if (item) {
        item->ApplyTo(*s);
        MakePixelPerfect(s);
      } else {
        // An unknown ID clears the name, so the picture of an earlier showing does not stay.
        s->setSpriteName("");
      }
    }
    if (outline) outline->gameObject()->setLocalScale({SCALE, SCALE, 1});
  } else {
    SpriteDefaultTurnOn(true);
  }
  buttons = newButtons;
  // A second showing without a close in between replaces the buttons instead of stacking them.
  DestroyButtons();
  // Only the first two records get a button; further ones are ignored. With an empty list the
  // close button is the one way left to answer here.
  if (buttons.size() == 1) {
    CreateButton(buttons[0], kSingleButtonPos);
  } else if (buttons.size() >= 2) {
    CreateButton(buttons[0], kFirstButtonPos);
    CreateButton(buttons[1], kSecondButtonPos);
  }
}

void HoldWindow::CreateButton(const ButtonHoldWindow& record, eng::Vec3 position) {
  if (!buttonGO) {
    eng::log::error("BUTTON_NULL");
    return;
  }
  eng::GameObject* go = eng::Instantiate(buttonGO, gameObject());
  if (!go) return;
  go->setLocalPosition(position);
  // Listed before the Button check, so DestroyButtons also removes a copy that has no Button.
  buttonsGO.emplace_back(go);
  if (auto* button = go->GetComponent<eng::ui::Button>()) {
    // Copied by value, so the click does not depend on the record, which the next Initialization
    // replaces.
    const SimpleArgs::button arg = record.handlerArg;
    button->onClick.Add([this, arg] { Click(arg); });
  } else {
    eng::log::error("BUTTON_NULL");
  }
  go->SetActive(true);
  if (auto* label = go->GetComponentInChildren<eng::ui::Label>(true)) label->setText(record.Title);
}

void HoldWindow::DestroyButtons() {
  for (auto& h : buttonsGO)
    if (eng::GameObject* go = h.get()) {
      go->SetActive(false);  // gone from view and input at once; freed at the frame's end
      eng::Destroy(go);
    }
  buttonsGO.clear();
}

void HoldWindow::Click(SimpleArgs::button arg) {
  // Names the base version on purpose: this class's CloseWindow calls Click, so an unqualified
  // call would recurse without end.
  Window::CloseWindow();
  eng::GameObject* sender = gameObject();
  if (!CloseSimpleEvent().Empty()) CloseSimpleEvent()(sender, SimpleArgs{arg, sid});
  if (!holdDel.empty()) {
    const SimpleArgs args{arg, sid};
    const auto callbacks = holdDel;  // a callback may remove itself
    // Callbacks added during the loop go into holdDel and not into this copy, so a dialog opened
    // from a callback waits for its own close.
    for (const auto& cb : callbacks)
      if (cb.fn) cb.fn(sender, args);
  }
}

// Closing without a choice is reported to the handlers as CANCEL.
void HoldWindow::CloseWindow() { Click(SimpleArgs::button::CANCEL); }

void HoldWindow::AddCallback(const closeDelegate& m) {
  if (m) holdDel.push_back(m);
}

// Compares keys alone, since std::function objects cannot be compared with each other. A delegate
// with the right key and no function is therefore enough to find or remove an entry.
bool HoldWindow::checkDelegate(const closeDelegate& m) const {
  for (const auto& cb : holdDel)
    if (cb.key == m.key) return true;
  return false;
}

void HoldWindow::RemoveCallback(const closeDelegate& m) {
  if (!checkDelegate(m)) return;
  // Searches from the back and removes one entry, so of several with the same key the latest goes
  // first.
  for (auto it = holdDel.rbegin(); it != holdDel.rend(); ++it)
    if (it->key == m.key) {
      // The base of a reverse iterator lies one past its element, so the iterator is moved on
      // first: for a match on the last of three, base() is end(), while next(it).base() is the
      // third entry.
      holdDel.erase(std::next(it).base());
      return;
    }
}

HoldWindow* operator+(HoldWindow& dialog, const CloseDelegate& m) {
  dialog.AddCallback(m);
  return &dialog;
}

HoldWindow* operator-(HoldWindow& dialog, const CloseDelegate& m) {
  dialog.RemoveCallback(m);
  return &dialog;
}

void HoldWindow::OnPress(bool isDown) { SwitchCameraNoFade(isDown); }

void HoldWindow::MakePixelPerfect(eng::ui::Sprite* picture) {
  if (!picture) return;
  picture->MakePixelPerfect();
  // Read after the sprite has taken its own size, so the ratio is that of the picture. Zero sizes
  // leave before the divisions.
  const float w = picture->width(), h = picture->height();
  if (w <= 0 || h <= 0) return;
  // The longer side gets the fixed length and the other follows the ratio: a 50 by 100 picture
  // becomes MAX_WIDTH / 2 by MAX_WIDTH. Square pictures take the second branch.
  if (h > w)
    picture->SetDimensions(MAX_WIDTH * w / h, MAX_WIDTH);
  else
    picture->SetDimensions(MAX_HEIGHT, MAX_HEIGHT * h / w);
}

// The default picture and the sprite with its outline exclude each other, so one call switches all
// three.
void HoldWindow::SpriteDefaultTurnOn(bool turn) {
  if (spriteDefault) spriteDefault->gameObject()->SetActive(turn);
  if (sprite) sprite->gameObject()->SetActive(!turn);
  if (outline) outline->gameObject()->SetActive(!turn);
}

void HoldWindow::OnShown() {
  PlaySound(kOpenSound);
  InvokeOpenWindow();
  PopIn();
  AddToOpenWindows();
  buttonsGO.clear();
}

void HoldWindow::OnHidden() {
  InvokeCloseWindow();
  SwitchCamera(false);
  RemoveFromOpenWindows();
  DestroyButtons();
}

void HoldWindow::ShowOnce(WindowManager* wm, const ChoiceDialog& dialog,
                          std::function<void(const DialogClose&)> onClose) {
  // The opener switches the camera as its own dialog asks (App does at once or 0.1 s later).
  HoldWindow* self = wm ? wm->holdWindow() : nullptr;
  if (!self) return;
  // Activation comes before filling. OnShown empties buttonsGO without destroying anything, so if
  // it ran after Initialization, DestroyButtons could no longer find the new buttons.
  self->gameObject()->SetActive(true);
  std::vector<ButtonHoldWindow> list;
  for (const auto& b : dialog.buttons) list.emplace_back(b.title, static_cast<SimpleArgs::button>(b.buttonID));
  self->Initialization(dialog.title, dialog.message, list, dialog.spriteID, dialog.spriteID);
  // The callback removes itself at the first close, so it belongs to this showing only.
  auto token = std::make_shared<int>(0);
  eng::HandlerKey key{token.get(), "ShowOnce"};
  // A handle and not a raw pointer, because the window may be gone by the time the callback runs.
  eng::Handle<HoldWindow> handle(self);
  self->AddCallback(CloseDelegate{key, [token, key, handle, onClose](eng::GameObject*, const SimpleArgs& args) {
                                    // Removal comes before onClose, so a dialog opened from there
                                    // starts without this callback. Click runs a copy, so erasing
                                    // the entry does not destroy the function being executed.
                                    if (HoldWindow* w = handle.get()) w->RemoveCallback(CloseDelegate{key, {}});
                                    if (onClose) onClose(DialogClose{static_cast<int>(args.buttonID), args.sid});
                                  }});
}

}  // namespace sky
