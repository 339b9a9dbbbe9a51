/*
 * Runs the owner's window of a material tower. Initialization reads the picked tower and its
 * storage entry, works out the needed and remaining kicks, then fills the labels, the friends'
 * list and an item for each usable "mkicks" option. An item hands its kick to the picked tower,
 * while the window sends the "boost" and "grow" messages itself and finishes each in its
 * RequestComplete handler. These paths share kicks, needKicks and kicksLeft, which drive the
 * progress bar and the choice between the grow button and the not-ready panel.
 */
#include "kick_buildings/mfloors_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <string>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "input/replace.h"
#include "kick_buildings/floors_window.h"
#include "kick_buildings/kick_tower_parts.h"
#include "kick_buildings/mfloors.h"
#include "periphery/login_notice_window.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "progression/helper.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/click_tip_on_collider.h"
#include "ui/simple_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"

namespace sky {

namespace json = boost::json;
using namespace window_services;
using server_messages::NamedArgs;

namespace {

constexpr float kPictureSide = 74;
const eng::Vec2 kCountAfterPurchase{0, -213};

void CloseTheWait() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

// The look goes to both the back sprite and the button's normalSprite, so the button's own normal
// state names the same picture. Either one may be missing.
void SetLook(eng::GameObject* button, eng::ui::Sprite* back, const char* look) {
  if (back) back->setSpriteName(look);
  if (auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr) b->normalSprite = look;
}

void TakeTaps(eng::GameObject* button, bool on) {
  if (auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr) b->setIsEnabled(on);
}

// Null when nothing is picked and also when the picked unit is of another kind, so callers need a
// single test.
MFloors* PickedTower() {
  Unit* u = production_ui::PickedUnit();
  return u ? dynamic_cast<MFloors*>(u) : nullptr;
}

}  // namespace

// ---- The material item ----

void MFloorsMaterialItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("searchButton", searchButton);
  MFloorsKickOption::VisitFields(v);
}

void MFloorsMaterialItem::Awake() {
  // The base binds the two kick buttons; without this call only the search button would respond.
  MFloorsKickOption::Awake();
  BindClick(searchButton.get(), [this] { OnButtonHelpClick(); });
}

void MFloorsMaterialItem::OnDestroy() { UnscribeItemFromStockUpdate(); }

// The name given to this item is a text key, the storage entry's "title", so it is looked up
// before the base puts it in the title line.
std::string MFloorsMaterialItem::ShownName() const { return Text(name); }

void MFloorsMaterialItem::Initialization(int sid_, const std::string& title_, int type_, int kickCapacity_,
                                         int fromStock_) {
  // Comes first because everything below reads the stored values: sid for the picture and the tip,
  // type for ShowKind, fromStock for CheckButtonState.
  Store(sid_, title_, type_, kickCapacity_, fromStock_);
  if (sprite) {
    MaterialSpriteManager* m = MaterialSpriteManager::instance();
    if (const SpriteAsset* picture = m ? m->GetSprite(std::to_string(sid)) : nullptr) picture->ApplyTo(*sprite);
    MaterialSpriteManager::MakeSpritePerfect(sprite, kPictureSide, kPictureSide);
  }
  ShowKind();
  CheckButtonState();
  if (sprite) {
    ClickTipOnCollider* tip = sprite->gameObject()->GetComponent<ClickTipOnCollider>();
    // An existing tip component is reused, so initializing the item again does not add a second
    // one.
    if (!tip) tip = sprite->gameObject()->AddComponent<ClickTipOnCollider>();
    // Needs the window field, which SetKickItems sets before it calls Initialization.
    tip->Initialization(window.get(), sid, true, true);
  }
  // Subscribing comes last, when the fields and widgets that RefreshItem works on are already
  // filled.
  SubscribeItemOnStockUpdate();
}

void MFloorsMaterialItem::CheckButtonState() {
  if (type == kGemKick) {
    // The gem button takes taps whatever the gem count is, because KickButton checks the gems
    // itself and opens the bank when they fall short.
    SetLook(rubiesButton.get(), rubiesButtonBack, kGemLook);
    TakeTaps(rubiesButton.get(), true);
    production_ui::SetShown(searchButton.get(), false);
    return;
  }
  const Stock* stock = Stock::instance();
  // A missing stock counts as short. When the stock cannot cover fromStock, the kick button gets
  // the short look and stops taking taps, and the search button appears; when it can, all three
  // are reversed.
  const bool shortOf = !(stock && stock->CheckMaterial(sid, fromStock));
  SetLook(decorateButton.get(), decorateButtonBack, shortOf ? kShortLook : kReadyLook);
  TakeTaps(decorateButton.get(), !shortOf);
  production_ui::SetShown(searchButton.get(), shortOf);
}

// Reads back the enabled state that CheckButtonState last set, so the press follows what the
// player sees. A missing button or Button component means no taps.
bool MFloorsMaterialItem::KickTakesTaps() const {
  eng::GameObject* button = (type == kGemKick ? rubiesButton : decorateButton).get();
  auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr;
  return b && b->isEnabled();
}

void MFloorsMaterialItem::SubscribeItemOnStockUpdate() { SubscribeStock(); }

void MFloorsMaterialItem::UnscribeItemFromStockUpdate() { UnsubscribeStock(); }

void MFloorsMaterialItem::KickButton() {
  MFloors* tower = PickedTower();
  if (!tower) return;
  if (type == kGemKick) {
    const Stock* stock = Stock::instance();
    // Gem kicks are checked against donateMaterialCost, the price KickPerRubiesInit read, while
    // material kicks rely on the state of their button.
    if (!(stock && stock->CheckMaterial(MFloors::kGemsSid, donateMaterialCost))) {
      if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
      // Has to follow the closing of the windows: OnHidden of this window calls
      // SwitchCamera(false), which would otherwise undo it.
      SwitchCamera(true);
      production_ui::OpenBank("Gems");
      return;
    }
  } else if (!KickTakesTaps()) {
    return;
  }
  // The tower gets the material's sid and amount even for a gem kick; the last argument tells it
  // which way the kick is paid.
  tower->MakeKickMyself(sid, fromStock, type == kGemKick);
}

void MFloorsMaterialItem::OnButtonHelpClick() { Helper::ItemDoubleHelp(std::to_string(sid)); }

// ---- The window ----

void MFloorsWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("floorsFriendTemplate", floorsFriendTemplate);
  v.Field("floorMaterialTemplate", floorMaterialTemplate);
  v.Field("materialGrid", materialGrid);
  v.Field("titleLabel", titleLabel);
  v.Field("levelLabel", levelLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("descriptionTitleLabel", descriptionTitleLabel);
  v.Field("needCountLabel", needCountLabel);
  v.Field("buildButton", buildButton);
  v.Field("bButton", bButton);
  v.Field("buildButtonLabel", buildButtonLabel);
  v.Field("notReadyPanel", notReadyPanel);
  v.Field("inviteButton", inviteButton);
  v.Field("finalRewardButton", finalRewardButton);
  v.Field("finalRewardLabel", finalRewardLabel);
  v.Field("inviteButtonLabel", inviteButtonLabel);
  v.Field("progressBar", progressBar);
  v.Field("backSprite", backSprite);
  v.Field("readyLabel", readyLabel);
  v.Field("FBHelpLabel", FBHelpLabel);
  v.Field("buyButton", buyButton);
  v.Field("buyButtonLabel", buyButtonLabel);
  v.Field("buyButtonCountLabel", buyButtonCountLabel);
  v.Field("tipButton", tipButton);
  v.Field("closeButton", closeButton);
  v.Field("scrollView", scrollView);
}

void MFloorsWindow::Awake() {
  BindClick(buyButton.get(), [this] { BuyKicks(); });
  BindClick(buildButton.get(), [this] { Build(); });
  BindClick(finalRewardButton.get(), [this] { GetFinalReward(); });
  BindClick(inviteButton.get(), [this] { OpenCallWindow(); });
  if (FBHelpLabel && FBHelpLabel->gameObject()->parent())
    BindClick(FBHelpLabel->gameObject()->parent(), [this] { FBHelpButtonPress(); });
  BindClick(tipButton.get(), [this] { OpenTipWindow(); });
  BindClick(closeButton.get(), [this] { CloseWindow(); });
  // Templates stay hidden and serve as sources for copies; SetKickItems switches each of its
  // copies on after instantiating it.
  for (eng::GameObject* t : {floorsFriendTemplate.get(), floorMaterialTemplate.get()})
    if (t) t->SetActive(false);
}

void MFloorsWindow::Start() { GetLocales(); }

void MFloorsWindow::GetLocales() {
  production_ui::SetText(inviteButtonLabel, Text(kInviteKey));
  production_ui::SetText(descriptionLabel, Text(kDescriptionKey));
  production_ui::SetText(FBHelpLabel, Text(kHelpKey));
}

// Reads like "3 of 10", with the middle word taken from the locale and the total from needKicks,
// which must be set beforehand.
void MFloorsWindow::ShowNeedCount(int shown) {
  production_ui::SetText(needCountLabel, std::to_string(shown) + " " + Text(kOfKey) + " " + std::to_string(needKicks));
}

void MFloorsWindow::ShowBuildOrNotReady() {
  // Extra kicks make kicksLeft negative, which also counts as ready. With 12 kicks for a need of
  // 10 it is -2: the grow button shows, and the buy count below is held at 0.
  if (kicksLeft < 1) {
    production_ui::SetShown(buildButton.get(), true);
    production_ui::SetText(buildButtonLabel, Text(kBuildKey));
    production_ui::SetShown(notReadyPanel.get(), false);
  } else {
    production_ui::SetShown(notReadyPanel.get(), true);
    production_ui::SetShown(buildButton.get(), false);
  }
  production_ui::SetText(buyButtonLabel, Text(MFloorsMaterialItem::kBuyKey));
  production_ui::SetText(buyButtonCountLabel, std::to_string(std::max(0, kicksLeft)));
}

void MFloorsWindow::Initialization(const std::string& unitSid) {
  GetLocales();
  MFloors* tower = PickedTower();
  // The window keeps the tower it was opened for. The buy, grow and final reward paths use this
  // field rather than asking again which unit is picked.
  unit = tower;
  // 1. and 2.
  calledUnitSid = unitSid;
  // Stays an empty object, with a server count of 0, when the tower has no entry of its own from
  // the server.
  data = json::object();
  int serverCount = 0;
  if (tower)
    if (const json::value* own = tower->OwnServerEntry()) {
      data = *own;
      serverCount = tower->ServerKicks().value_or(0);
    }
  const json::value* entry = StorageEntry(unitSid);
  // An empty object stands in for a missing storage entry, so the lookups below still have an
  // object to search.
  unitData = entry ? *entry : json::value(json::object());
  if (!tower) {
    eng::log::warning("MFloorsWindow: the picked unit is not a material tower; the window stays empty");
    return;
  }
  const json::value* towerList = eng::json::find(unitData, "tower");
  const int t = towerList && towerList->is_object() ? static_cast<int>(towerList->as_object().size()) : 0;
  // 3. to 6.
  production_ui::SetText(titleLabel, Text(eng::json::getString(unitData, "title")));
  production_ui::SetText(descriptionTitleLabel, Text(eng::json::getString(unitData, "text1")));
  production_ui::SetText(readyLabel, Text(eng::json::getString(unitData, "text9")));
  // Levels count from 0 in the tower and from 1 on screen, and the total is one more than the
  // entries under "tower". With unitLevel 2 and four entries the label ends in "3/5".
  production_ui::SetText(levelLabel, Text(kLevelKey) + " " + std::to_string(tower->unitLevel + 1) + "/" +
                                         std::to_string(t + 1));
  fbRequestTitle = Locale::e_(kRequestTitleKey);
  fbRequestMessage = Locale::e_(kRequestMessageKey);
  // The larger count wins, so a server entry behind the tower's own count does not take kicks
  // away: 6 on the tower and 4 from the server stay 6.
  tower->capacity = std::max(tower->capacity, serverCount);
  kicks = tower->capacity;
  // 7. The friends who kicked this level, without the built-in friend.
  guests.clear();
  eng::GameObject* helpButton = FBHelpLabel ? FBHelpLabel->gameObject()->parent() : nullptr;
  // The list is built under the grid, or under the window's own object when no grid is set. A
  // false result hides the final reward button and shows the help button; the final step below may
  // reverse both.
  if (!ShowKickers(*this, floorsFriendTemplate.get(), grid ? grid.get() : gameObject(), data, kBuiltInFriend,
                   descriptionLabel, inviteButton.get(), guests)) {
    production_ui::SetShown(finalRewardButton.get(), false);
    production_ui::SetShown(helpButton, true);
  }
  // 8. Only a tower without levels gets here past its last level.
  if (tower->unitLevel >= tower->maxLevel + t) {
    // The early return leaves the progress bar, the kick items and the friends' grid layout
    // untouched.
    production_ui::SetText(needCountLabel, Text(eng::json::getString(unitData, "text9")));
    production_ui::SetShown(inviteButton.get(), false);
    production_ui::SetShown(descriptionLabel, false);
    production_ui::SetShown(buildButton.get(), true);
    return;
  }
  // 9. and 10.
  const bool finalStep = tower->unitLevel == tower->maxLevel;
  if (!finalStep) {
    needKicks = tower->NeedKicks(tower->unitLevel);
    // Extra kicks are not shown: 12 kicks for a need of 10 read as 10 of 10.
    ShowNeedCount(std::min(needKicks, kicks));
  }
  kicksLeft = needKicks - kicks;
  // Must run before the final step's branch. It shows either the grow button or the not-ready
  // panel, and that branch then hides both.
  ShowBuildOrNotReady();
  // 11.
  if (finalStep) {
    production_ui::SetShown(bButton.get(), false);
    production_ui::SetShown(inviteButton.get(), false);
    production_ui::SetShown(finalRewardButton.get(), true);
    production_ui::SetText(finalRewardLabel, Text(kFinalRewardKey));
    production_ui::SetShown(helpButton, false);
    // The final step has no need of its own, so the need of the last level before it is used and
    // shown as fully met. SetProgressBarView divides by it further down, so it has to be set by
    // then.
    needKicks = tower->NeedKicks(tower->maxLevel - 1);
    production_ui::SetText(needCountLabel,
                           std::to_string(needKicks) + " " + Text(kOfKey) + " " + std::to_string(needKicks));
    // The final reward button takes the grow button's place: the final step needs no kicks to buy.
    production_ui::SetShown(buildButton.get(), false);
    production_ui::SetShown(notReadyPanel.get(), false);
  } else {
    production_ui::SetShown(bButton.get(), true);
    production_ui::SetShown(finalRewardButton.get(), false);
  }
  // "text9" stands where the material items were once no kicks are needed.
  production_ui::SetShown(readyLabel, finalStep);
  // 12. to 14.
  SetProgressBarView();
  SetKickItems();
  // Stops a run still waiting from an earlier Initialization, so two of them do not lay out the
  // list.
  StopCoroutine("RepositionGrid");
  StartCoroutine(RepositionGrid(), "RepositionGrid");
}

void MFloorsWindow::SetProgressBarView() {
  // A need of 0 fills the bar instead of dividing by zero. The cast matters too: 3 kicks of 10
  // give 0.3, where integer division would give 0.
  if (progressBar) progressBar->setFillAmount(needKicks > 0 ? static_cast<float>(kicks) / needKicks : 1.f);
}

std::vector<MFloorsMaterialItem*> MFloorsWindow::MaterialItems() const {
  // Inactive children are left out, which also excludes the hidden template should it sit under
  // the grid.
  std::vector<MFloorsMaterialItem*> out;
  if (eng::GameObject* g = materialGrid.get())
    for (eng::GameObject* c : g->children())
      if (auto* item = c->GetComponent<MFloorsMaterialItem>(); item && c->activeSelf()) out.push_back(item);
  return out;
}

void MFloorsWindow::SetKickItems() {
  eng::GameObject* g = materialGrid.get();
  auto* layout = g ? g->GetComponent<eng::ui::Grid>() : nullptr;
  if (layout) layout->Reposition();
  const json::value* options = eng::json::find(unitData, "mkicks");
  const json::value* storage = App::GetJsonData("storage");
  int n = 0;
  if (options && options->is_object() && g)
    for (const auto& [key, option] : options->as_object()) {
      // The option's key is the material's sid as text. A key that does not parse as a number is
      // logged and skipped, and the other options are still shown.
      const std::optional<std::int64_t> sid = eng::json::parseInt64(key);
      eng::GameObject* source = floorMaterialTemplate.get();
      if (!sid || !source) {
        eng::log::warning("MFloorsWindow: the kick option \"" + std::string(key) + "\" is not an item; left out");
        continue;
      }
      eng::GameObject* go = eng::Instantiate(source, g);
      go->setName("Option" + std::string(key));
      go->SetActive(true);
      // Registered here so that the copy is among the objects ClearObjects deals with when the
      // window hides.
      objectsToClear.push_back(go);
      // Counted before the component check, because a copy without MFloorsMaterialItem still takes
      // up a cell in the grid.
      ++n;
      auto* item = go->GetComponent<MFloorsMaterialItem>();
      if (!item) continue;
      // Set before Initialization, which passes it on to the click tip.
      item->window = gameObject();
      const json::value* material = storage ? eng::json::find(*storage, std::string(key)) : nullptr;
      // The option supplies "t" as the type, "k" as the kicks it is worth and "c" as the amount
      // taken from the stock. Without a storage entry for the material the title key is empty.
      item->Initialization(static_cast<int>(*sid), material ? eng::json::getString(*material, "title") : std::string(),
                           eng::json::getInt(option, "t"), eng::json::getInt(option, "k"), eng::json::getInt(option, "c"));
    }
  // The window widens with the kinds of material, and the friends' list with it.
  const float width = n <= 2 ? 612.f : n == 3 ? 715.f : 900.f;
  // Uses the same steps as the width, so the two have to change together: three options give a
  // width of 715 and a clip of 554, four or more give 900 and 759.
  const float clip = n <= 2 ? 366.f : n == 3 ? 554.f : 759.f;
  if (backSprite) {
    backSprite->setWidth(width);
    backSprite->setHeight(667);
  }
  if (eng::ui::ScrollView* view = scrollView.get())
    if (auto* panel = view->gameObject()->GetComponent<eng::ui::Panel>()) panel->SetClipRegion(-1, -28, clip, 188);
  if (eng::GameObject* close = closeButton.get()) {
    eng::Vec3 p = close->localPosition();
    // Keeps the close button 40 units inside the right edge, measured from the middle of the
    // window: a width of 900 puts it at x 410. Its y and z stay as they were.
    close->setLocalPosition({width / 2 - 40, p.y, p.z});
  }
  if (layout) {
    // Cells are at most 200 wide and shrink when the row would not fit. Four options in 900 could
    // have 215 each and get 200; five get 172. The max avoids dividing by zero when there are no
    // options.
    layout->cellWidth = std::min(200.f, (width - 40) / std::max(1, n));
    if (eng::GameObject* gridGo = layout->gameObject()) {
      eng::Vec3 p = gridGo->localPosition();
      // Shifts the grid left by half the distance between the first and last cells, which centres
      // the row. Three cells of 200 start at -200 and end at 200.
      gridGo->setLocalPosition({-layout->cellWidth * static_cast<float>(n - 1) / 2, p.y, p.z});
    }
    layout->Reposition();
  }
}

eng::Routine MFloorsWindow::RepositionGrid() {
  // Waits for the end of the frame, so the list is laid out after Initialization has finished
  // building the window.
  co_await eng::EndOfFrame();
  scrolls_ = ResetKickerList(grid.get(), scrollView.get(), data, kGuestsWithoutScroll);
}

// Redraws from the count it is given and updates kicksLeft, but does not write kicks. needKicks
// must already hold the current level's need.
void MFloorsWindow::UpdateProgressBarView(int currKicks) {
  ShowNeedCount(std::min(needKicks, currKicks));
  kicksLeft = needKicks - currKicks;
  if (progressBar) progressBar->setFillAmount(needKicks > 0 ? static_cast<float>(currKicks) / needKicks : 1.f);
  ShowBuildOrNotReady();
}

// ---- The buttons ----

void MFloorsWindow::BuyKicks() {
  PlaySound(kButtonSound);
  BuyKicksWebRequest({});
}

void MFloorsWindow::Build() {
  PlaySound(kButtonSound);
  BuildWebRequest({});
}

void MFloorsWindow::GetFinalReward() {
  // The tower is fetched before the window closes, so paying the reward needs nothing more from
  // the window.
  MFloors* tower = unit.get();
  CloseWindow();
  if (tower) tower->GetReward();
}

void MFloorsWindow::OpenCallWindow() {
  ShowCallFriends(descriptionLabel ? descriptionLabel->text() : std::string(), fbRequestTitle, fbRequestMessage);
}

std::string MFloorsWindow::HelpMessage(const std::string& title) {
  return "Friends, I need your help, I almost completed" + title + "! Join the game \"Brimvale\", wonderful "
         "adventures are waiting for us!";
}

void MFloorsWindow::FBHelpButtonPress() {
  SocialNetworking* sn = SocialNetworking::instance();
  // Sharing needs a Facebook login. Without one, or without a SocialNetworking instance, the press
  // opens the login notice instead.
  if (sn && sn->IsLoggedToFB()) {
    if (SocialFriendsManager* friends = SocialFriendsManager::instance())
      friends->ShareSelf(HelpMessage(titleLabel ? titleLabel->text() : std::string()), SocialNetworking::PLAY_MARKET(),
                         "");
    return;
  }
  WindowManager* wm = WindowManager::instance();
  if (LoginNoticeWindow* notice = wm ? wm->loginNoticeWindow() : nullptr) {
    notice->gameObject()->SetActive(true);
    notice->Initialization(false, false);
  }
}

void MFloorsWindow::OpenTipWindow() { ShowOwnGoodsTip(); }

// ---- The messages ----

void MFloorsWindow::BuyKicksWebRequest(const NamedArgs& h) {
  const Stock* stock = Stock::instance();
  // Each missing kick costs one gem, so 7 kicks left need 7 gems. When the gems fall short the
  // bank opens and the method returns before the wait window or the message.
  if (!(stock && stock->CheckMaterial(kGemsSid, kicksLeft))) {
    production_ui::OpenBank("Gems");
    return;
  }
  // Stays up until the reply; both ways out of BuyKicksDataPost_RequestComplete close it.
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  // Opened before the message is sent, with this purchase's numbers, so it is already in place
  // when the reply reaches BoostAnswered.
  if (MFloors* tower = unit.get()) OpenBoost(*tower, needKicks, kicksLeft);
  request = TowerMessage(unit.get(), "boost");
  server_messages::Send(*this, request, "BuyKicksWebRequestCoro", h,
                        [this](const std::string& reply, const NamedArgs& hash) { BuyKicksDataPost_RequestComplete(reply, hash); });
}

void MFloorsWindow::BuildWebRequest(const NamedArgs& h) {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  request = TowerMessage(unit.get(), "grow");
  server_messages::Send(*this, request, "BuildWebRequestCoro", h,
                        [this](const std::string& reply, const NamedArgs& hash) { BuildDataPost_RequestComplete(reply, hash); });
}

void MFloorsWindow::BuyKicksDataPost_RequestComplete(const std::string& reply, const NamedArgs&) {
  // A refused purchase takes no gems and counts no kicks; one whose answer never came waits for
  // the read-back, which shows whether the server counted it.
  if (!BoostAnswered(unit.get(), reply, "mfloors boost")) {
    CloseTheWait();
    return;
  }
  // Set first because SetProgressBarView below draws from kicks; equal to needKicks, it gives a
  // full bar.
  kicks = needKicks;
  if (needCountLabel && needCountLabel->gameObject())
    needCountLabel->gameObject()->setLocalPosition({kCountAfterPurchase.x, kCountAfterPurchase.y, 0});
  // This line puts "text3" in front of the full count, unlike ShowNeedCount, and the label has
  // just been moved to the position meant for it.
  production_ui::SetText(needCountLabel, Text(eng::json::getString(unitData, "text3")) + " " +
                                             std::to_string(needKicks) + " " + Text(kOfKey) + " " +
                                             std::to_string(needKicks));
  // Bought: the buy button goes, so the same kicks cannot be paid twice.
  kicksLeft = 0;
  SetProgressBarView();
  // With kicksLeft now 0 this swaps the not-ready panel for the grow button and sets the buy count
  // to 0.
  ShowBuildOrNotReady();
  CloseTheWait();
}

void MFloorsWindow::BuildDataPost_RequestComplete(const std::string& reply, const NamedArgs&) {
  // The level is paid only when the server grew it too; a failed grow leaves the window open.
  MFloors* tower = unit.get();
  // The reward is handed over as a callback, so GrowWhenAccepted decides whether it runs, and its
  // result decides whether the window closes.
  if (GrowWhenAccepted(tower, reply, "mfloors grow", [tower] { tower->GetReward(); })) CloseWindow();
}

// ---- Showing ----

void MFloorsWindow::OnShown() {
  PlaySound(kShowSound);
  SwitchCamera(true);
  Window::OnShown();
  AddToOpenWindows();
}

void MFloorsWindow::OnHidden() {
  // Reverses OnShown: the camera switch and the entry in the open windows list are undone here, so
  // a step added to one method usually needs its counterpart in the other.
  ClearObjects();
  guests.clear();
  SwitchCamera(false);
  Window::OnHidden();
  RemoveFromOpenWindows();
}

}  // namespace sky
