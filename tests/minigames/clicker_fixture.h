#pragma once
// An island scene "81" for the tap game on the shipped configuration, texts and pictures: the
// clicker manager, the window registry (the three clicker windows, the sweet shop, the message and
// help windows) with the tooltips, and the server clock at a fixed time (a Monday, 09:00 UTC).
#include <boost/json/value.hpp>

#include <string>

#include "support/island_fixture.h"

namespace sky {
class ClickerManager;
class WindowManager;
}  // namespace sky

namespace sky::test {

inline constexpr std::int64_t kClickerNow = 1767603600;  // 2026-01-05 09:00 UTC
inline constexpr std::int64_t kNextMidnight = 1767657600;  // 2026-01-06 00:00 UTC

std::string ShippedConfig();

class ClickerTest : public IslandTest {
 protected:
  ClickerTest() : IslandTest(ShippedConfig()) {}
  void SetUp() override;
  void TearDown() override;
  // Stores CLICKER as "Clicker" of the new player's "User" (nothing: no member), loads the island
  // and finds the manager, which reads the record.
  void LoadWithRecord(const boost::json::value* clicker);
  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override;
  static void SetNow(std::int64_t t);
  // The screen point of a widget's centre.
  static eng::Vec2 ScreenOf(eng::GameObject* ui);
  // A tap through the pointer stream at the widget, and the frames after it.
  void Tap(eng::GameObject* ui, double after = 0.1);
  // The "User" document as the next save writes it.
  boost::json::value SavedUser() const;

  ClickerManager* clicker = nullptr;
  WindowManager* wm = nullptr;
};

}  // namespace sky::test
