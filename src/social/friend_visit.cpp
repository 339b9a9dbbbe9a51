// The visits to friends' islands, the player search and the operator gift of SocialNetworking.
#include <boost/json/value.hpp>

#include <any>

#include "core/app.h"
#include "core/settings.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "kick_buildings/knock_window.h"
#include "save/user_controller.h"
#include "social/answer_wait.h"
#include "social/friend_data.h"
#include "social/gift_windows.h"
#include "social/invites_window.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "world/travel_load_window.h"
#include "world/travel_window.h"

namespace sky {
namespace json = boost::json;

namespace {

// A named argument as text; none when it is missing or holds no text.
std::optional<std::string> argText(const SocialNetworking::NamedArgs& h, std::string_view name) {
  auto it = h.find(name);
  if (it == h.end()) return std::nullopt;
  // The pointer form of any_cast gives null on another type instead of throwing, so the two text
  // types can be tried in turn.
  if (const auto* s = std::any_cast<std::string>(&it->second)) return *s;
  // A null C string counts as present but empty, so requiredArg returns it without a warning.
  if (const auto* c = std::any_cast<const char*>(&it->second)) return std::string(*c ? *c : "");
  return std::nullopt;
}

// A missing argument comes back as empty text after the warning; FriendDataAnswer then refuses the
// travel on an empty key or scene.
std::string requiredArg(const SocialNetworking::NamedArgs& h, std::string_view name) {
  if (auto v = argText(h, name)) return *v;
  eng::log::warning("SocialNetworking: the visit has no \"" + std::string(name) + "\"");
  return {};
}

void closeWait() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

}  // namespace

// Entry point of a visit. The wait window opened here is closed in FriendDataAnswer, which both
// the built-in friend and the server path reach.
void SocialNetworking::LoadFriendDataWebRequest(const NamedArgs& h) {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(true);
  const std::string key = requiredArg(h, "friendId");
  if (key == kBuiltInFriend) {
    // No answer is the sign for the built-in friend, whose save is read from a file instead of the
    // server.
    FriendDataAnswer(h, std::nullopt);
    return;
  }
  // The arguments are captured by value, because the answer comes after this call has returned and
  // still needs worldId and friendUId.
  Send({{"ctr", "sync"}, {"act", "pop"}, {"uID", key}, {"fk", key}},
       [this, h](const std::string& answer) { FriendDataAnswer(h, answer); }, "LoadFriendDataWebRequest");
}

// Finishes a visit in a fixed order: collect key, scene and save, close the wait window, settle
// guest help, check the destination, load the friend's data, then travel. Guest help is settled
// before the checks, so it is not lost when the travel is refused.
void SocialNetworking::FriendDataAnswer(const NamedArgs& h, const std::optional<std::string>& answer) {
  std::string key, scene, serverId, save;
  if (!answer) {
    save = App::ReadFile(kBuiltInFriendSave);
    scene = kBuiltInFriendScene;
    key = serverId = kBuiltInFriend;
  } else {
    key = requiredArg(h, "friendId");
    scene = requiredArg(h, "worldId");
    // Optional, unlike the two above: without it the visit goes on with an empty server id and no
    // warning.
    serverId = argText(h, "friendUId").value_or("");
    save = *answer;
  }
  closeWait();
  // What the server kept of this player's kicks and tributes there, whose answers never came.
  if (answer)
    if (auto read = eng::json::parse(save); read && read->is_object()) guest_help::SettleGuestHelp(key, serverId, *read);
  // Nothing to travel to, or a save that is no document ("ERROR"): the player stays.
  if (key.empty() || scene.empty() || !TravelWindow::IsKnownLand(scene)) {
    eng::log::error("SocialNetworking: the visit to friend '" + eng::log::cut(key) + "' names no island this game has ('" +
                    eng::log::cut(scene) + "'); no travel");
    return;
  }
  UserController* uc = UserController::instance();
  // Moving between lands of the friend already loaded keeps the data in memory, so the new save is
  // neither checked nor set. Both tests are needed, as friendID alone does not tell whether a
  // friend's island is loaded.
  const bool loadedBefore = uc && key == uc->friendID && FriendData::instance()->isFriendIsland();
  if (!loadedBefore) {
    auto doc = eng::json::parse(save);
    // Checked before anything is stored, so an unreadable save leaves the current friend data and
    // ids as they were.
    if (!doc || !doc->is_object()) {
      eng::log::error("SocialNetworking: the save of friend '" + eng::log::cut(key) + "' cannot be read; no travel");
      return;
    }
    SocialFriendsManager* friends = SocialFriendsManager::instance();
    // A missing friends manager gives an empty table rather than stopping the visit.
    FriendData::instance()->SetFriendData(key, uId, save, friends ? friends->GetAllFriends() : FriendTable{}, serverId);
    if (uc) {
      // Set only once the new data is in place, since loadedBefore compares the next visit's key
      // with this id.
      uc->friendID = key;
      uc->friendUId = serverId;
    }
  }
  App* app = App::instance();
  if (!app) return;
  // Not a travel between the player's own lands: the save before the load keeps the player's
  // island and last land as they are, so the friend's island never becomes one of them.
  if (TravelLoadWindow* loading = TravelLoadWindow::Get()) {
    loading->gameObject()->SetActive(true);
    loading->Initialization(std::string("-1"));
  }
  // Run on the App, not on this component.
  app->StartCoroutine(TravelWindow::LoadTerritory(scene), "LoadTerritory");
}

void SocialNetworking::TestVisit() {
  NamedArgs h;
  h["friendId"] = GameSettings::Get().testVisitFriendId;
  // Wrapped in std::string because argText recognises only std::string and const char* values.
  h["worldId"] = std::string(TravelWindow::kHomeScene);
  LoadFriendDataWebRequest(h);
}

void SocialNetworking::SearchWebRequest(const std::string& friendId) {
  // The id held by the user controller goes first; uId stands in while there is no controller.
  const std::string own = UserController::instance() ? UserController::instance()->userID : uId;
  Send({{"ctr", "invites"}, {"act", "search"}, {"uID", own}, {"fID", friendId}},
       [](const std::string& answer) {
         // The window is looked up when the answer comes, not when the search is sent, so one
         // opened or closed in between is handled.
         WindowManager* wm = WindowManager::instance();
         if (InvitesWindow* invites = wm ? wm->invitesWindow() : nullptr)
           invites->ShowFindPerosn(answer);
         else
           eng::log::warning("SocialNetworking: no invites window for the search answer");
       },
       "SearchWebRequest");
}

// ---- the operator gift ----

void SocialNetworking::CheckForAdminGift() {
  // Emptied first because the loop below adds to what is there; a second call would otherwise
  // count earlier entries again.
  sidAndcountGift.clear();
  UserController* uc = UserController::instance();
  // The gift is expected as a list of objects that map item ids to counts. For example, [{"12":
  // "5"}, {"12": 3}] gives item 12 a count of 8.
  const json::value* gift = uc ? eng::json::path(uc->serverUserJsonFile(), {"user", "adminGift"}) : nullptr;
  if (!gift || gift->is_null()) return;
  if (!gift->is_array()) {
    eng::log::warning("SocialNetworking: the operator gift is no list; nothing granted");
    return;
  }
  for (const json::value& entry : gift->as_array()) {
    if (!entry.is_object()) continue;
    for (const auto& [id, count] : entry.as_object()) {
      const auto sid = eng::json::parseInt64(id);
      const auto n = count.is_string() ? eng::json::parseInt64(count.as_string()) : std::optional<std::int64_t>();
      // Counts may be text or whole numbers. Anything else, such as a fraction or unreadable text,
      // becomes 0, and an unsigned value too large for int64 turns negative; the test below drops
      // both.
      const std::int64_t amount = n ? *n : count.is_int64() ? count.as_int64() : count.is_uint64() ? std::int64_t(count.as_uint64()) : 0;
      // Id and count must each lie in 1 to INT32_MAX, which makes the narrowing to int below
      // exact. A bad entry is skipped alone and the rest still count.
      if (!sid || *sid <= 0 || *sid > INT32_MAX || amount <= 0 || amount > INT32_MAX) {
        eng::log::warning("SocialNetworking: operator gift entry \"" + eng::log::cut(std::string(id)) + "\" skipped");
        continue;
      }
      // The same item twice adds up.
      sidAndcountGift[int(*sid)] += int(amount);
    }
  }
  // The routine takes its own copy of the map, so clearing the member on a later call does not
  // disturb a grant that is still waiting.
  if (!sidAndcountGift.empty()) StartCoroutine(AddAdminGiftCoro(sidAndcountGift), "AddAdminGiftCoro");
}

// Holds the gift back while tutorialPhase is zero or more, looking once a second. It then adds the
// items, saves, and leaves the announcement to a second routine.
eng::Routine SocialNetworking::AddAdminGiftCoro(std::map<int, int> gift) {
  while (UserController::instance() && UserController::instance()->tutorialPhase >= 0) co_await eng::Wait(1.0);
  // Fetched after the wait, since these objects may have changed while the routine slept.
  UserController* uc = UserController::instance();
  Stock* stock = Stock::instance();
  // On a treasure island the flag passed to Add is true for ordinary items but stays false for
  // currencies.
  const bool treasure = uc && uc->isTreasureIsland == 1;
  if (stock)
    for (const auto& [sid, count] : gift) stock->Add(sid, count, treasure && !Stock::IsCurrency(sid));
  eng::log::info("SocialNetworking: operator gift of " + std::to_string(gift.size()) + " items granted");
  // Saved before the window is shown, so the save does not depend on the player ever seeing the
  // announcement.
  if (uc) uc->SaveUserData();
  // The map is moved away here, so the log line that reads its size has to come earlier.
  StartCoroutine(OpenAdminWindowCoro(std::move(gift)), "OpenAdminWindowCoro");
}

// Looks every half second until no window is open, so the gift window does not cover another one.
// The items are already in the stock by then; this only shows them.
eng::Routine SocialNetworking::OpenAdminWindowCoro(std::map<int, int> gift) {
  while (!window_services::NoWindowOpen()) co_await eng::Wait(0.5);
  if (AdminGiftWindow* w = AdminGiftWindow::instance()) {
    w->gameObject()->SetActive(true);
    w->Initialize(gift);
  }
}

}  // namespace sky
