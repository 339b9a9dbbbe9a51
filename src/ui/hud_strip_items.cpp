/*
 * Builds and runs the icons of the top panel's two strips. A quest icon is filled in one call to
 * Initialize, which has QuestFactory make the object for the quest's kind and hands that object
 * the widgets it may show; the later updates are passed on to the same object. An offer icon works
 * in two steps: Initialize stores its id and section, and Start reads the offer's data, picks
 * pictures and time, then starts the Tick routine. Tick counts leftTime down and at the end has
 * SalesManager evaluate the offers before the icon is removed from the panel. Taps on both kinds
 * activate a window first and initialize it afterwards.
 */
#include "ui/hud_strip_items.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/tween/widget_tween.h"
#include "offers/offer_windows.h"
#include "offers/sales_manager.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "engine/log.h"
#include "engine/ui/sprite.h"
#include "quests/character_sprite_factory.h"
#include "quests/mission_item.h"
#include "quests/quest_window.h"
#include "quests/target_quest_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {

namespace {

namespace json = boost::json;

// Both overloads accept null, so a widget that the template leaves unbound needs no check at the
// call.
void Hide(eng::GameObject* go) {
  if (go) go->SetActive(false);
}
void Hide(eng::Component* c) {
  if (c) c->gameObject()->SetActive(false);
}

// The result points into the quest's own JSON, so it lives as long as that data. Null covers a
// missing quest, a missions value that is not an object and an empty one, because begin() of an
// empty object must not be dereferenced.
const json::value* FirstMission(const json::value* quest) {
  const json::value* missions = quest ? eng::json::find(*quest, "missions") : nullptr;
  if (!missions || !missions->is_object() || missions->get_object().empty()) return nullptr;
  return &missions->get_object().begin()->value();
}

}  // namespace

QuestScrollItem::QuestScrollItem() = default;
QuestScrollItem::~QuestScrollItem() = default;

// The id and the data pointers are set before the kind is made, so they hold even when the kind is
// refused. The pointers refer to App's loaded JSON and are not owned here.
void QuestScrollItem::Initialize(const std::string& questId) {
  QuestId = questId;
  const json::value* quests = App::GetJsonData("quests");
  questData = quests ? eng::json::find(*quests, questId) : nullptr;
  missionData = FirstMission(questData);
  // An unknown kind ends the setup here: no picture is chosen and no widget is hidden, and on a
  // fresh item quest stays null, which the methods below test for.
  try {
    quest = QuestFactory::CreateQuest(questId);
  } catch (const std::invalid_argument& e) {
    eng::log::error("QuestScrollItem " + eng::log::cut(questId) + ": " + e.what());
    return;
  }
  SetPreviewSprite();
  if (IsTarget())
    SetTargetPicture();
  else
    CharacterSpriteFactory::SetCharacterSprite(questId, characterSprite);
  // Everything a kind may want is switched off first and QuestAction then decides what to show.
  // Hiding after QuestAction would undo its choice. The preview has its picture by now, so showing
  // it later is enough.
  Hide(previewSprite);
  Hide(narrativeDecorSprite);
  Hide(targetDecorSprite);
  Hide(newSprite);
  Hide(currentNewSprite);
  Hide(timeLabel);
  Hide(timerIco);
  // Each kind takes an argument type of its own that carries just the widgets it works with. For
  // example, type "8" gets the time label and timer icon, while type "0" gets the preview alone.
  const std::string type = QuestFactory::TypeOf(questId);
  if (type == "0")
    quest->QuestAction(UsualQuestActionArgument(previewSprite));
  else if (type == "6")
    quest->QuestAction(NarrativeQuestActionArgument(previewSprite, backSprite, narrativeDecorSprite));
  else if (type == "8")
    quest->QuestAction(TimerQuestActionArgument(timeLabel, timerIco, previewSprite, timerDecorSprite));
  else if (type == "10")
    quest->QuestAction(TargetQuestActionArgument(timeLabel, timerIco, backSprite, previewSprite, targetDecorSprite));
  else
    eng::log::error("QuestScrollItem " + eng::log::cut(questId) + ": Incorrect quest type");
}

// A null quest gives a null cast and so false: an item whose kind could not be made is treated as
// a non-target one, and its tap goes to the ordinary quest window.
bool QuestScrollItem::IsTarget() const { return dynamic_cast<const TargetQuest*>(quest.get()) != nullptr; }

// A target quest shows the picture named by its "Iconview" instead of a character. It is scaled to
// a fixed height, then moved to the place that suits that height.
void QuestScrollItem::SetTargetPicture() {
  if (!characterSprite || !questData) return;
  CharacterSpriteFactory::SizeToHeight(*characterSprite, eng::json::getString(*questData, "Iconview"),
                                       kTargetPictureHeight);
  characterSprite->gameObject()->setLocalPosition({kTargetPictureX, kTargetPictureY, 0});
}

void QuestScrollItem::SetPreviewSprite() {
  if (!previewSprite) return;
  // A quest without missions keeps the preview it had. The warning does not stop Initialize, which
  // goes on to the character and the kind.
  if (!missionData) {
    eng::log::warning("QuestScrollItem " + eng::log::cut(QuestId) + ": no first mission to take a picture from");
    return;
  }
  MissionItem::ShowMissionPicture(*missionData, *previewSprite, kPreviewSize, false);
}

void QuestScrollItem::ActivateNewIcon() {
  if (quest) quest->SetExclamationMark(currentNewSprite);
}

void QuestScrollItem::UpdateObjectName() {
  if (quest) quest->UpdateSortOrder(gameObject());
}

void QuestScrollItem::SetNewSprite() {
  if (quest) quest->SetNewSprite(newSprite);
}

void QuestScrollItem::OnPress(bool pressed) {
  // A finger resting on the strip must not pan or zoom the island under it.
  if (App* app = App::instance()) app->EnableDisableCamera(pressed, false, false);
}

// The sound comes first, so a tap is heard even when no window opens. The exclamation mark is
// hidden only once the window is known to exist and not to be open already; a tap that is turned
// away leaves the mark in place.
void QuestScrollItem::OnClick() {
  window_services::PlaySound(kStripClickSound);
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  if (IsTarget()) {
    TargetQuestWindow* window = wm->targetQuestWindow();
    if (!window || wm->IsOpen(window->gameObject())) return;
    Hide(currentNewSprite);
    window->gameObject()->SetActive(true);
    window->Initialization(QuestId);
    return;
  }
  QuestWindow* window = wm->questWIndow();
  if (!window || wm->IsOpen(window->gameObject())) return;
  Hide(currentNewSprite);
  window->gameObject()->SetActive(true);
  window->Initialization(QuestId);
}

// The quest object and the two JSON pointers are not visited, since Initialize sets them from the
// quest's id.
void QuestScrollItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("QuestId", QuestId);
  v.Field("characterSprite", characterSprite);
  v.Field("previewSprite", previewSprite);
  v.Field("backSprite", backSprite);
  v.Field("narrativeDecorSprite", narrativeDecorSprite);
  v.Field("targetDecorSprite", targetDecorSprite);
  v.Field("timerDecorSprite", timerDecorSprite);
  v.Field("newSprite", newSprite);
  v.Field("currentNewSprite", currentNewSprite);
  v.Field("timeLabel", timeLabel);
  v.Field("timerIco", timerIco);
}

// Stores the identity and nothing more. Start branches on actType and looks the offer up by sid,
// so this has to run before Start.
void SaleScrollItem::Initialize(const std::string& sid_, const std::string& type) {
  sid = sid_;
  actType = type;
}

// Tick reads leftTime afresh on each turn, so a new value shows at its next step. Before Start the
// call has no lasting effect on a bank entry, because SetupBank sets leftTime from timeForBank.
void SaleScrollItem::SetNewBankTime(int seconds) { leftTime = seconds; }

// The fixed text is set for every entry and stays until Tick writes a countdown over it, which
// needs needShowTime. Tick starts last because it depends on the leftTime and flags that the setup
// chose.
void SaleScrollItem::Start() {
  if (label) label->setText(window_services::Text(kLabelKey));
  if (label) label->setAlignment(eng::ui::Alignment::Center);
  Hide(saleIco);
  if (actType == kBankAction)
    SetupBank();
  else
    SetupOffer();
  StartCoroutine(Tick(), "Tick");
}

void SaleScrollItem::SetupBank() {
  if (itemSprite)
    if (const MaterialSpriteManager* msm = MaterialSpriteManager::instance())
      if (const SpriteAsset* a = msm->GetSpriteByNameFull("SaleBankIco")) a->ApplyTo(*itemSprite);
  if (saleIco) saleIco->gameObject()->SetActive(true);
  if (shine) shine->SetActive(true);
  if (actionSprite) actionSprite->gameObject()->SetActive(true);
  UseStarPlate();
  MaterialSpriteManager::MakeSpritePerfect(itemSprite, 72, 72);
  // timeForBank must be filled before Start; at 0 the countdown loop is skipped and Tick goes
  // straight to removing the icon. timeToString selects the converter Tick uses, which differs
  // from the one for offers.
  leftTime = timeForBank;
  timeToString = true;
  ShowTimeCentred();
}

// The bank's and the item sales' backing.
void SaleScrollItem::UseStarPlate() {
  if (!back) return;
  back->setSpriteName("BankSaleBackIco");
  back->SetDimensions(85, 85);
  back->gameObject()->setLocalPosition({-5, 2, 0});
}

void SaleScrollItem::ShowTimeCentred() {
  needShowTime = true;
  if (label) label->setAlignment(eng::ui::Alignment::Center);
}

// Destroys the tween component, not the object it turns. Clearing the pointer makes a second call
// harmless.
void SaleScrollItem::DropRotation() {
  if (!tween) return;
  eng::Destroy(tween);
  tween = nullptr;
}

// When no picture is found the sprite keeps its present one, but it is still fitted to the square.
// A "bulks" offer arrives here with the default id "4", so it reaches its shared picture.
void SaleScrollItem::FitGoods(const std::string& pictureSid) {
  if (!itemSprite) return;
  const MaterialSpriteManager* msm = MaterialSpriteManager::instance();
  const SpriteAsset* asset = nullptr;
  if (msm) {
    // Coins, gems and energy have pictures of their own for offers.
    if (pictureSid == "3")
      asset = msm->GetSpriteByNameFull("gold_03");
    else if (pictureSid == "5")
      asset = msm->GetSpriteByNameFull("crystal_03");
    else if (pictureSid == "2")
      asset = msm->GetSpriteByNameFull("nectar_4");
    else if (actType == "bulks")
      asset = msm->GetSpriteByNameFull("materialSale");
    else
      asset = msm->GetSprite(pictureSid);
  }
  if (asset) asset->ApplyTo(*itemSprite);
  MaterialSpriteManager::MakeSpritePerfect(itemSprite, kGoodsSide, kGoodsSide);
}

void SaleScrollItem::SetupOffer() {
  const json::value* section = App::GetJsonData(actType);
  const json::value* entry = section ? eng::json::find(*section, sid) : nullptr;
  // The default id, used when the offer lists no items or its section has no rule for choosing
  // one.
  materialSid = "4";
  const SalesManager* sales = SalesManager::instance();
  const std::shared_ptr<SalesItem>* record = sales ? sales->offers.Find(SalesItem::OfferKey(sid, actType)) : nullptr;
  // leftTime is left at its default of 0 here, so Tick skips its loop, asks for a new evaluation
  // and has the icon removed.
  if (!entry || !record || !*record) {
    // The panel makes icons only for current offers, so this is a fault elsewhere: no countdown.
    eng::log::error("SaleScrollItem " + eng::log::cut(SalesItem::OfferKey(sid, actType)) +
                    ": not a current offer; its time is unknown");
    return;
  }
  // The uncapped duration, as the offer's windows count it.
  const std::int64_t hours = eng::json::parseInt64(eng::json::getString(*entry, "duration")).value_or(0);
  const UnixTime* clock = UnixTime::instance();
  // The sum is done in 64 bits and clamped before it is narrowed. For example, a duration of 72
  // hours that began 30 hours ago leaves 259200 - 108000 = 151200 seconds. A duration that does
  // not parse counts as 0, so the offer is over as soon as it has started.
  const std::int64_t left = (*record)->startTime + hours * 3600 - (clock ? clock->GetNowTime() : 0);
  leftTime = static_cast<int>(std::clamp<std::int64_t>(left, INT32_MIN, INT32_MAX));

  const json::value* items = eng::json::find(*entry, "items");
  // The first item stands for the whole offer. Here the items are an object whose keys are the
  // ids; in "bigsale" they are an array whose entries hold an sID.
  if ((actType == "actions" || actType == "sales") && items && items->is_object() && !items->as_object().empty())
    materialSid = std::string(items->as_object().begin()->key());
  if (actType == "actions")
    if (const json::value* type = eng::json::find(*entry, "type"); type && !type->is_null())
      uniqueOrPromo = eng::json::asString(*type);
  if (actType == "sales" || actType == "bulks") ShowTimeCentred();
  if (actType == "bigsale") {
    ShowTimeCentred();
    if (items && items->is_array() && !items->as_array().empty())
      materialSid = eng::json::getString(items->as_array().front(), "sID");
  }
  FitGoods(materialSid);

  if (actType == "actions") {
    // This kind brings a large picture of its own and no backing. It must follow FitGoods, whose
    // picture and size it replaces.
    if (uniqueOrPromo == "6") {
      if (itemSprite) {
        itemSprite->setAtlas("");
        itemSprite->setSpriteName("BigSprites/" + eng::json::getString(*entry, "preview"));
      }
      if (back) back->gameObject()->SetActive(false);
      MaterialSpriteManager::MakeSpritePerfect(itemSprite, 104, 86);
    }
    // Decided once, at setup. With 151200 seconds left, below 172800, the action shows its
    // countdown on a still, straightened backing; with 200000 it keeps the fixed text and the
    // turning tween.
    if (leftTime < kCountdownBelow) {
      ShowTimeCentred();
      if (back) {
        back->setSpriteName("SmallCloudBacking");
        if (eng::GameObject* p = back->gameObject()->parent()) p->setLocalEulerAngles({0, 0, 0});
      }
      DropRotation();
    }
  } else {
    if (back) back->setSpriteName("SaleBacking1");
    DropRotation();
  }
  // Runs after the general backing is set because UseStarPlate replaces it, and after FitGoods
  // because the entry's own "icon" takes the place of the item's picture when it is found.
  if (actType == "sales") {
    if (itemSprite)
      if (const MaterialSpriteManager* msm = MaterialSpriteManager::instance())
        if (const SpriteAsset* a = msm->GetSpriteByNameFull(eng::json::getString(*entry, "icon"))) a->ApplyTo(*itemSprite);
    MaterialSpriteManager::MakeSpritePerfect(itemSprite, 48, 73);
    UseStarPlate();
  }
}

eng::Routine SaleScrollItem::Tick() {
  // The first action never runs out.
  if (actType == "actions" && sid == "1") co_return;
  // The time is written before it is lowered: a leftTime of 3 shows 3, 2 and 1, a second each, and
  // then the loop ends. A zero or negative time skips it altogether.
  while (leftTime > 0) {
    if (needShowTime && label)
      label->setText(timeToString ? TimeConverter::timeToString(leftTime) : TimeConverter::timeToDays(leftTime));
    --leftTime;
    co_await eng::Wait(1.0);
  }
  // The evaluation may itself remove this icon (its offer gone): then nothing of it may be touched.
  eng::Handle<eng::GameObject> self(gameObject());
  SalesManager::instance()->UpdateOffers();
  if (!self) co_return;
  if (TopPanel* top = TopPanel::instance()) top->DeleteSaleScrollItem(self.get());
}

void SaleScrollItem::OnClick() {
  if (!window_services::NoWindowOpen()) return;
  window_services::PlaySound(kClickSound);
  if (actType == kBankAction) {
    // Opens the special bank on its gems page and holds the camera.
    window_services::OpenBankSpecial("Gems");
    return;
  }
  // Activates the window before the caller initializes it and returns it, so a null window falls
  // through the caller's test.
  auto open = [](auto* window) {
    if (window) window->gameObject()->SetActive(true);
    return window;
  };
  if (actType == "actions") {
    const SalesManager* sales = SalesManager::instance();
    const auto& building = sales->sidsForBuildingSales;
    const bool isBuildingSale = std::find(building.begin(), building.end(), sid) != building.end();
    // The offer windows of their own take the place of a promo window that is first on screen.
    if (isBuildingSale || uniqueOrPromo == "2" || uniqueOrPromo == "6")
      if (PromoWindow* promo = offer_windows::promoWindow()) {
        const WindowManager* wm = WindowManager::instance();
        if (wm && !wm->openWindows.empty() && wm->openWindows.front().get() == promo->gameObject()) promo->CloseWindow();
      }
    // Being listed as a building sale outranks the type. A type that is neither "2" nor "6", the
    // empty one included, goes to the promo window, which is told the type as well.
    if (isBuildingSale) {
      if (auto* w = open(offer_windows::buildingSaleWindow())) w->Initialize(sid);
    } else if (uniqueOrPromo == "2") {
      if (auto* w = open(offer_windows::premiumsaleWindow())) w->Initialize(sid);
    } else if (uniqueOrPromo == "6") {
      if (auto* w = open(offer_windows::crossPromoRewardWindow())) w->Initialization(sid);
    } else if (auto* w = open(offer_windows::promoWindow())) {
      w->Initialize(sid, uniqueOrPromo);
    }
  } else if (actType == "sales") {
    if (auto* w = open(offer_windows::salesWindow())) w->Initialization(sid);
  } else if (actType == "bulks") {
    if (auto* w = open(offer_windows::salesSetsWindow())) w->Initialization(sid, "bulks");
  } else if (actType == "bigsale") {
    if (auto* w = open(offer_windows::bigsaleWindow())) w->Initialization(sid);
  }
}

// While the interface is hidden the camera is left as it is.
void SaleScrollItem::OnPress(bool isDown) {
  const InterfaceManager* hud = InterfaceManager::instance();
  if (hud && hud->isHide) return;
  if (App* app = App::instance()) app->EnableDisableCamera(isDown, false, false);
}

void SaleScrollItem::MakeShine() {
  if (!shine) return;
  shine->SetActive(true);
  StartCoroutine(StopShine(), "StopShine");
}

eng::Routine SaleScrollItem::StopShine() {
  co_await eng::Wait(1.0);
  if (shine) shine->SetActive(false);
}

// Restarts the first direct child that carries a rotation tween and stops there. It searches the
// children instead of using the tween field, so it does nothing if none is left.
void SaleScrollItem::Rotate() {
  for (eng::GameObject* child : gameObject()->children())
    if (auto* t = child->GetComponent<eng::ui::TweenRotation>()) {
      t->ResetToBeginning();
      t->PlayForward();
      return;
    }
}

// leftTime is not among the fields, because Start derives it from the offer or from timeForBank.
void SaleScrollItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("shine", shine);
  v.Field("sid", sid);
  v.Field("materialSid", materialSid);
  v.Field("back", back);
  v.Field("itemSprite", itemSprite);
  v.Field("label", label);
  v.Field("actType", actType);
  v.Field("uniqueOrPromo", uniqueOrPromo);
  v.Field("SortOrder", SortOrder);
  v.Field("needShowTime", needShowTime);
  v.Field("timeForBank", timeForBank);
  v.Field("timeToString", timeToString);
  v.Field("tween", tween);
  v.Field("saleIco", saleIco);
  v.Field("actionSprite", actionSprite);
}

}  // namespace sky
