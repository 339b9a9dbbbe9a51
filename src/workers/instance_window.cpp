/*
 * Fills the expedition window for the picked unit's house and handles its buttons. Initialization
 * builds one of two forms by cantClick: an idle room gets requirements and hero stands, a running
 * one its heroes, its sorted rewards and the time left. Picking and removing heroes changes
 * personages, from which the reward chances and the go button are worked out anew. Click starts
 * the expedition, Buy pays gems for the materials, and Speed ends a running expedition early.
 * OnHidden empties the item lists and drops the time sync subscription before the next use.
 */
#include "workers/instance_window.h"

#include <algorithm>

#include "core/app.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/templates.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "progression/achivement_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "units/unit.h"
#include "workers/instance.h"
#include "workers/instance_hero.h"
#include "workers/instance_item.h"
#include "workers/instance_manager.h"
#include "workers/instance_room_data.h"

namespace sky {

using namespace window_services;
using production_ui::SetShown;
using production_ui::SetText;

void InstanceWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("flagLeft", flagLeft);
  v.Field("flagRight", flagRight);
  v.Field("backSprite", backSprite);
  v.Field("output100Label", output100Label);
  v.Field("maybeLabel", maybeLabel);
  v.Field("outsLabel", outsLabel);
  v.Field("requireLabel", requireLabel);
  v.Field("needTimeLabel", needTimeLabel);
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("heroCameLabel", heroCameLabel);
  v.Field("speedUpLabel", speedUpLabel);
  v.Field("instanceTitle", instanceTitle);
  v.Field("buyButtonLabel", buyButtonLabel);
  v.Field("buyButtonPriceLabel", buyButtonPriceLabel);
  v.Field("goButtonLabel", goButtonLabel);
  v.Field("goButton", goButton);
  v.Field("goButtonSprite", goButtonSprite);
  v.Field("startButtonParticles", startButtonParticles);
  v.Field("buttons", buttons);
  v.Field("empty", empty);
  v.Field("full", full);
  v.Field("partToSpeed", partToSpeed);
  v.Field("speedButton", speedButton);
  v.Field("closeButton", closeButton);
  v.Field("heroStands", heroStands);
  v.Field("Heroes", Heroes);
  v.Field("requireGrid", requireGrid);
  v.Field("outsGrid", outsGrid);
  v.Field("decorHeroesGrid", decorHeroesGrid);
  v.Field("output100Grid", output100Grid);
  v.Field("maybeGrid", maybeGrid);
  v.Field("bonusContainer", bonusContainer);
  v.Field("instanceItem", instanceItem);
  v.Field("heroTemplate", heroTemplate);
}

void InstanceWindow::Awake() {
  production_ui::OnButton(closeButton.get(), [this] { CloseWindow(); });
  production_ui::OnButton(goButton.get(), [this] { Click(); });
  // The order of buttons matters: index 1 is the buy button here and in Initialization, which
  // shows index 0 for a running room.
  production_ui::OnButton(buttons.size() > 1 ? buttons[1] : nullptr, [this] { Buy(); });
  production_ui::OnButton(speedButton.get(), [this] { Speed(); });
}

void InstanceWindow::Start() {
  SetText(outsLabel, Text("flash:1393580758703"));
  SetText(requireLabel, Text("flash:1393580776135"));
  SetText(buyButtonLabel, Text("flash:1393581054047"));
  SetText(goButtonLabel, Text("flash:1393581021929"));
  SetText(heroCameLabel, Text("flash:1405692111488"));
  SetText(speedUpLabel, Text("flash:1382952380104"));
  SetText(output100Label, Text("flash:1382952380000"));
  SetText(maybeLabel, Text("flash:1393580758703"));
}

// The house is looked up on each call through the picked unit's object, so the result is null once
// there is no such object. Callers test it before use.
Instance* InstanceWindow::house() const {
  eng::GameObject* go = pickedUnit.get();
  return go ? go->GetComponentInChildren<Instance>() : nullptr;
}

namespace {

void layOut(eng::GameObject* grid) {
  if (auto* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

void setButtonLook(eng::ui::Sprite* sprite, const char* look) {
  if (!sprite) return;
  sprite->setSpriteName(look);
  // The button keeps its own normal picture; unless it is changed too, the button could put the
  // old look back when it returns to its normal state.
  if (auto* b = sprite->GetComponent<eng::ui::Button>()) b->normalSprite = look;
}

}  // namespace

// Clones the item template into the grid, names the clone by its sid and fills it in. It gives
// null when the template, the grid or the item component is missing, so callers test the result.
InstanceItem* InstanceWindow::MakeItem(eng::GameObject* grid, int sid, int count, bool isRequire) {
  eng::GameObject* original = instanceItem.get();
  if (!original || !grid) return nullptr;
  eng::GameObject* go = eng::Instantiate(original, grid);
  go->SetActive(true);
  go->setName(std::to_string(sid));
  auto* item = go->GetComponent<InstanceItem>();
  if (item) item->Initialization(sid, count, isRequire);
  return item;
}

void InstanceWindow::Initialization(int room_, bool cantClick_) {
  setButtonLook(goButtonSprite, kGreyButton);
  goBttnActive = false;
  SetFontToLabel(goButtonLabel, greyFont);
  // What the previous room left is reset before anything is built: the price is a running sum, and
  // personages decides both the chances and the go button.
  materialsBuyPrice = 0;
  notEnough = false;
  personages.clear();
  room = room_;
  cantClick = cantClick_;
  leftTime = 0;
  tickTime = 0;
  Unit* unit = Unit::Picked();
  pickedUnit = unit ? unit->gameObject() : nullptr;
  SetText(instanceTitle, unit ? Text(unit->unitName) : std::string());
  time = Instance::RoomInt(room, "time").value_or(0);
  SetText(needTimeLabel, TimeConverter::timeToString(time));
  personageLimit = Instance::RoomInt(room, "count").value_or(0);

  for (std::size_t i = 0; i < heroStands.size(); ++i) {
    InstanceHeroStand* stand = heroStands[i];
    if (!stand) continue;
    stand->Refresh();
    // Stands beyond the room's limit are hidden through their parent object: with a limit of 2,
    // the stands from index 2 on disappear.
    if (static_cast<int>(i) >= personageLimit) SetShown(stand->gameObject()->parent(), false);
  }

  for (const auto& [sid, count] : Instance::RoomPairs(room, "require")) {
    // Each requirement is kept twice: as an object in objectsToClear and as an item in
    // requireItems, which Buy and Click go through later.
    if (InstanceItem* item = MakeItem(requireGrid.get(), sid, count, true)) {
      objectsToClear.push_back(item->gameObject());
      requireItems.push_back(item);
      materialsBuyPrice += item->GetPrice();
    }
  }
  SetText(buyButtonPriceLabel, std::to_string(materialsBuyPrice));

  for (const auto& [sid, count] : Instance::RoomRewards(room)) {
    if (InstanceItem* item = MakeItem(outsGrid.get(), sid, count, false)) {
      objectsToClear.push_back(item->gameObject());
      outsItems.push_back(item);
    }
  }
  RefreshChances();

  Instance* h = house();
  if (cantClick) {
    SetShown(empty.get(), false);
    SetShown(full.get(), true);
    // The party of a running room is known only from here on, so the chances worked out above for
    // an empty party are refreshed.
    if (h) personages = h->personages;
    RefreshChances();
    const UserController* uc = UserController::instance();
    if (uc && h && heroTemplate) {
      for (int hero : uc->getSidsFromInstance(std::atoi(h->sid.c_str()))) {
        eng::GameObject* go = eng::Instantiate(heroTemplate.get(), decorHeroesGrid.get());
        go->SetActive(true);
        if (auto* card = go->GetComponent<InstanceHero>()) {
          // The flag goes in before Initialization, so the card is already marked as picked when
          // it sets itself up.
          card->isPicked = true;
          card->Initialization(hero);
        }
        objectsToClear.push_back(go);
      }
    }
    layOut(decorHeroesGrid.get());
    // This sorts the rewards by the party's chances, so it must come after personages has been
    // copied from the house.
    InitializationForFull();
  } else {
    SetShown(empty.get(), true);
    SetShown(full.get(), false);
  }
  layOut(requireGrid.get());
  layOut(outsGrid.get());

  eng::GameObject* running = buttons.size() > 0 ? buttons[0] : nullptr;
  eng::GameObject* buy = buttons.size() > 1 ? buttons[1] : nullptr;
  if (cantClick) {
    SetShown(running, true);
    SetShown(buy, false);
    if (bonusContainer) bonusContainer->setLocalPosition({-8, 290, 0});
  } else {
    if (bonusContainer) bonusContainer->setLocalPosition({0, 0, 0});
    SetShown(running, false);
    // While materials are lacking, the buy button is offered and the go button is not checked
    // here; Buy does that once they are paid for.
    SetShown(buy, notEnough);
    if (!notEnough) CheckGoButton();
  }
  SetShown(partToSpeed.get(), h && h->comeFromHelp);
  // The token keeps a repeated Initialization from subscribing twice; OnHidden removes the
  // subscription and clears the token.
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void InstanceWindow::RefreshChances() {
  for (InstanceItem* item : outsItems)
    if (item) item->RefreshChance(personages);
}

void InstanceWindow::InitializationForFull() {
  layOut(output100Grid.get());
  layOut(maybeGrid.get());
  for (const auto& [sid, count] : Instance::RoomRewards(room)) {
    // Only a full 100 counts as certain: a reward at 99 goes into maybeGrid.
    const bool certain = instance_rules::Chance(sid, personages) == 100;
    InstanceItem* item = MakeItem(certain ? output100Grid.get() : maybeGrid.get(), sid, count, false);
    if (!item) continue;
    item->RefreshChance(personages);
    // These items are kept in a list of their own, which ClearFullInstGrids destroys.
    outputFullWindList.push_back(item->gameObject());
  }
  // The items were added after the grids were laid out above, so the grids are laid out again at
  // the end of the frame. Stopping the earlier routine keeps one such pass pending.
  StopCoroutine("Reposition");
  StartCoroutine(Reposition(), "Reposition");
}

eng::Routine InstanceWindow::Reposition() {
  co_await eng::EndOfFrame();
  layOut(output100Grid.get());
  layOut(maybeGrid.get());
}

void InstanceWindow::ClearFullInstGrids() {
  for (eng::GameObject* go : outputFullWindList)
    if (go) eng::Destroy(go);
  outputFullWindList.clear();
}

// ---- Picking ----

void InstanceWindow::PickPersonage(InstanceHero* hero, const std::string& standName) {
  if (!hero) return;
  // The party can't outgrow the stands that exist: a limit of 3 with 2 stands gives 2.
  const int limit = std::min<int>(personageLimit, static_cast<int>(heroStands.size()));
  if (standName == kDropArea) {
    if (static_cast<int>(personages.size()) < limit) {
      // A hero already in the party is not added a second time by a drop on the common area; only
      // the go button is checked again.
      if (std::find(personages.begin(), personages.end(), hero->sid) != personages.end()) {
        CheckGoButton();
        return;
      }
      for (InstanceHeroStand* stand : heroStands) {
        // The hero goes to the first free stand in the order of heroStands.
        if (!stand || !stand->isFree) continue;
        stand->SetHero(hero);
        break;
      }
    } else if (!heroStands.empty() && heroStands[0]) {
      // Every stand is taken: the first one's hero goes back for this one.
      heroStands[0]->SetHero(hero);
    }
  } else {
    // A stand answers to its standName or to its object's name, and the first match takes the
    // hero. An unknown name leaves the party as it is.
    InstanceHeroStand* target = nullptr;
    for (InstanceHeroStand* stand : heroStands)
      if (stand && (stand->standName == standName || stand->gameObject()->name() == standName)) {
        target = stand;
        break;
      }
    if (!target) return;
    target->SetHero(hero);
  }
  personages.push_back(hero->sid);
  RefreshChances();
  CheckGoButton();
}

void InstanceWindow::RemovePersonage(int personageSid) {
  // One entry is erased at most; a sid that is not in the party changes nothing, and the button
  // and the chances are still refreshed.
  if (auto it = std::find(personages.begin(), personages.end(), personageSid); it != personages.end())
    personages.erase(it);
  CheckGoButton();
  RefreshChances();
}

void InstanceWindow::CheckGoButton() {
  // The party must match the limit exactly: 2 heroes of 3 leave the button grey. Click goes by
  // goBttnActive, set here together with the look, so the picture and the behaviour change as one.
  const bool lit = !notEnough && static_cast<int>(personages.size()) == personageLimit;
  setButtonLook(goButtonSprite, lit ? kLitButton : kGreyButton);
  SetShown(startButtonParticles.get(), lit);
  goBttnActive = lit;
  SetFontToLabel(goButtonLabel, lit ? normFont : greyFont);
  SetShown(goButton.get(), true);
}

// ---- The buttons ----

void InstanceWindow::Click() {
  PlaySound(kTapSound);
  if (goBttnActive) {
    if (static_cast<int>(personages.size()) < personageLimit) return;
    if (QuestManager* q = QuestManager::instance()) q->CheckAction("missionhouse", "enter", std::to_string(room), 0.5);
    // The finish time is absolute, counted from the moment of the click: at 5000 with a room time
    // of 600 the expedition ends at 5600.
    const InstanceRoomData data{room, Unit::Now() + time, personages};
    if (Instance* h = house()) h->Go(data);
    if (AchivementManager* a = AchivementManager::instance()) a->CheckAction("missionhouse", "enter", room, 1);
    if (App* app = App::instance()) app->EnableDisableCamera(false);
    // The materials are taken before Disable, because OnHidden empties requireItems.
    if (Stock* s = Stock::instance())
      for (InstanceItem* item : requireItems)
        if (item) s->Take(item->sid, item->requireCount);
    Disable();
    return;
  }
  // A grey button points at what is missing.
  auto punch = [](eng::GameObject* go) {
    if (go) eng::Tweens::PunchScale(go, {0.2f, 0.2f, 0}, 1).ease(eng::Ease::OutElastic);
  };
  // An incomplete party makes the cards not yet picked bounce. The buy button bounces as well, but
  // only while it is visible; it is found as the parent of its label.
  if (static_cast<int>(personages.size()) != personageLimit)
    for (InstanceHero* card : Heroes)
      if (card && !card->isPicked) punch(card->gameObject());
  eng::GameObject* buy = buyButtonLabel ? buyButtonLabel->gameObject()->parent() : nullptr;
  if (buy && buy->activeInHierarchy()) punch(buy);
}

void InstanceWindow::Buy() {
  PlaySound(kTapSound);
  Stock* s = Stock::instance();
  if (!s) return;
  // Gems equal to the price are enough. With fewer, the bank opens and nothing is taken.
  if (s->GetMaterialCount(Stock::GEMS) < materialsBuyPrice) {
    production_ui::OpenBank("Gems");
    return;
  }
  s->Take(Stock::GEMS, materialsBuyPrice);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Action, materialsBuyPrice, {"stock", "buy", "5"}, 1, true);
  for (InstanceItem* item : requireItems)
    if (item) item->Buy();
  // CheckGoButton reads notEnough, so it is cleared first. Hiding the buttons also comes before
  // that call, which shows the go button again.
  notEnough = false;
  for (eng::GameObject* b : buttons) SetShown(b, false);
  CheckGoButton();
}

void InstanceWindow::Speed() {
  Stock* s = Stock::instance();
  if (!s) return;
  if (s->GetMaterialCount(Stock::GEMS) < kSpeedUpGems) {
    production_ui::OpenBank("Gems");
    return;
  }
  Instance* h = house();
  // The expedition may have ended while the window stood open: nothing left to speed up.
  if (!h || !h->cantClick || !h->roomData) {
    CloseWindow();
    return;
  }
  // The gems are taken only after the house has proved to be still running, so an expedition that
  // ended meanwhile costs nothing.
  s->Take(Stock::GEMS, kSpeedUpGems);
  CloseWindow();
  h->EndCycle();
  if (InstanceManager* m = InstanceManager::instance()) m->ShowInstanceButton(h->sid);
}

// ---- The time left ----

void InstanceWindow::ShowLeftTime() { SetText(leftTimeLabel, TimeConverter::timeToString(leftTime)); }

void InstanceWindow::TimeIsUp() {
  Disable();
  if (App* app = App::instance()) app->EnableDisableCamera(false);
}

// Only a running room counts down: an idle room's window stays open.
void InstanceWindow::FixedUpdate() {
  if (!cantClick) return;
  tickTime += eng::Time::fixedDeltaTime();
  while (tickTime > 1) {
    // Only the full second is taken off and the rest is carried over, so a count of 1.02 leaves
    // 0.02 for the next. A step longer than a second goes through the loop several times.
    tickTime -= 1;
    --leftTime;
    ShowLeftTime();
    if (leftTime == 0) {
      TimeIsUp();
      // Leaving here keeps the remaining turns of the loop from counting below zero.
      return;
    }
  }
}

void InstanceWindow::RefreshTime() {
  if (!cantClick) return;
  Instance* h = house();
  if (!h) return;
  // The house's count replaces the window's own, which removes any drift between the two. A value
  // below 1 hides the window instead of showing zero.
  leftTime = static_cast<int>(h->leftTime);
  if (leftTime < 1)
    TimeIsUp();
  else
    ShowLeftTime();
}

// ---- Showing and hiding ----

void InstanceWindow::OnShown() {
  // The pictures are loaded for each showing and released in OnHidden. A texture is fitted to its
  // picture only when the load succeeded.
  for (auto [t, path] : {std::pair{backSprite, kBackPicture}, {flagLeft, kFlagPicture}, {flagRight, kFlagPicture}})
    if (t && t->Load(path)) t->MakePixelPerfect();
  InvokeOpenWindow();
  PlaySound(kOpenSound);
  Window::OnShown();
  AddToOpenWindows();
  Unit::FocusPicked();
}

void InstanceWindow::OnHidden() {
  for (eng::ui::Texture* t : {backSprite, flagLeft, flagRight})
    if (t) t->Release();
  // The flag holds for one showing: Initialization reads it to decide on partToSpeed, and the next
  // opening starts without it.
  if (Instance* h = house()) h->comeFromHelp = false;
  InvokeCloseWindow();
  Window::OnHidden();
  ClearFullInstGrids();
  ClearObjects();
  // These lists point at items whose objects are recorded in objectsToClear, so they are emptied
  // together with them; otherwise RefreshChances could reach items that are gone.
  outsItems.clear();
  requireItems.clear();
  Unit::UnfocusPicked();
  RemoveFromOpenWindows();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  // FixedUpdate and RefreshTime return at once while this is false, so a hidden window does not go
  // on counting.
  cantClick = false;
}

}  // namespace sky
