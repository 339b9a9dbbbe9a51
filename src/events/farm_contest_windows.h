/*
 * Declares the five windows and the row components that fill them. Each window takes its model
 * through its own Initialization and is brought up to date later through UpdateStatisticElements,
 * which needs no argument because the window still holds its model. The windows keep plain
 * pointers to their models, so a model has to outlive its window's use of it. The shared show and
 * hide steps sit in FarmContestWindow, and a window adds its own part by overriding CleanUp, Awake
 * or BlockWindow. Rows hold no pointer to their window; tiles and mission rows report presses
 * through std::function members instead.
 */
#pragma once
// The farm contest's windows. All follow one contract: shown, the camera freezes, the window sound
// plays, the HUD hides and the window joins the open windows; hidden, the window's own clean-up,
// then out of the list and the base step. Each is built on its first Initialization and refreshed
// afterwards; after each statistics reply the manager has the shown one redraw what depends on it.
//   main window: the contest's title and description, one tile per category with the player's place;
//   category window: the category's missions, their items and points, complete and buy buttons;
//   leaderboard: a page of 20 of a category's best players, tabs, page turns and the own place.
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "events/farm_contest_models.h"
#include "ui/window.h"

namespace eng::ui {
// Only pointers to these types appear in this header, so forward declarations are enough. A source
// file that calls their methods has to include the ui headers itself.
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class ClickTipOnCollider;

// The view of a window that a statistics reply needs: through it a caller can block or redraw
// whichever window is shown without knowing its class. The virtual destructor allows deletion
// through this type.
class IFarmContestStatisticUpdatableWindow {
 public:
  virtual ~IFarmContestStatisticUpdatableWindow() = default;
  virtual void BlockWindow() = 0;
  virtual void UpdateStatisticElements() = 0;
};

// The contract's steps, shared by the five windows.
class FarmContestWindow : public Window, public IFarmContestStatisticUpdatableWindow {
 public:
  // Starts true in each new object, so a window that was destroyed and created again builds its
  // rows anew instead of refreshing rows it does not have.
  bool isFirstInitialization = true;
  eng::GameObject* closeButton = nullptr;

  void BlockWindow() override;
  // Does nothing by default; each of the five windows replaces it with its own redraw.
  void UpdateStatisticElements() override {}
  // Derived windows override this again. What is visited here, such as the shared fields, is
  // reached only if the override calls up to this version.
  void VisitFields(eng::FieldVisitor& v) override;
  // The main, category, leaderboard and rewards windows override this too, and the shared part
  // runs only when they call it.
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
  // The window's own clean-up when hidden.
  virtual void CleanUp() {}
  // Binds each button once to its action (the action read when pressed).
  static void Bind(eng::GameObject* button, const std::function<void()>& action);
  static void Relayout(eng::GameObject* grid);
};

// ---- The main window ----

class FarmContestMainWindowCategoryItem : public eng::Component {
  SKY_COMPONENT(FarmContestMainWindowCategoryItem)

 public:
  // Ends with a slash so that a picture name can be appended as it is. The final window's
  // kBigPicture is a complete path in the same folder.
  static constexpr const char* kPictures = "BigSprites/FarmContest/";

  int ID = 0;
  bool spriteForLoad = false;
  eng::ui::Texture* bsSprite = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* scoreText = nullptr;
  eng::GameObject* choiseCategoryButton = nullptr;
  eng::GameObject* statisticGO = nullptr;
  // Empty until assigned. Calling an empty std::function throws std::bad_function_call, so it must
  // be set or tested before a press reaches it.
  std::function<void(int)> choiseCategoryAction;
  // Not owned, and null until a model has been given. The pointer makes no copy, so later changes
  // to the model are visible to the tile without another Init.
  const FarmContestMainWindowCategoryModel* model = nullptr;

  void Init(const FarmContestMainWindowCategoryModel& model);
  // Takes no argument, so it can work only from what Init left in the tile and has to come after
  // it.
  void UpdateScore();
  // Unlike the reward rows further down, the tile has no OnDisable or OnDestroy that calls this,
  // so the picture stays until some caller releases it.
  void UnloadSprite();
  void ChoiseCategoryButtonPress();

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  // Init can run again on the same tile when the window is refreshed, so binding has to be
  // remembered to keep one press from acting twice. Bind of FarmContestWindow is protected and out
  // of reach for a tile, which is no window.
  bool bound_ = false;
};

class FarmContestMainWindow : public FarmContestWindow {
  SKY_COMPONENT(FarmContestMainWindow)

 public:
  static constexpr const char* kTemplateName = "FarmContestMainWindow";

  eng::ui::Label* title = nullptr;
  eng::ui::Label* description = nullptr;
  eng::ui::Label* statisticLabel = nullptr;
  eng::ui::Label* rewardsLabel = nullptr;
  eng::GameObject* helpButton = nullptr;
  eng::GameObject* statisticButton = nullptr;
  eng::GameObject* rewardButton = nullptr;
  eng::GameObject* categoryItemGO = nullptr;
  eng::GameObject* categoriesGrid = nullptr;
  const FarmContestMainWindowModel* model = nullptr;
  // Handles rather than raw pointers: get() gives null once the tile is gone, so its result must
  // be tested before use.
  std::vector<eng::Handle<FarmContestMainWindowCategoryItem>> categoryItems;

  // By C++ name lookup this overload would hide the Initialization of Window; the using
  // declaration after it keeps the inherited one callable.
  void Initialization(const FarmContestMainWindowModel& model);
  using Window::Initialization;
  void SetButtons();
  void UpdateCategoryItemByIndex(int index);
  void UpdateStatisticElements() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  // Runs when the window is hidden. The category window overrides it as well, while the other
  // three keep the empty default.
  void CleanUp() override;
};

// ---- The category window ----

class FarmContestCategoryWindowItem : public eng::Component {
  SKY_COMPONENT(FarmContestCategoryWindowItem)

 public:
  // One number serves for both width and height, so the picture box is square. The reward rows
  // below have separate constants because theirs need not be.
  static constexpr float kPictureSide = 110;
  static constexpr float kShortAlpha = 0.5f;

  // A copy, unlike the model pointers of the windows. A change in the window's model does not
  // reach the row until Initialization is called with the new item.
  FarmContestCategoryItem model;
  eng::GameObject* completeMissionButton = nullptr;
  eng::ui::Label* completeLabel = nullptr;
  eng::ui::Label* pointsToAddLabel = nullptr;
  eng::ui::Label* buyAdditionalLabel = nullptr;
  eng::ui::Sprite* firstMaterialSprite = nullptr;
  eng::ui::Label* firstMaterialName = nullptr;
  eng::ui::Label* firstMaterialCount = nullptr;
  eng::ui::Sprite* secondMaterialSprite = nullptr;
  eng::ui::Label* secondMaterialName = nullptr;
  eng::ui::Label* secondMaterialCount = nullptr;
  ClickTipOnCollider* firstMaterialTip = nullptr;
  ClickTipOnCollider* secondMaterialTip = nullptr;
  eng::GameObject* buyAdditionalMaterialButtonGO = nullptr;
  eng::GameObject* firstSearchButton = nullptr;
  eng::GameObject* secondSearchButton = nullptr;
  // Takes an int and returns a bool, so the row can learn the outcome of the purchase, while
  // completeMission reports nothing back. Both are empty until set.
  std::function<bool(int)> buyAdditionalMaterialMethod;
  std::function<void(int)> completeMission;
  int materialSid = 0;
  int secondMaterialSid = 0;

  void Initialization(const FarmContestCategoryItem& model);
  void UpdateElements();
  void CompleteMission();
  void BuyAdditionalMaterial();
  void FirstMaterialHelp();
  void SecondMaterialHelp();
  void Deactivate();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class FarmContestCategoryWindow : public FarmContestWindow {
  SKY_COMPONENT(FarmContestCategoryWindow)

 public:
  static constexpr const char* kTemplateName = "FarmContestCategoryWindow";

  eng::GameObject* buyAdditionalMaterialsButton = nullptr;
  eng::ui::Label* additionalMaterialCount = nullptr;
  eng::ui::Label* ctatisticCount = nullptr;
  eng::ui::Sprite* additionalMaterialSprite = nullptr;
  const FarmContestCategoryWindowModel* model = nullptr;
  // Can hold more rows than are visible: a row is switched off with Deactivate and stays available
  // for reuse. Code that wants the visible ones asks ShownRows instead of walking this list.
  std::vector<eng::Handle<FarmContestCategoryWindowItem>> missionsItems;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* statisticLabel = nullptr;
  eng::ui::Label* headPartLabel = nullptr;
  eng::GameObject* backToMainWindowButton = nullptr;
  eng::GameObject* statisticWindowButton = nullptr;
  eng::GameObject* rewardWindowButton = nullptr;
  eng::ui::Label* rewardWindowLabel = nullptr;
  eng::GameObject* helpButton = nullptr;
  eng::GameObject* missionItemTemplate = nullptr;
  eng::GameObject* missionsGrid = nullptr;

  void Initialization(const FarmContestCategoryWindowModel& model);
  using Window::Initialization;
  void CreateItems();
  // Works on rows that already exist, so CreateItems has to have run first.
  void UpdateItemsElements();
  void UpdateStatisticElements() override;
  // The rows shown now, in order.
  std::vector<FarmContestCategoryWindowItem*> ShownRows() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  // The window holds an event token, and a handler bound to this object must not outlive it, so
  // destruction has to end the subscription even if the window was never hidden.
  void OnDestroy() override;

 protected:
  void CleanUp() override;

 private:
  // A coroutine, so it can spread its work over several frames. It uses the window's members after
  // each wait and must not go on once the window is destroyed.
  eng::Routine ResetGrid();
  // Stays 0 until a subscription is made; the token is what lets exactly that subscription be
  // removed again.
  eng::EventToken stockToken_ = 0;
};

// ---- The leaderboard ----

class FarmContestStatisticWindowItem : public eng::Component {
  SKY_COMPONENT(FarmContestStatisticWindowItem)

 public:
  eng::ui::Label* placeLabel = nullptr;
  eng::ui::Label* playerNameLabel = nullptr;
  eng::ui::Label* pointsCountLabel = nullptr;
  eng::ui::Sprite* backSprite = nullptr;

  // Takes finished texts. Turning a place or a point count into text, and choosing what to show
  // when there is none, is left to the caller.
  void Initialization(const std::string& placeText, const std::string& playerName, const std::string& pointsCount);
  void SetBackSprite(const std::string& spriteName);
  // Separate from SetBackSprite, so a reused row needs its background state set at each fill, or
  // it keeps the look of the player it showed before.
  void ActivateBack(bool needActivate);

  void VisitFields(eng::FieldVisitor& v) override;
};

class FarmContestStatisticWindow : public FarmContestWindow {
  SKY_COMPONENT(FarmContestStatisticWindow)

 public:
  static constexpr const char* kTemplateName = "FarmContestStatisticWindow";
  // With 20 rows a page, five pages reach place 100. Counting pages from 0, page 2 starts at place
  // 2 * 20 + 1 = 41 and page 4 is the last.
  static constexpr int kPages = 5;
  static constexpr const char* kOddBack = "RateInterBack2";
  static constexpr const char* kOwnBack = "RateInterBack1";

  eng::ui::Label* title = nullptr;
  eng::ui::Label* pageLabel = nullptr;
  eng::ui::Label* numberLabel = nullptr;
  eng::ui::Label* playersLabel = nullptr;
  eng::ui::Label* playerPointsLabel = nullptr;
  eng::ui::Label* rewardsLabel = nullptr;
  eng::GameObject* helpButton = nullptr;
  eng::GameObject* updateButton = nullptr;
  eng::GameObject* backButton = nullptr;
  eng::GameObject* rewardButton = nullptr;
  eng::GameObject* nextPageButton = nullptr;
  eng::GameObject* previousPageButton = nullptr;
  // The request for new statistics comes from outside; the window has no request of its own.
  std::function<void()> updateStatisticAction;
  // The category tabs in category order (each a sprite whose parent's first child is its label).
  std::vector<eng::GameObject*> categoriesBookmarks;
  eng::GameObject* statisticItemGO = nullptr;
  eng::GameObject* playersGrid = nullptr;
  int currentCategoryIndex = 0;
  int currentPage = 0;
  const FarmContestStatisticWindowModel* model = nullptr;
  std::vector<eng::Handle<FarmContestStatisticWindowItem>> playersItems;
  // Kept apart from playersItems, so filling a page of the list does not disturb the player's own
  // row.
  FarmContestStatisticWindowItem* currentPlayerItem = nullptr;
  eng::GameObject* playerPlaceCupGO = nullptr;
  int maxPages = kPages;

  void Initialization(const FarmContestStatisticWindowModel& model);
  using Window::Initialization;
  void NextPageButtonPress();
  void PreviousPageButtonPress();
  void UpdateStatisticButtonPress();
  // The index arrives as text, while currentCategoryIndex is an int. It has to be parsed, and has
  // to lie within categoriesBookmarks, before it can select a tab.
  void OpenCategoryByIndex(const std::string& index);
  void UpdateStatisticElements() override;
  std::vector<FarmContestStatisticWindowItem*> ShownRows() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  void UpdateBookmarks();
  void TurnToPage();
  void FillList();
  void FillOwnRow();
  eng::Routine ResetGrid();
};

// ---- The rewards window: a category's reward tiers, the one the place reaches highlighted ----

class FarmContestRewardCategoryItemRewardItem : public eng::Component {
  SKY_COMPONENT(FarmContestRewardCategoryItemRewardItem)

 public:
  static constexpr float kPictureWidth = 160, kPictureHeight = 160;

  eng::GameObject* outLineSprite = nullptr;
  eng::GameObject* goldLableSprite = nullptr;
  eng::ui::Label* topLabel = nullptr;
  eng::ui::Label* rewardLabel = nullptr;
  eng::ui::Texture* rewardSprite = nullptr;
  ClickTipOnCollider* rewardTip = nullptr;
  bool spriteForLoad = false;

  void Initialization(const std::string& topLabelText, const std::string& rewardLabelText,
                      const std::string& rewardSpriteName, bool isGoldenLabel, bool isHasReached, int firstRewardSid);
  void LoadSprite(const std::string& spriteName);
  void UnloadSprite();
  // Whether the highlight pulses.
  bool Pulsing() const;

  void VisitFields(eng::FieldVisitor& v) override;
  // Hiding a row is enough to release its picture, so a row shown again has to load it again. A
  // row that is disabled and later destroyed unloads twice, so UnloadSprite must cope with having
  // nothing to release.
  void OnDisable() override { UnloadSprite(); }
  void OnDestroy() override { UnloadSprite(); }
};

class FarmContestRewardsWindow : public FarmContestWindow {
  SKY_COMPONENT(FarmContestRewardsWindow)

 public:
  static constexpr const char* kTemplateName = "FarmContestRewardsWindow";
  static constexpr const char* kStatisticKey = "flash:1497432952787";
  static constexpr const char* kBackKey = "flash:1497432967154";

  const FarmContestRewardsWindowModel* model = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* description = nullptr;
  eng::ui::Label* backButtonLabel = nullptr;
  eng::ui::Label* statisticButtonLabel = nullptr;
  std::vector<eng::ui::Sprite*> categoriesBookmarks;
  int currentCategoryIndex = 0;
  eng::GameObject* rewardItemGO = nullptr;
  eng::ui::Sprite* progressBar = nullptr;
  // Raw pointers, not the handles used by the windows above: an entry does not turn null when its
  // row dies, so rows must stay alive as long as they are listed.
  std::vector<FarmContestRewardCategoryItemRewardItem*> rewardItems;
  eng::GameObject* helpButton = nullptr;
  eng::GameObject* statisticButton = nullptr;
  eng::GameObject* backButton = nullptr;
  eng::GameObject* rewardsGrid = nullptr;

  void Initialization(const FarmContestRewardsWindowModel& model);
  using Window::Initialization;
  void OpenCategoryByIndex(const std::string& index);
  // Only the rewards are redrawn. A reply can change the player's place, but not the category that
  // is open, so the tabs stay as they are.
  void UpdateStatisticElements() override { UpdateRewardItems(); }
  void UpdateRewardItems();
  void UpdateBookmarks();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
};

// ---- The final reward window: a row a category with the place reached, and a big picture ----

class FarmContestFinalRewardWindowItem : public eng::Component {
  SKY_COMPONENT(FarmContestFinalRewardWindowItem)

 public:
  static constexpr float kPictureWidth = 170, kPictureHeight = 160;

  eng::ui::Label* categoryName = nullptr;
  eng::ui::Label* rewardDescription = nullptr;
  eng::ui::Label* placeInTop = nullptr;
  eng::ui::Texture* itemSprite = nullptr;
  eng::GameObject* shineGO = nullptr;
  eng::GameObject* goldenLableGO = nullptr;
  bool spriteForLoad = false;

  void Initialization(const std::string& categoryName, const std::string& rewardDescription,
                      const std::string& placeInTop, const std::string& rewardSpriteName, bool needShine,
                      bool needGoldenLabel);
  void LoadSprite(const std::string& spriteName);
  void UnloadSprite();

  void VisitFields(eng::FieldVisitor& v) override;
  void OnDisable() override { UnloadSprite(); }
  void OnDestroy() override { UnloadSprite(); }
};

class FarmContestFinalRewardWindow : public FarmContestWindow {
  SKY_COMPONENT(FarmContestFinalRewardWindow)

 public:
  static constexpr const char* kTemplateName = "FarmContestFinalRewardWindow";
  static constexpr const char* kTakeKey = "flash:1497433386746";
  static constexpr const char* kBigPicture = "BigSprites/FarmContest/FarmContestFuri";

  const FarmContestFinalRewardWindowModel* model = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::GameObject* statisticButton = nullptr;
  eng::ui::Label* statisticLabel = nullptr;
  eng::GameObject* takeRewardButton = nullptr;
  eng::ui::Label* takeRewardLabel = nullptr;
  std::vector<FarmContestFinalRewardWindowItem*> rewardItems;
  bool spriteForLoad = false;
  eng::ui::Texture* bSSprite = nullptr;
  eng::GameObject* rewardItemGO = nullptr;
  eng::GameObject* rewardsGrid = nullptr;

  void Initialization(const FarmContestFinalRewardWindowModel& model);
  using Window::Initialization;
  // Each statistics reply runs CreateItems again, so it has to handle rows that already exist in
  // rewardItems and not just an empty list.
  void UpdateStatisticElements() override { CreateItems(); }
  // The only one of the five windows that replaces the shared BlockWindow.
  void BlockWindow() override;
  void CreateItems();
  void LoadBSSprite(const std::string& name);
  void UpdateItemsSprite();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace sky
