/*
 * Shows an item's title and help pages from the storage data and offers one button that leads on
 * to the caller's action. Awake wires the button once, and Initialization then fills the labels
 * and pictures and stores the action and the interface flag. A click closes the window and runs
 * that action, while OnHidden reads the flag to decide whether the base class does its own hiding
 * work.
 */
#include "progression/help_window.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace sky {

namespace {

eng::ui::Sprite* PictureOf(eng::GameObject* holder) {
  return holder ? holder->GetComponentInChildren<eng::ui::Sprite>(true) : nullptr;
}

// Sets the picture, goes to its native size and then scales it to the fixed width. A native 300 by
// 200 becomes 170 wide and int(170 / 300 * 200) = 113 high.
void ShowPicture(eng::ui::Sprite* sprite, const std::string& name) {
  if (!sprite) return;
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  const SpriteAsset* asset = sprites ? sprites->GetSpriteByNameFull(name) : nullptr;
  if (asset)
    asset->ApplyTo(*sprite);
  else
    sprite->setSpriteName(name);
  const eng::Vec2 native = sprite->nativeSize();
  // A sprite that reports no native size keeps its present one, and the scaling below starts from
  // that.
  if (native.x > 0 && native.y > 0) sprite->SetDimensions(native.x, native.y);
  const float w = sprite->width(), h = sprite->height();
  // Guards the division by the width.
  if (w <= 0) return;
  const int height = static_cast<int>(HelpWindow::kPictureWidth / w * h);
  sprite->SetDimensions(HelpWindow::kPictureWidth, static_cast<float>(height));
}

}  // namespace

void HelpWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("goLabel", goLabel);
  v.Field("titleLabel", titleLabel);
  v.Field("clickTip", clickTip);
  v.Field("itemLablels", itemLablels);
  v.Field("goButton", goButton);
}

void HelpWindow::Awake() {
  if (!goButton) return;
  auto* button = goButton->GetComponent<eng::ui::Button>();
  if (!button) button = goButton->AddComponent<eng::ui::Button>();
  button->onClick.Add([this] { ClickButtonGo(); });
}

void HelpWindow::Initialization(int sid, bool switchInterface, std::function<void()> method) {
  if (goLabel) goLabel->setText(window_services::Text("flash:1382952380298"));
  clickMethod = std::move(method);
  needSwitchInterface = switchInterface;
  const std::string id = std::to_string(sid);
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::value* entry = storage ? eng::json::find(*storage, id) : nullptr;
  const boost::json::value* title = entry ? eng::json::find(*entry, "title") : nullptr;
  if (titleLabel) titleLabel->setText(window_services::Text(title ? eng::json::asString(*title) : std::string()));
  const boost::json::value* help = entry ? eng::json::find(*entry, "help") : nullptr;
  if (!help) return;
  static constexpr const char* kPages[3] = {"1", "2", "3"};
  for (std::size_t i = 0; i < 3; ++i) {
    // Both lists are checked for length, so a template with fewer than three holders or labels
    // still fills the ones it has.
    eng::GameObject* holder = i < clickTip.size() ? clickTip[i] : nullptr;
    eng::ui::Label* label = i < itemLablels.size() ? itemLablels[i] : nullptr;
    const boost::json::value* page = eng::json::find(*help, kPages[i]);
    const boost::json::value* view = page ? eng::json::find(*page, "BSView") : nullptr;
    const boost::json::value* text = page ? eng::json::find(*page, "text") : nullptr;
    if (!view || !text) eng::log::warning("HelpWindow: item " + id + " has no help page " + kPages[i]);
    // Picture and text are handled apart: a page with only a text hides its holder and still fills
    // its label.
    if (holder) holder->SetActive(view != nullptr);
    if (view) ShowPicture(PictureOf(holder), eng::json::asString(*view));
    if (label) label->setText(text ? window_services::Text(eng::json::asString(*text)) : std::string());
  }
}

void HelpWindow::ClickButtonGo() {
  // Closed before the action runs, so a window that the action opens comes after this closing.
  CloseWindow();
  if (clickMethod) clickMethod();
}

void HelpWindow::OnShown() {
  window_services::PlaySound(kOpenSound);
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  Window::OnShown();
  PopIn();
}

void HelpWindow::OnHidden() {
  // A window hidden while still scaled down would keep that scale, so it is put back to full size
  // here.
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) go->setLocalScale({1, 1, 1});
  // Without the flag the base handler is skipped entirely, including whatever is later added to
  // it.
  if (needSwitchInterface) Window::OnHidden();
}

}  // namespace sky
