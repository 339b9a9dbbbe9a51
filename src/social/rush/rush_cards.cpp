/*
 * Fills a grid with card objects from the event record and lets the player put a friend on a card
 * the stock lacks. RushCards::Initialization creates the cards and hands them one shared friend
 * list; a card's button refills that list, and the picked entry calls back to the card, which
 * records the friend and closes the list. Two saved RushRecord maps carry the state between
 * showings: chosen maps a friend's key to a card sid, cooldown maps it to the time the friend was
 * used. Visibility also serves as state, since Choosable and Ready read whether an object is
 * active, so the looks are applied after the objects are shown or hidden.
 */
#include "social/rush/rush_cards.h"

#include <algorithm>

#include "core/network_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "periphery/login_notice_window.h"
#include "production/production_ui.h"
#include "quests/quest_manager.h"
#include "social/friend_photo.h"
#include "social/rush/rush_records.h"
#include "social/rush/rush_ui.h"
#include "social/rush/rush_window.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "stock/stock.h"
#include "ui/no_internet_window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using window_services::Text;

namespace {

void CardDefaultIcon(eng::ui::Texture* photo) {
  if (const UniversalFriendManager* pictures = UniversalFriendManager::instance())
    pictures->SetPhoto(photo, UniversalFriendManager::stateIcon::DEFAULTFBICON,
                       UniversalFriendManager::additionalState::NONE);
}

}  // namespace

// Empties the grid and then hides the list. A null list clears the entries only, which is how a
// card refills the list without closing it first.
void CloseRushFriendList(eng::GameObject* list, eng::GameObject* grid) {
  if (grid)
    for (eng::GameObject* entry : grid->children()) {
      entry->SetActive(false);
      eng::Destroy(entry);
    }
  rush_ui::Show(list, false);
}

// ---- an entry of the friend list ----

void RushChooseFriend::VisitFields(eng::FieldVisitor& v) {
  v.Field("photo", photo);
  v.Field("nameLabel", nameLabel);
  v.Field("button", button);
  v.Field("timer", timer);
  v.Field("buttonLabel", buttonLabel);
  v.Field("choosed", choosed);
}

void RushChooseFriend::Awake() { production_ui::OnButton(button, [this] { OnChooseButton(); }); }

// Only stores the values and sets the texts; Start turns state and leftTime into what is visible,
// so this has to run before Start.
void RushChooseFriend::Initialization(const FacebookFriendData& data, StateChooseFriend st, int left,
                                      std::function<void(const std::string&)> onChoose) {
  rush_ui::SetText(buttonLabel, Text(kChooseText));
  rush_ui::SetText(choosed, Text(kChosenText));
  friendData = data;
  socialKey = data.socKey;
  rush_ui::SetText(nameLabel, data.aka);
  photoLink = data.photoLink;
  state = st;
  leftTime = left;
  onChooseComplete = std::move(onChoose);
}

void RushChooseFriend::Start() {
  rush_ui::Show(button, false);
  rush_ui::ShowWidget(timer, false);
  rush_ui::ShowWidget(choosed, false);
  if (state == StateChooseFriend::Choosed) {
    rush_ui::ShowWidget(choosed, true);
  } else if (state == StateChooseFriend::Cooldown) {
    rush_ui::ShowWidget(timer, true);
    // The countdown may end in Unblock, which shows the button and restores the colour itself, so
    // the grey set below holds only while the friend is still blocked.
    StartCoroutine(WaitToUnblock(), "WaitToUnblock");
  } else {
    rush_ui::Show(button, true);
  }
  // Grey while the friend cannot be chosen; in colour once the button shows.
  rush_ui::SetGrey(photo, !Choosable());
  StartCoroutine(FriendPhoto::ShowInCell(photo, photoLink), "WaitLoad");
}

bool RushChooseFriend::Choosable() const { return button && button->activeSelf(); }

// Counts leftTime down once a second and unblocks as soon as it is below 2. With 3 left it shows
// 3, then 2, and unblocks after two waits; with 1 left it unblocks without showing a time.
eng::Routine RushChooseFriend::WaitToUnblock() {
  for (bool first = true;; first = false) {
    if (!first) --leftTime;
    if (leftTime < 2) {
      Unblock();
      co_return;
    }
    rush_ui::SetText(timer, TimeConverter::timeToDays(leftTime));
    co_await eng::Wait(1);
  }
}

// Frees the entry in place while the list stays open. Erasing the friend from the saved cooldown
// record makes the next listing treat them as no longer cooling down.
void RushChooseFriend::Unblock() {
  rush_ui::ShowWidget(timer, false);
  rush_ui::ShowWidget(choosed, false);
  rush_ui::Show(button, true);
  rush_ui::SetGrey(photo, false);
  RushRecord cooldown = RushRecord::Load(RushRecord::kCooldown);
  cooldown.Erase(socialKey);
  cooldown.Save(RushRecord::kCooldown);
}

// The quest action is reported first because the callback closes the list, which destroys this
// entry.
void RushChooseFriend::OnChooseButton() {
  if (QuestManager* quests = QuestManager::instance()) quests->CheckAction("rush", "chooseFriend", "2931", 0.5);
  if (onChooseComplete) onChooseComplete(socialKey);
}

// ---- a card ----

void SetCardItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("button", button);
  v.Field("buttonLabel", buttonLabel);
  v.Field("photo", photo);
  v.Field("count", count);
  v.Field("countLabel", countLabel);
  v.Field("background", background);
}

void SetCardItem::Awake() { production_ui::OnButton(button, [this] { OnChooseFriendButton(); }); }

void SetCardItem::Initialization(int sid_, eng::GameObject* chooseFriend, eng::GameObject* chooseFriendGrid,
                                 const std::string& key) {
  rush_ui::SetText(buttonLabel, Text(kChooseText));
  sid = sid_;
  socialKey = key;
  ChooseFriend = chooseFriend;
  ChooseFriendGrid = chooseFriendGrid;
  // Cleared so that Start loads no photo left from an earlier friend when the card now has none.
  photoLink.clear();
  production_ui::ShowItem(background, std::to_string(sid), background ? background->width() : 0,
                          background ? background->height() : 0);
  rush_ui::Show(button, false);
  rush_ui::Show(count, false);
  rush_ui::ShowWidget(photo, false);
  // A chosen friend takes precedence over the stock, so the count stays hidden even if the card is
  // also held. Without a friend, a holding below 1 offers the button and anything else shows the
  // count.
  if (!socialKey.empty()) {
    OnSetFriend(socialKey);
  } else if (rush_ui::Held(sid) < 1) {
    rush_ui::Show(button, true);
  } else {
    rush_ui::Show(count, true);
    rush_ui::SetText(countLabel, std::to_string(rush_ui::Held(sid)));
  }
  // Has to come last, because Ready looks at whether the count object was just made active.
  ApplyLook();
}

bool SetCardItem::Ready() const { return !socialKey.empty() || (count && count->activeSelf()); }

void SetCardItem::ApplyLook() { rush_ui::SetGrey(background, !Ready()); }

// Covers a friend set while the card was not yet active and enabled, when OnSetFriend keeps the
// link but starts no load.
void SetCardItem::Start() {
  if (!photoLink.empty()) StartPhoto();
}

void SetCardItem::OnDisable() { StopCoroutine("WaitLoad"); }

// Stops the running load first, so the card has one photo routine at a time even when both
// OnSetFriend and Start ask for it.
void SetCardItem::StartPhoto() {
  StopCoroutine("WaitLoad");
  StartCoroutine(FriendPhoto::ShowInCell(photo, photoLink), "WaitLoad");
}

// Shows the friend's photo without touching the records; a friend with no link, or a missing
// friends manager, gets the default icon.
void SetCardItem::OnSetFriend(const std::string& key) {
  const SocialFriendsManager* friends = SocialFriendsManager::instance();
  photoLink = friends ? friends->GetPhotoLink(key) : std::string();
  rush_ui::ShowWidget(photo, true);
  if (photoLink.empty()) {
    CardDefaultIcon(photo);
  } else if (isActiveAndEnabled()) {
    StartPhoto();
  }
}

// Rebuilds the shared list for this card from the saved records, then opens and sorts it.
void SetCardItem::OnChooseFriendButton() {
  const RushRecord chosen = RushRecord::Load(RushRecord::kChosen);
  RushRecord cooldown = RushRecord::Load(RushRecord::kCooldown);
  const SocialFriendsManager* friends = SocialFriendsManager::instance();
  CloseRushFriendList(nullptr, ChooseFriendGrid);  // a fresh list from the records
  if (ChooseFriendGrid && ChooseFriendItem && friends) {
    const int now = rush_ui::Now();
    for (const auto& [key, f] : friends->GetAllFriends()) {
      StateChooseFriend st = chosen.Get(f.socKey) ? StateChooseFriend::Choosed : StateChooseFriend::Free;
      int left = 0;
      // A running cooldown overrides the chosen state. For a friend used at 1000, left is 1 at 999
      // + FRIEND_COOLDOWN and the entry still cools down; one second later left is 0, the record
      // entry is dropped and the friend is chosen or free again.
      if (const std::optional<int> used = cooldown.Get(f.socKey)) {
        left = *used + RushWindow::FRIEND_COOLDOWN - now;
        if (left < 1)
          cooldown.Erase(f.socKey);
        else
          st = StateChooseFriend::Cooldown;
      }
      eng::GameObject* go = eng::Instantiate(ChooseFriendItem, ChooseFriendGrid);
      go->setName("Friend" + f.socKey);
      go->SetActive(true);
      // The callback is bound to the card that opened the list, so the pick goes to that card
      // although all cards share one list.
      if (RushChooseFriend* entry = go->GetComponent<RushChooseFriend>())
        entry->Initialization(f, st, left, [this](const std::string& k) { OnChooseComplete(k); });
    }
  }
  // Saved once after the loop, which keeps all the expired entries dropped above.
  cooldown.Save(RushRecord::kCooldown);
  rush_ui::Show(ChooseFriend, true);
  if (eng::ui::Grid* g = ChooseFriendGrid ? ChooseFriendGrid->GetComponent<eng::ui::Grid>() : nullptr) {
    g->SortBy(&SetCardItem::SortUIGrid);
    g->Reposition();
  }
}

// Needs its own ranks because the enum runs the other way: Free is 0 and Choosed is 2, while the
// list wants Choosed first.
bool SetCardItem::SortUIGrid(eng::GameObject* a, eng::GameObject* b) {
  const RushChooseFriend* x = a ? a->GetComponent<RushChooseFriend>() : nullptr;
  const RushChooseFriend* y = b ? b->GetComponent<RushChooseFriend>() : nullptr;
  if (!x || !y) return false;
  const auto rank = [](StateChooseFriend s) {
    return s == StateChooseFriend::Choosed ? 1 : s == StateChooseFriend::Cooldown ? 2 : 3;
  };
  return rank(x->GetState()) < rank(y->GetState());
}

// Records the choice and updates the card in place. The key is stored before ApplyLook, since
// Ready takes a non-empty key as enough to draw the card in colour.
void SetCardItem::OnChooseComplete(const std::string& key) {
  rush_ui::Show(button, false);
  socialKey = key;
  // The friend's earlier card gives way; the friend now stands last, so this card finds them.
  RushRecord chosen = RushRecord::Load(RushRecord::kChosen);
  chosen.Erase(key);
  chosen.Set(key, sid);
  chosen.Save(RushRecord::kChosen);
  OnSetFriend(key);
  CloseChooseFriend();
  ApplyLook();
}

void SetCardItem::CloseChooseFriend() { CloseRushFriendList(ChooseFriend, ChooseFriendGrid); }

// ---- the panel ----

void RushCards::VisitFields(eng::FieldVisitor& v) {
  v.Field("fbSprite", fbSprite);
  v.Field("fbButtonInvite", fbButtonInvite);
  v.Field("Title", Title);
  v.Field("PlayButtonTitle", PlayButtonTitle);
  v.Field("ChooseFriendButtonTitle", ChooseFriendButtonTitle);
  v.Field("cardItem", cardItem);
  v.Field("grid", grid);
  v.Field("ChooseFriendGrid", ChooseFriendGrid);
  v.Field("ChooseFriend", ChooseFriend);
  v.Field("ChooseFly", ChooseFly);
  v.Field("ChooseFriendItem", ChooseFriendItem);
  v.Field("playButton", playButton);
  v.Field("inviteButton", inviteButton);
  v.Field("closeListButton", closeListButton);
}

void RushCards::Awake() {
  production_ui::OnButton(playButton, [this] { OnPlayButton(); });
  production_ui::OnButton(inviteButton, [this] { OnFBInivite(); });
  production_ui::OnButton(closeListButton, [this] { CloseChooseFriend(); });
}

void RushCards::Initialization(const json::value& record) {
  data = record;
  rush_ui::SetText(Title, Text(kTitle));
  rush_ui::SetText(PlayButtonTitle, Text(kPlay));
  rush_ui::SetText(fbButtonInvite, Text(kInvite));
  rush_ui::SetText(ChooseFriendButtonTitle, Text(kListButton));
  // Removes the cards of an earlier call, so initializing twice does not double the grid.
  DestroyCards();
  const json::value* list = eng::json::find(data, "cards");
  if (list && list->is_array() && cardItem && grid) {
    // A wrong length is logged but not fatal: 12 entries give the first 10 cards, 8 entries give
    // 8.
    if (list->as_array().size() != MAX_CARDS)
      eng::log::error("RushCards: the record lists " + std::to_string(list->as_array().size()) + " cards, not 10");
    const RushRecord chosen = RushRecord::Load(RushRecord::kChosen);
    for (int i = 0; i < MAX_CARDS && i < static_cast<int>(list->as_array().size()); ++i) {
      const int sid = eng::json::asInt(list->as_array()[i]);
      eng::GameObject* go = eng::Instantiate(cardItem, grid);
      // Named by place: the grid lays its cards out in name order.
      go->setName("Card" + std::string(i < 10 ? "0" : "") + std::to_string(i));
      go->SetActive(true);
      std::string friendKey;
      // Runs through the whole record without stopping, so a later entry replaces an earlier one.
      // If friends A and then B are both recorded for card 7, the card shows B.
      for (const auto& [key, card] : chosen.entries())
        if (card == sid) friendKey = key;  // the last one recorded for this card
      if (SetCardItem* card = go->GetComponent<SetCardItem>()) {
        card->ChooseFriendItem = ChooseFriendItem;
        card->Initialization(sid, ChooseFriend, ChooseFriendGrid, friendKey);
      }
    }
    RefreshGrid();
  }
  if (fbSprite && fbSprite->Load(kInvitePicture)) loadedSprite = kInvitePicture;
}

// Skips inactive children, so cards that DestroyCards has switched off are not returned even if
// they are still in the grid.
std::vector<SetCardItem*> RushCards::Cards() const {
  std::vector<SetCardItem*> out;
  if (grid)
    for (eng::GameObject* go : grid->children())
      if (SetCardItem* card = go->activeSelf() ? go->GetComponent<SetCardItem>() : nullptr) out.push_back(card);
  // Names carry a zero-padded index, Card00 to Card09, so text order equals the order of the
  // record.
  std::sort(out.begin(), out.end(), [](const SetCardItem* a, const SetCardItem* b) { return a->name() < b->name(); });
  return out;
}

void RushCards::RefreshGrid() {
  if (eng::ui::Grid* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

// Switches the window and shows the flight choice before hiding itself, as hiding leads to
// OnDisable and the removal of the cards.
void RushCards::OnPlayButton() {
  if (rushWindow) rushWindow->SwitchTo(CurSateOfRush::Choose);
  rush_ui::Show(ChooseFly, true);
  rush_ui::Show(gameObject(), false);
}

// Checks the connection first, then the login: offline opens the no-internet window, logged in
// shares the invitation, and otherwise the login notice appears.
void RushCards::OnFBInivite() {
  WindowManager* wm = WindowManager::instance();
  if (!NetworkManager::checkInternetQuick()) {
    if (NoInternetWindow* w = wm ? wm->noInternetWindow() : nullptr) w->gameObject()->SetActive(true);
    return;
  }
  const SocialNetworking* sn = SocialNetworking::instance();
  if (sn && sn->IsLoggedToFB()) {
    if (SocialFriendsManager* friends = SocialFriendsManager::instance())
      friends->ShareSelf(Text(kShareText), SocialNetworking::PLAY_MARKET(), "");
    return;
  }
  if (LoginNoticeWindow* notice = wm ? wm->loginNoticeWindow() : nullptr) {
    notice->gameObject()->SetActive(true);
    notice->Initialization(false, false);
  }
}

void RushCards::CloseChooseFriend() { CloseRushFriendList(ChooseFriend, ChooseFriendGrid); }

void RushCards::DestroyCards() {
  if (!grid) return;
  for (eng::GameObject* go : grid->children()) {
    // Leaves children that are not cards in place.
    if (!go->GetComponent<SetCardItem>()) continue;
    go->SetActive(false);
    eng::Destroy(go);
  }
}

// The cards do not outlive a showing, so Initialization has to run again for the next one; the
// choices come back from the saved chosen record.
void RushCards::OnDisable() {
  if (fbSprite) fbSprite->Release();
  loadedSprite.clear();
  DestroyCards();
  CloseChooseFriend();
}

}  // namespace sky
