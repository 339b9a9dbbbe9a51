/*
 * Shows a gift as a window and, when it is taken, flies the icons of its goods. Initialize stores
 * the goods in gifts; GetBonus later reads them, either dropping the icons at once or first
 * putting up the notice and dropping them from its callback. A showing goes through ShowPopIn,
 * which arms the take again, and a hiding goes through HideCleanUp and then HideBase. The two
 * windows differ on closing: hiding FBGiftWindow takes the bonus by itself, while AdminGiftWindow
 * drops icons only from its take button.
 */
#include "social/gift_windows.h"

#include "core/app.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "offers/sales_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "stock/treasures.h"
#include "ui/window_manager.h"

namespace sky {
using namespace window_services;

namespace {

void giftText(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

void giftShow(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// The step's picture becomes the check mark and its counts go.
void stepDone(eng::ui::Sprite* picture, std::initializer_list<eng::ui::Label*> counts) {
  // A template without this picture still gets its counts hidden below.
  if (picture) {
    picture->setAtlas("Hud");
    picture->setSpriteName(FBGiftWindow::kDoneSprite);
    picture->SetDimensions(FBGiftWindow::kDoneSize, FBGiftWindow::kDoneSize);
  }
  for (eng::ui::Label* count : counts)
    if (count) count->gameObject()->SetActive(false);
}

// Gives null for a missing cell or too few children, which giftText passes over, so a template
// lacking a part loses that part and no more. With two children, index 2 gives null.
eng::ui::Label* labelOfChild(eng::GameObject* cell, std::size_t index) {
  if (!cell || cell->childCount() <= index) return nullptr;
  return cell->child(index)->GetComponentInChildren<eng::ui::Label>(true);
}

eng::ui::Sprite* spriteOfChild(eng::GameObject* cell, std::size_t index) {
  if (!cell || cell->childCount() <= index) return nullptr;
  return cell->child(index)->GetComponentInChildren<eng::ui::Sprite>(true);
}

}  // namespace

// ---- what both share

bool GiftBonusWindow::CheckWarningWindow() const {
  // One good that is no currency is enough: coins alone give false, coins and wood give true.
  // Without a user controller the answer is false and the icons drop with no notice.
  UserController* uc = UserController::instance();
  if (!uc || uc->isTreasureIsland == 0) return false;
  for (const auto& [sid, count] : gifts)
    if (!Stock::IsCurrency(sid)) return true;
  return false;
}

void GiftBonusWindow::StockWarningCallback() {
  eng::Camera* cam = eng::Camera::main();
  // Without a main camera the icons start from the world's origin, raised by 2. The camera's own z
  // is dropped, so they lie in the plane z = 0.
  const eng::Vec3 at = cam ? cam->gameObject()->position() : eng::Vec3{};
  if (Treasures* t = Treasures::instance()) t->InstantiateBonus(gifts, {at.x, at.y + 2, 0}, true);
}

void GiftBonusWindow::GetBonus() {
  // The take button closes the window, and a closing takes the bonus: once per showing.
  if (taken_) return;
  // Set before CloseWindow, because FBGiftWindow::OnHidden calls GetBonus again; that inner call
  // then stops at the check above instead of dropping the icons twice.
  taken_ = true;
  if (isShown()) CloseWindow();
  if (!CheckWarningWindow()) {
    StockWarningCallback();
    return;
  }
  // The notice may be answered after this window is gone, so its callback holds a handle and does
  // nothing once the window no longer exists.
  eng::Handle<GiftBonusWindow> self(this);
  SalesManager::instance()->actionStock.CreateHoldWindow([self] {
    if (GiftBonusWindow* w = self.get()) w->StockWarningCallback();
  });
}

void GiftBonusWindow::ShowPopIn() {
  // The flag belongs to one showing. Left true from the last one, it would make the take button do
  // nothing.
  taken_ = false;
  PlaySound(kOpenSound);
  Window::OnShown();
  PopIn();
  SwitchCamera(true);
  AddToOpenWindows();
}

void GiftBonusWindow::HideCleanUp() {
  if (gameObject()) gameObject()->setLocalScale({1, 1, 1});
  ClearObjects();
  RemoveFromOpenWindows();
}

// Has to follow HideCleanUp, which unlists this window; otherwise the window would count itself as
// open and the base hide would be skipped.
void GiftBonusWindow::HideBase() {
  if (NoWindowOpen()) Window::OnHidden();
}

// ---- the operator's gift

AdminGiftWindow* AdminGiftWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<AdminGiftWindow>(kTemplateName) : nullptr;
}

void AdminGiftWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("buttonLabel", buttonLabel);
  v.Field("takeButton", takeButton);
  v.Field("closeButton", closeButton);
  v.Field("scrollView", scrollView);
  v.Field("giftItem", giftItem);
}

void AdminGiftWindow::Awake() {
  giftShow(giftItem, false);
  BindClick(takeButton, [this] {
    PlaySound(kCloseSound);
    GetBonus();
  });
  BindClick(closeButton, [this] { CloseWindow(); });
}

void AdminGiftWindow::Start() {
  giftText(titleLabel, Text(kTitleKey));
  giftText(descriptionLabel, Text(kDescriptionKey));
  giftText(buttonLabel, Text(kButtonKey));
}

void AdminGiftWindow::Initialize(const std::map<int, int>& giftsData) {
  gifts = giftsData;
  // The goods are stored before this check, so a template without a cell or grid lists nothing but
  // the take button still drops the icons.
  eng::GameObject* under = grid.get();
  if (!giftItem || !under) {
    eng::log::error("AdminGiftWindow: the template has no gift cell or grid; the gift is not listed");
    return;
  }
  for (const auto& [sid, count] : gifts) {
    const std::string id = std::to_string(sid);
    eng::GameObject* cell = eng::Instantiate(giftItem, under);
    cell->SetActive(true);
    cell->setName(id);
    // Cells put here are removed by ClearObjects at hiding; one left out would stay in the grid
    // and show up again beside the next gift.
    objectsToClear.push_back(cell);
    // An item the configuration does not know shows its id and no picture.
    const std::string title = StorageText(id, "title");
    giftText(labelOfChild(cell, 0), title.empty() ? id : Text(title));
    if (eng::ui::Sprite* picture = spriteOfChild(cell, 1)) {
      if (StorageEntry(id))
        ShowItemPicture(picture, id, kPictureSize, kPictureSize);
      else
        picture->gameObject()->SetActive(false);
    }
    giftText(labelOfChild(cell, 2), std::to_string(count));
  }
  if (auto* g = under->GetComponent<eng::ui::Grid>()) g->Reposition();
  // Scrolling is off while the cells are laid out. A gift of three kinds stays fixed; with four,
  // GridRepos runs and switches scrolling on again at its end.
  if (scrollView) scrollView->SetEnabled(false);
  if (gifts.size() > kCellsInView) StartCoroutine(GridRepos(), "GridRepos");
}

eng::Routine AdminGiftWindow::GridRepos() {
  co_await eng::EndOfFrame();
  // The grid is fetched anew after the wait, since it may have gone in the meantime. The view
  // returns to its start only after the layout, and scrolling comes on one frame later still.
  if (eng::GameObject* g = grid.get())
    if (auto* layout = g->GetComponent<eng::ui::Grid>()) layout->Reposition();
  if (scrollView) scrollView->ResetPosition();
  co_await eng::EndOfFrame();
  if (scrollView) scrollView->SetEnabled(gifts.size() > kCellsInView);
}

void AdminGiftWindow::CloseWindow() { Window::CloseWindow(); }

void AdminGiftWindow::OnShown() {
  // Comes before ShowPopIn, which lists this window as open, so the sweep runs before this showing
  // is listed.
  if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
  ShowPopIn();
}

void AdminGiftWindow::OnHidden() {
  HideCleanUp();
  HideBase();
}

// ---- the social-network gift

void FBGiftWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("helpLabel", helpLabel);
  v.Field("registrationLabel", registrationLabel);
  v.Field("registrationSprite", registrationSprite);
  v.Field("registrationCount", registrationCount);
  v.Field("level10Label", level10Label);
  v.Field("level10Sprite", level10Sprite);
  v.Field("level10Count", level10Count);
  v.Field("level20Label", level20Label);
  v.Field("level20Sprite", level20Sprite);
  v.Field("level20Count", level20Count);
  v.Field("level20Count2", level20Count2);
  v.Field("charTexture", charTexture);
  v.Field("backTexture", backTexture);
  v.Field("takeButton", takeButton);
  v.Field("closeButton", closeButton);
}

void FBGiftWindow::Awake() {
  BindClick(takeButton, [this] {
    PlaySound(kCloseSound);
    GetBonus();
  });
  BindClick(closeButton, [this] { CloseWindow(); });
}

void FBGiftWindow::Start() {
  giftText(titleLabel, kTitle);
  giftText(helpLabel, kHelp);
  giftText(registrationLabel, kRegistration);
  giftText(level10Label, kLevel10);
  giftText(level20Label, kLevel20);
}

void FBGiftWindow::Initialize(const std::map<int, int>& giftsData) {
  gifts = giftsData;
  stepDone(registrationSprite, {registrationCount});
  UserController* uc = UserController::instance();
  // Without a user controller the level counts as 0 and only the registration step is marked. At
  // level 12 the level 10 step is marked too, while the level 20 step keeps its picture and both
  // counts.
  const int level = uc ? uc->userLevel : 0;
  if (level >= 10) stepDone(level10Sprite, {level10Count});
  if (level >= 20) stepDone(level20Sprite, {level20Count, level20Count2});
}

void FBGiftWindow::CloseWindow() { Window::CloseWindow(); }

void FBGiftWindow::OnShown() {
  ShowPopIn();
  // Loaded at every showing, because OnHidden releases both pictures. One that fails to load is
  // logged and the window opens without it.
  for (eng::ui::Texture* picture : {charTexture, backTexture}) {
    if (!picture) continue;
    if (picture->Load(picture == charTexture ? kCharPicture : kBackPicture))
      picture->MakePixelPerfect();
    else
      eng::log::warning("FBGiftWindow: no picture " + std::string(picture == charTexture ? kCharPicture : kBackPicture));
  }
  loadedSprite = backTexture;
}

void FBGiftWindow::OnHidden() {
  if (charTexture) charTexture->Release();
  if (loadedSprite) loadedSprite->Release();
  loadedSprite = nullptr;
  HideCleanUp();
  // Closing by the cross takes the gift as well. After the take button this call finds the bonus
  // already taken and returns.
  GetBonus();
  HideBase();
}

}  // namespace sky
