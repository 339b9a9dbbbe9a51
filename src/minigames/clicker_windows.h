/*
 * Declares views that hold widgets, copies of the game's data and callbacks, while the decisions
 * about a tap sit behind those callbacks. Data and callbacks enter a window through its Init; a
 * choice, a use or a purchase goes back out through a std::function that takes a sid and returns a
 * bool. Buttons and booster rows are components of their own, and the windows keep raw pointers to
 * them in lists. The play window is also fed while it is open, through its Update and Set methods.
 */
#pragma once
// The tap game's three windows: the choice of a clicker (one button per clicker, the shop badge on
// a clicker done for today), the play window (the taps, the timer, the hint and one row per
// booster) and the message window (the level's reward and the game's announcement).
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "minigames/clicker_data.h"
#include "ui/window.h"

namespace eng::ui {
// Forward declarations are enough because the header holds pointers to these widgets; a source
// file that touches their members has to include the widget headers itself.
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

// One button of the choice window. It carries its own sid and callback, so ChangeClicker needs no
// argument to tell which clicker was tapped.
class ClickerSwitchItem : public eng::Component {
  SKY_COMPONENT(ClickerSwitchItem)
 public:
  // The same text key stands in ClickerSystemWindow::kButtonText and
  // ClickerNotificationWindow::kShopText; change all three if the shop wording is to stay alike.
  static constexpr const char* kStoreText = "flash:1484748164593";

  eng::ui::Sprite* sprite = nullptr;
  eng::ui::Label* storeLabel = nullptr;  // its parent object is the shop badge
  int sid = 0;
  // Has the signature of ClickerSwitchWindow::ChangeClicker, so a button can report to its window,
  // which holds a callback of the same shape in openClickerMethod.
  std::function<bool(int)> buttonPresMethod;

  void Init(std::function<bool(int)> callback, int clickerSid, const std::string& spriteName, bool available);
  void ChangeClicker();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
};

class ClickerSwitchWindow : public Window {
  SKY_COMPONENT(ClickerSwitchWindow)
 public:
  static constexpr const char* kDescription = "flash:1495030600066";
  static constexpr const char* kCompleteFirst = "flash:1495030895377";
  static constexpr const char* kCompleteSecond = "flash:1495030966233";

  eng::GameObject* clickerSwitchItem = nullptr;  // inactive button template
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::GameObject* closeButton = nullptr;
  // Held by value, so the window does not rely on the reference given to Init outliving that call.
  ClickerDataAsset clickerData;
  // Raw pointers: the list does not keep the buttons alive, so an entry must leave it when its
  // object is destroyed.
  std::vector<ClickerSwitchItem*> clickerSwitchItems;
  std::function<bool(int)> openClickerMethod;
  eng::GameObject* completeDescriptionGO = nullptr;

  // Availability comes as a separate list of flags beside DATA, not as a part of the clicker data.
  void Init(const ClickerDataAsset& data, std::function<bool(int)> callback, const std::vector<bool>& avalibleClickers);
  bool ChangeClicker(int sid);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

// A booster's row in the play window. Use, Buy and AddEffectToClicker are virtual, so a derived
// row can change what a tap does while keeping the shared widgets, the stock token and the routine
// handle.
class NewClickerImprovement : public eng::Component {
  SKY_COMPONENT(NewClickerImprovement)
 public:
  static constexpr const char* kBuyText = "flash:1382952379751";
  static constexpr const char* kUseText = "flash:1412930855334";
  static constexpr float kPictureSize = 90;
  static constexpr float kTipSeconds = 5;

  eng::GameObject* buyButton = nullptr;
  eng::GameObject* useElement = nullptr;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::ui::Label* buyButtonCountLabel = nullptr;
  eng::GameObject* useButton = nullptr;
  eng::ui::Label* useButtonLabel = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  eng::ui::Sprite* progressBar = nullptr;
  eng::ui::Sprite* bestChoiseLabel = nullptr;
  int sid = 0;
  bool isUseNow = false;
  // IsUse reads this number and not isUseNow: 1 counts as in use, 0 or less does not. Code that
  // changes one of the two has to keep the other in step.
  int useLeftTime = 0;
  ClickerImprovementData thisData;
  std::function<bool(int)> useMethod;
  std::function<bool(int)> buyMethod;

  void Init(const ClickerImprovementData& data, std::function<bool(int)> use, std::function<bool(int)> buy, int leftTime);
  virtual void Use();
  virtual void Buy();
  // Empty in the base row, so a plain NewClickerImprovement adds nothing to the clicker through
  // this call.
  virtual void AddEffectToClicker() {}
  void Activate();
  void UpdateUseElement();
  void CheckCountOnStock();
  void UpdateProgresBar();
  bool IsUse() const { return useLeftTime > 0; }
  // The row's tap: the booster's title and description for 5 s.
  void ShowTip();
  // The tooltip of booster SID over ROW, as every booster row of both clicker kinds shows it.
  static void ShowTipOf(eng::GameObject* row, int sid);
  void Remove();
  // Whether the row listens to the stock's change event.
  bool ListensToStock() const { return stockToken_ != 0; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine Tick();
  // Zero means not subscribed, and ListensToStock relies on it: store the token when subscribing
  // and put 0 back when unsubscribing, or the answer is wrong.
  eng::EventToken stockToken_ = 0;
  // The handle of a running Tick, kept so the routine can be reached after it was started.
  eng::RoutineHandle tick_;
};

class ClickerSystemWindow : public Window {
  SKY_COMPONENT(ClickerSystemWindow)
 public:
  static constexpr const char* kTitle = "flash:1484748676794";
  static constexpr const char* kClickTitle = "flash:1484748069660";
  static constexpr const char* kButtonText = "flash:1484748164593";
  // Our own hint when the clicker's cannot be formed.
  static constexpr const char* kHintFallback = "clicker:hint:fallback";
  static constexpr float kFewRowsHeight = 300;
  static constexpr float kManyRowsHeight = 190;

  eng::ui::Label* clicksCount = nullptr;
  eng::ui::Label* timer = nullptr;
  eng::ui::Sprite* progressBar = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* clickTitle = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::ui::Label* hint = nullptr;
  std::string hintLocale;
  eng::GameObject* shopButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::ui::Sprite* alphaBack = nullptr;
  std::vector<eng::ui::Sprite*> backs;
  // Rows are made from this object, so it has to stay in the scene, inactive, for as long as rows
  // may be built.
  eng::GameObject* ImprovementItem = nullptr;  // inactive row template
  ClickerSOData clickerData;
  std::vector<NewClickerImprovement*> boosters;
  // A value cannot say "no record" as the pointer given to Init can, so hasSave carries that fact.
  // Check it before reading save.
  ClickerConcreteSaveData save;
  bool hasSave = false;
  // Like the other callbacks here it starts empty, and calling an empty std::function throws, so
  // test it before the call.
  std::function<void()> openShopMethod;
  std::function<void()> onWindowClose;
  std::function<bool(int)> boosterUseMethod;
  std::function<bool(int)> boosterBuyMethod;

  // The list is returned by reference. A caller that stores it with auto instead of auto& gets a
  // copy, which later additions to or removals from the window's list do not reach.
  std::vector<NewClickerImprovement*>& Init(const ClickerSOData& data, std::function<bool(int)> use,
                                             std::function<bool(int)> buy, std::function<void()> openShop,
                                             const ClickerConcreteSaveData* record, std::function<void()> closing);
  void SetHint(const std::string& taps);
  void SetBack(const std::string& spriteName);
  void SetAlphaBack(const std::string& spriteName);
  void UpdateSaveData(const ClickerConcreteSaveData& record);
  // Takes finished text, as UpdateTimer does, so the number format is the caller's business.
  void UpdateClickCount(const std::string& text);
  void UpdateTimer(const std::string& text);
  // The row is named by its booster's sid, not by its place in the list.
  void UpdateItemBySid(int sid, bool activate);
  void OpenShop();
  void NewInit();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void RemoveRows();
};

class ClickerNotificationWindow : public Window {
  SKY_COMPONENT(ClickerNotificationWindow)
 public:
  static constexpr const char* kPicture = "BigSprites/Furi_konditer";
  static constexpr const char* kShopText = "flash:1484748164593";
  static constexpr const char* kOkText = "flash:1382952380242";
  static constexpr const char* kCharacter = "2251(Clone)";
  static constexpr int kShopCurrency = 2245;

  std::string loadedSprite;
  eng::ui::Texture* marlouSprite = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* messege = nullptr;
  eng::ui::Label* shopLabel = nullptr;
  eng::GameObject* shopButton = nullptr;
  eng::ui::Label* okLabel = nullptr;
  eng::GameObject* okButton = nullptr;
  eng::GameObject* closeButton = nullptr;  // the level's reward has no other way out

  // The two flags are independent: a message can ask for both buttons, for one or for neither.
  void Init(const std::string& titleText, const std::string& message, bool needShopButton, bool needOkButton);
  void ClickOk();
  void ClickOpenShop();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
