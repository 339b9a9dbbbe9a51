#pragma once
// QuestWindow: one open quest at a time: its title and description, the character who gives it
// (with a small particle show), one MissionItem row per mission and the reward cells. The arrows
// and a quick sideways swipe browse the open quests of this island. A quest without missions shows
// as a plain dialogue, and when it hides its first child quest is announced so it can follow.
// Openers activate the window first (OnShown), then call Initialization or InitDialogQuest.
#include <boost/json/fwd.hpp>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "engine/ui/events.h"
#include "quests/quest_event_args.h"
#include "tutorial/tip_controller.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class MissionItem;

class QuestWindow : public Window {
  SKY_COMPONENT(QuestWindow)

 public:
  static constexpr const char* kTemplateName = "QuestWindow";
  static constexpr const char* kOkKey = "flash:1382952380298";
  static constexpr const char* kRewardKey = "flash:1382952380000";
  static constexpr const char* kArrowSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr float kRewardPicture = 45;
  static constexpr int kTitleSize = 55, kTitleSmallSize = 42;
  static constexpr float kTitleWidth = 450;
  // The top of the first mission row under the reward panel's middle.
  static constexpr float kRowsBelowReward = 119;
  // The quest whose OK button asks the player to log in to the social network.
  static constexpr int kLoginQuest = 805;
  // The rating quest, whose one mission leaves no room for the reward panel.
  static constexpr int kRateQuest = 806;

  // One character: the picture "BigSprites/<sprite>" at POSITION, and its show.
  enum class Effect { None, Zozuda, Marlow, Csander, Bronko, Priscilla, King, Witch, Mari };
  struct Character {
    const char* code;
    const char* sprite;
    eng::Vec2 position;
    Effect effect;
  };
  static const std::vector<Character>& Characters();
  // The frame's layout by the number of missions (0 to 3; 4 or more keep the last one).
  struct Layout {
    bool arrowsHidden, rewardShown;
    eng::Vec2 frame, body, rewardAt, descriptionAt, descriptionSize;
  };
  static const Layout* LayoutFor(int missions);
  // The title's font size for a title this wide at the full size.
  static int TitleFontSize(float widthAtFullSize) { return widthAtFullSize > kTitleWidth ? kTitleSmallSize : kTitleSize; }

  std::vector<eng::GameObject*> scrollArrows;
  std::vector<eng::GameObject*> particlesForPersonage;
  // Paths as x, y, z triples in the window's space.
  std::vector<float> pathCsanderEff;
  std::vector<float> pathWitchEff;
  eng::GameObject* rewardItem = nullptr;
  eng::GameObject* missionItem = nullptr;
  eng::GameObject* missionsGrid = nullptr;
  eng::GameObject* rewardGrid = nullptr;
  eng::ui::Texture* characterSprite = nullptr;
  std::string loadedSprite;
  const boost::json::value* questsData = nullptr;
  eng::ui::Label* questTitle = nullptr;
  eng::ui::Label* questDescription = nullptr;
  // The OK button at first; each showing of a quest with missions points it at the help button
  // of the first unfinished row (none when all are done). The hints read it.
  eng::Handle<eng::GameObject> okButton;
  eng::ui::Label* okButtonLabel = nullptr;
  eng::ui::Sprite* backgroundSprite = nullptr;
  eng::ui::Sprite* bodySprite = nullptr;
  eng::ui::Sprite* questRewardBacking = nullptr;
  eng::ui::Label* questRewardLabel = nullptr;
  std::vector<eng::Handle<eng::GameObject>> refreshMissions;
  std::vector<int> questsId;
  int iterator = 0;
  std::string init_questID;
  bool needEffect = false;
  std::vector<MissionItem*> locMissions;
  std::vector<eng::Handle<eng::GameObject>> particlesList;
  eng::RoutineHandle effectCor;

  // Sender: the window. QuestID: the quest on show (for NoneMissionsQuestCloseEvent its first child).
  static eng::Event<QuestWindow*, const QuestEventArgs&>& WindowDisableEvent();
  static eng::Event<QuestWindow*, const QuestEventArgs&>& WindowEnabledEvent();
  static eng::Event<QuestWindow*>& MissionsInitEvent();
  static eng::Event<QuestWindow*, const QuestEventArgs&>& NoneMissionsQuestCloseEvent();

  // The first quest, in configuration order, whose "parent" is PARENTID ("" when none).
  static std::string FirstChildOf(const std::string& parentId);
  // Closes every open window but KEEP (matched by its object's name), each through its CloseWindow;
  // the quest windows that show over the map do so when they show.
  static void CloseOtherWindows(const Window& keep);

  using Window::Initialization;
  // Lists the open unfinished quests and shows QUESTID.
  void Initialization(const std::string& questId);
  // Shows one quest, the list left as it was.
  void InitDialogQuest(const std::string& questId);
  void ShowQuest(int id);
  // 1 forward, anything else backward, through the quests of this island.
  void PrevNextQuest(int direction);
  void ClearMissions();
  void ClearObjects() override;
  void ClickOkButton();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void ShowCharacter(const boost::json::value& quest);
  void ShowRewards(const boost::json::value& quest);
  // The number of rows made; -1 when the quest has no "missions".
  int ShowMissions(int id, const boost::json::value& quest);
  void ApplyLayout(int id, int missions);
  void FitTitle();
  void StopEffects();
  void StartEffect(Effect effect);
  // A copy of particle template N under PARENT (the window when null); null without that template.
  eng::GameObject* Particle(int n, eng::GameObject* parent = nullptr, bool under = false);
  eng::GameObject* OneShot(int n, eng::Vec3 local, bool under = false);
  void AlongPath(eng::GameObject* go, const std::vector<float>& path, float seconds);
  eng::Routine Reposition();
  eng::Routine RandomSparkles(std::array<eng::Vec3, 3> at);
  eng::Routine MarlowCor();
  eng::Routine BronkoCor();
  eng::Routine CsanderCor();
  eng::Routine KingCor();
  void AnnounceNextQuest();
  eng::GameObject* okButtonObject_ = nullptr;  // the OK button itself, whatever okButton points at
};

// On each arrow: browses the window in its direction.
class QuestButton : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(QuestButton)

 public:
  bool isArrow = true;
  int direction = 1;
  int id = 0;

  void OnClick() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

// On the swipe area: a quick sideways swipe browses.
class QuestDrag : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(QuestDrag)

 public:
  static constexpr double kQuickSeconds = 0.5;
  static constexpr float kScreenShare = 0.05f;
  double time = 0;
  eng::Vec2 tempPos;

  void OnPress(bool pressed) override;

 private:
  eng::Routine sampletime();
};

// A hint controller of the scene that does nothing at run time; waitForWindow is never started.
class QuestWindowController : public TipController {
  SKY_COMPONENT(QuestWindowController)

 public:
  std::string ID;
  std::vector<std::string> QuestSids;
  std::map<std::string, std::string> quest_sids;
  QuestWindow* qw = nullptr;

  void Handle(eng::Object* param = nullptr, const std::string& sid = "") override;
  // Once a second until no window is open, then the quest window on quest ID.
  eng::Routine waitForWindow(std::string id);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace sky
