/*
 * Plays the chest game as a chain of timed coroutines shared by the window and its chests.
 * Initialize lays out the chests; a tap goes from AdsItem to the window's Pick, which after a
 * delay leads through GetBonus to ShowReward. That hands the reward to the picked chest, whose
 * SmoothMove and FinalMoves end by asking the window to close. The map in gifts is the common
 * state: it supplies the picture and the flying icons, and emptying it marks the game as over.
 */
#include "offers/ads_gift_window.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/time.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "stock/treasures.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

namespace {

// The smooth damping of a position towards TARGET over SMOOTHTIME, the speed carried in VELOCITY.
eng::Vec3 SmoothDamp(eng::Vec3 current, eng::Vec3 target, eng::Vec3& velocity, float smoothTime, float dt) {
  // A critically damped spring, with exp approximating e to the power -x. For smoothTime 0.25
  // omega is 8; with dt 0.01, x is 0.08 and exp about 0.923. From rest at a distance of 100, temp
  // is 8 and the new distance 108 * 0.923, about 99.7: a slow start that gathers speed through
  // velocity.
  const float omega = 2.f / std::max(0.0001f, smoothTime);
  const float x = omega * dt;
  const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const eng::Vec3 change = current - target;
  const eng::Vec3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * exp;
  return target + (change + temp) * exp;
}

// Ignores null, so chests whose template lacks a tween need no checks at the calls.
template <class T>
void Enable(T* c, bool on) {
  if (c) c->SetEnabled(on);
}

}  // namespace

// ---- AdsItem ----

void AdsItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("chestSprite", chestSprite);
  v.Field("shineSprite", shineSprite);
  v.Field("itemSprite", itemSprite);
  v.Field("itemTitle", itemTitle);
  v.Field("itemCount", itemCount);
  v.Field("particleGO", particleGO);
  v.Field("tweenRotation", tweenRotation);
  v.Field("TweenScale", TweenScale);
  v.Field("shineAlpha", shineAlpha);
}

void AdsItem::Awake() { BindClick(gameObject(), [this] { Pick(); }); }

// The chest does not change its own look here: the window decides whether the tap counts and which
// chests are put back.
void AdsItem::Pick() {
  if (w) w->Pick(this);
}

eng::ui::TweenPosition* AdsItem::chestBob() const {
  return chestSprite ? chestSprite->gameObject()->GetComponent<eng::ui::TweenPosition>() : nullptr;
}

eng::ui::TweenRotation* AdsItem::chestShake() const {
  return chestSprite ? chestSprite->gameObject()->GetComponent<eng::ui::TweenRotation>() : nullptr;
}

void AdsItem::ResetRotation() { gameObject()->setLocalEulerAngles({0, 0, 0}); }

void AdsItem::Picked() {
  if (TweenScale) TweenScale->PlayForward();
  if (shineAlpha) shineAlpha->PlayForward();
  Enable(tweenRotation, true);
  Enable(chestBob(), false);
}

void AdsItem::UnPicked() {
  if (TweenScale) TweenScale->PlayReverse();
  if (shineAlpha) shineAlpha->PlayReverse();
  Enable(tweenRotation, false);
  // Disabling the tween leaves the chest at whatever angle it had reached, so the angle is set
  // back by hand.
  ResetRotation();
  Enable(chestBob(), true);
}

void AdsItem::Disappear() { StartCoroutine(SmoothDisappear(), "SmoothDisappear"); }

eng::Routine AdsItem::SmoothDisappear() {
  // Steps of 0.1 every 0.05 seconds take a full chest to nothing in about half a second, within
  // the one second the window's ShowReward waits before it moves the picked chest.
  while (chestSprite && chestSprite->alpha() > 0) {
    chestSprite->setAlpha(std::max(0.f, chestSprite->alpha() - 0.1f));
    if (shineSprite) shineSprite->setAlpha(std::max(0.f, shineSprite->alpha() - 0.1f));
    co_await eng::Wait(0.05);
  }
}

void AdsItem::ShowReward(const std::string& spriteSid, int count, const std::string& title, eng::Vec3 target) {
  if (itemSprite) {
    ShowItemPicture(itemSprite, spriteSid, 125, 110);
    // The picture starts at a tenth of its size because FinalMoves grows it to full size once the
    // chest is open.
    itemSprite->gameObject()->setLocalScale({0.1f, 0.1f, 0.1f});
  }
  if (itemCount) itemCount->setText("x" + std::to_string(count));
  if (itemTitle) itemTitle->setText(title);
  StartCoroutine(SmoothMove(target), "SmoothMove");
}

eng::Routine AdsItem::SmoothMove(eng::Vec3 target) {
  Enable(tweenRotation, false);
  ResetRotation();
  eng::GameObject* go = gameObject();
  // Damping only creeps towards its target, so a distance of 2 counts as arrived. The chest grows
  // by 0.05 a step up to about double size, and the growth stops early if it arrives first.
  while (eng::distance(go->localPosition(), target) > 2) {
    // The floor of 0.01 keeps the chest moving when a frame reports no elapsed time; with dt 0 the
    // loop would make no progress.
    go->setLocalPosition(SmoothDamp(go->localPosition(), target, velocity, 0.25f, std::max(0.01f, eng::Time::deltaTime())));
    if (go->localScale().x < 2) go->setLocalScale(go->localScale() + eng::Vec3{0.05f, 0.05f, 0.05f});
    co_await eng::Wait(0.01);
  }
  PlaySound(kOpenSound);
  Enable(chestShake(), true);
  co_await eng::Wait(0.5);
  Enable(chestShake(), false);
  // The shake can stop at a tilt, so the sprite is straightened before it changes to the open
  // chest.
  if (chestSprite) chestSprite->gameObject()->setLocalEulerAngles({0, 0, 0});
  if (particleGO) particleGO->SetActive(true);
  if (chestSprite) chestSprite->setSpriteName(kOpenedChest);
  co_await eng::Wait(0.3);
  FinalMove();
}

void AdsItem::FinalMove() { StartCoroutine(FinalMoves(), "FinalMoves"); }

eng::Routine AdsItem::FinalMoves() {
  if (itemSprite) {
    eng::GameObject* item = itemSprite->gameObject();
    item->SetActive(true);
    // From 0.1 to 1 in steps of 0.05 is about 18 steps. The chest loses 0.065 alpha in each, so it
    // is gone after about 16, just before the item reaches full size.
    while (item->localScale().x < 1) {
      item->setLocalScale(item->localScale() + eng::Vec3{0.05f, 0.05f, 0.05f});
      if (chestSprite) chestSprite->setAlpha(std::max(0.f, chestSprite->alpha() - 0.065f));
      co_await eng::Wait(0.01);
    }
  }
  // Reached without an item sprite too, so the window still gets its request to close.
  if (w) w->DelayedCloseWindow();
}

// ---- AdsGiftWindow ----

void AdsGiftWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("buttonLabel", buttonLabel);
  v.Field("giftTemplate", giftTemplate);
  v.Field("buttonBack", buttonBack);
  v.Field("personageSprite", personageSprite);
}

void AdsGiftWindow::Start() {
  if (descriptionLabel) descriptionLabel->setText(Text(kDescriptionKey));
  if (buttonLabel) buttonLabel->setText(Text(kButtonKey));
}

eng::GameObject* AdsGiftWindow::button() const {
  return buttonLabel && buttonLabel->gameObject() ? buttonLabel->gameObject()->parent() : nullptr;
}

void AdsGiftWindow::SetButtonLook(const char* look) {
  if (buttonBack) buttonBack->setSpriteName(look);
  // The Button's own normal sprite changes together with the background, so the two keep the same
  // look.
  if (eng::GameObject* b = button())
    if (auto* ui = b->GetComponent<eng::ui::Button>()) ui->normalSprite = look;
}

void AdsGiftWindow::EnableMoveTweens(bool on, bool reset) {
  eng::GameObject* moving[] = {descriptionLabel ? descriptionLabel->gameObject() : nullptr, button(),
                               personageSprite ? personageSprite->gameObject() : nullptr};
  for (eng::GameObject* go : moving) {
    auto* t = go ? go->GetComponent<eng::ui::TweenPosition>() : nullptr;
    if (!t) continue;
    // Initialize calls this with reset and leaves the tweens stopped at their beginning;
    // ShowReward later enables them without a reset, and FinishTween stops them where they are.
    if (reset) t->ResetToBeginning();
    t->SetEnabled(on);
  }
}

void AdsGiftWindow::OnShown() {
  // The other windows are closed before this one adds itself to the open list below.
  if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
  PlaySound(kOpenSound);
  Window::OnShown();
  PopIn();
  SwitchCamera(true);
  AddToOpenWindows();
}

void AdsGiftWindow::Initialize(const std::map<int, int>& reward) {
  // The window object can be used for another game, so the flags, the positions moved by the
  // tweens, the button look and the old chests are all put back before new chests are made.
  gettingReward = false;
  isPicked = false;
  if (descriptionLabel) descriptionLabel->gameObject()->setLocalPosition({76, 230, 0});
  if (eng::GameObject* b = button()) b->setLocalPosition({92, -291, 0});
  if (personageSprite) personageSprite->gameObject()->setLocalPosition({-319, 0, 0});
  EnableMoveTweens(false, true);
  SetButtonLook(kIdleButton);
  gifts = reward;
  DropChests();
  if (gifts.empty()) {
    // Nothing to show (a treasure that rolled nothing): the window goes without a game.
    eng::log::warning("AdsGiftWindow: an empty reward; the window closes");
    CloseWindow();
    return;
  }
  eng::GameObject* parent = grid ? grid.get() : gameObject();
  for (int i = 0; i < kChests && giftTemplate; ++i) {
    eng::GameObject* chest = eng::Instantiate(giftTemplate, parent);
    chest->SetActive(true);
    // Recorded before the AdsItem check, because DropChests reaches only chests listed in
    // pickItems.
    objectsToClear.push_back(chest);
    AdsItem* item = chest->GetComponent<AdsItem>();
    if (!item) continue;
    pickItems.push_back(item);
    item->Init(this);
  }
  StartCoroutine(GridRepos(), "GridRepos");
}

eng::Routine AdsGiftWindow::GridRepos() {
  co_await eng::EndOfFrame();
  if (auto* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) {
    g->Reposition();
    g->repositionNow = true;
  }
  co_await eng::EndOfFrame();
}

void AdsGiftWindow::Pick(AdsItem* item) {
  PlaySound(kOpenSound);
  // The first pick is final: later taps play the sound and change nothing, so only one GetBonus is
  // scheduled per game.
  if (gettingReward || isPicked) return;
  for (std::size_t i = 0; i < pickItems.size(); ++i) {
    if (pickItems[i] == item)
      pickId = static_cast<int>(i);
    else if (pickItems[i])
      pickItems[i]->UnPicked();
  }
  isPicked = true;
  if (item) item->Picked();
  Invoke("GetBonus", kBonusDelay, [this] { GetBonus(); });
  SetButtonLook(kPickedButton);
}

void AdsGiftWindow::GetBonus() {
  // The window may have closed during the delay, and a second call must not start the reveal
  // again.
  if (!isPicked || gettingReward || !isShown()) return;
  gettingReward = true;
  StartCoroutine(ShowReward(), "ShowReward");
}

eng::Routine AdsGiftWindow::ShowReward() {
  AdsItem* picked = pickId >= 0 && pickId < static_cast<int>(pickItems.size()) ? pickItems[pickId] : nullptr;
  for (AdsItem* item : pickItems)
    if (item && item != picked) item->Disappear();
  co_await eng::Wait(1);
  // A close during the wait destroys the chests and empties gifts, so this test ends the routine
  // before picked is used.
  if (!picked || gifts.empty()) co_return;
  // The chest shows the last good of the reward; the icons fly for the first.
  const auto& [sid, count] = *gifts.rbegin();
  const std::string id = std::to_string(sid);
  picked->ShowReward(id, count, Text(StorageText(id, "title")), kRevealAt);
  EnableMoveTweens(true, false);
}

void AdsGiftWindow::DelayedCloseWindow() {
  Invoke("DelayedCloseWindow", kCloseDelay, [this] {
    // The player may have closed the window during the delay.
    if (isShown()) CloseWindow();
  });
}

void AdsGiftWindow::CloseWindow() {
  // Drops a pending GetBonus or delayed close, which would otherwise fire after the window has
  // gone.
  CancelInvoke();
  if (!gifts.empty()) {
    const auto& [sid, count] = *gifts.begin();
    // A count of 40 flies 15 icons. They hang under the window's parent, not under the window that
    // is about to close.
    const int n = std::min(count, kMaxIcons);
    for (int i = 0; i < n; ++i) MakeFly(sid, gameObject()->parent());
  }
  DropChests();
  gifts.clear();  // a second close (the close-all of a later window) flies nothing more
  Window::CloseWindow();
}

void AdsGiftWindow::DropChests() {
  for (AdsItem* item : pickItems) {
    if (!item) continue;
    eng::GameObject* chest = item->gameObject();
    // Taken off the clearing list first, so that ClearObjects does not meet a chest already
    // destroyed here.
    std::erase(objectsToClear, chest);
    eng::Destroy(chest);
  }
  pickItems.clear();
}

void AdsGiftWindow::MakeFly(int sid, eng::GameObject* parent) {
  CollectedItem* icon = CollectedItem::AtElement(sid, parent);
  if (!icon) return;
  // The flight runs as the icon's own coroutine, so it is not tied to the closing window.
  icon->StartCoroutine(icon->boom(true, {}, 2.5f, 1), "boom");
}

void AdsGiftWindow::OnHidden() {
  gameObject()->setLocalScale({1, 1, 1});
  ClearObjects();
  RemoveFromOpenWindows();
  // The base step is left out while another window is open. The removal above must come first, or
  // this window would count itself.
  if (NoWindowOpen()) Window::OnHidden();
}

void AdsGiftWindow::FinishTween() { EnableMoveTweens(false, false); }

void AdsGiftWindow::CopleteMoveOperation() {
  if (pickId >= 0 && pickId < static_cast<int>(pickItems.size()) && pickItems[pickId]) pickItems[pickId]->FinalMove();
}

bool AdsGiftWindow::CheckWarningWindow() const {
  if (!UserController::OnTreasureIsland()) return false;
  // True as soon as one good is not a currency; a reward of currencies alone, or an empty one,
  // gives false.
  return std::any_of(gifts.begin(), gifts.end(), [](const auto& g) { return !Stock::IsCurrency(g.first); });
}

void AdsGiftWindow::StockWarningCallback() {
  if (Stock* stock = Stock::instance()) stock->AddAll(gifts);
  if (Treasures* t = Treasures::instance())
    if (const eng::Camera* cam = eng::Camera::main()) {
      // The drop starts two units above the camera's position, at depth 0 instead of the camera's
      // own. The stock has received the goods by then, with or without a camera.
      eng::Vec3 at = cam->gameObject()->position();
      at.y += 2;
      at.z = 0;
      t->InstantiateBonus(gifts, at, true);
    }
}

}  // namespace sky
