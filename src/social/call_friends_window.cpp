/*
 * Picks the social friends who can receive a request, fills a cell for each and turns taps into
 * app requests sent through SocialFriendsManager. The window's Initialization hands BuildPages a
 * filler that gives each cell its friend and the request's title and message. A cell's Start then
 * shows the photo and a tap runs CallFriend, while CallAllFriends uses the window's own copy of
 * the texts. Initialization therefore has to come before a cell's Start and before the first tap.
 */
#include "social/call_friends_window.h"

#include <algorithm>
#include <cmath>

#include "core/locale.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "social/friend_photo.h"
#include "social/friends_panel.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "ui/paginator_scroll.h"
#include "ui/sharp_scroll.h"
#include "ui/window_manager.h"

namespace sky {
using namespace window_services;

namespace {

constexpr const char* kCallPageSprite = "PageBttn";
constexpr const char* kCallCurrentPageSprite = "PageBttnActive";

// Changes the sprite on screen and the button's own normalSprite together, so that the two agree
// on the look. A null button, or one without a sprite, is left alone.
void showPageLook(eng::GameObject* button, const char* look) {
  auto* s = button ? button->GetComponent<eng::ui::Sprite>() : nullptr;
  if (!s) return;
  s->setSpriteName(look);
  if (auto* b = button->GetComponent<eng::ui::Button>()) b->normalSprite = look;
}

}  // namespace

// ---- a friend cell ----

void CallFriendItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("button", button);
  v.Field("photo", photo);
  v.Field("nameLabel", nameLabel);
  v.Field("buttonLabel", buttonLabel);
}

void CallFriendItem::Awake() { friend_pages::BindTap(button, [this] { CallFriend(); }); }

void CallFriendItem::Start() {
  if (buttonLabel) buttonLabel->setText(Locale::e_(kButtonKey));
  // A cell that got no friend stays an empty place: no collider, name or button, the default
  // picture and no photo routine.
  if (isFree) {
    if (auto* c = gameObject()->GetComponent<eng::ui::WidgetCollider>()) c->SetEnabled(false);
    if (nameLabel) nameLabel->gameObject()->SetActive(false);
    if (button) button->SetActive(false);
    if (const UniversalFriendManager* pictures = UniversalFriendManager::instance())
      pictures->SetPhoto(photo, UniversalFriendManager::stateIcon::DEFAULT, UniversalFriendManager::additionalState::NONE);
    return;
  }
  StartCoroutine(FriendPhoto::ShowInCell(photo, photoLink), "PhotoRoutine");
}

void CallFriendItem::Initialization(const std::string& key, const FacebookFriendData& data, const std::string& title,
                                    const std::string& message) {
  // Start reads this flag once, so it has to be cleared before Start runs; otherwise the cell
  // takes the empty look and its photo is not loaded.
  isFree = false;
  if (auto* c = gameObject()->GetComponent<eng::ui::WidgetCollider>()) c->SetEnabled(true);
  name = data.aka;
  if (nameLabel) {
    nameLabel->gameObject()->SetActive(true);
    nameLabel->setText(name);
  }
  if (button) button->SetActive(true);
  userId = key;
  socialId = data.socKey;
  photoLink = data.photoLink;
  fbRequestTitle = title;
  fbRequestMessage = message;
}

void CallFriendItem::CallFriend() {
  PlaySound(CallFriendsWindow::kClickSound);
  if (!CanAskFriends()) return;
  if (SocialFriendsManager* friends = SocialFriendsManager::instance())
    friends->FacebookAppRequest(fbRequestMessage, {socialId}, {}, {}, 1, "", fbRequestTitle);
}

// ---- the window ----

void CallFriendsWindow::VisitFields(eng::FieldVisitor& v) {
  FriendPagesWindow::VisitFields(v);
  v.Field("callAllButton", callAllButton);
  v.Field("descriptionLabel", descriptionLabel);
}

void CallFriendsWindow::Awake() {
  FriendPagesWindow::Awake();
  friend_pages::BindTap(callAllButton, [this] { CallAllFriends(); });
}

void CallFriendsWindow::Start() {
  if (titleLabel) titleLabel->setText(Locale::e_(kTitleKey));
  if (buttonLabel) buttonLabel->setText(Locale::e_(kButtonKey));
}

void CallFriendsWindow::Initialization(const std::string& description, const std::string& title,
                                       const std::string& message) {
  // Friends without a social key and the built-in friend are left out, since a request needs a
  // real recipient. With three entries whose social keys are empty, kDefaultFriendKey and 77,
  // listed holds one friend and BuildPages is asked for one.
  std::vector<std::pair<std::string, FacebookFriendData>> listed;
  if (const SocialFriendsManager* friends = SocialFriendsManager::instance())
    for (const auto& [key, data] : friends->GetAllFriends())
      if (!data.socKey.empty() && data.socKey != SocialFriendsManager::kDefaultFriendKey) listed.emplace_back(key, data);
  friendsIds.clear();
  if (descriptionLabel) descriptionLabel->setText(description);
  // This title heads the request; the window's own heading comes from kTitleKey in Start.
  fbRequestTitle = title;
  fbRequestMessage = message;
  BuildPages(listed.size(), -162, [&](eng::GameObject* cell, std::size_t i) {
    if (auto* item = cell->GetComponent<CallFriendItem>())
      item->Initialization(listed[i].first, listed[i].second, title, message);
    friendsIds.push_back(listed[i].first);
  });
}

void CallFriendsWindow::ShowPageButton(eng::GameObject* button, bool current) {
  showPageLook(button, current ? kCallCurrentPageSprite : kCallPageSprite);
}

void CallFriendsWindow::CallAllFriends() {
  PlaySound(kClickSound);
  if (!CanAskFriends()) return;
  // No recipient is named here, unlike in CallFriend, which names one and allows 1. The app_users
  // filter keeps the choice to friends who already use the app, and the cap is 30.
  if (SocialFriendsManager* friends = SocialFriendsManager::instance())
    friends->FacebookAppRequest(fbRequestMessage, {}, {"app_users"}, {}, kAllFriendsAtMost, "", fbRequestTitle);
}

void CallFriendsWindow::OnShown() {
  PlaySound(kOpenSound);
  SwitchCamera(true);
  PopIn();
  Window::OnShown();
  AddToOpenWindows();
}

void CallFriendsWindow::OnHidden() {
  ForgetPages();
  ClearObjects();
  // A window hidden while smaller than full size, say at 0.6, would otherwise keep that scale.
  // Only x is tested, but all three axes are reset.
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) go->setLocalScale({1, 1, 1});
  // The window leaves the open list before NoWindowOpen is asked, or it could count itself. The
  // base's closing step is skipped while another window is open.
  RemoveFromOpenWindows();
  if (NoWindowOpen()) Window::OnHidden();
}

// ---- the quest help's friend window and the reward frame ----

void FriendWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("friendItemTemplate", friendItemTemplate);
  v.Field("titleLabel", titleLabel);
  v.Field("buttonInviteLabel", buttonInviteLabel);
}

void FriendWindow::InviteFriend() { PlaySound(CallFriendsWindow::kClickSound); }

RewardForFriend& RewardForFriend::instance() {
  static RewardForFriend one;
  return one;
}

}  // namespace sky
