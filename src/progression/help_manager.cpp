/*
 * Keeps a searched item in HelpBuffer so that the search can go on after a change of island. A
 * failed search on the treasure island stores the item at once and lights the home button; a
 * search that led to the travel map stores it only when the awaited territory loads. Both paths
 * write the same Sid, so the later one wins, and the end of the glow or a closing of the map
 * empties it.
 */
#include "progression/help_manager.h"

#include "engine/scene.h"
#include "progression/help_buffer.h"
#include "progression/helper.h"
#include "save/user_controller.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "world/travel_window.h"

namespace sky {

HelpManager::~HelpManager() {
  // The load event outlives the engine run that made this manager.
  if (loadToken_) TravelWindow::OnTerritoryLoad().Remove(loadToken_);
}

void HelpManager::Initialize() {
  eng::Event<const std::string&, bool>& e = Helper::DoubleHelpEvent();
  // The key is this object plus a name, so the call at a later scene start finds the handler and
  // adds no second one.
  const eng::HandlerKey key{this, "helpHandle"};
  if (!e.Contains(key)) e.Add(key, [this](const std::string& item, bool found) { helpHandle(item, found); });
}

void HelpManager::helpHandle(const std::string& item, bool found) {
  const UserController* uc = UserController::instance();
  if (found || !uc || uc->isTreasureIsland != 1) return;
  HelpBuffer::Instance()->Sid = item;
  // Stopped on the panel that started it, which may not be the current one. Left running, the old
  // routine would clear the buffer in the middle of the new glow.
  if (TopPanel* old = shinePanel.get()) old->StopCoroutine(shineCor);
  TopPanel* top = TopPanel::instance();
  shinePanel = eng::Handle<TopPanel>(top);
  if (top) shineCor = top->StartCoroutine(ShineControl(), "ShineControl");
}

eng::Routine HelpManager::ShineControl() {
  if (TopPanel* top = shinePanel.get()) {
    // The glow of an earlier search would end on its own clock: this one lasts its full time.
    top->CancelInvoke("StopShine");
    top->HomeButtonLightning(true);
  }
  co_await eng::Wait(kShineSeconds);
  if (TopPanel* top = shinePanel.get()) top->HomeButtonLightning(false);
  HelpBuffer::Instance()->Clear();
}

void HelpManager::TravelHelp(const std::string& territory, const std::string& item) {
  if (eng::SceneManager::ActiveSceneName() == "3139") return;
  // Ends the earlier wait first, so one pair of subscriptions exists at a time and the tokens
  // below overwrite nothing live.
  StopTravelHelp();
  WindowManager* wm = WindowManager::instance();
  Window* map = wm ? wm->GetTyped<TravelWindow>(TravelWindow::kTemplateName) : nullptr;
  travelWindow_ = eng::Handle<Window>(map);
  if (map) closeToken_ = map->CloseWindowEvent.Add([this](Window* sender) { handleCloseTravel(sender); });
  loadToken_ = TravelWindow::OnTerritoryLoad().Add([this](const std::string& t) { territoryLoad(t); });
  tempTerrSid = territory;
  tempMatSid = item;
}

void HelpManager::StopTravelHelp() {
  if (Window* map = travelWindow_.get(); map && closeToken_) map->CloseWindowEvent.Remove(closeToken_);
  if (loadToken_) TravelWindow::OnTerritoryLoad().Remove(loadToken_);
  // Zero means not subscribed, which the destructor and the next call rely on.
  closeToken_ = loadToken_ = 0;
  travelWindow_.reset();
}

void HelpManager::territoryLoad(const std::string& territory) {
  // Unsubscribed first, so the map's closing that follows the load keeps the buffer.
  StopTravelHelp();
  // A load of another territory ends the wait and leaves the buffer as it was.
  if (territory == tempTerrSid) HelpBuffer::Instance()->Sid = tempMatSid;
}

void HelpManager::handleCloseTravel(Window*) {
  StopTravelHelp();
  HelpBuffer::Instance()->Clear();
}

}  // namespace sky
