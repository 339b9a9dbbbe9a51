/*
 * Carries the viral gift flow from the received gifts to the outgoing request. InitializationGrab
 * loads the gifts and opens the grab window, or goes straight to sending when there is nothing to
 * take. Taking is asynchronous: Grab notes the expected energy in the exchange journal and asks
 * the server, and CollectGift grants the energy on the answer and moves on to the send window.
 * There, cells report taps through one static event, and the controller keeps the chosen friends
 * in two lists, social ids for the app request and user ids for the server gift. The windows hold
 * widgets and forward their buttons to the controller.
 */
#include "social/viral_friends_gift.h"

#include <algorithm>

#include "core/material_sprite_manager.h"
#include "core/network_manager.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "periphery/login_notice_window.h"
#include "social/friend_photo.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "stock/treasures.h"
#include "trade/exchange_journal.h"
#include "ui/no_internet_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"

namespace sky {
using namespace window_services;

namespace {

void setLabel(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

void show(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Turns just the collider on or off, so the object stays visible but stops taking taps.
void setTapArea(eng::GameObject* go, bool on) {
  if (!go) return;
  if (auto* collider = go->GetComponent<eng::ui::WidgetCollider>()) collider->SetEnabled(on);
}

void reposition(eng::GameObject* grid) {
  if (!grid) return;
  if (auto* layout = grid->GetComponent<eng::ui::Grid>()) layout->Reposition();
}

// The position is reset even when scrolling is being turned off: a list left scrolled from an
// earlier filling could otherwise not be moved back by hand.
void enableScroll(eng::ui::ScrollView* scroll, bool on) {
  if (!scroll) return;
  scroll->ResetPosition();
  scroll->SetEnabled(on);
}

// The built-in friend and friends without a social id take no part in the flow.
bool takesPart(const std::string& key, const FacebookFriendData& data) {
  return key != SocialFriendsManager::kDefaultFriendKey && !data.socKey.empty();
}

// Returns a table by value, empty when there is no friends manager, so callers can loop over it
// without a null check.
FriendTable allFriends() {
  const SocialFriendsManager* friends = SocialFriendsManager::instance();
  return friends ? friends->GetAllFriends() : FriendTable{};
}

// A picture of the goods by name, fitted within the box.
void showNamedPicture(eng::ui::Sprite* sprite, const char* name, float maxW, float maxH) {
  // Tries the material sprites first and falls back to the "Materials" atlas under the same name.
  // A maxW of 0 skips the fitting and leaves the size to the caller, as the send window's
  // Initialize does.
  if (!sprite) return;
  const MaterialSpriteManager* msm = MaterialSpriteManager::instance();
  const SpriteAsset* asset = msm ? msm->GetSpriteByNameFull(name) : nullptr;
  if (asset) {
    asset->ApplyTo(*sprite);
  } else {
    sprite->setAtlas("Materials");
    sprite->setSpriteName(name);
  }
  if (maxW > 0) MaterialSpriteManager::MakeSpritePerfect(sprite, maxW, maxH);
}

void defaultPhoto(eng::ui::Texture* photo, UniversalFriendManager::stateIcon state) {
  if (const UniversalFriendManager* pictures = UniversalFriendManager::instance())
    pictures->SetPhoto(photo, state, UniversalFriendManager::additionalState::NONE);
}

}  // namespace

// ---- cells

ViralFriendsGiftItem::viralFGItem& ViralFriendsGiftItem::OnClick() {
  static viralFGItem event;
  return event;
}

void ViralFriendsGiftItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("mark", mark);
  v.Field("button", button);
  v.Field("photo", photo);
  v.Field("nameLabel", nameLabel);
}

void ViralFriendsGiftItem::Awake() {
  BindClick(gameObject(), [this] { Click(); });
}

// Relies on Initialization having run: isFree starts true and is cleared there, so a cell without
// a friend takes the empty look here and loads no photo. The name, button and tap area are
// switched on first, because InitializationForEmpty switches them off.
void ViralFriendsGiftItem::Start() {
  setTapArea(gameObject(), true);
  if (nameLabel) show(nameLabel->gameObject(), true);
  show(button, true);
  if (isFree) {
    InitializationForEmpty();
    return;
  }
  StartCoroutine(FriendPhoto::ShowInCell(photo, friendData.photoLink), "WaitLoad");
}

void ViralFriendsGiftItem::Initialization(const std::string& id, const FacebookFriendData& inData) {
  userId = id;
  friendData = inData;
  setLabel(nameLabel, inData.aka);
  isFree = false;
}

void ViralFriendsGiftItem::InitializationForEmpty() {
  setTapArea(gameObject(), false);
  if (nameLabel) show(nameLabel->gameObject(), false);
  show(button, false);
  defaultPhoto(photo, UniversalFriendManager::stateIcon::DEFAULT);
}

void ViralFriendsGiftItem::SwitchMark(bool enable) { show(mark, enable); }

// The visible mark is the cell's sole record of being chosen. A cell without a mark object counts
// as unmarked, so a tap on it asks to add.
bool ViralFriendsGiftItem::Marked() const { return mark && mark->activeSelf(); }

// The new state is worked out before the event goes out. The controller's SelectFriend updates its
// lists and the window's buttons but not the cell, so the cell flips its own mark afterwards.
void ViralFriendsGiftItem::Click() {
  const bool needAdd = !Marked();
  OnClick().Invoke(userId, friendData.socKey, needAdd);
  SwitchMark(needAdd);
}

void ViralFriendsGrabItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("photo", photo);
  v.Field("nameLabel", nameLabel);
}

void ViralFriendsGrabItem::Start() {
  StartCoroutine(FriendPhoto::ShowInCell(photo, friendData.photoLink), "WaitLoad");
}

void ViralFriendsGrabItem::Initialization(const std::string& id, const FacebookFriendData& inData) {
  userId = id;
  friendData = inData;
  setLabel(nameLabel, inData.aka);
}

// ---- what both windows share

ViralFriendsGift* ViralWindow::Controller() {
  if (!viralController && gameObject()) viralController = gameObject()->GetComponentInParent<ViralFriendsGift>();
  return viralController;
}

void ViralWindow::ShowPopIn() {
  PlaySound(kOpenSound);
  SwitchCamera(true);
  PopIn();
  // The qualified call runs the base version. A plain OnShown() would come back here through the
  // windows' overrides and recurse without end.
  Window::OnShown();
  AddToOpenWindows();
}

void ViralWindow::HideCleanUp() {
  ClearObjects();
  // A window hidden while still scaled down would keep that scale at its next showing, so it is
  // put back to full size.
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) go->setLocalScale({1, 1, 1});
  // This window has to leave the list before the check below, or it would count itself as open.
  // The base hiding step runs just when no other window remains.
  RemoveFromOpenWindows();
  if (NoWindowOpen()) Window::OnHidden();
}

// ---- the send window

void ViralFriendsGiftWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("allFriendsGrid", allFriendsGrid);
  v.Field("appFriendsGrid", appFriendsGrid);
  v.Field("allFriendsScroll", allFriendsScroll);
  v.Field("appFriendsScroll", appFriendsScroll);
  v.Field("allFriendsTab", allFriendsTab);
  v.Field("appFriendsTab", appFriendsTab);
  v.Field("mailOrEnergy", mailOrEnergy);
  v.Field("titleLabel", titleLabel);
  v.Field("sendButton", sendButton);
  v.Field("sendLabel", sendLabel);
  v.Field("selectAllLabel", selectAllLabel);
  v.Field("allFriendsLabel", allFriendsLabel);
  v.Field("appFriendsLabel", appFriendsLabel);
  v.Field("appFriendsButton", appFriendsButton);
  v.Field("allFriendsButton", allFriendsButton);
  v.Field("selectAllButton", selectAllButton);
  v.Field("selectAllMark", selectAllMark);
  v.Field("closeButton", closeButton);
}

void ViralFriendsGiftWindow::Awake() {
  BindClick(sendButton, [this] { ClickSend(); });
  BindClick(selectAllButton, [this] { SelectAll(); });
  BindClick(allFriendsButton, [this] { ClickAllFriends(); });
  BindClick(appFriendsButton, [this] { ClickAppFriends(); });
  BindClick(closeButton, [this] { CloseWindow(); });
}

// Uses titleText, which Initialize picks, so the kind of opening should be known by the time this
// runs. The select-all mark starts on, to match the controller, which chooses everyone at first.
void ViralFriendsGiftWindow::Start() {
  setLabel(titleLabel, Text(titleText));
  setLabel(sendLabel, Text(kSendKey));
  setLabel(selectAllLabel, Text(kSelectAllKey));
  setLabel(allFriendsLabel, Text(kAllFriendsKey));
  setLabel(appFriendsLabel, Text(kAppFriendsKey));
  selectAll = true;
  show(selectAllMark, true);
  Controller();
}

void ViralFriendsGiftWindow::Initialize(bool needInvite) {
  titleText = needInvite ? kInviteTitleKey : kGiftTitleKey;
  // The window may have been set up in an earlier opening of this scene.
  setLabel(titleLabel, Text(titleText));
  if (!mailOrEnergy) return;
  // The zero box leaves the picture unfitted, since the scaling below needs its natural size from
  // MakePixelPerfect.
  showNamedPicture(mailOrEnergy, needInvite ? kInvitePicture : kGiftPicture, 0, 0);
  mailOrEnergy->MakePixelPerfect();
  const float w = mailOrEnergy->width(), h = mailOrEnergy->height();
  // Smaller pictures keep their size; for larger ones the longer side is set to its limit and the
  // other follows in proportion. A picture of 86 by 50 becomes 43 by 25, and one of 30 by 76
  // becomes 15 by 38.
  if (w > kPictureWidth || h > kPictureHeight) {
    if (w < h)
      mailOrEnergy->SetDimensions(w * kPictureHeight / h, kPictureHeight);
    else
      mailOrEnergy->SetDimensions(kPictureWidth, h * kPictureWidth / w);
  }
}

void ViralFriendsGiftWindow::SwitchAppFriendPack(bool enable) { show(appFriendsButton, enable); }

void ViralFriendsGiftWindow::SwitchSelection(bool enable) {
  selectAll = enable;
  show(selectAllMark, enable);
}

// The collider's state doubles as the button's state, so there is no separate flag to keep in
// step. A missing button or collider reads as disabled.
bool ViralFriendsGiftWindow::SendEnabled() const {
  if (!sendButton) return false;
  const auto* collider = sendButton->GetComponent<eng::ui::WidgetCollider>();
  return collider && collider->enabled();
}

void ViralFriendsGiftWindow::SwitchSendButton(bool enable) {
  // Called after every tap on a cell, so it leaves early when the state is already right and skips
  // the restyling.
  if (!sendButton || SendEnabled() == enable) return;
  setTapArea(sendButton, enable);
  const char* look = enable ? kSendOnSprite : kSendOffSprite;
  if (auto* bg = sendButton->GetComponent<eng::ui::Sprite>()) bg->setSpriteName(look);
  // The button holds its own normal look. Changing just the sprite would leave the button with the
  // old one to return to.
  if (auto* button = sendButton->GetComponent<eng::ui::Button>()) button->normalSprite = look;
  if (mailOrEnergy) mailOrEnergy->setColor(enable ? eng::Color::white() : kOffPictureColor);
  if (sendLabel) {
    SetFontToLabel(sendLabel, enable ? normalFont : greyFont);
    sendLabel->setColor(enable ? eng::Color::white() : kOffLabelColor);
  }
}

// The flag is flipped first, so the controller receives the new value: with everyone chosen, a tap
// passes false and clears the selection.
void ViralFriendsGiftWindow::SelectAll() {
  SwitchSelection(!selectAll);
  if (ViralFriendsGift* c = Controller()) c->SelectAllFriends(selectAll);
}

void ViralFriendsGiftWindow::ClickSend() {
  if (ViralFriendsGift* c = Controller()) c->Send();
}

// The controller rebuilds the selection for the tab, while this window swaps the two lists.
// Tapping the tab already shown leaves the selection as it is, because SwitchToFriends returns
// early.
void ViralFriendsGiftWindow::ClickAllFriends() {
  if (ViralFriendsGift* c = Controller()) c->SwitchToFriends(ViralFriendsGift::FriendsSwitch::ALL_FRIENDS);
  if (allFriendsScroll) show(allFriendsScroll->gameObject(), true);
  if (appFriendsScroll) show(appFriendsScroll->gameObject(), false);
}

void ViralFriendsGiftWindow::ClickAppFriends() {
  if (ViralFriendsGift* c = Controller()) c->SwitchToFriends(ViralFriendsGift::FriendsSwitch::APP_FRIENDS);
  if (appFriendsScroll) show(appFriendsScroll->gameObject(), true);
  if (allFriendsScroll) show(allFriendsScroll->gameObject(), false);
}

void ViralFriendsGiftWindow::OnShown() { ShowPopIn(); }

void ViralFriendsGiftWindow::OnHidden() {
  // The flow waits for the next server day, also when nothing was sent.
  if (const UnixTime* clock = UnixTime::instance()) {
    eng::Prefs::SetInt(GiftManager::kViralGiftMidnightKey, static_cast<int>(clock->GetTommorowTime()));
    eng::Prefs::Save();
  }
  HideCleanUp();
}

// ---- the grab window

const char* ViralFriendsGiftGrabWindow::GiftPicture(int energy) {
  if (energy <= 90) return "nectar_1";
  if (energy <= 210) return "nectar_3";
  return "nectar_4";
}

void ViralFriendsGiftGrabWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("friendsTitleLabel", friendsTitleLabel);
  v.Field("buttonLabel", buttonLabel);
  v.Field("countLabel", countLabel);
  v.Field("giftSprite", giftSprite);
  v.Field("scrollView", scrollView);
  v.Field("takeButton", takeButton);
  v.Field("closeButton", closeButton);
}

// Closing differs from taking: the close button makes no journal entry and sends no request, so
// the gifts are not touched from here.
void ViralFriendsGiftGrabWindow::Awake() {
  BindClick(takeButton, [this] { GrabGifts(); });
  BindClick(closeButton, [this] { CloseWindow(); });
}

void ViralFriendsGiftGrabWindow::Start() {
  setLabel(titleLabel, Text(kTitleKey));
  setLabel(descriptionLabel, Text(kDescriptionKey));
  setLabel(friendsTitleLabel, Text(kFriendsTitleKey));
  setLabel(buttonLabel, Text(kButtonKey));
}

// Counts all gifts, also those whose sender gets no cell because he is not in the friend table.
// Five gifts show 150 and the "nectar_3" picture, even with four cells below.
void ViralFriendsGiftGrabWindow::Initialization(const GiftTable& gifts) {
  giftCount = static_cast<int>(gifts.Count());
  fantasyCount = ViralFriendsGift::kEnergyPerGift * giftCount;
  ShowGift();
}

void ViralFriendsGiftGrabWindow::ShowGift() {
  setLabel(countLabel, std::to_string(fantasyCount));
  showNamedPicture(giftSprite, GiftPicture(fantasyCount), kGiftSize, kGiftSize);
}

// Closing the window does not open the next one. The send window follows from CollectGift, once
// the answer to the take is in.
void ViralFriendsGiftGrabWindow::GrabGifts() {
  if (ViralFriendsGift* c = Controller()) c->Grab();
  CloseWindow();
}

void ViralFriendsGiftGrabWindow::OnShown() { ShowPopIn(); }

void ViralFriendsGiftGrabWindow::OnHidden() { HideCleanUp(); }

// ---- the controller

void ViralFriendsGift::VisitFields(eng::FieldVisitor& v) {
  v.Field("sendItem", sendItem);
  v.Field("grabItem", grabItem);
  v.Field("viralWindowSend", viralWindowSend);
  v.Field("viralWindowGrab", viralWindowGrab);
}

// The events are static and outlive this object, and their handlers capture it, so they must be
// removed here. Zeroed tokens let Grab and InitializationSend subscribe again later.
void ViralFriendsGift::OnDisable() {
  if (clickToken_) ViralFriendsGiftItem::OnClick().Remove(clickToken_);
  if (grabToken_) GiftManager::OnGrab().Remove(grabToken_);
  clickToken_ = grabToken_ = 0;
}

ViralFriendsGiftWindow* ViralFriendsGift::SendWindow() {
  if (!viralWindowSend && gameObject()) viralWindowSend = gameObject()->GetComponentInChildren<ViralFriendsGiftWindow>(true);
  return viralWindowSend;
}

ViralFriendsGiftGrabWindow* ViralFriendsGift::GrabWindow() {
  if (!viralWindowGrab && gameObject())
    viralWindowGrab = gameObject()->GetComponentInChildren<ViralFriendsGiftGrabWindow>(true);
  return viralWindowGrab;
}

void ViralFriendsGift::InitializationGrab() {
  ++openings;
  // Unreadable gifts end the opening here: neither window is shown, as the player might otherwise
  // pass over gifts that do exist.
  if (!LoadGifts()) return;
  OpenGrabWindow("");
}

// Without a gift manager the gifts already held stay and the flow goes on. A failed load also
// leaves them unchanged, but returns false.
bool ViralFriendsGift::LoadGifts() {
  GiftManager* gm = GiftManager::instance();
  if (!gm) return true;
  std::optional<GiftTable> loaded = gm->LoadGifts();
  if (!loaded) return false;
  gifts = std::move(*loaded);
  return true;
}

void ViralFriendsGift::OpenGrabWindow(const std::string&) {
  ViralFriendsGiftGrabWindow* window = GrabWindow();
  const bool cellsLeft = window && window->grid && window->grid->childCount() > 0;
  // With no gifts and no cells still in the grid there is nothing to show, so the flow skips to
  // sending.
  if (gifts.empty() && !cellsLeft) {
    InitializationSend();
    return;
  }
  if (!window) {
    eng::log::error("ViralFriendsGift: the template has no grab window");
    return;
  }
  window->gameObject()->SetActive(true);
  window->Initialization(gifts);
  CreateGrabItems();
}

void ViralFriendsGift::CreateGrabItems() {
  ViralFriendsGiftGrabWindow* window = GrabWindow();
  eng::GameObject* grid = window ? window->grid.get() : nullptr;
  if (!grid || !grabItem) {
    eng::log::error("ViralFriendsGift: the template has no grab grid or cell");
    return;
  }
  const FriendTable friends = allFriends();
  for (const auto& [sender, time] : gifts) {
    const FacebookFriendData* data = friends.Find(sender);
    // A sender missing from the friend table has no name or photo to show and gets no cell; his
    // gift still counts towards the energy.
    if (!data) continue;
    eng::GameObject* cell = eng::Instantiate(grabItem, grid);
    cell->SetActive(true);
    if (auto* item = cell->GetComponent<ViralFriendsGrabItem>()) item->Initialization(sender, *data);
  }
  reposition(grid);
  enableScroll(window->scrollView, friends.Count() > kGrabCellsInView);
}

// Subscribes before asking, so the answer cannot be missed, and keeps a single subscription if
// called again while one is pending.
void ViralFriendsGift::Grab() {
  if (!grabToken_) grabToken_ = GiftManager::OnGrab().Add([this](const std::string& answer) { CollectGift(answer); });
  GiftManager* gm = GiftManager::instance();
  const int energy = kEnergyPerGift * static_cast<int>(gm ? gm->gifts.Count() : gifts.Count());
  // The entry must be written before the request goes out: if the answer never comes, SettleTake
  // needs both the amount and the time of the newest gift covered. Four gifts are noted as 120
  // energy. With none, nothing is noted but the request is still made.
  if (energy > 0)
    ExchangeJournal::Open(kTakeKind, "viral", {{"energy", energy}, {"upTo", gm ? gm->GetLastGiftTime() : std::int64_t(0)}});
  if (gm) gm->GrabGifts();
}

void ViralFriendsGift::GrantEnergy(int energy) {
  if (energy <= 0) return;
  if (Stock* stock = Stock::instance()) stock->Add(kEnergyId, energy, false);
  eng::Camera* cam = eng::Camera::main();
  // The bonus appears two units above the camera's position, with z at 0, or above the origin when
  // there is no main camera.
  const eng::Vec3 at = cam ? cam->gameObject()->position() : eng::Vec3{};
  if (Treasures* t = Treasures::instance()) t->InstantiateBonus({{kEnergyId, energy}}, {at.x, at.y + 2, 0}, true);
}

// Static, so it can run without a controller in the scene. It compares the gifts still on the
// server with the time noted by Grab, and does nothing when no take is pending.
void ViralFriendsGift::SettleTake() {
  std::optional<ExchangeJournal::Entry> entry = ExchangeJournal::Find(kTakeKind, "viral");
  if (!entry) return;
  // Closed before the outcome is decided, so one entry is settled once, whether it is granted or
  // forgotten.
  ExchangeJournal::Close(kTakeKind, "viral");
  UserController* uc = UserController::instance();
  GiftTable left;
  if (uc) ReadGifts(uc->serverUserJsonFile(), left);
  const std::int64_t upTo = eng::json::getInt64(entry->data, "upTo");
  // One gift no newer than upTo proves the take did not go through. With upTo at 1000, a remaining
  // gift from 900 means the entry is forgotten, while a lone gift from 1200 came after the take
  // and does not stop the grant.
  for (const auto& [sender, time] : left)
    if (time <= upTo) {
      eng::log::info("ViralFriendsGift: the gifts of a take whose answer never came are still there; it is forgotten");
      return;
    }
  eng::log::info("ViralFriendsGift: the server took the gifts of a take whose answer never came; their energy comes now");
  GrantEnergy(eng::json::getInt(entry->data, "energy"));
  ExchangeJournal::KeepApplied();
}

void ViralFriendsGift::CollectGift(const std::string& answer) {
  // One take, one grant: a later take from the gift window raises the same event.
  if (grabToken_) GiftManager::OnGrab().Remove(grabToken_);
  grabToken_ = 0;
  // A refused take leaves the gifts on the server: granting them now would pay them twice. One
  // whose answer never came is settled by the next read-back, which shows whether they are gone.
  const ReplyOutcome outcome = OutcomeOf(answer);
  // Read before the entry is closed below, since the amount to grant comes from it. An unknown
  // outcome keeps the entry open for SettleTake.
  std::optional<ExchangeJournal::Entry> entry = ExchangeJournal::Find(kTakeKind, "viral");
  if (outcome != ReplyOutcome::Unknown) ExchangeJournal::Close(kTakeKind, "viral");
  const GiftManager* gm = GiftManager::instance();
  // The noted amount wins over a fresh count, because the gift table may have changed since the
  // request. The count is used just when there is no entry.
  const int energy = entry ? eng::json::getInt(entry->data, "energy")
                           : kEnergyPerGift * static_cast<int>(gm ? gm->gifts.Count() : gifts.Count());
  if (outcome == ReplyOutcome::Accepted && energy > 0) {
    GrantEnergy(energy);
    ExchangeJournal::KeepApplied();
  } else if (outcome != ReplyOutcome::Accepted) {
    eng::log::warning("ViralFriendsGift: the gifts were not taken (" + answer.substr(0, 80) + "); nothing granted");
  }
  // Reached after every outcome, so a refused or lost take does not keep the player from sending.
  InitializationSend();
}

// The order matters: the tables decide whether the window opens at all, the cells need the
// window's grids, and the marks need the cells. The app tab is shown again first because an
// earlier opening may have hidden it.
void ViralFriendsGift::InitializationSend() {
  friendsSwitch = FriendsSwitch::ALL_FRIENDS;
  if (!clickToken_)
    clickToken_ = ViralFriendsGiftItem::OnClick().Add(
        [this](const std::string& id, const std::string& socialId, bool needAdd) { SelectFriend(id, socialId, needAdd); });
  ViralFriendsGiftWindow* window = SendWindow();
  if (!window) {
    eng::log::error("ViralFriendsGift: the template has no send window");
    return;
  }
  window->SwitchAppFriendPack(true);
  InitializeFriendsSendGrid();
  if (showAllFriends.empty()) return;
  if (showAppFriends.empty()) window->SwitchAppFriendPack(false);
  OpenSendWindow();
  CreateSendItems();
  SelectAllFriends(true);
}

// Starts from empty tables, so friends gone since the last opening drop out. Both tabs receive the
// same friends, and each friend therefore gets one cell per tab.
void ViralFriendsGift::InitializeFriendsSendGrid() {
  showAllFriends = FriendTable{};
  showAppFriends = FriendTable{};
  for (const auto& [key, data] : allFriends()) {
    if (!takesPart(key, data)) continue;
    showAllFriends.Set(key, data);
    showAppFriends.Set(key, data);
  }
}

// Expects a send window to exist, as does CreateSendItems; InitializationSend checks this before
// calling either. An invitation has a single list, so the app tab is hidden.
void ViralFriendsGift::OpenSendWindow() {
  ViralFriendsGiftWindow* window = SendWindow();
  window->gameObject()->SetActive(true);
  window->Initialize(sendInvite_);
  if (sendInvite_) window->SwitchAppFriendPack(false);
}

void ViralFriendsGift::CreateSendItems() {
  ViralFriendsGiftWindow* window = SendWindow();
  for (const auto& [key, data] : showAllFriends)
    if (takesPart(key, data)) CreateItem(key, data, window->allFriendsGrid);
  for (const auto& [key, data] : showAppFriends)
    if (takesPart(key, data)) CreateItem(key, data, window->appFriendsGrid);
  // Layout comes after all the cells are in, so one pass per grid places them. Six friends fit
  // without scrolling and a seventh turns it on.
  reposition(window->allFriendsGrid);
  reposition(window->appFriendsGrid);
  enableScroll(window->allFriendsScroll, showAllFriends.Count() > kSendCellsInView);
  enableScroll(window->appFriendsScroll, showAppFriends.Count() > kSendCellsInView);
}

ViralFriendsGiftItem* ViralFriendsGift::CreateItem(const std::string& fId, const FacebookFriendData& fData,
                                                   eng::GameObject* parent) {
  if (!sendItem || !parent) {
    eng::log::error("ViralFriendsGift: the template has no send cell or grid");
    return nullptr;
  }
  eng::GameObject* cell = eng::Instantiate(sendItem, parent);
  cell->SetActive(true);
  auto* item = cell->GetComponent<ViralFriendsGiftItem>();
  if (!item) return nullptr;
  // The cell gets its friend right after activation, which clears isFree before its Start needs
  // it. Adding it to createdItems lets SelectAllFriends reach its mark.
  item->Initialization(fId, fData);
  createdItems.push_back(item);
  return item;
}

const FriendTable& ViralFriendsGift::ShownFriends() const {
  return friendsSwitch == FriendsSwitch::APP_FRIENDS ? showAppFriends : showAllFriends;
}

void ViralFriendsGift::SetTab(eng::ui::Sprite* tab, bool shown) const {
  if (!tab || !tab->gameObject()->activeSelf()) return;
  const char* look = shown ? "TabActive" : "Tab";
  tab->setSpriteName(look);
  if (auto* button = tab->gameObject()->GetComponent<eng::ui::Button>()) button->normalSprite = look;
}

// Rebuilds the whole selection instead of adjusting it. Marks change in both tabs, but the lists
// are filled from the shown tab alone.
void ViralFriendsGift::SelectAllFriends(bool selectAll) {
  for (ViralFriendsGiftItem* item : createdItems) item->SwitchMark(selectAll);
  selectFriendsSocialID.clear();
  selectFriendsUserID.clear();
  ViralFriendsGiftWindow* window = SendWindow();
  if (window) {
    SetTab(window->allFriendsTab, friendsSwitch == FriendsSwitch::ALL_FRIENDS);
    SetTab(window->appFriendsTab, friendsSwitch == FriendsSwitch::APP_FRIENDS);
  }
  if (selectAll)
    for (const auto& [key, data] : ShownFriends()) {
      selectFriendsSocialID.push_back(data.socKey);
      // A key equal to the social id means no separate game user id is known. A friend with key
      // "77" and social id "900" goes into both lists; one with "900" for both gets the app
      // request but no server gift.
      if (key != data.socKey) selectFriendsUserID.push_back(key);
    }
  if (window) window->SwitchSendButton(selectAll);
}

// Applies one tap. Adding a friend already chosen, or removing one who is not, changes neither
// list, so repeated events do no harm.
void ViralFriendsGift::SelectFriend(const std::string& id, const std::string& socialId, bool needAdd) {
  const auto chosen = std::find(selectFriendsSocialID.begin(), selectFriendsSocialID.end(), socialId);
  if (needAdd && chosen == selectFriendsSocialID.end()) {
    selectFriendsSocialID.push_back(socialId);
    if (id != socialId) selectFriendsUserID.push_back(id);
  } else if (!needAdd && chosen != selectFriendsSocialID.end()) {
    selectFriendsSocialID.erase(chosen);
    std::erase(selectFriendsUserID, id);
  }
  if (ViralFriendsGiftWindow* window = SendWindow()) {
    // The select-all mark follows the count: with five friends shown, unmarking one leaves 4 of 5
    // and turns it off, and marking him again turns it on. An empty selection disables sending.
    window->SwitchSelection(selectFriendsSocialID.size() >= ShownFriends().Count());
    window->SwitchSendButton(!selectFriendsSocialID.empty());
  }
}

// Changing tabs drops a hand-made selection and chooses everyone again. This also brings a
// friend's two cells back into agreement, since a tap marks just the one in its own tab.
void ViralFriendsGift::SwitchToFriends(FriendsSwitch fSwitch) {
  if (friendsSwitch == fSwitch) return;
  friendsSwitch = fSwitch;
  SelectAllFriends(true);
}

void ViralFriendsGift::Send() {
  if (sendInvite_) {
    // Returns before the window closes and before the counter moves, so the player can still
    // choose someone.
    if (selectFriendsSocialID.empty()) return;
    SendRequest(Text(kInviteTitleKey), Text(kInviteMessageKey));
  } else if (!selectFriendsUserID.empty()) {
    SendGift();
  } else {
    SendRequest(Text(kGiftTitleKey), Text(kGiftMessageKey));
  }
  if (ViralFriendsGiftWindow* window = SendWindow()) window->CloseWindow();
  // The stored number runs 1, 2, 3 and back to 1: a missing value counts as 0 and becomes 1, and 3
  // + 1 = 4 wraps to 1. It moves on sending, not on closing the window.
  int next = eng::Prefs::GetInt(GiftManager::kOpenNumberKey, 0) + 1;
  if (next >= 4) next = 1;
  eng::Prefs::SetInt(GiftManager::kOpenNumberKey, next);
}

void ViralFriendsGift::SendGift() {
  // The server gift goes to the friends known by user id; the request that follows goes to the
  // whole selection by social id.
  if (GiftManager* gm = GiftManager::instance()) gm->SendGifts(selectFriendsUserID);
  SendRequest(Text(kGiftTitleKey), Text(kGiftMessageKey));
}

// The coroutine belongs to the controller and not to the send window, which Send closes straight
// afterwards.
void ViralFriendsGift::SendRequest(const std::string& title, const std::string& description) {
  StartCoroutine(SendRequestCoro(title, description), "SendRequestCoro");
}

// The texts are taken by value because the coroutine outlives the caller's strings while it waits
// for the connection check. It ends in one of three ways: the no-internet window, the social
// request, or the login notice when the player is not logged in.
eng::Routine ViralFriendsGift::SendRequestCoro(std::string fbRequestTitle, std::string fbRequestMessage) {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  NetworkManager* network = NetworkManager::instance();
  if (network) co_await network->CheckInternet();
  // Looked up again after the wait, as the window found earlier may be gone by then. It is closed
  // before the result is examined, so no way out leaves it open.
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
  WindowManager* wm = WindowManager::instance();
  if (!network || !network->IsInternetConnected()) {
    if (NoInternetWindow* w = wm ? wm->noInternetWindow() : nullptr) w->gameObject()->SetActive(true);
    co_return;
  }
  const SocialNetworking* sn = SocialNetworking::instance();
  SocialFriendsManager* friends = SocialFriendsManager::instance();
  if (sn && sn->IsLoggedToFB() && friends) {
    // An invitation passes no recipients from the selection. A gift request reads the selected
    // social ids here, after the wait, so they must still be in place.
    if (sendInvite_)
      friends->AppInvite(fbRequestMessage, {}, {}, kRecipientsAtMost, "", fbRequestTitle);
    else
      friends->FacebookAppRequest(fbRequestMessage, selectFriendsSocialID, {}, {}, kRecipientsAtMost, "",
                                  fbRequestTitle);
    co_return;
  }
  if (LoginNoticeWindow* notice = wm ? wm->loginNoticeWindow() : nullptr) {
    notice->gameObject()->SetActive(true);
    notice->Initialization(false, false);
  }
}

}  // namespace sky
