/*
 * Runs the friends window and its list entries: a search tab with random players and a lookup of
 * one player, a requests tab, a neighbours tab, and a second page with the reward ladder. The
 * state field steers it: an Open method returns at once when its tab is current, and otherwise
 * clears the cells and switches; State::none stands for the ladder page and lets the next Open go
 * through. Cells of both pages share objectsToClear, so each switch empties it first. Callbacks
 * and coroutines finish later and check again what they are about to touch.
 */
#include "social/invites_window.h"

#include <boost/json.hpp>

#include "core/locale.h"
#include "core/settings.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/net/form.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "save/user_controller.h"
#include "social/freebie_manager.h"
#include "social/friend_photo.h"
#include "social/friends_panel.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "ui/territory_help_window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

// Uses the object's own button or gives it one. Handlers add up, so binding the same object twice
// would run both on one tap; the bindings are therefore made in Awake and not at each showing.
void bindInvitesTap(eng::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  auto* b = go->GetComponent<eng::ui::Button>();
  if (!b) b = go->AddComponent<eng::ui::Button>();
  b->onClick.Add(std::move(fn));
}

void setLabel(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

void placeholder(eng::ui::Texture* photo, UniversalFriendManager::stateIcon icon,
                 UniversalFriendManager::additionalState extra = UniversalFriendManager::additionalState::NONE) {
  if (const UniversalFriendManager* pictures = UniversalFriendManager::instance()) pictures->SetPhoto(photo, icon, extra);
}

}  // namespace

// ---- a list entry ----

void InvitesItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("search", search);
  v.Field("request", request);
  v.Field("invite", invite);
  v.Field("goToFriend", goToFriend);
  v.Field("nameLabel", nameLabel);
  v.Field("addLabel", addLabel);
  v.Field("rejectLabel", rejectLabel);
  v.Field("acceptLabel", acceptLabel);
  v.Field("goToFriendLabel", goToFriendLabel);
  v.Field("photo", photo);
}

void InvitesItem::Awake() {
  // Finds where a group takes its tap: the group itself when it carries a button, otherwise a
  // button below it, or null, which bindInvitesTap passes over.
  auto first = [](eng::GameObject* group) -> eng::GameObject* {
    if (!group) return nullptr;
    if (group->GetComponent<eng::ui::Button>()) return group;
    auto* b = group->GetComponentInChildren<eng::ui::Button>(true);
    return b ? b->gameObject() : nullptr;
  };
  bindInvitesTap(first(search), [this] { Add(); });
  bindInvitesTap(first(goToFriend), [this] { OnGoToFriend(); });
  // The order of the buttons in the template decides their meaning: the first found accepts, the
  // second rejects. Swapping them there swaps the actions.
  if (request) {
    auto found = request->GetComponentsInChildren<eng::ui::Button>(true);
    if (found.size() > 0) bindInvitesTap(found[0]->gameObject(), [this] { Accept(); });
    if (found.size() > 1) bindInvitesTap(found[1]->gameObject(), [this] { Reject(); });
  }
}

// Expects state to be set already, since ShowButtons reads it here to pick the visible group;
// AddEntry does so. An entry without a photo link gets the default picture now, while one with a
// link gets its photo from Start.
void InvitesItem::Initialization(const FacebookFriendData& data) {
  setLabel(addLabel, Locale::e_(kAddKey));
  setLabel(rejectLabel, Locale::e_(kRejectKey));
  setLabel(acceptLabel, Locale::e_(kAcceptKey));
  setLabel(goToFriendLabel, Locale::e_(kGoToFriendKey));
  buttons = {{invitesState::SEARCH, search},
             {invitesState::INVITE, invite},
             {invitesState::REQUEST, request},
             {invitesState::NEIGHBOR, goToFriend}};
  ShowButtons();
  inData = data;
  name = data.aka;
  id = data.socKey;
  photoLink = data.photoLink;
  setLabel(nameLabel, name);
  if (photoLink.empty()) placeholder(photo, UniversalFriendManager::stateIcon::DEFAULTFBICON);
}

// Shows the one group whose key equals state and hides the rest. With state REQUEST, the search,
// invite and neighbour groups go dark.
void InvitesItem::ShowButtons() {
  for (const auto& [s, group] : buttons)
    if (group) group->SetActive(s == state);
}

void InvitesItem::TurnOffButtons() {
  // No group is listed under this value, so every button group ends up hidden.
  state = invitesState::NULL_;
  ShowButtons();
}

// Depends on Initialization having filled photoLink; with an empty link nothing is started and the
// default picture stays.
void InvitesItem::Start() {
  if (!photoLink.empty()) StartCoroutine(FriendPhoto::ShowInCell(photo, photoLink), "PhotoRoutine");
}

// The key is encoded so that a character with a meaning of its own in an address, such as a slash
// or a question mark, stays part of the key and cannot change the page asked for.
std::string InvitesItem::ProfileLink(const std::string& key) {
  return GameSettings::Get().socialProfileUrl + eng::net::percentEncode(key);
}

void InvitesItem::Add() {
  PlaySound(Window::kCloseSound);
  if (!CanAskFriends()) return;
  const std::string link = ProfileLink(id);
  // The prefix is a setting: a page of the social network is a web address, nothing else.
  const bool web = link.starts_with("https://") || link.starts_with("http://");
  // The test on web comes first, so a link of another kind never reaches the opener. Both a
  // refused kind and a failed opening end in the same warning.
  if (!web || !eng::Platform::Url().Open(link)) eng::log::warning("InvitesItem: the profile page was refused: " + link);
}

void InvitesItem::Accept() { PlaySound(Window::kCloseSound); }

void InvitesItem::Reject() { PlaySound(Window::kCloseSound); }

void InvitesItem::OnGoToFriend() { VisitFriendHome(id); }

// ---- the window ----

void InvitesWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("RewardMark", RewardMark);
  v.Field("TitleLable", TitleLable);
  v.Field("BodyLable", BodyLable);
  v.Field("ButtonInvite", ButtonInvite);
  v.Field("inviteWind", inviteWind);
  v.Field("freebieWind", freebieWind);
  v.Field("updateButton", updateButton);
  v.Field("inviteItem", inviteItem);
  v.Field("freebieItem", freebieItem);
  v.Field("Tabs", Tabs);
  v.Field("openNeighbors", openNeighbors);
  v.Field("openRequests", openRequests);
  v.Field("openSearch", openSearch);
  v.Field("searchedBackground", searchedBackground);
  v.Field("addSearchedBackground", addSearchedBackground);
  v.Field("mainTitleLabel", mainTitleLabel);
  v.Field("listNeighborsLabel", listNeighborsLabel);
  v.Field("addButtonLabel", addButtonLabel);
  v.Field("findButtonLabel", findButtonLabel);
  v.Field("copyButtonLabel", copyButtonLabel);
  v.Field("descrRequestsLabel", descrRequestsLabel);
  v.Field("descrIdLabel", descrIdLabel);
  v.Field("neighborsPanelLabel", neighborsPanelLabel);
  v.Field("listRequestsLabel", listRequestsLabel);
  v.Field("input", input);
  v.Field("userIdLabel", userIdLabel);
  v.Field("searchPersonPhoto", searchPersonPhoto);
  v.Field("searchPersonLabel", searchPersonLabel);
  v.Field("searchGrid", searchGrid);
  v.Field("requestGrid", requestGrid);
  v.Field("neighborsGrid", neighborsGrid);
  v.Field("freebieGrid", freebieGrid);
  v.Field("closeButton", closeButton);
  v.Field("pageButton", pageButton);
  v.Field("backButton", backButton);
  v.Field("helpButton", helpButton);
  v.Field("inviteButton", inviteButton);
  v.Field("copyButton", copyButton);
  v.Field("clearButton", clearButton);
}

void InvitesWindow::Awake() {
  // The two templates stay hidden and serve only for cloning; AddEntry and FillLadder switch each
  // clone on.
  for (eng::GameObject* t : {inviteItem, freebieItem})
    if (t) t->SetActive(false);
  // The same order as in ShowTab and in the Tabs field: search, requests, neighbours. A change in
  // one place has to be made in all of them, or a tap opens one tab and lights another.
  const std::vector<std::function<void()>> tabs = {[this] { OpenSearch(); }, [this] { OpenRequest(); },
                                                   [this] { OpenNeighbors(); }};
  // Each handler keeps its own copy of the opening function, because the tabs vector is gone when
  // Awake returns. Tabs beyond the third, or functions without a tab, are left unbound.
  for (std::size_t i = 0; i < Tabs.size() && i < tabs.size(); ++i)
    bindInvitesTap(Tabs[i], [this, open = tabs[i]] {
      PlaySound(kCloseSound);
      open();
    });
  bindInvitesTap(updateButton, [this] { OnReloadButton(); });
  bindInvitesTap(searchedBackground, [this] {
    PlaySound(kCloseSound);
    Search();
  });
  bindInvitesTap(addSearchedBackground, [this] {
    PlaySound(kCloseSound);
    AddSearched();
  });
  bindInvitesTap(copyButton, [this] { CopyId(); });
  bindInvitesTap(clearButton, [this] { ClearInputField(); });
  for (eng::GameObject* page : {pageButton, backButton})
    bindInvitesTap(page, [this] {
      PlaySound(kCloseSound);
      OnChangeWindows();
    });
  bindInvitesTap(helpButton, [this] { FreebieHelpButtonPress(); });
  bindInvitesTap(inviteButton, [this] { OnFreebieInvite(); });
  bindInvitesTap(closeButton, [this] { CloseWindow(); });
}

// Subscribes at most once. Without a ladder subscribed_ stays false, so OnDestroy knows there are
// no tokens to give back.
void InvitesWindow::Start() {
  if (subscribed_) return;
  FreebieManager* ladder = FreebieManager::instance();
  if (!ladder) return;
  subscribed_ = true;
  completeToken_ = static_cast<int>(ladder->completeReward.Add([this](FreebieManager*) { ShowRewardMark(); }));
  reciveToken_ = static_cast<int>(ladder->reciveRevard.Add([this](FreebieManager*) { OnReciveReward(); }));
}

// The handlers hold a bare pointer to this window, so they have to be removed before it goes; a
// reward event afterwards would call into a destroyed object.
void InvitesWindow::OnDestroy() {
  if (FreebieManager* ladder = FreebieManager::instance(); ladder && subscribed_) {
    ladder->completeReward.Remove(static_cast<eng::EventToken>(completeToken_));
    ladder->reciveRevard.Remove(static_cast<eng::EventToken>(reciveToken_));
  }
  subscribed_ = false;
}

void InvitesWindow::Initialization() {
  setLabel(mainTitleLabel, Locale::e_("flash:1416400472057"));
  setLabel(listNeighborsLabel, Locale::e_("flash:1415720671965"));
  setLabel(addButtonLabel, Locale::e_("flash:1415782880933"));
  setLabel(findButtonLabel, Locale::e_("flash:1382952380073"));
  setLabel(copyButtonLabel, Locale::e_("flash:1415792106179"));
  setLabel(descrRequestsLabel, Locale::e_("flash:1415783202887"));
  setLabel(descrIdLabel, Locale::e_("flash:1415783444367"));
  setLabel(neighborsPanelLabel, Locale::e_("flash:1415720935360"));
  setLabel(listRequestsLabel, Locale::e_("flash:1415720819321"));
  // The search tab is named by the search button's text.
  if (!Tabs.empty() && Tabs[0])
    if (auto* l = Tabs[0]->GetComponentInChildren<eng::ui::Label>(true)) l->setText(Locale::e_("flash:1382952380073"));
  const FreebieManager* ladder = FreebieManager::instance();
  setLabel(TitleLable, ladder ? Locale::e_(ladder->freebieData.title) : std::string());
  setLabel(BodyLable, ladder ? Locale::e_(ladder->freebieData.description) : std::string());
  setLabel(ButtonInvite, Locale::e_(kInviteKey));
  // The page switch is named by the ladder's title.
  if (auto* l = pageButton ? pageButton->GetComponentInChildren<eng::ui::Label>(true) : nullptr)
    l->setText(ladder ? Locale::e_(ladder->freebieData.title) : std::string());
  const UserController* uc = UserController::instance();
  setLabel(userIdLabel, uc ? uc->userID : std::string());
  SwitchCamera(true);
  // Closing does not reset state, so it may still say search from the last showing. Without this
  // line OpenSearch would return at once and leave the emptied list empty.
  state = State::none;
  lastState = State::neighbors;
  OpenSearch();
  RepositionByItem();
}

void InvitesWindow::OnShown() {
  PlaySound(kOpenSound);
  PopIn();
  Window::OnShown();
  AddToOpenWindows();
  // A window closed on the ladder page opens on the invite page again; OnChangeWindows reads the
  // ladder page's active flag to tell which way to switch, so the two flags must stay opposite.
  if (inviteWind) inviteWind->SetActive(true);
  if (freebieWind) freebieWind->SetActive(false);
  ShowRewardMark();
}

void InvitesWindow::OnHidden() {
  if (NoWindowOpen()) Window::OnHidden();
  ClearObjects();
  // These are bare pointers into the ladder cells that ClearObjects has just removed. Left in
  // place, the next reward event would reach them through OnReciveReward.
  items.clear();
  RemoveFromOpenWindows();
  // The wait for the reload button has no purpose once the window is hidden; FillRandom starts a
  // new one.
  StopCoroutine("ReloadRoutine");
  // Leaves the third tab looking active. This lasts only until the next Initialization, whose
  // OpenSearch sets the looks anew through ShowTab.
  for (std::size_t i = 0; i < Tabs.size(); ++i)
    if (auto* s = Tabs[i] ? Tabs[i]->GetComponent<eng::ui::Sprite>() : nullptr) s->setSpriteName(i == 2 ? kTabActive : kTabInactive);
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) go->setLocalScale({1, 1, 1});
}

// Both conditions are needed: state is also none for a moment inside Initialization, before the
// first tab opens.
bool InvitesWindow::LadderShown() const { return freebieWind && freebieWind->activeSelf() && state == State::none; }

bool InvitesWindow::ReloadShown() const { return updateButton && updateButton->activeSelf(); }

// Changes only panels and tab looks; the caller sets state and fills the list.
void InvitesWindow::ShowTab(State tab) {
  if (openSearch) openSearch->SetActive(tab == State::search);
  if (openRequests) openRequests->SetActive(tab == State::request);
  if (openNeighbors) openNeighbors->SetActive(tab == State::neighbors);
  const State order[] = {State::search, State::request, State::neighbors};
  for (std::size_t i = 0; i < Tabs.size() && i < 3; ++i) {
    const char* look = order[i] == tab ? kTabActive : kTabInactive;
    if (auto* s = Tabs[i] ? Tabs[i]->GetComponent<eng::ui::Sprite>() : nullptr) s->setSpriteName(look);
    // The button keeps its own name for the resting look, so it changes together with the sprite;
    // otherwise the button could put the old look back.
    if (auto* b = Tabs[i] ? Tabs[i]->GetComponent<eng::ui::Button>() : nullptr) b->normalSprite = look;
  }
}

void InvitesWindow::UpdateReloadButton() {
  // The time has to be strictly past kReloadSeconds: at exactly that many seconds the button is
  // still hidden, which matches the wait in ReloadRoutine. Off the search tab it is hidden
  // whatever the time.
  const bool show = state == State::search && UnixTime::CurrentTime() - lastUpdateSearch > kReloadSeconds;
  if (updateButton) updateButton->SetActive(show);
}

// Looks once a second and goes straight on if the time is already over. The player may have
// changed tabs meanwhile, so the button is not simply shown: UpdateReloadButton checks the tab
// again.
eng::Routine InvitesWindow::ReloadRoutine() {
  while (UnixTime::CurrentTime() - lastUpdateSearch <= kReloadSeconds) co_await eng::Wait(1);
  UpdateReloadButton();
}

void InvitesWindow::OpenSearch() {
  if (state == State::search) return;
  // Set before UpdateReloadButton, which reads it; the other way round the button would be judged
  // by the tab being left.
  state = State::search;
  UpdateReloadButton();
  ClearObjects();
  ShowTab(State::search);
  SocialFriendsManager* friends = SocialFriendsManager::instance();
  if (!friends) return;
  // Random players already loaded are shown again without a request, so going back and forth
  // between tabs keeps the same people until the reload button asks for new ones.
  if (!friends->GetRandom().empty()) {
    FillRandom();
    return;
  }
  AskRandom();
}

void InvitesWindow::AskRandom() {
  SocialFriendsManager* friends = SocialFriendsManager::instance();
  if (!friends) return;
  // The answer may come when the window is destroyed, hidden, on another tab or on the ladder
  // page. Without these checks search entries would be added to the cells of whatever is shown by
  // then. A dropped answer is not lost to the player: OpenSearch reads the friends manager's table
  // at the next visit.
  eng::Handle<InvitesWindow> self(this);
  friends->UpdateRandom([self] {
    if (InvitesWindow* w = self.get(); w && w->isShown() && w->state == State::search) w->FillRandom();
  });
}

// Adds to what is there, so the list has to be empty beforehand; OpenSearch and OnReloadButton
// both clear it. It also resets the search box, because a person found earlier does not belong to
// the new list.
void InvitesWindow::FillRandom() {
  const SocialFriendsManager* friends = SocialFriendsManager::instance();
  if (!friends) return;
  for (const auto& [key, data] : friends->GetRandom()) AddEntry(searchGrid, data, InvitesItem::invitesState::SEARCH);
  StartCoroutine(LayOutAtEndOfFrame(searchGrid), "LayOutSearch");
  StartCoroutine(ReloadRoutine(), "ReloadRoutine");
  ResetButtons();
}

eng::GameObject* InvitesWindow::AddEntry(eng::ui::Grid* grid, const FacebookFriendData& data, InvitesItem::invitesState s) {
  if (!inviteItem || !grid) return nullptr;
  eng::GameObject* cell = eng::Instantiate(inviteItem, grid->gameObject());
  // Numbered by the cells already held: the first entry of an empty list is Entry1, the tenth
  // Entry10.
  cell->setName("Entry" + std::to_string(objectsToClear.size() + 1));
  cell->SetActive(true);
  // Registers the cell both for ClearObjects and for Entries.
  objectsToClear.push_back(cell);
  if (auto* item = cell->GetComponent<InvitesItem>()) {
    // Has to precede Initialization, which shows the button group for this state.
    item->state = s;
    item->Initialization(data);
  }
  return cell;
}

eng::Routine InvitesWindow::LayOutAtEndOfFrame(eng::ui::Grid* grid) {
  // Only a handle is carried over the wait, since the grid may be destroyed before the frame ends.
  // A null grid gives an empty handle and the routine ends quietly.
  eng::Handle<eng::GameObject> target(grid ? grid->gameObject() : nullptr);
  // Waiting for the end of the frame lets one layout cover all the cells added during it. The view
  // goes back to its start only after the cells have their places.
  co_await eng::EndOfFrame();
  eng::GameObject* go = target.get();
  if (!go) co_return;
  if (auto* g = go->GetComponent<eng::ui::Grid>()) g->Reposition();
  if (auto* view = go->GetComponentInParent<eng::ui::ScrollView>()) view->ResetPosition();
}

void InvitesWindow::OnReloadButton() {
  ClearObjects();
  if (state == State::search) AskRandom();
  // Starts the waiting time again; the button comes back through the ReloadRoutine that FillRandom
  // starts when the new players arrive.
  lastUpdateSearch = UnixTime::CurrentTime();
  if (updateButton) updateButton->SetActive(false);
}

void InvitesWindow::OpenNeighbors() {
  if (state == State::neighbors) return;
  state = State::neighbors;
  UpdateReloadButton();
  ClearObjects();
  ShowTab(State::neighbors);
  const SocialFriendsManager* friends = SocialFriendsManager::instance();
  // The tab is already switched at this point, so friends who are not loaded yet leave it open and
  // empty. Nothing here waits for them: the list is filled at a later opening.
  if (!friends || !friends->IsNeighborsLoaded()) return;
  for (const auto& [key, data] : friends->GetAllFriends()) AddEntry(neighborsGrid, data, InvitesItem::invitesState::NEIGHBOR);
  StartCoroutine(LayOutAtEndOfFrame(neighborsGrid), "LayOutNeighbors");
}

void InvitesWindow::OpenRequest() {
  if (state == State::request) return;
  state = State::request;
  ClearObjects();
  ShowTab(State::request);
  UpdateReloadButton();
}

// The ladder's cells stand in the same objectsToClear, so the list is filtered by component: a
// cell without an InvitesItem is passed over.
std::vector<InvitesItem*> InvitesWindow::Entries() const {
  std::vector<InvitesItem*> out;
  for (eng::GameObject* go : objectsToClear)
    if (InvitesItem* item = go ? go->GetComponent<InvitesItem>() : nullptr) out.push_back(item);
  return out;
}

// Sprite, resting look and collider change together, so that a button which looks disabled takes
// no tap, and one which looks normal does.
void InvitesWindow::SetButtonAvailable(eng::GameObject* button, bool available) {
  if (!button) return;
  const char* look = available ? NORMALBUTTON : DISABLEDBUTTON;
  if (auto* s = button->GetComponent<eng::ui::Sprite>()) s->setSpriteName(look);
  if (auto* b = button->GetComponent<eng::ui::Button>()) b->normalSprite = look;
  if (auto* c = button->GetComponent<eng::ui::WidgetCollider>()) c->SetEnabled(available);
}

// The state with nobody found: searching is possible, adding is not, and the photo is a question
// mark. Each filling of the random list and each failed search ends here.
void InvitesWindow::ResetButtons() {
  SetButtonAvailable(searchedBackground, true);
  SetButtonAvailable(addSearchedBackground, false);
  placeholder(searchPersonPhoto, UniversalFriendManager::stateIcon::DEFAULT,
              UniversalFriendManager::additionalState::QUESTIONMARK);
  setLabel(searchPersonLabel, "");
  ClearInputField();
}

void InvitesWindow::Search() {
  // Both buttons stay off until the answer is in, which keeps a second request from starting
  // meanwhile. Every path through ShowFindPerosn turns the search button on again, so a failed
  // request has to be reported there too.
  SetButtonAvailable(searchedBackground, false);
  SetButtonAvailable(addSearchedBackground, false);
  if (SocialNetworking* sn = SocialNetworking::instance()) sn->SearchWebRequest(input ? input->value() : std::string());
}

// Tells whether a field holds something. A missing field, null, an empty string, the number 0 and
// the string "0" all give false, while an empty object gives true because its text is "{}". That
// is why ShowFindPerosn also asks whether the value is an object.
bool InvitesWindow::checkField(const json::value& object, const std::string& key) {
  const json::value* v = object.is_object() ? object.as_object().if_contains(key) : nullptr;
  if (!v || v->is_null()) return false;
  // A string is taken as it is, because serializing would wrap it in quotes and an empty one would
  // no longer look empty.
  const std::string text = v->is_string() ? std::string(v->get_string()) : json::serialize(*v);
  return !text.empty() && text != "0" && text != "\"\"";
}

void InvitesWindow::ShowFindPerosn(const std::string& answer) {
  placeholder(searchPersonPhoto, UniversalFriendManager::stateIcon::DOWNLOADING);
  const auto doc = eng::json::parse(answer);
  const json::value* data = doc ? eng::json::find(*doc, "data") : nullptr;
  if (!doc) eng::log::warning("InvitesWindow: the search answer is no JSON; the search box is reset");
  // An answer that is no JSON, one without data, and one whose friend is empty or no object all
  // end the same way: the remembered id is dropped so that AddSearched has nobody to act on. The
  // order of the tests matters, since at() is reached only once the key is known to exist.
  if (!data || !checkField(*data, "friend") || !data->at("friend").is_object()) {
    searchPersonId.clear();
    ResetButtons();
    return;
  }
  // A reference into doc, which therefore has to live until the end of this method.
  const json::value& found = data->at("friend");
  searchPersonId = eng::json::getString(found, "_id", "");
  const json::value* levelValue = eng::json::find(found, "level");
  // A person without a level is shown with level 0.
  const int level = levelValue ? eng::json::asInt(*levelValue) : 0;
  SocialNetworking* sn = SocialNetworking::instance();
  FacebookFriendData person(DEFAULTNAME, searchPersonId, level, "", "");
  const std::string photo = eng::json::getString(found, "photo", "");
  if (!photo.empty()) person.photoLink = photo;
  if (sn) sn->searchedData = person;
  setLabel(searchPersonLabel, std::string(DEFAULTNAME) + "  " + std::to_string(level));
  // An earlier search may still be loading its photo; if it were left running, it could finish
  // last and put the wrong face beside the new name.
  StopCoroutine("FoundPhoto");
  StartCoroutine(ShowFoundPhoto(photo), "FoundPhoto");
  SetButtonAvailable(searchedBackground, true);
  // Adding is offered only for a person in none of the tables: neighbours, both kinds of requests
  // and the friends manager's friends. Someone who is merely in requestFriends already counts as
  // known, and the button stays off. Without SocialNetworking only the last table decides.
  bool known = false;
  if (sn)
    for (const FriendTable* table : {&sn->neighbors, &sn->requestFriends, &sn->inviteFriends})
      known = known || table->ContainsKey(searchPersonId);
  // The player's friends are the friends manager's table.
  if (const SocialFriendsManager* friends = SocialFriendsManager::instance())
    known = known || friends->GetAllFriends().ContainsKey(searchPersonId);
  SetButtonAvailable(addSearchedBackground, !known);
}

// The link is taken by value because the routine goes on after ShowFindPerosn has returned and its
// string is gone.
eng::Routine InvitesWindow::ShowFoundPhoto(std::string link) {
  if (link.empty()) {
    co_await eng::NextFrame();
    placeholder(searchPersonPhoto, UniversalFriendManager::stateIcon::DEFAULTFBICON);
    co_return;
  }
  co_await FriendPhoto::ShowInCell(searchPersonPhoto, link);
}

void InvitesWindow::AddSearched() {
  if (!searchPersonId.empty()) SetButtonAvailable(addSearchedBackground, false);
}

void InvitesWindow::CopyId() { PlaySound(kCloseSound); }

void InvitesWindow::ClearInputField() {
  PlaySound(kCloseSound);
  if (input) input->setValue("0");
}

// Switches between the tabs and the ladder, judging by whether the ladder page is active now. From
// the neighbours tab, the first call keeps neighbors in lastState and sets state to none; the
// second finds neighbors there and opens that tab afresh.
void InvitesWindow::OnChangeWindows() {
  ClearObjects();
  items.clear();
  const bool toLadder = !(freebieWind && freebieWind->activeSelf());
  if (inviteWind) inviteWind->SetActive(!toLadder);
  if (freebieWind) freebieWind->SetActive(toLadder);
  if (toLadder) {
    lastState = state;
    // Also makes a late answer from AskRandom drop out, so no search entries land among the
    // ladder's stages.
    state = State::none;
    if (updateButton) updateButton->SetActive(false);
    FillLadder();
    return;
  }
  const State back = lastState;
  // The tab being restored must not look current, or its Open method would return before filling
  // the list cleared above.
  state = State::none;
  if (back == State::neighbors)
    OpenNeighbors();
  else if (back == State::request)
    OpenRequest();
  else
    OpenSearch();
}

void InvitesWindow::FillLadder() {
  const FreebieManager* ladder = FreebieManager::instance();
  if (!ladder || !freebieItem || !freebieGrid) return;
  freebieGrid->SetEnabled(true);
  // One cell for each stage, named from Stage1 on. OnReciveReward pairs items[i] with stage i, so
  // every cell needs its FreebieItem: one without it is not put in items and would shift all later
  // stages by one.
  const std::size_t n = ladder->freebieData.friebeLevelPool.size();
  for (std::size_t i = 0; i < n; ++i) {
    eng::GameObject* cell = eng::Instantiate(freebieItem, freebieGrid->gameObject());
    cell->setName("Stage" + std::to_string(i + 1));
    cell->SetActive(true);
    objectsToClear.push_back(cell);
    if (FreebieItem* item = cell->GetComponent<FreebieItem>()) items.push_back(item);
  }
  freebieGrid->Reposition();
  // The cells are still blank here; this call gives them their data, counts and states.
  OnReciveReward();
}

// Refreshes the ladder both after FillLadder and on each received reward. While the ladder is not
// shown items is empty, so the event changes nothing.
void InvitesWindow::OnReciveReward() {
  const FreebieManager* ladder = FreebieManager::instance();
  if (!ladder) return;
  const auto& pool = ladder->freebieData.friebeLevelPool;
  const int last = ladder->lastReward;
  for (std::size_t i = 0; i < items.size() && i < pool.size(); ++i) {
    FreebieItem* item = items[i];
    if (!item) continue;
    item->SetData(pool[i]);
    item->SetCountFrineds(ladder->friendsCount);
    // Earlier stages get the greater depth: with four stages the depths run 4, 3, 2, 1.
    item->SetDepth(static_cast<int>(pool.size() - i));
    const int index = static_cast<int>(i);
    // With lastReward 1 and four stages, 0 and 1 are received, 2 is the current one and 3 comes
    // next. With lastReward -1 the very first stage is current.
    item->SetState(index == last + 1  ? FreebieItem::ItemFreebieState::CurItem
                   : index > last + 1 ? FreebieItem::ItemFreebieState::nextItem
                                      : FreebieItem::ItemFreebieState::ResivedItem);
  }
}

// Without a ladder, or with no reward counted, the mark is hidden. It runs at each showing as well
// as on the ladder's event, so rewards that came while the window was closed are marked too.
void InvitesWindow::ShowRewardMark() {
  const FreebieManager* ladder = FreebieManager::instance();
  if (RewardMark) RewardMark->SetActive(ladder && ladder->countReward > 0);
}

void InvitesWindow::FreebieHelpButtonPress() {
  PlaySound(kCloseSound);
  WindowManager* wm = WindowManager::instance();
  TerritoryHelpWindow* help = wm ? wm->territoryHelpWindow() : nullptr;
  // Without a window manager or its help window, the tap only makes its sound.
  if (!help) return;
  help->gameObject()->SetActive(true);
  help->Init(kHelpType);
}

void InvitesWindow::OnFreebieInvite() {
  PlaySound(kCloseSound);
  // The window closes below whether or not the request went out. No recipients are named here; the
  // choice is left to the filter and the greatest number allowed.
  if (CanAskFriends())
    if (SocialFriendsManager* friends = SocialFriendsManager::instance())
      friends->FacebookAppRequest(kRequestMessage, {}, {kRequestFilter}, {}, kRequestRecipients, "",
                                  Locale::e_(kRequestTitleKey));
  CloseWindow();
}

void InvitesWindow::RepositionByItem() {
  for (eng::ui::Grid* grid : {neighborsGrid, requestGrid})
    StartCoroutine(LayOutAtEndOfFrame(grid), grid == neighborsGrid ? "RepositionNeighbors" : "RepositionRequests");
  const SocialNetworking* sn = SocialNetworking::instance();
  const std::size_t requests = sn ? sn->inviteFriends.Count() + sn->requestFriends.Count() : 0;
  eng::ui::ScrollView* view = requestGrid ? requestGrid->gameObject()->GetComponentInParent<eng::ui::ScrollView>() : nullptr;
  // Up to eight requests stay fixed and a ninth makes the list scroll. Both kinds count together:
  // five in inviteFriends and four in requestFriends are nine.
  if (view) view->SetEnabled(requests > 8);
}

}  // namespace sky
