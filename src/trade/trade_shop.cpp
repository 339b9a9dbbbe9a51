/*
 * Runs the market building: its construction, the boats shown beside it and the ways into its
 * windows. Building time is left to the construction cycle, to which Go, Construct, EndCycle and
 * RefreshTime pass straight through; Collect adds the first boat and the level's look around it.
 * The bits of capacity decide which boats are home, and BoatArrives and BoatLeaves change only
 * what is seen, so a caller must change the bits as well. Start settles level and capacity before
 * it sets the look and the boats, and a building loaded with the world resumes its cycle once all
 * units are loaded.
 */
#include "trade/trade_shop.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "input/camera_control.h"
#include "input/replace.h"
#include "production/speed_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"
#include "trade/tradeshop_window.h"
#include "trade/speed_up_entry.h"

namespace sky {

namespace {
// By boat index, so a capacity of 5 (1 + 4) means boats 0 and 2 are home and boat 1 is away.
constexpr int kBoatBit[TradeShop::kBoats] = {1, 2, 4};
bool IsBoat(int boatId) { return boatId >= 0 && boatId < TradeShop::kBoats; }
}  // namespace

void TradeShop::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  for (int i = 0; i < kBoats; ++i) v.Field(("boat" + std::to_string(i + 1)).c_str(), boats[i]);
}

void TradeShop::Awake() {
  Unit::Awake();
  // Boats the template does not bind are its children "Boats/Boat<id>".
  for (int i = 0; i < kBoats; ++i)
    if (!boats[i])
      if (eng::GameObject* boat = gameObject()->Find("Boats/Boat" + std::to_string(i + 1))) boats[i] = boat;
}

void TradeShop::Start() {
  // A second run would add another formula entry and subscribe twice, losing the first tokens.
  if (started_) return;
  started_ = true;
  if (!animator) animator = GetComponent<eng::Animator>();
  // The level's look stays while the animator stands still.
  if (eng::Animator* a = animator.get()) a->keepStateOnDisable = true;
  formulaId.push_back("");
  attachedFurry.clear();
  Replace* rep = replace();
  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    upgrade = initializationData.upgrade;
    capacity = initializationData.capacity;
    // A built market in a friend's world gets its bonus and no subscription, so its cycle is not
    // resumed from here.
    if (FriendWorld() && unitLevel >= 1)
      CreateFriendBonus();
    else
      loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { StartWorkOnAllUnitsLoad(); });
  }
  ReadNameAndType();
  // The last key of "obj" in document order is taken as the highest level: keys "1", "2", "3" give
  // 3. The keys must therefore stand in ascending order; without any, maxLevel stays 0.
  maxLevel = 0;
  if (const boost::json::value* devel = Devel())
    if (const boost::json::value* obj = eng::json::find(*devel, "obj"); obj && obj->is_object() && !obj->as_object().empty())
      maxLevel = eng::json::asInt(boost::json::value((obj->as_object().end() - 1)->key()));
  SetLevelLook();
  if (unitLevel >= 1) Invoke("DisableAnimator", kAnimatorOffDelay, [this] { DisableAnimator(); });
  CheckActiveBoats();
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void TradeShop::OnDestroy() {
  // Both callbacks capture this, so they must be gone before the unit is.
  if (loadToken_) UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  Unit::OnDestroy();
}

void TradeShop::StartWorkOnAllUnitsLoad() {
  Go(upgrade, 0, "0");
  // Dropped after the first call, so a later load event doesn't restart the cycle.
  if (loadToken_) UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
}

void TradeShop::SetLevelLook() {
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", unitLevel);
}

void TradeShop::DisableAnimator() {
  if (eng::Animator* a = animator.get()) a->SetEnabled(false);
}

// The boats at home are bits: a boat "check" shows home against them must not count twice.
void TradeShop::AddActiveBoat(int boatId) {
  if (IsBoat(boatId)) capacity |= kBoatBit[boatId];
}

void TradeShop::RemoveActiveBoat(int boatId) {
  // Clearing boat 0 turns 3 into 2; clearing it again leaves 2, where a subtraction would turn it
  // into 1.
  if (IsBoat(boatId)) capacity &= ~kBoatBit[boatId];
}

bool TradeShop::BoatHome(int boatId) const {
  // The range counts as well as the bit: 9 has boat 0's bit set, yet no boat is home at that
  // value.
  return IsBoat(boatId) && capacity >= 1 && capacity <= 7 && (capacity & kBoatBit[boatId]) != 0;
}

void TradeShop::CheckActiveBoats() {
  for (int i = 0; i < kBoats; ++i)
    if (eng::GameObject* boat = boats[i].get()) boat->SetActive(BoatHome(i));
}

void TradeShop::BoatArrives(int boatId) {
  if (!IsBoat(boatId)) return;
  eng::GameObject* boat = boats[boatId].get();
  if (!boat) return;
  boat->SetActive(true);
  if (eng::Animator* a = boat->GetComponent<eng::Animator>(); a && a->HasState(kBoatReturn)) a->Play(kBoatReturn, 0);
}

void TradeShop::BoatLeaves(int boatId) {
  if (!IsBoat(boatId)) return;
  eng::GameObject* boat = boats[boatId].get();
  if (!boat) return;
  eng::Animator* a = boat->GetComponent<eng::Animator>();
  // The leaving is played only where it can be seen; a boat without that state, or inside an
  // inactive object, is hidden at once.
  if (a && a->HasState(kBoatGoAway) && boat->activeInHierarchy()) {
    a->Play(kBoatGoAway, 0);
    // The boat sails off and is gone: its object shows only while the boat is home.
    eng::Handle<eng::GameObject> held = boat;
    a->OnStateEnd(kBoatGoAway, [held] {
      if (eng::GameObject* b = held.get()) b->SetActive(false);
    });
  } else {
    boat->SetActive(false);
  }
}

void TradeShop::Go(int upgrade_, int crafted_, const std::string& fId) { cycle.Go(upgrade_, crafted_, fId); }

void TradeShop::Construct() { cycle.Construct(); }

void TradeShop::EndCycle() { cycle.EndCycle(); }

void TradeShop::RefreshTime() { cycle.RefreshTime(); }

void TradeShop::Collect(bool isConstruct) {
  if (isConstruct) {
    // Boat "1" comes with the first level: it is home.
    BoatArrives(0);
    AddActiveBoat(0);
    Invoke("DisableAnimator", kAnimatorOffDelay, [this] { DisableAnimator(); });
  }
  cycle.Collect(isConstruct);
  // Follows cycle.Collect, so that the animator is given the level the cycle leaves behind.
  SetLevelLook();
  if (unitLevel == 1)
    if (QuestManager* q = QuestManager::instance()) q->CheckAction("Tradeshop", "reward", sid, 0.5);
  if (isConstruct)
    if (SocialNetworking* sn = SocialNetworking::instance())
      if (Replace* rep = replace()) sn->SyncUnit(std::to_string(rep->id));
}

void TradeShop::Clicked() {
  // Trading between players is not open yet: a tap only tells so (the market's window is reached
  // through its entry, OpenWindow, which no tap leads to).
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* w = wm ? wm->simpleWindow() : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  w->Initialization(unitName, window_services::Text(kNoticeKey), "", false, "");
}

void TradeShop::OnHelp(const OnHelpParameter*) {
  if (CameraControl* cc = CameraControl::instance()) cc->CloudScale(kHelpCameraZ);
  MoveCamera({gameObject()->position().x, ParentY() - 2, kHelpCameraZ}, kHelpCameraSeconds);
  Clicked();
}

Window* TradeShop::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  return cantClick && wm ? wm->speedWindow() : nullptr;
}

void TradeShop::OpenWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm || !wm->openWindows.empty()) return;
  App* app = App::instance();
  if (app) app->pickedUnit = gameObject();
  // The cantClick test comes first, so a market of level 1 or more also gets the speed-up window
  // while it is set.
  if (cantClick) {
    OpenConstructionSpeedUp(*this, startTime(), finishTime());
    return;
  }
  if (unitLevel >= 1) {
    // A call still waiting for its read-back is dropped, so repeated calls end in one window
    // opening.
    StopCoroutine("OpenChecked");
    StartCoroutine(server_messages::OpenAfterReadBack([this] { OpenTradeshopWindow(); }), "OpenChecked");
    return;
  }
  if (app) app->EnableDisableCamera(true);
  OpenConstructWindow();
}

void TradeShop::OpenTradeshopWindow() {
  WindowManager* wm = WindowManager::instance();
  TradeshopWindow* w = wm ? wm->GetTyped<TradeshopWindow>(TradeshopWindow::kTemplateName) : nullptr;
  if (!w) {
    eng::log::warning("TradeShop: the scene has no market window");
    return;
  }
  // Set again because time has passed since OpenWindow, and another unit may have been picked
  // meanwhile.
  if (App* app = App::instance()) app->pickedUnit = gameObject();
  unitWindow = w->gameObject();
  w->gameObject()->SetActive(true);
  w->MainWindowInit();
}

eng::Routine TradeShop::SendShipWebRequestCoro(WebRequestResultPtr res, server_messages::NamedArgs h) {
  while (!res->finish()) co_await eng::Wait(WebRequestPost::WAIT);
  // Looked up after the wait, not before: the reply can take long, and a window found earlier
  // might be gone by then.
  WindowManager* wm = WindowManager::instance();
  TradeshopWindow* w = wm ? wm->GetTyped<TradeshopWindow>(TradeshopWindow::kTemplateName) : nullptr;
  if (!w) {
    eng::log::warning("TradeShop: the \"start\" reply came without a market window; nothing applied");
    co_return;
  }
  w->SendShipDataPost_RequestComplete(res->resultString(), h);
}

}  // namespace sky
