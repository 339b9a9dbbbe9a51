#pragma once
// SocialNetworking keeps the player's profile on the game server in step with the local state and
// holds who the player is there ("uID", the device's id) and on the social network ("fk").
//
// At the first frame of every island scene it pushes the whole profile ("sync"/"push") and, once
// that push has finished either way, reads the server's copy back ("sync"/"pop"); the periodic save
// pushes again outside a friend's island. Smaller pushes: one unit's record, the stock, and the
// quests while the tutorial runs. After a social profile has been read it asks which saves are
// linked to the account ("user"/"link") and hands the answer to the save choice. It also answers
// for the games service (signed in or not, sign-out).
//
// Requests carry no callback: a routine of this component looks at the result every
// WebRequestPost::WAIT seconds and then runs the answer step. Nothing is repeated; a failed
// request ends its step.
#include <boost/json/fwd.hpp>

#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/web_request_post.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "social/facebook_friend_data.h"

namespace sky {

class SocialNetworking : public eng::Component {
  SKY_COMPONENT(SocialNetworking)

 public:
  // Named arguments of any kind, as the visit and stock requests pass them on.
  using NamedArgs = std::map<std::string, std::any, std::less<>>;
  using NextRequest = std::function<void(const NamedArgs&)>;

  // Keys of the key-value store.
  static constexpr const char* kCreateTimeKey = "createtime";
  static constexpr const char* kVipKey = "vip";
  static constexpr const char* kAllFriendsCountKey = "AllFriendsCount";
  static constexpr const char* kZeroPriceCountKey = "zeroPriceCount";
  static constexpr const char* kNeedConnectGameServicesKey = "needConnectGameServices";
  static constexpr const char* kNeedConnectFBKey = "needConnectFB";
  static constexpr const char* kNeedSyncSaveKey = "needSyncSave";
  // 1 once the first social login of this device has been announced (OnFirstFBConnect).
  static constexpr const char* kFirstFBConnectKey = "firstFBConnectDone";
  // The player's picture behind the social network's picture address and the player's id.
  static constexpr const char* kUserPictureQuery = "/picture?width=75&height=75";
  // "needConnectGameServices" of a player for whom the games service is off.
  static constexpr int kGameServicesOff = 3;

  // The scene's component, or null when the scene has none.
  static SocialNetworking* instance();

  // The store pages of the two platforms (settings). PLAY_MARKET is the link of the social posts.
  static std::string PLAY_MARKET();
  static std::string APP_STORE();

  SocialNetworking();
  ~SocialNetworking() override;

  RequestFields request;  // the fields of the last request built
  // Nothing fills them (the invitations look a found player up).
  FriendTable neighbors, requestFriends, inviteFriends;
  // The parsed social profile and its text.
  boost::json::value& userData();
  std::string name;  // first and last name
  std::string userInfo;
  std::string uId;                        // the device's id: the player on the game server
  std::optional<std::string> platformId;  // the social-network id; unset until a profile is read
  int year = 0;                           // age in whole years; 0 without a birthday
  std::optional<std::string> sex;
  std::string social;  // nothing sets it
  std::string email;
  std::string photoLink;  // as the server keeps it (Base64), from every read-back
  std::optional<std::string> aka;
  // The display name; an empty or missing one becomes "user" and is kept.
  const std::string& GetAka();
  std::string pushJson;  // the "data" text of the last push built
  bool isConnected = false;
  bool tryingConnect = false;
  FacebookFriendData searchedData;
  std::string SendTutorialQuestsPushStr;
  std::map<int, int> sidAndcountGift;

  // Raised once per device, after the first social login's profile has been read.
  static eng::Event<>& OnFirstFBConnect();
  // Raised by every read-back of the own profile once UserController.serverUserJsonFile holds it:
  // what the server did meanwhile (exchanges whose answer never came) can be read there.
  static eng::Event<>& OnReadBack();
  // Read-backs heard in this run.
  int readBacks = 0;
  // Raised each time a social profile has been read.
  eng::Event<> OnFBConnect;
  eng::Event<SocialNetworking*> finishedReadNeighbors;  // nothing raises it
  eng::Event<SocialNetworking*> finishedReadAppFriend;  // the friends who play are known
  eng::Event<SocialNetworking*> countOfFreebieChanged;  // raised when the friends list has loaded

  // ---- Profile sync ----
  void SyncUserData();
  // The full push (nothing while the save choice window works); H is not read.
  void SyncUserDataWebRequest(const NamedArgs* h = nullptr);
  // SyncUserData unless a friend's island is shown.
  void StartPushUserDataToServer();
  void StartSync() { StartPushUserDataToServer(); }
  void LoadUserSaveFromServerWebRequest();
  // One unit's record; nothing when the quick network check fails or the unit has no record.
  void SyncUnit(const std::string& unitId);
  void SyncUnitTest() { SyncUnit("1057"); }
  // The stock push; N runs with HASH once it has finished either way.
  void UpdateStockWebRequest(NextRequest n, NamedArgs hash);
  // The quests while the tutorial runs, unless the server copy is linked to a social account.
  void SendTutorialQuestsWebRequest();
  // The save-link check, with the wait window; H is not read.
  void GetSyncInfoFromServerWebRequest(const NamedArgs* h = nullptr);
  // The answer steps: the read-back, the tutorial key check and the save-link check.
  void ReadBackAnswer(const std::string& answer);
  void TutorialKeyAnswer(const std::string& answer);
  void SyncInfoAnswer(const std::string& answer);
  // The operator gift of the last read-back ("user"."adminGift"): granted once the tutorial is
  // over, saved, then shown when no window is open. Every read-back that carries one grants it.
  void CheckForAdminGift();

  // ---- Friends' worlds and search ----
  static constexpr const char* kBuiltInFriend = "1";
  static constexpr const char* kBuiltInFriendSave = "FriendsWorlds/Zozuda";
  static constexpr const char* kBuiltInFriendScene = "ZozudaIsland";
  // A visit: H holds "friendId" (the friend key), "worldId" (the scene of the friend's island)
  // and, optionally, "friendUId" (the friend's server id). The built-in friend "1" is not asked for.
  void LoadFriendDataWebRequest(const NamedArgs& h);
  // The answer step of a visit; no ANSWER for the built-in friend.
  void FriendDataAnswer(const NamedArgs& h, const std::optional<std::string>& answer);
  // Asks for the player FRIENDID; the answer goes to the invites window.
  void SearchWebRequest(const std::string& friendId);
  // A visit to the home island of the settings' probe friend; nothing calls it.
  void TestVisit();  // (not "TEST": the test framework owns that name)

  // ---- The push record ----
  // The "data" text of the full push: its seven members in order.
  std::string BuildPushRecord();
  // The user record, members in the record's order with their conditions (it stores "createtime"
  // the first time).
  boost::json::object PushUserData();
  boost::json::value PushUserWorld(const boost::json::storage_ptr& sp);
  boost::json::array PushFriendsList() const;
  boost::json::object PushFriendsData() const;
  // Quest id to {"finished", "1", "2", ...} from the stored quest records.
  boost::json::object PushUserQuests() const;
  boost::json::object PushUserStock() const;
  // {"worlds": {scene: {"units": {id: record}}}}; none when the unit has no record.
  std::optional<boost::json::object> PushUnitData(const std::string& unitId) const;
  boost::json::value PushUserAchivements() const;
  boost::json::object PushShopData() const;

  bool CheckConnection() const { return isConnected; }
  const std::string& GetUserPhotoLink() const { return photoLink; }
  // The player's picture on the social network: the picture address, the id and the query.
  std::string UserPictureLink() const;
  // The picture address followed by ID (percent-encoded, so that it stays one path step) and QUERY.
  static std::string PictureLink(std::string_view id, std::string_view query);

  static std::string EncodingPhotoLink(std::string_view link);
  // The text of a Base64 link; "" for an empty link. A text that is not Base64 comes back as it is.
  static std::string DecodingPhotoLink(std::string_view link);
  // Whether the text decodes as Base64 and its length without blanks is a multiple of 4.
  static bool IsBase64Encoded(std::string_view str);

  // ---- Social login (the back end fills the profile) ----
  bool IsLoggedToFB() const;
  void DisconnectFB();
  // Raises OnFBConnect when it has listeners.
  void FBConnectKostyl();
  // OnFirstFBConnect, unless this device announced a first login before.
  void FirstFBConnect();
  // The social profile answer INFO: parsed into userData, its members into the player's identity.
  // False (logged, nothing taken) when it is not a JSON object.
  bool ParseUserData(const std::string& info);
  // Age in whole years by the birthday "MM/DD/YYYY": CURRENTYEAR minus the last part above 1000;
  // 0 without one. Parts that are no number are skipped.
  static int ParseUserAge(std::string_view birthday, int currentYear);
  static int ParseUserAge(std::string_view birthday);  // by the local clock
  // The picture answer; nothing shows it.
  void CallbackTexture(const std::string& pictureAddress) { userTexture = pictureAddress; }
  std::string userTexture;
  // The three profile answers of a login, counted; nothing calls these.
  void InitFbCallbacksVariables() { fbCallbacks_ = {false, false, false}; }
  void CheckCallbackText(int id);
  void TryStartSyncWithServer();
  bool IsFBAllCallbackFinished() const;
  // Asks the friends of the graph object of the settings and logs the answer; nothing calls it.
  void tegzdfg();
  static bool checkInternetQuick();
  // The loader starts the service before an island scene when the player stays logged in.
  static void Init(std::function<void()> done);
  void OnHideGame(bool isGameShown);

  // ---- Games service ----
  bool CheckNeedConectionToGameServices() const;
  bool CheckConectionToGameServices() const;
  bool CheckConectionToGooglePlay() const;
  bool ConnectToGameServices();
  // Never reaches the service: a player is signed in only when the service says so by itself.
  bool ConnectToGooglePlay();
  void DisconnectFromGameServices() { DisconnectFromGooglePlay(); }
  void DisconnectFromGooglePlay();

  void Start() override;

 private:
  // Sends FIELDS and, once finished, runs THEN with the answer text.
  void Send(RequestFields fields, std::function<void(const std::string&)> then, const char* routine);

  // Each read-back's gift is paid by a routine of its own, from its own copy: a later read-back
  // replaces sidAndcountGift while an earlier routine still waits for the tutorial.
  eng::Routine AddAdminGiftCoro(std::map<int, int> gift);
  eng::Routine OpenAdminWindowCoro(std::map<int, int> gift);

  std::unique_ptr<boost::json::value> userData_;
  std::array<bool, 3> fbCallbacks_{};
  // The holder of a games-service sign-in result; nothing fills it.
  std::shared_ptr<std::optional<bool>> signInResult_;
};

// Registers the friends code's scene components for scenes and templates. Harmless twice.
void RegisterSocialComponents();

}  // namespace sky
