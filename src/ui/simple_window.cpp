/*
 * Fills and runs one reusable notice window in three forms: the ordinary notice, the get-reward
 * form and the upgrade form. Each setup method picks the visible buttons and stores texts, picture
 * and follow-up data in fields; the click handlers bound in Awake later act on those fields.
 * Closing by OK or cancel raises the two close events, while the reward button closes without
 * them. OnHidden then decides whether another window opens or a material search is scheduled.
 */
#include "ui/simple_window.h"
#include "offers/purchase_window.h"

#include <cmath>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "core/settings.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_opener.h"
#include "engine/singleton.h"
#include "farming/product_field_window.h"
#include "production/production_ui.h"
#include "production/production_window.h"
#include "stock/stock.h"
#include "units/single.h"
#include "ui/window_manager.h"
#include "progression/helper.h"

namespace sky {

using namespace window_services;

namespace {

using production_ui::SetShown;

// Adds a Button component when the object has none. A null object is skipped, so a window may
// leave a button field unset.
void OnClick(eng::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  auto* button = go->GetComponent<eng::ui::Button>();
  if (!button) button = go->AddComponent<eng::ui::Button>();
  button->onClick.Add(std::move(fn));
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  // The search resumes after the inserted text, so a replacement that contains WHAT is not
  // replaced again. WHAT must not be empty: an empty string is found at every position and the
  // loop would not end.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace

void SimpleWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("messageLabel", messageLabel);
  v.Field("toShopBttn", toShopBttn);
  v.Field("toShopLabel", toShopLabel);
  v.Field("upgradeBttn", upgradeBttn);
  v.Field("upgradeLabel", upgradeLabel);
  v.Field("okBttn", okBttn);
  v.Field("okButtonLabel", okButtonLabel);
  v.Field("constrBttn", constrBttn);
  v.Field("constrLabel", constrLabel);
  v.Field("defaultSprite", defaultSprite);
  v.Field("sprite", sprite);
  v.Field("outline", outline);
  v.Field("openBankAfterClose", openBankAfterClose);
  v.Field("getRewBttn", getRewBttn);
  v.Field("getRewLabel", getRewLabel);
  v.Field("closeBttn", closeBttn);
}

void SimpleWindow::Awake() {
  OnClick(okBttn, [this] { CloseOkWindow(); });
  OnClick(closeBttn, [this] { CloseWindow(); });
  OnClick(getRewBttn, [this] { GetRewardFromSingle(); });
  OnClick(constrBttn, [this] { UpgradeUnit(); });
  OnClick(toShopBttn, [this] { SearchStorehouseInShop(); });
  OnClick(upgradeBttn, [this] { OpenStorehouse(); });
}

void SimpleWindow::Start() {
  if (okButtonLabel) okButtonLabel->setText(Text("flash:1382952380242"));
  if (toShopLabel) toShopLabel->setText(Text("flash:1393577477211"));
  if (upgradeLabel) upgradeLabel->setText(Text("flash:1393580216438"));
}

// Hides the other forms' buttons explicitly, because the shared instance may still show them from
// an earlier use.
void SimpleWindow::Initialization(const std::string& title, const std::string& message, const std::string& incomeSprite,
                                  bool needAdditionalBttns, const std::string& searchSid) {
  // Overwritten on each call, so an empty id cancels a search left by an earlier notice.
  searchSidAfterClose = searchSid;
  HudOff();
  const std::string text = ReplaceAll(message, "&", "\n");
  SetShown(getRewBttn, false);
  SetShown(constrBttn, false);
  if (needAdditionalBttns) {
    SetShown(okBttn, false);
    SetShown(toShopBttn, true);
    SetShown(upgradeBttn, true);
    // Counted on the scene's stock; a scene without one has no storehouses.
    const Stock* stock = eng::SceneInstance<Stock>::Get();
    // Without a stock n is 0, so the upgrade button is greyed and disabled; one storehouse is
    // enough to enable it.
    const int n = stock ? static_cast<int>(stock->fantasyStorehouses.size()) : 0;
    const bool can = n >= 1;
    if (upgradeBttn) {
      const char* look = can ? "YellowBttnSliced" : "GreyBttnSliced";
      if (auto* bg = upgradeBttn->GetComponent<eng::ui::Sprite>()) bg->setSpriteName(look);
      if (auto* button = upgradeBttn->GetComponent<eng::ui::Button>()) {
        button->normalSprite = look;
        button->setIsEnabled(can);
      }
    }
    SetFontToLabel(upgradeLabel, can ? normFont : greyFont);
  } else {
    SetShown(okBttn, true);
    SetShown(toShopBttn, false);
    SetShown(upgradeBttn, false);
  }
  if (titleLabel) titleLabel->setText(title);
  if (messageLabel) messageLabel->setText(text);
  if (incomeSprite.empty() || incomeSprite == "tip_fur" || incomeSprite == "top_fur") {
    ShowDefault(incomeSprite);
  } else {
    ShowItemPicture(incomeSprite, MAX_WIDTH);
  }
}

void SimpleWindow::ShowDefault(const std::string& name) {
  SetShown(defaultSprite, true);
  SetShown(sprite, false);
  SetShown(outline, false);
  if (!defaultSprite) return;
  if (name.empty()) {
    defaultSprite->setSpriteName("AddMeBttn");
    defaultSprite->MakePixelPerfect();
    defaultSprite->SetDimensions(196, 213);
    return;
  }
  defaultSprite->setSpriteName(name);
  defaultSprite->MakePixelPerfect();
  const float w = defaultSprite->width(), h = defaultSprite->height();
  // The ratio needs the size that MakePixelPerfect has just set. A 100 by 120 picture gets 213 /
  // 120 * 100 = 177.5, cut to 177 wide. A zero height keeps the width and avoids the division.
  const float width = h > 0 ? std::trunc(213.0f / h * w) : w;
  defaultSprite->SetDimensions(width, 213);
}

void SimpleWindow::ShowItemPicture(const std::string& id, int maxSide) {
  SetShown(defaultSprite, false);
  SetShown(sprite, true);
  SetShown(outline, true);
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  const SpriteAsset* item = sprites ? sprites->GetSprite(id) : nullptr;
  // The full-name look-up is a fallback for the picture alone; the outline accepts only a match by
  // id. Whatever is not found is blanked, so the shared window does not keep the previous notice's
  // picture.
  const SpriteAsset* shown = item ? item : (sprites ? sprites->GetSpriteByNameFull(id) : nullptr);
  if (sprite) {
    if (shown) {
      shown->ApplyTo(*sprite);
      MakePixelPerfect(sprite, maxSide);
    } else {
      sprite->setSpriteName("");
    }
  }
  if (outline) {
    if (item) {
      item->ApplyTo(*outline);
      MakePixelPerfect(outline, maxSide);
    } else {
      outline->setSpriteName("");
    }
    outline->gameObject()->setLocalScale({SCALE, SCALE, 1});
  }
}

// Scales the longer side to the limit, up as well as down: with 240, a 100 by 200 picture becomes
// 120 by 240. An empty size returns before the division, and a MAXSIDE of 0 or less falls back to
// the window's own limits.
void SimpleWindow::MakePixelPerfect(eng::ui::Sprite* picture, int maxSide) const {
  if (!picture) return;
  picture->MakePixelPerfect();
  const float w = picture->width(), h = picture->height();
  if (w <= 0 || h <= 0) return;
  const float tall = static_cast<float>(maxSide > 0 ? maxSide : MAX_WIDTH);
  const float wide = static_cast<float>(maxSide > 0 ? maxSide : MAX_HEIGHT);
  if (h > w)
    picture->SetDimensions(tall * w / h, tall);
  else
    picture->SetDimensions(wide, wide * h / w);
}

// Unlike the ordinary notice, this form gives the picture name straight to both sprites without an
// item look-up and shows the message without replacing "&". The unit is kept for
// GetRewardFromSingle.
void SimpleWindow::InitializationForSingle(const std::string& title, const std::string& message,
                                           eng::GameObject* unit, const std::string& incomeSprite) {
  SetShown(okBttn, false);
  SetShown(toShopBttn, false);
  SetShown(upgradeBttn, false);
  SetShown(constrBttn, false);
  SetShown(getRewBttn, true);
  if (getRewLabel) getRewLabel->setText(Text("flash:1393579618588"));
  if (titleLabel) titleLabel->setText(title);
  if (messageLabel) messageLabel->setText(message);
  if (incomeSprite.empty()) {
    ShowDefault("top_fur");
  } else {
    SetShown(defaultSprite, false);
    SetShown(sprite, true);
    SetShown(outline, true);
    for (eng::ui::Sprite* s : {sprite, outline}) {
      if (!s) continue;
      s->setSpriteName(incomeSprite);
      MakePixelPerfect(s, MAX_WIDTH);
    }
    if (outline) outline->gameObject()->setLocalScale({SCALE, SCALE, 1});
  }
  tower = unit;
}

void SimpleWindow::InitializationForUpgrade(const std::string& title, const std::string& message,
                                            eng::GameObject* toUpgrade, const std::string& incomeSprite) {
  SetShown(okBttn, false);
  SetShown(toShopBttn, false);
  SetShown(upgradeBttn, false);
  SetShown(getRewBttn, false);
  SetShown(constrBttn, true);
  if (constrLabel) constrLabel->setText(Text("flash:1396963489306"));
  if (titleLabel) titleLabel->setText(title);
  if (messageLabel) messageLabel->setText(message);
  if (incomeSprite.empty()) {
    SetShown(defaultSprite, true);
    SetShown(sprite, false);
    SetShown(outline, false);
  } else {
    // Fitted to 300 here, not to the MAX_WIDTH that the other forms use.
    ShowItemPicture(incomeSprite, 300);
  }
  forUnitUpgrade = toUpgrade;
}

void SimpleWindow::OnShown() {
  PlaySound(kOpenSound);
  InvokeOpenWindow();
  PopIn();
  AddToOpenWindows();
}

void SimpleWindow::OnHidden() {
  InvokeCloseWindow();
  if (Window* next = windowToOpen.get()) {
    // Cleared before the next window is activated, so a request is used once. With more than one
    // window listed it is dropped, not postponed. This branch returns early, so it schedules no
    // material search.
    windowToOpen.reset();
    if (OpenWindowCount() <= 1) {
      next->gameObject()->SetActive(true);
      PurchaseWindow::instance()->Initialization("Energy", Text("storage:2:title"), "");
    }
    // Unlisted here too, so a hiding that is not a CloseWindow leaves no stale entry.
    RemoveFromOpenWindows();
    return;
  }
  windowToOpen.reset();
  if (OpenWindowCount() == 1) SwitchCamera(false);
  RemoveFromOpenWindows();
  if (!searchSidAfterClose.empty()) {
    // Captured by value, so a notice set up during the half second cannot change what is searched
    // for.
    const std::string sid = searchSidAfterClose;
    Invoke("CheckSearchedMaterial", 0.5, [this, sid] { CheckSearchedMaterial(sid); });
  }
}

void SimpleWindow::CheckSearchedMaterial(const std::string& sid) {
  Helper::ItemDoubleHelp(sid);
}

// Calls the base CloseWindow and not this class's override, so listeners get OK without a CANCEL
// as well.
void SimpleWindow::CloseOkWindow() {
  Window::CloseWindow();
  if (openBankAfterClose) {
    openBankAfterClose = false;
    Invoke("OpenBankWindow", 0.7, [this] { OpenBankWindow(); });
  }
  eng::GameObject* sender = gameObject();
  CloseSimpleEventLevel(sender, SimpleArgs{SimpleArgs::button::OK, ""});
  WindowManager* wm = WindowManager::instance();
  const ProductionWindow* production = wm ? wm->productWindow() : nullptr;
  // CloseSimpleEventLevel has already fired; only CloseSimpleEvent is held back while the
  // production window's upgrade particles are active. A missing manager, window or particle object
  // lets it through.
  if (production && production->upgradeButtonParticles && production->upgradeButtonParticles->activeSelf()) return;
  CloseSimpleEvent(sender, SimpleArgs{SimpleArgs::button::OK, ""});
}

void SimpleWindow::CloseWindow() {
  Window::CloseWindow();
  eng::GameObject* sender = gameObject();
  CloseSimpleEvent(sender, SimpleArgs{SimpleArgs::button::CANCEL, ""});
  CloseSimpleEventLevel(sender, SimpleArgs{SimpleArgs::button::CANCEL, ""});
}

// Prefers the manager's shared window, so that its listeners get the CANCEL record; without one
// this window closes itself.
void SimpleWindow::CloseAsCancel() {
  if (WindowManager* wm = WindowManager::instance())
    if (SimpleWindow* shared = wm->simpleWindow()) {
      shared->CloseWindow();
      return;
    }
  CloseWindow();
}

// The reward comes before the close, and a missing unit or Single only skips the reward. The base
// CloseWindow is used, so neither close event is raised.
void SimpleWindow::GetRewardFromSingle() {
  if (eng::GameObject* unit = tower.get())
    if (Single* single = unit->GetComponentInChildren<Single>()) single->GetReward();
  Window::CloseWindow();
}

// Close listeners run before the target is read and upgraded. Both component types are tried, so
// an object may carry either one.
void SimpleWindow::UpgradeUnit() {
  CloseAsCancel();
  eng::GameObject* target = forUnitUpgrade.get();
  if (!target) return;
  if (ProductFieldWindow* field = target->GetComponent<ProductFieldWindow>()) field->Upgrade();
  if (ProductionWindow* production = target->GetComponent<ProductionWindow>()) production->Upgrade();
}

void SimpleWindow::SearchStorehouseInShop() {
  CloseAsCancel();
  if (Stock* stock = Stock::instance()) stock->ShowStorehouseInShop();
}

void SimpleWindow::OpenStorehouse() {
  CloseAsCancel();
  if (Stock* stock = Stock::instance()) stock->OpenStorehouseToUpgrade();
}

void SimpleWindow::OpenMarket() {
  eng::Platform::Url().Open(GameSettings::Get().storePageUrl);
}

void SimpleWindow::OpenBankWindow() {
  OpenBankSpecial("Coins");
}

}  // namespace sky
