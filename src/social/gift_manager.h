#pragma once
// GiftManager keeps the free gifts other players have sent to the player (read from the server's
// copy of the profile, "gifts"), sends free gifts to friends ("gift"/"broadcast"), takes the
// received ones ("gift"/"grab") and passes both answers on whole through OnSend and OnGrab. Once
// per scene, when the friends who play are known, it decides whether the viral gift flow opens:
// never before the midnight stored under "viralGiftMidnight", and every third opening invites.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "save/ordered_dict.h"

namespace sky {

class SocialNetworking;

// Sender's user id -> Unix time of that sender's latest gift, in the order first read.
using GiftTable = OrderedDict<std::int64_t>;

// Reads the gifts of a server copy into GIFTS: "gifts" walked in document order up to its last key
// "limit", a sender keeping the greater time. False (ERROR says why) for a malformed gift: the
// senders read before it stay. A copy without "gifts" adds nothing.
bool ReadGifts(const boost::json::value& serverCopy, GiftTable& gifts, std::string* error = nullptr);

class GiftManager : public eng::Component {
  SKY_COMPONENT(GiftManager)

 public:
  struct TwoTimes {
    std::int64_t timeGet = 0;   // after it, a send from the give page opens the get page again
    std::int64_t timeGive = 0;  // kept, used by nothing
  };
  using giftAction = eng::Event<const std::string&>;

  // The item named in every sent gift (energy).
  static constexpr const char* VIRAL_GIFT = "2";
  static constexpr const char* kOpenNumberKey = "openNumber";
  static constexpr const char* kViralGiftMidnightKey = "viralGiftMidnight";
  static constexpr const char* kGiftTimesKey = "giftTimes";
  static constexpr double kGivePageDelay = 5;
  static constexpr double kGetPageDelay = 5;
  static constexpr double kTutorialStep = 5;
  static constexpr double kViralDelay = 15;
  static constexpr double kWindowStep = 0.5;
  // The opening of a cycle of three that invites instead of gifting.
  static constexpr int kInvitationDay = 3;
  static constexpr float kIconScale = 1.2f;
  static constexpr float kIconFirstWait = 1.5f;

  static GiftManager* instance();

  GiftTable gifts;
  TwoTimes loadedGiftTimes;
  // The reward icon's template (a scene object); a plain icon without one.
  eng::GameObject* buyedItem = nullptr;

  // The server's answers, whole ("ERROR" after a failure).
  static giftAction& OnSend();
  static giftAction& OnGrab();

  // The gifts of the server copy, read into `gifts`; a copy without "gifts" gives an empty table.
  // None (logged) when a gift is malformed: the caller's step does not go on.
  std::optional<GiftTable> LoadGifts();
  void SendGifts(const std::vector<std::string>& friendsId) { SendGiftsWebRequest(friendsId); }
  void SendGiftsWebRequest(const std::vector<std::string>& friendsId);
  void GrabGifts() { GrabGiftsWebRequest(); }
  void GrabGiftsWebRequest();
  std::int64_t GetLastGiftTime() const;
  // After a send from the give page: the get page 5 s later when due and gifts are held.
  void Grab();
  // Item id -> count into the stock, each with a flying icon; nothing calls it.
  void CollectGifts(const std::map<int, int>& table);
  const TwoTimes& GetGiftsTime() const { return loadedGiftTimes; }
  // Handler of SocialNetworking.finishedReadAppFriend: the viral flow is tried once per scene.
  void OpenViralWindow(SocialNetworking* sender);
  void CheckOpenDay(int day);

  // The fields of the last request built.
  std::vector<std::pair<std::string, std::string>> lastRequest;

  eng::Routine WaitToOpen();
  eng::Routine WaitToOpenGrab();
  eng::Routine TryOpenViralWindow();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowGivePage();
  void ReadGiftTimes();

  eng::EventToken appFriendToken_ = 0;
  eng::EventToken readBackToken_ = 0;
  eng::Handle<eng::Component> network_;  // holds appFriendToken_
};

}  // namespace sky
