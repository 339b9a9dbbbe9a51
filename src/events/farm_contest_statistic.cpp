/*
 * Turns contest requests into server messages and their replies into per-category maps. Each
 * request starts from the common head and goes through one sender, which holds the object weakly;
 * the reply handler parses inside a guard and stores what it could read. Categories count from 1
 * in replies and from 0 in the maps. The player info, leaderboard and reward requests raise the
 * start event before sending and the end event after handling, even on an unreadable reply, so
 * listeners can pair them. The question whether the reward can be taken raises neither and answers
 * through a stored callback.
 */
#include "events/farm_contest_statistic.h"

#include <boost/json.hpp>

#include <stdexcept>

#include "engine/json.h"
#include "engine/log.h"
#include "events/farm_contest_data.h"
#include "social/social_networking.h"

namespace sky {
namespace json = boost::json;

int FarmContestStatistic::ReplyInt(const json::value& v) {
  const auto n = FarmContestDataAsset::WholeNumber(v);
  if (!n) throw std::runtime_error("not a whole number: " + eng::json::serialize(v));
  return *n;
}

// A value that is not an object and an object without the key fail alike. The result refers into
// V, so V must outlive it.
const json::value& FarmContestStatistic::ReplyMember(const json::value& v, std::string_view key) {
  const json::object* o = v.if_object();
  const json::value* m = o ? o->if_contains(key) : nullptr;
  if (!m) throw std::runtime_error("no \"" + std::string(key) + "\"");
  return *m;
}

namespace {

const json::object& ReplyObject(const json::value& v) {
  if (!v.is_object()) throw std::runtime_error("not an object");
  return v.get_object();
}

}  // namespace

json::value FarmContestStatistic::ReplyData(const std::string& reply) {
  auto doc = eng::json::parse(reply);
  if (!doc) throw std::runtime_error("not JSON");
  // Returned by value: the member lives inside the local document, and a reference to it would
  // dangle.
  return ReplyMember(*doc, "data");
}

namespace {

// Runs READ inside the guard every reply handler needs: a failure is logged and swallowed.
template <class F>
void Guarded(const char* act, F&& read) {
  try {
    read();
  } catch (const std::exception& e) {
    eng::log::warning(std::string("FarmContestStatistic: the \"") + act + "\" reply cannot be read (" + e.what() + ")");
  }
}

SocialNetworking* Social() { return SocialNetworking::instance(); }

}  // namespace

std::shared_ptr<FarmContestStatistic> FarmContestStatistic::Create() {
  // The constructor is private, so make_shared cannot reach it. A shared owner is required:
  // without one the weak pointer taken in Send would be empty and every reply would be dropped.
  std::shared_ptr<FarmContestStatistic> s(new FarmContestStatistic());
  if (SocialNetworking* social = Social()) {
    s->UID = social->uId;
    // A profile read before the contest started in this scene counts too: the end would wait for
    // one that never comes.
    if (social->platformId && !social->platformId->empty()) s->FK = social->platformId;
    s->social_ = social;
    // Held weakly because a shared pointer kept in the event would keep this object alive, and the
    // destructor that unsubscribes would never run.
    std::weak_ptr<FarmContestStatistic> weak = s;
    s->fbToken_ = social->OnFBConnect.Add({s.get(), "GetFk"}, [weak] {
      if (auto self = weak.lock()) self->GetFk();
    });
  }
  return s;
}

FarmContestStatistic::~FarmContestStatistic() {
  if (SocialNetworking* social = social_.get(); social && fbToken_) social->OnFBConnect.Remove(fbToken_);
}

void FarmContestStatistic::GetFk() {
  if (SocialNetworking* social = Social()) FK = social->platformId;
}

RequestFields FarmContestStatistic::Head(std::string_view act, int rateID, const std::string& mID) const {
  RequestFields f;
  f.Add("ctr", "rating");
  f.Add("act", std::string(act));
  f.Add("uID", UID);
  // The transport carries text only: no id yet goes out empty.
  f.Add("fk", FK.value_or(""));
  f.Add("rID", std::to_string(rateID));
  f.Add("mID", mID);
  return f;
}

void FarmContestStatistic::Send(RequestFields fields,
                                std::function<void(FarmContestStatistic&, const std::string&)> onReply) {
  // Recorded before sending, so it shows the latest request even when no reply arrives.
  lastRequest = fields;
  std::weak_ptr<FarmContestStatistic> weak = weak_from_this();
  WebRequestPost::StartSocketWebRequest(
      fields, WebRequestPost::RouteType::NULL_,
      WebRequestPost::OnResult([weak, onReply = std::move(onReply)](const WebRequestPost::WebRequestCallBackResult& r) {
        if (auto self = weak.lock()) onReply(*self, r.ResultString);
      }));
}

void FarmContestStatistic::PlayerInfoWebRequest(int rateID, int categoryID) {
  // Raised before sending, so the start precedes the end event that the reply handler raises.
  OnStatisticUpdate();
  Send(Head("getplayerinfo", rateID, std::to_string(categoryID)),
       [](FarmContestStatistic& s, const std::string& reply) { s.WebRequestPost_RequestCompletePlayerInfo(reply); });
}

void FarmContestStatistic::GetTopPlayersWebRequest(int rateID, int categoryID, int pageID) {
  OnStatisticUpdate();
  RequestFields f = Head("topplayers", rateID, std::to_string(categoryID));
  f.Add("page", std::to_string(pageID));
  Send(std::move(f),
       [](FarmContestStatistic& s, const std::string& reply) { s.WebRequestPost_RequestCompleteGetTopPlayers(reply); });
}

void FarmContestStatistic::CheckRewardGet(int rateID, std::function<void()> callBackMethod) {
  // There is one slot: a second call before the first reply replaces the callback for both.
  finalRewardCallBackMethod = std::move(callBackMethod);
  Send(Head("cantakereward", rateID, "1"),
       [](FarmContestStatistic& s, const std::string& reply) { s.WebRequestPost_CherRewardGet(reply); });
}

void FarmContestStatistic::GetRewardWebRequest(int rateID) {
  OnStatisticUpdate();
  Send(Head("getreward", rateID, "1"),
       [](FarmContestStatistic& s, const std::string& reply) { s.WebRequestPost_RequestCompleteGetReward(reply); });
}

// 0 stands both for no points and for a category not heard of yet; playerInfoAnswers tells them
// apart.
int FarmContestStatistic::GetPlayerPoints(int Category) const {
  const auto it = playerPoints.find(Category);
  return it == playerPoints.end() ? 0 : it->second;
}

int FarmContestStatistic::GetPlayerPlace(int Category) const {
  const auto it = playerPlace.find(Category);
  return it == playerPlace.end() ? -1 : it->second;
}

// PAGE counts from 0 here, as the reply handler stores it. The pointer refers into the map, and a
// later reply for the same page replaces the rows behind it.
const FarmContestStatistic::Page* FarmContestStatistic::GetTopPlayers(int category, int page) const {
  const auto c = topPlayers.find(category);
  if (c == topPlayers.end()) return nullptr;
  const auto p = c->second.find(page);
  return p == c->second.end() ? nullptr : &p->second;
}

void FarmContestStatistic::WebRequestPost_RequestCompletePlayerInfo(const std::string& reply) {
  Guarded("getplayerinfo", [&] {
    const json::value data = ReplyData(reply);
    const int place = ReplyInt(ReplyMember(data, "place"));
    const int category = ReplyInt(ReplyMember(data, "mID")) - 1;
    const int points = ReplyInt(ReplyMember(ReplyMember(data, "info"), "points"));
    // All three numbers are read before this first write, so a bad reply leaves the category as it
    // was. Without points there is no place: place 7 with 0 points is stored as -1.
    playerPlace[category] = points < 1 ? -1 : place;
    playerPoints[category] = points;
    ++playerInfoAnswers[category];
  });
  OnEndStatisticUpdate();
}

void FarmContestStatistic::WebRequestPost_RequestCompleteGetTopPlayers(const std::string& reply) {
  Guarded("topplayers", [&] {
    const json::value data = ReplyData(reply);
    const int category = ReplyInt(ReplyMember(data, "mID")) - 1;
    const int page = ReplyInt(ReplyMember(data, "page"));
    // Places follow from the position in the reply, since rows carry none: page 2 starts at (2 -
    // 1) * 20 = 20 and is stored under index 1. This relies on the JSON object keeping the order
    // of the text.
    int k = (page - 1) * kPageRows;
    Page rows;
    for (const auto& [name, row] : ReplyObject(ReplyMember(data, "result"))) {
      FarmContestStatisticPlayerInfo info;
      info.ID = eng::json::asString(ReplyMember(row, "id"));
      info.playerName = eng::json::asString(ReplyMember(row, "name"));
      info.playerPoints = ReplyInt(ReplyMember(ReplyMember(row, "data"), "points"));
      info.playerPlace = k++;
      rows.push_back(std::move(info));
    }
    // An empty result keeps the rows fetched earlier for that page.
    if (!rows.empty()) topPlayers[category][page - 1] = std::move(rows);
  });
  OnEndStatisticUpdate();
}

void FarmContestStatistic::WebRequestPost_CherRewardGet(const std::string& reply) {
  bool allowed = false;
  Guarded("cantakereward", [&] {
    const json::value data = ReplyData(reply);  // held: the member below points into it
    const json::value& result = ReplyMember(data, "result");
    // Only what reads "True" counts: a JSON true, or that very text.
    allowed = (result.is_bool() && result.get_bool()) || (result.is_string() && result.get_string() == "True");
  });
  // Runs outside the guard, so an exception from the callback is not taken for an unreadable
  // reply. A failed read leaves the flag false and nothing is called.
  if (allowed && finalRewardCallBackMethod) finalRewardCallBackMethod();
}

void FarmContestStatistic::WebRequestPost_RequestCompleteGetReward(const std::string& reply) {
  // Set before parsing, so even an unreadable reply leaves an empty map instead of none, and
  // rewards of an earlier reply are dropped.
  rewards.emplace();
  Guarded("getreward", [&] {
    const json::value data = ReplyData(reply);
    for (const auto& [name, entry] : ReplyObject(ReplyMember(data, "result"))) {
      // The keys are numbers as text: under "2", a reward of {"15": 3} becomes rewards[1][15] = 3.
      // Entries are stored as they are read, so those before a bad one remain.
      const int category = ReplyInt(json::value(name)) - 1;
      const int place = ReplyInt(ReplyMember(entry, "place"));
      for (const auto& [sid, count] : ReplyObject(ReplyMember(entry, "reward")))
        (*rewards)[category][ReplyInt(json::value(sid))] = ReplyInt(count);
      // Reached also when the reward object is empty: the category then has a place but no entry
      // in the rewards.
      playerPlace[category] = place;
    }
  });
  OnEndStatisticUpdate();
}

}  // namespace sky
