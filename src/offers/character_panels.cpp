/*
 * Drives ten promo panels from data: each class supplies a static Look table and the list of
 * fields it visits, and the shared CharacterPanel code does the rest. At every showing OnEnable
 * applies the table in the order texts, tips, picture, countdown, while Start adds the texts that
 * are set once. SetTimer fetches the seconds left and starts Check, which counts leftTime down,
 * has SalesManager update its offers and closes the promo window. OnDisable stops that routine and
 * releases the picture. Labels and tips that a panel does not visit start as null, and the shared
 * code skips them.
 */
#include "offers/character_panels.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/offer_windows.h"
#include "offers/sales_manager.h"
#include "ui/click_tip_on_collider.h"
#include "ui/window.h"

namespace sky {
namespace json = boost::json;
using Size = offer_cards::BigPictureSize;
using P = CharacterPanel;

namespace {

// With no storage configuration, or no such item in it, the result is "", and SetTexts still
// writes that to the label, so the template's own text does not stay.
std::string StorageText(const char* sid, const char* member) {
  const json::value* storage = App::GetJsonData("storage");
  const json::value* entry = storage ? eng::json::find(*storage, sid) : nullptr;
  return entry ? eng::json::getString(*entry, member) : "";
}

}  // namespace

// A null pictureField stands for a panel without a picture widget, as NewYearChestWindow has it;
// picture then keeps its null default.
void CharacterPanel::VisitCommon(eng::FieldVisitor& v, const char* pictureField) {
  v.Field("actionId", actionId);
  v.Field("timerTitle", timerTitle);
  v.Field("timer", timer);
  v.Field("titleLabel", titleLabel);
  if (pictureField) v.Field(pictureField, picture);
}

// Days is the one case with its own format. Hours and None share timeToString, but with None
// OnEnable starts no timer.
std::string CharacterPanel::TimeText(std::int32_t seconds) const {
  return look().countdown == Countdown::Days ? TimeConverter::timeToDays(seconds) : TimeConverter::timeToString(seconds);
}

void CharacterPanel::VisitGiftPanel(eng::FieldVisitor& v) {
  VisitCommon(v, "giftSprite");
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("additionalDescription", additionalDescription);
}

void CharacterPanel::SetTexts(const std::vector<Text>& texts) {
  for (const Text& t : texts) {
    // The table holds pointers to members, resolved here against this panel, so one static table
    // serves every instance. A label the template leaves unset is skipped without a message.
    eng::ui::Label* label = this->*t.label;
    if (!label) continue;
    switch (t.source) {
      case Source::Lang: label->setText(window_services::Text(t.key)); break;
      case Source::StorageTitle: label->setText(StorageText(t.key, "title")); break;
      case Source::StorageDescription: label->setText(StorageText(t.key, "description")); break;
    }
  }
}

void CharacterPanel::SetTips() {
  // Tips pair up by position: the first entry of the table goes to the first element of clickTip,
  // so the template's order matters. The loop ends with the shorter list; surplus entries on
  // either side are ignored.
  const std::vector<Tip>& tips = look().tips;
  // Tips are given the promo window's object as parent when the panel sits inside one, otherwise
  // the panel itself.
  PromoWindow* promo = gameObject()->GetComponentInParent<PromoWindow>();
  eng::GameObject* parent = promo ? promo->gameObject() : gameObject();
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  for (std::size_t i = 0; i < tips.size() && i < clickTip.size(); ++i) {
    ClickTipOnCollider* tip = clickTip[i];
    if (!tip) continue;
    tip->Initialization(parent, tips[i].sid, true, true);
    auto* sprite = tip->gameObject()->GetComponent<eng::ui::Sprite>();
    // A named sprite wins over the item's own: {2749, "santa_furry"} looks up "santa_furry", while
    // {2289, nullptr} looks up "2289". If nothing is found, the widget keeps the sprite it has.
    const SpriteAsset* asset = !sprites ? nullptr
                               : tips[i].sprite ? sprites->GetSpriteByNameFull(tips[i].sprite)
                                                : sprites->GetSprite(std::to_string(tips[i].sid));
    if (sprite && asset) asset->ApplyTo(*sprite);
  }
}

void CharacterPanel::OnEnable() {
  const Look& l = look();
  SetTexts(l.everyShowingTexts);
  SetTips();
  // Tests the first character for "no picture", so a table must hold "" there and never null.
  // OnDisable makes the same test, which keeps loading and releasing paired.
  if (*l.picture) {
    loadedSprite = l.picture;
    offer_cards::ShowBigPicture(picture, loadedSprite, l.size, l.length);
  }
  if (l.countdown != Countdown::None) SetTimer();
}

void CharacterPanel::Start() { SetTexts(look().firstFrameTexts); }

void CharacterPanel::OnDisable() {
  // Stopping the countdown first keeps a hidden panel from closing the promo window later, when
  // another panel may be showing.
  StopCoroutine(check_);
  if (*look().picture) {
    offer_cards::ReleaseBigPicture(picture);
    loadedSprite.clear();
  }
}

void CharacterPanel::SetTimer() {
  // The earlier routine has to end before a new one starts; two running at once would each take a
  // second off leftTime and the countdown would go twice as fast.
  StopCoroutine(check_);
  leftTime = offer_cards::ActionSecondsLeft(actionId, false, TypeName());
  if (timer) timer->setText(TimeText(leftTime));
  check_ = StartCoroutine(Check(), "Check");
}

eng::Routine CharacterPanel::Check() {
  // Counts its own steps and does not read the clock again, so only SetTimer corrects the value.
  // Starting from 3, the label shows 2, 1 and 0, one second apart. Starting from 0 or less, the
  // loop is skipped and only the closing steps below run.
  while (leftTime >= 1) {
    --leftTime;
    if (timer) timer->setText(TimeText(leftTime));
    co_await eng::Wait(1);
  }
  co_await eng::Wait(1);
  // Offers are updated before the window closes. Both objects are looked up only now, after the
  // waits, and either may be absent.
  if (SalesManager* sales = SalesManager::instance()) sales->UpdateOffers();
  if (PromoWindow* promo = offer_windows::promoWindow()) promo->CloseWindow();
}

// ---- The members ----

namespace {
// The item id whose title and description the New Year panel shows.
constexpr const char* kNewYearChest = "2751";
}  // namespace

const CharacterPanel::Look& ValentineWindow::Table() {
  // Built at the first call and kept for the program's life, so the references handed out by
  // look() stay valid. The texts are in the first of the three lists, so Start sets them once; the
  // two empty lists are the every-showing texts and the tips.
  static const Look l{"BigSprites/mlum", Size::Own, 0, Countdown::Hours,
                      {{&P::titleLabel, kOfferKey}, {&P::timerTitle, kTimeKey},
                       {&P::ribbonDescription, "flash:1464959944258"}, {&P::starDescription, "storage:2259:description"}},
                      {}, {}};
  return l;
}
void ValentineWindow::VisitFields(eng::FieldVisitor& v) {
  VisitCommon(v, "mainSprite");
  v.Field("ribbonDescription", ribbonDescription);
  v.Field("starDescription", starDescription);
}

const CharacterPanel::Look& DragonWindow::Table() {
  // ByHeight goes with a length, here 326, where the Own entries of these tables carry 0.
  static const Look l{"BigSprites/GoldDragon", Size::ByHeight, 326, Countdown::Hours,
                      {{&P::titleLabel, kOfferKey}, {&P::timerTitle, kTimeKey}, {&P::descriptionLabel, kDescriptionKey},
                       {&P::star1Description, "flash:1464960014121"}, {&P::star2Description, "flash:1464960047120"}},
                      {}, {}};
  return l;
}
void DragonWindow::VisitFields(eng::FieldVisitor& v) {
  VisitCommon(v, "dragonSprite");
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("star1Description", star1Description);
  v.Field("star2Description", star2Description);
}

const CharacterPanel::Look& ZerozazuWindow::Table() {
  // Each label named in this table also needs its v.Field line in VisitFields; without it the
  // pointer stays null and the text is silently left out.
  static const Look l{"BigSprites/Zerozazu", Size::ByHeight, 384, Countdown::Hours,
                      {{&P::titleLabel, kOfferKey}, {&P::timerTitle, kTimeKey}, {&P::descriptionLabel, kDescriptionKey},
                       {&P::star1Description, "flash:1464959835891"}, {&P::star2Description, "flash:1464959886617"},
                       {&P::star3Description, "flash:1464959904832"}},
                      {}, {}};
  return l;
}
void ZerozazuWindow::VisitFields(eng::FieldVisitor& v) {
  VisitCommon(v, "zerozazuSprite");
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("star1Description", star1Description);
  v.Field("star2Description", star2Description);
  v.Field("star3Description", star3Description);
}

const CharacterPanel::Look& NewYearChestWindow::Table() {
  // The first text list is empty and the second filled, so these texts are written again at every
  // showing. The empty picture name makes OnEnable and OnDisable pass over the picture.
  static const Look l{"", Size::Own, 0, Countdown::Days, {},
                      {{&P::chestName, kNewYearChest, Source::StorageTitle},
                       {&P::descriptionLabel, kNewYearChest, Source::StorageDescription},
                       {&P::subTitleLabel, "flash:1513591048038"}, {&P::timerTitle, kTimeKey},
                       {&P::titleLabel, "flash:1479401138804"}},
                      {{2749, "santa_furry"}, {2748, "mokhatiy_deer"}, {2750, "furry_dog"}}};
  return l;
}
void NewYearChestWindow::VisitFields(eng::FieldVisitor& v) {
  VisitCommon(v, nullptr);
  v.Field("subTitleLabel", subTitleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("chestName", chestName);
  v.Field("clickTip", clickTip);
}

const CharacterPanel::Look& MarlouWindow::Table() {
  // With Countdown::None no Check routine runs, so this panel does not close the promo window by
  // itself.
  static const Look l{"BigSprites/SheriffFury", Size::ByHeight, 381, Countdown::None,
                      {{&P::titleLabel, kOfferKey}, {&P::star1Description, "flash:1406895121425"},
                       {&P::star2Description, "flash:1406895143591"}, {&P::star3Description, "flash:1406895282697"},
                       {&P::star4Description, "flash:1406895320506"}, {&P::star5Description, "flash:1406895426655"},
                       {&P::descriptionLabel, kDescriptionKey}},
                      {}, {}};
  return l;
}
void MarlouWindow::VisitFields(eng::FieldVisitor& v) {
  // Lists its fields without VisitCommon, which would also visit timerTitle and timer; this
  // panel's table uses neither.
  v.Field("actionId", actionId);
  v.Field("titleLabel", titleLabel);
  v.Field("marlouSprite", picture);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("star1Description", star1Description);
  v.Field("star2Description", star2Description);
  v.Field("star3Description", star3Description);
  v.Field("star4Description", star4Description);
  v.Field("star5Description", star5Description);
}

const CharacterPanel::Look& SpringChestWindow::Table() {
  // Unlike the New Year chest, the texts here are set once, by Start; only the tips are renewed at
  // every showing. Their null sprite names select the items' own sprites.
  static const Look l{"BigSprites/chest_gold", Size::Own, 0, Countdown::Days,
                      {{&P::chestName, "2201", Source::StorageTitle},
                       {&P::descriptionLabel, "2292", Source::StorageDescription}, {&P::timerTitle, kTimeKey},
                       {&P::titleLabel, "flash:1396521604876"}},
                      {},
                      {{2289, nullptr}, {2290, nullptr}, {2291, nullptr}}};
  return l;
}
void SpringChestWindow::VisitFields(eng::FieldVisitor& v) {
  VisitCommon(v, "chestSprite");
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("chestName", chestName);
  v.Field("clickTip", clickTip);
}

const CharacterPanel::Look& UnicornWindow::Table() {
  static const Look l{"BigSprites/Unicorn", Size::ByHeight, 350, Countdown::None,
                      {{&P::titleLabel, kOfferKey}, {&P::descriptionLabel, kDescriptionKey}}, {}, {}};
  return l;
}
void UnicornWindow::VisitFields(eng::FieldVisitor& v) {
  // No actionId is visited, so it stays empty. Countdown::None keeps SetTimer from being called by
  // OnEnable with that empty id.
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("unicornSprite", picture);
}

const CharacterPanel::Look& CaracalWindow::Table() {
  // The star text uses the default Lang source: its whole key, "storage:2121:description", goes to
  // window_services::Text. With StorageDescription the key would be the bare item id and
  // StorageText would do the lookup.
  static const Look l{"BigSprites/caracal", Size::ByHeight, 417, Countdown::Hours,
                      {{&P::titleLabel, kOfferKey}, {&P::timerTitle, kTimeKey}, {&P::descriptionLabel, kDescriptionKey},
                       {&P::starDescription, "storage:2121:description"}},
                      {}, {}};
  return l;
}
void CaracalWindow::VisitFields(eng::FieldVisitor& v) {
  VisitCommon(v, "catSprite");
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("starDescription", starDescription);
}

// The pig and the sheep sales differ in their picture, its height and the good they describe.
const CharacterPanel::Look& SalePigWindow::Table() {
  // VisitGiftPanel visits the timer labels too, but this table gives them no text and starts no
  // countdown, so the panel leaves them as the template has them.
  static const Look l{"BigSprites/SalePig", Size::ByHeight, 325, Countdown::None,
                      {{&P::titleLabel, kOfferKey}, {&P::additionalDescription, "storage:2207:description"},
                       {&P::descriptionLabel, kDescriptionKey}},
                      {}, {}};
  return l;
}
void SalePigWindow::VisitFields(eng::FieldVisitor& v) { VisitGiftPanel(v); }

const CharacterPanel::Look& SaleSheepWindow::Table() {
  static const Look l{"BigSprites/SaleSheep", Size::ByHeight, 328, Countdown::None,
                      {{&P::titleLabel, kOfferKey}, {&P::additionalDescription, "storage:2190:description"},
                       {&P::descriptionLabel, kDescriptionKey}},
                      {}, {}};
  return l;
}
void SaleSheepWindow::VisitFields(eng::FieldVisitor& v) { VisitGiftPanel(v); }

// SKY_CHARACTER_PANEL declares a class without naming this function, so a new panel has to be
// added here by hand.
void RegisterCharacterPanelComponents() {
  eng::ComponentTypes::Register<ValentineWindow>();
  eng::ComponentTypes::Register<DragonWindow>();
  eng::ComponentTypes::Register<ZerozazuWindow>();
  eng::ComponentTypes::Register<NewYearChestWindow>();
  eng::ComponentTypes::Register<MarlouWindow>();
  eng::ComponentTypes::Register<SpringChestWindow>();
  eng::ComponentTypes::Register<UnicornWindow>();
  eng::ComponentTypes::Register<CaracalWindow>();
  eng::ComponentTypes::Register<SalePigWindow>();
  eng::ComponentTypes::Register<SaleSheepWindow>();
}

}  // namespace sky
