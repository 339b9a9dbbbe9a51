#pragma once
// The offer configuration changes the game server keeps ("user"/"actions"): cached in the
// key-value store like the configuration changes, and laid over the configuration document each
// time the offers set up in a scene.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <string>

#include "engine/templates.h"

namespace sky {

// A scene component kept for the offer bundles' scene objects; it has no behaviour.
class ActionsBundlesLoader : public eng::Component {
  SKY_COMPONENT(ActionsBundlesLoader)
};

class ActionsFromServer {
 public:
  // Loads the cache (emptied first when the application version changed) and asks for the changes
  // since the later of LASTUPDATETIME and the time of the last merged answer. Does nothing once the
  // answer of this run has been handled.
  static void TryLoadActions(std::int64_t lastUpdateTime, const std::string& updateID);
  static bool IsReady();
  // Lays the cached offers over the configuration document, their language keys translated into
  // the current language. The cache itself stays untranslated, so a later change of language
  // translates from the keys again.
  static void GetActualActions(boost::json::value& actionJson);

  // The steps, public for the tests.
  static void GetActionsFromServer(std::int64_t lastUpdateTime, const std::string& updateID);
  static void WebRequestPost_RequestActions(const std::string& answer);
  // Merges and stores; false (logged, cache untouched) when the changes are malformed.
  static bool WriteActions(const boost::json::value& json);
  static const boost::json::value* Cache();
  static void Reset();
};

}  // namespace sky
