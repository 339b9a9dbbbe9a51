#pragma once
// Where the game talks to and how it signs its requests. Read from a JSON settings file at start,
// overridable on the command line ("--settings FILE", "--set key=value") and in tests.
// The signing salt is never written into a request body or a log line.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

struct GameSettings {
  // Every address points at the local game server unless a settings file says otherwise.
  std::string serverUrl = "http://127.0.0.1:7780/";
  std::string statisticsUrl = "http://127.0.0.1:7780/";
  std::string signingSalt;  // the shared default (engine/net/defaults.h) unless set
  std::string quickCheckHost = "localhost";
  std::string publicPageUrl = "http://127.0.0.1:7780/";
  std::string bundleServerUrl = "http://127.0.0.1:7780/resources/AssetBundles/Android/Ravive42/";
  std::string storePageUrl = "https://play.google.com/store/apps/details?id=com.skyislands.game";
  // The store page of the other platform.
  std::string appStorePageUrl = "https://apps.apple.com/app/sky-islands/id1000000000";
  // The social network's public picture address (ends in "/"): a player's picture is this, the
  // player's id and "/picture?...". The local server stands in for the network.
  std::string socialPictureUrl = "http://127.0.0.1:7780/graph/";
  // The social network's profile pages (ends in "/"): a person's page is this and the person's key.
  std::string socialProfileUrl = "http://127.0.0.1:7780/profile/";
  // The game's own web server, where the built-in friend's avatar lives.
  std::string webServerUrl = "http://127.0.0.1:7780/";
  // The pages the settings panel links to: the game's community page, the developer's page and
  // the privacy policy. Only http and https addresses are taken.
  std::string communityPageUrl = "http://127.0.0.1:7780/community";
  std::string developerPageUrl = "http://127.0.0.1:7780/developer";
  std::string privacyPolicyUrl = "http://127.0.0.1:7780/privacy";
  // The graph object whose friends a developer probe asks for.
  std::string socialProbeObject = "me";
  // The friends of the local social-network stand-in, by social id, for local play (none by default).
  std::vector<std::string> localSocialFriends;
  // The friend key whose home island the developers' visit probe loads ("1": the built-in friend).
  std::string testVisitFriendId = "1";
  // The rewarded-video service's id of this game (digits); local play uses this default.
  std::string adsGameId = "1537390";
  // Seconds of play between the timed login and rate prompts (a shorter wait lets a play-through
  // meet them).
  int loginPromptSeconds = 300;
  int ratePromptSeconds = 600;
  std::chrono::milliseconds quickCheckTimeout{2000};
  std::chrono::milliseconds pageFetchTimeout{5000};
  // A transfer that moves no byte for this long fails like a network failure.
  std::chrono::milliseconds stallLimit{60000};

  GameSettings();

  // The settings in force. Main thread.
  static const GameSettings& Get();
  // Replaces them whole (tests); nothing is checked.
  static void Set(GameSettings settings);
  static void ResetToDefaults();

  // Lays a JSON object over the current settings. Unknown keys and bad values are logged and
  // skipped, so one bad line never loses the rest. False when the text is not a JSON object.
  static bool LoadText(std::string_view json, std::string_view what);
  static bool LoadFile(const std::string& path);
  // One key of the file format; false (logged) for an unknown key or a value that fails its check.
  static bool Override(std::string_view key, std::string_view value);
  // One "key=value" of "--set"; false (logged with the key only, never the value) when refused.
  static bool ApplySet(std::string_view keyValue);
  // "--settings FILE" (or $SKY_SETTINGS when not given), then every "--set key=value" in order.
  // Other arguments are left for the program's own parser. False when anything given was refused.
  static bool ApplyCommandLine(int argc, const char* const* argv);
  // An http:// or https:// address with a host.
  static bool IsWebAddress(std::string_view url);
  // The keys a file and "--set" accept.
  static std::vector<std::string> Keys();
};

}  // namespace sky
