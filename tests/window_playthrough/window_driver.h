#pragma once
// The driver of the window play-through: a virtual X display (Xvfb), the real game binary in it,
// and real X input events sent by xdotool at window points. The driver reads what the screen shows
// from the game's report file (`sky_game --report`), never calls into the game.
#include <boost/json/value.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/pointer_bridge.h"
#include "engine/math.h"

namespace sky::test {

// A child process whose output goes to a log file; killed with its test.
class Child {
 public:
  Child() = default;
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::filesystem::path& log, const std::filesystem::path& cwd = {}, int outFd = -1);
  bool Running();
  // Waits for the exit; its status (as waitpid gives it), or nullopt after the time-out.
  std::optional<int> Wait(double seconds);
  void Kill();
  int pid() const { return pid_; }
  // The most heap the program may take (bytes; 0: no limit): a runaway dies of it alone instead
  // of taking the machine's memory.
  unsigned long dataLimit = 0;

 private:
  int pid_ = -1;
};

// Runs a program to its end and returns its output (stdout); nullopt when it failed to run or
// ended with another status than 0.
std::optional<std::string> RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env);
// Whether PROGRAM is found on PATH.
bool OnPath(const std::string& program);

// What the game's report says, read again on every Refresh.
class Report {
 public:
  bool Load(const std::filesystem::path& file);
  const boost::json::value& value() const { return v_; }
  std::string scene() const;
  std::int64_t frame() const;
  bool island() const;
  int level() const;
  int held(int sid) const;
  std::vector<std::string> windows() const;
  bool windowOpen(const std::string& name) const;
  bool quitWindow() const;
  // The quest the quest window shows ("" while it is closed).
  std::string questShown() const;
  // Units of a kind ("field", "animal", "tree", "building", "unit") or of an item id.
  std::vector<boost::json::object> units(const std::string& kind = {}, const std::string& sid = {}) const;
  std::optional<boost::json::object> unit(int id) const;
  // A tappable widget: by the end of its path, or by what it stands for (kind and id).
  std::optional<eng::Vec2> widget(const std::string& pathEnd) const;
  std::optional<eng::Vec2> widgetOf(const std::string& kind, const std::string& id) const;
  std::vector<boost::json::object> widgetsOf(const std::string& kind) const;
  std::optional<boost::json::object> hand() const;
  std::optional<eng::Vec2> barButton(const std::string& name) const;
  std::vector<std::pair<int, eng::Vec2>> clouds() const;
  // The hint arrows of a kind ("mark", "world", "interface") on screen: what an interface arrow
  // stands on, and where.
  std::vector<std::pair<std::string, eng::Vec2>> hints(const std::string& kind) const;
  // The same with all the report says of each (its drawn box, its tip, a finger's path).
  std::vector<boost::json::object> hintEntries(const std::string& kind) const;
  // The path of whatever was drawn on top at P on the frame the report speaks of ("" for the bare
  // frame, nullopt when the report has no picture of the screen).
  std::optional<std::string> topAt(eng::Vec2 p) const;
  // The thing (unit, bubble, widget, hand) the report gave P as the point to press it at, by path.
  std::optional<std::string> targetAt(eng::Vec2 p) const;
  // Whether what a press at P is meant for shows there on the report's picture of the screen (at P
  // or a cell beside it): where it does not, a player sees something else there.
  bool shownWhereMeant(eng::Vec2 p) const;

 private:
  boost::json::value v_;
};

std::optional<eng::Vec2> PointOf(const boost::json::value* at);

// More than the game ever needs; a game that asks for more has a fault (it fails to allocate and
// stops with its stacks in a core file).
// Under the address sanitizer (whose shadow takes terabytes of address space) none.
#if defined(__SANITIZE_ADDRESS__)
constexpr unsigned long kGameMemoryLimit = 0;
#else
constexpr unsigned long kGameMemoryLimit = 3ul << 30;
#endif

// The display, the game and the mouse and keys.
class WindowSession {
 public:
  std::filesystem::path folder;  // shots, logs, the report and the store live here
  std::filesystem::path store;
  std::string display;           // ":N"
  std::string window;            // the game window's X id
  eng::WindowFit fit;            // how the window shows the 720 x 1280 frame
  Report report;
  // More arguments of the game's next start ("--set", "key=value").
  std::vector<std::string> extraArgs;

  // Xvfb on a free display of SIZE; false with REASON when it cannot start.
  bool StartDisplay(const std::string& size, std::string& reason);
  // sky_game against the local server at URL; waits until the island runs.
  bool StartGame(const std::string& serverUrl, std::string& reason, double timeout = 90);
  bool GameRunning();
  std::optional<int> WaitForGameExit(double seconds);
  void Stop();

  // Reads the report until DONE holds for a report written after the call, or the time-out.
  bool WaitFor(const std::function<bool(const Report&)>& done, double seconds = 10);
  // Lets the game draw a few frames so the next report shows what the last input did.
  void Settle(int frames = 4);

  // Real events at frame points (screen pixels of the game), sent at the matching window points.
  void MoveTo(eng::Vec2 p);
  // Where the last event left the pointer (a held unit is under it).
  eng::Vec2 Pointer() const { return pointer_; }
  void Down(eng::Vec2 p);
  void Up(eng::Vec2 p);
  // A press at a point the report gave for a thing is checked first: what was drawn on top there
  // must be that thing (a HUD bar, a counter or another unit over it fails the session).
  void Click(eng::Vec2 p);
  // One notch of the mouse wheel at P: towards the island (IN) or away from it.
  void Wheel(eng::Vec2 p, bool in);
  void DoubleClick(eng::Vec2 p);
  // Moves with the button down through the points, STEPS moves a leg, a frame or so apart.
  void DragThrough(eng::Vec2 from, const std::vector<eng::Vec2>& through, int steps = 8);
  void Key(const std::string& key);
  // The game goes to the background and comes back (its window unmapped and mapped again).
  void SendToBackgroundAndBack();

  // F12: the game's own screenshot, saved as NN_NAME.png in the folder; its path.
  std::filesystem::path Shot(const std::string& name);
  // What the window shows on the X display (not the game's own screenshot), scaled to the game's
  // frame of WIDTH x HEIGHT and saved as NN_NAME.png; empty when it could not be read.
  std::filesystem::path Grab(const std::string& name, int width, int height);
  // Whether the game wrote its report within the last SECONDS (a stalled game does not).
  bool ReportFresh(double seconds = 3) const;
  // The stacks of every thread of the running game (gdb attached for a moment) into FILE; false
  // when gdb is missing or could not attach.
  bool DumpStacks(const std::filesystem::path& file);

 private:
  void xdo(const std::vector<std::string>& args);
  std::vector<std::string> env() const;

  Child xvfb_;
  Child game_;
  int shots_ = 0;
  eng::Vec2 pointer_{};
};

}  // namespace sky::test
