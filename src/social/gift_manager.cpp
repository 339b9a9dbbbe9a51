/*
 * Reads the gifts friends have sent, opens the pages for getting and giving them, and talks to the
 * server about both. LoadGifts fills gifts, Grab opens the get page when timeGet allows it, and
 * CollectGifts puts the items into the stock and moves timeGet on. Web answers come back through
 * the shared OnSend and OnGrab events, not as return values. A separate path, begun in Start,
 * waits for the app friends to be read and then tries to open the viral gift window.
 */
#include "social/gift_manager.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "save/user_controller.h"
#include "social/answer_wait.h"
#include "social/gift_window.h"
#include "social/social_networking.h"
#include "social/viral_friends_gift.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky {

namespace {

namespace json = boost::json;

// A gift's time as whole seconds: a whole number, or a text of one.
std::optional<std::int64_t> wholeSeconds(const json::value& v) {
  if (v.is_int64()) return v.as_int64();
  if (v.is_uint64() && v.as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) return std::int64_t(v.as_uint64());
  // 12.0 is taken as 12, while 12.5 gives none. The bound lies just under 2^53 (about 9.007e15),
  // up to which a double holds whole numbers exactly.
  if (v.is_double()) {
    const double d = v.as_double();
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15) return std::int64_t(d);
    return std::nullopt;
  }
  if (v.is_string()) return eng::json::parseInt64(v.as_string());
  return std::nullopt;
}

// Without a user id the requests go out under the device's id.
std::string userId() {
  if (const UserController* uc = UserController::instance(); uc && !uc->userID.empty()) return uc->userID;
  return eng::Device::UniqueId();
}

bool loggedIn() {
  if (const SocialNetworking* sn = SocialNetworking::instance()) return sn->IsLoggedToFB();
  return false;
}

}  // namespace

// Merges the server's gifts into the table, one entry per sender. A missing "gifts" counts as
// success and changes nothing; on a bad gift the ones read before it stay in the table.
bool ReadGifts(const json::value& serverCopy, GiftTable& gifts, std::string* error) {
  const auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const json::value* found = eng::json::find(serverCopy, "gifts");
  if (!found) return true;
  if (!found->is_object()) return fail("\"gifts\" is not an object");
  const json::object& all = found->as_object();
  const json::value* limitValue = all.if_contains("limit");
  const std::optional<std::int64_t> limit = limitValue ? wholeSeconds(*limitValue) : std::nullopt;
  if (!limit) return fail("\"gifts\" has no whole \"limit\"");
  std::int64_t i = 0;
  // Stops after limit gifts or before the last key, whichever comes first: keys a, b, limit give a
  // and b with a limit of 5, and just a with a limit of 1. This rests on boost::json objects
  // keeping their keys in order of insertion.
  for (auto it = all.begin(); it != all.end(); ++it, ++i) {
    // The last key is "limit" itself.
    if (i >= *limit || std::next(it) == all.end()) break;
    const json::value& gift = it->value();
    const json::value* from = eng::json::find(gift, "from");
    if (!from || !(from->is_string() || from->is_number()))
      return fail("gift \"" + std::string(it->key()) + "\" has no \"from\"");
    const json::value* timeValue = eng::json::find(gift, "time");
    const std::optional<std::int64_t> time = timeValue ? wholeSeconds(*timeValue) : std::nullopt;
    if (!time) return fail("gift \"" + std::string(it->key()) + "\" has no whole \"time\"");
    const std::string sender = eng::json::asString(*from);
    // Two gifts from one sender at 100 and 250 leave 250, whichever comes first.
    if (std::int64_t* kept = gifts.Find(sender))
      *kept = std::max(*kept, *time);
    else
      gifts.Set(sender, *time);
  }
  return true;
}

GiftManager* GiftManager::instance() { return eng::SceneInstance<GiftManager>::Get(); }

// A function-local static is shared by all managers and outlives the scene, so a listener has to
// remove its handler before it is destroyed.
GiftManager::giftAction& GiftManager::OnSend() {
  static giftAction event;
  return event;
}

GiftManager::giftAction& GiftManager::OnGrab() {
  static giftAction event;
  return event;
}

void GiftManager::VisitFields(eng::FieldVisitor& v) { v.Field("buyedItem", buyedItem); }

void GiftManager::Start() {
  ReadGiftTimes();
  readBackToken_ = SocialNetworking::OnReadBack().Add([] { ViralFriendsGift::SettleTake(); });
  if (SocialNetworking* sn = SocialNetworking::instance()) {
    network_ = sn;
    appFriendToken_ = sn->finishedReadAppFriend.Add([this](SocialNetworking* sender) { OpenViralWindow(sender); });
  }
}

// OnReadBack is static and would keep its handler after this manager is gone. The other event
// belongs to a network object that may have been destroyed already, hence the handle.
void GiftManager::OnDestroy() {
  if (readBackToken_) SocialNetworking::OnReadBack().Remove(readBackToken_);
  readBackToken_ = 0;
  if (appFriendToken_ && network_)
    if (auto* sn = dynamic_cast<SocialNetworking*>(network_.get())) sn->finishedReadAppFriend.Remove(appFriendToken_);
  appFriendToken_ = 0;
}

void GiftManager::ReadGiftTimes() {
  UserController* uc = UserController::instance();
  if (!uc) return;
  const json::value* times = eng::json::find(uc->userJsonFile(), kGiftTimesKey);
  if (!times || !times->is_object()) return;
  loadedGiftTimes.timeGet = eng::json::getInt64(*times, "timeGet");
  loadedGiftTimes.timeGive = eng::json::getInt64(*times, "timeGive");
}

// An empty table means there was nothing to read, nullopt that the gifts were malformed. The
// member gifts is added to, not cleared, so entries from earlier calls remain.
std::optional<GiftTable> GiftManager::LoadGifts() {
  UserController* uc = UserController::instance();
  if (!uc) return GiftTable{};
  const json::value& copy = uc->serverUserJsonFile();
  if (!eng::json::find(copy, "gifts")) return GiftTable{};
  std::string error;
  if (!ReadGifts(copy, gifts, &error)) {
    eng::log::error("GiftManager.LoadGifts: " + error);
    return std::nullopt;
  }
  return gifts;
}

std::int64_t GiftManager::GetLastGiftTime() const {
  std::int64_t last = 0;
  for (const auto& [sender, time] : gifts) last = std::max(last, time);
  return last;
}

void GiftManager::SendGiftsWebRequest(const std::vector<std::string>& friendsId) {
  // The ids travel in one field as JSON text, such as ["a","b"]; an empty list goes out as [].
  json::array ids;
  for (const std::string& id : friendsId) ids.emplace_back(id);
  RequestFields fields{{"ctr", "gift"},
                       {"act", "broadcast"},
                       {"uID", userId()},
                       {"wID", eng::SceneManager::ActiveSceneName()},
                       {"friends", json::serialize(ids)},
                       {"sID", VIRAL_GIFT},
                       {"msg", "Gift"},
                       {"type", "FREE"}};
  lastRequest.assign(fields.begin(), fields.end());
  auto result = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
  StartCoroutine(WaitForAnswer(std::move(result), [](const std::string& answer) { OnSend().Invoke(answer); }),
                 "SendGiftsWebRequestCoro");
}

void GiftManager::GrabGiftsWebRequest() {
  // With no gifts known the time sent is 0.
  RequestFields fields{
      {"ctr", "gift"}, {"act", "grab"}, {"uID", userId()}, {"time", std::to_string(GetLastGiftTime())}};
  lastRequest.assign(fields.begin(), fields.end());
  auto result = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
  StartCoroutine(WaitForAnswer(std::move(result), [](const std::string& answer) { OnGrab().Invoke(answer); }),
                 "GrabGiftsWebRequestCoro");
}

// CollectGifts sets the timeGet tested here from the clock's tomorrow, so collecting holds the
// page back for the rest of the day. Without a clock it does not open.
void GiftManager::Grab() {
  const UnixTime* clock = UnixTime::instance();
  if (clock && clock->IsTomorrowComing(loadedGiftTimes.timeGet)) StartCoroutine(WaitToOpenGrab(), "WaitToOpenGrab");
}

eng::Routine GiftManager::WaitToOpenGrab() {
  if (gifts.empty()) co_return;
  co_await eng::Wait(kGetPageDelay);
  WindowManager* wm = WindowManager::instance();
  GiftWindow* window = wm ? wm->giftWindow() : nullptr;
  if (!window) co_return;
  window->gameObject()->SetActive(true);
  window->InitializationGet();
}

void GiftManager::ShowGivePage() {
  WindowManager* wm = WindowManager::instance();
  GiftWindow* window = wm ? wm->giftWindow() : nullptr;
  if (!window) return;
  window->gameObject()->SetActive(true);
  window->InitializationGive();
}

eng::Routine GiftManager::WaitToOpen() {
  co_await eng::Wait(kGivePageDelay);
  ShowGivePage();
}

void GiftManager::CollectGifts(const std::map<int, int>& table) {
  if (UnixTime* clock = UnixTime::instance()) loadedGiftTimes.timeGet = clock->GetTommorowTime();
  Stock* stock = Stock::instance();
  eng::GameObject* parent = eng::FindObject("MainPanel");
  if (!parent)
    if (TopPanel* top = TopPanel::instance()) parent = top->gameObject();
  // The stock gets the full count, but the screen shows at most one icon per item id: id 5 with
  // count 3 adds three pieces and one icon. The stock comes first, so a missing icon loses no
  // items.
  for (const auto& [id, count] : table) {
    if (stock) stock->Add(id, count, false);
    CollectedItem* icon = CollectedItem::Copy(buyedItem, id, parent);
    if (!icon) continue;
    icon->achievement = false;
    icon->gameObject()->setLocalScale({kIconScale, kIconScale, kIconScale});
    icon->StartCoroutine(icon->boom(true, {0, 0, 0}, kIconFirstWait, 0), "boom");
  }
}

void GiftManager::OpenViralWindow(SocialNetworking*) {
  // The handler takes itself off first, so friends read again later do not start a second wait.
  if (appFriendToken_ && network_)
    if (auto* sn = dynamic_cast<SocialNetworking*>(network_.get())) sn->finishedReadAppFriend.Remove(appFriendToken_);
  appFriendToken_ = 0;
  StartCoroutine(TryOpenViralWindow(), "TryOpenViralWindow");
}

eng::Routine GiftManager::TryOpenViralWindow() {
  if (!loggedIn() || App::InFriendWorld()) co_return;
  // Waits until tutorialPhase is negative. The controller is fetched afresh at each step, and the
  // wait also ends if it is gone.
  while (const UserController* uc = UserController::instance()) {
    if (uc->tutorialPhase < 0) break;
    co_await eng::Wait(kTutorialStep);
  }
  co_await eng::Wait(kViralDelay);
  while (!window_services::NoWindowOpen()) co_await eng::Wait(kWindowStep);
  const int day = eng::Prefs::GetInt(kOpenNumberKey, 0);
  // On the first run the next midnight is stored, and CheckOpenDay, still called with 0, returns
  // because that time has not come. Without a clock 0 is stored and the time check passes at once.
  if (day == 0) {
    const UnixTime* clock = UnixTime::instance();
    eng::Prefs::SetInt(kViralGiftMidnightKey, clock ? static_cast<int>(clock->GetTommorowTime()) : 0);
    eng::Prefs::SetInt(kOpenNumberKey, 1);
  }
  CheckOpenDay(day);
}

void GiftManager::CheckOpenDay(int day) {
  const std::int64_t now = UnixTime::CurrentTime();
  if (now < eng::Prefs::GetInt(kViralGiftMidnightKey, 0)) return;
  WindowManager* wm = WindowManager::instance();
  ViralFriendsGift* viral = wm ? wm->viralFriendsGift() : nullptr;
  if (!viral) {
    eng::log::error("GiftManager.CheckOpenDay: no ViralFriendsGift");
    return;
  }
  // The invitation choice is set before the page is initialized.
  viral->setSendInvite(day == kInvitationDay);
  viral->InitializationGrab();
}

}  // namespace sky
