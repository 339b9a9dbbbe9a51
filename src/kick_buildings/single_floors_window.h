#pragma once
// The basket's window: its big picture and description, the count of the kick material, the bar of
// levels with one item per level (a reached level offers its reward), the time left of a timed
// building, and the kick button, tapped or held (held, it kicks faster and faster until released,
// the material runs out or the window closes). The two variants differ in a strategy: the simple
// one stops kicking at the last level's score; the rating one kicks on and leads to the game rating.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "ui/window.h"

namespace eng {
class ParticleEmitter;
}
namespace eng::ui {
class Button;
class Label;
class Sprite;
class Texture;
class TweenRotation;
class TweenScale;
}  // namespace eng::ui

namespace sky {

class SingleFloors;
class ClickTipOnCollider;

namespace SingleFloorsWindowSystem {

enum class ItemEffectType { Enough = 0, AlredyComplete = 1, Actual = 2, StartComplete = 3 };
const char* ItemEffectTypeName(ItemEffectType type);

// One level on the bar: its reward's picture and name, and its claim button while reached.
class SingleFloorsWindowItem : public eng::Component {
  SKY_COMPONENT(SingleFloorsWindowItem)
 public:
  static constexpr const char* kClaimKey = "flash:1382952379737";
  static constexpr float kMaxPictureWidth = 150;
  static constexpr float kMaxPictureHeight = 202;
  static constexpr double kCompleteMarkDelay = 0.7;

  eng::ui::Label* title = nullptr;
  eng::ui::Label* buttonLabel = nullptr;  // its parent is the claim button
  eng::GameObject* completeMark = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  ClickTipOnCollider* rewatdTip = nullptr;
  eng::ui::Sprite* backGround = nullptr;
  eng::ui::TweenRotation* actualRotation = nullptr;
  eng::ui::TweenRotation* completeRotation = nullptr;
  eng::GameObject* rotateObject = nullptr;
  eng::ParticleEmitter* blowParticle = nullptr;
  std::function<void(int)> getReward;
  int index = 0;
  // The effect last shown (for the play report and the tests).
  ItemEffectType shownEffect = ItemEffectType::Actual;
  bool effectShown = false;

  void Initialization(int needScore, const std::string& backGround, int rewardSid, const std::string& rewardSprite,
                      int rewardCount, std::function<void(int)> getRewardAction, int index);
  void ShowVisualEffect(ItemEffectType effectType, int index);
  // The claim button.
  void GetReward();
  eng::GameObject* claimButton() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  eng::Routine StartEnoughVisual();
  eng::Routine StartActualVisual();
  eng::Routine StartAlreadyCompleteVisual();
  eng::Routine StartCompleteVisual();
};

}  // namespace SingleFloorsWindowSystem

class SingleFloorsWindow : public Window {
  SKY_COMPONENT(SingleFloorsWindow)
 public:
  static constexpr const char* kTemplateName = "SingleFloorsWindow";
  static constexpr const char* kPictureFolder = "BigSprites/";
  static constexpr const char* kEmptyLook = "GreyBttn75";
  static constexpr const char* kKickLook = "YellowBttn75";
  static constexpr double kGridDelay = 0.1;
  static constexpr double kFirstHoldInterval = 0.25;
  static constexpr double kHoldSpeedup = 0.85;
  static constexpr double kShortestHoldInterval = 0.06;
  // The simple bar runs a little behind the levels' items while kicks are still to come.
  static constexpr float kSimpleReduction = 0.041f;
  static constexpr float kFirstLevelReduction = 0.05f;

  enum class SFtype { simple = 0, rating = 1 };

  struct SingleFloorsItemData {
    SingleFloorsItemData() = default;
    SingleFloorsItemData(int needScore, std::string backGround, int rewardSid, std::string rewardSprite, int rewardCount)
        : needScore(needScore), backGround(std::move(backGround)), rewardSid(rewardSid),
          rewardCount(rewardCount), rewardSprite(std::move(rewardSprite)) {}
    int needScore = 0;
    std::string backGround;
    int rewardSid = 0;
    int rewardCount = 0;
    std::string rewardSprite;
  };

  class SFStrategy {
   public:
    explicit SFStrategy(SingleFloorsWindow* window) : SFW_ref(window) {}
    virtual ~SFStrategy() = default;
    virtual void Initialization() = 0;
    virtual void fillPB() = 0;
    virtual void Kick() = 0;

   protected:
    // The opening both variants share (steps that differ are the variant's own).
    void CommonInitialization();
    // The material's picture and count, then the bar filled up to the kicks made.
    void ShowCountAndBar();
    // Step one of a kick: the purchase window without material, else the count's bounce; then the
    // building's kick and the bonus it paid.
    std::map<int, int> KickBuilding();
    SingleFloorsWindow* SFW_ref;
  };
  class SFSimpleStrategy : public SFStrategy {
   public:
    using SFStrategy::SFStrategy;
    void Initialization() override;
    void fillPB() override;
    void Kick() override;
  };
  class SFRateStrategy : public SFStrategy {
   public:
    using SFStrategy::SFStrategy;
    void Initialization() override;
    void fillPB() override;
    void Kick() override;
    bool isEnd = false;
  };

  // ---- the template's widgets ----
  eng::ui::Label* descriptionlabel = nullptr;
  eng::ui::Label* leftTimeDescriptionLabel = nullptr;
  eng::ui::Label* leftTimeLabel = nullptr;
  eng::ui::Label* kickButtonLabel = nullptr;  // its parent is the kick button
  eng::GameObject* kickButton = nullptr;
  eng::ui::Label* kickMaterialCount = nullptr;
  eng::ui::Sprite* kickMaterialSprite = nullptr;
  eng::ui::Label* materialCountDescription = nullptr;
  eng::ui::Label* progressBarCountLabel = nullptr;
  eng::ui::Sprite* proggresBarSprite = nullptr;
  eng::ui::Sprite* proggresBarBackSprite = nullptr;
  eng::ui::TweenScale* proggresBarTweenScale = nullptr;
  std::string spriteForLoad;
  eng::ui::Texture* BS = nullptr;
  eng::ui::TweenScale* exchageButtonLabelScale = nullptr;
  eng::ui::TweenScale* fillCountLabelScale = nullptr;
  eng::GameObject* RatingButton = nullptr;
  eng::GameObject* itemTemplate = nullptr;
  eng::GameObject* TimerPanel = nullptr;
  // The buttons the template binds.
  eng::GameObject* helpButton = nullptr;
  eng::GameObject* materialHelpButton = nullptr;
  eng::GameObject* closeButton = nullptr;

  // ---- state ----
  eng::Handle<SingleFloors> curUnit;
  int kickMaterialSid = 0;
  std::map<int, SingleFloorsItemData> itemsData;
  std::map<int, SingleFloorsWindowSystem::SingleFloorsWindowItem*> items;
  int endEventTime = 0;
  int currentProggressBarFill = 0;
  int currentFillItemIndex = 1;
  int itemsCount = 0;
  std::unique_ptr<SFStrategy> sf_strategy;

  SFtype curType() const { return curType_; }
  void setCurType(SFtype t) { curType_ = t; }

  using Window::Initialization;
  void Initialization(SingleFloors* unit);

  void OnKickPress();
  void OnKickReleased();
  void ButtonHelpPress();
  void MaterialHelpButtonPress();
  void GoToRating();
  void UpdateProggresBar();
  void GetReward(int index);

  // ---- used by the strategies ----
  void LoadItemsData();
  void CreateItems();
  void ResetGrid();
  void LoadBS();
  void UnLoadBS();
  void SetMaterialCount();
  void CheckKickButton(int count);
  void FillProgressBar();
  void DelayedFillProgressBar();
  void CheckItemState();
  void ShowPurchaseWindow();
  void GenerateKickRewardVisual(const std::map<int, int>& bonus);
  void MakeFly(int rewardId, eng::GameObject* parent);
  void GetEventEndTime();
  // The score of level KEY (0 for none); the last level's score.
  int Score(int key) const;
  int LastScore() const;
  SingleFloorsWindowSystem::SingleFloorsWindowItem* Item(int key) const;
  void ShowItem(int key, SingleFloorsWindowSystem::ItemEffectType type);
  // The bar's value and the kick button's shown state, as the strategies left them.
  float barValue() const;
  bool kickButtonShown() const;
  // The hold routine is running.
  bool kicking() const;

  void CloseWindow() override;
  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void GetLocales();
  void SetBar(float value);
  eng::Routine KickSpeedup();
  eng::Routine Tick();
  SFtype curType_ = SFtype::simple;
  eng::RoutineHandle speedup_{};
};

}  // namespace sky
