/*
 * Drives the island through numbered steps, each started by SelectPhase and left through
 * CheckAction, which adds one to the stored number and selects again. Start waits for the units,
 * then InitTutorial finds the named objects, freezes them and enters the stored phase. The message
 * steps share MessageStep, which shows a quest's text and marks that quest in the chain. Phase36
 * ends both a finished script and one that cannot run, and gives the island and the HUD back to
 * normal play. PhaseIterator turns the hiding of a window into a reward and a CheckAction.
 */
#include "tutorial/tutorial_manager.h"

#include <boost/json/value.hpp>

#include <string>

#include "core/app.h"
#include "engine/anim/animator.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/layers.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "farming/field_tile.h"
#include "farming/fplant.h"
#include "farming/nectar_pond.h"
#include "input/camera_control.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "trade/trade.h"
#include "trade/trade_manager.h"
#include "tutorial/mark_arrow.h"
#include "tutorial/message_window.h"
#include "tutorial/tip_controller.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "units/box.h"
#include "units/resource.h"
#include "units/unit_pool.h"
#include "workers/factory.h"
#include "workers/hero.h"
#include "workers/mining.h"
#include "workers/walk.h"
#include "workers/worker_unit.h"

namespace sky {

namespace {

// The tutorial quests in the order the script marks them, each with the one it opens.
constexpr std::pair<int, int> kQuestChain[] = {
    {90, 1},  {1, 80},   {80, 91},   {91, 81},  {81, 82},  {82, 92},  {92, 83},  {83, 84},  {84, 97},
    {97, 753}, {753, 95}, {95, 88}, {88, 89}, {89, 86}, {86, 94}, {94, 87}, {87, 96}, {96, -1},
};

// The last entry of kQuestChain as text, the form OpenChildQuests is given; change the two
// together. The chain has no successor for it, so Phase36 opens what follows.
constexpr const char* kLastQuest = "96";

UserController* user() { return UserController::instance(); }

// The object of the bubble among GO's children, or null.
eng::GameObject* bubbleOf(eng::GameObject* go) {
  Cloud* cloud = go ? go->GetComponentInChildren<Cloud>(true) : nullptr;
  // A named unit object may keep its bubbles beside it, under the unit's holder.
  if (!cloud && go && go->parent()) cloud = go->parent()->GetComponentInChildren<Cloud>(true);
  return cloud ? cloud->gameObject() : nullptr;
}

void showObject(eng::GameObject* go, bool show) {
  if (go) go->SetActive(show);
}

// The mark arrow among the children of GO's parent (where a unit's arrow stands), stopped.
void stopArrowBeside(eng::GameObject* go) {
  eng::GameObject* parent = go ? go->parent() : nullptr;
  if (!parent) return;
  if (MarkArrow* arrow = parent->GetComponentInChildren<MarkArrow>(true)) arrow->Stop();
}

template <class T>
T* componentOf(eng::GameObject* go) {
  // Null in gives null out, so FindObjects can pass a failed lookup straight through.
  return go ? go->GetComponentInChildren<T>(true) : nullptr;
}

// The HUD's root panel (its alpha hides the whole HUD while the intro flies).
eng::ui::Panel* hudRootPanel() {
  TopPanel* top = TopPanel::instance();
  return top ? top->GetComponent<eng::ui::Panel>() : nullptr;
}

}  // namespace

// ---- Instance ----

TutorialManager* TutorialManager::instance() {
  TutorialManager* found = eng::FindObjectOfType<TutorialManager>();
  // Once Phase36 has set ended_, callers get null even while the object still exists, so the
  // tutorial counts as over from that moment.
  return found && !found->ended_ ? found : nullptr;
}

void TutorialManager::VisitFields(eng::FieldVisitor& v) {
  v.Field("UIArrowTemplate", UIArrowTemplate);
  v.Field("FingerTemplate", FingerTemplate);
  v.Field("tutorialPanel", tutorialPanel);
  v.Field("fakeGuiButton", fakeGuiButton);
}

// A button already on the object is reused and one is added only if there is none. The click holds
// a handle instead of a bare pointer, so a press after the manager has gone does nothing.
void TutorialManager::Awake() {
  eng::GameObject* button = fakeGuiButton.get();
  if (!button) return;
  auto* b = button->GetComponent<eng::ui::Button>();
  if (!b) b = button->AddComponent<eng::ui::Button>();
  b->onClick.Add([h = eng::Handle<TutorialManager>(this)] {
    if (TutorialManager* tm = h.get()) tm->CheckAction();
  });
}

// ---- Start-up ----

void TutorialManager::Start() {
  tips.clear();
  mainCamera = eng::Camera::main();
  if (TopPanel* top = TopPanel::instance()) uiCamera = top->camera;
  DisableGUI(true);
  // InitTutorial looks objects up by name, so it runs only 1 s after the units have loaded. HUD
  // input is already narrowed by then, which keeps the player off the normal HUD during the wait.
  unitsToken_ = UnitPool::OnAllUnitsLoad().Add([this] {
    UnitPool::OnAllUnitsLoad().Remove(unitsToken_);
    unitsToken_ = 0;
    Invoke("InitTutorial", kInitDelay, [this] { InitTutorial(); });
  });
}

void TutorialManager::OnDestroy() {
  // A token that is still set means the units never finished loading. The handler holds a bare
  // this, so it must be unsubscribed before the manager goes.
  if (unitsToken_) UnitPool::OnAllUnitsLoad().Remove(unitsToken_);
  unitsToken_ = 0;
  // A tip may have gone by itself (an arrow removes itself once hidden).
  for (const auto& tip : tips)
    if (TipController* t = tip.get()) t->UnHandle();
  tips.clear();
}

// Only the first missing name is kept, but the search goes on to the end, so the objects that do
// exist still get their handles and Phase36 can restore them.
std::string TutorialManager::FindObjects() {
  std::string missing;
  auto find = [&missing](const char* name) -> eng::GameObject* {
    eng::GameObject* go = eng::FindObject(name);
    if (!go && missing.empty()) missing = name;
    return go;
  };
  // An animal must have a Walk, while its bubble may be missing: showObject skips an empty handle.
  // When the object itself is absent, find has already recorded the name.
  auto animal = [&](const char* name, eng::Handle<Walk>& walk, eng::Handle<eng::GameObject>& cloud) {
    eng::GameObject* go = find(name);
    walk = componentOf<Walk>(go);
    cloud = bubbleOf(go);
    if (go && !walk && missing.empty()) missing = name;
  };
  // A named object without the component the script drives is as good as missing.
  auto kept = [&missing](const char* name, const void* component) {
    if (!component && missing.empty()) missing = name;
  };
  animal("Rabbit", rabbit, rabbitCloud);
  animal("Cow", cow, cowCloud);
  animal("Chicken", chicken, chickenCloud);
  prince = componentOf<Hero>(find("Prince"));
  kept("Prince", prince.get());
  princess = componentOf<Hero>(find("Princess"));
  kept("Princess", princess.get());
  if (eng::GameObject* go = find("Furry")) {
    furry = componentOf<WorkerUnit>(go);
    eng::GameObject* body = furry ? furry->gameObject() : nullptr;
    furryFake = body && body->childCount() > 0 ? body->child(0) : nullptr;
  }
  kept("Furry", furry.get());
  chest = componentOf<Box>(find("Chest1"));
  kept("Chest1", chest.get());
  eng::GameObject* den = find("Den");
  furryHome = componentOf<Factory>(den);
  furryHomeCloud = bubbleOf(den);
  kept("Den", furryHome.get());
  eng::GameObject* springGo = find("Spring");
  spring = componentOf<Mining>(springGo);
  springCloud = bubbleOf(springGo);
  kept("Spring", spring.get());
  tree = componentOf<Resource>(find("TreeTut"));
  kept("TreeTut", tree.get());
  eng::GameObject* apple = find("Apple_tree");
  appleTree = componentOf<Fplant>(apple);
  appleTreeCloud = bubbleOf(apple);
  kept("Apple_tree", appleTree.get());
  plantLake = componentOf<NectarPond>(find("PlantLake"));
  kept("PlantLake", plantLake.get());
  trade = componentOf<Trade>(find("Market"));
  kept("Market", trade.get());
  // Despite the name, this takes every FieldTile in the scene, and finding none is no failure.
  // SetFakeFieldOnOff therefore checks for an empty list.
  ourTwoFields.clear();
  for (FieldTile* field : eng::FindObjectsOfType<FieldTile>()) ourTwoFields.emplace_back(field);
  return missing;
}

void TutorialManager::InitTutorial() {
  // Without a player state the phase reads as -1, which takes the same way out as a stored 0 or
  // 38.
  const int phase = user() ? user()->tutorialPhase : -1;
  if (phase < kFirstPhase || phase > kLastPhase) {
    EndUnscripted("the stored phase " + std::to_string(phase) + " is no phase of the tutorial");
    return;
  }
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({});
  // The search comes before PrepareIsland, so an incomplete island is never frozen.
  if (const std::string missing = FindObjects(); !missing.empty()) {
    EndUnscripted("the island has no \"" + missing + "\"");
    return;
  }
  PrepareIsland();
  SelectPhase(phase);
}

void TutorialManager::PrepareIsland() {
  if (Hero* p = princess.get()) p->gameObject()->setLocalScale({0.95f, 0.95f, 1});
  for (Walk* w : {chicken.get(), cow.get(), rabbit.get()})
    if (w) w->StopWalk();
  for (Unit* u : std::initializer_list<Unit*>{furry.get(), prince.get(), princess.get()})
    if (Walk* w = u ? u->GetComponent<Walk>() : nullptr) w->StopWalk();
  // The furry's own picture is switched off and that of its first child switched on, so the child
  // is seen in its place.
  if (WorkerUnit* w = furry.get())
    if (auto* sprite = w->GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
  if (eng::GameObject* fake = furryFake.get())
    if (auto* sprite = fake->GetComponent<SpriteRenderer>()) sprite->SetEnabled(true);
  for (eng::GameObject* cloud : {rabbitCloud.get(), cowCloud.get(), chickenCloud.get(), appleTreeCloud.get(),
                                 furryHomeCloud.get(), springCloud.get()})
    showObject(cloud, false);
  // Every field found is held static for the length of the script; Phase36 clears the flag on the
  // same list.
  for (auto& field : ourTwoFields)
    if (Replace* rep = field ? field->GetComponent<Replace>() : nullptr) rep->isStatic = true;
}

// ---- Phases ----

void TutorialManager::SelectPhase(int phase) {
  // Phase numbers and method names part at 13, which runs Phase12Animation: from 14 on the
  // method's number is one lower, so 14 runs Phase13 and 37 runs Phase36. Phase 30 has no method
  // of its own.
  switch (phase) {
    case 1: StartCoroutine(Phase1Routine(), "Phase1Routine"); return;
    case 2: Phase2(); return;
    case 3: Phase3(); return;
    case 4: Phase4(); return;
    case 5: Phase5(); return;
    case 6: Phase6(); return;
    case 7: Phase7(); return;
    case 8: Phase8(); return;
    case 9: Phase9(); return;
    case 10: Phase10(); return;
    case 11: StartCoroutine(Phase11Routine(), "Phase11Routine"); return;
    case 12: StartCoroutine(Phase12Routine(), "Phase12Routine"); return;
    case 13: StartCoroutine(Phase12Animation(), "Phase12Animation"); return;
    case 14: Phase13(); return;
    case 15: StartCoroutine(Phase14Routine(), "Phase14Routine"); return;
    case 16: StartCoroutine(Phase15Routine(), "Phase15Routine"); return;
    case 17: StartCoroutine(Phase16Routine(), "Phase16Routine"); return;
    case 18: StartCoroutine(Phase17Routine(), "Phase17Routine"); return;
    case 19: Phase18(); return;
    case 20: Phase19(); return;
    case 21: StartCoroutine(Phase20Routine(), "Phase20Routine"); return;
    case 22: Phase21(); return;
    case 23: Phase22(); return;
    case 24: Phase23(); return;
    case 25: Phase24(); return;
    case 26: Phase25(); return;
    case 27: Phase26(); return;
    case 28: Phase27(); return;
    case 29: StartCoroutine(Phase28Routine(), "Phase28Routine"); return;
    case 30:
      DisableGUI(false);
      // Phase 30 waits for no event: this moves the number to 31 and selects Phase30Routine within
      // the same call.
      CheckAction();
      return;
    case 31: StartCoroutine(Phase30Routine(), "Phase30Routine"); return;
    case 32: Phase31(); return;
    case 33: StartCoroutine(Phase32(), "Phase32"); return;
    case 34: Phase33(); return;
    case 35: StartCoroutine(Phase34Routine(), "Phase34Routine"); return;
    case 36: Phase35(); return;
    case 37: Phase36(); return;
    default: break;
  }
  if (phase < kFirstPhase || phase > kLastPhase) return;
  // The phase waits for its advancing event; its island steps come with the script.
  eng::log::info("TutorialManager: phase " + std::to_string(phase) + " prepares nothing on the island");
}

void TutorialManager::CheckAction() {
  UserController* uc = user();
  // After the end the stored phase is -1, and a late click or timer would raise it to 0 without
  // the check on ended_.
  if (!uc || ended_) return;
  // The number is raised before the step is chosen, so a stored 7 becomes 8 and Phase8 runs. A
  // step may call back into here, so nothing should rely on the old number after SelectPhase.
  ++uc->tutorialPhase;
  SelectPhase(uc->tutorialPhase);
}

void TutorialManager::CheckClick(eng::GameObject* clickObject) {
  // The null check matters: with no object awaited, a null click would equal the empty handle and
  // skip a phase.
  if (clickObject && clickObject == needClickObject.get()) CheckAction();
}

void TutorialManager::DisableGUI(bool disable) {
  // The camera is cached in Start, but the top panel may not have been there yet, so it is asked
  // again. With no camera at all the call changes nothing.
  eng::Camera* cam = uiCamera.get();
  if (!cam)
    if (TopPanel* top = TopPanel::instance()) cam = top->camera;
  if (!cam) return;
  cam->eventMask = disable ? eng::LayerMask::GetMask({kTutorialLayer}) : eng::LayerMask::GetMask({"UI", "SecondCamera"});
}

int TutorialManager::NextTutorialQuest(int questId) {
  for (auto [quest, next] : kQuestChain)
    if (quest == questId) return next;
  return -1;
}

void TutorialManager::MarkQuestComplete(int questId) {
  // For example, 80 is recorded as done together with 91 as the quest to open; for 96 the second
  // number is -1.
  if (QuestManager* qm = QuestManager::instance()) qm->TutorialQuestComplete(questId, NextTutorialQuest(questId));
}

// Reads quests, then the id, "bonus" and "materials" from the configuration. If a level is missing
// or the last is no object, nothing is paid. Keys are item ids written as text.
void TutorialManager::GetRewardFromQuest(int qId) {
  const boost::json::value* quests = App::GetJsonData("quests");
  const boost::json::value* materials =
      quests ? eng::json::path(*quests, {std::to_string(qId), "bonus", "materials"}) : nullptr;
  if (!materials || !materials->is_object()) return;
  Stock* stock = Stock::instance();
  for (const auto& [key, count] : materials->as_object()) {
    const std::optional<std::int64_t> sid = eng::json::parseInt64(key);
    // A count may be a number or a numeric string, so "12": "3" and "12": 3 both add three of item
    // 12. An entry that parses as neither is logged and skipped, and the rest are still paid.
    const std::optional<std::int64_t> n =
        count.is_string() ? eng::json::parseInt64(count.get_string()) : count.is_number() ? std::optional<std::int64_t>(eng::json::asInt64(count)) : std::nullopt;
    if (!sid || !n) {
      eng::log::warning("TutorialManager: quest " + std::to_string(qId) + " pays \"" + std::string(key) +
                        "\" that is no item and count; left out");
      continue;
    }
    if (stock) stock->Add(static_cast<int>(*sid), static_cast<int>(*n), false);
  }
}

void TutorialManager::MoveTo(eng::GameObject* objTransform, float shiftX, float shiftY) {
  eng::Camera* cam = mainCamera ? mainCamera.get() : eng::Camera::main();
  if (!cam || !objTransform) return;
  eng::GameObject* camGo = cam->gameObject();
  const float depth = camGo->position().z;
  // The App's copy of the camera depth is set to the depth the flight keeps, since only x and y
  // change. A target at (10, 4) with a shift of (1, -2) ends at (11, 2).
  if (App* app = App::instance()) app->zCamPos = depth;
  const eng::Vec3 target = objTransform->position();
  eng::Tweens::MoveTo(camGo, {target.x + shiftX, target.y + shiftY, depth}, kMoveSeconds).owner(this);
}

void TutorialManager::SetFakeFieldOnOff(bool visible) {
  if (!visible) {
    if (eng::GameObject* fake = fakeField.get()) eng::Destroy(fake);
    // The handle is emptied at once, so a call with true straight afterwards can make a new field
    // whatever the timing of Destroy.
    fakeField = {};
    return;
  }
  // A second call with true keeps the field already standing instead of stacking another on it.
  if (fakeField || ourTwoFields.empty() || !ourTwoFields.front()) return;
  FieldTile* first = ourTwoFields.front().get();
  auto* go = eng::GameObject::Create("FakeField", first->gameObject());
  go->setLocalPosition({0.661f, -0.348f, -0.118f});
  auto* picture = go->AddComponent<SpriteRenderer>();
  if (const auto* original = first->GetComponent<SpriteRenderer>()) {
    picture->sprite = original->sprite;
    picture->bounds = original->bounds;
    // One order above the field it copies, so the translucent copy (alpha 120 of 255, about 0.47)
    // isn't hidden behind the original on the same sorting layer.
    picture->order = original->order + 1;
  }
  picture->sortingLayerName = "UnderAll";
  picture->color = {1, 1, 1, 120 / 255.0f};
  fakeField = go;
}

void TutorialManager::SetFakeFieldArrowOnOff(bool turnOn) {
  eng::GameObject* fake = fakeField.get();
  if (!fake) return;
  MarkArrow* present = fake->GetComponentInChildren<MarkArrow>(true);
  if (!turnOn) {
    if (present) present->Stop();
    return;
  }
  if (present) return;
  // No arrow is created: the scene's object named "Arrow" is borrowed and moved under the
  // translucent field. If it isn't found, the step goes on without an arrow.
  eng::GameObject* arrowGo = eng::FindObject("Arrow");
  MarkArrow* arrow = arrowGo ? arrowGo->GetComponent<MarkArrow>() : nullptr;
  if (!arrow) return;
  arrow->Initialization(fake, fake->localPosition());
  arrowGo->SetParent(fake, false);
  // Set after the new parent, so that the 1.4 is measured from the translucent field and replaces
  // any earlier placement.
  arrowGo->setLocalPosition({0, 1.4f, 0});
}

// Shows one message and normally returns with the phase still waiting. The dialog is a routine run
// on the window itself, the monolog a plain call.
void TutorialManager::MessageStep(Message kind, int questId, bool mark) {
  WindowManager* wm = WindowManager::instance();
  MessageWindow* window = wm ? wm->messageWindow() : nullptr;
  if (window) {
    window->gameObject()->SetActive(true);
    if (kind == Message::Monolog)
      window->InitializeMonolog(questId);
    else
      window->StartCoroutine(window->InitializeDialog(questId), "InitializeDialog");
  } else {
    eng::log::error("TutorialManager: the island has no message window; quest " + std::to_string(questId) +
                    " goes on without its message");
  }
  // Marking must precede the CheckAction below, which can enter the next message step within the
  // same call. With no window, phase 8 marks 80 and then phase 9 marks 91, in chain order.
  if (mark) MarkQuestComplete(questId);
  // Without a window there is no button to wait for.
  if (!window) CheckAction();
}

eng::Routine TutorialManager::Phase1Routine() {
  for (Hero* hero : {prince.get(), princess.get()})
    if (eng::Animator* a = hero ? hero->animator.get() : nullptr) a->SetInteger("TutorialAnimation", 1);
  if (Hero* p = princess.get())
    if (auto* sprite = p->GetComponent<SpriteRenderer>()) sprite->order += 2;
  if (WorkerUnit* w = furry.get()) w->SetEnabled(false);
  // The heroes are fetched from their handles again after this 7.1 s wait, because a pointer taken
  // before it might no longer be valid.
  co_await eng::Wait(kPhase1Wait);
  if (eng::ui::Panel* panel = hudRootPanel()) panel->alpha = 1;
  if (Hero* p = prince.get()) {
    p->gameObject()->setTag(kTutorialTag);
    // From here CheckClick accepts the prince, and a click on him moves the script to phase 2.
    needClickObject = p->gameObject();
  }
  DisableGUI(true);
}

void TutorialManager::Phase8() {
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  MessageStep(Message::Monolog, 80);
}

// Quest 91 is the one opened when Phase8 marked 80, so the message steps have to keep to the order
// of kQuestChain.
void TutorialManager::Phase9() { MessageStep(Message::Dialog, 91); }

void TutorialManager::Phase13() {
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  MessageStep(Message::Dialog, 92);
}

eng::Routine TutorialManager::Phase14Routine() {
  co_await eng::Wait(0.2);
  MessageStep(Message::Monolog, 83);
  // PrepareIsland hid this bubble with the others; it comes back here, after the message has been
  // started.
  showObject(springCloud.get(), true);
}

void TutorialManager::Phase19() {
  if (TopPanel* top = TopPanel::instance()) top->Refresh();
  // Quest 753 is marked once the market stands.
  MessageStep(Message::Monolog, 753, false);
}

void TutorialManager::Phase22() {
  MessageStep(Message::Dialog, 95);
  StartCoroutine(Phase22Routine(), "Phase22Routine");
}

// Waits for the end of the frame so that the interface is switched off after the message step's
// work in this frame, not before it.
eng::Routine TutorialManager::Phase22Routine() {
  co_await eng::EndOfFrame();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({});
}

void TutorialManager::Phase23() { MessageStep(Message::Monolog, 88); }

eng::Routine TutorialManager::Phase30Routine() {
  DisableGUI(true);
  if (App* app = App::instance()) {
    app->EnableDisableCamera(false);
    app->TutorialDisableCamera(true, true);
  }
  // The camera is set and HUD input narrowed before this one-second pause, so both already hold
  // when the message appears.
  co_await eng::Wait(1);
  MessageStep(Message::Monolog, 86);
}

void TutorialManager::Phase31() { MessageStep(Message::Dialog, 94); }

void TutorialManager::Phase35() {
  App* app = App::instance();
  if (app) app->EnableDisableCamera(true);
  WindowManager* wm = WindowManager::instance();
  MessageWindow* window = wm ? wm->messageWindow() : nullptr;
  // The steps of MessageStep are written out here because the camera calls go between activating
  // the window and filling it.
  if (window) window->gameObject()->SetActive(true);
  if (app) {
    app->EnableDisableCamera(true, false, true);
    app->TutorialDisableCamera(true, false);
  }
  if (window) {
    window->InitializeMonolog(96);
    MarkQuestComplete(96);
    return;
  }
  // Reached only without a window: MessageStep then logs the error, marks 96 and calls
  // CheckAction, which leads to phase 37 and so to Phase36.
  MessageStep(Message::Monolog, 96);
}

// ---- The end ----

void TutorialManager::EndUnscripted(std::string_view why) {
  eng::log::warning("TutorialManager: " + std::string(why) + "; the tutorial ends here");
  Phase36(false);
}

void TutorialManager::Phase36(bool completed) {
  if (ended_) return;
  // Set before anything else, so that code called from the lines below finds no running tutorial
  // and CheckAction does nothing.
  ended_ = true;
  if (App* app = App::instance()) {
    app->EnableDisableCamera(false);
    app->EnableDisableCamera(false, false, false);
    app->TutorialDisableCamera(false, false);
  }
  UserController* uc = user();
  // Must come before TutorialComplete is raised, as its listeners may count on reading -1.
  if (uc) uc->tutorialPhase = -1;
  DisableGUI(false);
  // Phase1Routine normally shows the HUD, but a script that ends before that would leave it
  // invisible.
  if (eng::ui::Panel* panel = hudRootPanel()) panel->alpha = 1;
  // InitTutorial switches the interface off before it searches the island, so a failed search has
  // to switch it on again here.
  if (!completed)
    if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOnInterface({});
  if (QuestManager* qm = QuestManager::instance()) {
    // The child quests are opened first, so that the strip is filled from a list that already
    // holds them.
    qm->OpenChildQuests(kLastQuest);
    if (TopPanel* top = TopPanel::instance()) top->UpdateQuestScroll(qm->openQuests);
  }
  // If the stored phase was refused, FindObjects never ran and these handles are empty; showObject
  // passes over them.
  for (eng::GameObject* cloud : {rabbitCloud.get(), cowCloud.get(), chickenCloud.get(), appleTreeCloud.get()})
    showObject(cloud, true);
  if (!completed)
    for (eng::GameObject* cloud : {furryHomeCloud.get(), springCloud.get()}) showObject(cloud, true);
  for (auto& field : ourTwoFields)
    if (Replace* rep = field ? field->GetComponent<Replace>() : nullptr) rep->isStatic = false;
  if (eng::Camera* cam = mainCamera ? mainCamera.get() : eng::Camera::main())
    if (auto* control = cam->GetComponent<CameraControl>()) control->CloudScale();
  if (TradeManager* trades = TradeManager::instance(); trades && trades->Count() < kFullBoard) {
    // Fills the board up to nine: with 4 orders present 5 are made, with 9 or more none. The
    // market is searched for in the scene when its handle was never set.
    trades->CreateOrder(kFullBoard - trades->Count(), uc ? uc->userLevel : 0, 0);
    if (Trade* market = trade ? trade.get() : eng::FindObjectOfType<Trade>()) market->UpdateMarks();
  }
  if (completed) TutorialComplete().Invoke();
  // Comes last, since the lines above still use the manager's handles. OnDestroy then releases the
  // remaining tips.
  if (gameObject()) eng::Destroy(gameObject());
}

// ---- PhaseIterator ----

void PhaseIterator::OnDisable() {
  // The iterator's own object is hidden now, so the manager keeps the delay.
  TutorialManager* tm = TutorialManager::instance();
  // After the tutorial has ended there is no instance, so hiding the window in normal play pays
  // nothing.
  if (!tm) return;
  // The handle covers the 0.4 s delay: if the iterator is destroyed meanwhile, no reward is paid
  // and the phase doesn't move.
  tm->Invoke("PhaseIteratorReward", kDelay, [h = eng::Handle<PhaseIterator>(this)] {
    if (PhaseIterator* it = h.get()) it->GetReward();
  });
}

void PhaseIterator::GetReward() {
  if (TutorialManager* tm = TutorialManager::instance()) {
    // Quest 87 is paid before CheckAction, so the next phase starts with the items already in
    // stock.
    tm->GetRewardFromQuest(kQuest);
    tm->CheckAction();
  }
  // Removes only this component and not the window it sits on, so a later hiding can't pay again.
  // This happens even if the tutorial ended during the delay.
  eng::Destroy(this);
}

}  // namespace sky
