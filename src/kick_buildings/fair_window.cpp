/*
 * Shows the three windows an owner uses on a fair: choosing a form, paying its materials, and
 * following a running fair to its finish. A tapped form row passes its number as text to the
 * materials window, whose button gives it back to the unit's Action. The progress window sends
 * "boost" and "storage" itself and changes the fair only after the server's answer. The windows
 * take their fair from the picked unit, so that must be set before they are initialized. They are
 * reused between showings, so what one showing adds has to be cleared when it is hidden.
 */
#include "kick_buildings/fair_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <string>

#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/button.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "kick_buildings/fair.h"
#include "kick_buildings/kick_tower_parts.h"
#include "trade/exchange_journal.h"
#include "kick_buildings/floors_window.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "save/user_controller.h"
#include "shop/construction_item.h"
#include "shop/shop_look.h"
#include "social/call_friends_window.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/simple_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky {

namespace json = boost::json;
using namespace window_services;
using server_messages::NamedArgs;

namespace {

constexpr int kFairOpenRowsDepth = 330;
// One column of the material strip. Four of them, 632 units, make the visible width.
constexpr float kFairRowCell = 158;
// The count label has two places: centred when it stands alone, and 125 units to the left when the
// buy button needs the room beside it.
const eng::Vec3 kFairCountAlone{0, -213, 0};
const eng::Vec3 kFairCountBesideBuy{-125, -213, 0};
const eng::Color kFairActiveEffect{159 / 255.f, 103 / 255.f, 2 / 255.f, 1};
const eng::Color kFairInactiveEffect{118 / 255.f, 118 / 255.f, 118 / 255.f, 1};

// Gives null when nothing is picked or the picked unit is of another kind, so each caller has to
// handle a missing fair.
Fair* PickedFairUnit() { return dynamic_cast<Fair*>(production_ui::PickedUnit()); }

void CloseFairWindowWait() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

void RepositionFairGrid(eng::GameObject* gridGo) {
  if (auto* g = gridGo ? gridGo->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

}  // namespace

// ---- A form row ----

void FairItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("titleLabel", titleLabel);
  v.Field("_lock", _lock);
}

void FairItem::Awake() { BindClick(gameObject(), [this] { ChangeStage(); }); }

// The title and picture come from the unit's storage entry at this level, not from the last
// argument. A level without a form leaves the title empty and the picture name blank.
void FairItem::Initialization(const std::string& sid_, int level_, bool isLocked_, const std::string&) {
  sid = sid_;
  level = level_;
  isLocked = isLocked_;
  production_ui::SetShown(_lock.get(), isLocked);
  const json::value* entry = StorageEntry(sid);
  const json::value* form = entry ? LevelEntry(eng::json::path(*entry, {"form", "req"}), level) : nullptr;
  production_ui::SetText(titleLabel, form ? Text(eng::json::getString(*form, "n")) : std::string());
  if (!sprite) return;
  const std::string picture = form ? eng::json::getString(*form, "v") : std::string();
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  if (const SpriteAsset* asset = sprites ? sprites->GetSpriteByNameFull(picture) : nullptr) {
    asset->ApplyTo(*sprite);
  } else {
    // A unit's picture of the bundles: drawn by name.
    sprite->setAtlas("");
    sprite->setSpriteName(picture);
  }
  // Type and size are set after either branch, so a picture from an asset and one drawn by name
  // end up fitted to the same square.
  sprite->setType(eng::ui::SpriteType::Simple);
  MaterialSpriteManager::MakeSpritePerfect(sprite, kPictureSide, kPictureSide);
}

// The title is a parameter because callers word it differently; the materials are looked up here
// by sid and level.
void FairItem::OpenForm(const std::string& title) {
  WindowManager* wm = WindowManager::instance();
  auto* w = wm ? wm->GetTyped<FairOpenWindow>(FairOpenWindow::kTemplateName) : nullptr;
  if (!w) {
    eng::log::warning("FairItem: the scene has no fair open window");
    return;
  }
  const json::value* entry = StorageEntry(sid);
  const json::value* obj = entry ? LevelEntry(eng::json::path(*entry, {"form", "obj"}), level) : nullptr;
  // The window is activated before it is initialized, because Initialization fills the grid that
  // the window's Awake builds.
  w->gameObject()->SetActive(true);
  // A form without a material entry opens with an empty list. The level travels as text, so the
  // row at level 2 passes "2", and that comes back to Fair::Action as the form to open.
  w->Initialization(obj ? *obj : json::value(json::object()), 0, title, std::to_string(level));
}

void FairItem::ChangeStage() { OpenForm(titleLabel ? titleLabel->text() : std::string()); }

void FairItem::ChangeSprite() {
  if (!isLocked) return;
  const json::value* entry = StorageEntry(sid);
  const int forms = PerLevelCount(entry ? eng::json::path(*entry, {"form", "obj"}) : nullptr);
  // Levels count from 0 but are shown from 1: level 2 of 5 forms reads 3/5.
  OpenForm("Вид " + std::to_string(level + 1) + "/" + std::to_string(forms));
}

// ---- The form choice ----

void FairWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("changeableItem", changeableItem);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("closeButton", closeButton);
}

void FairWindow::Awake() {
  BindClick(closeButton.get(), [this] { CloseWindow(); });
  // The template stays hidden and serves only as the source of copies, which Initialization
  // switches on one by one.
  if (eng::GameObject* t = changeableItem.get()) t->SetActive(false);
}

void FairWindow::Start() { production_ui::SetText(descriptionLabel, Text(kDescriptionKey)); }

// Builds one row for each form of the picked fair. It adds rows without removing earlier ones, so
// it relies on OnHidden having cleared the last showing.
void FairWindow::Initialization() {
  Fair* fair = PickedFairUnit();
  if (!fair) {
    eng::log::warning("FairWindow: the picked unit is not a fair; the window stays empty");
    return;
  }
  // Moves the view to the fair; OnHidden undoes it with MoveFromUnit, so the two calls belong
  // together.
  fair->MoveToUnit();
  const json::value* entry = StorageEntry(fair->sid);
  production_ui::SetText(titleLabel, entry ? Text(eng::json::getString(*entry, "title")) : std::string());
  eng::GameObject* parent = grid ? grid.get() : gameObject();
  eng::GameObject* source = changeableItem.get();
  for (int j = 0; j < fair->FormCount() && source; ++j) {
    eng::GameObject* row = eng::Instantiate(source, parent);
    row->SetActive(true);
    // Registering the row is what lets ClearObjects remove it. A row left out would still be there
    // at the next opening, beside the new ones.
    objectsToClear.push_back(row);
    const json::value* form = fair->Form(j);
    // Each fair opens with its materials: every row is locked.
    if (auto* item = row->GetComponent<FairItem>())
      item->Initialization(fair->sid, j, true, form ? eng::json::getString(*form, "v") : std::string());
  }
  // Done once after the loop, when the rows to be arranged are in place.
  RepositionFairGrid(parent);
}

void FairWindow::OnShown() {
  Window::OnShown();
  PlaySound(kOpenSound);
  // FairOpenWindow shrinks the window beneath it when it opens. If this one was closed in that
  // state, it would otherwise come back small.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  AddToOpenWindows();
}

void FairWindow::OnHidden() {
  Window::OnHidden();
  ClearObjects();
  if (Unit* u = Unit::Picked()) u->MoveFromUnit();
  RemoveFromOpenWindows();
}

// ---- Paying a form's materials ----

eng::Event<>& FairOpenWindow::InactiveButtonClick() {
  // One event shared by the whole class, made at first use. It outlives the single window, so
  // whoever listens must remove the listener.
  static eng::Event<> e;
  return e;
}

void FairOpenWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("actionButton", actionButton);
  v.Field("actionButtonSprite", actionButtonSprite);
  v.Field("actionButtonLabel", actionButtonLabel);
  v.Field("unitTitleLabel", unitTitleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("leftArrow", leftArrow);
  v.Field("rightArrow", rightArrow);
  v.Field("closeButton", closeButton);
}

// The scroll strip is built in code here, once, and each Initialization refills it. The bar is
// tied to the arrows and to the scroll view, so scrolling updates both.
void FairOpenWindow::Awake() {
  BindClick(actionButton.get(), [this] { Click(); });
  BindClick(closeButton.get(), [this] { CloseWindow(); });
  // The material rows: a strip that scrolls sideways once there are more than four, with its bar.
  eng::GameObject* anchor = gameObject()->Find("Body/Rows");
  // Without a "Body/Rows" node the strip hangs on the window itself, so the rows still have a
  // parent.
  if (!anchor) anchor = gameObject();
  eng::GameObject* gridGo = shop_look::RowStrip(anchor, {0, 0, 0}, {0, 0}, {4 * kFairRowCell, 250}, kFairOpenRowsDepth,
                                                kFairRowCell);
  grid = gridGo;
  eng::GameObject* barGo = shop_look::Node("ScrollBar", anchor, {0, -140, 0});
  auto* bar = barGo->AddComponent<eng::ui::ScrollBar>();
  bar->onChange.Add([this](float value) { UpdateScrollArrows(value); });
  scrollBar = bar;
  // The scroll view sits on the grid's parent. Without this link the bar would not follow the
  // strip, and the arrows would not learn the position.
  if (auto* sv = gridGo->parent()->GetComponent<eng::ui::ScrollView>()) sv->horizontalScrollBar = bar;
}

void FairOpenWindow::Start() {
  production_ui::SetText(actionButtonLabel, Text(kStartKey));
  production_ui::SetText(descriptionLabel, Text(kDescriptionKey));
}

void FairOpenWindow::Initialization(const json::value& require, int, const std::string& title,
                                    const std::string& params) {
  // From here the window is reset for a new form: the button starts as not payable, and the old
  // needs and row count are dropped before the new ones are read.
  production_ui::SetText(unitTitleLabel, title);
  paramsString = params;
  enoughToProduct = false;
  // OnHidden gives the focus back with UnfocusPicked.
  Unit::FocusPicked();
  // The needs of the form shown before must go, or the button would also demand materials that
  // have no row here.
  need.clear();
  upgradeBttnActive = false;
  count = 0;
  Stock* stock = Stock::instance();
  if (const json::object* items = require.if_object())
    for (const auto& [key, value] : *items) {
      std::optional<std::int64_t> item = eng::json::parseInt64(key);
      // A key that is not an item id gets neither a row nor a need, so count stays equal to the
      // rows on screen.
      if (!item) continue;
      const int sid = static_cast<int>(*item);
      const int n = eng::json::asInt(value);
      need[sid] = n;
      ConstructionItem* row = ConstructionItem::Create(grid.get());
      // The row shows what is owned against what is needed: 3 in stock of 5 reads 3/5 and is not
      // marked as enough. Without a stock each row shows 0.
      const int have = stock ? stock->GetMaterialCount(sid) : 0;
      row->Initialization(sid, std::to_string(have) + "/" + std::to_string(n), n, stock && stock->CheckMaterial(sid, n),
                          0, 0);
      objectsToClear.push_back(row->gameObject());
      ++count;
    }
  const bool scrolls = count > kRowsWithoutScroll;
  shop_look::LayOutRows(grid.get(), scrolls);
  if (scrolls) {
    if (scrollBar) scrollBar->setValue(0, false);
    // Called by hand so that the arrows fit the start of the strip without waiting for the bar to
    // report a change.
    UpdateScrollArrows(0);
  }
  CheckButtonColor();
  // Subscribes once, even if the window is initialized again while shown. OnHidden removes the
  // token, and the next showing subscribes anew.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] { CheckButtonColor(); });
  // The same limit as scrolls above, written the other way round. A short list hides both arrows;
  // a long one starts with the right arrow, as there is more on that side.
  if (count < kRowsWithoutScroll + 1) {
    production_ui::SetShown(leftArrow.get(), false);
    production_ui::SetShown(rightArrow.get(), false);
  } else {
    production_ui::SetShown(rightArrow.get(), true);
  }
}

// Hides the arrow at whichever end the strip has reached. For 6 rows a is 10, so the left arrow
// goes below 0.11 and the right one above 0.87, with both shown in between. The small margins let
// a strip that stops just short of its end count as having arrived.
void FairOpenWindow::UpdateScrollArrows(float value) {
  if (count <= kRowsWithoutScroll) return;
  const float a = float(count + 4);
  if (value < 1 / a + 0.01f) {
    production_ui::SetShown(leftArrow.get(), false);
  } else if (value > (1 / a) * (a - 1) - 0.03f) {
    production_ui::SetShown(rightArrow.get(), false);
  } else {
    production_ui::SetShown(leftArrow.get(), true);
    production_ui::SetShown(rightArrow.get(), true);
  }
}

// Runs at Initialization and at each stock update, so the button turns green as soon as the last
// missing material arrives while the window is open.
void FairOpenWindow::CheckButtonColor() {
  const Stock* stock = Stock::instance();
  // The check covers the needs together, and without a stock the button stays grey.
  enoughToProduct = stock && stock->CheckMaterial(need);
  upgradeBttnActive = enoughToProduct;
  const char* look = enoughToProduct ? "GreenBttn50" : "GreyBttn50";
  if (actionButtonSprite) actionButtonSprite->setSpriteName(look);
  // The button keeps a normal look of its own, so it is changed along with the sprite; otherwise
  // the button could put the old colour back.
  if (auto* b = actionButton ? actionButton->GetComponent<eng::ui::Button>() : nullptr) b->normalSprite = look;
  if (actionButtonLabel) actionButtonLabel->setEffectColor(enoughToProduct ? kFairActiveEffect : kFairInactiveEffect);
}

// A grey button only raises the event for its listeners. A green one starts the opening through
// the unit and closes the windows without waiting for the server's answer.
void FairOpenWindow::Click() {
  PlaySound(kCloseSound);
  if (!upgradeBttnActive) {
    InactiveButtonClick().Invoke();
    return;
  }
  const Stock* stock = Stock::instance();
  // The stock is asked again at the moment of the press, because the flag dates from the last
  // update. If something is short by now, a message explains it and nothing is opened.
  if (!(stock && stock->CheckMaterial(need))) {
    WindowManager* wm = WindowManager::instance();
    if (SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr) {
      simple->gameObject()->SetActive(true);
      simple->Initialization(Text(kShortTitleKey), Text(kShortMessageKey), "", false, "");
    }
    return;
  }
  ClearObjects();
  // The fair takes the materials itself once the server has opened the form.
  if (Unit* unit = production_ui::PickedUnit()) unit->Action(paramsString);
  shop_look::DeactivateOpenWindows();
  SwitchCamera(false);
}

void FairOpenWindow::OnShown() {
  Window::OnShown();
  PlaySound(kOpenSound);
  PopIn();
  // Checked before this window joins the open ones, so only a window opened earlier, such as the
  // choice of forms, is shrunk.
  if (!NoWindowOpen()) ShrinkFirstOpenWindow();
  AddToOpenWindows();
}

void FairOpenWindow::OnHidden() {
  // The stock callback holds a pointer to this window, so it must not stay subscribed while the
  // window is hidden.
  if (stockToken_) Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
  ClearObjects();
  Unit::UnfocusPicked(true);
  RemoveFromOpenWindows();
  // Comes after this window has left the list, so the last open window is the one that was beneath
  // it.
  RegrowLastOpenWindow();
}

// ---- The progress of a running fair ----

void FairWindowProgress::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("floorsFriendTemplate", floorsFriendTemplate);
  v.Field("titleLabel", titleLabel);
  v.Field("fairTypeLabel", fairTypeLabel);
  v.Field("visitorsLabel", visitorsLabel);
  v.Field("visitorsDescriptionLabel", visitorsDescriptionLabel);
  v.Field("needCountLabel", needCountLabel);
  v.Field("buyButton", buyButton);
  v.Field("buyButtonLabel", buyButtonLabel);
  v.Field("buyButtonCountLabel", buyButtonCountLabel);
  v.Field("buildButton", buildButton);
  v.Field("buildButtonLabel", buildButtonLabel);
  v.Field("inviteButton", inviteButton);
  v.Field("inviteButtonLabel", inviteButtonLabel);
  v.Field("closeButton", closeButton);
  v.Field("scrollView", scrollView);
}

void FairWindowProgress::Awake() {
  BindClick(buyButton.get(), [this] { BuyKicks(); });
  BindClick(buildButton.get(), [this] { FinishFair(); });
  BindClick(inviteButton.get(), [this] { OpenCallWindow(); });
  BindClick(closeButton.get(), [this] { CloseWindow(); });
  if (eng::GameObject* t = floorsFriendTemplate.get()) t->SetActive(false);
}

// Initialization calls this as well, which puts the "nobody" text back at each showing before the
// guests are listed.
void FairWindowProgress::Start() {
  production_ui::SetText(inviteButtonLabel, Text(kInviteKey));
  production_ui::SetText(visitorsLabel, Text(kVisitorsKey));
  production_ui::SetText(visitorsDescriptionLabel, Text(kNobodyKey));
}

// The caller caps the number; this only builds the text from it and needKicks, so needKicks must
// be set first.
void FairWindowProgress::ShowCount(int shown) {
  production_ui::SetText(needCountLabel, Text(kKicksKey) + " " + std::to_string(shown) + " " + Text(kOfKey) + " " +
                                             std::to_string(needKicks));
}

// With the kicks complete there is nothing left to buy or to ask friends for, so only the finish
// button remains.
void FairWindowProgress::ShowFinish() {
  production_ui::SetShown(buyButton.get(), false);
  production_ui::SetShown(buildButton.get(), true);
  production_ui::SetShown(inviteButton.get(), false);
}

void FairWindowProgress::Initialization(const std::string& unitSid) {
  Start();
  // Kept as a handle because replies arrive later, when the fair may be gone; the callbacks ask
  // the handle again instead of keeping a pointer.
  unit = PickedFairUnit();
  Fair* fair = unit.get();
  // 1. The fair's record in the own profile as last read back.
  data = json::object();
  int serverKicks = 0;
  if (fair)
    if (const json::value* own = fair->ServerRecord()) {
      // A copy, so the guest list, which is laid out again at the end of the frame, does not
      // depend on the profile staying unchanged.
      data = *own;
      serverKicks = fair->ServerKicks().value_or(0);
    }
  // 2. and 3.
  const json::value* entry = StorageEntry(unitSid);
  unitData = entry ? *entry : json::value(json::object());
  const json::value* form = fair ? fair->Form(fair->RunningForm()) : nullptr;
  // Without a running form there are no kicks, price or treasure to show. The return comes before
  // any button is set up.
  if (!form) {
    eng::log::warning("FairWindowProgress: the picked unit runs no fair; the window stays empty");
    return;
  }
  production_ui::SetText(titleLabel, Text(eng::json::getString(unitData, "title")));
  production_ui::SetText(fairTypeLabel, Text(eng::json::getString(*form, "n")));
  // 4.
  fbRequestTitle = Locale::e_(kRequestTitleKey);
  fbRequestMessage = Locale::e_(kRequestMessageKey);
  // 5. A lower server count never lowers the fair's.
  fair->capacity = std::max(serverKicks, fair->capacity);
  // With 7 kicks on the server and 5 here, both the fair and the window now hold 7; the other way
  // round they keep the larger local count.
  kicks = fair->capacity;
  // 6. The friends who kicked, without the game's own friend.
  guests.clear();
  ShowKickers(*this, floorsFriendTemplate.get(), grid ? grid.get() : gameObject(), data, kBuiltInFriend,
              visitorsDescriptionLabel, inviteButton.get(), guests);
  // 7. to 10.
  buyPrice = eng::json::getInt(*form, "s");
  needKicks = eng::json::getInt(*form, "c");
  // May fall below zero when more friends kicked than needed: 23 kicks of 20 leave -3. That is why
  // the text is capped at 20 and the finish test asks for less than 1 instead of exactly 0.
  kicksLeft = needKicks - kicks;
  ShowCount(std::min(needKicks, kicks));
  production_ui::SetText(buildButtonLabel, Text(kFinishKey));
  if (kicksLeft < 1) {
    ShowFinish();
    if (needCountLabel) needCountLabel->gameObject()->setLocalPosition(kFairCountAlone);
  } else {
    // The opposite branch of ShowFinish must set each of these buttons again, since the window may
    // last have shown a finished fair.
    production_ui::SetShown(buyButton.get(), true);
    production_ui::SetText(buyButtonLabel, Text(kBuyKey));
    production_ui::SetText(buyButtonCountLabel, std::to_string(buyPrice));
    production_ui::SetShown(buildButton.get(), false);
    production_ui::SetShown(inviteButton.get(), true);
    if (needCountLabel) needCountLabel->gameObject()->setLocalPosition(kFairCountBesideBuy);
  }
  // 11.
  StopCoroutine("RepositionGrid");
  // Any earlier layout routine is stopped first, so a quick second Initialization does not lay the
  // list out twice.
  StartCoroutine(RepositionGrid(), "RepositionGrid");
}

eng::Routine FairWindowProgress::RepositionGrid() {
  // The rows were created in this same frame; the layout waits until its end, when they are all in
  // place.
  co_await eng::EndOfFrame();
  scrolls_ = ResetKickerList(grid.get(), scrollView.get(), data, kGuestsWithoutScroll);
}

void FairWindowProgress::OpenCallWindow() {
  ShowCallFriends(visitorsDescriptionLabel ? visitorsDescriptionLabel->text() : std::string(), fbRequestTitle,
                  fbRequestMessage);
}

// Raises the wait window but does not lower it. Each completion passed in has to close it on every
// path, failures included, or the player stays locked out.
void FairWindowProgress::Send(RequestFields fields, const char* routine, server_messages::Completion done) {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  // The message is moved into the member and sent from there, so request holds what was last sent
  // and fields must not be read afterwards.
  request = std::move(fields);
  server_messages::Send(*this, request, routine, {}, std::move(done));
}

// Buys all missing kicks at once for the form's fixed price, whether one or twenty are missing.
// Without enough gems the bank opens and no message is sent.
void FairWindowProgress::BuyKicks() {
  PlaySound(kButtonSound);
  Fair* fair = unit.get();
  const Stock* stock = Stock::instance();
  if (!(stock && stock->CheckMaterial(kGemsSid, buyPrice))) {
    production_ui::OpenBank("Gems");
    return;
  }
  if (!fair) return;
  const UserController* uc = UserController::instance();
  RequestFields f;
  f.Add("ctr", fair->type);
  f.Add("act", "boost");
  f.Add("uID", uc ? uc->userID : std::string());
  f.Add("id", fair->PlacementId());
  f.Add("wID", eng::SceneManager::ActiveSceneName());
  f.Add("sID", fair->sid);
  // The purchase is noted before the message leaves, so that a lost answer can still be settled by
  // SettleBoost at a read-back.
  OpenBoost(*fair, needKicks, buyPrice);
  Send(std::move(f), "BuyKicksWebRequest", [this](const std::string& reply, const NamedArgs&) {
    // A refused purchase takes no gems and counts no kicks; one whose answer never came waits for
    // the read-back, which shows whether the server counted it.
    if (!BoostAnswered(unit.get(), reply, "fair boost")) {
      CloseFairWindowWait();
      return;
    }
    // The window is brought to its finished state by hand, in the same way Initialization would
    // show it, so it need not be opened again.
    kicks = needKicks;
    if (needCountLabel) needCountLabel->gameObject()->setLocalPosition(kFairCountAlone);
    ShowCount(kicks);
    kicksLeft = 0;
    ShowFinish();
    CloseFairWindowWait();
  });
}

void FairWindowProgress::FinishFair() {
  Fair* fair = unit.get();
  if (!fair) return;
  const UserController* uc = UserController::instance();
  RequestFields f;
  f.Add("ctr", fair->type);
  f.Add("act", "storage");
  f.Add("uID", uc ? uc->userID : std::string());
  f.Add("wID", eng::SceneManager::ActiveSceneName());
  f.Add("sID", fair->sid);
  f.Add("id", fair->PlacementId());
  // The key is taken now and captured by value, since the reply may come when there is no fair
  // left to derive it from.
  const std::string key = ExchangeKey(*fair);
  // Written before the message goes out. If the answer is lost, this entry tells Fair::Start not
  // to announce the fair again and Fair::SettleAwaited to look for the outcome.
  ExchangeJournal::Open("fair/storage", key, {{"form", fair->RunningForm()}});
  Send(std::move(f), "FinishFairWebRequest", [this, key](const std::string& reply, const NamedArgs&) {
    // The treasure is paid only when the server ended the fair too; a finish whose answer never
    // came waits for the read-back, which shows whether the fair is over.
    const ReplyOutcome outcome = OutcomeOf(reply);
    Fair* fair = unit.get();
    // Payment needs both an accepted reply and a fair that still exists.
    if (outcome != ReplyOutcome::Accepted || !fair) {
      server_messages::Accepted(reply, "fair storage");
      if (!fair) eng::log::warning("FairWindowProgress: the fair is gone; the finished fair is not paid");
      // Only a refusal ends the matter. An unanswered finish keeps its entry, and so does an
      // accepted one whose fair is gone, so a later read-back can still pay it.
      if (outcome == ReplyOutcome::Refused) ExchangeJournal::Close("fair/storage", key);
      CloseFairWindowWait();
      return;
    }
    // The entry is closed, the fair paid, and only then KeepApplied is called, the same order as
    // in Fair::SettleAwaited. The closed entry keeps the next read-back from paying the treasure a
    // second time.
    ExchangeJournal::Close("fair/storage", key);
    fair->FinishFair();
    ExchangeJournal::KeepApplied();
    CloseFairWindowWait();
    // Last, because hiding the window clears its rows and guests, and the fair it showed is idle
    // by now.
    CloseWindow();
  });
  PlaySound(kButtonSound);
}

void FairWindowProgress::OnShown() {
  PlaySound(kOpenSound);
  // The camera and the HUD are switched here and switched back in OnHidden; a change to one side
  // needs its match on the other.
  SwitchCamera(true);
  HudOff();
  AddToOpenWindows();
}

void FairWindowProgress::OnHidden() {
  // Removes the guest rows of this showing, so the next fair's list starts empty.
  ClearObjects();
  guests.clear();
  SwitchCamera(false);
  HudOn();
  RemoveFromOpenWindows();
}

}  // namespace sky
