#pragma once
// The scene's network manager: the two game server addresses the transport sends to, the quick
// connectivity check run before requests, and the page fetch two social features wait for.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class RequestFields;

class NetworkManager : public eng::Component {
  SKY_COMPONENT(NetworkManager)

 public:
  std::string url;        // every request but the statistics upload
  std::string urlStat;    // the statistics upload
  std::string crcString;  // signing text of the older post; the settings' salt when empty
  bool internetConnected = false;
  std::string urlCheck;  // not read

  // The loaded scene's manager, found on first use and again after its scene is gone.
  static NetworkManager* instance();

  void Awake() override;
  // Both addresses from the settings (one game server serves both).
  void SetURL();

  // Resolves the settings' quick-check host on the calling thread, within the settings' time-out.
  static bool checkInternetQuick();
  // Tests stand in for the resolver ("no network"); an empty function restores it.
  static void SetQuickCheckOverride(std::function<bool()> check);

  // Fetches the settings' public page (short time-out) and sets internetConnected. Callers
  // co_await it and then read IsInternetConnected().
  eng::Routine CheckInternet();
  bool IsInternetConnected() const { return internetConnected; }

  // The older signed post ("data", "crc", "pid" signed with the server clock); nothing calls it.
  // The HTTP request id, 0 when it was not accepted.
  std::uint64_t POST(const RequestFields& post, bool staturl);
  std::string Md5Sum(std::string_view text) const;
  static std::string GetMd5Hash(std::string_view input);
  const std::string& crcStringProp() const { return crcString; }
  void ParseAnswer(std::string_view) {}
};

}  // namespace sky
