/*
 * Runs the owner's window of a floors tower and the friend-list helpers it uses. Initialization
 * copies the tower's profile entry, merges in the server's kick count and lists the kickers, then
 * shows one of three states: final step, filled floor or kicks missing. The buttons send "boost"
 * or "grow", and the reply handlers update the window or pay the tower once the reply is accepted.
 * These steps share kicks, needKicks and kicksLeft, so Initialization has to run before a button
 * is used.
 */
#include "kick_buildings/floors_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <string>

#include "core/locale.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "input/replace.h"
#include "kick_buildings/floors.h"
#include "kick_buildings/kick_tower_parts.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "save/user_controller.h"
#include "social/call_friends_window.h"
#include "social/friend_photo.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"

namespace sky {

namespace json = boost::json;
using namespace window_services;
using server_messages::NamedArgs;

namespace {

constexpr float kPictureWidth = 10;
constexpr float kPictureHeight = 175;
const eng::Vec2 kFinalCountPlace{0, -199.82f};
const eng::Vec2 kFinalCountSize{572, 72};
const eng::Vec2 kCountSize{388, 72};
// Same height as kCountAlone, but 125 units to the left to leave room for the buy button.
const eng::Vec2 kCountBesideBuy{-125, -213};
const eng::Vec2 kCountAlone{0, -213};

// Writes z as 0 on each move, so a depth set in the template is not kept.
void Place(eng::ui::Label* label, eng::Vec2 at) {
  if (label && label->gameObject()) label->gameObject()->setLocalPosition({at.x, at.y, 0});
}

void Size(eng::ui::Label* label, eng::Vec2 size) {
  if (!label) return;
  label->setWidth(size.x);
  label->setHeight(size.y);
}

}  // namespace

// ---- The friend item ----

void FloorsFriendItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("photo", photo);
  v.Field("nameLabel", nameLabel);
}

bool FloorsFriendItem::SetFriendInfo(const std::string& id) {
  const SocialFriendsManager* friends = SocialFriendsManager::instance();
  // A missing manager is treated like an unknown friend: the item goes and the caller gets false.
  std::optional<FacebookFriendData> data = friends ? friends->GetDataByUID(id) : std::nullopt;
  if (!data) {
    eng::Destroy(gameObject());
    return false;
  }
  name = data->aka;
  photoLink = data->photoLink;
  if (!photoLink.empty()) {
    // LoadImage writes the name itself, so this path can return without touching the label.
    StartCoroutine(LoadImage(), "LoadImage");
    return true;
  }
  // Without a picture the name still shows: a nameless face-less cell tells the owner nothing.
  production_ui::SetText(nameLabel, name);
  if (const UniversalFriendManager* pictures = UniversalFriendManager::instance())
    pictures->SetPhoto(photo.get(), UniversalFriendManager::stateIcon::DEFAULTFBICON,
                       UniversalFriendManager::additionalState::NONE);
  return true;
}

// The name is written before the wait, so the row is readable while its picture loads.
eng::Routine FloorsFriendItem::LoadImage() {
  production_ui::SetText(nameLabel, name);
  if (photoLink.empty()) co_return;
  co_await FriendPhoto::ShowInCell(photo, photoLink);
}

// The returned ids can outnumber the rows, because an id is taken before its friend is looked up.
// With guests "1", "20" and "31", built-in friend "1" and "31" unknown to the social network, the
// result is "20" and "31" but only "20" keeps a row. Without a template the ids are still
// collected.
std::vector<std::string> ListKickers(Window& window, eng::GameObject* itemTemplate, eng::GameObject* parent,
                                     const json::object& guests, std::string_view builtInFriend) {
  std::vector<std::string> ids;
  for (const auto& [key, value] : guests) {
    (void)value;
    if (key == builtInFriend) continue;
    ids.emplace_back(key);
    if (!itemTemplate) continue;
    eng::GameObject* item = eng::Instantiate(itemTemplate, parent);
    // FloorsWindow::Awake switches its template off, so the copy has to be switched on.
    item->SetActive(true);
    // A friend the social network does not know is not listed; its item is gone by the next frame.
    auto* friendItem = item->GetComponent<FloorsFriendItem>();
    // A row that answered false has already destroyed itself and must not be queued for clearing.
    // An item without the friend component is queued, so it does not outlive the window's list.
    if (!friendItem || friendItem->SetFriendInfo(std::string(key))) window.objectsToClear.push_back(item);
  }
  return ids;
}

// Also answers null when "guests" exists but is not an object, so callers need only one check.
const json::object* KickerGuests(const json::value& record) {
  const json::value* g = eng::json::find(record, "guests");
  return g ? g->if_object() : nullptr;
}

// IDS is left untouched when there are no guests, so the caller has to empty it first, as
// Initialization does.
bool ShowKickers(Window& window, eng::GameObject* itemTemplate, eng::GameObject* parent, const json::value& record,
                 std::string_view builtInFriend, eng::ui::Widget* description, eng::GameObject* invite,
                 std::vector<std::string>& ids) {
  const json::object* listed = KickerGuests(record);
  const bool any = listed && !listed->empty();
  production_ui::SetShown(description, !any);
  production_ui::SetShown(invite, !any);
  if (any) ids = ListKickers(window, itemTemplate, parent, *listed, builtInFriend);
  return any;
}

// The limit itself does not scroll: with WITHOUTSCROLL at 8, eight guests stay fixed and nine
// scroll. The count is taken from the record, not from the rows, so the built-in friend and
// unlisted friends are included. The rows are laid out before the view is reset, so that the reset
// meets their final places.
bool ResetKickerList(eng::GameObject* grid, eng::ui::ScrollView* view, const json::value& record, int withoutScroll) {
  if (auto* layout = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) layout->Reposition();
  if (view) view->ResetPosition();
  const json::object* listed = KickerGuests(record);
  const bool scrolls = listed && static_cast<int>(listed->size()) > withoutScroll;
  if (view) view->SetEnabled(scrolls);
  return scrolls;
}

// Does nothing when there is no window manager or no such window. The window is activated before
// it is filled.
void ShowCallFriends(const std::string& text, const std::string& title, const std::string& message) {
  WindowManager* wm = WindowManager::instance();
  CallFriendsWindow* call = wm ? wm->callFriendsWindow() : nullptr;
  if (!call) return;
  call->gameObject()->SetActive(true);
  call->Initialization(text, title, message);
}

// ---- The window ----

void FloorsWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("floorsFriendTemplate", floorsFriendTemplate);
  v.Field("titleLabel", titleLabel);
  v.Field("levelLabel", levelLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("descriptionTitleLabel", descriptionTitleLabel);
  v.Field("needCountLabel", needCountLabel);
  v.Field("titleSprite", titleSprite);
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

void FloorsWindow::Awake() {
  BindClick(buyButton.get(), [this] { BuyKicks(); });
  BindClick(buildButton.get(), [this] { Build(); });
  BindClick(inviteButton.get(), [this] { OpenCallWindow(); });
  BindClick(closeButton.get(), [this] { CloseWindow(); });
  // The template is only a pattern for copies; left active, it would show as an extra row.
  if (eng::GameObject* t = floorsFriendTemplate.get()) t->SetActive(false);
}

void FloorsWindow::Start() { GetLocales(); }

// Called from Start and again from Initialization, so the caption is set whichever of them runs
// first.
void FloorsWindow::GetLocales() { production_ui::SetText(inviteButtonLabel, Text(kInviteKey)); }

// Reads unitData and needKicks, so both must be set before the call. With SHOWN at 3 and needKicks
// at 10, the line is the "text3" prefix, then 3, the kOfKey word and 10.
void FloorsWindow::ShowCount(int shown) {
  production_ui::SetText(needCountLabel, eng::json::getString(unitData, "text3") + " " + std::to_string(shown) + " " + Text(kOfKey) +
                              " " + std::to_string(needKicks));
}

// The tower comes from the picked unit, not from UNITSID, which only selects the storage entry and
// the picture. The right building must therefore still be picked when this is called.
void FloorsWindow::Initialization(const std::string& unitSid) {
  GetLocales();
  // The cast gives null for any other kind of unit, which the check further down turns into an
  // early return.
  unit = dynamic_cast<Floors*>(production_ui::PickedUnit());
  Floors* tower = unit.get();
  // 1. The tower's entry of the own profile as last read back.
  data = json::object();
  int serverCount = 0;
  if (tower)
    if (const json::value* own = tower->OwnServerEntry()) {
      // A copy, so RepositionGrid counts the same guests at the end of the frame that are listed
      // here.
      data = *own;
      serverCount = tower->ServerKicks().value_or(0);
    }
  // 2. to 6.
  const json::value* entry = StorageEntry(unitSid);
  // An unknown sid becomes an empty object, so the text lookups below need no null check.
  unitData = entry ? *entry : json::value(json::object());
  if (!tower) {
    eng::log::warning("FloorsWindow: the picked unit is not a floors tower; the window stays empty");
    return;
  }
  ShowItemPicture(titleSprite, unitSid, kPictureWidth, kPictureHeight);
  production_ui::SetText(titleLabel, Text(eng::json::getString(unitData, "title")));
  production_ui::SetText(descriptionTitleLabel, Text(eng::json::getString(unitData, "text1")));
  production_ui::SetText(descriptionLabel, Text(eng::json::getString(unitData, "text4")));
  const int n = tower->ConstructionLevels();
  const int t = tower->FloorCount();
  // With 3 construction levels, 5 floors and unitLevel 4, f is 1 and the label ends in "1/5".
  const int f = tower->unitLevel - n;
  production_ui::SetText(levelLabel, Text(kFloorKey) + " " + std::to_string(f) + "/" + std::to_string(t));
  fbRequestTitle = Locale::e_(kRequestTitleKey);
  fbRequestMessage = Locale::e_(kRequestMessageKey);
  // 7. A lower server count never lowers the tower's.
  tower->capacity = std::max(tower->capacity, serverCount);
  // Read after the merge: a tower at 12 with a server count of 9 stays at 12.
  kicks = tower->capacity;
  // 8. The friends who kicked this floor, without the built-in friend.
  guests.clear();
  ShowKickers(*this, floorsFriendTemplate.get(), grid ? grid.get() : gameObject(), data, kBuiltInFriend, descriptionLabel,
              inviteButton.get(), guests);
  // 9. Every floor grown: the final step.
  if (tower->unitLevel >= tower->maxLevel + t) {
    Place(needCountLabel, kFinalCountPlace);
    Size(needCountLabel, kFinalCountSize);
    production_ui::SetText(needCountLabel, Text(eng::json::getString(unitData, "text9")));
    production_ui::SetShown(buyButton.get(), false);
    // ShowKickers may just have shown the invite button and the description, so hiding them has to
    // come after it.
    production_ui::SetShown(inviteButton.get(), false);
    production_ui::SetShown(descriptionLabel, false);
    production_ui::SetShown(buildButton.get(), true);
    production_ui::SetText(buildButtonLabel, Text(kBuildKey));
    // needKicks and kicksLeft keep their former values here; the buy button that would use them is
    // hidden.
    return;
  }
  // 10. and 11.
  needKicks = tower->NeedKicks(f);
  Size(needCountLabel, kCountSize);
  // Clamped for display only: 14 kicks against a need of 10 show as 10.
  ShowCount(std::min(needKicks, kicks));
  // Both numbers are running totals over all floors. If the floor is filled at 25 and the tower
  // has 14, 11 are missing. Kicks beyond the need make this negative, which counts as filled
  // below.
  kicksLeft = needKicks - kicks;
  Place(needCountLabel, kCountBesideBuy);
  if (kicksLeft < 1) {
    production_ui::SetShown(buyButton.get(), false);
    production_ui::SetShown(buildButton.get(), true);
    Place(needCountLabel, kCountAlone);
    production_ui::SetText(buildButtonLabel, Text(kBuildKey));
  } else {
    production_ui::SetShown(buyButton.get(), true);
    production_ui::SetText(buyButtonLabel, Text(kBuyKey));
    production_ui::SetText(buyButtonCountLabel, std::to_string(kicksLeft));
    production_ui::SetShown(buildButton.get(), false);
  }
  // 12.
  StopCoroutine("RepositionGrid");
  // Any earlier run is stopped first, so filling the window twice in one frame leaves a single
  // layout pass.
  StartCoroutine(RepositionGrid(), "RepositionGrid");
}

eng::Routine FloorsWindow::RepositionGrid() {
  co_await eng::EndOfFrame();
  scrolls_ = ResetKickerList(grid.get(), scrollView.get(), data, kGuestsWithoutScroll);
}

// ---- Messages ----

RequestFields FloorsWindow::Message(const char* act) const { return TowerMessage(unit.get(), act); }

void FloorsWindow::CloseWait() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

void FloorsWindow::BuyKicks() {
  PlaySound(kButtonSound);
  BuyKicksWebRequest({});
}

void FloorsWindow::Build() {
  PlaySound(kButtonSound);
  BuildWebRequest({});
}

// The request title and message are set late in Initialization and are empty until then.
void FloorsWindow::OpenCallWindow() {
  ShowCallFriends(descriptionLabel ? descriptionLabel->text() : std::string(), fbRequestTitle, fbRequestMessage);
}

// The price is one gem for each missing kick: a need of 10 with 7 kicks asks for 3 gems. With too
// few gems the bank opens and nothing is sent.
void FloorsWindow::BuyKicksWebRequest(const NamedArgs& h) {
  const Stock* stock = Stock::instance();
  if (!(stock && stock->CheckMaterial(kGemsSid, kicksLeft))) {
    production_ui::OpenBank("Gems");
    return;
  }
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  // Comes before the message is built and sent, so the tower already has its boost when the reply
  // is handled.
  if (Floors* tower = unit.get()) OpenBoost(*tower, needKicks, kicksLeft);
  request = Message("boost");
  server_messages::Send(*this, request, "BuyKicksWebRequestCoro", h,
                        [this](const std::string& reply, const NamedArgs& hash) { BuyKicksDataPost_RequestComplete(reply, hash); });
}

// Checks no kick count itself; it relies on the build button showing only for a filled floor or
// the final step. The same "grow" message serves both.
void FloorsWindow::BuildWebRequest(const NamedArgs& h) {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  request = Message("grow");
  server_messages::Send(*this, request, "BuildWebRequestCoro", h,
                        [this](const std::string& reply, const NamedArgs& hash) { BuildDataPost_RequestComplete(reply, hash); });
}

void FloorsWindow::BuyKicksDataPost_RequestComplete(const std::string& reply, const NamedArgs&) {
  // A refused purchase takes no gems and counts no kicks; one whose answer never came waits for
  // the read-back, which shows whether the server counted it.
  if (!BoostAnswered(unit.get(), reply, "floors boost")) {
    CloseWait();
    return;
  }
  // From here the window is turned by hand into the filled state of Initialization, without
  // rereading the profile or rebuilding the friend list. A change to that branch has to be
  // repeated here.
  kicks = needKicks;
  Place(needCountLabel, kCountAlone);
  ShowCount(needKicks);
  production_ui::SetShown(buyButton.get(), false);
  production_ui::SetShown(buildButton.get(), true);
  production_ui::SetText(buildButtonLabel, Text(kBuildKey));
  kicksLeft = 0;
  CloseWait();
}

void FloorsWindow::BuildDataPost_RequestComplete(const std::string& reply, const NamedArgs&) {
  // The level is paid only when the server grew it too; a failed grow leaves the window open.
  Floors* tower = unit.get();
  // The payment is passed as a callback, so GetReward runs only if GrowWhenAccepted calls it.
  if (GrowWhenAccepted(tower, reply, "floors grow", [tower] { tower->GetReward(); })) CloseWindow();
}

// ---- Showing ----

void FloorsWindow::OnShown() {
  PlaySound(kOpenSound);
  SwitchCamera(true);
  Window::OnShown();
  AddToOpenWindows();
}

void FloorsWindow::OnHidden() {
  // Drops the friend rows kept in objectsToClear, so the next opening does not list them twice.
  ClearObjects();
  guests.clear();
  Window::OnHidden();
  RemoveFromOpenWindows();
}

}  // namespace sky
