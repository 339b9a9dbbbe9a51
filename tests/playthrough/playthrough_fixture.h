#pragma once
// The whole game as a new player meets it: the loader scene against the local game server on a
// fresh store kept in a file, then the home island "81" played through the pointer stream on the
// virtual clock, with a screenshot of every step under the build folder.
#include <boost/json/value.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/pointer.h"
#include "engine/math.h"
#include "engine/object.h"
#include "support/devserver_process.h"
#include "support/engine_fixture.h"
#include "support/level_up_shown.h"

namespace eng {
class PointerBridge;
}

namespace sky {
class FieldTile;
class Island;
class PlantItem;
class Unit;
class UserController;
}  // namespace sky

namespace sky::test {

// A file of this run's own in the temporary folder (a clock offset the local server reads): runs of
// the same play side by side do not share it, as they would under the build folder.
std::filesystem::path RunFile(const std::string& name);

class PlaythroughTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the store file and starts the game from the loader until the island runs; false when it
  // did not within the real time-out. BEFORELOADER runs on the opened store first.
  bool StartGame(const std::function<void()>& beforeLoader = {});
  // The player quits (the game's quit saves) and the store is closed; then a new start on it, with
  // BETWEEN run on the reopened store before the loader starts (a change made outside the game).
  bool RestartGame(const std::function<void()>& between = {});
  // Game time, a frame of 1/60 s at a time, each frame waiting while a reply is on its way
  // (support/game_clock.h): every run plays the same game.
  static void RunFrames(int n);
  static void RunSeconds(double seconds);
  // Frames until DONE; false when SECONDS of game time went by first.
  static bool RunUntil(const std::function<bool()>& done, double seconds = 120);

  // Where a world point or a widget shows on the screen.
  static eng::Vec2 ScreenOf(eng::Vec3 world);
  static eng::Vec2 ScreenOfUnit(const Unit* unit);
  static eng::Vec2 ScreenOfPicture(eng::GameObject* go);  // also a bubble's
  static eng::Vec2 ScreenOfHand(eng::GameObject* hand);
  static eng::Vec2 ScreenOfWidget(eng::GameObject* go);
  // The pointer stream, by the window's road: the mouse's left button (finger 0) unless told.
  static void Down(eng::Vec2 p, int finger = 0);
  static void Move(eng::Vec2 p, int finger = 0);
  static void Up(eng::Vec2 p, int finger = 0);
  static void Wheel(float notches, eng::Vec2 p);
  static eng::PointerBridge& Pointers();
  static void TouchAt(int finger, eng::PointerPhase phase, eng::Vec2 p);
  static void Tap(eng::Vec2 p);
  static void DoubleTap(eng::Vec2 p);
  // A tap on UNIT raises its hand bubble; the hand is pressed and dragged onto the unit. False when
  // the tap raised no hand for it.
  static bool RaiseAndDragHand(Unit* unit);
  // Drags SEED's row of the open planting window out and on over FIELDS, as a finger sows them.
  static void DragSeedOver(PlantItem* seed, const std::vector<FieldTile*>& fields);
  // A tap on the first of the ripe FIELDS raises the gathering hand, which is dragged over them all.
  // False (and nothing dragged) when no gathering hand shows for it.
  static bool HarvestWithHand(const std::vector<FieldTile*>& fields);
  // Drags the finger, already down at FROM, through the points, STEPS frames a leg.
  static void DragThrough(eng::Vec2 from, const std::vector<eng::Vec2>& through, int steps = 8);
  // Down, drag, up.
  static void Drag(eng::Vec2 from, eng::Vec2 to, int steps = 8);
  // Once a quest's reward window has shown and scaled in, a tap on its button; false when none shows.
  static bool TakeReward();
  // Once the level-up window's effects have played, a tap on its OK; false when none shows. What it
  // showed is kept in levelUpSeen.
  static bool TakeLevelUp();
  // Closes whatever windows a step left open (rewards, level-ups); false when one stays.
  static bool NoWindowLeft();
  // One construction level of UNIT through the pointer stream: the tap opens the construction
  // window, its button starts the build, the bubble taken after SECONDS collects it.
  static void BuildLevel(Unit* unit, double seconds);
  static inline ShownLevelUp levelUpSeen;

  static Island* Home();
  // Where the finger holds a lifted unit of FOOTPRINT so that it stands on CELL.
  static eng::Vec2 FingerFor(eng::Vec2 cell, eng::Vec2 footprint);
  // The free open cells nearest NEAR where FOOTPRINT fits.
  static std::optional<eng::Vec2> FreeSpot(eng::Vec2 footprint, eng::Vec2 near);
  // Buys SID as a player does: the HUD's shop button, the tab of its market, its row dragged out onto
  // the island and on to the free spot nearest NEAR, then the confirm bar's tick (a unit placed
  // without the bar is put down by the release). STEP is told "shop"
  // once the shop shows and "placing" before the tick. The unit, or null (with the failure said).
  Unit* BuyAndPlace(const std::string& sid, eng::Vec2 near, const std::function<void(const std::string&)>& step = {});
  // Buys the dock (two wheat given for its construction), builds it and takes the built dock, as the
  // travel needs; false (with the failure said) when a step did not happen.
  bool BuildDock();
  // Taps the HUD's map button and the land's button (BUTTONNAME when several show it; the empty
  // ship's hold question is answered OK); true once its island runs.
  bool TravelTo(const std::string& sid, const char* buttonName);
  // Pans the island, as a player does, until the unit stands near the middle of the screen, and waits
  // until no walker stands in front of it; false when a finger there would not reach it.
  static bool BringIntoView(const Unit* unit);
  // Where a finger meets the unit itself: its middle, or the nearest point of it (or of its
  // pictures around ALSO, such as its bubble) that no other unit stands in front of, as a player
  // taps the part that shows. When none shows the player waits for the strollers to move on (a
  // minute at most), then its middle.
  static eng::Vec2 VisiblePointOf(const Unit* unit, const std::vector<eng::GameObject*>& also = {});
  // Whether a widget of the HUD (a counter, a button) takes a press at screen point P.
  static bool UnderHud(eng::Vec2 p);
  // P, or the nearest point around it where the finger meets no unit.
  static eng::Vec2 OpenGroundNear(eng::Vec2 p);
  // The frame saved as playthrough/NN_NAME.png under the build folder.
  void Shot(const std::string& name);
  // Where this play's frames end up: playthrough/ for the first session, playthrough/<suite>.<test>/
  // else; ShotFolder is where this run writes them until its end.
  static std::filesystem::path PlayFolder();
  static std::filesystem::path ShotFolder();
  // The game's own save (its timer's and its pause's), then the stored "User".
  static boost::json::value SavedUser();
  static boost::json::value SavedWorld();  // the stored current island with its changes applied
  static int StoredCount(const boost::json::value& user, int sid);
  static int Held(int sid);

  // The units of the island by kind.
  template <class U>
  static std::vector<U*> All() {
    auto found = eng::FindObjectsOfType<U>();
    return {found.begin(), found.end()};
  }

  // A play that leaves the frames of its earlier runs in its folder (it writes its own pictures elsewhere).
  bool keepShots_ = false;
  void PublishShots() const;
  // Whether the first start offers the login bonus; otherwise the store holds it as taken until
  // kBonusNotDue (the plays not about it never meet its window).
  bool dailyBonusDue_ = false;
  // A test that plays the timed chests keeps their first minute; the others' wait a week.
  bool playsChestSeries_ = false;
  static constexpr std::int64_t kChestSeriesWait = 7 * 86400;
  // More arguments of the local game server (a fixed clock: "--time", "<unix seconds>").
  std::vector<std::string> serverArgs_;
  std::filesystem::path storePath;
  testsupport::DevServerProcess server;
  UserController* uc = nullptr;
  int shots = 0;
};

}  // namespace sky::test
