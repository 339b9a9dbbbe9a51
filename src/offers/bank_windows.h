#pragma once
// The bank: coin and gem packs for real money. Whatever finds the player short opens the special
// bank (BankWindowSpecial::OpenBank "Gems" or "Coins"): it checks the bank bonus, turns to the page
// and hands over to the full bank (BankWindow) on that page, where the player stays. Both windows
// share the bonus and its countdown, the two pages with their arrows and the closing rules
// (BankWindowBase); their items share the stars, the focus and the buy button (BankItemBase). A
// pack is bought through the store and granted only once the store reports it purchased.
#include <boost/json/value.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "offers/iap_packs.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class SharpScroll;

// The item ids of the bank's packs.
enum class BankItemSid {
  StackOfCoins = 223,
  BowlOfCoins = 224,
  PurseOfCoins = 225,
  BagOfCoins = 226,
  SackOfCoins = 227,
  PotOfCoins = 228,
  PotOfRubies = 229,
  SackOfRubies = 230,
  BagOfRubies = 231,
  PurseOfRubies = 232,
  BowlOfRubies = 233,
  HandfulOfRubies = 234,
};

// Whether a bank bonus runs, read from the first element of "money" and the time the player last
// reached a bonus level.
struct BankBonus {
  bool show = false;
  // The bonus time after a bonus level (not the dated bonus).
  bool afterLevel = false;
  std::int32_t leftTime = 0;
  std::int64_t endTime = 0;

  // MONEY the first element of "money" (null: none); TAKEN the stored "TimeWhenBonusLevelTake".
  static BankBonus Check(const boost::json::value* money, std::int64_t taken, std::int64_t now, int level);
  // The same from the configuration, the key-value store, the server clock and the player's level.
  static BankBonus Now();
};

// A pack as something the store can sell and the grant can pay.
class BankIAPItem : public IIapItem, public IIapBonus {
 public:
  BankIAPItem(std::string sid_, int outSid_, std::string price_);
  std::string sid;
  int outSid = 0;
  std::string price;
  bool bonusLevelNow = false;
  BankItemSid itemSid{};

  // The tier's pack type; an empty type (logged) for a tier outside the table.
  IapType GetIapType() const override;
  std::string GetPath() const override { return "storage/" + sid + "/price"; }
  // Asks the store for the pack (every window closes); the grant follows the store's answer.
  void BuyIapWithReward() override;
  std::string GetSid() const override { return sid; }
  std::string GetSidPath() const override { return "storage/" + sid; }
  bool IsBonusLvlNow() const override { return bonusLevelNow; }
  void UpdateAdditionalCurrency(bool needAdd) { bonusLevelNow = needAdd; }
  // The store's localised price of the pack, "₽" written "RUB "; "" when the store lacks it.
  std::string GetPriceText() const;
};

// What the items of both bank windows share.
class BankItemBase : public eng::Component {
 public:
  static constexpr float kStarFirstWait = 0.2f;
  static constexpr float kStarWaitMin = 3, kStarWaitMax = 6;
  static constexpr const char* kStarLayer = "UnderAll";
  static constexpr const char* kBestDealKey = "flash:1700000067001";
  static constexpr const char* kUsersChoiceKey = "flash:1700000067002";

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* priceLabel = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  eng::ui::Sprite* currencySprite = nullptr;
  eng::ui::Sprite* buttonSprite = nullptr;
  eng::GameObject* currencyObj = nullptr;
  eng::GameObject* purpleStar = nullptr;
  eng::GameObject* yellowStar = nullptr;
  eng::GameObject* bestDeal = nullptr;
  eng::ui::Label* bonusLabel = nullptr;
  eng::GameObject* usersChoice = nullptr;
  eng::GameObject* buyButton = nullptr;

  std::string sid;
  std::string type;  // "_coins" or "_crystal"
  std::string id;    // "10_gems"
  bool bonusLevelNow = false;
  bool play = false;
  int count = 0;
  int extraCount = 0;
  boost::json::value data;
  std::unique_ptr<BankIAPItem> iapItem;
  // The stars made so far (each ends itself).
  int starsMade = 0;

  // Raised by nothing; kept for listeners to come.
  static eng::Event<>& GemsBuyed();
  static eng::Event<>& CoinsBuyed();

  // The star template and its place on the picture of ID; none for an id without stars.
  struct StarPlace {
    bool purple = false;
    float x = 0, y = 0;
  };
  static std::optional<StarPlace> StarOf(std::string_view id);
  // The pack's price tier (socialprice.Android) and whether a pack of VIEW and TIER can be shown:
  // a view other than "coins" or "crystal", or a tier without a pack type, is logged and left out.
  static std::string TierOf(const boost::json::value& entry);
  static bool Showable(const std::string& sid, const boost::json::value& entry);

  // Fills the item from its configuration entry; false (logged) when it cannot be shown.
  virtual bool Initialize(const boost::json::value& entry, const std::string& sid_);
  virtual void CheckBonuses() = 0;
  void ChooseFocus(bool rubies);
  void BuyItem();
  void SetPrivilege();
  void SetBackgroundState(bool) {}
  bool isGems() const { return type == "_crystal"; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual eng::Event<bool>& FocusEvent() = 0;
  // The window the buy button closes when offline.
  virtual Window* OwnWindow() = 0;
  // Sets the kind's sprites and colours; false for a view that is neither kind.
  bool SetKind(const std::string& view);
  void ShowCount(const std::string& text);
  eng::Routine ChooseStarVariant();
  eng::Routine EffectStarCor(eng::Vec3 position, eng::GameObject* starVariant);
  eng::EventToken focusToken_ = 0;
};

// An item of the special window: a ribbon, a frame and a bonus badge of its own.
class BankItemSpecial : public BankItemBase {
  SKY_COMPONENT(BankItemSpecial)
 public:
  eng::GameObject* frame = nullptr;
  eng::ui::Sprite* ribbon = nullptr;
  eng::ui::Label* ribbonLabel = nullptr;
  eng::GameObject* bonus = nullptr;

  bool Initialize(const boost::json::value& entry, const std::string& sid_) override;
  void CheckBonuses() override;
  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  eng::Event<bool>& FocusEvent() override;
  Window* OwnWindow() override;
};

// An item of the full window: a discount badge and the extra count beside the count.
class BankItem : public BankItemBase {
  SKY_COMPONENT(BankItem)
 public:
  eng::ui::Label* extraCountLabel = nullptr;
  // The badge is the label's parent.
  eng::ui::Label* discountLabel = nullptr;

  // " 1 500": a space, then the number with a space before its last three digits.
  static std::string GetFormattedString(int cost);
  bool Initialize(const boost::json::value& entry, const std::string& sid_) override;
  void CheckBonuses() override;
  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  eng::Event<bool>& FocusEvent() override;
  Window* OwnWindow() override;
};

// What the two bank windows share: the bonus and its countdown, the pages and the closing rules.
class BankWindowBase : public Window {
 public:
  static constexpr const char* kArrowSound = "30_SoundsFX_Sound_2_SoundsFX_Sound_2";
  // The page strip left of this x shows the coin page.
  static constexpr float kCoinPageFrom = -500;

  eng::GameObject* bankItemTemplate = nullptr;
  eng::GameObject* realsGrid = nullptr;
  eng::GameObject* coinsGrid = nullptr;
  SharpScroll* sharpScroll = nullptr;
  bool firstTime = true;
  boost::json::value data;
  eng::GameObject* center = nullptr;
  eng::GameObject* panel = nullptr;
  eng::GameObject* reals = nullptr;
  eng::GameObject* coins = nullptr;
  // The right arrow ("ToRight", shown on the gem page), then the left arrow.
  std::vector<eng::GameObject*> arrows;
  eng::ui::Label* windowTitle = nullptr;
  std::string currentView;
  bool showBonus = false;
  eng::GameObject* timer = nullptr;
  eng::ui::Label* timerLabel = nullptr;
  eng::ui::Label* timerTitle = nullptr;
  std::int32_t leftTime = 0;
  std::int64_t endTime = 0;
  eng::GameObject* closeButton = nullptr;
  eng::GameObject* versionButton = nullptr;
  std::vector<BankItemBase*> bankItems;

  // Starts the opening on CURRENCY's page ("Coins"; any other text: gems), showing the window first.
  void OpenBank(const std::string& currency);
  void Scroll(eng::GameObject* arrow);
  void CheckArrow(float x);
  void CheckBonuseLevels();
  void RefreshTime() override;
  void initScroll();
  void CloseWindow() override;
  void bankItemsTurn(bool) {}
  bool built() const { return built_; }
  void SetBackgroundState(bool) {}

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
  // Makes the items once (the first frame, or the opening if it comes first).
  void Build();
  virtual void BuildItems() = 0;
  virtual void RaiseFocus(bool isGems) = 0;
  // After the page is set (the special window hands over).
  virtual void AfterOpening() {}
  virtual void OnBonusChecked(const BankBonus&) {}
  virtual void BeforeOpening(const std::string&) {}
  // An item of the template as a child of GRID (null without a template).
  template <class Item>
  Item* MakeItem(eng::GameObject* grid, const std::string& sid, const boost::json::value& entry);
  void ShowPage(bool gems, bool centre);
  eng::Routine OpenBankRoutine(std::string currency);
  eng::Routine UpdateTimer();
  eng::RoutineHandle timer_;
  eng::EventToken timeSync_ = 0;
  bool built_ = false;
};

class BankWindowSpecial : public BankWindowBase {
  SKY_COMPONENT(BankWindowSpecial)
 public:
  static constexpr const char* kTemplateName = "BankWindowSpecial";
  static constexpr const char* kTitleKey = "flash:1382952379979";
  static constexpr const char* kFullButtonKey = "flash:1450799229142";
  static constexpr const char* kTimerTitleKey = "flash:1382952379996";

  eng::ui::Label* fullBttnLabel = nullptr;

  // Raised with the page that comes into focus (true: gems).
  static eng::Event<bool>& OnFocusUpdateSp();
  // Raised with "Coins" or "Gems" at an opening; nothing in the game listens.
  static eng::Event<const std::string&>& ValuesNotEnough();

  // The scene's window; without one (a scene with no registry or template) a detached stand-by
  // that only keeps the records below, so callers never check.
  static BankWindowSpecial* instance();
  // Shows the scene's bank, opened on PAGE ("Coins" or "Gems").
  static void Show(const std::string& page);
  // The page the last opening asked for and how many openings there were (kept across scenes for
  // the play report and the tests; ForgetOpenings clears them).
  static inline std::string lastCurrency;
  static inline int opened = 0;
  static void ForgetOpenings();

  // The price tiers this window shows, per page.
  static bool ShownTier(bool gems, std::string_view tier);

  void OpenFullVersion();
  void CheckForStatistic(const std::string& currency);
  void Initialization(const boost::json::value&) override {}
  using Window::Initialization;

  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  void BuildItems() override;
  void RaiseFocus(bool isGems) override { OnFocusUpdateSp()(isGems); }
  void AfterOpening() override { OpenFullVersion(); }
  void BeforeOpening(const std::string& currency) override;
};

class BankWindow : public BankWindowBase {
  SKY_COMPONENT(BankWindow)
 public:
  static constexpr const char* kTemplateName = "BankWindow";
  static constexpr const char* kTimerTitleKey = "flash:1393581955601";
  static constexpr const char* kSpecialButtonKey = "flash:1450799287458";
  static constexpr const char* kBonusLevelTitleKey = "flash:1510300167876";
  static constexpr const char* kTitleKey = "flash:1510299799956";

  eng::ui::Label* specBttnLabel = nullptr;

  static eng::Event<bool>& OnFocusUpdate();
  // The scene's full bank (null without one).
  static BankWindow* instance();

  void OpenSpecialVersion();

  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  void BuildItems() override;
  void RaiseFocus(bool isGems) override { OnFocusUpdate()(isGems); }
  void OnBonusChecked(const BankBonus& bonus) override;
};

// A star over a pack's picture: it grows, fades and removes itself.
class BankStar : public eng::Component {
  SKY_COMPONENT(BankStar)
 public:
  float lifetime = 1.2f;
  std::string sortingLayer;
  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
};

void RegisterBankComponents();

}  // namespace sky
