/*
 * Runs a chain of server requests in which the answer to one decides the next. The base check
 * stores its answer in jsonData, Claim looks up a bonus id there and sends the claim, and the
 * claim's answer is turned into goods by ParseGiftJson. An EventType travels with each request to
 * its answer and tells the two kinds apart. Level-up claims read the same stored list, so they
 * send nothing until a base check has succeeded. The goods then pass through two coroutines, one
 * that adds and saves them and one that shows them.
 */
#include "social/social_fb_promo.h"

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/json.h"
#include "engine/log.h"
#include "save/user_controller.h"
#include "social/answer_wait.h"
#include "social/gift_windows.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {

namespace {

namespace json = boost::json;

// Gives an empty string both when the scene has no SocialNetworking and when no id is known yet;
// callers take either as not connected.
std::string promoPlatformId() {
  const SocialNetworking* sn = SocialNetworking::instance();
  return sn && sn->platformId ? *sn->platformId : std::string();
}

std::string promoUserId() {
  const UserController* uc = UserController::instance();
  return uc ? uc->userID : std::string();
}

// A truth value as the server writes it: true/false, or their text in any case.
std::optional<bool> truth(const json::value& v) {
  // Only a real boolean or the two words count: "TRUE" gives true, while 1, "1" and null give no
  // value, which ParseGiftJson treats as not granted.
  if (v.is_bool()) return v.as_bool();
  if (!v.is_string()) return std::nullopt;
  std::string t(v.as_string());
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (t == "true") return true;
  if (t == "false") return false;
  return std::nullopt;
}

// Reads a number or numeric text as an int: 3.0 and "12" give 3 and 12, while 2.5, booleans and
// null give nothing.
std::optional<int> whole(const json::value& v) {
  std::optional<double> d;
  if (v.is_int64()) d = double(v.as_int64());
  else if (v.is_uint64()) d = double(v.as_uint64());
  else if (v.is_double()) d = v.as_double();
  else if (v.is_string()) d = eng::json::parseDouble(v.as_string());
  // The range test must come before the cast, since converting an out-of-range double to int is
  // undefined. NaN fails the trunc comparison because it never equals itself, and infinity fails
  // the range. A double holds each 32-bit integer exactly, so no accepted value is rounded.
  if (!d || *d != std::trunc(*d) || *d < INT32_MIN || *d > INT32_MAX) return std::nullopt;
  return int(*d);
}

}  // namespace

void SocialFBPromo::Start() {
  if (promoPlatformId().empty())
    SocialNetworking::OnFirstFBConnect().Add({this, "CheckPlayerActivity"}, [this] { CheckPlayerActivity(); });
  else
    CheckPlayerActivity();
  // Subscribed whether or not an id is known; OnGetLevel tests for the id itself at each level.
  UserController::OnLevelGet().Add({this, "OnGetLevel"}, [this] { OnGetLevel(); });
}

// Both events are static and can outlive this component, and their handlers capture this, so they
// have to be removed here.
void SocialFBPromo::OnDestroy() {
  SocialNetworking::OnFirstFBConnect().RemoveOwner(this);
  UserController::OnLevelGet().RemoveOwner(this);
}

void SocialFBPromo::CheckPlayerActivity() {
  requestFB = {{"ctr", "user"}, {"act", "checkfb"}, {"uID", promoUserId()}, {"fk", promoPlatformId()}};
  SendRequest(EventType::none);
}

void SocialFBPromo::SendRequest(EventType type) {
  RequestFields fields;
  // The fields are copied out of requestFB, so the next request can refill it while this one is
  // still waiting for its answer.
  for (const auto& [key, value] : requestFB) fields.Add(key, value);
  auto result = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
  StartCoroutine(WaitWebRequest(std::move(result), type), "WaitWebRequest");
}

eng::Routine SocialFBPromo::WaitWebRequest(WebRequestResultPtr res, EventType type) {
  co_await WaitForAnswer(std::move(res), [this, type](const std::string& answer) {
    WebRequestPost_RequestComplete(answer, type);
  });
}

void SocialFBPromo::WebRequestPost_RequestComplete(const std::string& answer, EventType type) {
  // An "ERROR" or empty answer ends the chain here: jsonData keeps the previous list and nothing
  // is sent again.
  if (answer == "ERROR") {
    eng::log::info("Error");
    return;
  }
  if (answer.empty()) return;
  if (type == EventType::registration || type == EventType::lvlUp) {
    eng::log::info((type == EventType::registration ? "From Registration :" : "From LVL :") + answer);
    StartCoroutine(AddFBGiftCoro(ParseGiftJson(answer)), "AddFBGiftCoro");
    return;
  }
  eng::log::info("From Base :" + answer);
  json::error_code ec;
  jsonData = json::parse(answer, ec);
  if (ec) {
    eng::log::error("SocialFBPromo: the bonus list is not JSON");
    // Dropping the old list makes the OnRegistration call below, and later level-ups, find no
    // bonus instead of claiming from stale data.
    jsonData = nullptr;
  }
  OnRegistration();
}

void SocialFBPromo::OnRegistration() { Claim(kRegistrationEvent, EventType::registration); }

void SocialFBPromo::OnGetLevel() {
  if (promoPlatformId().empty()) return;
  Claim(kLevelUpEvent, EventType::lvlUp);
}

void SocialFBPromo::Claim(const char* event, EventType type) {
  // Cleared first, so that the early returns below leave no earlier request behind.
  requestFB.clear();
  const json::value* list = eng::json::path(jsonData, {"data", "result", "bonusList"});
  if (!list || !list->is_object()) return;
  std::string bonusId;
  for (const auto& [id, bonus] : list->as_object()) {
    const json::value* kind = eng::json::find(bonus, "event");
    // There is no break, so a later match replaces an earlier one: with "3" and "7" both marked
    // LevelUp, in that order, "7" is claimed.
    if (kind && kind->is_string() && kind->as_string() == event) bonusId = std::string(id);
  }
  if (bonusId.empty()) return;
  const UserController* uc = UserController::instance();
  requestFB = {{"ctr", "user"},      {"act", "checkfbbonus"}, {"uID", promoUserId()},
               {"fk", promoPlatformId()}, {"bID", bonusId},        {"mLVL", std::to_string(uc ? uc->userLevel : 0)}};
  SendRequest(type);
}

// Accepts a grant only as a whole. {"data":{"result":{"success":"True","mBonus":{"12":"3"}}}}
// gives {12: 3}; if one id or count in mBonus cannot be read, the result is empty, so a partly
// understood answer adds nothing.
std::map<int, int> SocialFBPromo::ParseGiftJson(const std::string& resultString) {
  json::error_code ec;
  const json::value answer = json::parse(resultString, ec);
  if (ec) return {};
  const json::value* result = eng::json::path(answer, {"data", "result"});
  const json::value* success = result ? eng::json::find(*result, "success") : nullptr;
  const json::value* bonus = result ? eng::json::find(*result, "mBonus") : nullptr;
  if (!success || !bonus || !bonus->is_object() || bonus->as_object().empty()) return {};
  const std::optional<bool> granted = truth(*success);
  if (!granted || !*granted) return {};
  std::map<int, int> goods;
  for (const auto& [id, count] : bonus->as_object()) {
    const std::optional<int> sid = whole(json::value(id));
    const std::optional<int> n = whole(count);
    if (!sid || !n) {
      eng::log::error("SocialFBPromo: a granted good does not read as whole numbers; nothing granted");
      return {};
    }
    goods[*sid] = *n;
  }
  return goods;
}

eng::Routine SocialFBPromo::AddFBGiftCoro(std::map<int, int> sidAndcountGift) {
  if (sidAndcountGift.empty()) co_return;
  // The controller is fetched anew on each pass because it may be gone after a wait. If there is
  // none, the loop ends and the goods are added without waiting for the tutorial.
  while (const UserController* uc = UserController::instance()) {
    if (uc->tutorialPhase < 0) break;
    co_await eng::Wait(kTutorialStep);
  }
  UserController* uc = UserController::instance();
  const bool treasureIsland = uc && uc->isTreasureIsland == 1;
  // The third argument is true only for goods that are not currency while the player is on the
  // treasure island.
  if (Stock* stock = Stock::instance())
    for (const auto& [sid, count] : sidAndcountGift)
      stock->Add(sid, count, treasureIsland && !Stock::IsCurrency(sid));
  // Saving comes before the wait for a free screen, so the goods do not depend on the window ever
  // being shown.
  if (uc) uc->SaveUserData();
  StartCoroutine(OpenFBWindowCoro(std::move(sidAndcountGift)), "OpenFBWindowCoro");
}

eng::Routine SocialFBPromo::OpenFBWindowCoro(std::map<int, int> sidAndcountGift) {
  while (!window_services::NoWindowOpen()) co_await eng::Wait(kWindowStep);
  AdminGiftWindow* window = AdminGiftWindow::instance();
  // Without the window in the scene only the display is lost; the goods are already in the stock.
  if (!window) co_return;
  window->gameObject()->SetActive(true);
  window->Initialize(sidAndcountGift);
}

}  // namespace sky
