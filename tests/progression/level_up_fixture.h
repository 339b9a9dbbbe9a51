#pragma once
// An island scene "81" with the window registry, the server clock, the HUD and the tutorial, over a
// configuration whose level 2 pays two rewards and opens three items (each way of giving the
// level), and whose level 3 has share rewards and a gem bank offer.
#include <map>
#include <string_view>

#include "support/island_fixture.h"
#include "support/recording_camera_control.h"

namespace sky {
class LevelUpWindow;
class TopPanel;
class TutorialManager;
class WindowManager;
}  // namespace sky

namespace sky::test {

inline constexpr std::string_view kLevelUpConfig = R"({
  "storage": {
    "2": {"type": "Material", "preview": "energy", "title": "Energy", "description": "Work"},
    "3": {"type": "Material", "preview": "coins", "title": "Coins", "description": "Money"},
    "4": {"type": "Material", "preview": "experience"},
    "5": {"type": "Material", "preview": "gems", "title": "Gems", "description": "Shiny"},
    "200": {"type": "Building", "visible": "1", "market": "4", "level": "2", "preview": "mill",
            "title": "Mill", "description": "Grinds grain into flour"},
    "301": {"type": "Animal", "visible": "1", "market": "5", "instance": {"level": ["2"]}, "preview": "hen"},
    "501": {"type": "Decor", "visible": "1", "market": "3", "devel": {"req": [{"l": "2"}]}, "preview": "bench"},
    "203": {"type": "Building", "visible": "1", "market": "4", "level": "3", "preview": "sawmill"}
  },
  "crafting": {},
  "levels": [
    {"experience": 0},
    {"experience": 10, "bonus": {"3": "100", "2": "10"}},
    {"experience": 30, "bonus": {"3": "50"}, "extra": {"5": "2", "3": "20"}},
    {"experience": 60, "bonus": {"3": "60"}},
    {"experience": 100, "bonus": {"3": "70"}},
    {"experience": 150, "bonus": {"3": "80"}},
    {"experience": 1000000}
  ],
  "money": [{"enabled": 1, "duration": 24, "level": ["3"]}],
  "daylics": {"1": {"count": "3", "missions": {
    "a": {"controller": "x", "event": "y", "target": [1], "need": "5", "levelStart": "1", "levelFinish": "99"},
    "b": {"controller": "x", "event": "y", "target": [2], "need": "5", "levelStart": "1", "levelFinish": "99"},
    "c": {"controller": "x", "event": "y", "target": [3], "need": "5", "levelStart": "1", "levelFinish": "99"}}}}
})";

inline constexpr std::int64_t kLevelUpServerTime = 1'700'000'000;

class LevelUpTest : public IslandTest {
 protected:
  explicit LevelUpTest(std::string_view config = kLevelUpConfig) : IslandTest(config) {}
  void SetUp() override;
  void TearDown() override;
  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override;
  // Loads the island and lists the items the downloaded bundles hold.
  void LoadIsland();

  // Experience enough to rise from the level now to LEVEL.
  void RiseTo(int level);
  // The window on show, or null.
  LevelUpWindow* Shown() const;
  // A tap through the pointer stream on a widget.
  static void Tap(eng::GameObject* widget);
  bool CameraOff() const { return cameraControl->IsReplace(); }

  RecordingCameraControl* cameraControl = nullptr;
  WindowManager* wm = nullptr;
  TopPanel* hud = nullptr;
  TutorialManager* tutorial = nullptr;
};

}  // namespace sky::test
