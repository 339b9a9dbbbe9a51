/*
 * Fills and runs one window with two faces. InitializationGive and InitializationGet choose the
 * face, take a snapshot of the friends or the senders and hand BuildPages a callback that fills
 * one cell by its index. On the give face friendsIds is the shared state: the filling puts the
 * listed friends in it, AddRemoveFriend flips one, SendGifts passes on what is left and OnHidden
 * empties it. Both buttons leave the work to GiftManager and then close the window, even when
 * there is no manager.
 */
#include "social/gift_window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/locale.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "social/friends_panel.h"
#include "social/gift_manager.h"
#include "social/social_friends_manager.h"

namespace sky {

void GiftWindow::VisitFields(eng::FieldVisitor& v) {
  FriendPagesWindow::VisitFields(v);
  v.Field("sendButton", sendButton);
  v.Field("grabButton", grabButton);
}

void GiftWindow::Awake() {
  FriendPagesWindow::Awake();
  friend_pages::BindTap(sendButton, [this] { SendGifts(); });
  friend_pages::BindTap(grabButton, [this] { GrabGifts(); });
}

void GiftWindow::ShowFace(bool give) {
  if (sendButton) sendButton->SetActive(give);
  if (grabButton) grabButton->SetActive(!give);
  if (titleLabel) titleLabel->setText(Locale::e_(give ? kGiveTitleKey : kGetTitleKey));
  if (buttonLabel) buttonLabel->setText(Locale::e_(give ? kGiveButtonKey : kGetButtonKey));
}

void GiftWindow::InitializationGive() {
  ShowFace(true);
  std::vector<std::pair<std::string, FacebookFriendData>> listed;
  if (const SocialFriendsManager* friends = SocialFriendsManager::instance())
    for (const auto& [key, data] : friends->GetAllFriends()) listed.emplace_back(key, data);
  // Emptied first because the callback below adds each friend as its cell is filled. An id left
  // from an earlier filling would stand twice, and AddRemoveFriend erases just the first match, so
  // a friend tapped off would still be sent a gift.
  friendsIds.clear();
  BuildPages(listed.size(), kRowY, [&](eng::GameObject* cell, std::size_t i) {
    friendsIds.push_back(listed[i].first);
    if (auto* item = cell->GetComponent<FriendItem>()) item->Initialization(listed[i].first, listed[i].second, this);
  });
}

void GiftWindow::InitializationGet() {
  ShowFace(false);
  std::vector<std::string> senders;
  if (const GiftManager* gifts = GiftManager::instance())
    for (const auto& [sender, time] : gifts->gifts) senders.push_back(sender);
  // Has to outlive the BuildPages call: the callback takes pointers into this table.
  FriendTable all;
  if (const SocialFriendsManager* friends = SocialFriendsManager::instance()) all = friends->GetAllFriends();
  BuildPages(senders.size(), kRowY, [&](eng::GameObject* cell, std::size_t i) {
    // A sender who is no friend keeps an empty cell.
    const FacebookFriendData* data = all.Find(senders[i]);
    if (auto* item = cell->GetComponent<FriendItem>(); item && data) item->Initialization(senders[i], *data, this);
  });
}

void GiftWindow::AddRemoveFriend(const std::string& friendId) {
  auto it = std::find(friendsIds.begin(), friendsIds.end(), friendId);
  if (it == friendsIds.end())
    friendsIds.push_back(friendId);
  else
    friendsIds.erase(it);
}

void GiftWindow::SendGifts() {
  window_services::PlaySound(kClickSound);
  if (GiftManager* gifts = GiftManager::instance()) {
    // The send reads friendsIds, so it has to come before CloseWindow, whose hiding empties the
    // list.
    gifts->SendGiftsWebRequest(friendsIds);
    gifts->Grab();
  }
  CloseWindow();
}

void GiftWindow::GrabGifts() {
  window_services::PlaySound(kClickSound);
  if (GiftManager* gifts = GiftManager::instance()) gifts->GrabGiftsWebRequest();
  CloseWindow();
}

void GiftWindow::ShowPageButton(eng::GameObject* button, bool current) {
  if (!button) return;
  if (auto* picture = button->GetComponent<eng::ui::Sprite>())
    picture->setColor(current ? kCurrentPageColor : eng::Color::white());
  const float scale = current ? kCurrentPageScale : kPageScale;
  button->setLocalScale({scale, scale, 1});
}

void GiftWindow::OnShown() {
  window_services::PlaySound(kOpenSound);
  window_services::SwitchCamera(true);
  PopIn();
  Window::OnShown();
  AddToOpenWindows();
}

void GiftWindow::OnHidden() {
  ForgetPages();
  friendsIds.clear();
  // A hide that cuts the pop-in short leaves the scale below 1; the next showing starts from full
  // size.
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) go->setLocalScale({1, 1, 1});
  Window::OnHidden();
  ClearObjects();
  RemoveFromOpenWindows();
}

}  // namespace sky
