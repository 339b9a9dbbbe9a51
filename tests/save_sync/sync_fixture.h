#pragma once
// An island scene with what taking over a save talks to: App, the UI root and the window registry,
// the save choice manager, a fresh in-memory store, and a home island "81" to land on.
#include <boost/json/value.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "engine/store.h"
#include "support/engine_fixture.h"

namespace sky {
class SyncManager;
class WindowManager;
}  // namespace sky

namespace sky::test {

// A save as "sync"/"pop" hands it back (the members under "data" -> "json").
boost::json::object SampleSave();
// The "sync"/"pop" answer text of SAVE.
std::string PopAnswer(const boost::json::object& save);

class SyncTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps frames on the game's clock, each waiting while a reply is on its way, until DONE or
  // SECONDS of game time.
  static bool RunUntil(const std::function<bool()>& done, double seconds = 60);
  // Every key of the store with its value, for before/after comparisons.
  static std::vector<std::pair<std::string, eng::StoreValue>> Snapshot();
  static boost::json::value StoredJson(std::string_view key);
  // Fills the store with a current save and the keys a restore must keep.
  static void StoreCurrentSave();

  SyncManager* sync = nullptr;
  WindowManager* wm = nullptr;
};

}  // namespace sky::test
