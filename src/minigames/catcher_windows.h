/*
 * Declares the data and calls of a ticketed catching game played room by room, from the entry
 * window to the play window and its boosters. The play window holds the round's state, such as
 * points, time and pause flags, and points to the panel, the spawner, the controller and the
 * booster rows. Neither the panel nor a booster row has a pointer back to it: actions come to them
 * as callbacks, and the panel's texts and numbers come as arguments of its state setters. A pause
 * is announced through a static event that carries a bool. Object and widget pointers start as
 * null.
 */
#pragma once
// The catcher's windows: the entry window (the ticket, its price and the start, shop, help and
// ticket buttons), and the play window with its information panel, shown before a room (start),
// after a lost room (fail) and after a cleared room (reward).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "minigames/catcher_data.h"
#include "ui/window.h"

namespace eng::ui {
// Forward declarations are enough because the classes below hold pointers to these types. A member
// held by value would need the full header here.
class Button;
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class CatcherMiniGameFallingObject;
class ClickTipOnCollider;

// Holds no pointer to the play, shop or help windows. What its four buttons lead to is handed over
// as callbacks in Initialization, in the order start, shop, help, ticket. All four have the same
// type, so two swapped arguments would still compile.
class CatcherMiniGameEnterWindow : public Window {
  SKY_COMPONENT(CatcherMiniGameEnterWindow)
 public:
  // A text key, not words to put on a label as they are.
  static constexpr const char* kStartText = "flash:1507207867057";
  // The same path is written again in CatcherMiniGameWindow::kRoomPicture, so a renamed picture
  // has to be changed in both places. It already begins with the kBigSprites folder and must not
  // get that prefix a second time.
  static constexpr const char* kRoomPicture = "BigSprites/LU_Haloween_back_street_stages_stage";
  static constexpr const char* kBigSprites = "BigSprites/";
  static constexpr const char* kOpenLook = "YellowBttn50";
  static constexpr const char* kShutLook = "GreyBttn50";

  eng::ui::Sprite* needMaterialSprite = nullptr;
  eng::ui::Label* startButtonLabel = nullptr;
  eng::ui::Texture* bSView = nullptr;
  eng::ui::Texture* backView = nullptr;
  eng::ui::Sprite* titleSprite = nullptr;
  eng::GameObject* startButton = nullptr;
  eng::GameObject* ticketGO = nullptr;
  eng::GameObject* shopButton = nullptr;
  eng::GameObject* helpButton = nullptr;
  eng::GameObject* ticketBuyButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::ui::Label* ticketCountLabel = nullptr;
  eng::ui::Sprite* ticketCountSprite = nullptr;
  eng::ui::Label* ticketPriceLabel = nullptr;
  eng::ui::Label* ticketNeedCountLabel = nullptr;
  eng::GameObject* noTicketsShine = nullptr;
  std::string spriteForLoad;
  std::string backSpriteForLoad;
  int ticketSid = 0;
  int ticketNeedCount = 0;

  void Initialization(const std::string& bSSpriteName, int needSid, int needCount, std::function<void()> startButtonCall,
                      std::function<void()> shopButtonCall, std::function<void()> helpButtonCall,
                      std::function<void()> ticketButtonCall);
  void UpdateState();
  // Leads the player to where a ticket is found.
  void TicketSearch();
  void CloseWindow() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void LoadPictures();
  // Handle of an event subscription, with 0 standing for none. Removing a handler takes this
  // token, as clicker.cpp does with its own, so it has to be kept as long as the handler is
  // attached.
  eng::EventToken stockToken_ = 0;
};

// A panel with one layout for three moments of a room, each entered through its own setter. The
// setters take the finished texts, numbers and start action, so the caller decides what a state
// says and what its button does.
class CatcherWindowInfoModule : public eng::Component {
  SKY_COMPONENT(CatcherWindowInfoModule)
 public:
  // Counting starts at 1, so a stored or default 0 matches none of the states. Keep the numbers
  // fixed if the order of the names changes.
  enum class WindowState : int { start = 1, fail = 2, reward = 3 };
  // Same key as CatcherMiniGameWindow::kTimeCaption, whereas the points captions of the two
  // classes are different keys.
  static constexpr const char* kTimeCaption = "flash:1383229215303";
  static constexpr const char* kPointsCaption = "flash:1507208477951";
  static constexpr const char* kAfterPoints = "flash:1508838578525";
  static constexpr float kLabelHeight = 2.1f;
  static constexpr float kContinueLabelX = -44;
  static constexpr float kRewardHeight = 103;
  static constexpr double kGridDelay = 0.1;

  eng::ui::Label* title = nullptr;
  eng::ui::Label* description = nullptr;
  eng::ui::Label* timeLabel = nullptr;
  eng::ui::Label* timeLabelDescription = nullptr;
  eng::ui::Label* pointsLabel = nullptr;
  eng::ui::Label* pointsLabelDescription = nullptr;
  eng::ui::Label* pointsLabelDescriptionAfterPoints = nullptr;
  eng::ui::Label* buyContinueLabel = nullptr;
  eng::ui::Label* startButtonLabel = nullptr;
  eng::GameObject* startLevelButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::GameObject* openShopButton = nullptr;
  eng::GameObject* timeAndPointsGO = nullptr;
  eng::GameObject* rewardGO = nullptr;
  eng::GameObject* buyContinueGO = nullptr;
  eng::GameObject* rewardTemplate = nullptr;
  eng::GameObject* rewardGrid = nullptr;
  // Raw pointers: emptying the vector does not destroy the objects, so they have to be destroyed
  // separately before their pointers are dropped.
  std::vector<eng::GameObject*> rewardObjects;
  std::vector<eng::ui::Sprite*> pumpkins;
  bool isInitialize = false;
  // Reads start even before a setter has been called, so it cannot tell a panel that was set up
  // from one that was not.
  WindowState currentState = WindowState::start;

  // These two actions are set apart from the states. The start button's action is different: each
  // state setter brings its own.
  void SetButtonActions(std::function<void()> openShopCall, std::function<void()> returnToEnterWindowCall);
  void SetStartState(const std::string& titleText, const std::string& descriptionText, int leftTime, int needPoints,
                     const std::string& startButtonText, std::function<void()> startLevelCall);
  // Takes the same arguments as SetStartState plus two for the paid continue. Whether the player
  // can afford it comes in as a bool next to the cost, so the caller must work out both from the
  // same price.
  void SetFailState(const std::string& titleText, const std::string& descriptionText, int leftTime, int needPoints,
                    const std::string& startButtonText, std::function<void()> startLevelCall, bool enoughForContinue,
                    int continueCost);
  // Has no time or points arguments, unlike the other two setters. Both halves of a reward pair
  // are int, so a pair with its halves swapped compiles without a warning.
  void SetRewardState(const std::string& titleText, const std::string& descriptionText,
                      const std::string& startButtonText, const std::vector<std::pair<int, int>>& rewardsAndSid,
                      std::function<void()> startLevelCall);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDisable() override;

 private:
  void ShowState(WindowState state);
  // Common to the states' start buttons. The label's x is a parameter because its place can differ
  // between states; kContinueLabelX is one such place.
  void SetStartAction(const std::string& startButtonText, float labelX, std::function<void()> startLevelCall);
  void ClearRewards();
};

// One booster's row. It reports to its owner through activateDeactivate, passing itself and a
// bool, so one handler can serve all rows and tell them apart by the pointer.
class CatcherMiniGameBooster : public eng::Component {
  SKY_COMPONENT(CatcherMiniGameBooster)
 public:
  static constexpr const char* kOpenLook = "GreenBttn65";
  static constexpr const char* kShutLook = "GreyBttn65";
  static constexpr const char* kUseText = "flash:1412930855334";

  eng::ui::Sprite* itemSprite = nullptr;
  eng::ui::Label* buyCostLabel = nullptr;  // its parent is the cost's group
  eng::ui::Label* useLabel = nullptr;
  eng::ui::Label* countInStock = nullptr;
  eng::ui::Sprite* progressBar = nullptr;
  eng::GameObject* buyUseButton = nullptr;
  ClickTipOnCollider* tip = nullptr;  // the item's tooltip while the button is held
  bool isActive = false;
  int sid = 0;
  int buyCost = 0;
  float useTime = 0;
  float leftTime = 0;
  bool isPause = false;
  // Has the same arguments as CatcherMiniGameWindow::BuyOrUseBooster. It is empty until set, and
  // calling an empty std::function throws std::bad_function_call.
  std::function<void(CatcherMiniGameBooster*, bool)> activateDeactivate;

  void SetParams(int boosterSid, int cost, std::function<void(CatcherMiniGameBooster*, bool)> activate);
  void ActivateButtonPress();
  void Activate(float time);
  void DeactivateNow();
  void UpdateCount();
  // Changes the flag and nothing else. No routine is stopped here, so a countdown holds during a
  // pause only where it reads isPause itself.
  void SetPause(bool needPause) { isPause = needPause; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine Tick();
  // The tooltip keeps inside the object three levels up (the window's body, from the grid).
  eng::GameObject* CallingWindow() const;
  // Token of this row's own subscription. Each row needs a separate one, since removing a handler
  // is done by token.
  eng::EventToken pauseToken_ = 0;
};

class CatcherMiniGameSpawner;
class CatcherMiniGameCatchController;
class CatcherControlButton;
class CatcherVisualManager;

// Runs the rooms and is the place where the other parts meet: catches, boosters, the clock, the
// quit panel and the information panel are all handled by its methods.
class CatcherMiniGameWindow : public Window {
  SKY_COMPONENT(CatcherMiniGameWindow)
 public:
  static constexpr const char* kPauseSprite = "Catcher_Pause";
  static constexpr const char* kPlaySprite = "Catcher_Play";
  static constexpr const char* kRoomPicture = "BigSprites/LU_Haloween_back_street_stages_stage";

  // Raised with true when the game pauses, false when it goes on.
  static eng::Event<bool>& OnGamePause();

  // Keep in step with CatcherWindowInfoModule::kTimeCaption, which repeats this key.
  static constexpr const char* kTimeCaption = "flash:1383229215303";
  static constexpr const char* kPointsCaption = "flash:1497433422177";
  static constexpr const char* kPlayTitle = "flash:1507207918744";
  static constexpr const char* kQuitText = "flash:1507208816023";
  static constexpr const char* kCancelText = "flash:1382952380008";
  static constexpr const char* kQuitButtonText = "flash:1507208680648";
  static constexpr const char* kTimerSound = "catcher_timer";
  static constexpr const char* kLoseSound = "catcher_lose";
  static constexpr const char* kWinSound = "catcher_win";
  static constexpr int kRedFrom = 15;
  static constexpr double kGridDelay = 0.1;

  CatcherWindowInfoModule* infoWindow = nullptr;
  CatcherVisualManager* visualManager = nullptr;
  CatcherMiniGameSpawner* spawner = nullptr;
  CatcherMiniGameCatchController* controller = nullptr;
  eng::GameObject* boosterTemplate = nullptr;
  eng::GameObject* boosterGrid = nullptr;
  std::vector<CatcherControlButton*> controlButtons;
  eng::ui::Label* quitPanelDescription = nullptr;
  eng::ui::Label* quitButtonLabel = nullptr;
  eng::ui::Label* cancelButtonLabel = nullptr;
  eng::ui::Sprite* quitLiveSprite = nullptr;
  eng::GameObject* quitButton = nullptr;
  eng::GameObject* cancelButton = nullptr;
  eng::ui::Label* timeLabel = nullptr;
  eng::ui::Label* timeLabelDescription = nullptr;
  eng::ui::Label* pointsLabel = nullptr;
  eng::ui::Label* pointsLabelDescription = nullptr;
  eng::GameObject* pauseButton = nullptr;
  int curPoints = 0;
  int leftTime = 0;
  // Kept apart from isPause, so stopped time and a paused game are two conditions, and clearing
  // one leaves the other as it was.
  bool isFreezTime = false;
  bool isPause = false;
  float resumeWaitTime = 1;
  int currentRoomTemp = 0;
  bool quitPanlInitialize = false;
  // Pointers to the rows, not the rows themselves. One left here after its object is destroyed
  // would dangle, so rows and entries must go together.
  std::vector<CatcherMiniGameBooster*> boosters;
  // Whether the timer's red pulse runs.
  bool timerAlarm = false;
  eng::GameObject* gamePlayObjectsParent = nullptr;
  eng::GameObject* closeButtonGO = nullptr;
  eng::GameObject* quitPanelGO = nullptr;
  eng::ui::Sprite* liveSprite = nullptr;
  eng::ui::Texture* bSView = nullptr;
  eng::ui::Label* liveCountLabel = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Sprite* pauseButtonSprite = nullptr;
  std::string spriteForLoad;
  bool isPlayNow = false;
  bool needChangeBS = false;
  // Held by value, so this is the window's own object and not a link to the asset passed to
  // Initialization.
  CatcherDataAsset data;
  std::function<void()> openShopCall;
  // The panel's texts, set with the window.
  std::string startTitleLocale, startButtonLocale, startDescriptionLocale;
  std::string failTitleLocale, failButtonButtonLocale, failDescriptionLocale;
  std::string rewardTitleLocale, rewardButtonLocale, rewardDescriptionLocale;

  void Initialization(const CatcherDataAsset& asset, std::function<void()> shopCall);
  // The panel's start state for the current room.
  void InfoWindowSetStartState();
  void StartLevel();
  // Works as a toggle: with isPause false it calls SetPause(true), with isPause true
  // SetPause(false). The flag must therefore be up to date when the button is pressed.
  void PauseButtonPress() { SetPause(!isPause); }
  void SetPause(bool needPause);
  void GoToEnterWindow();
  void ReturnToEnterWindw();
  void CloseQuitPanel();
  void CloseWindow() override;
  void ShowLiveCount();
  void CatchSomeObject(CatcherMiniGameFallingObject* fallingObject);
  void CheckComplete();
  void UpdatePoints(int pointsCount);
  void EndLevel();
  void StartByRubies();
  // Fits a booster's activateDeactivate callback, whose first argument says which row was pressed.
  void BuyOrUseBooster(CatcherMiniGameBooster* booster, bool activate);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void LoadRoomPicture();
  void CreateBoosters();
  void ClearBoosters();
  void ShowTime();
  // Routines like these two are run by passing them to StartCoroutine, as clicker.cpp does. They
  // act on the window's fields across frames, so the window has to outlive them.
  eng::Routine Tick();
  eng::Routine ResumeGame();
  bool buttonsWired_ = false;
  eng::EventToken catchToken_ = 0;
};

}  // namespace sky
