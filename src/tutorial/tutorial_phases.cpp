// The tutorial's script, phases 2 to 35: what each phase does to the island before it waits for
// its one advancing event. The machinery (start, selection, the message step, the end) is in
// tutorial_manager.cpp.
#include <algorithm>
#include <string>

#include "core/app.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/tween/widget_tween.h"
#include "farming/nectar_pond.h"
#include "farming/product_field_window.h"
#include "input/confirm_replace_panel.h"
#include "progression/help_manager.h"
#include "save/user_controller.h"
#include "shop/shop_window.h"
#include "tutorial/finger_slide_tip_controller.h"
#include "tutorial/finger_tip.h"
#include "tutorial/finger_window_tips.h"
#include "tutorial/tips_controller.h"
#include "engine/physics/layers.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "farming/field_tile.h"
#include "input/hand.h"
#include "input/replace.h"
#include "production/material_sample.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "trade/trade.h"
#include "trade/trade_window.h"
#include "tutorial/arrow_controller.h"
#include "tutorial/arrow_ui_tip.h"
#include "tutorial/mark_arrow.h"
#include "tutorial/tutorial_manager.h"
#include "ui/interface_manager.h"
#include "ui/lithe_window.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "units/box.h"
#include "units/resource.h"
#include "workers/factory.h"
#include "workers/hero.h"
#include "workers/mining.h"
#include "workers/walk.h"
#include "workers/worker_unit.h"

namespace sky {

// Named, not anonymous: the folder builds as one unit.
namespace script_steps {

// A floor for the arrow's depth in PointAtWidget, not a fixed value: with a next free depth of 10
// the arrow gets 50, with 60 it gets 61.
constexpr double kFakeButtonDepth = 50;

App* theApp() { return App::instance(); }

eng::GameObject* unitObjectOf(eng::Component* c) { return c ? c->gameObject() : nullptr; }
// Phases move a unit by its holder, the parent object, while tags, clicks and punches go to the
// unit's own object. Null comes back for a null component and for an object without a parent, so
// callers can chain it but must check before use.
eng::GameObject* unitHolderOf(eng::Component* c) { return c ? c->gameObject()->parent() : nullptr; }

eng::Animator* heroAnimator(Hero* hero) { return hero ? hero->animator.get() : nullptr; }

void setTutorialAnimation(eng::Animator* a, int value) {
  if (a) a->SetInteger("TutorialAnimation", value);
}
void playState(eng::Animator* a, const char* state) {
  if (a) a->Play(state);
}
eng::Animator* animatorUnder(eng::GameObject* go) { return go ? go->GetComponentInChildren<eng::Animator>(true) : nullptr; }

// Switches only the picture. The object stays as it was, so Phase4Routine can hide the princess
// and still set a value on her animator.
void showUnitSprite(eng::Component* c, bool show) {
  if (auto* sprite = c ? c->GetComponent<SpriteRenderer>() : nullptr) sprite->SetEnabled(show);
}

void tagObject(eng::GameObject* go, const char* tag) {
  if (go) go->setTag(tag);
}

// The unit's own particle effect, under its holder.
void unitParticle(Unit* unit, int number, eng::Vec3 offset, int sortDifference) {
  // Effects go through the unit's Replace; a null unit or one without a Replace gets no effect and
  // no error.
  if (Replace* rep = unit ? unit->replace() : nullptr) rep->GenerateParticle(number, unit->gameObject(), offset, sortDifference, {});
}

// The script's punch on a unit.
void punchUnit(eng::Component* unit) {
  // Only the height is punched, by -0.2, so the unit squashes and springs back while its width
  // holds.
  if (eng::GameObject* go = unitObjectOf(unit))
    eng::Tweens::PunchScale(go, {0, -0.2f, 0}, 1).ease(eng::Ease::OutElastic);
}

void freezeTutorialCamera(bool fade) {
  if (App* a = theApp()) a->TutorialDisableCamera(true, fade);
}
void windowCameraMode(bool on) {
  if (App* a = theApp()) a->EnableDisableCamera(on);
}

}  // namespace script_steps

using namespace script_steps;

// ---- Shared steps ----

void TutorialManager::EndTapStep(eng::GameObject* unit) {
  // The search starts at the holder, so an arrow that sits beside the unit is found as well as one
  // under it. The tag is cleared even if there is no arrow.
  if (eng::GameObject* parent = unit ? unit->parent() : nullptr)
    if (MarkArrow* arrow = parent->GetComponentInChildren<MarkArrow>(true)) arrow->Stop();
  tagObject(unit, kUntagged);
}

eng::GameObject* TutorialManager::ShowFakeButton(eng::Vec3 localPosition, eng::GameObject* target) {
  eng::GameObject* panel = tutorialPanel.get();
  eng::GameObject* button = fakeGuiButton.get();
  if (!panel || !button) {
    eng::log::error("TutorialManager: the HUD has no tutorial panel with its button; the phase cannot be pressed");
    return nullptr;
  }
  panel->SetActive(true);
  button->SetActive(true);
  button->setLocalPosition(localPosition);
  // The panel is laid so that the button at its place lands on the real one, whatever the
  // window's layout on this screen.
  fakeTarget_ = target;
  // Must be measured after the button got its local position. With the panel at x 10 and the
  // button at x 60 the offset is 50; for a target at x 300 the panel goes to 250, which puts the
  // button at 300.
  fakeOffset_ = button->position() - panel->position();
  if (target) {
    panel->setPosition(target->position() - fakeOffset_);
    // A second call replaces the loop of the first, so two loops never move the same panel.
    StopCoroutine("FollowFakeTarget");
    StartCoroutine(FollowFakeTarget(), "FollowFakeTarget");
  }
  if (auto* b = button->GetComponent<eng::ui::Button>()) {
    b->tweenTarget = target ? target->GetComponent<eng::ui::Widget>() : nullptr;
    b->SetColliderEnabled(true);
  }
  return button;
}

// Does nothing without a target or an arrow template. The controller joins tips, the same list
// that holds the pond's finger in Phase32.
void TutorialManager::PointAtWidget(eng::GameObject* target, eng::Vec2 size) {
  if (!target || UIArrowTemplate.empty()) return;
  // Never under the window it points into: a window drawn at a higher depth would hide it.
  const double depth = std::max(kFakeButtonDepth, double(LitheWindow::NextFreeDepth(target) + 1));
  Tip* tip = Tip::PutTipUI(target, UIArrowTemplate, {"parSize", size, "dir", double(ArrowUITip::Right), "depth", depth});
  if (!tip) return;
  auto* controller = tip->gameObject()->AddComponent<UIArrowController>();
  controller->Handle(nullptr, "");
  tips.push_back(controller);
}

// Keeps the panel over a target that moves, for instance while its window slides in. The handles
// are read anew on each frame, so the loop ends by itself once the panel is hidden or the target
// is gone.
eng::Routine TutorialManager::FollowFakeTarget() {
  for (;;) {
    eng::GameObject* panel = tutorialPanel.get();
    eng::GameObject* target = fakeTarget_.get();
    if (!panel || !target || !panel->activeSelf()) co_return;
    panel->setPosition(target->position() - fakeOffset_);
    co_await eng::NextFrame();
  }
}

void TutorialManager::HideFakeButton() {
  // Clearing the target is what ends FollowFakeTarget on its next pass, even if the panel is shown
  // again before then.
  fakeTarget_ = {};
  if (eng::GameObject* panel = tutorialPanel.get()) panel->SetActive(false);
  if (eng::GameObject* button = fakeGuiButton.get())
    if (auto* b = button->GetComponent<eng::ui::Button>()) b->tweenTarget = {};
}

// ---- Phases 2 to 13: the wake-up, the chest, the den ----

void TutorialManager::Phase2() {
  // Closes the tap step on the prince: his arrow stops and his tag goes. Nothing here calls
  // CheckAction, so the advance has to come from elsewhere.
  Hero* p = prince.get();
  unitParticle(p, 7, {-0.25f, -0.35f, 0}, -5);
  EndTapStep(unitObjectOf(p));
  if (App* a = theApp()) a->TutorialDisableCamera(true, false);
  setTutorialAnimation(heroAnimator(p), 2);
}

void TutorialManager::Phase3() {
  eng::Animator* a = heroAnimator(prince.get());
  playState(a, "Stop_Pause");
  if (a) a->SetInteger("NumberOfRestAnimation", 0);
  windowCameraMode(true);
  // The opening dialogue belongs to no quest.
  MessageStep(Message::Dialog, 0, false);
}

void TutorialManager::Phase4() {
  windowCameraMode(false);
  if (App* a = theApp()) a->TutorialDisableCamera(true, false);
  DisableGUI(true);
  playState(heroAnimator(prince.get()), "WalkFace");
  if (Walk* walk = prince ? prince->GetComponent<Walk>() : nullptr) walk->WalkTo(kPrinceWalkTo);
  StartCoroutine(Phase4Routine(), "Phase4Routine");
}

// The delay is fixed and does not ask whether the prince has arrived. Phase5 evens this out by
// stopping the walk and setting him on his spot.
eng::Routine TutorialManager::Phase4Routine() {
  co_await eng::Wait(2.5);
  eng::Animator* a = heroAnimator(prince.get());
  playState(a, "StandUp2");
  setTutorialAnimation(a, 3);
  // Hidden here and shown again in Phase5 only after her holder has been moved, so the jump to her
  // spot is not seen.
  showUnitSprite(princess.get(), false);
  setTutorialAnimation(heroAnimator(princess.get()), 2);
}

void TutorialManager::Phase5() {
  eng::Animator* a = heroAnimator(prince.get());
  playState(a, "Stop_Pause");
  setTutorialAnimation(a, 0);
  if (Hero* her = princess.get()) {
    her->gameObject()->setLocalScale({0.8f, 0.8f, 1});
    if (eng::GameObject* parent = unitHolderOf(her)) parent->setLocalPosition(kPrincessSpot);
    showUnitSprite(her, true);
  }
  if (Hero* p = prince.get()) {
    // The walk is stopped before the position is set; a walk still running could carry him off the
    // spot again.
    if (Walk* walk = p->GetComponent<Walk>()) walk->StopWalk();
    if (eng::GameObject* parent = unitHolderOf(p)) parent->setLocalPosition(kPrinceSpot);
  }
  windowCameraMode(true);
  MessageStep(Message::Dialog, 90);
}

// The pattern of a tap step: bring the unit into view, hold the camera, tag the unit, mark it with
// an arrow, name it in needClickObject and turn the GUI off. The phase that follows undoes the tag
// and the arrow through EndTapStep.
void TutorialManager::Phase6() {
  Box* box = chest.get();
  MoveTo(unitHolderOf(box), 0.3f, -2);
  windowCameraMode(false);
  freezeTutorialCamera(true);
  tagObject(unitObjectOf(box), kTutorialTag);
  if (box) box->MarkWithArrow(eng::Vec3{-0.1f, 1.4f, 1});
  needClickObject = unitObjectOf(box);
  DisableGUI(true);
}

void TutorialManager::Phase7() {
  Box* box = chest.get();
  EndTapStep(unitObjectOf(box));
  GetRewardFromQuest(1);
  MarkQuestComplete(1);
  if (App* a = theApp()) a->TutorialDisableCamera(true, false);
  if (box) box->Collect(false);
  // The phase ends by time: after 4 seconds the routine calls CheckAction itself, with no further
  // tap from the player.
  StartCoroutine(Phase7Routine(), "Phase7Routine");
}

eng::Routine TutorialManager::Phase7Routine() {
  co_await eng::Wait(4);
  CheckAction();
}

void TutorialManager::Phase10() {
  // The cloud stays up from here until Phase12Routine destroys it.
  if (eng::GameObject* cloud = furryHomeCloud.get()) cloud->SetActive(true);
  MessageStep(Message::Monolog, 81);
}

eng::Routine TutorialManager::Phase11Routine() {
  windowCameraMode(false);
  freezeTutorialCamera(true);
  DisableGUI(true);
  Factory* den = furryHome.get();
  MoveTo(unitHolderOf(den), 0, -2);
  // The den becomes the click object only after this second, when the camera move has had time to
  // run.
  co_await eng::Wait(1);
  needClickObject = unitObjectOf(den);
  tagObject(unitObjectOf(den), kTutorialTag);
  // The den's bubble gets the tag as well as the den. Phase12Routine has to clear both, since
  // EndTapStep would clear only one object.
  if (auto* bubble = den ? den->GetComponentInChildren<ConstructConfirm>(true) : nullptr)
    tagObject(bubble->gameObject(), kTutorialTag);
}

eng::Routine TutorialManager::Phase12Routine() {
  Factory* den = furryHome.get();
  if (den) {
    if (auto* bubble = den->GetComponentInChildren<ConstructConfirm>(true)) tagObject(bubble->gameObject(), kUntagged);
    tagObject(den->gameObject(), kUntagged);
    // The construction is finished by hand: one level up, no upgrade running, nothing left to
    // collect, and then Collect. These lines must run once only, because each pass would add
    // another level.
    den->unitLevel += 1;
    den->upgrade = 0;
    den->needCollect = false;
    den->Collect(false);
  }
  GetRewardFromQuest(82);
  MarkQuestComplete(82);
  // Comes after the reward so that the panel shows the new amounts.
  if (TopPanel* top = TopPanel::instance()) top->Refresh();
  if (eng::GameObject* cloud = furryHomeCloud.get()) eng::Destroy(cloud);
  // The handle is dropped along with the object, so later code finds no cloud instead of one about
  // to be destroyed.
  furryHomeCloud = {};
  unitParticle(den, 1, {}, 5);
  punchUnit(den);
  co_await eng::Wait(0.2);
  unitParticle(den, 3, {}, 5);
  co_await eng::Wait(0.5);
  MoveTo(unitHolderOf(furry.get()), 0, -2);
  setTutorialAnimation(animatorUnder(furryFake.get()), 2);
}

eng::Routine TutorialManager::Phase12Animation() {
  showUnitSprite(furry.get(), true);
  playState(animatorUnder(unitObjectOf(furry.get())), "Rest1");
  playState(animatorUnder(furryFake.get()), "BushF");
  co_await eng::Wait(2);
  if (eng::GameObject* fake = furryFake.get())
    if (auto* sprite = fake->GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
  freezeTutorialCamera(true);
  CheckAction();
}

// ---- Phases 16 to 22: the spring, the tree, the market ----

eng::Routine TutorialManager::Phase15Routine() {
  DisableGUI(true);
  co_await eng::Wait(0.3);
  Mining* s = spring.get();
  MoveTo(unitHolderOf(s), 0.2f, -2.2f);
  windowCameraMode(false);
  freezeTutorialCamera(true);
  needClickObject = unitObjectOf(s);
  tagObject(unitObjectOf(s), kTutorialTag);
  // Both the spring and its ready bubble are tagged, as the bubble is an object of its own.
  // Phase16Routine clears the two in turn.
  if (MaterialSample* bubble = s ? s->ReadyBubble(true) : nullptr) tagObject(bubble->gameObject(), kTutorialTag);
  if (s) s->MarkWithArrow(eng::Vec3{0, 2.3f, 0});
}

eng::Routine TutorialManager::Phase16Routine() {
  Mining* s = spring.get();
  if (MaterialSample* bubble = s ? s->ReadyBubble(true) : nullptr) tagObject(bubble->gameObject(), kUntagged);
  EndTapStep(unitObjectOf(s));
  unitParticle(s, 1, {}, 5);
  punchUnit(s);
  // The script does the spring's click itself, then leaves 2 seconds before the reward, so the
  // collection and the level-up do not fall together.
  if (s) s->Clicked();
  co_await eng::Wait(2);
  // Its experience crosses the first level: the level-up window's close moves the tutorial on.
  GetRewardFromQuest(84);
  MarkQuestComplete(84);
  co_await eng::Wait(1);
  DisableGUI(false);
}

eng::Routine TutorialManager::Phase17Routine() {
  DisableGUI(true);
  co_await eng::Wait(0.3);
  Resource* t = tree.get();
  MoveTo(unitHolderOf(t), 0, -1.5f);
  windowCameraMode(false);
  freezeTutorialCamera(true);
  tagObject(unitObjectOf(t), kTutorialTag);
  if (t) t->MarkWithArrow(0.0f);
  needClickObject = unitObjectOf(t);
}

// The tap step is closed and the quest paid before the tree's own click runs. The routine then
// waits 2 seconds and advances.
void TutorialManager::Phase18() {
  Resource* t = tree.get();
  EndTapStep(unitObjectOf(t));
  GetRewardFromQuest(97);
  MarkQuestComplete(97);
  if (t) t->Clicked();
  StartCoroutine(Phase18Routine(), "Phase18Routine");
}

eng::Routine TutorialManager::Phase18Routine() {
  co_await eng::Wait(2);
  CheckAction();
}

eng::Routine TutorialManager::Phase20Routine() {
  DisableGUI(true);
  co_await eng::Wait(0.6);
  freezeTutorialCamera(true);
  Trade* market = trade.get();
  // The market is opened by script and not by a touch, so the picked unit is set by hand before
  // Clicked.
  if (App* a = theApp()) a->pickedUnit = unitObjectOf(market);
  MoveTo(unitHolderOf(market), 0, -2);
  co_await eng::Wait(0.8);
  unitParticle(market, 1, {}, 5);
  punchUnit(market);
  co_await eng::Wait(0.4);
  if (market) market->Clicked();
  WindowManager* wm = WindowManager::instance();
  auto* window = wm ? dynamic_cast<ConstructWindow*>(wm->GetWindow("ConstructWindow")) : nullptr;
  eng::GameObject* build = window ? window->upgradeButton.get() : nullptr;
  if (!build) {
    eng::log::error("TutorialManager: the market opened no construction window with a build button");
    co_return;
  }
  if (eng::GameObject* panel = tutorialPanel.get()) panel->setLayer(eng::LayerMask::NameToLayer(kTutorialLayer));
  ShowFakeButton(kConstructFakeButton, build);
  eng::Vec2 size{0, 0};
  // The arrow takes its size from the button's third child, index 2, hence the test for more than
  // two children. Without that child or its widget the size stays 0 by 0.
  if (build->childCount() > 2)
    if (auto* sprite = build->child(2)->GetComponent<eng::ui::Widget>()) size = sprite->size();
  PointAtWidget(build, size);
}

void TutorialManager::Phase21() {
  WindowManager* wm = WindowManager::instance();
  if (auto* window = wm ? dynamic_cast<ConstructWindow*>(wm->GetWindow("ConstructWindow")) : nullptr) window->Click();
  HideFakeButton();
  StartCoroutine(Phase21Routine(), "Phase21Routine");
}

eng::Routine TutorialManager::Phase21Routine() {
  // Waits out the frame in which the window was clicked, so the camera and interface settings
  // below come after that frame's work.
  co_await eng::EndOfFrame();
  freezeTutorialCamera(true);
  DisableGUI(true);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOnInterface({});
  Trade* market = trade.get();
  MoveTo(unitHolderOf(market), 0, -2.4f);
  co_await eng::Wait(2.5);
  GetRewardFromQuest(753);
  MarkQuestComplete(753);
  // The finished construction is collected through its bubble.
  if (market) market->Clicked();
  punchUnit(market);
  unitParticle(market, 1, {}, 5);
  co_await eng::Wait(1);
  CheckAction();
}

// ---- Phases 25 to 29: the harvest and the first order ----

void TutorialManager::Phase24() {
  windowCameraMode(false);
  freezeTutorialCamera(true);
  FieldTile* first = ourTwoFields.empty() ? nullptr : ourTwoFields.front().get();
  MoveTo(unitHolderOf(first), 0.4f, -3);
  if (first) first->MarkWithArrow(eng::Vec3{0, 1.5f, 0});
  DisableGUI(true);
  canClickFields = true;
  // Set before the coroutine starts, since its loop reads the count at once. With no fields it is
  // 0, and BrownFieldTutorial goes straight to the reward.
  notGathered = static_cast<int>(ourTwoFields.size());
  StartCoroutine(BrownFieldTutorial(), "BrownFieldTutorial");
}

eng::Routine TutorialManager::BrownFieldTutorial() {
  while (notGathered > 0) {
    // Phase24 marks only the first field. With two fields nothing is added while the count is 2;
    // when it drops to 1, the field that still needs collecting gets an arrow. The search for an
    // existing arrow keeps repeated checks from stacking them.
    if (notGathered == 1)
      for (auto& handle : ourTwoFields) {
        FieldTile* field = handle.get();
        eng::GameObject* parent = unitHolderOf(field);
        if (field && parent && field->needCollect && !parent->GetComponentInChildren<MarkArrow>(false))
          field->MarkWithArrow(eng::Vec3{0, 1.5f, 0});
      }
    co_await eng::Wait(kFieldCheck);
  }
  GetRewardFromQuest(89);
  MarkQuestComplete(89);
  CheckAction();
}

void TutorialManager::Phase25() {
  canClickFields = false;
  for (auto& handle : ourTwoFields) {
    eng::GameObject* parent = unitHolderOf(handle.get());
    if (!parent) continue;
    // A hand may still be out when the last field is gathered. MouseUp ends its gesture first,
    // then it is hidden.
    if (Hand* hand = parent->GetComponentInChildren<Hand>(true)) {
      hand->MouseUp();
      hand->HideHand();
    }
    if (MarkArrow* arrow = parent->GetComponentInChildren<MarkArrow>(true)) arrow->Stop();
  }
  StartCoroutine(Phase25Routine(), "Phase25Routine");
}

eng::Routine TutorialManager::Phase25Routine() {
  co_await eng::Wait(1);
  MoveTo(unitHolderOf(trade.get()), 0, -3);
  CheckAction();
}

// No camera move here: Phase25Routine has already brought the market into view before advancing.
void TutorialManager::Phase26() {
  Trade* market = trade.get();
  if (market) market->MarkWithArrow(0.0f);
  tagObject(unitObjectOf(market), kTutorialTag);
  needClickObject = unitObjectOf(market);
  DisableGUI(true);
}

void TutorialManager::Phase27() {
  Trade* market = trade.get();
  if (market) market->Clicked();
  EndTapStep(unitObjectOf(market));
  WindowManager* wm = WindowManager::instance();
  auto* window = wm ? wm->GetTyped<TradeWindow>("TradeWindow") : nullptr;
  TradeItem* first = window && !window->tradeItems.empty() ? window->tradeItems.front() : nullptr;
  if (!window || !first) {
    eng::log::error("TutorialManager: the market opened no trade window with an order");
    return;
  }
  const float left = window->leftPosition ? window->leftPosition->localPosition().x : 0;
  eng::GameObject* button = ShowFakeButton({left - 200, 127, 0}, first->soldButton);
  if (!button) return;
  if (auto* w = button->GetComponent<eng::ui::Widget>()) w->SetDimensions(kTradeFakeButtonSize.x, kTradeFakeButtonSize.y);
  if (auto* b = button->GetComponent<eng::ui::Button>()) {
    // Channels run from 0 to 1, so 212 becomes about 0.83. Default, hover and disabled share one
    // gold, so only a press changes the look.
    const eng::Color gold{255 / 255.0f, 212 / 255.0f, 99 / 255.0f, 1};
    b->setDefaultColor(gold);
    b->hoverColor = gold;
    b->disabledColor = gold;
    b->pressedColor = {233 / 255.0f, 188 / 255.0f, 70 / 255.0f, 1};
  }
  button->setLayer(eng::LayerMask::NameToLayer(kTutorialLayer));
  PointAtWidget(button, kTradeFakeButtonSize);
}

eng::Routine TutorialManager::Phase28Routine() {
  WindowManager* wm = WindowManager::instance();
  auto* window = wm ? wm->GetTyped<TradeWindow>("TradeWindow") : nullptr;
  if (window && !window->tradeItems.empty() && window->tradeItems.front()) window->tradeItems.front()->Sold();
  co_await eng::Wait(0.7);
  HideFakeButton();
  if (window) window->CloseWindow();
  freezeTutorialCamera(true);
  DisableGUI(false);
  CheckAction();
}

// ---- Phases 33 to 35: the pond, the level, the second field ----

eng::Routine TutorialManager::Phase32() {
  App* app = theApp();
  if (app) app->EnableDisableCamera(true, false, true);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({});
  freezeTutorialCamera(true);
  NectarPond* pond = plantLake.get();
  WindowManager* wm = WindowManager::instance();
  auto* window = wm ? wm->GetTyped<ProductFieldWindow>("ProductFieldWindow") : nullptr;
  if (pond && window) {
    // The finger is set up before the pond is clicked, while the window is still closed; it
    // receives both the window and the pond.
    auto* finger = pond->gameObject()->AddComponent<FingerSlideProdField>();
    const bool scaled = App::isNeedScaleElements();
    finger->Initialize(window, pond, FingerTemplate, scaled ? kPondFingerFromScaled : kPondFingerFrom,
                       scaled ? kPondFingerToScaled : kPondFingerTo, 0);
    finger->Handle(nullptr, "");
    tips.push_back(finger);
  }
  // The message whose button moved the tutorial on is still leaving: the pond opens no window over it.
  const double until = eng::Time::time() + kWindowWait;
  while (wm && !wm->openWindows.empty() && eng::Time::time() < until) co_await eng::NextFrame();
  if (app) app->pickedUnit = unitObjectOf(pond);
  if (pond) pond->Clicked();
  // The camera glides over the pond before its window opens.
  const double opened = eng::Time::time() + kWindowWait;
  while (window && !window->gameObject()->activeInHierarchy() && eng::Time::time() < opened) co_await eng::NextFrame();
  if (!window || !window->gameObject()->activeInHierarchy()) {
    // Nothing to plant in: the tutorial would wait for a window that never closes.
    eng::log::error("TutorialManager: the pond opened no planting window; the tutorial goes on without it");
    // Makes the payment that the window's close would have made, so Phase33's second payment still
    // brings the total to two.
    GetRewardFromQuest(PhaseIterator::kQuest);
    CheckAction();
    co_return;
  }
  window->gameObject()->AddComponent<PhaseIterator>();
  cols.clear();
  for (eng::ui::WidgetCollider* c : window->gameObject()->GetComponentsInChildren<eng::ui::WidgetCollider>(true)) {
    // Every collider of the window is kept, though just those tagged Close and DropArea are
    // changed here. Phase33 walks the same list and tests the same tags to turn them back on.
    cols.emplace_back(c);
    eng::GameObject* go = c->gameObject();
    if (go->CompareTag("Close")) c->SetEnabled(false);
    if (go->CompareTag("DropArea"))
      if (auto* b = go->GetComponent<eng::ui::Button>()) b->SetEnabled(false);
  }
}

void TutorialManager::Phase33() {
  if (App* a = theApp()) a->TutorialDisableCamera(false, false);
  for (const auto& handle : cols) {
    eng::ui::WidgetCollider* c = handle.get();
    // Handles can outlive their colliders, so a collider destroyed since Phase32 is skipped.
    if (!c) continue;
    eng::GameObject* go = c->gameObject();
    if (go->CompareTag("Close")) c->SetEnabled(true);
    if (go->CompareTag("DropArea"))
      if (auto* b = go->GetComponent<eng::ui::Button>()) b->SetEnabled(true);
  }
  // Paid a second time (the planting window's close paid it once): together they cross a level,
  // and the level-up window's close moves the tutorial on.
  GetRewardFromQuest(PhaseIterator::kQuest);
  MarkQuestComplete(PhaseIterator::kQuest);
}

eng::Routine TutorialManager::Phase34Routine() {
  if (App* a = theApp(); a && a->mainCameraControl) a->mainCameraControl->PlayFadeTween(true);
  FieldTile* first = ourTwoFields.empty() ? nullptr : ourTwoFields.front().get();
  MoveTo(unitHolderOf(first), 0.4f, -3);
  co_await eng::Wait(0.3);
  WindowManager* wm = WindowManager::instance();
  // The shop opens over no window: the level-up window may still be leaving.
  const double until = eng::Time::time() + kWindowWait;
  while (wm && !wm->openWindows.empty() && eng::Time::time() < until) co_await eng::NextFrame();
  if (ShopWindow* shop = wm ? wm->shopWindow() : nullptr) shop->ShowWindow();
  else eng::log::error("TutorialManager: the island has no build shop; the second field cannot be bought");
  // SetFieldHandOnOff ignores a call that matches this state; starting from false lets the first
  // request to show the hand through. The loop below then waits for the flag that Update sets,
  // which it does only while tutorialPhase is 35.
  PreviousFieldHandState = false;
  while (!isSecondFieldBought) co_await eng::Wait(kFieldCheckSeconds);
  // Takes back the doubling done in Update: a radius of 1 became 2 and is 1 again. It also turns
  // on the capsule that SnapShopField switched off.
  ScaleShopFieldCollider(0.5f);
  SetFakeFieldOnOff(false);
  tutTempClick = {};
  co_await eng::Wait(1);
  CheckAction();
}

void TutorialManager::ScaleShopFieldCollider(float factor) {
  FieldTile* field = tutorialShopField.get();
  auto* capsule = field ? field->GetComponentInChildren<eng::CapsuleCollider>(true) : nullptr;
  if (!capsule) return;
  capsule->height *= factor;
  capsule->radius *= factor;
  // The field is told the new sizes too, so its own figures agree with the capsule's.
  field->SetCapsuleColliderRadiusAndHeight(capsule->radius, capsule->height);
  capsule->SetEnabled(true);
}

void TutorialManager::Update() {
  UserController* uc = UserController::instance();
  if (!uc || uc->tutorialPhase != 35) return;
  Replace* rep = tutorialShopFieldReplace.get();
  eng::GameObject* fake = fakeField.get();
  FieldTile* field = tutorialShopField.get();
  if (!rep || !fake || !field) return;
  if (needFieldColliderGrow) {
    // A larger touch area while the field is led to its spot.
    if (auto* capsule = field->GetComponentInChildren<eng::CapsuleCollider>(true)) {
      capsule->height *= 2;
      capsule->radius *= 2;
    }
    // Cleared even if no capsule was found; otherwise the size would double on every frame.
    needFieldColliderGrow = false;
  }
  // A drag hides the hand and clears isFieldPlaced, so the next release can snap again. Once
  // released, distance decides: with dropDist 1, a field 1.5 away gets the hand and one 0.8 away
  // snaps. Exactly dropDist also snaps.
  if (rep->isDrag) {
    SetFieldHandOnOff(false, nullptr);
    isFieldPlaced = false;
  } else if ((field->gameObject()->position() - fake->position()).length() > dropDist) {
    SetFieldHandOnOff(true, field);
  } else if (!isFieldPlaced) {
    SnapShopField();
  }
  // Once the field no longer counts as coming from the shop, it is bought. This releases the wait
  // in Phase34Routine.
  if (!rep->fromShop) isSecondFieldBought = true;
}

void TutorialManager::SnapShopField() {
  Replace* rep = tutorialShopFieldReplace.get();
  FieldTile* field = tutorialShopField.get();
  eng::GameObject* holder = unitHolderOf(field);
  if (!rep || !holder) return;
  holder->setLocalPosition(kFieldSpot);
  // The cell must match the position set above, as the two describe the same spot to different
  // code.
  rep->positionInGrid = kFieldSpotCell;
  rep->SetEnabled(true);
  rep->canPlace = true;
  rep->MouseUp();
  // The confirm panel is looked for under the field first, and through the Replace's own handle if
  // it is not there.
  if (ConfirmReplacePanel* bar = field->gameObject()->GetComponentInChildren<ConfirmReplacePanel>(true))
    bar->SetConfirmButtonShine(true);
  else if (eng::GameObject* barGo = rep->confirmReplaceBar.get())
    if (auto* panel = barGo->GetComponent<ConfirmReplacePanel>()) panel->SetConfirmButtonShine(true);
  // With the capsule off, a touch on it cannot pull the field from its spot;
  // ScaleShopFieldCollider turns it on after the purchase.
  if (auto* capsule = field->GetComponentInChildren<eng::CapsuleCollider>(true)) capsule->SetEnabled(false);
  rep->TintTiles({0, 1, 0, 0});
  SetFakeFieldArrowOnOff(false);
  // Keeps Update from snapping again on each frame while the field rests on its spot.
  isFieldPlaced = true;
}

void TutorialManager::SetFieldHandOnOff(bool turnOn, FieldTile* unit) {
  // Update asks on every frame, so only a change of state gets past this line; otherwise a new tip
  // would be added each time.
  if (turnOn == PreviousFieldHandState) return;
  HelpManager* help = HelpManager::Instance();
  eng::GameObject* holder = unitHolderOf(unit);
  // The unit and its place choose the branch, not turnOn: a null unit or a field already on its
  // spot removes the tip. The exact comparison holds because SnapShopField assigns this same
  // constant.
  if (!unit || !holder || holder->localPosition() == kFieldSpot) {
    if (FingerSlideTipController* tip = help->fingerSlideTip.get()) tip->UnHandle();
    help->fingerSlideTip = {};
  } else {
    const TipsController* root = TipsController::Root();
    auto* tip = unit->gameObject()->AddComponent<FingerSlideTipController>();
    help->fingerSlideTip = tip;
    // The finger presses the field where it shows and ends where the finger lets the field snap
    // onto its spot (in world space). (A fixed offset from the field and a fixed point of the world
    // suit one island's pictures and place in the world; these are where this island has them.)
    eng::GameObject* island = holder->parent();
    eng::Vec3 on = kFieldFingerFrom;
    eng::Rect b;
    // The middle of the picture, relative to the holder: bounds from x 2 with width 4 have their
    // middle at 4, and with the holder at 3 the offset is 1. Without a picture or bounds the fixed
    // offset stays.
    if (const SpriteRenderer* picture = unit->sprite(); picture && picture->worldBounds(b))
      on = eng::Vec3{b.x + b.width / 2, b.y + b.height / 2, 0} - holder->position();
    const eng::Vec3 end = Replace::FingerForCell(island, kFieldSpotCell, unit->replace() ? unit->replace()->Footprint() : eng::Vec2{2, 2});
    tip->Initialize(holder, root ? root->FingerTemplate : std::string(), on, end, kFieldFingerScale, kFieldFingerScale);
    // The finger leaves the field, so that it slides over the island while the field stands still.
    if (FingerTweenPosition* slide = holder->GetComponentInChildren<FingerTweenPosition>(true)) {
      slide->gameObject()->SetParent(island, true);
      if (eng::ui::TweenPosition* move = slide->tweenPos.get()) {
        // World space is chosen before the start is read, so that start and end are in the same
        // space; the end was worked out in world space.
        move->worldSpace = true;
        move->SetStartToCurrentValue();
        move->to = end;
      }
    }
    tip->Handle(nullptr, "");
  }
  PreviousFieldHandState = turnOn;
}

}  // namespace sky
