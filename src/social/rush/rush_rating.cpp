/*
 * Ranks the player among social-network friends by how many of one material each holds. Enabling
 * the panel picks the material out of the window's record, then either redraws from the scores
 * already held, asks the server, or waits for the friend list to load first. Both the stored
 * scores and a fresh answer go through AddUserAndSetRateList, which adds the player and sorts, and
 * SetRateList, which builds the rows. Hiding destroys the rows but keeps the scores and
 * subscriptions; destruction drops the subscriptions too.
 */
#include "social/rush/rush_rating.h"

#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>

#include "core/material_sprite_manager.h"
#include "core/network_manager.h"
#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "periphery/login_notice_window.h"
#include "social/answer_wait.h"
#include "social/rush/rush_window.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using window_services::Text;

namespace {

void SetLabel(eng::ui::Label* label, std::string text) {
  if (label) label->setText(std::move(text));
}

void ShowMaterial(eng::ui::Sprite* sprite, int sid) {
  if (!sprite) return;
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  const SpriteAsset* asset = sprites ? sprites->GetSprite(sid) : nullptr;
  if (!asset) return;
  // The size is read before the asset is applied, so that MakeSpritePerfect gets the size the
  // sprite had in the layout, whatever applying the asset does to it.
  const float w = static_cast<float>(sprite->width()), h = static_cast<float>(sprite->height());
  asset->ApplyTo(*sprite);
  MaterialSpriteManager::MakeSpritePerfect(sprite, w, h);
}

int OwnCount(int sid) {
  const Stock* stock = Stock::instance();
  return stock ? stock->GetMaterialCount(sid) : 0;
}

}  // namespace

// ---- a row ----

void RushRateItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("aka", aka);
  v.Field("rating", rating);
  v.Field("position", position);
  v.Field("mat", mat);
}

void RushRateItem::SetTexts(const std::string& name, const std::string& count, const std::string& place, int sid) {
  SetLabel(aka, name);
  SetLabel(rating, count);
  SetLabel(position, place);
  ShowMaterial(mat, sid);
}

// ---- the panel ----

void RushRating::VisitFields(eng::FieldVisitor& v) {
  v.Field("grid", grid);
  v.Field("rateItem", rateItem);
  v.Field("rushWindow", rushWindow);
  v.Field("title", title);
  v.Field("number", number);
  v.Field("players", players);
  v.Field("points", points);
  v.Field("you", you);
  v.Field("userPosition", userPosition);
  v.Field("userName", userName);
  v.Field("userPoints", userPoints);
  v.Field("userMat", userMat);
}

// Takes the second key in the object's own order, which boost::json keeps as inserted: {"5": 10,
// "42": 1} gives 42. A second key that is no number gives 0, not nullopt, so callers treat it as
// found.
std::optional<int> RushRating::RatingMaterial(const json::value& record) {
  const json::value* reward = eng::json::path(record, {"rooms", "1", "reward"});
  if (!reward || !reward->is_object() || reward->as_object().size() < 2) return std::nullopt;
  auto second = std::next(reward->as_object().begin());
  return static_cast<int>(eng::json::parseInt64(second->key()).value_or(0));
}

void RushRating::OnEnable() { Shown(); }

// Going back through OnCardSwitch hides this panel while its own OnEnable is still running, hence
// the return straight after each such call.
void RushRating::Shown() {
  if (!NetworkManager::checkInternetQuick()) {
    if (rushWindow) rushWindow->OnCardSwitch();
    return;
  }
  const SocialNetworking* sn = SocialNetworking::instance();
  if (sn && sn->IsLoggedToFB()) {
    data = rushWindow ? rushWindow->GetData() : json::value();
    const std::optional<int> material = RatingMaterial(data);
    if (!material) {
      // Nothing to compare: the captions and the player's line only.
      eng::log::error("RushRating: \"rooms\".\"1\".\"reward\" names no rating material");
    } else {
      // Must be set before any list is built: the request, the player's own count and the icons of
      // the rows all read sidRate.
      sidRate = *material;
      SocialFriendsManager* friends = SocialFriendsManager::instance();
      // Scores from an earlier answer are reused without a request; only the player's count is
      // read anew. An empty list counts as not fetched, so the next showing asks again.
      if (!usersScore.empty()) {
        AddUserAndSetRateList(usersScore);
      } else if (friends && friends->IsNeighborsLoaded()) {
        // The token test keeps one subscription however often the panel is shown before the
        // friends arrive.
        InitRate();
      } else if (friends && !friendsToken_) {
        friendsToken_ = friends->OnNeighborsLoaded.Add([this] { OnFriendsLoaded(); });
      }
    }
    // Runs after sidRate is chosen, because the player's points label counts that material.
    SetLocales();
    if (material) ShowMaterial(userMat, sidRate);
    return;
  }
  WindowManager* wm = WindowManager::instance();
  LoginNoticeWindow* notice = wm ? wm->loginNoticeWindow() : nullptr;
  if (!notice) {
    if (rushWindow) rushWindow->OnCardSwitch();
    return;
  }
  notice->gameObject()->SetActive(true);
  notice->Initialization(false, false);
  // The prompt may open again while the earlier subscription stands; a second one would call
  // OnFbClose twice for one closing.
  if (!loginToken_) {
    loginWindow_ = notice;
    loginToken_ = notice->CloseWindowEvent.Add([this](Window* sender) { OnFbClose(sender); });
  }
}

// Serves one event only: the subscription is dropped before the request, so later loads of the
// friend list do not start another.
void RushRating::OnFriendsLoaded() {
  if (SocialFriendsManager* friends = SocialFriendsManager::instance(); friends && friendsToken_)
    friends->OnNeighborsLoaded.Remove(friendsToken_);
  friendsToken_ = 0;
  InitRate();
}

// Returns to the cards however the prompt was closed, without looking at whether a login took
// place. The rating is tried again when its tab is next opened.
void RushRating::OnFbClose(Window*) {
  if (Window* w = loginWindow_.get(); w && loginToken_) w->CloseWindowEvent.Remove(loginToken_);
  loginToken_ = 0;
  loginWindow_ = {};
  if (rushWindow) rushWindow->OnCardSwitch();
}

// Without a friends manager the list is empty and the request is still sent, with "[]" as its
// uids.
void RushRating::InitRate() {
  std::vector<std::string> uids;
  if (const SocialFriendsManager* friends = SocialFriendsManager::instance())
    for (const auto& [key, f] : friends->GetAllFriends()) uids.push_back(f.uid);
  GetLevelFriendsWebRequest(uids);
}

void RushRating::GetLevelFriendsWebRequest(const std::vector<std::string>& uids) {
  json::array list;
  // The ids travel as one field holding JSON array text, for example ["11","12"].
  for (const std::string& uid : uids) list.emplace_back(uid);
  const SocialNetworking* sn = SocialNetworking::instance();
  RequestFields fields;
  fields.Add("ctr", "user");
  fields.Add("act", "sidbyuid");
  fields.Add("uID", sn ? sn->uId : std::string());
  fields.Add("uids", json::serialize(list));
  fields.Add("sid", std::to_string(sidRate));
  WebRequestResultPtr result = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
  StartCoroutine(WaitForAnswer(std::move(result),
                               [this](const std::string& text) { GetCountMAtFriends_RequestComplete(text); }),
                 "WaitAnswerFromGetCountOfMaterial");
}

// Tells three answers apart. Without an "error" field nothing changes, neither scores nor rows;
// with "0" the scores are replaced; with another value they are emptied and the list shows the
// player alone.
void RushRating::GetCountMAtFriends_RequestComplete(const std::string& result) {
  const std::optional<json::value> reply = eng::json::parse(result);
  const json::value* error = reply ? eng::json::find(*reply, "error") : nullptr;
  if (!error) {
    // "ERROR" or no answer of this request: the stored scores stay.
    eng::log::error("RushRating: unreadable answer " + eng::log::cut(result));
    return;
  }
  // Cleared before filling, so that a repeated answer replaces the friends instead of adding them
  // twice.
  usersScore.clear();
  if (eng::json::asString(*error) == "0") {
    const json::value* counts = eng::json::path(*reply, {"data", "result"});
    const SocialFriendsManager* friends = SocialFriendsManager::instance();
    if (counts && counts->is_object() && friends)
      for (const auto& [uid, count] : counts->as_object())
        if (std::optional<FacebookFriendData> f = friends->GetDataByUID(std::string(uid)))
          usersScore.emplace_back(eng::json::asInt(count), std::move(*f));
    eng::log::error("RUSH_RATING " + eng::log::cut(result));
  } else {
    eng::log::error("Error with " + eng::log::cut(result));
  }
  AddUserAndSetRateList(usersScore);
}

// Works on a copy, so the player never enters usersScore. Otherwise each showing would add one
// more row for the player, with an outdated count.
void RushRating::AddUserAndSetRateList(const std::vector<RatePare>& scores) {
  std::vector<RatePare> list = scores;
  const SocialNetworking* sn = SocialNetworking::instance();
  FacebookFriendData own(sn && sn->aka ? *sn->aka : std::string(), sn ? sn->social : std::string(), kOwnLevel,
                         sn ? sn->photoLink : std::string(), sn ? sn->uId : std::string());
  list.emplace_back(OwnCount(sidRate), std::move(own));
  // The player was appended last and the sort is stable, so friends with an equal count stay
  // ahead: friends at 7 and 5 and a player at 5 put the player in place 3.
  std::stable_sort(list.begin(), list.end(), CompRating<RatePare>());
  SetRateList(list);
}

// Expects a list already sorted, since places are simply counted from 1; equal rates still get
// different places.
void RushRating::SetRateList(const std::vector<RatePare>& list) {
  ClearRows();
  const SocialNetworking* sn = SocialNetworking::instance();
  int place = 0;
  for (const RatePare& entry : list) {
    ++place;
    if (!rateItem || !grid) break;
    // The zero in front of one-digit places keeps name order equal to place order: plain "Row10"
    // would come before "Row2", while "Row02" comes before it.
    eng::GameObject* go = eng::Instantiate(rateItem, grid);
    // Named by place: the grid lays its rows out in name order.
    go->setName("Row" + std::string(place < 10 ? "0" : "") + std::to_string(place));
    go->SetActive(true);
    if (RushRateItem* row = go->GetComponent<RushRateItem>()) {
      row->SetTexts(entry.fBData.aka, std::to_string(entry.rate), std::to_string(place), sidRate);
      rows.emplace_back(row);
    }
    // The player's own row is recognised by user id, and its place is repeated in the separate
    // line for the player.
    if (sn && entry.fBData.uid == sn->uId) SetLabel(userPosition, std::to_string(place));
  }
  // The grid is laid out before the scroll view is reset, so that the reset works on the new rows.
  if (eng::ui::Grid* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
  if (eng::ui::ScrollView* scroll = grid ? grid->GetComponentInParent<eng::ui::ScrollView>() : nullptr)
    scroll->ResetPosition();
}

void RushRating::SetLocales() {
  SetLabel(title, Text(kTitle));
  SetLabel(number, Text(kNumber));
  SetLabel(players, Text(kPlayers));
  SetLabel(points, Text(kPoints));
  SetLabel(you, Text(kYou));
  const SocialNetworking* sn = SocialNetworking::instance();
  SetLabel(userName, sn && sn->aka ? *sn->aka : std::string());
  SetLabel(userPoints, std::to_string(OwnCount(sidRate)));
}

// Rows are held by handle, so one already destroyed elsewhere yields null and is skipped.
void RushRating::ClearRows() {
  for (const auto& row : rows)
    if (RushRateItem* r = row.get()) {
      // Out of the grid's layout at once; the object goes at the end of the frame.
      r->gameObject()->SetActive(false);
      eng::Destroy(r->gameObject());
    }
  rows.clear();
}

// Both callbacks capture this, so they must be removed before the component goes; an event raised
// later would call into a dead object. Zeroed tokens make a second call harmless.
void RushRating::StopListening() {
  if (SocialFriendsManager* friends = SocialFriendsManager::instance(); friends && friendsToken_)
    friends->OnNeighborsLoaded.Remove(friendsToken_);
  friendsToken_ = 0;
  if (Window* w = loginWindow_.get(); w && loginToken_) w->CloseWindowEvent.Remove(loginToken_);
  loginToken_ = 0;
  loginWindow_ = {};
}

// usersScore is left alone, which lets the next showing rebuild its rows without asking the
// server.
void RushRating::OnDisable() { ClearRows(); }

void RushRating::OnDestroy() {
  ClearRows();
  StopListening();
}

}  // namespace sky
