#pragma once
// TipsController, the hints root of an island scene: it holds the hint templates (resource paths)
// that the pointers are put from, hands new offers to the offer tips, and for players up to level 7
// puts an arrow on the quest window's OK button each time the window shows a quest. It stays off on
// a friend's island and on the treasure island.
#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class QuestManager;
class QuestTipsFactory;
class QuestWindow;
class SaleTipsFactory;
class TopPanel;

struct TipEventArgs {
  std::string ID;
};

class TipsController : public eng::Component {
  SKY_COMPONENT(TipsController)

 public:
  static constexpr int MAX_LVL = 7;
  static constexpr int kArrowDepth = 5;

  // The scene's hints root: the player state's, else the one the scene holds (null without either).
  static TipsController* Root();

  eng::Handle<eng::GameObject> RootPanel;  // where the quest tips put their tip windows
  std::string QuestTipTemplate = "Hud/QuestTip";
  std::string FingerTemplate = "Templates/FingerSlide";
  std::string FingerUITemplate = "Hud/FingerSlideUI";
  std::string ArrowUITemplate = "Hud/HelpArrow";
  std::string ArrowUnitTemplate = "Templates/ArrowUnit";
  std::string ArrowQuestTemplate = "Hud/ArrowQuest";
  // Set one frame after the root's first frame: strip items made while the scene starts get no arrow.
  bool firstGroupLoaded = false;
  std::unique_ptr<SaleTipsFactory> saleFactory;
  // The first quests' hints and the strip arrows, when made (on the player's own islands only,
  // before the strip's first fill). The root removes a completed quest's hint set through it.
  std::unique_ptr<QuestTipsFactory> questFactory;
  // Nothing raises it.
  eng::Event<TipsController*, const TipEventArgs&> TipEvent;
  // Whether the roots started from now on make the quest tips (the headless plays not about them
  // set the lead through the first quests aside: it opens the quest window at every start).
  static inline bool makesQuestTips = true;

  TipsController();
  ~TipsController() override;

  // Called once by the player's state as the island scene starts.
  void Initialize();
  bool initialized() const { return initialized_; }
  bool switchedOff() const { return switchedOff_; }
  // Whether the OK-button arrow still listens for the quest window.
  bool listensToQuestWindow() const { return missionsToken_ != 0; }

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine firstFrame();
  void SubscribeOnQuestWindow();
  void ShowQuestHelpTip(QuestWindow* sender);
  void stopListening();
  bool initialized_ = false;
  bool switchedOff_ = false;
  eng::EventToken missionsToken_ = 0, questCompleteToken_ = 0, saleAddToken_ = 0;
  eng::Handle<TopPanel> topPanel_;
  eng::Handle<eng::Component> questManager_;
};

// TipsWindow: an item's picture, title and description. Nothing opens it yet.
class TipsWindow : public Window {
  SKY_COMPONENT(TipsWindow)

 public:
  eng::ui::Sprite* sprite = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* description = nullptr;

  using Window::Initialization;
  // An item without a "storage" entry (or without its texts) shows empty texts.
  void Initialization(int sid);
  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
