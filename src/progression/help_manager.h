#pragma once
// Carries a search from one island to the next: a search that found nothing on the treasure island
// makes the home button glow for 4 seconds and keeps the item while it glows; a search that sent
// the player to the travel map keeps it when the player travels to the territory it pointed at.
// Also the one finger-slide tip that several features share.
#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/singleton.h"
#include "tutorial/finger_slide_tip_controller.h"

namespace sky {

class TopPanel;
class Window;

class HelpManager {
 public:
  static constexpr double kShineSeconds = 4;

  static HelpManager* Instance() { return &eng::Lazy<HelpManager>::Get(); }
  ~HelpManager();
  // Follows the item help's results; made at each island scene start, once in effect.
  void Initialize();
  // A search pointed the travel map at TERRITORY for item ITEM: a travel there resumes the search.
  void TravelHelp(const std::string& territory, const std::string& item);

  void territoryLoad(const std::string& territory);
  void handleCloseTravel(Window* sender);
  void helpHandle(const std::string& item, bool found);
  eng::Routine ShineControl();

  // The running glow, on the top panel.
  eng::Handle<TopPanel> shinePanel;
  eng::RoutineHandle shineCor;
  std::string tempTerrSid;
  std::string tempMatSid;
  // The one finger tip that shows how to drag a unit out of the stock window; whoever shows a new
  // one ends the one stored here first.
  eng::Handle<FingerSlideTipController> fingerSlideTip;

 private:
  void StopTravelHelp();
  eng::EventToken loadToken_ = 0;
  eng::EventToken closeToken_ = 0;
  eng::Handle<Window> travelWindow_;
};

}  // namespace sky
