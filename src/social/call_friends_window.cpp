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

void bindTap(eng::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  auto* b = go->GetComponent<eng::ui::Button>();
  if (!b) b = go->AddComponent<eng::ui::Button>();
  b->onClick.Add(std::move(fn));
}

void layOutPage(eng::GameObject* go) {
  if (auto* g = go ? go->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

void showPageLook(eng::GameObject* button, const char* look) {
  auto* s = button ? button->GetComponent<eng::ui::Sprite>() : nullptr;
  if (!s) return;
  s->setSpriteName(look);
  if (auto* b = button->GetComponent<eng::ui::Button>()) b->normalSprite = look;
}

int numberOnButton(const eng::GameObject* button) {
  auto n = button ? eng::json::parseInt64(button->name()) : std::nullopt;
  return n ? static_cast<int>(*n) : 0;
}

}  // namespace

// ---- a friend cell ----

void CallFriendItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("button", button);
  v.Field("photo", photo);
  v.Field("nameLabel", nameLabel);
  v.Field("buttonLabel", buttonLabel);
}

void CallFriendItem::Awake() { bindTap(button, [this] { CallFriend(); }); }

void CallFriendItem::Start() {
  if (buttonLabel) buttonLabel->setText(Locale::e_(kButtonKey));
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
  Window::VisitFields(v);
  v.Field("friendContainer", friendContainer);
  v.Field("friendItem", friendItem);
  v.Field("pageButtonTemplate", pageButtonTemplate);
  v.Field("pageButtonGrid", pageButtonGrid);
  v.Field("center", center);
  v.Field("nextButton", nextButton);
  v.Field("prevButton", prevButton);
  v.Field("callAllButton", callAllButton);
  v.Field("closeButton", closeButton);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("buttonLabel", buttonLabel);
  v.Field("sharpScroll", sharpScroll);
  v.Field("paginatorScr", paginatorScr);
  v.Field("containerStepX", containerStepX);
}

void CallFriendsWindow::Awake() {
  for (eng::GameObject* t : {friendContainer, friendItem})
    if (t) t->SetActive(false);
  bindTap(nextButton, [this] { ScrollNextStep(); });
  bindTap(prevButton, [this] { ScrollPrevStep(); });
  bindTap(callAllButton, [this] { CallAllFriends(); });
  bindTap(closeButton, [this] { CloseWindow(); });
  if (eng::GameObject* first = pageButtonTemplate) bindTap(first, [this, first] { ScrollTo(numberOnButton(first) - 1); });
  eng::GameObject* strip = center ? center->parent() : nullptr;
  if (auto* view = strip ? strip->GetComponent<eng::ui::ScrollView>() : nullptr)
    view->onStoppedMoving.Add([this, view] {
      if (center) UpdatePageNumber(center->localPosition().x + view->gameObject()->localPosition().x);
    });
}

void CallFriendsWindow::Start() {
  if (titleLabel) titleLabel->setText(Locale::e_(kTitleKey));
  if (buttonLabel) buttonLabel->setText(Locale::e_(kButtonKey));
}

void CallFriendsWindow::Initialization(const std::string& description, const std::string& title,
                                       const std::string& message) {
  std::vector<std::pair<std::string, FacebookFriendData>> listed;
  if (const SocialFriendsManager* friends = SocialFriendsManager::instance())
    for (const auto& [key, data] : friends->GetAllFriends())
      if (!data.socKey.empty() && data.socKey != SocialFriendsManager::kDefaultFriendKey) listed.emplace_back(key, data);
  friendsIds.clear();

  eng::GameObject* strip = center ? center->parent() : nullptr;
  if (strip) {
    strip->setLocalPosition({0, -162, 0});
    if (auto* panel = strip->GetComponent<eng::ui::Panel>()) panel->clipOffset = {0, 0};
  }
  layOutPage(center);

  ClearObjects();
  allButtons.clear();
  containersTransform.clear();
  emptyFriends.clear();
  if (pageButtonTemplate) allButtons.push_back(pageButtonTemplate);
  openPage = 0;
  if (descriptionLabel) descriptionLabel->setText(description);
  fbRequestTitle = title;
  fbRequestMessage = message;

  const int count = static_cast<int>(listed.size());
  containersCount = std::max(1, count / kPerPage + (count % kPerPage ? 1 : 0));
  std::size_t next = 0;
  for (int p = 0; p < containersCount; ++p) {
    if (!friendContainer || !center) break;
    eng::GameObject* page = eng::Instantiate(friendContainer, center);
    page->setName("Page" + std::to_string(p + 1));
    page->SetActive(true);
    objectsToClear.push_back(page);
    containersTransform.push_back(page);
    if (p >= 1 && pageButtonTemplate && pageButtonGrid) {
      eng::GameObject* button = eng::Instantiate(pageButtonTemplate, pageButtonGrid);
      const std::string number = std::to_string(p + 1);
      button->setName(number);
      if (auto* label = button->GetComponentInChildren<eng::ui::Label>(true)) label->setText(number);
      showPageLook(button, kCallPageSprite);
      bindTap(button, [this, button] { ScrollTo(numberOnButton(button) - 1); });
      objectsToClear.push_back(button);
      allButtons.push_back(button);
    }
    fullPrefs = 0;
    for (; next < listed.size() && fullPrefs < kPerPage; ++next, ++fullPrefs) {
      if (!friendItem) break;
      eng::GameObject* cell = eng::Instantiate(friendItem, page);
      cell->setName("Friend" + std::to_string(next + 1));
      cell->SetActive(true);
      if (auto* item = cell->GetComponent<CallFriendItem>())
        item->Initialization(listed[next].first, listed[next].second, title, message);
      friendsIds.push_back(listed[next].first);
    }
    // The last page is filled up with empty cells.
    if (p == containersCount - 1 && friendItem)
      for (int k = fullPrefs; k < kPerPage; ++k) {
        eng::GameObject* cell = eng::Instantiate(friendItem, page);
        cell->setName("Empty" + std::to_string(k + 1));
        cell->SetActive(true);
        emptyFriends.push_back(cell);
      }
    layOutPage(page);
  }

  currentPageButton = pageButtonTemplate;
  showPageLook(pageButtonTemplate, kCallCurrentPageSprite);
  layOutPage(pageButtonGrid);
  layOutPage(center);
  if (auto* view = strip ? strip->GetComponent<eng::ui::ScrollView>() : nullptr)
    view->SetEnabled(containersCount > 1);
  if (firstTime) {
    Invoke("InitScroll", 0.01, [this] { InitScroll(); });
  } else if (sharpScroll) {
    sharpScroll->FindPages();
  }
  if (paginatorScr) paginatorScr->Initialization(allButtons);
  HideArrowsWhenSingle();
  if (containersCount > 1) {
    if (prevButton) prevButton->SetActive(false);
    if (nextButton) nextButton->SetActive(true);
  }
}

void CallFriendsWindow::InitScroll() {
  firstTime = false;
  if (!sharpScroll) return;
  sharpScroll->InitializeScroll();
  sharpScroll->FindPages();
}

void CallFriendsWindow::HideArrowsWhenSingle() {
  if (containersCount > 1) return;
  if (prevButton) prevButton->SetActive(false);
  if (nextButton) nextButton->SetActive(false);
}

void CallFriendsWindow::ScrollNextStep() {
  PlaySound(kArrowSound);
  if (openPage + 1 < containersCount) ScrollTo(openPage + 1);
  if (prevButton) prevButton->SetActive(true);
  if (nextButton && openPage >= containersCount - 1) nextButton->SetActive(false);
  HideArrowsWhenSingle();
}

void CallFriendsWindow::ScrollPrevStep() {
  PlaySound(kArrowSound);
  if (openPage > 0) ScrollTo(openPage - 1);
  if (nextButton) nextButton->SetActive(true);
  if (prevButton && openPage <= 0) prevButton->SetActive(false);
  HideArrowsWhenSingle();
}

void CallFriendsWindow::ScrollTo(int page) {
  if (page < 0 || page >= containersCount) return;
  openPage = page;
  UpdateButtonColor(page);
  auto* centre = center ? center->GetComponent<eng::ui::CenterOnChild>() : nullptr;
  if (centre && static_cast<std::size_t>(page) < containersTransform.size())
    centre->CenterOn(containersTransform[static_cast<std::size_t>(page)]);
  if (prevButton) prevButton->SetActive(page > 0);
  if (nextButton) nextButton->SetActive(page < containersCount - 1);
  HideArrowsWhenSingle();
}

void CallFriendsWindow::UpdateButtonColor(int page) {
  if (page < 0 || static_cast<std::size_t>(page) >= allButtons.size()) return;
  if (currentPageButton) showPageLook(currentPageButton, kCallPageSprite);
  currentPageButton = allButtons[static_cast<std::size_t>(page)];
  showPageLook(currentPageButton, kCallCurrentPageSprite);
  if (paginatorScr) paginatorScr->UpdateButtonScroll(numberOnButton(currentPageButton));
}

void CallFriendsWindow::UpdatePageNumber(float x) {
  if (containerStepX <= 0 || containersCount < 1) return;
  // A strip drawn past its end still shows the last page.
  const int page = std::min(static_cast<int>(std::fabs(x / containerStepX)), containersCount - 1);
  openPage = page;
  UpdateButtonColor(page);
  if (page > 0 && page == containersCount - 1) {
    if (prevButton) prevButton->SetActive(true);
    if (nextButton) nextButton->SetActive(false);
  } else {
    if (prevButton) prevButton->SetActive(page > 0);
    if (nextButton) nextButton->SetActive(true);
  }
  HideArrowsWhenSingle();
}

void CallFriendsWindow::CallAllFriends() {
  PlaySound(kClickSound);
  if (!CanAskFriends()) return;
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
  allButtons.clear();
  containersTransform.clear();
  emptyFriends.clear();
  ClearObjects();
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) go->setLocalScale({1, 1, 1});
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
