#pragma once
// What the game server knows of the farm contest, as this scene last heard it: the player's points
// and place per category, the leaderboard pages fetched, and the end-of-contest rewards. It sends
// four of the contest's requests (controller "rating"), reads their replies inside a guard (a reply
// that cannot be read keeps what was stored before it) and tells the manager when a statistics
// request starts and when its reply has been handled, whatever became of it.
#include <boost/json/value.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/web_request_post.h"
#include "engine/event.h"
#include "engine/object.h"

namespace sky {

class SocialNetworking;

class FarmContestStatistic : public std::enable_shared_from_this<FarmContestStatistic> {
 public:
  static constexpr int kPageRows = 20;

  struct FarmContestStatisticPlayerInfo {
    std::string ID;  // device id ":" social id
    std::string playerName;
    int playerPlace = -1;  // from 0 in a leaderboard row
    int playerPoints = 0;
    bool operator==(const FarmContestStatisticPlayerInfo&) const = default;
  };
  using Page = std::vector<FarmContestStatisticPlayerInfo>;

  std::map<int, int> playerPoints;
  // "getplayerinfo" answers read per category: a count, so that what came after a moment is known.
  std::map<int, int> playerInfoAnswers;
  std::map<int, int> playerPlace;
  std::map<int, std::map<int, Page>> topPlayers;
  // Category index to item to count; none until the first "getreward" reply of the scene.
  std::optional<std::map<int, std::map<int, int>>> rewards;
  std::function<void()> finalRewardCallBackMethod;
  eng::Event<> OnStatisticUpdate;
  eng::Event<> OnEndStatisticUpdate;
  std::string UID;
  std::optional<std::string> FK;
  // The fields of the last request sent, as the server got them.
  RequestFields lastRequest;

  // Subscribed to the social network's profile event; shared so that a reply arriving after the
  // scene has gone finds nothing to write to.
  static std::shared_ptr<FarmContestStatistic> Create();
  ~FarmContestStatistic();

  // The common head of every contest request, in the order the checksum covers.
  RequestFields Head(std::string_view act, int rateID, const std::string& mID) const;

  void PlayerInfoWebRequest(int rateID, int categoryID);
  void GetTopPlayersWebRequest(int rateID, int categoryID, int pageID);
  void CheckRewardGet(int rateID, std::function<void()> callBackMethod);
  void GetRewardWebRequest(int rateID);

  int GetPlayerPoints(int Category) const;
  int GetPlayerPlace(int Category) const;
  const Page* GetTopPlayers(int category, int page) const;

  void GetFk();

  // The reply handlers, given the reply text (or the transport's "Error").
  void WebRequestPost_RequestCompletePlayerInfo(const std::string& reply);
  void WebRequestPost_RequestCompleteGetTopPlayers(const std::string& reply);
  void WebRequestPost_CherRewardGet(const std::string& reply);
  void WebRequestPost_RequestCompleteGetReward(const std::string& reply);

  // The readers of a reply: its "data" (the text must be a JSON object holding one), a member, a
  // whole number (a JSON number or its decimal text). Each throws std::runtime_error on a failure.
  static boost::json::value ReplyData(const std::string& reply);
  static const boost::json::value& ReplyMember(const boost::json::value& v, std::string_view key);
  static int ReplyInt(const boost::json::value& v);

  // Sends FIELDS on the main route; ON_REPLY gets the reply text on the main thread, unless the
  // object is gone by then.
  void Send(RequestFields fields, std::function<void(FarmContestStatistic&, const std::string&)> onReply);

 private:
  FarmContestStatistic() = default;
  eng::EventToken fbToken_ = 0;
  eng::Handle<SocialNetworking> social_;
};

}  // namespace sky
