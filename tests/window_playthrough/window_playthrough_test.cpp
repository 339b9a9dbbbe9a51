// A new player's first session in the real window: the game binary in a virtual X display at its
// default settings (a 720 x 1280 frame on the default device, the window scaled to fit the display),
// against the local game server, played by real mouse and key events from outside the process. It
// plants, harvests, feeds and collects, produces, lifts, moves, turns and puts down a unit, asks to
// quit and stays, quits, starts again and finds the island as it was left: in
// the store and on the screen. Every step leaves the game's own screenshot in
// build/window_playthrough/. Game time passes by the server's clock and a trip to the background.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/gfx/image_compare.h"
#include "engine/json.h"
#include "engine/store.h"
#include "support/devserver_process.h"
#include "support/unit_difference.h"
#include "window_driver.h"
#include "support/past_tutorial.h"

namespace sky::test {
namespace {
namespace json = boost::json;
using eng::Vec2;
using eng::Vec3;

constexpr int kCoins = 3, kWheat = 10, kFeed = 80, kEggs = 31;
constexpr Vec2 kMiddle{360, 640};

int Int(const json::object& o, const char* key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_number() ? v->to_number<int>() : 0;
}
bool Flag(const json::object& o, const char* key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_bool() && v->as_bool();
}
std::string Text(const json::object& o, const char* key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// The path of the unit whose picture (or a bubble over it) was drawn on top at P.
std::optional<std::string> UnitPictureAt(const Report& r, Vec2 p) {
  const std::optional<std::string> top = r.topAt(p);
  if (!top || top->empty()) return std::nullopt;
  for (const json::object& u : r.units()) {
    const std::string path = Text(u, "path");
    if (!path.empty() && (*top == path || top->rfind(path + "/", 0) == 0)) return path;
  }
  return std::nullopt;
}

// id -> sid, cell x, cell y, facing: the island as the report or the store tells it.
using Island = std::map<int, std::tuple<std::string, int, int, int>>;

std::string Difference(const Island& a, const Island& b) { return testsupport::UnitDifference(a, b); }
// An opened zone's clouds keep their records and come back at every scene start, fading again over
// the open zone (the restart checks that on the screen): islands compare without them and the
// zone's own record.
Island WithoutClouds(Island island) {
  std::erase_if(island, [](const auto& unit) {
    const std::string& sid = std::get<0>(unit.second);
    return sid == "1990" || sid.empty();
  });
  return island;
}

// The server's clock starts here at every run: 15 January 2027, inside the seasonal event's dates.
// It goes on with the wall clock (an offset, not a fixed time): the seconds the game runs are
// seconds of the server too, so a production started now ends when the game expects it to.
constexpr std::int64_t kServerDay = 1'800'000'000;
constexpr std::int64_t kNextMidnight = kServerDay - kServerDay % 86400 + 86400;
// A decor quest (decor 502 placed) that no session plays: see SeedStore.
constexpr const char* kDecorQuest = "8";

class WindowPlaythrough : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    // The first session's pictures in window_playthrough/, every other play's in a folder of its own.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    s.folder = std::filesystem::path(SKY_BINARY_DIR) /
               (name == "ANewPlayersFirstSessionInTheWindow" ? std::string("window_playthrough") : "window_playthrough_" + name);
    // One session played several times at once (looking for a rare fault) keeps each play apart.
    if (const char* tag = std::getenv("SKY_SESSION_TAG"); tag && *tag) s.folder += std::string("_") + tag;
    std::error_code ec;
    std::filesystem::remove_all(s.folder, ec);
    std::filesystem::create_directories(s.folder / "data");
    s.store = s.folder / "prefs.db";
    clockFile = s.folder / "clock-offset";
    offset = kServerDay - std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count();
    std::ofstream(clockFile) << offset << "\n";
    // Today's login bonus is taken already: the session plays on; a step of its own comes back the
    // next day for the next one.
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    ASSERT_NE(eng::Prefs::OpenFile(s.store.string()).outcome, eng::StoreOpenReport::Outcome::Failed);
    eng::Prefs::SetInt("timeChecpoint", int(kNextMidnight));
    ASSERT_TRUE(eng::Prefs::Save());
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    ASSERT_TRUE(server.start({"--bundles", std::string(SKY_BINARY_DIR) + "/bundles", "--bundles-path",
                              "/resources/AssetBundles/Android/Ravive42/", "--clock-offset-file", clockFile.string(),
                              "--lifetime", "900"}))
        << server.error();
    std::string reason;
    // A laptop's screen: the 720 x 1280 frame shows in a window scaled to fit it.
    ASSERT_TRUE(s.StartDisplay("1280x1024x24", reason)) << reason;
  }
  void TearDown() override {
    if (HasFailure() && s.GameRunning()) {
      // A game that stopped writing its report is stuck: its stacks tell where.
      if (!s.ReportFresh() && s.DumpStacks(s.folder / "stuck_game_stacks.txt"))
        ADD_FAILURE() << "the game stopped answering; its stacks are in " << (s.folder / "stuck_game_stacks.txt").string();
      s.Shot("at_the_failure");
    }
    s.Stop();
    // On a machine whose folders are gone after the run (CI), the game's last lines tell why.
    if (HasFailure()) {
      std::ifstream log(s.folder / "game.log");
      std::vector<std::string> lines;
      for (std::string line; std::getline(log, line);) lines.push_back(line);
      const std::size_t from = lines.size() > 80 ? lines.size() - 80 : 0;
      std::cerr << "---- the game's last " << (lines.size() - from) << " log lines ----\n";
      for (std::size_t i = from; i < lines.size(); ++i) std::cerr << lines[i] << "\n";
    }
    server.stop();
  }

  bool Start() {
    std::string reason;
    const bool ok = s.StartGame(server.url("/"), reason);
    EXPECT_TRUE(ok) << reason << " (see " << (s.folder / "game.log").string() << ")";
    return ok;
  }
  // The local server again, serving the data files of FOLDER (before Start).
  void ServeData(const std::filesystem::path& folder) {
    server.stop();
    ASSERT_TRUE(server.start({"--bundles", std::string(SKY_BINARY_DIR) + "/bundles", "--bundles-path",
                              "/resources/AssetBundles/Android/Ravive42/", "--clock-offset-file", clockFile.string(),
                              "--lifetime", "900", "--data", folder.string()}))
        << server.error();
  }
  // The local server with the offers file of local play ("user"/"actions").
  // The local server's offers; with ONLY, just those of its actions (so that they lead the strip).
  void ServeLocalOffers(const std::vector<std::string>& only = {}) {
    const std::filesystem::path serverData = s.folder / "server-data";
    std::filesystem::create_directories(serverData);
    std::filesystem::copy_file(std::filesystem::path(SKY_SOURCE_DIR) / "assets/LocalServer/user_actions.json",
                               serverData / "user_actions.json", std::filesystem::copy_options::overwrite_existing);
    if (!only.empty()) {
      std::ifstream in(serverData / "user_actions.json");
      json::value served = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
      json::object actions;
      for (const std::string& id : only) actions[id] = served.at("actions").at(id);
      served.as_object()["actions"] = actions;
      in.close();
      std::ofstream(serverData / "user_actions.json") << json::serialize(served);
    }
    ServeData(serverData);
  }
  // Clicks the offer icon at "Grid/KEY" until SHOWN holds; a click that slipped on the busy machine
  // is made once more while no window shows.
  bool OpenOfferIcon(const std::string& key, const std::function<bool(const Report&)>& shown) {
    ClickHud("Grid/" + key);
    if (s.WaitFor(shown, 3)) return true;
    EXPECT_TRUE(s.report.windows().empty()) << "only the offer's window opens from its icon";
    if (!s.report.windows().empty()) return false;
    ClickHud("Grid/" + key);
    return s.WaitFor(shown, 5);
  }

  // Clicks the first WIDGET kind's buy button of WINDOW until the store's confirmation has closed
  // it and GRANTED holds; a click that slipped on the busy machine is made again (three at most).
  void BuyThroughTheStore(const std::string& window, const std::string& widget,
                          const std::function<bool(const Report&)>& granted) {
    for (int attempt = 0; attempt < 3 && s.report.windowOpen(window) && !granted(s.report); ++attempt) {
      if (attempt > 0) std::cout << "[ NOTE     ] the buy button: clicked again\n";
      s.Click(*PointOf(s.report.widgetsOf(widget).front().if_contains("at")));
      s.WaitFor([&](const Report& r) { return !r.windowOpen(window); }, 4);
    }
    ASSERT_TRUE(s.WaitFor(granted, 5)) << "the store confirms and the goods arrive";
  }

  // Game time passes while the game is in the background: the server's clock moves on, and the
  // game hears it when it comes back.
  void PassTime(int seconds) {
    offset += seconds;
    std::ofstream(clockFile) << offset << "\n";
    s.SendToBackgroundAndBack();
    s.Settle(30);
  }

  json::object Unit(int id) {
    auto u = s.report.unit(id);
    EXPECT_TRUE(u) << "unit " << id;
    return u ? *u : json::object();
  }
  // Where a press reaches unit ID and a player sees it there (a walker half behind another unit
  // may show only a sliver the screen's picture does not give).
  std::optional<Vec2> At(int id) {
    auto u = s.report.unit(id);
    const auto at = u ? PointOf(u->if_contains("at")) : std::nullopt;
    return at && s.report.shownWhereMeant(*at) ? at : std::nullopt;
  }
  // Where a press reaches the unit: a stroller in front of it steps aside once its rest is over (it
  // stands 10 to 15 s between walks, and may walk on to a cell that still hides the unit).
  std::optional<Vec2> PressableAt(int id, int seconds = 40) {
    if (auto at = At(id)) return at;
    if (!s.report.unit(id)) return std::nullopt;
    // What stands in the way, and whether the world takes presses at all (a window's blocker).
    auto world = [&] {
      const json::value* blocked = s.report.value().is_object() ? s.report.value().as_object().if_contains("worldBlocked") : nullptr;
      std::string w = blocked ? " worldBlocked " + json::serialize(*blocked) : std::string();
      for (const std::string& window : s.report.windows()) w += " window " + window;
      return w;
    };
    std::cout << "[ NOTE     ] unit " << id << " is covered: waiting for it to be pressable "
              << json::serialize(*s.report.unit(id)) << world() << "\n";
    // A window that opens by itself meanwhile (a chest come ready, a level's reward) takes the
    // world's presses until it is shut, as a player shuts it.
    auto pressable = [&](const Report& r) {
      auto u = r.unit(id);
      const auto at = u ? PointOf(u->if_contains("at")) : std::nullopt;
      return at && r.shownWhereMeant(*at);
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::seconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      s.WaitFor([&](const Report& r) { return pressable(r) || RewardShown(r); }, int(left.count()));
      if (pressable(s.report) || !RewardShown(s.report)) break;
      TakeReward();
    }
    if (auto at = At(id)) return at;
    if (auto u = s.report.unit(id)) std::cout << "[ NOTE     ] still covered: " << json::serialize(*u) << world() << "\n";
    for (const std::string& w : s.report.windows()) std::cout << "[ NOTE     ] open window: " << w << "\n";
    return std::nullopt;
  }
  // The same once the unit's picture stands still on the screen: a walker (a pet, a stroller) or a
  // gliding view moves it on between the report and the click.
  std::optional<Vec2> StillAt(int id) {
    auto at = PressableAt(id);
    for (int look = 0; at && look < 60; ++look) {  // a walk lasts a few seconds
      s.Settle(4);
      const auto again = At(id);
      if (!again) return PressableAt(id);
      if (std::hypot(again->x - at->x, again->y - at->y) < 2) return again;
      at = again;
    }
    return at;
  }
  // The confirm bar's tick, pressed until the placement is paid (coins down to COINSAFTER).
  bool ConfirmPaid(int coinsAfter) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      s.Settle(2);
      // The bar comes up with the unit and follows it: its tick is pressed once it shows.
      const auto tickShown = [](const Report& r) {
        const auto tick = r.barButton("confirm");
        return tick && r.shownWhereMeant(*tick);
      };
      if (!s.WaitFor(tickShown, 5)) {
        std::cout << "[ NOTE     ] the confirm bar shows no tick\n";
        break;
      }
      const auto tick = s.report.barButton("confirm");
      if (attempt > 0) std::cout << "[ NOTE     ] the tick: clicked again (" << tick->x << "," << tick->y << ")\n";
      s.Click(*tick);
      if (s.WaitFor([&](const Report& r) { return r.held(kCoins) == coinsAfter; }, 4)) return true;
    }
    for (const json::object& u : s.report.units())
      if (Flag(u, "up")) std::cout << "[ NOTE     ] lifted: " << json::serialize(u) << "\n";
    if (const json::value* bar = s.report.value().is_object() ? s.report.value().as_object().if_contains("confirmBar") : nullptr)
      std::cout << "[ NOTE     ] the confirm bar: " << json::serialize(*bar) << "\n";
    return false;
  }
  // Where a unit stands on the screen, for a drag hand to pass over it.
  std::optional<Vec2> Centre(int id) {
    auto u = s.report.unit(id);
    return u ? PointOf(u->if_contains("centre")) : std::nullopt;
  }
  // The units of a kind that are free to use, in id order.
  std::vector<int> Free(const std::string& kind, const std::string& sid = {}) {
    std::vector<int> out;
    for (const json::object& u : s.report.units(kind, sid))
      if (Int(u, "block") == 0) out.push_back(Int(u, "id"));
    std::sort(out.begin(), out.end());
    return out;
  }

  // Pans the island as a player does, until the unit stands near the middle of the screen: the
  // finger takes the ground, holds still before it lifts (no glide), a screenful at most a drag.
  void BringIntoView(int id, Vec2 to = kMiddle, Vec2 near = {110, 150}) {
    BringIntoView([id](const Report& r) { return r.unit(id); }, to, near);
  }
  // The same for a unit FIND picks out of the report (one without an id of its own, say).
  void BringIntoView(const std::function<std::optional<json::object>(const Report&)>& find, Vec2 to = kMiddle,
                     Vec2 near = {110, 150}) {
    std::optional<Vec2> last;
    int still = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
      s.Settle(3);
      const auto u = find(s.report);
      const auto at = u ? PointOf(u->if_contains("at")) : std::nullopt;
      const auto centre = u ? PointOf(u->if_contains("centre")) : std::nullopt;
      if (!centre) {
        if (attempt < 3) continue;  // a unit that has just come is on the screen a moment later
        return;
      }
      const Vec2 p = near.x < 20 ? *centre : (at ? *at : *centre);
      if ((at || near.x < 20) && std::abs(p.x - to.x) < near.x && std::abs(p.y - to.y) < near.y) return;
      // The view stands at the edge of the island: as near as it comes. Twice in a row, since a
      // busy machine can let one drag slip by unseen.
      still = last && (*last - p).length() < 4 ? still + 1 : 0;
      if ((at || near.x < 20) && still >= 2) return;
      last = p;
      Vec2 step = to - p;
      step.x = std::clamp(step.x, -300.f, 300.f);
      step.y = std::clamp(step.y, -300.f, 300.f);
      // From bare ground near the middle, so the press holds no unit (a held unit lifts).
      const Vec2 from = Ground(kMiddle - step * 0.5f), end = from + step;
      s.Down(from);
      s.DragThrough(from, {end}, 12);
      // The finger holds still until the game has seen it stop (no glide), then lifts.
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      s.Settle(3);
      s.Up(end);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      s.Settle(3);
    }
    s.Settle(3);
  }

  // The game started and the rush airfield bought from the shop and placed: its unit id in AIRFIELD.
  void StartWithRushAirfield(int& airfield) {
    ASSERT_TRUE(Start());
    s.Settle(60);
    TakeReward();
    ASSERT_NO_FATAL_FAILURE(BuyFromShop("7", "rush", "2930", 100, "the rush airfield", "shop_rush_airfield",
                                        "rush_airfield_placing", airfield));
    TakeReward();
  }

  // Clicks a unit where it stands now until DONE holds: an animal strolls, so the point read a
  // moment ago may have lost it; a click that reached nothing is tried again, as a player would.
  // A quest the last steps completed shows its reward window over the island (after its own
  // check, seconds later): the player takes the reward with its button before going on.
  // Its experience may raise the level: the level-up window's OK answers after its effects.
  struct Shown {
    const char* window;
    const char* button;
    int settle;
  };
  // A ready timed chest opens its window by itself once no window is open: shut with its cross
  // (the chest stays ready; the chests' own step takes one). So does the bank after a bonus level.
  static constexpr Shown kShown[] = {{"QuestRewardWindow", "/GoodButton", 30},
                                     {"LevelUpWindow", "/OkButton", 150},
                                     {"ChestBonusWindow", "ChestBonusWindow(Clone)/Close", 30},
                                     {"BankWindow", "BankWindow(Clone)/Close", 30}};
  static bool RewardShown(const Report& r) {
    return std::any_of(std::begin(kShown), std::end(kShown), [&](const Shown& w) { return r.windowOpen(w.window); });
  }
  void TakeReward() {
    for (int round = 0; round < 6; ++round) {
      const Shown* open = nullptr;
      for (const Shown& w : kShown)
        if (s.report.windowOpen(w.window)) open = &w;
      if (!open) return;
      const std::string button = open->button;
      if (!s.WaitFor([&](const Report& r) { return r.widget(button).has_value(); }, 5)) return;
      s.Settle(open->settle);  // it slides in (the level's OK shows after its effects)
      if (std::string_view(open->window) == "LevelUpWindow") s.Shot("level_up");
      s.Click(*s.report.widget(button));
      const std::string window = open->window;
      s.WaitFor([&](const Report& r) { return !r.windowOpen(window); }, 5);
      s.Settle(30);  // the HUD slides back
    }
  }

  // The player quits through the back key's question, and the store the next start reads holds the
  // player at LEVEL (as CHANGE leaves them).
  void QuitAtLevel(int level, const std::function<void(json::object&)>& change = {}) {
    TakeReward();
    s.Key("Escape");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.quitWindow() && r.widget("/QuitButton"); }, 3));
    s.Settle(40);
    s.Click(*s.report.widget("/QuitButton"));
    ASSERT_TRUE(s.WaitForGameExit(30)) << "the game ends when the player confirms";
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    ASSERT_NE(eng::Prefs::OpenFile(s.store.string()).outcome, eng::StoreOpenReport::Outcome::Failed);
    auto user = eng::json::parse(eng::Prefs::GetString("User"));
    ASSERT_TRUE(user && user->is_object()) << "the stored player";
    user->as_object()["levels"] = level;
    if (change) change(user->as_object());
    eng::Prefs::SetString("User", eng::json::serialize(*user));
    ASSERT_TRUE(eng::Prefs::Save());
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  }

  // Where else unit ID shows on the screen's picture, nearest its middle and clear of the points
  // TRIED already: a player whose tap did nothing taps another part of the building.
  std::optional<Vec2> ElsewhereOn(int id, const std::vector<Vec2>& tried) {
    const auto u = s.report.unit(id);
    const json::value* box = u ? u->if_contains("drawn") : nullptr;
    if (!box || !box->is_array() || box->as_array().size() != 4) return std::nullopt;
    const auto& b = box->as_array();
    const float x = float(b[0].to_number<double>()), y = float(b[1].to_number<double>());
    const float w = float(b[2].to_number<double>()), h = float(b[3].to_number<double>());
    const std::string path = Text(*u, "path");
    const Vec2 middle{x + w / 2, y + h / 2};
    std::optional<Vec2> best;
    for (int i = 1; i < 8; ++i)
      for (int j = 1; j < 8; ++j) {
        const Vec2 p{x + w * i / 8, y + h * j / 8};
        if (UnderHudBars(p) || s.report.topAt(p) != path) continue;
        if (std::any_of(tried.begin(), tried.end(), [&](Vec2 t) { return (t - p).length() < 12; })) continue;
        if (!best || (p - middle).length() < (*best - middle).length()) best = p;
      }
    return best;
  }

  bool ClickUnit(int id, const std::function<bool(const Report&)>& done, const char* what) {
    TakeReward();
    std::vector<Vec2> tried;
    for (int attempt = 0; attempt < 4; ++attempt) {
      if (attempt > 0) BringIntoView(id);  // the view may have moved on (a glide, a window's focus)
      s.Settle(2);
      TakeReward();
      auto at = StillAt(id);
      if (!at) break;
      // Under the HUD's bars a click reaches their counters (the gems one opens the bank): the
      // unit is brought into view first.
      if (UnderHudBars(*at)) {
        BringIntoView(id);
        at = StillAt(id);
        if (!at) break;
      }
      // The same point that did nothing before is not tapped again.
      if (std::any_of(tried.begin(), tried.end(), [&](Vec2 t) { return (t - *at).length() < 2; }))
        if (const auto other = ElsewhereOn(id, tried)) at = other;
      tried.push_back(*at);
      s.Click(*at);
      if (s.WaitFor(done, 2)) return true;
      std::cout << "[ NOTE     ] " << what << ": clicked again (" << at->x << "," << at->y << ")";
      if (auto u = s.report.unit(id)) std::cout << " " << json::serialize(*u);
      std::cout << "\n";
      // The click reached a neighbour and opened its window: closed with its own button (another
      // "Close" of the screen, a hidden window's, would leave it open, and its blocker would take
      // every drag and click after).
      for (const std::string& window : s.report.windows()) {
        // The window's own cross, or its OK where it has no cross (the daily quests' board).
        std::optional<Vec2> close;
        for (const char* button : {"/Close", "/CloseButton", "/OkButton"})
          if (!close) close = s.report.widget(window + button);
        if (!close) close = s.report.widget("/Close");
        if (!close) close = s.report.widget("/CloseButton");
        if (close) s.Click(*close);
        s.WaitFor([&](const Report& r) { return !r.windowOpen(window); }, 3);
      }
    }
    return false;
  }

  // The HUD's counters along the top and its buttons along the bottom, in the report's screen.
  static bool UnderHudBars(Vec2 p) { return p.y < 150 || p.y > 1050; }

  // Clicks P until DONE holds: a click a busy machine let slip is tried again, as a player would.
  bool ClickUntil(Vec2 p, const std::function<bool(const Report&)>& done, const char* what) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt > 0) std::cout << "[ NOTE     ] " << what << ": clicked again\n";
      s.Click(p);
      if (s.WaitFor(done, 3)) return true;
    }
    return false;
  }
  // Presses BUTTON of WINDOW, again only while the window still shows it (a busy machine may let a
  // click slip; a press after the window closed would land on the island).
  void PressWhileOpen(const std::string& window, const std::string& button, const char* what) {
    for (int attempt = 0; attempt < 3 && s.report.windowOpen(window); ++attempt) {
      const auto at = s.report.widget(button);
      ASSERT_TRUE(at) << what;
      if (attempt > 0) std::cout << "[ NOTE     ] " << what << ": clicked again\n";
      s.Click(*at);
      s.WaitFor([&](const Report& r) { return !r.windowOpen(window); }, 4);
    }
  }
  // A unit's first level on the construction cycle: its window's button pays it, the minute passes,
  // and a click on its ready bubble takes it.
  // A unit whose countdown goes by the game's own seconds (it does not read the server's clock
  // again on coming back) is awaited for READYWITHIN seconds.
  void BuildFirstLevel(int id, const std::string& what, const std::string& windowShot, const std::string& readyShot,
                       int readyWithin = 10, int levelSeconds = 60) {
    BringIntoView(id);
    ASSERT_TRUE(ClickUnit(id, [](const Report& r) { return r.windowOpen("ConstructWindow") && r.widget("/UpgradeButton"); },
                          what.c_str()))
        << "a click on " << what << " opens its construction window";
    s.Settle(30);
    s.Shot(windowShot);
    s.Click(*s.report.widget("/UpgradeButton"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("ConstructWindow"); }, 5)) << "the level starts";
    s.Settle(30);
    // While the level counts down its bubble shows the hourglass and the bar.
    ASSERT_TRUE(s.WaitFor([&](const Report& r) {
      auto u = r.unit(id);
      const json::value* c = u ? u->if_contains("construction") : nullptr;
      return c && c->is_object() && !Flag(c->as_object(), "ready") && c->as_object().at("drawn").is_array();
    }, 5)) << what << "'s bubble shows while it counts down";
    s.Shot(windowShot + "_counting");
    PassTime(levelSeconds + 10);
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(id); return u && Flag(*u, "ready"); }, readyWithin))
        << what << " is built after its minute";
    BringIntoView(id);
    s.Shot(readyShot);
    ASSERT_TRUE(ClickUnit(id, [&](const Report& r) { auto u = r.unit(id); return u && !Flag(*u, "ready"); },
                          (what + "'s ready bubble").c_str()))
        << "a click takes the level";
    s.Settle(40);
    TakeReward();
  }
  // A worker's job on RESOURCE (KICKS takes before it) lasts its minute; a click on the waiting
  // WORKER collects three of the resource's GOOD and the roll, and the resource has a take less.
  void CollectTheJob(int worker, int resource, int kicks, int good, const char* what) {
    PassTime(70);
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(worker); return u && Flag(*u, "ready"); }, 10))
        << "the job ends with the worker's bubble";
    const int before = s.report.held(good);
    BringIntoView(worker);
    ASSERT_TRUE(ClickUnit(worker, [&](const Report& r) { auto u = r.unit(worker); return u && !Flag(*u, "ready"); }, what))
        << "a click collects the job";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(good) >= before + 3; }, 5)) << "three of its goods and the roll";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) {
      auto u = r.unit(resource);
      return u && Int(*u, "kicks") == kicks - 1 && !Flag(*u, "held");
    }, 3)) << "the resource has a take less and is free again";
  }
  // The pet window's lit buttons while it shows (empty while it does not).
  json::object PetWindowShown() const {
    const json::value* w = s.report.value().is_object() ? s.report.value().as_object().if_contains("petWindow") : nullptr;
    return w && w->is_object() ? w->as_object() : json::object();
  }
  Vec3 CameraAt() const {
    const json::value* cam = s.report.value().is_object() ? s.report.value().as_object().if_contains("camera") : nullptr;
    if (!cam || !cam->is_array() || cam->as_array().size() != 3) return {};
    const json::array& c = cam->as_array();
    return {float(c[0].to_number<double>()), float(c[1].to_number<double>()), float(c[2].to_number<double>())};
  }

  // A button of the HUD, once the HUD is back in place (it slides in when the last window closes).
  void ClickHud(const std::string& pathEnd) {
    TakeReward();
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.widget(pathEnd).has_value(); }, 5)) << pathEnd;
    s.Settle(30);
    // Until the row stands still: a button still sliding in is not where the report saw it.
    for (int i = 0; i < 10; ++i) {
      const auto before = s.report.widget(pathEnd);
      s.Settle(10);
      const auto now = s.report.widget(pathEnd);
      if (before && now && (*before - *now).length() < 1) break;
    }
    ASSERT_TRUE(s.report.widget(pathEnd)) << pathEnd;
    s.Click(*s.report.widget(pathEnd));
  }

  // Carries the lifted unit ID to free cells near the middle; where the finger is at the end.
  Vec2 PlaceLifted(int id, const char* what) {
    // The finger carries the lifted unit to free cells of the open land that the report names,
    // keeping to the middle of the screen (at its edges the view scrolls under the finger).
    const json::object u = Unit(id);
    auto now = s.report.unit(id);
    // From where the pointer is: letting go anywhere else would first carry the unit there.
    Vec2 finger = s.Pointer();
    for (int attempt = 0; attempt < 6; ++attempt) {
      s.Settle(4);
      now = s.report.unit(id);
      if (!now) break;
      if (Flag(*now, "canPlace") && (Int(*now, "x") != Int(u, "x") || Int(*now, "y") != Int(u, "y")))
        return finger;
      std::optional<Vec2> target, beyond;
      if (const json::value* spots = now->if_contains("spots"); spots && spots->is_array())
        for (const json::value& spot : spots->as_array()) {
          auto p = PointOf(spot.as_object().if_contains("finger"));
          const bool same = Int(spot.as_object(), "x") == Int(u, "x") && Int(spot.as_object(), "y") == Int(u, "y");
          if (!p || same) continue;
          if (!beyond) beyond = p;
          if (p->x > 200 && p->x < 520 && p->y > 380 && p->y < 940) {
            target = p;
            break;
          }
        }
      if (!target && beyond) {
        // Free cells only near the screen's edges: the finger lets go (the lifted unit waits), pans
        // the island with a drag on bare ground, and takes the unit again.
        s.Up(finger);
        s.Settle(10);
        const Vec2 from = Ground(kMiddle + (*beyond - kMiddle) * 0.5f), to = from + (kMiddle - *beyond);
        s.Down(from);
        s.DragThrough(from, {to}, 12);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        s.Up(to);
        s.Settle(10);
        auto again = s.report.unit(id);
        if (!again) break;
        finger = PointOf(again->if_contains("centre")).value_or(kMiddle);
        s.Down(finger);
        s.Settle(4);
        continue;
      }
      if (!target) break;
      s.DragThrough(finger, {*target}, 6);
      finger = *target;
    }
    ADD_FAILURE() << what << " found no free cells in the middle of the screen";
    return finger;
  }

  // Takes a shop ROW out of the list as a thumb does: out of the row to the left, past the shop's
  // edge, where the finger waits for the shop to close and the unit to come up under it (LIFTED),
  // then in over the island. On a busy machine a drag on before that would pan the island instead,
  // and the unit would land out of view.
  bool DragOutOfShop(Vec2 row, const std::function<bool(const Report&)>& lifted) {
    const Vec2 outside{60, row.y};
    s.Down(row);
    s.DragThrough(row, {outside}, 12);
    if (!s.WaitFor([&](const Report& r) { return !r.windowOpen("ShopWindow") && lifted(r); }, 5)) return false;
    s.DragThrough(outside, {kMiddle}, 12);
    s.Settle(4);
    return s.WaitFor(lifted, 2);
  }

  // Buys SID (of report KIND) from the shop's TAB as a player does: the HUD's Shop button, the tab,
  // its row dragged out onto the island, placed on free cells and confirmed for PRICE coins. ID is
  // the placed unit's. A unit placed without the confirm bar (a collector) is paid at the release.
  void BuyFromShop(const std::string& tab, const std::string& kind, const std::string& sid, int price,
                   const char* what, const std::string& rowShot, const std::string& placedShot, int& id,
                   bool paidAtRelease = false) {
    const int coins = s.report.held(kCoins);
    ClickHud("BottomGroup/ButtonShowWindow");
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen("ShopWindow") && r.widgetOf("tab", tab); }, 5))
        << "the HUD's Shop button opens the shop";
    s.Settle(30);  // it slides in
    // The list recycles its rows: one further down is listed only once the list is scrolled to it.
    const auto tabOn = [&](const Report& r) {
      for (const json::object& w : r.widgetsOf("tab"))
        if (Text(w, "id") == tab) return Flag(w, "on");
      return false;
    };
    ASSERT_TRUE(ClickUntil(*s.report.widgetOf("tab", tab),
                           [&](const Report& r) { return r.widgetOf("shopRow", sid).has_value() || tabOn(r); }, "the shop's tab"))
        << "the shop shows its tab " << tab;
    s.Settle(20);
    // A row below the list's clip: the list is dragged up until a press reaches it.
    const auto shownRow = [](const Report& r, const std::string& id) -> std::optional<json::object> {
      for (const json::object& w : r.widgetsOf("shopRow"))
        if (Text(w, "id") == id && Flag(w, "hit")) return w;
      return std::nullopt;
    };
    for (int drag = 0; drag < 6 && !shownRow(s.report, sid); ++drag) {
      std::optional<Vec2> lowest;
      for (const json::object& w : s.report.widgetsOf("shopRow"))
        if (auto at = PointOf(w.if_contains("at")); at && Flag(w, "hit") && (!lowest || at->y > lowest->y)) lowest = at;
      const auto target = s.report.widgetOf("shopRow", sid);
      ASSERT_TRUE(lowest) << "the shop's list shows rows";
      // Far below, the row is not on the screen at all: a long drag.
      const float up = target ? std::min(target->y - lowest->y + 60.f, 300.f) : 300.f;
      s.Down(*lowest);
      s.DragThrough(*lowest, {*lowest - Vec2{0, up}}, 12);
      std::this_thread::sleep_for(std::chrono::milliseconds(250));  // held still: no glide
      s.Settle(3);
      s.Up(*lowest - Vec2{0, up});
      s.Settle(30);
    }
    ASSERT_TRUE(shownRow(s.report, sid)) << what << " is scrolled into view";
    s.Shot(rowShot);
    const Vec2 row = *s.report.widgetOf("shopRow", sid);
    const auto lifted = [&](const Report& r) {
      for (const json::object& u : r.units(kind, sid))
        if (Int(u, "id") <= 0 && Flag(u, "up")) return Int(u, "id");
      return 1;
    };
    ASSERT_TRUE(DragOutOfShop(row, [&](const Report& r) { return lifted(r) <= 0; }))
        << "the shop closes and " << what << " is under the finger";
    s.Up(PlaceLifted(lifted(s.report), what));
    s.Settle(40);
    s.Shot(placedShot);
    if (paidAtRelease) {
      ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) == coins - price; }, 5))
          << "paid at the release: coins " << s.report.held(kCoins) << " from " << coins;
      EXPECT_FALSE(s.report.barButton("confirm")) << what << " is put down without the confirm bar";
    } else {
      ASSERT_TRUE(ConfirmPaid(coins - price)) << "paid on the confirmation: coins " << s.report.held(kCoins) << " from " << coins;
    }
    s.Settle(30);
    const std::vector<json::object> placed = s.report.units(kind, sid);
    ASSERT_EQ(placed.size(), 1u) << "one " << what << " on the island";
    id = Int(placed.front(), "id");
    ASSERT_GT(id, 0) << what << " is placed";
  }

  // A quest's window through the strip: a tap on the quest where the strip shows it, else on the
  // strip's first and the window's arrow until it shows the quest.
  void OpenQuest(const std::string& id) {
    for (int attempt = 0; attempt < 3 && s.report.questShown() != id; ++attempt) {
      TakeReward();
      s.Settle(30);
      std::optional<Vec2> tap;
      for (const json::object& e : s.report.widgetsOf("quest"))
        if (Flag(e, "hit") && (!tap || Text(e, "id") == id)) {
          tap = PointOf(e.if_contains("at"));
          if (Text(e, "id") == id) break;
        }
      ASSERT_TRUE(tap) << "the strip shows a quest";
      if (attempt > 0) std::cout << "[ NOTE     ] the strip: tapped again\n";
      s.Click(*tap);
      if (!s.WaitFor([](const Report& r) { return !r.questShown().empty() && r.widget("QuestWindow(Clone)/OkButton"); }, 5))
        continue;
      s.Settle(40);  // it pops in
      for (int next = 0; next < 12 && s.report.questShown() != id; ++next) {
        const auto arrow = s.report.widget("QuestWindow(Clone)/Next");
        ASSERT_TRUE(arrow) << "the window's arrow browses the open quests";
        const std::string shown = s.report.questShown();
        s.Click(*arrow);
        s.WaitFor([&](const Report& r) { return r.questShown() != shown; }, 3);
        s.Settle(20);
      }
    }
    ASSERT_EQ(s.report.questShown(), id) << "the quest window shows quest " << id;
  }

  // A quest the start leads to: its window opens by itself on a quiet screen; OK closes it, and the
  // camera flies to the quest's unit, where the arrow stands. The unit of item SID that the arrow
  // points down at: its tip above the unit's picture, within its width (empty for none).
  json::object LedToTheQuestsUnit(const std::string& quest, const std::string& sid, const std::string& shot) {
    const auto shown = [&](const Report& r) { return r.questShown() == quest && r.widget("QuestWindow(Clone)/OkButton"); };
    EXPECT_TRUE(s.WaitFor(shown, 20)) << "quest " << quest << "'s window opens by itself";
    if (!shown(s.report)) return {};
    s.Settle(30);
    s.Shot(shot + "_quest_window");
    EXPECT_TRUE(ClickUntil(*s.report.widget("QuestWindow(Clone)/OkButton"), [](const Report& r) { return !r.windowOpen("QuestWindow"); },
                           "the quest window's OK"));
    EXPECT_TRUE(s.WaitFor([](const Report& r) { return !r.hintEntries("world").empty(); }, 8)) << "an arrow over the quest's unit";
    s.Settle(90);  // the camera flies there, the tip bubble slides in
    s.Shot(shot);
    const auto arrows = s.report.hintEntries("world");
    const auto tip = arrows.empty() ? std::nullopt : PointOf(arrows.front().if_contains("tip"));
    if (!tip) return {};
    for (const json::object& u : s.report.units({}, sid)) {
      const json::value* d = u.if_contains("drawn");
      if (!d || !d->is_array() || d->as_array().size() != 4) continue;
      const json::array& box = d->as_array();
      const float x = float(box[0].to_number<double>()), y = float(box[1].to_number<double>());
      const float w = float(box[2].to_number<double>());
      if (tip->x >= x && tip->x <= x + w && y >= tip->y - 10 && y - tip->y < 160) return u;
    }
    std::cout << "[ NOTE     ] the arrow's tip at (" << tip->x << ", " << tip->y << ") over " << Text(UnitBelowArrow(), "path") << "\n";
    return {};
  }
  // The unit whose picture shows first below the world arrow's tip (empty for none).
  json::object UnitBelowArrow() {
    const auto arrows = s.report.hintEntries("world");
    const auto tip = arrows.empty() ? std::nullopt : PointOf(arrows.front().if_contains("tip"));
    if (!tip) return {};
    std::optional<std::string> under;
    for (float dy = 2; dy < 260 && !under; dy += 4) under = UnitPictureAt(s.report, *tip + Vec2{0, dy});
    if (under)
      for (const json::object& u : s.report.units())
        if (Text(u, "path") == *under) return u;
    return {};
  }

  // The finger hint with a slide, followed as a player does: pressed where it starts, dragged to
  // where it ends, until DONE holds.
  void FollowFinger(const std::function<bool(const Report&)>& done, const char* what, const std::string& shot,
                    Vec2 beyond = {}) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(s.WaitFor([](const Report& r) {
      for (const json::object& f : r.hintEntries("finger"))
        if (f.if_contains("from")) return true;
      return false;
    }, 12)) << what << ": a finger shows its slide";
    s.Settle(20);
    std::optional<json::object> finger;
    for (const json::object& f : s.report.hintEntries("finger"))
      if (f.if_contains("from")) finger = f;
    ASSERT_TRUE(finger);
    const Vec2 from = *PointOf(finger->if_contains("from")), to = *PointOf(finger->if_contains("to"));
    s.Shot(shot);
    std::cout << "[ NOTE     ] " << what << ": the finger slides from (" << from.x << ", " << from.y << ") to (" << to.x
              << ", " << to.y << ")\n";
    // A finger that points off the screen is followed to the screen's edge: what it carries stays
    // where the next press can reach it.
    const auto onScreen = [](Vec2 p) { return Vec2{std::clamp(p.x, 20.f, 700.f), std::clamp(p.y, 20.f, 1260.f)}; };
    const Vec2 end = onScreen(to), last = onScreen(to + beyond);
    s.Down(from);
    s.Settle(3);
    s.DragThrough(from, {end, last}, 12);
    s.Settle(3);
    s.Up(last);
    ASSERT_TRUE(s.WaitFor(done, 6)) << what << ": the slide the finger shows does it";
  }

  // Presses the lifted worker WORKER at FINGER and carries it until the resource under its feet is
  // TARGET (its outline alone shines); where the finger is then.
  std::optional<Vec2> CarryFeetOnto(int worker, Vec2 finger, int target) {
    for (int step = 0; step < 16; ++step) {
      s.Settle(6);  // its feet are read every tenth of a second
      const auto w = s.report.unit(worker);
      if (!w) return std::nullopt;
      if (Int(*w, "over") == target) {
        // Held still a moment, so that the feet are read where the finger lets go.
        s.Settle(6);
        const auto again = s.report.unit(worker);
        if (again && Int(*again, "over") == target) return finger;
        continue;
      }
      const auto feet = PointOf(w->if_contains("feet"));
      const auto aim = Centre(target);
      if (!feet || !aim) return std::nullopt;
      const Vec2 d = *aim - *feet;
      const Vec2 to = finger + (d.length() > 80 ? d * (80 / d.length()) : d * 0.8f);
      s.DragThrough(finger, {to}, 4);
      finger = to;
    }
    return std::nullopt;
  }

  // The store before the first start: a player past the tutorial as CHANGE leaves them; MORE writes
  // other keys of the store.
  void SeedStore(const std::function<void(json::object&)>& change, const std::function<void()>& more = {}) {
    json::value user = PastTutorialUser();
    // With the field quest "2" open, every start leads to its field (the quest window opens by
    // itself on a quiet screen): a quest that no session does, joining the strip before it, turns
    // the quest tips to strip arrows instead. The session about that lead takes it out again.
    json::object quests{{kDecorQuest, R"({"finish":0,"missionAndCount":{"1":0}})"}};
    for (const auto& [id, record] : user.at("quests").as_object()) quests[id] = record;
    user.as_object()["quests"] = std::move(quests);
    change(user.as_object());
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    ASSERT_NE(eng::Prefs::OpenFile(s.store.string()).outcome, eng::StoreOpenReport::Outcome::Failed);
    eng::Prefs::SetString("User", eng::json::serialize(user));
    if (more) more();
    eng::Prefs::Save();
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  }

  // A player at level 3 who has played the quests from the field up to the heroes' first outing
  // (quest "36": a hero sent to the house's short room and back), as the game writes them.
  static void FinishTheFirstOuting(json::object& user) {
    json::object& quests = user["quests"].as_object();
    for (const char* id : {"2", "4", "31", "14", "15", "103", "3"})
      quests[id] = R"({"finish":1700000000,"missionAndCount":{"1":999999}})";
    quests["36"] = R"({"finish":1700000000,"missionAndCount":{"1":999999,"2":999999}})";
    user["levels"] = 3;
  }

  // The mission house 243 as unit ID on the home island of the seeded store.
  static void PlaceMissionHouse(int id) {
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/DefaultSaveData/WorldSave.json");
    json::value world = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    world.at("81").at("units").as_object()[std::to_string(id)] = json::object{
        {"sid", "243"}, {"id", id}, {"x", 19}, {"z", 12}, {"rotation", 1}, {"level", 1}, {"upgrade", 0},
        {"crafted", 0}, {"formulaId", json::array{}}, {"capacity", 0}, {"islandName", "StartIsland"}};
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(world));
  }

  // The point of bare ground nearest P.
  Vec2 Ground(Vec2 p) {
    const json::value* g = s.report.value().as_object().if_contains("ground");
    Vec2 best = p;
    float bestDistance = 1e9f;
    if (g && g->is_array())
      for (const json::value& at : g->as_array())
        if (auto q = PointOf(&at)) {
          const Vec2 d = *q - p;
          if (const float n = d.x * d.x + d.y * d.y; n < bestDistance) bestDistance = n, best = *q;
        }
    return best;
  }

  // The island as the last report tells it.
  Island Now() {
    Island out;
    for (const json::object& u : s.report.units())
      if (Int(u, "id") > 0) out[Int(u, "id")] = {Text(u, "sid"), Int(u, "x"), Int(u, "y"), Int(u, "rotation")};
    return out;
  }

  // The island as the store holds it: the current island's document with its pending changes.
  Island Stored() {
    Island out;
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    const auto opened = eng::Prefs::OpenFile(s.store.string());
    EXPECT_NE(opened.outcome, eng::StoreOpenReport::Outcome::Failed);
    auto world = eng::json::parse(eng::Prefs::GetString("UserCurrendWorld"));
    auto changes = eng::json::parse(eng::Prefs::GetString("CurrentSceneChanges"));
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    if (!world || !world->is_object() || world->as_object().empty()) return out;
    const json::value* units = eng::json::find(world->as_object().begin()->value(), "units");
    json::object all = units && units->is_object() ? units->as_object() : json::object();
    if (changes && changes->is_object())
      for (const auto& [id, record] : changes->as_object()) {
        if (eng::json::getInt(record, "id") == 0)
          all.erase(id);
        else
          all[id] = record;
      }
    for (const auto& [id, record] : all) {
      const int rotation = eng::json::getInt(record, "rotation");
      out[eng::json::getInt(record, "id")] = {eng::json::getString(record, "sid"), eng::json::getInt(record, "x"),
                                               eng::json::getInt(record, "z"), rotation == 0 ? 1 : rotation};
    }
    return out;
  }

  // Drags the finger from FINGER onto each unit in turn; where the finger ends. The finger
  // follows the unit as a player's eye does: in the screen's edge bands the view scrolls under a
  // carried hand, so the unit's point is read again on the way.
  Vec2 DragOver(Vec2 finger, const std::vector<int>& ids) {
    for (int id : ids) {
      for (int hop = 0; hop < 40; ++hop) {
        s.Settle(1);
        auto p = Centre(id);
        EXPECT_TRUE(p) << "unit " << id;
        if (!p) return finger;
        const Vec2 d = *p - finger;
        if (d.length() < 6) break;
        const Vec2 to = d.length() > 60 ? finger + d * (60 / d.length()) : *p;
        s.DragThrough(finger, {to}, 3);
        finger = to;
      }
    }
    return finger;
  }

  // A click on unit ID raises its hand; the hand is dragged onto each of TARGETS until DONE holds. A
  // hand that did not take the finger (pressed while it popped in) is raised again, as a player
  // would. RAISED looks at the screen with the hand up, before it is taken.
  bool UseHand(int id, const std::vector<int>& targets, const std::function<bool(const Report&)>& done, const char* what,
               const std::function<void()>& raised = {}) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt > 0) std::cout << "[ NOTE     ] " << what << ": the hand raised again\n";
      BringIntoView(id);
      if (!ClickUnit(id, [&](const Report& r) {
            auto h = r.hand();
            return h && Flag(*h, "shown") && Int(*h, "unit") == id;
          }, what))
        continue;
      s.Settle(20);  // it pops in
      const auto handAt = [&]() -> std::optional<Vec2> {
        auto h = s.report.hand();
        return h && Flag(*h, "shown") ? PointOf(h->if_contains("at")) : std::nullopt;
      };
      // Over a unit at the island's edge the hand can stand under the HUD where the view cannot
      // follow: the player zooms out until it shows.
      for (int notch = 0; notch < 4 && !handAt(); ++notch) {
        std::cout << "[ NOTE     ] " << what << ": zoomed out to reach the hand\n";
        s.Wheel(kMiddle, false);
        s.Settle(10);
      }
      const auto at = handAt();
      if (!at) continue;
      if (raised && attempt == 0) raised();
      s.Down(*at);
      s.Settle(2);
      s.Up(DragOver(*at, targets));
      if (s.WaitFor(done, 5)) return true;
    }
    return false;
  }

  // FIELDS sown by a seed dragged out of the planting window that a click on the first opens.
  void Sow(const std::vector<int>& fields, bool shots) {
    {
      SCOPED_TRACE("plant the fields by dragging a seed over them");
      const int coins = s.report.held(kCoins);
      BringIntoView(fields[0]);
      ASSERT_TRUE(ClickUnit(fields[0], [](const Report& r) { return r.windowOpen("ProductFieldWindow") && r.widgetOf("seed", "100"); },
                            "the field"))
          << "the planting window opens on a click";
      s.Settle(30);  // the window pops in
      if (shots) s.Shot("planting_window");
      const Vec2 seed = *s.report.widgetOf("seed", "100");
      s.Down(seed);
      s.DragThrough(seed, {seed + Vec2{0, -70}}, 6);
      ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("ProductFieldWindow"); }, 3))
          << "the window closes when the seed leaves it";
      s.Settle(10);
      // Over every field, as the player sees them now.
      const Vec2 finger = DragOver(seed + Vec2{0, -70}, fields);
      if (shots) s.Shot("seed_hand_over_fields");
      s.Up(finger);
      ASSERT_TRUE(s.WaitFor([&](const Report& r) {
        for (int id : fields)
          if (auto u = r.unit(id); !u || !Flag(*u, "growing")) return false;
        return true;
      }, 5)) << "the hand sowed every field it passed";
      EXPECT_EQ(s.report.held(kCoins), coins - int(fields.size())) << "a coin a field";
      s.Settle(60);
      if (shots) s.Shot("fields_sown");
    }
  }

  // The fields sown by a seed dragged out of the planting window, left to ripen, and reaped by the
  // hand that a click on a ripe field raises.
  void SowAndHarvest(bool shots) {
    std::vector<int> fields = Free("field");
    ASSERT_GE(fields.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(Sow(fields, shots));
    {
      SCOPED_TRACE("harvest with the hand");
      PassTime(70);
      ASSERT_TRUE(s.WaitFor([&](const Report& r) {
        for (int id : fields)
          if (auto u = r.unit(id); !u || !Flag(*u, "ripe")) return false;
        return true;
      }, 10)) << "the fields ripen while the game is away";
      if (shots) s.Shot("fields_ripe");
      const int wheat = s.report.held(kWheat);
      const auto reaped = [&](const Report& r) { return r.held(kWheat) >= wheat + 2 * int(fields.size()); };
      // A hand that did not take the finger (pressed while it popped in) is raised again, as a
      // player would.
      for (int attempt = 0; attempt < 3 && !reaped(s.report); ++attempt) {
        std::vector<int> ripe;
        for (int id : fields)
          if (auto u = s.report.unit(id); u && Flag(*u, "ripe")) ripe.push_back(id);
        if (ripe.empty()) break;
        if (attempt > 0) std::cout << "[ NOTE     ] the gathering hand raised again for " << ripe.size() << " fields\n";
        BringIntoView(ripe[0]);
        ASSERT_TRUE(ClickUnit(ripe[0], [&](const Report& r) {
          auto h = r.hand();
          return h && Flag(*h, "shown") && Flag(*h, "collect") && PointOf(h->if_contains("at"));
        }, "the ripe field")) << "a click on a ripe field shows the gathering hand";
        s.Settle(20);  // it pops in
        if (shots && attempt == 0) s.Shot("gathering_hand");
        const Vec2 hand = *PointOf(s.report.hand()->if_contains("at"));
        s.Down(hand);
        s.Settle(2);
        s.Up(DragOver(hand, ripe));
        s.WaitFor(reaped, 5);
      }
      ASSERT_TRUE(reaped(s.report)) << "every field reaped: wheat " << s.report.held(kWheat) << " from " << wheat;
      s.Settle(30);
      if (shots) s.Shot("fields_harvested");
    }
  }

  WindowSession s;
  testsupport::DevServerProcess server;
  std::filesystem::path clockFile;
  std::int64_t offset = 0;
  double startDepth = 0;
  double CameraDepth() const {
    const json::value* cam = s.report.value().is_object() ? s.report.value().as_object().if_contains("camera") : nullptr;
    return cam && cam->is_array() && cam->as_array().size() == 3 ? cam->as_array()[2].to_number<double>() : 0;
  }
};

// ---- A new player's whole tutorial, played as a player plays it: nothing but the screen to go
// by. Each step is taken where its hint shows: below a world arrow's tip, at the first picture of
// a unit the arrow points down to; where an interface arrow points, at the first button its tip
// meets; along a finger's slide; on a message's button. The tutorial ends, and no step was taken
// where the screen showed something else ----
int TutorialPhaseOf(const Report& r);
void PressTutorialMessage(WindowSession& s, const char* what);

namespace tutorial_hints {
constexpr int kTheEnd = -1;
// The widget whose area holds P and that shows there, by path.
std::optional<std::string> WidgetAt(const Report& r, Vec2 p, const std::string& not_) {
  const std::optional<std::string> top = r.topAt(p);
  if (!top) return std::nullopt;
  const json::value* ws = r.value().as_object().if_contains("widgets");
  if (!ws || !ws->is_array()) return std::nullopt;
  std::optional<std::string> best;
  for (const json::value& v : ws->as_array()) {
    const json::object& w = v.as_object();
    const std::string path = Text(w, "path");
    if (path.empty() || path.find(not_) != std::string::npos) continue;
    const json::value* d = w.if_contains("drawn");
    if (!d || !d->is_array() || d->as_array().size() != 4) continue;
    const auto& a = d->as_array();
    const float x = float(a[0].to_number<double>()), y = float(a[1].to_number<double>());
    const float wd = float(a[2].to_number<double>()), ht = float(a[3].to_number<double>());
    if (p.x < x || p.y < y || p.x > x + wd || p.y > y + ht) continue;
    if (*top == path || top->rfind(path + "/", 0) == 0)
      if (!best || path.size() > best->size()) best = path;  // the innermost that shows there
  }
  return best;
}
}  // namespace tutorial_hints

TEST_F(WindowPlaythrough, ANewPlayerFinishesTheTutorialByItsHints) {
  using namespace tutorial_hints;
  ASSERT_TRUE(Start());
  auto phase = [&] { return TutorialPhaseOf(s.report); };
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return TutorialPhaseOf(r) == 1; }, 15)) << "the tutorial starts";

  // The lowest point an arrow's tip reaches over a bounce, once it shows and the view has come to rest.
  auto arrowTip = [&](const char* kind) -> std::optional<Vec2> {
    if (!s.WaitFor([&](const Report& r) { return !r.hintEntries(kind).empty(); }, 12)) return std::nullopt;
    // The eye waits for the view to come to rest over what the arrow marks.
    auto camera = [](const Report& r) { return json::serialize(r.value().as_object().at("camera")); };
    std::string still = camera(s.report);
    for (int look = 0, same = 0; look < 60 && same < 10; ++look) {
      s.Settle(3);
      const std::string now = camera(s.report);
      same = now == still ? same + 1 : 0;
      still = now;
    }
    std::optional<Vec2> low;
    for (int look = 0; look < 40; ++look) {
      s.Settle(3);
      for (const json::object& h : s.report.hintEntries(kind))
        if (auto tip = PointOf(h.if_contains("tip")); tip && (!low || tip->y > low->y)) low = tip;
    }
    return low;
  };
  // Taps the first unit's picture straight below the tip of the arrow of KIND; returns what it tapped.
  // MARKSASTROLLER: the arrow's unit is one that walks about (the prince).
  auto followArrow = [&](const char* kind, const std::function<bool(const Report&)>& done, const char* what,
                         bool marksAStroller = false) {
    SCOPED_TRACE(what);
    const std::optional<Vec2> tip = arrowTip(kind);
    ASSERT_TRUE(tip) << what << ": an arrow shows";
    // The eye follows the arrow down to the first picture under it, a finger's width either side.
    // A stroller under an arrow that marks a standing unit is looked past to what stands there for
    // good; where only a stroller shows, it is let walk on (one that stays is what the arrow marks).
    // A tap that does nothing sends the eye on down to the next picture (a taller unit behind the
    // marked one shows between the arrow and it).
    auto walker = [&](const std::string& path) {
      for (const json::object& u : s.report.units())
        if (Text(u, "path") == path) return Flag(u, "walker");
      return false;
    };
    std::set<std::string> tried;
    std::string target;
    bool ok = false;
    for (int pick = 0; pick < 3 && !ok; ++pick) {
      std::optional<Vec2> at;
      std::string lastWalker;
      for (int look = 0, still = 0; look < 8 && !at; ++look) {
        std::optional<Vec2> found, strolling;
        std::string unit, stroller;
        for (float dy = 2; dy < 260 && !found; dy += 4)
          for (float dx : {0.f, -8.f, 8.f, -16.f, 16.f, -24.f, 24.f}) {
            const auto u = UnitPictureAt(s.report, *tip + Vec2{dx, dy});
            if (!u || found || tried.count(*u)) continue;
            if (marksAStroller || !walker(*u))
              found = *tip + Vec2{dx, dy}, unit = *u;
            else if (!strolling)
              strolling = *tip + Vec2{dx, dy}, stroller = *u;
          }
        if (!found) found = strolling, unit = stroller;
        if (!found) break;
        if (walker(unit)) {
          still = unit == lastWalker ? still + 1 : 0;
          lastWalker = unit;
          if (still < 2) {
            s.WaitFor([](const Report&) { return false; }, 2);
            continue;
          }
        }
        at = found;
        target = unit;
      }
      if (!at) break;
      tried.insert(target);
      // The eye has found what the arrow points at; the finger presses on it where it shows.
      for (const json::object& u : s.report.units())
        if (Text(u, "path") == target)
          if (auto on = PointOf(u.if_contains("at"))) at = on;
      if (pick == 0) s.Shot(std::string("hint_") + std::to_string(phase()) + "_arrow");
      std::cout << "[ NOTE     ] " << what << ": the arrow points at " << target << "\n";
      for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
        s.Click(*at);
        ok = s.WaitFor(done, 4);
      }
    }
    ASSERT_FALSE(tried.empty()) << what << ": below the arrow's tip at (" << tip->x << ", " << tip->y << ") no unit shows";
    ASSERT_TRUE(ok) << what << ": a tap on " << target << ", which the arrow points at, moves the tutorial on";
  };
  // Presses the first button that the interface arrow's tip meets on its way.
  auto followInterfaceArrow = [&](const std::function<bool(const Report&)>& done, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.hintEntries("interface").empty(); }, 12)) << what;
    s.Settle(30);
    const json::object h = s.report.hintEntries("interface").front();
    const auto tip = PointOf(h.if_contains("tip"));
    ASSERT_TRUE(tip);
    const std::string side = Text(h, "side");
    const Vec2 step = side == "left" ? Vec2{4, 0} : side == "right" ? Vec2{-4, 0} : side == "top" ? Vec2{0, 4} : Vec2{0, -4};
    std::optional<Vec2> at;
    std::string button;
    for (int i = 1; i < 80 && !at; ++i) {
      const Vec2 p = *tip + step * float(i);
      if (auto w = WidgetAt(s.report, p, "Arrow")) at = p + step * 3, button = *w;
    }
    ASSERT_TRUE(at) << what << ": the arrow's tip meets no button";
    s.Shot(std::string("hint_") + std::to_string(phase()) + "_interface_arrow");
    std::cout << "[ NOTE     ] " << what << ": the arrow points at " << button << "\n";
    s.Click(*at);
    ASSERT_TRUE(s.WaitFor(done, 5)) << what << ": " << button << " pressed";
  };
  // Drags along the slide the finger shows, from where its tip starts to where it ends.
  auto followFinger = [&](const std::function<bool(const Report&)>& done, const char* what, Vec2 beyond = {}) {
    FollowFinger(done, what, std::string("hint_") + std::to_string(phase()) + "_finger", beyond);
  };
  auto pressMessage = [&](const char* what) { PressTutorialMessage(s, what); };
  auto reached = [](int n) { return [n](const Report& r) { return TutorialPhaseOf(r) >= n || TutorialPhaseOf(r) == kTheEnd; }; };
  // A window's own button that the player reads and presses (the level's OK).
  auto pressButton = [&](const std::string& window, const std::string& button,
                         const std::function<bool(const Report&)>& done, const char* what) {
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(window) && r.widget(button).has_value(); }, 12))
        << what << " shows";
    s.Settle(90);  // it comes in after its effects
    ASSERT_TRUE(ClickUntil(*s.report.widget(button), done, what)) << what;
  };

  s.WaitFor([](const Report&) { return false; }, 8);  // the intro flies in
  ASSERT_NO_FATAL_FAILURE(followArrow("mark", reached(2), "the sleeping prince", true));
  ASSERT_TRUE(s.WaitFor(reached(3), 10));
  ASSERT_NO_FATAL_FAILURE(pressMessage("the opening dialogue"));
  ASSERT_TRUE(s.WaitFor(reached(5), 10));
  ASSERT_NO_FATAL_FAILURE(pressMessage("the pair's dialogue"));
  ASSERT_NO_FATAL_FAILURE(followArrow("mark", reached(7), "the chest"));
  ASSERT_TRUE(s.WaitFor(reached(8), 8));
  ASSERT_NO_FATAL_FAILURE(pressMessage("the helper's message"));
  ASSERT_NO_FATAL_FAILURE(pressMessage("the pair's plans"));
  ASSERT_NO_FATAL_FAILURE(pressMessage("the den's message"));
  {
    // The den has no arrow: its message names it, and its building bubble is what shows over it.
    SCOPED_TRACE("the den");
    ASSERT_TRUE(s.WaitFor([](const Report& r) {
      for (const json::object& u : r.units())
        if (const json::value* bs = u.if_contains("bubbles"); bs && bs->is_array())
          for (const json::value& b : bs->as_array())
            if (Text(b.as_object(), "kind") == "construction") return true;
      return false;
    }, 10));
    s.Settle(60);
    std::optional<Vec2> bubble;
    for (const json::object& u : s.report.units())
      if (const json::value* bs = u.if_contains("bubbles"); bs && bs->is_array())
        for (const json::value& b : bs->as_array())
          if (Text(b.as_object(), "kind") == "construction") bubble = PointOf(b.as_object().if_contains("at"));
    ASSERT_TRUE(bubble);
    ASSERT_TRUE(ClickUntil(*bubble, reached(12), "the den's bubble"));
  }
  ASSERT_TRUE(s.WaitFor(reached(14), 12)) << "the worker steps out of the bush";
  ASSERT_NO_FATAL_FAILURE(pressMessage("the worker's dialogue"));
  ASSERT_NO_FATAL_FAILURE(pressMessage("the spring's message"));
  ASSERT_NO_FATAL_FAILURE(followArrow("mark", reached(17), "the spring"));
  ASSERT_NO_FATAL_FAILURE(pressButton("LevelUpWindow", "/OkButton", reached(18), "the second level's OK"));
  ASSERT_NO_FATAL_FAILURE(followArrow("mark", reached(19), "the old tree"));
  ASSERT_TRUE(s.WaitFor(reached(20), 8));
  ASSERT_NO_FATAL_FAILURE(pressMessage("the market's message"));
  ASSERT_NO_FATAL_FAILURE(followInterfaceArrow(reached(22), "the market's build button"));
  ASSERT_TRUE(s.WaitFor(reached(23), 10)) << "the market stands built";
  ASSERT_NO_FATAL_FAILURE(pressMessage("the market's dialogue"));
  ASSERT_NO_FATAL_FAILURE(pressMessage("the fields' message"));
  {
    SCOPED_TRACE("the two ripe fields");
    ASSERT_EQ(phase(), 25);
    for (int field = 0; field < 2 && phase() == 25; ++field) {
      // The arrow leads to a ripe field; a tap raises the hand, whose finger shows the way over the fields.
      ASSERT_NO_FATAL_FAILURE(followArrow("mark", [](const Report& r) { auto h = r.hand(); return h && Flag(*h, "shown"); },
                                          field == 0 ? "the first ripe field" : "the other ripe field"));
      ASSERT_NO_FATAL_FAILURE(followFinger([&](const Report& r) {
        return TutorialPhaseOf(r) != 25 || !r.hand() || !Flag(*r.hand(), "shown");
      }, "the harvest hand", Vec2{40, 25}));
      s.WaitFor([](const Report& r) { return TutorialPhaseOf(r) != 25; }, 3);
    }
    ASSERT_TRUE(s.WaitFor(reached(27), 6)) << "both fields are harvested";
  }
  ASSERT_NO_FATAL_FAILURE(followArrow("mark", reached(28), "the market"));
  ASSERT_NO_FATAL_FAILURE(followInterfaceArrow(reached(29), "the first order's sell button"));
  ASSERT_TRUE(s.WaitFor(reached(31), 10));
  ASSERT_NO_FATAL_FAILURE(pressMessage("the pond's message"));
  ASSERT_NO_FATAL_FAILURE(pressMessage("the pond's dialogue"));
  ASSERT_NO_FATAL_FAILURE(followFinger(reached(34), "the seed onto the pond"));
  ASSERT_NO_FATAL_FAILURE(pressButton("LevelUpWindow", "/OkButton", reached(35), "the third level's OK"));
  {
    SCOPED_TRACE("the second field");
    // The shop opens on the field: its finger shows the drag out onto the island, the translucent
    // field the spot, and a finger from the field to it; the tick pays.
    ASSERT_NO_FATAL_FAILURE(followFinger([](const Report& r) {
      for (const json::object& u : r.units())
        if (Flag(u, "up")) return true;
      return false;
    }, "the field out of the shop"));
    for (int slide = 0; slide < 3 && !s.report.barButton("confirm"); ++slide)
      ASSERT_NO_FATAL_FAILURE(followFinger([](const Report& r) {
        const json::value* bar = r.value().as_object().if_contains("confirmBar");
        return bar && r.barButton("confirm");
      }, "the field to its spot"));
    s.Settle(20);
    s.Shot("tutorial_field_on_its_spot");
    ASSERT_TRUE(ClickUntil(*s.report.barButton("confirm"), reached(36), "the tick"));
  }
  ASSERT_NO_FATAL_FAILURE(pressMessage("the closing words"));
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return TutorialPhaseOf(r) == kTheEnd; }, 10)) << "the tutorial ends";
  s.Settle(30);
  s.Shot("tutorial_done");
}

TEST_F(WindowPlaythrough, ANewPlayersFirstSessionInTheWindow) {
  // A new player starts in the tutorial (a session of its own): this one has just finished it.
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}));
  ASSERT_TRUE(Start());
  ASSERT_EQ(s.report.level(), 1);
  startDepth = CameraDepth();
  s.Shot("start");

  // ---- The island at rest while the heroes and workers stroll: what the window shows (its kept
  // back with the walkers drawn over it) is what the game's own screenshot draws, but for the
  // edges the window's scale blurs and what moves between the two pictures (walkers, the
  // weathervane, the stream) ----
  {
    SCOPED_TRACE("the window at rest with the walkers strolling");
    eng::gfx::CompareOptions walkers;
    walkers.channelTolerance = 64;
    walkers.maxDifferingFraction = 0.06;
    for (int round = 0; round < 3; ++round) {
      s.Settle(40);
      const std::filesystem::path shown = s.Grab("window_at_rest", 720, 1280);
      ASSERT_FALSE(shown.empty()) << "the window's picture could not be read";
      const std::filesystem::path drawn = s.Shot("drawn_at_rest");
      const auto same = eng::gfx::comparePngs(shown, drawn, walkers, s.folder / "window_at_rest_diff.png");
      EXPECT_TRUE(same.match) << "round " << round << ": " << same.summary();
    }
  }

  // ---- A timed offer: the welcome offer's icon counts its day down in the top panel; a tap opens
  // its window, OK shuts it ----
  {
    SCOPED_TRACE("the welcome offer's icon opens its window");
    ClickHud("Grid/101_actions");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("PromoWindow") && r.widget("/CloseButton"); }, 5))
        << "the offer's window opens";
    s.Settle(50);  // it scales in for 0.7 s
    s.Shot("timed_offer");
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("PromoWindow", "/CloseButton", "the offer's cross"));
    ASSERT_FALSE(s.report.windowOpen("PromoWindow")) << "its cross shuts it";
  }

  // ---- Fields: a click opens the planting window, a seed dragged out of it sows the fields; the
  // ripe fields are reaped with the hand ----
  SowAndHarvest(true);

  // ---- An animal: fed with the hand, its product collected with the hand ----
  {
    SCOPED_TRACE("feed the hen and collect its egg");
    std::vector<int> hens = Free("animal", "301");
    ASSERT_FALSE(hens.empty());
    const int hen = hens.front();
    const int feed = s.report.held(kFeed);
    ASSERT_GT(feed, 0);
    ASSERT_TRUE(UseHand(hen, {hen}, [&](const Report& r) { auto u = r.unit(hen); return u && Flag(*u, "producing"); },
                        "the hungry hen"))
        << "the feeding hand dragged over the hen fed it";
    EXPECT_EQ(s.report.held(kFeed), feed - 1);
    PassTime(310);
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(hen); return u && Flag(*u, "ready"); }, 10));
    s.Shot("hen_ready");
    const int eggs = s.report.held(kEggs);
    ASSERT_TRUE(UseHand(hen, {hen}, [&](const Report& r) { return r.held(kEggs) == eggs + 1; }, "the ready hen"))
        << "the collecting hand dragged over the hen collected the egg";
    s.Settle(20);
    s.Shot("egg_collected");
  }

  // ---- The spring: a click takes its full heap of energy; it gathers again over time, and a pause
  // plans the notice for when it is full ----
  {
    SCOPED_TRACE("collect the spring's energy");
    constexpr int kEnergy = 2;
    const auto springs = s.report.units("mining", "220");
    ASSERT_EQ(springs.size(), 1u) << "the new player's spring";
    const int spring = Int(springs.front(), "id");
    ASSERT_TRUE(Flag(springs.front(), "ready")) << "its heap waits";
    EXPECT_EQ(Int(springs.front(), "heap"), 10);
    BringIntoView(spring);
    s.Settle(20);
    s.Shot("spring_heap");
    const int energy = s.report.held(kEnergy);
    ASSERT_TRUE(ClickUnit(spring, [&](const Report& r) { return r.held(kEnergy) == energy + 10; }, "the spring"))
        << "a click puts its ten energy into the stock";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(spring); return u && !Flag(*u, "ready"); }, 3));
    EXPECT_EQ(Int(*s.report.unit(spring), "heap"), 0) << "it gathers again from now";
    PassTime(65);
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(spring); return u && Int(*u, "heap") == 1 && Flag(*u, "ready"); }, 5))
        << "a minute later it holds one";
    s.Shot("spring_gathered");
    std::ifstream in(s.folder / "game.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("s: Your spring is full of energy!"), std::string::npos) << "the pause planned the full spring";
    TakeReward();
  }

  // ---- Going to the background plans the local notifications: the growing fields' and the fed
  // hen's, written to the game's log as each pause hands them over ----
  {
    SCOPED_TRACE("the notifications planned on pause");
    std::ifstream in(s.folder / "game.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* text : {"Your farm misses you!", "Your harvest is ripe!", "Your animals have their products ready!"})
      EXPECT_NE(log.find(std::string("s: ") + text), std::string::npos) << "no notification planned with: " << text;
    s.Shot("back_from_the_background");
  }

  // ---- A recipe: the building's window, a double click on a recipe queues it, a click collects ----
  {
    SCOPED_TRACE("queue a recipe and collect it");
    int bakery = 0;
    for (const json::object& b : s.report.units("building", "200"))
      if (Int(b, "block") == 0 && Int(b, "level") >= 1) bakery = Int(b, "id");
    ASSERT_NE(bakery, 0) << "the new player's production building";
    const int wheat = s.report.held(kWheat);
    BringIntoView(bakery);
    ASSERT_TRUE(ClickUnit(bakery, [](const Report& r) { return r.windowOpen("ProductionWindow") && r.widgetOf("recipe", "1000"); },
                          "the bakery"))
        << "the production window opens on a click";
    s.Settle(40);
    s.Shot("production_window");
    s.DoubleClick(*s.report.widgetOf("recipe", "1000"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) {
      auto u = r.unit(bakery);
      if (!u) return false;
      const json::value* q = u->if_contains("queue");
      return q && q->is_array() && !q->as_array().empty() && q->as_array()[0] == "1000";
    }, 5)) << "the double click queued the recipe";
    EXPECT_EQ(s.report.held(kWheat), wheat - 3);
    s.Settle(10);
    s.Shot("recipe_queued");
    // A click beside the window closes it (it has no close button).
    s.Click({360, 1200});
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("ProductionWindow"); }, 3))
        << "a click beside it closes it";
    s.Settle(30);
    TakeReward();  // the queued recipe did a quest
    PassTime(130);
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(bakery); return u && Flag(*u, "ready"); }, 10));
    s.Shot("recipe_ready");
    const int flour = s.report.held(20);
    BringIntoView(bakery);
    ASSERT_TRUE(ClickUnit(bakery, [&](const Report& r) { return r.held(20) == flour + 1; }, "the ready bakery"))
        << "a click collects";
  }

  // ---- The trading post: a click opens its order board, its close button shuts it ----
  {
    SCOPED_TRACE("the trading post's orders");
    const std::vector<json::object> posts = s.report.units("unit", "179");
    ASSERT_FALSE(posts.empty()) << "the new player's trading post";
    const int post = Int(posts.front(), "id");
    BringIntoView(post);
    ASSERT_TRUE(ClickUnit(post, [](const Report& r) { return r.windowOpen("TradeWindow") && r.widget("/Close"); },
                          "the trading post"))
        << "a click opens the order window";
    s.Settle(40);  // it slides in
    s.Shot("trade_orders");

    // A swap: the card's place gets another order that opens ten minutes later (the stock and the
    // gems stay for the steps after this one: the zone wants the wheat).
    const auto board = [&] {
      std::vector<json::object> out;
      const json::value* t = s.report.value().as_object().if_contains("trades");
      if (t && t->is_array())
        for (const json::value& o : t->as_array()) out.push_back(o.as_object());
      return out;
    };
    ASSERT_EQ(board().size(), 9u) << "the board is full";
    std::optional<json::object> swap;
    for (const json::object& w : s.report.widgetsOf("tradeSwap"))
      if (Flag(w, "hit") && !swap) swap = w;
    ASSERT_TRUE(swap) << "a card to swap";
    int at = -1;
    for (std::size_t i = 0; i < board().size(); ++i)
      if (std::to_string(Int(board()[i], "id")) == Text(*swap, "id")) at = int(i);
    ASSERT_GE(at, 0);
    const int openedAt = Int(board()[at], "openTime");
    const int heldGems = s.report.held(5);
    s.Click(*PointOf(swap->if_contains("at")));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) {
      const json::value* t = r.value().as_object().if_contains("trades");
      return t && t->is_array() && t->as_array().size() == 9 &&
             Int(t->as_array()[at].as_object(), "openTime") >= openedAt + 500;
    }, 5)) << "the swapped place holds an order closed for ten minutes";
    s.Settle(10);
    EXPECT_TRUE(s.report.widgetOf("tradeSpeed", std::to_string(Int(board()[at], "id"))))
        << "the swapped card offers to open its order for a gem";
    EXPECT_EQ(s.report.held(5), heldGems) << "a swap is free";
    s.Shot("trade_order_swapped");
    TakeReward();  // the swap may have done a quest
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/Close").has_value(); }, 5));
    s.Click(*s.report.widget("/Close"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("TradeWindow"); }, 5)) << "its button shuts it";
    s.Settle(30);
  }

  // ---- The ship's tent: a click opens the ship window, its close button shuts it ----
  {
    SCOPED_TRACE("the ship in its tent");
    const std::vector<json::object> tents = s.report.units("tent", "816");
    ASSERT_FALSE(tents.empty()) << "the new player's tent";
    const int tent = Int(tents.front(), "id");
    BringIntoView(tent);
    ASSERT_TRUE(ClickUnit(tent, [](const Report& r) { return r.windowOpen("ShipWindow") && r.widget("/Close"); },
                          "the tent"))
        << "a click opens the ship window";
    s.Settle(30);  // it pops in
    s.Shot("ship_window");
  }

  // ---- The ship's hold: a good dragged from the stock onto the hold, three of it picked, and back ----
  {
    SCOPED_TRACE("loading the ship's hold");
    auto held = [](const Report& r, const std::string& sid) {
      const json::value* ship = r.value().as_object().if_contains("ship");
      const json::value* hold = ship && ship->is_object() ? ship->as_object().if_contains("hold") : nullptr;
      const json::value* n = hold && hold->is_object() ? hold->as_object().if_contains(sid) : nullptr;
      return n && n->is_number() ? n->to_number<int>() : 0;
    };
    std::optional<json::object> good;
    for (const json::object& w : s.report.widgetsOf("shipStock"))
      if (Flag(w, "hit") && Int(w, "count") >= 3 && !good) good = w;
    ASSERT_TRUE(good) << "a good of three or more in the stock list";
    const std::string sid = Text(*good, "id");
    const int inStock = s.report.held(std::stoi(sid));
    const auto holdList = s.report.widget("/Hold/Scroll");
    ASSERT_TRUE(holdList) << "the hold's list";
    // A real drag, held still over the hold before the finger lifts.
    const Vec2 from = *PointOf(good->if_contains("at"));
    s.Down(from);
    s.DragThrough(from, {*holdList}, 12);
    s.Settle(3);
    s.Up(*holdList);
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/Plus1").has_value(); }, 5))
        << "the count picker asks how many";
    s.Settle(20);  // it pops in
    for (int i = 0; i < 2; ++i) {
      s.Click(*s.report.widget("/Plus1"));
      s.Settle(4);
    }
    s.Shot("ship_count_picker");
    s.Click(*s.report.widget("/Body/Replace"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return held(r, sid) == 3; }, 5)) << "three go into the hold";
    s.Settle(10);
    EXPECT_EQ(s.report.held(std::stoi(sid)), inStock - 3) << "and leave the stock";
    ASSERT_TRUE(s.report.widgetOf("shipHold", sid)) << "the hold's list shows them";
    s.Shot("ship_hold_loaded");

    // Back into the stock: dragged over, all three picked, moved.
    const auto entry = s.report.widgetOf("shipHold", sid);
    const auto stockList = s.report.widget("/Stock/Scroll");
    ASSERT_TRUE(entry && stockList);
    s.Down(*entry);
    s.DragThrough(*entry, {*stockList}, 12);
    s.Settle(3);
    s.Up(*stockList);
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/Plus10").has_value(); }, 5)) << "the picker again";
    s.Settle(20);
    s.Click(*s.report.widget("/Plus10"));
    s.Settle(4);
    s.Click(*s.report.widget("/Body/Replace"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return held(r, sid) == 0 && r.held(std::stoi(sid)) == inStock; }, 5))
        << "the hold empties into the stock";
    s.Settle(10);
    s.Click(*s.report.widget("/Body/Close"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("ShipWindow"); }, 5)) << "its button shuts it";
    s.Settle(30);
  }

  // ---- The quest strip as a new player meets it: each quest shows who gives it ----
  {
    SCOPED_TRACE("the quest strip");
    TakeReward();
    s.Settle(60);
    std::vector<json::object> shown;
    for (const json::object& e : s.report.widgetsOf("quest"))
      if (Flag(e, "hit")) shown.push_back(e);
    ASSERT_FALSE(shown.empty()) << "the strip shows a quest";
    for (const json::object& e : shown) EXPECT_FALSE(Text(e, "head").empty()) << "quest " << Text(e, "id") << " has a head";
    s.Shot("quest_strip");
  }

  // ---- The quest strip: a tap opens the quest window on the quest, an arrow browses, OK closes ----
  {
    SCOPED_TRACE("the quest window");
    // A quest just done leaves the strip a moment after its reward: the strip is read once it stands.
    std::string first;
    for (int attempt = 0; attempt < 4 && first.empty(); ++attempt) {
      TakeReward();
      s.Settle(60);
      const std::vector<json::object> all = s.report.widgetsOf("quest");
      ASSERT_GE(all.size(), 2u) << "the open quests on the strip";
      // The entries the strip shows now; the others are scrolled past its clip.
      std::vector<json::object> strip;
      std::copy_if(all.begin(), all.end(), std::back_inserter(strip), [](const json::object& e) { return Flag(e, "hit"); });
      ASSERT_FALSE(strip.empty()) << "the strip shows a quest";
      const std::string id = Text(strip.front(), "id");
      s.Click(*PointOf(strip.front().if_contains("at")));
      if (s.WaitFor([&](const Report& r) { return r.questShown() == id; }, 5)) {
        first = id;
        break;
      }
      std::cout << "[ NOTE     ] the strip's quest " << id << ": tapped again\n";
      if (auto close = s.report.widget("/Close")) s.Click(*close);
      else if (auto button = s.report.widget("/CloseButton")) s.Click(*button);
      s.WaitFor([](const Report& r) { return r.windows().empty(); }, 3);
    }
    ASSERT_FALSE(first.empty()) << "a tap on a quest of the strip opens its window";
    s.Settle(40);  // it pops in
    s.Shot("quest_window");
    ASSERT_TRUE(s.report.widget("QuestWindow(Clone)/Next")) << "the arrows show with more than one quest";
    s.Click(*s.report.widget("QuestWindow(Clone)/Next"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return !r.questShown().empty() && r.questShown() != first; }, 5))
        << "the arrow shows the next quest";
    s.Settle(40);
    s.Shot("quest_window_next");
    s.Click(*s.report.widget("QuestWindow(Clone)/OkButton"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("QuestWindow"); }, 5)) << "OK closes it";
    s.Settle(30);
  }

  // ---- A mission's help: a quest of the strip, then its mission's help button, which leads to
  // where the mission advances (the camera to a unit and its window, the shop or the stock) ----
  {
    SCOPED_TRACE("a mission's help");
    TakeReward();
    s.Settle(60);
    std::vector<json::object> strip;
    for (const json::object& e : s.report.widgetsOf("quest"))
      if (Flag(e, "hit")) strip.push_back(e);
    ASSERT_FALSE(strip.empty()) << "the strip shows a quest";
    const std::string id = Text(strip.front(), "id");
    s.Click(*PointOf(strip.front().if_contains("at")));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.questShown() == id; }, 5)) << "quest " << id << " opens";
    s.Settle(40);
    // A mission that leads to a unit when the quest has one, else its first.
    std::optional<Vec2> help;
    std::string which;
    for (const json::object& e : s.report.widgetsOf("missionHelp")) {
      if (!Flag(e, "hit")) continue;
      if (!help || Int(e, "find") == 1) {
        help = PointOf(e.if_contains("at"));
        which = Text(e, "id");
      }
      if (Int(e, "find") == 1) break;
    }
    ASSERT_TRUE(help) << "the quest window shows its missions' help buttons";
    s.Click(*help);
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.questShown().empty(); }, 5))
        << "the help of mission " << which << " leaves the quest window";
    s.Settle(150);  // the camera glides there and the window opens
    s.Shot("mission_help");
    std::cout << "[ NOTE     ] the help of mission " << which << " opened:";
    for (const std::string& w : s.report.windows()) std::cout << " " << w;
    std::cout << "\n";
    for (int attempt = 0; attempt < 4 && !s.report.windows().empty(); ++attempt) {
      if (auto close = s.report.widget("/Close")) s.Click(*close);
      else if (auto button = s.report.widget("/CloseButton")) s.Click(*button);
      else if (auto ok = s.report.widget("/OkButton")) s.Click(*ok);
      else s.Click({360, 760});  // the planting window: a tap beside its panel
      s.WaitFor([](const Report& r) { return r.windows().empty(); }, 3);
      s.Settle(20);
    }
    ASSERT_TRUE(s.report.windows().empty()) << "what the help opened closes";
    s.Settle(30);
  }

  // ---- Lift, move, turn and put down a unit ----
  const auto place = [&](int id, const char* what) { return PlaceLifted(id, what); };
  {
    SCOPED_TRACE("lift, move, turn and put down a unit");
    // A bench the finger reaches: a trader who spawned in front of one may stand there for good.
    int bench = 0;
    for (const int candidate : Free("unit", "500")) {
      BringIntoView(candidate);
      if (PressableAt(candidate, 8)) {
        bench = candidate;
        break;
      }
    }
    ASSERT_NE(bench, 0) << "a flower bed stands free";
    const json::object before = Unit(bench);
    const auto up = [&](const Report& r) { auto u = r.unit(bench); return u && Flag(*u, "up"); };
    for (int attempt = 0; attempt < 3 && !up(s.report); ++attempt) {
      if (attempt > 0) {
        std::cout << "[ NOTE     ] the bench: held again\n";
        s.Up(*At(bench));
        s.Settle(10);
      }
      BringIntoView(bench);
      const auto at = PressableAt(bench);
      ASSERT_TRUE(at) << "the bench can be pressed";
      s.Down(*at);
      s.WaitFor(up, 4);
    }
    ASSERT_TRUE(up(s.report)) << "holding lifts the unit";
    s.Shot("unit_lifted");
    const Vec2 finger = place(bench, "the bench");
    s.Up(finger);
    s.Settle(40);  // it settles on its cells
    auto rotate = s.report.barButton("rotate");
    ASSERT_TRUE(rotate) << "the confirm bar shows its turn button";
    s.Click(*rotate);
    ASSERT_TRUE(s.WaitFor([&](const Report& r) {
      auto u = r.unit(bench);
      return u && Int(*u, "rotation") == -Int(before, "rotation");
    }, 3)) << "the bar's turn button turns it";
    s.Settle(10);
    if (auto u = s.report.unit(bench); u && !Flag(*u, "canPlace")) {
      // Turned, it does not fit there: the finger takes it again, to free cells.
      const Vec2 again = *PointOf(u->if_contains("centre"));
      s.Down(again);
      s.Settle(4);
      s.Up(place(bench, "the turned bench"));
      s.Settle(40);
    }
    s.Shot("unit_moved_and_turned");
    ASSERT_TRUE(s.report.barButton("confirm")) << "the tick on the screen";
    s.Click(*s.report.barButton("confirm"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(bench); return u && !Flag(*u, "up"); }, 3))
        << "the bar's tick puts it down";
    const json::object after = Unit(bench);
    EXPECT_TRUE(Int(after, "x") != Int(before, "x") || Int(after, "y") != Int(before, "y")) << "it moved";
  }

  // ---- The seasonal event: at level 2 its button shows with the days left, and the harvest
  // drops its lanterns, candles and ribbons into the stock ----
  {
    SCOPED_TRACE("the seasonal event");
    TakeReward();
    ASSERT_GE(s.report.level(), 2) << "the first session's quests raise the player to the event's level";
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/EventButton").has_value(); }, 5))
        << "the event button shows";
    const auto eventItems = [](const Report& r) { return r.held(2811) + r.held(2812) + r.held(2813); };
    const int before = eventItems(s.report);
    // Each field drops one with a chance of about three in five.
    for (int round = 0; round < 3 && eventItems(s.report) == before; ++round) SowAndHarvest(false);
    EXPECT_GT(eventItems(s.report), before) << "the harvest dropped the event's materials";
    TakeReward();
    s.Settle(60);
    s.Shot("event_materials");
  }

  // ---- The event window: the event button opens it with its missions; a covered mission is
  // completed (or the first one skipped for gems), and its store opens the shop of royal coins ----
  {
    SCOPED_TRACE("the event window");
    constexpr int kGems = 5;
    TakeReward();
    ASSERT_TRUE(ClickUntil(*s.report.widget("/EventButton"),
                           [](const Report& r) { return r.windowOpen("EventSystemWindow") && r.widget("EventSystemWindow(Clone)/Store"); },
                           "the event button"))
        << "the event button opens the event window";
    s.Settle(40);  // it pops in
    s.Shot("event_window");
    const int gems = s.report.held(kGems);
    const auto complete = s.report.widget("Buttons/Complete");
    if (complete) {
      const int lanterns = s.report.held(2811) + s.report.held(2812) + s.report.held(2813);
      s.Click(*complete);
      EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(2811) + r.held(2812) + r.held(2813) < lanterns; }, 5))
          << "the covered mission takes its materials";
    } else if (const auto skip = s.report.widget("Mission1/Buttons/Skip"); skip && gems >= 5) {
      s.Click(*skip);
      EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kGems) == gems - 5; }, 5)) << "the skip takes 5 gems";
    }
    TakeReward();
    s.Settle(30);
    s.Shot("event_window_after");
    if (s.report.windowOpen("EventSystemWindow") && s.report.widget("EventSystemWindow(Clone)/Store")) {
      ASSERT_TRUE(ClickUntil(*s.report.widget("EventSystemWindow(Clone)/Store"),
                             [](const Report& r) { return r.windowOpen("UniqueShopWindow"); }, "the event's store"))
          << "the store button opens the shop of the event's currency";
      s.Settle(40);
      s.Shot("event_store");
      ASSERT_TRUE(ClickUntil(*s.report.widget("UniqueShopWindow(Clone)/CloseButton"),
                             [](const Report& r) { return !r.windowOpen("UniqueShopWindow"); }, "the shop's close"));
    } else if (s.report.windowOpen("EventSystemWindow")) {
      s.Click(*s.report.widget("EventSystemWindow(Clone)/Close"));
    }
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("EventSystemWindow"); }, 5));
    s.Settle(30);
  }

  // ---- The shop: a flower bed dragged out of its row onto the island, paid on the tick ----
  {
    SCOPED_TRACE("buy a unit from the shop and place it");
    const int coins = s.report.held(kCoins);
    const Vec3 view = CameraAt();
    ClickHud("BottomGroup/ButtonShowWindow");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("ShopWindow") && r.widgetOf("tab", "3"); }, 5))
        << "the HUD's Shop button opens the shop";
    s.Settle(30);  // it slides in
    // The decor tab asks which decor first: the plain one.
    ClickUntil(*s.report.widgetOf("tab", "3"), [](const Report& r) { return r.widget("DecorCategory/Simple").has_value(); },
               "the decor tab");
    s.Settle(10);
    ASSERT_TRUE(ClickUntil(*s.report.widget("DecorCategory/Simple"),
                           [](const Report& r) { return r.widgetOf("shopRow", "500").has_value(); }, "the plain decor"))
        << "the flower bed is among the decor";
    s.Settle(20);
    s.Shot("shop");
    ASSERT_TRUE(DragOutOfShop(*s.report.widgetOf("shopRow", "500"), [](const Report& r) {
      for (const json::object& u : r.units("unit", "500"))
        if (Int(u, "id") <= 0 && Flag(u, "up")) return true;
      return false;
    })) << "the shop closes and the flower bed is under the finger";
    const Vec3 carried = CameraAt();
    EXPECT_LT(std::hypot(carried.x - view.x, carried.y - view.y), 0.5) << "the view stayed over the island";
    int bed = 0;
    for (const json::object& u : s.report.units("unit", "500"))
      if (Int(u, "id") <= 0 && Flag(u, "up")) bed = Int(u, "id");
    s.Up(place(bed, "the flower bed"));
    s.Settle(40);
    s.Shot("shop_unit_placing");
    ASSERT_TRUE(ConfirmPaid(coins - 30)) << "paid on the confirmation: coins " << s.report.held(kCoins) << " from " << coins;
    s.Settle(30);
    s.Shot("shop_unit_placed");
    // While the coins last, a decor offers its next copy beside the last: the bar's back button
    // declines it.
    const auto copyUp = [](const Report& r) {
      for (const json::object& u : r.units("unit", "500"))
        if (Int(u, "id") <= 0 && Flag(u, "up")) return true;
      return false;
    };
    if (copyUp(s.report)) {
      ASSERT_TRUE(s.report.barButton("cancel")) << "the bar's back button";
      ASSERT_TRUE(ClickUntil(*s.report.barButton("cancel"), [&](const Report& r) { return !copyUp(r); }, "the bar's back button"))
          << "the offered copy goes back";
      s.Settle(30);
    }
    EXPECT_EQ(s.report.held(kCoins), coins - 30) << "one bought";
  }

  // ---- A box: a click opens it ----
  {
    SCOPED_TRACE("open a box");
    TakeReward();
    const std::vector<int> boxes = Free("box");
    ASSERT_FALSE(boxes.empty()) << "a box on the open land";
    // What the box holds goes into the stock at the click (the box itself goes two seconds later).
    const auto stock = [](const Report& r) {
      const json::value* v = r.value().is_object() ? r.value().as_object().if_contains("stock") : nullptr;
      return v ? json::serialize(*v) : std::string();
    };
    const std::string before = stock(s.report);
    const int box = boxes.front();
    BringIntoView(box);
    ASSERT_TRUE(ClickUnit(box, [&](const Report& r) { return stock(r) != before; }, "the box"))
        << "a click opens the box and pays what it holds";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return !r.unit(box); }, 5)) << "the opened box goes";
    s.Settle(30);
    s.Shot("box_opened");
  }

  // ---- A zone: a click on its clouds opens its window; its button opens the zone ----
  {
    SCOPED_TRACE("open a zone from its clouds");
    TakeReward();
    // The clouds over the zone next to the open land stand on its cells as units of their own: the
    // one nearest the middle of the screen, brought into view.
    int under = 0;
    float nearest = 1e9f;
    for (const json::object& u : s.report.units())
      if (Int(u, "block") != 0 && Text(u, "zone") == "3" && Text(u, "sid") == "1990")
        if (auto c = PointOf(u.if_contains("centre")); c && (*c - kMiddle).length() < nearest)
          nearest = (*c - kMiddle).length(), under = Int(u, "id");
    ASSERT_NE(under, 0) << "clouds over zone 1003";
    BringIntoView(under);
    const std::optional<Vec2> cloud = At(under);
    ASSERT_TRUE(cloud) << "the clouds can be clicked";
    // The clouds answer a second after the last click (five quick ones ask for help instead).
    s.Click(*cloud);
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("OpenZoneWindow"); }, 5))
        << "a click on the clouds opens the zone's window";
    s.Settle(40);  // it pops in
    s.Shot("zone_window");
    // The materials' button when the stock holds them, the gems' button otherwise.
    auto open = s.report.widget("OpenZoneWindow(Clone)/Body/OpenButton");
    if (!open) open = s.report.widget("OpenZoneWindow(Clone)/Body/BuyButton");
    ASSERT_TRUE(open) << "the window's button to open the zone";
    s.Click(*open);
    ASSERT_TRUE(s.WaitFor([&](const Report& r) {
      if (r.windowOpen("OpenZoneWindow")) return false;
      for (const json::object& u : r.units())
        if (Int(u, "block") != 0 && Text(u, "zone") == "3") return false;
      return true;
    }, 10)) << "the zone opens: nothing of it is blocked any more";
    s.Settle(60);
    s.Shot("zone_opened");
    TakeReward();
  }

  // ---- The port: bought from the shop and built; the map then takes the player to the valley and home ----
  {
    SCOPED_TRACE("buy and build the port, travel to another land and back");
    TakeReward();
    int port = 0;
    ASSERT_NO_FATAL_FAILURE(BuyFromShop("14", "port", "789", 500, "the port", "shop_port", "port_placing", port));

    // Its construction window pays the level; a minute later the bubble pays the reward.
    ASSERT_NO_FATAL_FAILURE(BuildFirstLevel(port, "the port", "port_construction", "port_built"));

    // The map: the valley, and the home button back.
    ClickHud("/MapButton");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("TravelWindow") && r.widgetOf("land", "112"); }, 5))
        << "the HUD's map button opens the travel map";
    s.Settle(40);  // it pops in
    s.Shot("travel_map");
    const Island home = Now();
    ASSERT_TRUE(ClickUntil(*s.report.widgetOf("land", "112"), [](const Report& r) { return r.scene() != "81"; },
                           "the valley on the map"))
        << "a click on the valley leaves the home island";
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.scene() == "112" && r.island(); }, 60))
        << "the valley loads; the game is in " << s.report.scene();
    s.Settle(90);
    s.Shot("valley");

    // An invader of the valley: the raccoon asks for an egg; the hand dragged onto it drives it
    // off, its loot goes to the stock, and 2.4 s later it is gone.
    {
      SCOPED_TRACE("an invader driven off with the hand");
      const std::vector<json::object> raccoons = s.report.units("", "2199");
      ASSERT_FALSE(raccoons.empty()) << "the valley's invaders stand there";
      // The one furthest from the right edge: one by the island's edge there stays under the offer
      // strip's icons, and its hand above it under the HUD.
      const auto away = [](const json::object& u) {
        const auto p = PointOf(u.if_contains("centre"));
        return p ? p->x : 1e9f;
      };
      const int raccoon = Int(*std::min_element(raccoons.begin(), raccoons.end(),
                                                [&](const auto& a, const auto& b) { return away(a) < away(b); }),
                              "id");
      const int eggs = s.report.held(kEggs), coins = s.report.held(kCoins);
      ASSERT_GE(eggs, 1) << "the hen's egg is held";
      BringIntoView(raccoon);
      ASSERT_TRUE(ClickUnit(raccoon, [&](const Report& r) {
        auto h = r.hand();
        return h && Flag(*h, "shown") && Int(*h, "unit") == raccoon;
      }, "the raccoon")) << "a click on the raccoon shows the hand";
      s.Settle(30);  // it pops in
      s.Shot("invader_hand");
      ASSERT_TRUE(UseHand(raccoon, {raccoon}, [&](const Report& r) { return r.held(kEggs) == eggs - 1; }, "the raccoon"))
          << "the hand dragged onto the raccoon feeds it the egg";
      EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) > coins; }, 5)) << "its loot is paid";
      s.Shot("invader_fed");
      EXPECT_TRUE(s.WaitFor([&](const Report& r) { return !r.unit(raccoon); }, 10)) << "it leaves the valley";
      s.Settle(30);
    }
    ClickHud("/MapButton");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("TravelWindow") && r.widget("/HomeButton"); }, 5))
        << "the map opens in the valley";
    s.Settle(40);
    // The ship's hold is empty: the game asks before it flies home, and OK flies anyway.
    ASSERT_TRUE(ClickUntil(*s.report.widget("/HomeButton"),
                           [](const Report& r) { return r.windowOpen("HoldWindow") && r.widget("/ButtonTemplate(Clone)"); },
                           "the map's home button"))
        << "its home button asks about the empty hold";
    s.Settle(40);  // it pops in
    s.Shot("empty_hold_question");
    ASSERT_TRUE(ClickUntil(*s.report.widget("/ButtonTemplate(Clone)"), [](const Report& r) { return r.scene() != "112"; },
                           "the question's OK"))
        << "its OK leaves the valley";
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.scene() == "81" && r.island(); }, 60))
        << "the home island loads; the game is in " << s.report.scene();
    s.Settle(90);
    s.Shot("home_again");
    EXPECT_EQ(Difference(WithoutClouds(home), WithoutClouds(Now())), "") << "the home island is as it was left";
  }

  // ---- The item help: a double tap on the wheat in the stock leads the camera to a field ----
  {
    SCOPED_TRACE("search for wheat from the stock");
    if (s.report.held(kWheat) == 0) std::cout << "[ NOTE     ] no wheat held: the stock lists none to search for\n";
    if (s.report.held(kWheat) > 0) {
      const Vec3 view = CameraAt();
      const auto stockShown = [](const Report& r) { return r.windowOpen("StockWindow") && r.widgetOf("stockItem", "10"); };
      // A ready timed chest opens its window by itself on a quiet screen, maybe just as the stock
      // button is pressed: the player shuts it and presses again.
      for (int attempt = 0; attempt < 2 && !stockShown(s.report); ++attempt) {
        TakeReward();
        ClickHud("BottomGroup/ButtonOpenStockUpgrade");
        s.WaitFor([&](const Report& r) { return stockShown(r) || r.windowOpen("ChestBonusWindow"); }, 5);
      }
      ASSERT_TRUE(stockShown(s.report)) << "the HUD's stock button opens the stock with the wheat";
      s.Settle(30);
      s.Shot("stock_window");
      s.DoubleClick(*s.report.widgetOf("stockItem", "10"));
      ASSERT_TRUE(s.WaitFor([&](const Report& r) {
        if (r.windowOpen("StockWindow")) return false;
        const Vec3 now = CameraAt();
        return std::hypot(now.x - view.x, now.y - view.y) > 0.05;
      }, 5)) << "the stock closes and the camera moves";
      s.Settle(150);  // the camera's two-second glide to the field
      s.Shot("wheat_search_at_a_field");
      // The field shows its planting window; a click beside it closes it.
      if (s.report.windowOpen("ProductFieldWindow")) {
        s.Click({360, 1200});
        EXPECT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("ProductFieldWindow"); }, 3));
      }
      s.Settle(30);
      TakeReward();
    }
  }

  // ---- Windows shut by their crosses: the shop's ----
  {
    SCOPED_TRACE("the shop's close button");
    ClickHud("BottomGroup/ButtonShowWindow");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("ShopWindow") && r.widget("ShopWindow(Clone)/CloseButton"); }, 5));
    s.Settle(30);
    ASSERT_TRUE(ClickUntil(*s.report.widget("ShopWindow(Clone)/CloseButton"),
                           [](const Report& r) { return !r.windowOpen("ShopWindow"); }, "the shop's cross"))
        << "its cross shuts the shop";
    s.Settle(30);
  }

  // ---- The HUD's achievements and collections buttons open their windows, their crosses shut them ----
  {
    SCOPED_TRACE("the achievements and collections windows");
    struct Opened {
      const char* button;
      const char* window;
      const char* shot;
    };
    for (const Opened& o : {Opened{"/ButtonOpenAchivementsWindow", "AchivementWindow", "achievements"},
                            Opened{"/ButtonOpenCollectionWindow", "CollectionWindow", "collections"}}) {
      const std::string window = o.window, close = window + "(Clone)/Close";
      ClickHud(o.button);
      ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(window) && r.widget(close); }, 5))
          << o.button << " opens " << window;
      s.Settle(60);  // it slides in, then its cross answers
      s.Shot(o.shot);
      s.Click(*s.report.widget(close));
      ASSERT_TRUE(s.WaitFor([&](const Report& r) { return !r.windowOpen(window); }, 5)) << "its cross shuts it";
      s.Settle(30);
    }
  }

  // ---- The settings panel: the HUD's settings button slides it in, the sound goes off, the
  // notifications tab lists the four kinds; the settings button slides it out ----
  {
    SCOPED_TRACE("the settings panel");
    auto soundOn = [](const Report& r) {
      const json::value* v = r.value().is_object() ? r.value().as_object().if_contains("soundEffects") : nullptr;
      return v && v->is_bool() && v->as_bool();
    };
    ClickHud("/SettingsButton");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("SettingsWindow") && r.widget("/Cross"); }, 5))
        << "the settings button slides the panel in";
    s.Settle(40);
    s.Shot("settings_panel");
    ASSERT_TRUE(soundOn(s.report));
    ASSERT_TRUE(ClickUntil(*s.report.widget("settings_Tab/EnableSound"), [&](const Report& r) { return !soundOn(r); },
                           "the sound switch"))
        << "the sound goes off";
    s.Settle(10);
    s.Shot("settings_sound_off");
    ASSERT_TRUE(ClickUntil(*s.report.widget("settings_Tab/OpenPushTab"),
                           [](const Report& r) { return r.widget("push_Tab/FieldsRow").has_value(); }, "the notifications button"));
    s.Settle(10);
    for (const char* row : {"push_Tab/AnimalRow", "push_Tab/GoldenRow", "push_Tab/FieldsRow", "push_Tab/PetsRow"})
      EXPECT_TRUE(s.report.widget(row)) << row;
    s.Shot("settings_notifications");
    s.Click(*s.report.widget("/SettingsButton"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("SettingsWindow"); }, 5))
        << "the settings button slides it out";
    s.Settle(30);
    s.Shot("settings_closed");
  }

  // ---- The energy counter opens the purchase window; the first pack is bought for gems and the
  // window stays until its cross shuts it ----
  {
    SCOPED_TRACE("the purchase window");
    const char* buy = "PurchaseWindow(Clone)/Content/Scroll/Grid/Pack700/Buy";
    const char* cross = "PurchaseWindow(Clone)/Content/Close";
    ClickHud("/HoneyBar");
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen("PurchaseWindow") && r.widget(buy); }, 5))
        << "the energy counter opens the energy packs";
    s.Settle(30);  // it pops in
    s.Shot("purchase_energy");
    const int gems = s.report.held(5), energy = s.report.held(2);
    ASSERT_GE(gems, 3) << "a new player holds the drink's price";
    ASSERT_TRUE(ClickUntil(*s.report.widget(buy), [&](const Report& r) { return r.held(5) == gems - 3; },
                           "the drink's buy button"));
    EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(2) >= energy + 20; }, 3)) << "the energy rises";
    EXPECT_TRUE(s.report.windowOpen("PurchaseWindow")) << "the window stays for another purchase";
    s.Settle(20);
    s.Shot("purchase_bought");
    s.Click(*s.report.widget(cross));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("PurchaseWindow"); }, 5)) << "its cross shuts it";
    s.Settle(30);
  }

  // ---- The back key asks to quit; the player stays ----
  {
    SCOPED_TRACE("Escape, then stay");
    s.Key("Escape");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.quitWindow() && r.widget("/NoButton"); }, 3))
        << "the back key asks to quit";
    s.Settle(40);
    s.Shot("quit_question");
    s.Click(*s.report.widget("/NoButton"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.quitWindow(); }, 3)) << "staying closes the question";
    EXPECT_TRUE(s.GameRunning());
  }

  // ---- Quit, and start again on the same store ----
  // A worker back from a job takes its cell in the record when it gets there: the island is read
  // once it stands still.
  Island left = Now();
  for (int look = 0; look < 10; ++look) {
    s.Settle(90);
    const Island again = Now();
    if (Difference(left, again).empty()) break;
    std::cout << "[ NOTE     ] the island still moves:" << Difference(left, again) << "\n";
    left = again;
  }
  // The game starts over its island's middle: after the restart the view is panned back to where
  // the player left it (the bakery where it stood on the screen) before the pictures are compared.
  int bakery = 0;
  for (const json::object& b : s.report.units("building", "200")) bakery = Int(b, "id");
  const int level = s.report.level();
  const int coins = s.report.held(kCoins);
  // The harvest's hand stopped the camera on its way back from the fields: the wheel takes it back
  // to the depth the game starts at, so that the pictures before and after compare.
  for (int notch = 0; notch < 12; ++notch) {
    const double z = CameraDepth();
    if (std::abs(z - startDepth) < 0.05) break;
    s.Wheel(Ground(kMiddle), z < startDepth);
    s.Settle(20);
    if ((CameraDepth() - startDepth) * (z - startDepth) < 0) break;  // passed it: as near as a notch comes
  }
  // And the finger brings the bakery near the middle: where the camera's way back left it may lie
  // past where a finger can pan to.
  BringIntoView(bakery, kMiddle, {3, 3});
  const Vec2 bakeryAt = Centre(bakery).value_or(kMiddle);
  s.Settle(30);
  const std::filesystem::path lastShot = s.Shot("before_quit");
  {
    SCOPED_TRACE("quit");
    s.Key("Escape");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.quitWindow() && r.widget("/QuitButton"); }, 3));
    s.Settle(40);  // the question pops in
    s.Click(*s.report.widget("/QuitButton"));
    const auto status = s.WaitForGameExit(30);
    ASSERT_TRUE(status) << "the game ends when the player confirms";
  }
  // The store is compared without clouds and the zone's own record.
  EXPECT_EQ(Difference(WithoutClouds(left), WithoutClouds(Stored())), "") << "the store holds the island as it was left";
  {
    SCOPED_TRACE("start again");
    ASSERT_TRUE(Start());
    // The timed chest left ready opens its window five seconds into the island: shut, as a player
    // who wants the island does.
    if (s.WaitFor([](const Report& r) { return r.windowOpen("ChestBonusWindow"); }, 8)) TakeReward();
    s.Settle(90);
    BringIntoView(bakery, bakeryAt, {3, 3});
    s.Settle(60);
    EXPECT_EQ(Difference(left, Now()), "") << "every unit where it was, turned as it was";
    EXPECT_EQ(s.report.level(), level);
    EXPECT_EQ(s.report.held(kCoins), coins);
    const std::filesystem::path again = s.Shot("restarted");
    // The same island from the same place: only what moves by itself (animals, clouds) differs,
    // and the edges of everything, since the pan back lands within a few pixels, not on the pixel.
    // (A lost or moved unit is what the unit-by-unit check above finds.)
    eng::gfx::CompareOptions loose;
    loose.channelTolerance = 40;
    loose.maxDifferingFraction = 0.15;
    const auto same = eng::gfx::comparePngs(again, lastShot, loose, s.folder / "restart_diff.png");
    EXPECT_TRUE(same.match) << same.summary();
  }

  // ---- The workers' den: its first level paid and collected, then its window for the next ----
  {
    SCOPED_TRACE("the workers' den");
    const std::vector<json::object> dens = s.report.units("den", "180");
    ASSERT_FALSE(dens.empty()) << "the new player's den";
    const int den = Int(dens.front(), "id");
    ASSERT_NO_FATAL_FAILURE(BuildFirstLevel(den, "the den", "den_first_level", "den_level_built"));
    EXPECT_EQ(Int(Unit(den), "level"), 1) << "the collect raised the level";
    ASSERT_TRUE(ClickUnit(den, [](const Report& r) { return r.windowOpen("ConstructWindow") && r.widget("/CloseButton"); },
                          "the den at level 1"))
        << "its window offers the next level";
    s.Settle(30);
    s.Shot("den_next_level");
    // The next level lacks a good: the hint arrow stands over its row's buy button.
    EXPECT_TRUE(s.WaitFor([](const Report& r) {
      const auto arrows = r.hints("interface");
      return std::any_of(arrows.begin(), arrows.end(), [](const auto& a) { return a.first == "SearchButton"; });
    }, 3)) << "a hint arrow over the buy button of the short good";
    s.Click(*s.report.widget("/CloseButton"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("ConstructWindow"); }, 5));
    s.Settle(30);
  }

  // ---- Heroes at work: a click on the old tree sends the prince to kick it under his bar; the
  // HUD's stop button shows while he works, and the kick's wood reaches the stock ----
  {
    SCOPED_TRACE("the prince kicks the old tree");
    TakeReward();
    const std::vector<json::object> trees = s.report.units("resource", "602");
    ASSERT_FALSE(trees.empty()) << "the old tree on the home island";
    const int tree = Int(trees.front(), "id");
    ASSERT_EQ(Int(trees.front(), "kicks"), 3);
    const std::vector<json::object> princes = s.report.units("unit", "162");
    ASSERT_FALSE(princes.empty()) << "the prince";
    const int prince = Int(princes.front(), "id");
    const int wood = s.report.held(50);
    BringIntoView(tree);
    const auto working = [&](const Report& r) { auto u = r.unit(prince); return u && Flag(*u, "working"); };
    ASSERT_TRUE(ClickUnit(tree, working, "the old tree")) << "a click sends the prince to work";
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/StopButton").has_value(); }, 3))
        << "the stop button shows while he works";
    s.Shot("prince_kicking");
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(tree); return u && Int(*u, "kicks") == 2; }, 5))
        << "one kick a second";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return !working(r) && !r.widget("/StopButton"); }, 5))
        << "he stops and the button goes";
    EXPECT_GT(s.report.held(50), wood) << "the kick's wood is in the stock";
    s.Settle(30);
    s.Shot("prince_kicked");
  }

  // ---- A worker's job: a click on the stone heap sends a free worker, whose job window's take
  // button starts it beside the heap; its time passes and a click on the waiting worker collects
  // the stones ----
  {
    SCOPED_TRACE("a worker clears the stone heap");
    TakeReward();
    const std::vector<json::object> heaps = s.report.units("resource", "606");
    ASSERT_FALSE(heaps.empty()) << "the stone heap on the home island";
    const int heap = Int(heaps.front(), "id");
    const int kicks = Int(heaps.front(), "kicks");
    BringIntoView(heap);
    ASSERT_TRUE(ClickUnit(heap, [](const Report& r) { return r.windowOpen("FurryWorkWindow") && r.widget("/TakeButton"); },
                          "the stone heap"))
        << "a click on the heap opens the worker's job window";
    s.Settle(40);  // it pops in
    s.Shot("worker_job_window");
    const int energy = s.report.held(2);
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("FurryWorkWindow", "/TakeButton", "the take button"));
    const auto onIt = [&](const Report& r) {
      for (const json::object& w : r.units("worker", "164"))
        if (Int(w, "job") == heap) return Int(w, "id");
      return 0;
    };
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return !r.windowOpen("FurryWorkWindow") && onIt(r) != 0; }, 5))
        << "the take button starts the job";
    const int worker = onIt(s.report);
    EXPECT_EQ(s.report.held(2), energy - 5) << "a take costs 5 energy";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(heap); return u && Flag(*u, "held"); }, 3))
        << "the heap is held by its worker";
    s.Settle(30);
    s.Shot("worker_on_heap");
    ASSERT_NO_FATAL_FAILURE(CollectTheJob(worker, heap, kicks, 51, "the waiting worker"));
    s.Settle(30);
    s.Shot("worker_collected");
  }

  // ---- A walking golden hen: bought from the shop's golden decor, she pays her first roll a
  // second after she is put down, and a click on her bubble takes it ----
  {
    SCOPED_TRACE("the walking golden hen");
    TakeReward();
    const int coins = s.report.held(kCoins);
    ClickHud("BottomGroup/ButtonShowWindow");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("ShopWindow") && r.widgetOf("tab", "3"); }, 5))
        << "the HUD's Shop button opens the shop";
    s.Settle(30);
    ClickUntil(*s.report.widgetOf("tab", "3"), [](const Report& r) { return r.widget("DecorCategory/Golden").has_value(); },
               "the decor tab");
    s.Settle(10);
    ASSERT_TRUE(ClickUntil(*s.report.widget("DecorCategory/Golden"),
                           [](const Report& r) { return r.widgetOf("shopRow", "505").has_value(); }, "the golden decor"))
        << "the walking hen is among the golden decor";
    s.Settle(20);
    s.Shot("shop_golden_decor");
    const Vec2 row = *s.report.widgetOf("shopRow", "505");
    const auto lifted = [](const Report& r) {
      for (const json::object& u : r.units("golden", "505"))
        if (Int(u, "id") <= 0 && Flag(u, "up")) return Int(u, "id");
      return 1;
    };
    ASSERT_TRUE(DragOutOfShop(row, [&](const Report& r) { return lifted(r) <= 0; }))
        << "the shop closes and the hen is under the finger";
    s.Up(place(lifted(s.report), "the golden hen"));
    s.Settle(40);
    ASSERT_TRUE(s.report.barButton("confirm")) << "the confirm bar's tick";
    s.Click(*s.report.barButton("confirm"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) == coins - 250; }, 5))
        << "paid on the confirmation: coins " << s.report.held(kCoins) << " from " << coins;
    const auto hens = s.report.units("golden", "505");
    ASSERT_EQ(hens.size(), 1u) << "one golden hen on the island";
    const int hen = Int(hens.front(), "id");
    ASSERT_GT(hen, 0) << "the hen is placed";
    EXPECT_EQ(Int(hens.front(), "payoutsLeft"), 3);
    const auto bubbleUp = [&](const Report& r) {
      const auto u = r.unit(hen);
      const json::value* list = u ? u->if_contains("bubbles") : nullptr;
      return list && list->is_array() && !list->as_array().empty();
    };
    ASSERT_TRUE(s.WaitFor(bubbleUp, 5)) << "her first payout a second after she was put down";
    BringIntoView(hen);
    s.Settle(20);
    s.Shot("golden_hen_payout");
    // A click on her (or on her bubble) takes the payout.
    const int before = s.report.held(kCoins);
    ASSERT_TRUE(ClickUnit(hen, [&](const Report& r) { return r.held(kCoins) >= before + 20; }, "the golden hen"))
        << "the bubble pays her roll";
    EXPECT_EQ(Int(*s.report.unit(hen), "payoutsLeft"), 2);
    s.Settle(30);
    s.Shot("golden_hen_paid");
  }

  // ---- A young player's reminder: at level 3, ten seconds after the start with no window open,
  // an arrow points at the strip's first quest; a click on it opens the quest window with an arrow
  // on the OK button (the open mission's help) ----
  {
    SCOPED_TRACE("the quest reminder at level 3");
    ASSERT_NO_FATAL_FAILURE(QuitAtLevel(3));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.level() == 3; }, 30)) << "level " << s.report.level();
    // A ready timed chest opens its window five seconds into the island: shut first.
    if (s.WaitFor([](const Report& r) { return r.windowOpen("ChestBonusWindow"); }, 8)) TakeReward();
    // Beside the strip's first quest (it stands on the quest's right, pointing at it).
    auto reminder = [](const Report& r) -> std::optional<eng::Vec2> {
      // The strip's first quest is its topmost.
      std::optional<eng::Vec2> quest;
      for (const json::object& e : r.widgetsOf("quest"))
        if (auto at = PointOf(e.if_contains("at")); at && Flag(e, "hit") && (!quest || at->y < quest->y)) quest = at;
      if (!quest) return std::nullopt;
      for (const auto& [on, at] : r.hints("interface"))
        if (at.x > quest->x && at.x - quest->x < 150 && std::abs(at.y - quest->y) < 40) return *quest;
      return std::nullopt;
    };
    if (!s.WaitFor([&](const Report& r) { return reminder(r).has_value(); }, 30)) {
      s.Shot("quest_reminder_missing");
      for (const auto& [on, at] : s.report.hints("interface"))
        std::cout << "[ NOTE     ] hint on " << on << " at " << at.x << ", " << at.y << "\n";
      for (const json::object& e : s.report.widgetsOf("quest"))
        std::cout << "[ NOTE     ] quest " << Text(e, "id") << " hit " << Flag(e, "hit") << "\n";
      for (const std::string& w : s.report.windows()) std::cout << "[ NOTE     ] window " << w << "\n";
      FAIL() << "the reminder's arrow ten seconds after the start";
    }
    s.Settle(20);
    s.Shot("quest_reminder");
    const eng::Vec2 quest = *reminder(s.report);
    s.Click(quest);
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.questShown().empty(); }, 5)) << "the quest window opens";
    s.Settle(40);  // it pops in
    EXPECT_FALSE(reminder(s.report)) << "the window takes the reminder away";
    EXPECT_TRUE(s.WaitFor([](const Report& r) {
      const auto arrows = r.hints("interface");
      return std::any_of(arrows.begin(), arrows.end(), [](const auto& a) { return a.first == "Help"; });
    }, 3)) << "the arrow on the OK button";
    s.Shot("quest_ok_arrow");
    s.Click(*s.report.widget("QuestWindow(Clone)/OkButton"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("QuestWindow"); }, 5)) << "OK closes it";
    s.Settle(30);
  }

  // ---- A player back at level 10: the news of the newest update greet the island's start ----
  {
    SCOPED_TRACE("the update news at level 10");
    // The player's level as a later session leaves it in the store.
    ASSERT_NO_FATAL_FAILURE(QuitAtLevel(10));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.level() == 10 && r.windowOpen("UpdateNewsWindow"); }, 30))
        << "the news open at the start; level " << s.report.level();
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/OkButton").has_value(); }, 5));
    s.Settle(40);  // it pops in
    s.Shot("update_news");
    s.Click(*s.report.widget("/OkButton"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("UpdateNewsWindow"); }, 5)) << "OK closes them";
    s.Settle(30);
    s.Shot("update_news_closed");
  }

  // ---- The timed chests: the ready chest opens the series window by itself once the news are
  // closed; its button pays it, and the HUD's reward button then counts the next one down ----
  {
    SCOPED_TRACE("the timed chests");
    const std::string window = "ChestBonusWindow(Clone)";
    const std::string take = window + "/Chests/Chest1/GetRewardButton";
    // At level 10 the baker announces herself first: the player reads it and presses OK.
    const std::string baker = "ClickerNotificationWindow(Clone)/Body/Ok";
    if (s.WaitFor([&](const Report& r) { return r.widget(baker).has_value(); }, 6)) {
      s.Settle(30);
      s.Click(*s.report.widget(baker));
      ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("ClickerNotificationWindow"); }, 5));
    }
    if (!s.WaitFor([&](const Report& r) { return r.windowOpen(window); }, 8)) {
      ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/RewardButton").has_value(); }, 5))
          << "the series shows on the HUD's reward button";
      s.Click(*s.report.widget("/RewardButton"));
    }
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(window) && r.widget(take); }, 5))
        << "the series window with chest 1 ready";
    s.Settle(40);  // it pops in
    s.Shot("chest_series_window");
    const int coins = s.report.held(kCoins);
    s.Click(*s.report.widget(take));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) == coins + 100; }, 5)) << "chest 1 pays its coins";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return !r.widget(take); }, 3)) << "and is taken";
    s.Settle(40);
    s.Shot("chest_series_taken");
    ASSERT_TRUE(s.report.widget(window + "/OkButton"));
    s.Click(*s.report.widget(window + "/OkButton"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return !r.windowOpen(window); }, 5)) << "OK closes it";
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/RewardButton").has_value(); }, 5));
    s.Settle(90);  // the HUD slides back; the countdown ticks
    s.Shot("chest_series_button");
    s.Click(*s.report.widget("/RewardButton"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(window); }, 5)) << "the button opens the window";
    s.Settle(40);
    s.Shot("chest_series_counting");
    s.Click(*s.report.widget(window + "/Close"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return !r.windowOpen(window); }, 5));
  }

  // ---- The next day's login: the server's clock past the next UTC midnight, the bonus window
  // opens two seconds into the island and its button pays day 1's coins ----
  {
    SCOPED_TRACE("the daily bonus of a new day");
    TakeReward();
    s.Key("Escape");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.quitWindow() && r.widget("/QuitButton"); }, 3));
    s.Settle(40);
    s.Click(*s.report.widget("/QuitButton"));
    ASSERT_TRUE(s.WaitForGameExit(30));
    offset = kNextMidnight + 3600 - std::chrono::duration_cast<std::chrono::seconds>(
                                         std::chrono::system_clock::now().time_since_epoch()).count();
    std::ofstream(clockFile) << offset << "\n";
    ASSERT_TRUE(Start());
    // The update news may greet the start first.
    if (s.WaitFor([](const Report& r) { return r.windowOpen("UpdateNewsWindow(Clone)") && r.widget("UpdateNewsWindow(Clone)/OkButton"); }, 4)) {
      s.Settle(30);
      s.Click(*s.report.widget("UpdateNewsWindow(Clone)/OkButton"));
      ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("UpdateNewsWindow(Clone)"); }, 5));
    }
    ASSERT_TRUE(s.WaitFor([](const Report& r) {
      return r.windowOpen("EverydayBonusWindow(Clone)") && r.widget("EverydayBonusWindow(Clone)/TakeButton");
    }, 10)) << "the bonus of the new day";
    s.Settle(40);  // it pops in
    s.Shot("daily_bonus");
    const int coins = s.report.held(kCoins);
    s.Click(*s.report.widget("EverydayBonusWindow(Clone)/TakeButton"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("EverydayBonusWindow(Clone)"); }, 5))
        << "its button takes it";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) == coins + 50; }, 5))
        << "day 1's coins are in the stock: " << s.report.held(kCoins);
    s.Settle(60);
    s.Shot("daily_bonus_taken");
  }
}

// ---- The baker's tap game: a level-10 player (the store seeded before the first start) meets the
// baker beside the prince, hears her announcement, taps her, chooses the cake and bakes its first
// level with real clicks; the prize lands in the stock ----
TEST_F(WindowPlaythrough, ALevelTenPlayerBakesWithTheBaker) {
  // The stock holds enough of every good the trading post's orders ask for: its step sells one.
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    user["levels"] = 10;
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/GameDataSO/Trades/trades.json");
    const json::value trades = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    json::object& stock = user["stock"].as_object();
    for (const json::value& pool : trades.at("poolList").as_array())
      for (const json::value& order : pool.at("orders").as_array())
        stock[std::to_string(Int(order.as_object(), "needMaterialSid"))] = 20;
  }));
  ASSERT_TRUE(Start());
  ASSERT_EQ(s.report.level(), 10);
  const auto baker = [](const Report& r) { return !r.units("", "2251").empty(); };
  ASSERT_TRUE(s.WaitFor(baker, 10)) << "the prince brings the baker";
  // A returning player first hears the update's news.
  if (s.WaitFor([](const Report& r) { return r.windowOpen("UpdateNewsWindow(Clone)") && r.widget("UpdateNewsWindow(Clone)/OkButton"); }, 3)) {
    s.Settle(30);
    s.Click(*s.report.widget("UpdateNewsWindow(Clone)/OkButton"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("UpdateNewsWindow(Clone)"); }, 5));
  }

  {
    SCOPED_TRACE("the baker's announcement");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("ClickerNotificationWindow(Clone)") && r.widget("ClickerNotificationWindow(Clone)/Body/Ok"); },
                          15))
        << "3 s after she appears, once no window is open";
    s.Settle(30);
    s.Shot("baker_announcement");
    s.Click(*s.report.widget("ClickerNotificationWindow(Clone)/Body/Ok"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("ClickerNotificationWindow(Clone)"); }, 5));
    s.Settle(150);  // the camera glides to her in 2 s
    s.Shot("baker_with_her_mark");

  }

  const int cookies = s.report.held(2245), coins = s.report.held(kCoins);
  {
    SCOPED_TRACE("a tap on the baker opens the choice of a treat");
    bool opened = false;
    for (int attempt = 0; attempt < 4 && !opened; ++attempt) {
      TakeReward();
      s.Settle(2);
      const auto bakerAt = [](const Report& r) -> std::optional<Vec2> {
        const std::vector<json::object> found = r.units("", "2251");
        return found.empty() ? std::nullopt : PointOf(found.front().if_contains("at"));
      };
      ASSERT_FALSE(s.report.units("", "2251").empty());
      // She strolls, now and then behind the fountain: the click waits until she shows.
      if (!bakerAt(s.report)) {
        std::cout << "[ NOTE     ] the baker is covered: waiting for her to step out\n";
        s.WaitFor([&](const Report& r) { return bakerAt(r).has_value(); }, 15);
      }
      const auto at = bakerAt(s.report);
      ASSERT_TRUE(at) << "she stands on the screen";
      s.Click(*at);  // a click that missed her is tried again
      opened = s.WaitFor([](const Report& r) { return r.windowOpen("ClickerSwitchWindow(Clone)"); }, 2);
    }
    ASSERT_TRUE(opened);
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/Clicker0").has_value(); }, 5));
    s.Settle(40);  // it pops in
    s.Shot("baker_choice");
    s.Click(*s.report.widget("/Clicker0"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("ClickerSystemWindow(Clone)") && r.widget("/Keks0(Clone)/Button"); }, 5))
        << "the cake's play window";
    s.Settle(40);
  }
  {
    SCOPED_TRACE("forty taps on the cake");
    const Vec2 keks = *s.report.widget("/Keks0(Clone)/Button");
    for (int tap = 0; tap < 40; ++tap) {
      s.Click(keks);
      if (tap == 20) {
        s.Settle(2);
        s.Shot("baker_cake_half_baked");
      }
    }
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(2245) > cookies; }, 10))
        << "the level's prize is in the stock";
    EXPECT_GT(s.report.held(kCoins), coins);
    EXPECT_TRUE(s.report.windowOpen("ClickerNotificationWindow(Clone)")) << "the reward's message";
    s.Settle(60);
    s.Shot("baker_level_reward");
    ASSERT_TRUE(s.report.widget("ClickerNotificationWindow(Clone)/Body/Close"));
    s.Click(*s.report.widget("ClickerNotificationWindow(Clone)/Body/Close"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("ClickerNotificationWindow(Clone)"); }, 5));
    EXPECT_TRUE(s.report.windowOpen("ClickerSystemWindow(Clone)")) << "the next level waits";
    s.Settle(30);
    s.Shot("baker_next_level");
    ASSERT_TRUE(s.report.widget("/Close")) << "the cake's window has a close button";
    ASSERT_TRUE(ClickUntil(*s.report.widget("/Close"),
                           [](const Report& r) { return !r.windowOpen("ClickerSystemWindow(Clone)"); }, "the cake's close"));
    s.Settle(30);
  }

  // ---- The trading post sells the order whose wheat the stock holds ----
  {
    SCOPED_TRACE("a sale at the trading post");
    TakeReward();
    const std::vector<json::object> posts = s.report.units("unit", "179");
    ASSERT_FALSE(posts.empty()) << "the trading post";
    const int post = Int(posts.front(), "id");
    BringIntoView(post);
    const auto sellable = [](const Report& r) -> std::optional<json::object> {
      for (const json::object& w : r.widgetsOf("tradeSell"))
        if (Flag(w, "canSell") && Flag(w, "hit")) return w;
      return std::nullopt;
    };
    ASSERT_TRUE(ClickUnit(post, [&](const Report& r) { return r.windowOpen("TradeWindow"); }, "the trading post"))
        << "a click opens the order window";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return sellable(r).has_value(); }, 8))
        << "it slides in with an order the stock fills";
    s.Settle(20);
    const json::object sell = *sellable(s.report);
    int item = 0, count = 0;
    for (const json::value& o : s.report.value().as_object().at("trades").as_array())
      if (std::to_string(Int(o.as_object(), "id")) == Text(sell, "id"))
        item = Int(o.as_object(), "item"), count = Int(o.as_object(), "count");
    ASSERT_GT(count, 0) << "the order " << Text(sell, "id") << " is on the board";
    s.Shot("trade_order_to_sell");
    const int coins = s.report.held(kCoins), held = s.report.held(item);
    s.Click(*PointOf(sell.if_contains("at")));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(item) == held - count; }, 5)) << "the order's goods go";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) > coins; }, 5))
        << "the order pays its coins: " << s.report.held(kCoins) << " from " << coins;
    s.Settle(30);
    s.Shot("trade_order_sold");
    TakeReward();  // the sale may have done a quest
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/Close").has_value(); }, 5));
    s.Click(*s.report.widget("/Close"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("TradeWindow"); }, 5)) << "its button shuts it";
  }
}


// ---- A puppy: bought from the shop's animals with its bowl; the bowl's window tells its meals; fed
// from its window, the puppy eats beside the bowl, its joy up by the bowl's 30, and walks back ----
// The puppy's quests, open after the selling quest: its window lights the feed button for the
// feeding quest, and once the meal has done it, the play button for the playing quest.
TEST_F(WindowPlaythrough, APlayerFeedsAPuppyFromItsBowl) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    for (const char* id : {"2", "4", "31", "14", "15", "103", "3", "5"})
      user["quests"].as_object()[id] = R"({"finish":1700000000,"missionAndCount":{"1":999999,"2":999999}})";
    user["levels"] = 2;
  }));
  ASSERT_TRUE(Start());
  TakeReward();
  int pet = 0, bowl = 0;
  {
    SCOPED_TRACE("buy the puppy and its bowl");
    ASSERT_NO_FATAL_FAILURE(BuyFromShop("5", "pet", "1299", 150, "the puppy", "shop_puppy", "puppy_placing", pet));
    TakeReward();
    ASSERT_NO_FATAL_FAILURE(BuyFromShop("5", "petItem", "1300", 20, "the puppy's bowl", "shop_puppy_bowl", "bowl_placing", bowl));
    TakeReward();
  }
  const auto entry = [&](int id) { return s.report.unit(id).value_or(json::object{}); };
  {
    SCOPED_TRACE("the bowl's window");
    TakeReward();
    BringIntoView(bowl);
    ASSERT_TRUE(ClickUnit(bowl, [](const Report& r) { return r.windowOpen("PetToyFoodWindow") && r.widget("/OkButton"); },
                          "the bowl"))
        << "a click on the bowl opens its window";
    s.Settle(30);
    s.Shot("pet_bowl_window");
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("PetToyFoodWindow", "/OkButton", "the bowl's OK"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("PetToyFoodWindow"); }, 5)) << "OK closes it";
  }
  {
    SCOPED_TRACE("feed the puppy from its window");
    ASSERT_EQ(Int(entry(pet), "joy"), 10) << "a bought puppy starts at its start joy";
    BringIntoView(pet);
    ASSERT_TRUE(ClickUnit(pet, [](const Report& r) { return r.windowOpen("PetWindow") && r.widget("/FeedButton"); },
                          "the puppy"))
        << "a click on the puppy opens its window";
    s.Settle(40);  // it grows in
    s.Shot("pet_window");
    EXPECT_EQ(json::serialize(PetWindowShown()), R"({"feedLit":true,"playLit":false})") << "the feeding quest lights the feed button";
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("PetWindow", "/FeedButton", "the feed button"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) {
      auto u = r.unit(pet);
      return !r.windowOpen("PetWindow") && u && Flag(*u, "busy") && Int(*u, "joy") == 40;
    }, 5)) << "the window closes and the puppy eats, its joy up by 30";
    EXPECT_EQ(Int(entry(bowl), "uses"), 2) << "a meal of three taken";
    s.Settle(30);
    s.Shot("puppy_eating");
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(pet); return u && !Flag(*u, "busy"); }, 8))
        << "after its meal it walks back";
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("QuestRewardWindow"); }, 8)) << "the meal does the feeding quest";
    TakeReward();
  }
  {
    SCOPED_TRACE("the playing quest lights the play button");
    BringIntoView(pet);
    ASSERT_TRUE(ClickUnit(pet, [](const Report& r) { return r.windowOpen("PetWindow") && r.widget("/PlayButton"); },
                          "the puppy"))
        << "a click on the puppy opens its window again";
    s.Settle(40);
    s.Shot("pet_window_play_lit");
    EXPECT_EQ(json::serialize(PetWindowShown()), R"({"feedLit":false,"playLit":true})") << "the playing quest lights the play button";
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("PetWindow", "PetWindow(Clone)/Close", "the pet window's cross"));
  }
}

// ---- The floors tower: bought from the shop's important buildings, built, then filled through its window:
// two goods put in by their buttons, the third bought for a gem and put in, the exchange; the
// completed level's bubble pays on a click ----
// ---- The daily quests: the herald beside the prince wears the scroll mark; a click on him opens
// the day's first stage; the harvest finishes its last mission, the reward window pays the stage's
// royal coins, and the window moves on to stage 2 ----
TEST_F(WindowPlaythrough, APlayerFinishesTheFirstDailyStage) {
  // The day goes on (its checkpoint ahead): stage 1 with the sowing and the animals done and the
  // harvest two crops short.
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}, [] {
    eng::Prefs::SetInt("timeChecpoint", 2100000000);
    eng::Prefs::SetInt("dailyQuestStage", 1);
    eng::Prefs::SetString("dailyQuests", R"({"4":30,"1":28,"3":10})");
  }));
  ASSERT_TRUE(Start());
  const auto herald = [](const Report& r) { return !r.units("", "DailyQuest").empty(); };
  ASSERT_TRUE(s.WaitFor(herald, 10)) << "the prince brings the herald";
  if (s.WaitFor([](const Report& r) { return r.windowOpen("UpdateNewsWindow(Clone)") && r.widget("UpdateNewsWindow(Clone)/OkButton"); }, 3)) {
    s.Settle(30);
    s.Click(*s.report.widget("UpdateNewsWindow(Clone)/OkButton"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("UpdateNewsWindow(Clone)"); }, 5));
  }
  // A click on him; he strolls, so a click that missed (a house in front of him) is tried again.
  const auto openDaily = [&] {
    for (int attempt = 0; attempt < 6; ++attempt) {
      TakeReward();
      // A timed offer that starts meanwhile shows its promo: shut with its cross.
      if (s.report.windowOpen("PromoWindow") && s.report.widget("PromoWindow(Clone)/MainWin/CloseButton")) {
        s.Click(*s.report.widget("PromoWindow(Clone)/MainWin/CloseButton"));
        s.WaitFor([](const Report& r) { return !r.windowOpen("PromoWindow"); }, 5);
      }
      s.Settle(2);
      const auto sender = [](const Report& r) -> std::optional<json::object> {
        const std::vector<json::object> found = r.units("", "DailyQuest");
        return found.empty() ? std::nullopt : std::optional<json::object>(found.front());
      };
      if (!sender(s.report)) return false;
      // He strolls the whole island, now and then under the HUD: the view follows him first.
      BringIntoView(sender);
      if (const auto u = sender(s.report)) {
        if (const auto at = PointOf(u->if_contains("at")))
          s.Click(*at);
        else
          std::cout << "[ NOTE     ] the herald is covered: " << json::serialize(*u) << "\n";
      }
      if (s.WaitFor([](const Report& r) { return r.windowOpen("DailyQuestWindow(Clone)") && r.widget("DailyQuestWindow(Clone)/OkButton"); }, 2))
        return true;
      for (const std::string& w : s.report.windows()) std::cout << "[ NOTE     ] the herald: open window " << w << "\n";
      s.Settle(120);
    }
    return false;
  };
  const auto closeDaily = [&] {
    s.Click(*s.report.widget("DailyQuestWindow(Clone)/OkButton"));
    return s.WaitFor([](const Report& r) { return !r.windowOpen("DailyQuestWindow(Clone)"); }, 5);
  };
  {
    SCOPED_TRACE("the herald opens stage 1");
    s.Shot("daily_herald_with_mark");
    ASSERT_TRUE(openDaily()) << "a click on the herald opens the daily window";
    s.Settle(40);
    s.Shot("daily_window_stage_1");
    ASSERT_TRUE(closeDaily());
  }
  const int royal = s.report.held(2023);
  {
    SCOPED_TRACE("the harvest finishes the stage");
    ASSERT_NO_FATAL_FAILURE(SowAndHarvest(false));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("QuestRewardWindow"); }, 5)) << "the stage's reward";
    s.Settle(30);
    s.Shot("daily_stage_reward");
    TakeReward();
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(2023) == royal + 3; }, 5))
        << "its royal coins are paid when the window closes: " << s.report.held(2023);
  }
  {
    SCOPED_TRACE("the window moves on to stage 2");
    ASSERT_TRUE(openDaily());
    s.Settle(40);
    s.Shot("daily_window_stage_2");
    ASSERT_TRUE(closeDaily());
  }
}

TEST_F(WindowPlaythrough, APlayerBuildsAndFillsTheFloorsTower) {
  constexpr int kGems = 5, kFlour = 20, kCorn = 11;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    json::object& stock = user["stock"].as_object();
    stock["10"] = 3;
    stock["20"] = 1;
    stock["50"] = 2;  // the tower's build
  }));
  ASSERT_TRUE(Start());
  s.Settle(60);
  int tower = 0;
  {
    SCOPED_TRACE("buy the floors tower and build it");
    TakeReward();
    ASSERT_NO_FATAL_FAILURE(BuyFromShop("7", "floors", "2870", 100, "the floors tower", "shop_floors_tower",
                                        "floors_placing", tower));
    // The tower's build counts the game's own seconds: the minute passes in the window.
    ASSERT_NO_FATAL_FAILURE(BuildFirstLevel(tower, "the floors tower", "floors_construction", "floors_built", 75));
  }
  {
    SCOPED_TRACE("fill the tower through its window");
    ASSERT_TRUE(ClickUnit(tower, [](const Report& r) {
      return r.windowOpen("BFloorsWindow") && r.widget("/Item0/Add") && r.widget("/Item2/Buy");
    }, "the built tower"))
        << "a click on the filling tower opens its window: wheat and flour held, corn to buy";
    s.Settle(40);
    s.Shot("floors_window");
    const auto press = [&](const std::string& button, const std::function<bool(const Report&)>& done, const char* what) {
      ASSERT_TRUE(s.report.widget(button)) << button;
      ASSERT_TRUE(ClickUntil(*s.report.widget(button), done, what)) << what;
      s.Settle(10);
    };
    press("/Item0/Add", [](const Report& r) { return r.held(kWheat) == 2; }, "wheat put in");
    press("/Item1/Add", [](const Report& r) { return r.held(kFlour) == 0; }, "flour put in");
    const int gems = s.report.held(kGems);
    press("/Item2/Buy", [&](const Report& r) { return r.held(kCorn) == 1 && r.held(kGems) == gems - 1; }, "corn bought");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/Item2/Add").has_value(); }, 3)) << "then put in";
    press("/Item2/Add", [](const Report& r) { return r.held(kCorn) == 0; }, "corn put in");
    s.Shot("floors_window_all_in");
    const int coins = s.report.held(kCoins);
    // The level's bubble waits over the tower (whether a stroller or an effect covers it for a moment).
    const auto bubbled = [&](const Report& r) {
      auto u = r.unit(tower);
      return !r.windowOpen("BFloorsWindow") && u && Flag(*u, "ready");
    };
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("BFloorsWindow", "/Body/Exchange", "the exchange"));
    ASSERT_TRUE(s.WaitFor(bubbled, 10)) << "the exchange closes the window and the level's bubble waits";
    EXPECT_GT(s.report.held(kCoins), coins) << "the fill pays";
    s.Settle(60);
    TakeReward();
    BringIntoView(tower);
    s.Settle(20);
    s.Shot("floors_level_bubble");
    const int before = s.report.held(kCoins);
    ASSERT_TRUE(ClickUnit(tower, [&](const Report& r) { return !bubbled(r); }, "the level's bubble"))
        << "a click takes the level's bubble";
    EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) >= before + 100; }, 5)) << "its coins";
    s.Settle(40);
    s.Shot("floors_bubble_taken");
  }
}

// ---- The kick tower: bought, built in its two levels, opened once read back; the floor's missing
// kicks bought for gems and the floor grown, its treasure paid ----
TEST_F(WindowPlaythrough, APlayerBuildsTheKickTowerBuysItsKicksAndGrowsAFloor) {
  constexpr int kGems = 5;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    json::object& stock = user["stock"].as_object();
    stock["3"] = 600;  // the tower and its two levels
    stock["5"] = 10;   // the first floor's five kicks
  }));
  ASSERT_TRUE(Start());
  s.Settle(60);
  int tower = 0;
  {
    SCOPED_TRACE("buy the kick tower and build it");
    TakeReward();
    ASSERT_NO_FATAL_FAILURE(BuyFromShop("7", "kicktower", "2890", 200, "the kick tower", "shop_kick_tower",
                                        "kick_tower_placing", tower));
    ASSERT_NO_FATAL_FAILURE(BuildFirstLevel(tower, "the kick tower", "kick_tower_construction", "kick_tower_level1", 75));
    ASSERT_NO_FATAL_FAILURE(
        BuildFirstLevel(tower, "the kick tower", "kick_tower_construction2", "kick_tower_level2", 75, 120));
    ASSERT_EQ(Int(Unit(tower), "level"), 2) << "built: the first floor collects kicks";
  }
  {
    SCOPED_TRACE("buy the floor's kicks and grow it");
    TakeReward();
    s.Settle(60);
    ASSERT_TRUE(ClickUnit(tower, [](const Report& r) { return r.windowOpen("FloorsWindow") && r.widget("/Body/Buy"); },
                          "the built tower"))
        << "a click on the built tower opens its window once the profile is read back";
    s.Settle(40);
    s.Shot("kick_tower_window");
    const int gems = s.report.held(kGems);
    ASSERT_TRUE(ClickUntil(*s.report.widget("/Body/Buy"),
                           [&](const Report& r) { return r.held(kGems) == gems - 5 && r.widget("/Body/Build"); },
                           "the buy button"))
        << "five kicks bought for five gems, the grow button shown";
    s.Settle(20);
    s.Shot("kick_tower_kicks_bought");
    const int coins = s.report.held(kCoins);
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("FloorsWindow", "/Body/Build", "the grow button"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) == coins + 150; }, 10)) << "the floor's treasure";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(tower); return u && Int(*u, "level") == 3; }, 5));
    TakeReward();
    BringIntoView(tower);
    s.Settle(40);
    s.Shot("kick_tower_first_floor");
  }
}

// ---- The material tower: bought from the shop; a click waits for the read-back and opens its
// window; two wood kicks and one paid in gems fill the first level, the grow button grows it and pays
// its treasure ----
TEST_F(WindowPlaythrough, APlayerKicksTheMaterialTowerWithGoodsAndGemsAndGrowsALevel) {
  constexpr int kGems = 5, kWood = 50;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    json::object& stock = user["stock"].as_object();
    stock["3"] = 600;  // the tower
    stock["5"] = 10;   // the plank's kick
    stock["50"] = 6;   // two wood kicks
  }));
  ASSERT_TRUE(Start());
  s.Settle(60);
  int tower = 0;
  TakeReward();
  ASSERT_NO_FATAL_FAILURE(BuyFromShop("7", "materialtower", "2895", 250, "the material tower", "shop_material_tower",
                                      "material_tower_placing", tower));
  TakeReward();
  s.Settle(60);
  ASSERT_TRUE(ClickUnit(tower, [](const Report& r) {
    return r.windowOpen("MFloorsWindow") && r.widget("/Option50/Kick") && r.widget("/Option70/Gems");
  }, "the material tower")) << "a click on the tower opens its window once the profile is read back";
  s.Settle(40);
  s.Shot("material_tower_window");
  const auto kicks = [&](const Report& r) { auto u = r.unit(tower); return u ? Int(*u, "kicks") : -1; };
  for (int kick = 1; kick <= 2; ++kick) {
    SCOPED_TRACE(kick);
    const int wood = s.report.held(kWood);
    ASSERT_TRUE(ClickUntil(*s.report.widget("/Option50/Kick"),
                           [&](const Report& r) { return kicks(r) == kick && r.held(kWood) == wood - 3; }, "the wood kick"))
        << "three wood for a kick the server counted";
    s.Settle(30);
  }
  s.Shot("material_tower_wood_kicks");
  const int gems = s.report.held(kGems);
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Option70/Gems"),
                         [&](const Report& r) { return kicks(r) == 5 && r.held(kGems) == gems - 2 && r.widget("/Body/Build"); },
                         "the plank's gem kick"))
      << "three kicks for two gems fill the level; the grow button shows";
  s.Settle(30);
  s.Shot("material_tower_filled");
  const int coins = s.report.held(kCoins);
  ASSERT_NO_FATAL_FAILURE(PressWhileOpen("MFloorsWindow", "/Body/Build", "the grow button"));
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) >= coins + 120; }, 10)) << "the level's treasure";
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(tower); return u && Int(*u, "level") == 1; }, 5));
  TakeReward();
  BringIntoView(tower);
  s.Settle(40);
  s.Shot("material_tower_grown");
}

// ---- The gift calendar and the timed login prompt: a player whose login quest is open opens the
// calendar from the HUD, takes today's gift with its OK and closes it; playing on, the login notice
// comes by itself (its wait shortened by a setting), and the ticked box closes it for good ----
TEST_F(WindowPlaythrough, APlayerTakesTodaysGiftAndMeetsTheLoginPrompt) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    user["quests"].as_object()["805"] = R"({"finish":0,"missionAndCount":{"1":0}})";
  }));
  s.extraArgs = {"--set", "loginPromptSeconds=20"};
  ASSERT_TRUE(Start());
  const std::string view = "CalendarWindowView";
  // kServerDay is the 15th of January.
  const std::string ok = view + "/Tiles/Day15/Get/OkButton";
  {
    SCOPED_TRACE("the calendar from the HUD");
    ASSERT_NO_FATAL_FAILURE(ClickHud("/CalendarButton"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(view) && r.widget(ok); }, 5))
        << "the calendar opens on today's free gift";
    s.Settle(40);  // it pops in
    s.Shot("calendar");
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/dataJSON/game.json");
    const json::value config = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    const json::object& gift = config.at("calendar").at("1").at("items").at("15").as_object();
    const int sid = std::stoi(std::string(gift.begin()->key()));
    const int count = std::stoi(std::string(gift.begin()->value().as_string()));
    const int before = s.report.held(sid);
    s.Click(*s.report.widget(ok));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(sid) == before + count; }, 5))
        << "today's gift is in the stock";
    EXPECT_TRUE(s.WaitFor([&](const Report& r) { return !r.widget(ok); }, 3)) << "and its tile is taken";
    s.Settle(30);
    s.Shot("calendar_gift_taken");
    ASSERT_TRUE(s.report.widget(view + "/CloseButton"));
    ASSERT_TRUE(ClickUntil(*s.report.widget(view + "/CloseButton"), [&](const Report& r) { return !r.windowOpen(view); },
                           "the calendar's close"));
  }
  {
    SCOPED_TRACE("the timed login prompt");
    const std::string notice = "LoginNoticeWindow(Clone)";
    bool shown = false;
    for (int wait = 0; wait < 8 && !shown; ++wait) {
      TakeReward();
      shown = s.WaitFor([&](const Report& r) { return r.windowOpen(notice) && r.widget(notice + "/CheckBox"); }, 5);
    }
    ASSERT_TRUE(shown) << "the login notice comes by itself while the login quest shows";
    s.Settle(40);
    s.Shot("login_prompt");
    s.Click(*s.report.widget(notice + "/CheckBox"));
    s.Settle(10);
    ASSERT_TRUE(s.report.widget(notice + "/CloseButton"));
    ASSERT_TRUE(ClickUntil(*s.report.widget(notice + "/CloseButton"), [&](const Report& r) { return !r.windowOpen(notice); },
                           "the notice's close"));
    s.Settle(30);
    s.Shot("login_prompt_closed");
  }
}

// The festival lighthouse: bought from the shop, it takes the event button, whose click glides the
// camera to it and opens its window; a row of wheat is kicked in there.
TEST_F(WindowPlaythrough, APlayerKicksAStageOfTheFestivalLighthouse) {
  constexpr int kLighthousePrice = 100;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["stock"].as_object()["10"] = 2; }));
  ASSERT_TRUE(Start());
  s.Settle(60);
  TakeReward();
  int lighthouse = 0;
  ASSERT_NO_FATAL_FAILURE(BuyFromShop("7", "lighthouse", "3171", kLighthousePrice, "the festival lighthouse",
                                      "shop_lighthouse", "lighthouse_placing", lighthouse));
  TakeReward();
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/EventButton").has_value(); }, 5))
      << "the lighthouse takes the event button";
  s.Settle(20);
  s.Shot("lighthouse_event_button");
  ASSERT_TRUE(ClickUntil(*s.report.widget("/EventButton"),
                         [](const Report& r) { return r.windowOpen("HFloorsWindow") && r.widget("/Row1/Kick"); },
                         "the event button"))
      << "the event button opens the lighthouse's window";
  s.Settle(40);
  s.Shot("lighthouse_window");
  const auto points = [lighthouse](const Report& r) {
    auto u = r.unit(lighthouse);
    return u ? Int(*u, "points") : -1;
  };
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Row1/Kick"),
                         [&](const Report& r) { return points(r) == 10 && r.held(kWheat) == 0; }, "the wheat row"))
      << "two sheaves of wheat kicked in for ten points";
  s.Settle(20);
  s.Shot("lighthouse_kicked");
}

// ---- The zoo: bought from the shop's buildings and built; a zoo cat caught with the drag hand
// drops its animal, which the zoo window's add button puts into the zoo ----
TEST_F(WindowPlaythrough, APlayerCatchesAZooCatAndInstallsItsAnimal) {
  // Each cat at level 5 asks three of its feed and takes one: milk, eggs, cheese.
  struct Cat {
    const char* sid;
    int feed, animal;
    const char* row;
  };
  constexpr Cat kCats[] = {{"2404", 30, 2401, "/Row0/Button"}, {"2405", 31, 2402, "/Row1/Button"},
                           {"2406", 60, 2403, "/Row2/Button"}};
  ASSERT_NO_FATAL_FAILURE(SeedStore([&](json::object& user) {
    user["levels"] = 5;  // the zoo and its cats come at level 5
    json::object& stock = user["stock"].as_object();
    stock["3"] = 600;
    for (const Cat& c : kCats) stock[std::to_string(c.feed)] = 3;
  }));
  ASSERT_TRUE(Start());
  s.Settle(60);
  int zoo = 0;
  {
    SCOPED_TRACE("buy the zoo and build it");
    TakeReward();
    ASSERT_NO_FATAL_FAILURE(BuyFromShop("7", "zoo", "2400", 300, "the zoo", "shop_zoo", "zoo_placing", zoo));
    ASSERT_NO_FATAL_FAILURE(BuildFirstLevel(zoo, "the zoo", "zoo_construction", "zoo_built", 75));
  }
  const Cat* caught = nullptr;
  {
    SCOPED_TRACE("a zoo cat caught with the hand");
    ASSERT_TRUE(s.WaitFor([&](const Report& r) {
      for (const Cat& c : kCats)
        if (r.units("", c.sid).empty()) return false;
      return true;
    }, 20)) << "the three cats are out";
    // The cats stand on cells of their own choosing, one maybe behind a house: the one a click
    // reaches that the view brings nearest the middle (a hand over the island's edge is harder).
    float best = 1e9f;
    int cat = 0;
    for (const Cat& c : kCats) {
      const int id = Int(s.report.units("", c.sid).front(), "id");
      BringIntoView(id);
      const auto at = At(id);
      if (const float d = at ? (*at - kMiddle).length() : 1e9f; d < best) best = d, cat = id, caught = &c;
      if (best < 120) break;
    }
    ASSERT_TRUE(caught);
    ASSERT_TRUE(UseHand(cat, {cat}, [&](const Report& r) { return r.held(caught->feed) == 2; }, caught->sid))
        << "the hand dragged onto the cat " << caught->sid << " feeds it one piece";
    EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(caught->animal) == 1; }, 5)) << "it drops its animal";
    s.Shot("zoo_cat_fed");
    EXPECT_TRUE(s.WaitFor([&](const Report& r) { return !r.unit(cat); }, 5)) << "and leaves";
  }
  {
    SCOPED_TRACE("the animal installed from the zoo window");
    TakeReward();
    BringIntoView(zoo);
    ASSERT_TRUE(ClickUnit(zoo, [&](const Report& r) { return r.windowOpen("ZooWindowController") && r.widget(caught->row); },
                          "the built zoo"))
        << "a click on the zoo missing its animals opens its window";
    s.Settle(30);
    s.Shot("zoo_window");
    ASSERT_TRUE(ClickUntil(*s.report.widget(caught->row), [&](const Report& r) { return r.held(caught->animal) == 0; },
                           "the animal's add button"));
    const auto installed = [&](const Report& r) {
      auto u = r.unit(zoo);
      const json::value* a = u ? u->if_contains("animals") : nullptr;
      return a && a->is_array() && !a->as_array().empty() &&
             a->as_array().front() == json::value(std::to_string(caught->animal));
    };
    EXPECT_TRUE(s.WaitFor(installed, 3)) << "the zoo holds the animal";
    s.Settle(10);
    s.Shot("zoo_animal_installed");
  }
}

// The rush airfield: a level-three player buys it from the shop; a click glides the camera to it
// and opens its window on the crew cards; a card's button lists the friends and the island's own
// friend joins the crew on that card; the chest tab opens the week's chest for tickets into its first
// piece; the rating tab of a player not logged in to the social network shows the login notice,
// whose close goes back to the cards.
TEST_F(WindowPlaythrough, APlayerOpensTheRushAirfieldAndGoesThroughItsTabs) {
  constexpr int kTicket = 2932, kFirstPiece = 2901;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    user["levels"] = 3;
    user["stock"].as_object()[std::to_string(kTicket)] = 7;
    user["stock"].as_object()["2935"] = 1;  // a card held
  }));
  int airfield = 0;
  ASSERT_NO_FATAL_FAILURE(StartWithRushAirfield(airfield));
  // The panel the rush window shows: 0 the crew cards, 3 the chest, 4 the rating; -1 while it is closed.
  const auto panel = [](const Report& r) {
    const json::value* rush = r.value().is_object() ? r.value().as_object().if_contains("rush") : nullptr;
    return rush && rush->is_object() ? Int(rush->as_object(), "panel") : -1;
  };
  const std::string window = "RushWindow";
  const std::string notice = "LoginNoticeWindow(Clone)";
  ASSERT_TRUE(ClickUnit(airfield, [&](const Report& r) {
    return r.windowOpen(window) && panel(r) == 0 && r.widget("/Body/ChestTab");
  }, "the airfield"))
      << "a click on the airfield opens its window on the crew cards";
  s.Settle(40);  // it pops in
  s.Shot("rush_window_cards");
  // The friend on crew card PLACE ("" for none).
  const auto cardFriend = [](const Report& r, std::size_t place) -> std::string {
    const json::value* rush = r.value().is_object() ? r.value().as_object().if_contains("rush") : nullptr;
    const json::value* cards = rush && rush->is_object() ? rush->as_object().if_contains("cards") : nullptr;
    if (!cards || !cards->is_array() || cards->as_array().size() <= place) return "";
    const json::value& c = cards->as_array()[place];
    return c.is_object() && c.as_object().contains("friend") ? std::string(c.at("friend").as_string()) : "";
  };
  ASSERT_TRUE(s.report.widget("/Card00/Choose")) << "the first card is neither held nor chosen";
  EXPECT_FALSE(s.report.widget("/Card01/Choose")) << "the held card shows its count instead";
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Card00/Choose"),
                         [](const Report& r) { return r.widget("/Friend1/Choose").has_value(); }, "a card's choose button"))
      << "the friend list opens with the island's own friend";
  s.Settle(10);
  s.Shot("rush_friend_list");
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Friend1/Choose"),
                         [&](const Report& r) { return cardFriend(r, 0) == "1" && !r.widget("/Friend1/Choose"); },
                         "the friend's choose button"))
      << "the friend joins the crew on that card and the list closes";
  s.Settle(10);
  s.Shot("rush_card_chosen");
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Body/ChestTab"), [&](const Report& r) { return panel(r) == 3; },
                         "the chest tab"));
  s.Settle(10);
  s.Shot("rush_window_chest");
  const auto opening = [](const Report& r) {
    const json::value* rush = r.value().is_object() ? r.value().as_object().if_contains("rush") : nullptr;
    const json::value* o = rush && rush->is_object() ? rush->as_object().if_contains("chestOpening") : nullptr;
    return o && o->is_bool() && o->as_bool();
  };
  ASSERT_TRUE(s.report.widget("/Body/Box/Open")) << "seven tickets pay the price of five";
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Body/Box/Open"),
                         [&](const Report& r) { return opening(r) || r.held(kFirstPiece) > 0; }, "the chest's open button"));
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return !opening(r) && r.held(kFirstPiece) == 1; }, 10))
      << "after the chest's animation its first piece is in the stock";
  EXPECT_EQ(s.report.held(kTicket), 2) << "the price taken";
  s.Settle(20);
  s.Shot("rush_chest_opened");
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Body/CubTab"),
                         [&](const Report& r) { return r.windowOpen(notice) && r.widget(notice + "/CloseButton"); },
                         "the rating tab"))
      << "logged out, the rating asks for the login first";
  s.Settle(40);
  s.Shot("rush_rating_login");
  ASSERT_TRUE(ClickUntil(*s.report.widget(notice + "/CloseButton"),
                         [&](const Report& r) { return !r.windowOpen(notice) && panel(r) == 0; }, "the notice's close"))
      << "its close goes back to the crew cards";
  s.Settle(10);
  ASSERT_NO_FATAL_FAILURE(PressWhileOpen(window, "/Body/Close", "the rush window's close"));
  EXPECT_FALSE(s.report.windowOpen(window));
  s.Shot("rush_window_closed");
}

TEST_F(WindowPlaythrough, APlayerFliesTheSmallRushFlightAndGoesOnToTheChest) {
  constexpr int kTicket = 2932, kStar = 2933, kGems = 5;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    user["levels"] = 3;
    user["stock"].as_object()[std::to_string(kTicket)] = 4;
    user["stock"].as_object()[std::to_string(kGems)] = 60;
    for (int card = 2934; card <= 2943; ++card) user["stock"].as_object()[std::to_string(card)] = 1;  // a full crew
  }));
  int airfield = 0;
  ASSERT_NO_FATAL_FAILURE(StartWithRushAirfield(airfield));
  const auto rush = [](const Report& r) -> const json::object* {
    const json::value* v = r.value().is_object() ? r.value().as_object().if_contains("rush") : nullptr;
    return v && v->is_object() ? &v->as_object() : nullptr;
  };
  const auto panel = [&](const Report& r) { return rush(r) ? Int(*rush(r), "panel") : -1; };
  const auto at = [&](const Report& r) { return rush(r) ? Int(*rush(r), "flightAt") : -1; };
  const std::string window = "RushWindow";
  ASSERT_TRUE(ClickUnit(airfield, [&](const Report& r) { return r.windowOpen(window) && panel(r) == 0; }, "the airfield"));
  s.Settle(40);
  ASSERT_TRUE(s.report.widget("/Cards/Play"));
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Cards/Play"),
                         [&](const Report& r) { return panel(r) == 1 && r.widget("/Choose/Small/Button"); }, "play"))
      << "the play button opens the flight choice";
  s.Settle(10);
  s.Shot("rush_flight_choice");
  const int gems = s.report.held(kGems);
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Choose/Small/Button"), [&](const Report& r) { return panel(r) == 2; },
                         "the small flight's button"))
      << "the small flight starts";
  // Every card of the crew is held, so each obstacle is struck; a button that shows gets its click.
  int hits = 0, skips = 0;
  for (int point = 0; point < 3; ++point) {
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.widget("/Flying/Hit") || r.widget("/Flying/Skip"); }, 10))
        << "the ship reaches obstacle " << point;
    const bool hit = s.report.widget("/Flying/Hit").has_value();
    if (point == 0) {
      s.Settle(40);  // the card rises
      s.Shot("rush_flight_obstacle");
    }
    ASSERT_TRUE(ClickUntil(*s.report.widget(hit ? "/Flying/Hit" : "/Flying/Skip"),
                           [&](const Report& r) { return !r.widget("/Flying/Hit") && !r.widget("/Flying/Skip"); },
                           hit ? "the hit button" : "the skip button"));
    (hit ? hits : skips) += 1;
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return at(r) > point || r.windowOpen("QuestRewardWindow"); }, 10))
        << "obstacle " << point << " is passed";
  }
  EXPECT_EQ(hits + skips, 3);
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("QuestRewardWindow") && r.widget("/GoodButton"); }, 10))
      << "the flight's reward shows in the reward window";
  EXPECT_EQ(s.report.held(kTicket), 4 + 3) << "a ticket for each obstacle passed";
  s.Settle(30);
  s.Shot("rush_flight_reward");
  ASSERT_TRUE(ClickUntil(*s.report.widget("/GoodButton"),
                         [&](const Report& r) { return !r.windowOpen("QuestRewardWindow") && panel(r) == 3; },
                         "the reward window's button"))
      << "the week's chest can be opened now: its panel shows";
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kTicket) == 4 + 3 + 3 && r.held(kStar) >= 10; }, 5))
      << "the room's tickets and stars are paid (an obstacle may add a star)";
  EXPECT_LE(s.report.held(kGems), gems);
  s.Settle(20);
  s.Shot("rush_flight_to_chest");
  ASSERT_NO_FATAL_FAILURE(PressWhileOpen(window, "/Body/Close", "the rush window's close"));
}


// The item sale from its offer icon: an item bought with gems, the second page flicked into view, the
// window closed; then the sets from theirs: page 2 by its button and a set bought, which closes it.
TEST_F(WindowPlaythrough, APlayerBuysFromTheItemSaleAndASet) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["stock"].as_object()["5"] = 200; }));
  ASSERT_TRUE(Start());
  s.Settle(60);
  TakeReward();
  // Where a tap reaches the widget of KIND and ID now (not scrolled past its clip).
  const auto reachable = [](const Report& r, const std::string& kind, const std::string& id) -> std::optional<Vec2> {
    for (const json::object& w : r.widgetsOf(kind)) {
      const json::value* wid = w.if_contains("id");
      const json::value* hit = w.if_contains("hit");
      if (wid && wid->is_string() && wid->as_string() == id && hit && hit->is_bool() && hit->as_bool())
        return PointOf(w.if_contains("at"));
    }
    return std::nullopt;
  };
  {
    SCOPED_TRACE("the item sale");
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return reachable(r, "offerIcon", "201_sales").has_value(); }, 10))
        << "the sale's icon shows in the top panel";
    ASSERT_TRUE(ClickUntil(*reachable(s.report, "offerIcon", "201_sales"),
                           [&](const Report& r) { return r.windowOpen("SalesWindow") && reachable(r, "saleBuy", "21"); },
                           "the sale's icon"));
    s.Settle(40);
    s.Shot("sale_window");
    const int gems = s.report.held(5), bread = s.report.held(21);
    s.Click(*reachable(s.report, "saleBuy", "21"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(21) == bread + 5 && r.held(5) == gems - 6; }, 5))
        << "five loaves for six gems";
    s.Settle(20);
    s.Shot("sale_bought");
    // A flick to the left turns the page: the amber of page 2 comes within reach.
    const Vec2 from = *reachable(s.report, "saleBuy", "21") + Vec2{200, -120};
    s.Down(from);
    s.DragThrough(from, {from + Vec2{-160, 0}, from + Vec2{-320, 0}}, 4);
    s.Up(from + Vec2{-320, 0});
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return reachable(r, "saleBuy", "95").has_value(); }, 5))
        << "the second page";
    s.Settle(30);
    s.Shot("sale_page_two");
    ASSERT_TRUE(s.report.widget("SalesWindow(Clone)/Close"));
    PressWhileOpen("SalesWindow", "SalesWindow(Clone)/Close", "the sale's close");
    ASSERT_FALSE(s.report.windowOpen("SalesWindow"));
  }
  {
    SCOPED_TRACE("the sets");
    s.Settle(30);  // the HUD slides back
    // The sets' icon is the strip's last: the strip is dragged up until it comes within reach.
    for (int drag = 0; drag < 4 && !reachable(s.report, "offerIcon", "301_bulks"); ++drag) {
      auto grip = reachable(s.report, "offerIcon", "201_sales");
      if (!grip) grip = reachable(s.report, "offerIcon", "103_actions");
      ASSERT_TRUE(grip) << "an icon of the strip to drag";
      const Vec2 to = *grip + Vec2{0, -150};
      s.Down(*grip);
      s.DragThrough(*grip, {to}, 10);
      s.Up(to);
      s.Settle(40);
    }
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return reachable(r, "offerIcon", "301_bulks").has_value(); }, 10))
        << "the sets' icon comes within reach";
    ASSERT_TRUE(ClickUntil(*reachable(s.report, "offerIcon", "301_bulks"),
                           [&](const Report& r) { return r.windowOpen("SalesSetsWindow") && reachable(r, "setsPage", "2"); },
                           "the sets' icon"));
    s.Settle(40);
    s.Shot("sets_window");
    const auto current = [](const Report& r, const std::string& page) {
      for (const json::object& w : r.widgetsOf("setsPage")) {
        const json::value* id = w.if_contains("id");
        const json::value* on = w.if_contains("current");
        if (id && id->is_string() && id->as_string() == page) return on && on->is_bool() && on->as_bool();
      }
      return false;
    };
    ASSERT_TRUE(ClickUntil(*reachable(s.report, "setsPage", "2"),
                           [&](const Report& r) { return current(r, "2") && reachable(r, "setBuy", "3015"); },
                           "page button 2"));
    s.Settle(30);
    s.Shot("sets_page_two");
    const int gems = s.report.held(5), feed = s.report.held(80);
    s.Click(*reachable(s.report, "setBuy", "3015"));
    ASSERT_TRUE(s.WaitFor(
        [&](const Report& r) { return !r.windowOpen("SalesSetsWindow") && r.held(80) == feed + 20 && r.held(5) == gems - 25; },
        5))
        << "the set is bought and the window closes";
    s.Settle(40);
    s.Shot("set_bought");
  }
}

TEST_F(WindowPlaythrough, APlayerKicksTheHarvestBasketByTapAndByHoldAndClaimsItsFirstPrize) {
  constexpr int kBasketPrice = 100;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["stock"].as_object()["10"] = 12; }));
  ASSERT_TRUE(Start());
  s.Settle(60);
  TakeReward();
  int basket = 0;
  ASSERT_NO_FATAL_FAILURE(BuyFromShop("7", "basket", "3175", kBasketPrice, "the harvest basket", "shop_basket",
                                      "basket_placing", basket));
  TakeReward();
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/EventButton").has_value(); }, 5))
      << "the basket takes the event button";
  s.Settle(20);
  ASSERT_TRUE(ClickUntil(*s.report.widget("/EventButton"),
                         [](const Report& r) { return r.windowOpen("SingleFloorsWindow") && r.widget("/Body/Kick"); },
                         "the event button"))
      << "the event button opens the basket's window";
  s.Settle(40);  // it scales in
  s.Shot("basket_window");
  const auto points = [basket](const Report& r) {
    auto u = r.unit(basket);
    return u ? Int(*u, "points") : -1;
  };
  const Vec2 kick = *s.report.widget("/Body/Kick");
  ASSERT_TRUE(ClickUntil(kick, [&](const Report& r) { return points(r) >= 1; }, "the kick button"))
      << "a tap kicks one sheaf in";
  s.Settle(10);
  const int tapped = points(s.report);
  EXPECT_EQ(tapped, 1) << "one sheaf a tap";
  // Held for more than a second: a kick at once, then faster and faster.
  s.Down(kick);
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  s.Up(kick);
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return points(r) >= tapped + 4; }, 3))
      << "holding the button kicks several sheaves in: " << points(s.report);
  s.Settle(20);
  const int held = points(s.report);
  EXPECT_EQ(s.report.held(kWheat), 12 - held) << "a sheaf a kick";
  s.Shot("basket_held");
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/Level1/Claim").has_value(); }, 3))
      << "the first prize, reached at five, can be claimed";
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Level1/Claim"),
                         [basket](const Report& r) {
                           auto u = r.unit(basket);
                           return u && Int(*u, "claimed") == 1;
                         },
                         "the first prize's claim"))
      << "the claim takes the first prize";
  s.Settle(60);
  s.Shot("basket_claimed");
  EXPECT_TRUE(s.report.windowOpen("SingleFloorsWindow")) << "two prizes are still to come";
}


// The farm contest at level 5: the HUD's contest icon asks for the social login first; logged in,
// it opens the contest, a category's missions and the category's leaderboard.
TEST_F(WindowPlaythrough, APlayerOpensTheFarmContestAndItsLeaderboard) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["levels"] = 5; }));
  ASSERT_TRUE(Start());
  s.Settle(60);
  const std::string notice = "LoginNoticeWindow(Clone)", main = "FarmContestMainWindow(Clone)",
                    category = "FarmContestCategoryWindow(Clone)", board = "FarmContestStatisticWindow(Clone)";
  const auto quiet = [](const Report& r) { return !r.windowOpen("WaitToLoadWindow(Clone)"); };
  if (s.WaitFor([](const Report& r) { return r.windowOpen("UpdateNewsWindow(Clone)") && r.widget("UpdateNewsWindow(Clone)/OkButton"); }, 3)) {
    s.Settle(30);
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("UpdateNewsWindow(Clone)", "UpdateNewsWindow(Clone)/OkButton", "the update's news"));
  }
  {
    SCOPED_TRACE("the login the contest asks for");
    ASSERT_NO_FATAL_FAILURE(ClickHud("/FarmContestButton"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(notice) && r.widget(notice + "/ConnectButton"); }, 5))
        << "logged out, the contest icon shows the login notice";
    s.Settle(40);
    s.Shot("contest_login_notice");
    ASSERT_TRUE(ClickUntil(*s.report.widget(notice + "/ConnectButton"), [&](const Report& r) { return !r.windowOpen(notice); },
                           "the notice's connect button"));
  }
  {
    SCOPED_TRACE("the contest's main window");
    ASSERT_NO_FATAL_FAILURE(ClickHud("/FarmContestButton"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(main) && r.widget(main + "/Categories/Category1"); }, 5))
        << "logged in, the contest opens";
    ASSERT_TRUE(s.WaitFor(quiet, 10)) << "the places arrive";
    s.Settle(40);
    s.Shot("contest_main");
    ASSERT_TRUE(ClickUntil(*s.report.widget(main + "/Categories/Category1"),
                           [&](const Report& r) { return r.windowOpen(category) && r.widget(category + "/Leaderboard"); },
                           "the harvest tile"));
  }
  {
    SCOPED_TRACE("a category and its leaderboard");
    ASSERT_TRUE(s.WaitFor(quiet, 10));
    s.Settle(40);
    s.Shot("contest_category");
    ASSERT_TRUE(ClickUntil(*s.report.widget(category + "/Leaderboard"),
                           [&](const Report& r) { return r.windowOpen(board) && r.widget(board + "/Pages/Next"); },
                           "the leaderboard button"));
    ASSERT_TRUE(s.WaitFor(quiet, 10));
    s.Settle(40);
    s.Shot("contest_leaderboard");
    ASSERT_TRUE(ClickUntil(*s.report.widget(board + "/Close"), [&](const Report& r) { return !r.windowOpen(board); },
                           "the leaderboard's close"));
  }
}

// ---- Viral gifts: a player who stays logged in to the social network, whose three friends who
// play each sent a gift, sees the grab window about 15 s after the friends are known: its take adds
// 90 energy and the send window follows with every friend chosen; its send goes out as the
// network's app request and the day's opening is counted in the store. ----
TEST_F(WindowPlaythrough, APlayerTakesTheEnergyFriendsSentAndSendsThemGiftsBack) {
  constexpr const char* kDevice = "window-viral-player";
  const std::vector<std::pair<std::string, std::string>> kFriends = {
      {"window-viral-anna", "200000000000001"}, {"window-viral-boris", "200000000000002"},
      {"window-viral-clara", "200000000000003"}};
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    // The friends ladder collected to its end: three friends would bring its page up first.
    user["freebie"] = 2;
  }, [] {
    eng::Prefs::SetInt("needConnectFB", 1);  // logged in on the last run
    eng::Prefs::SetInt("openNumber", 1);
    eng::Prefs::SetInt("viralGiftMidnight", 1);  // armed on an earlier day
  }));
  std::filesystem::create_directories(s.folder / "data" / "sky-islands");
  std::ofstream(s.folder / "data" / "sky-islands" / "device-id") << kDevice;
  eng::net::HttpClient client;
  const auto ask = [&](const testsupport::FieldList& fields) {
    const auto reply = testsupport::postAndWait(client, server.url("/"), testsupport::signedBody(fields));
    EXPECT_TRUE(reply.ok) << reply.text;
  };
  ask({{"ctr", "sync"}, {"act", "push"}, {"uID", kDevice}, {"data", R"({"user": {"uID": "window-viral-player", "level": 9}})"}});
  std::string ids;
  for (const auto& [device, fk] : kFriends) {
    ask({{"ctr", "sync"}, {"act", "push"}, {"uID", device},
         {"data", R"({"user": {"uID": ")" + device + R"(", "fk": ")" + fk + R"(", "level": 7}})"}});
    ask({{"ctr", "gift"}, {"act", "broadcast"}, {"uID", device}, {"wID", "81"},
         {"friends", std::string(R"([")") + kDevice + R"("])"}, {"sID", "2"}, {"msg", "Gift"}, {"type", "FREE"}});
    ids += (ids.empty() ? "" : ",") + fk;
  }
  s.extraArgs = {"--set", "localSocialFriends=" + ids};
  ASSERT_TRUE(Start());
  TakeReward();
  const std::string grab = "ViralFriendsGiftGrabWindow", send = "ViralFriendsGiftWindow";
  const auto grabOpen = [&](const Report& r) { return r.windowOpen(grab) && r.widget(grab + "/Take"); };
  ASSERT_TRUE(s.WaitFor(grabOpen, 40)) << "the grab window opens after the friends are known";
  s.Settle(40);
  s.Shot("viral_grab_window");
  const int energy = s.report.held(2);
  ASSERT_NO_FATAL_FAILURE(PressWhileOpen(grab, grab + "/Take", "the grab window's take"));
  const auto sendOpen = [&](const Report& r) { return r.windowOpen(send) && r.widget(send + "/SendButton"); };
  ASSERT_TRUE(s.WaitFor(sendOpen, 10)) << "the send window follows the take";
  EXPECT_EQ(server.requestsReceived("gift", "grab"), 1u);
  EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(2) == energy + 90; }, 5))
      << "90 energy: " << s.report.held(2) << " from " << energy;
  s.Settle(40);
  s.Shot("viral_send_window");
  ASSERT_NO_FATAL_FAILURE(PressWhileOpen(send, send + "/SendButton", "the send"));
  EXPECT_FALSE(s.report.windowOpen(send)) << "the send closes the window";
  s.Settle(60);
  s.Shot("viral_sent");
  s.Key("Escape");
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.quitWindow() && r.widget("/QuitButton"); }, 5));
  s.Settle(40);
  s.Click(*s.report.widget("/QuitButton"));
  ASSERT_TRUE(s.WaitForGameExit(30)) << "the game ends when the player confirms";
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  ASSERT_NE(eng::Prefs::OpenFile(s.store.string()).outcome, eng::StoreOpenReport::Outcome::Failed);
  EXPECT_EQ(eng::Prefs::GetInt("openNumber", 0), 2) << "the send counts the opening";
  EXPECT_GT(eng::Prefs::GetInt("viralGiftMidnight", 0), 1) << "the next opening waits for the next server day";
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
}

// ---- The social-network promotion: the server's bonus list holds a registration bonus; the
// farm contest's icon asks for the social login, and the login's first connection claims the
// bonus: its coins are added and the operator-gift window shows them until its take. ----
TEST_F(WindowPlaythrough, APlayerConnectsTheSocialNetworkAndTakesTheRegistrationBonus) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["levels"] = 5; }));
  const std::filesystem::path serverData = s.folder / "server-data";
  std::filesystem::create_directories(serverData);
  std::ofstream(serverData / "fb_promo.json")
      << R"({"bonusList": {"1": {"event": "LevelUp", "mBonus": {"5": 9}}, "2": {"event": "Registration", "mBonus": {"3": "500"}}}})";
  ASSERT_NO_FATAL_FAILURE(ServeData(serverData));
  ASSERT_TRUE(Start());
  s.Settle(60);
  const std::string notice = "LoginNoticeWindow(Clone)";
  if (s.WaitFor([](const Report& r) { return r.windowOpen("UpdateNewsWindow(Clone)") && r.widget("UpdateNewsWindow(Clone)/OkButton"); }, 3)) {
    s.Settle(30);
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("UpdateNewsWindow(Clone)", "UpdateNewsWindow(Clone)/OkButton", "the update's news"));
  }
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windows().empty(); }, 15)) << "the arrival's windows close";
  const int coins = s.report.held(3);
  ASSERT_NO_FATAL_FAILURE(ClickHud("/FarmContestButton"));
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(notice) && r.widget(notice + "/ConnectButton"); }, 5))
      << "logged out, the contest icon shows the login notice";
  s.Settle(40);
  ASSERT_TRUE(ClickUntil(*s.report.widget(notice + "/ConnectButton"), [&](const Report& r) { return !r.windowOpen(notice); },
                         "the notice's connect button"));
  const auto giftOpen = [](const Report& r) { return r.windowOpen("AdminGiftWindow") && r.widget("/TakeButton"); };
  ASSERT_TRUE(s.WaitFor(giftOpen, 15)) << "the first connection claims the registration bonus";
  EXPECT_EQ(server.requestsReceived("user", "checkfb"), 1u);
  EXPECT_EQ(server.requestsReceived("user", "checkfbbonus"), 1u) << "only the registration bonus";
  EXPECT_EQ(s.report.held(3), coins + 500) << "granted before it shows";
  s.Settle(40);
  s.Shot("fb_promo_registration_bonus");
  ASSERT_NO_FATAL_FAILURE(PressWhileOpen("AdminGiftWindow", "/TakeButton", "the bonus's take"));
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("AdminGiftWindow"); }, 5)) << "the take closes it";
  s.Settle(60);
  EXPECT_EQ(s.report.held(3), coins + 500) << "the take adds nothing more";
}

// ---- The operator's gift: scripted on the local server for this device, it comes with the island's
// first read-back, is granted, and its window opens once no other window is open; a click on its
// take button closes it and flies the goods to the HUD. (A visit to a friend has no way in from the
// HUD yet: the friends strip that starts it comes with its own issue.) ----
TEST_F(WindowPlaythrough, APlayerTakesTheOperatorsGift) {
  constexpr const char* kDevice = "window-gift-player";
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}));
  // This device's id, and its gift in the server's data folder.
  std::filesystem::create_directories(s.folder / "data" / "sky-islands");
  std::ofstream(s.folder / "data" / "sky-islands" / "device-id") << kDevice;
  const std::filesystem::path serverData = s.folder / "server-data";
  std::filesystem::create_directories(serverData);
  std::ofstream(serverData / "admin_gifts.json") << R"({")" << kDevice << R"(": [{"3": "500"}, {"5": 10, "10": "4"}]})";
  ASSERT_NO_FATAL_FAILURE(ServeData(serverData));
  ASSERT_TRUE(Start());
  const auto giftOpen = [](const Report& r) { return r.windowOpen("AdminGiftWindow") && r.widget("/TakeButton"); };
  for (int round = 0; round < 4 && !s.WaitFor(giftOpen, 5); ++round) TakeReward();
  ASSERT_TRUE(s.WaitFor(giftOpen, 5)) << "the gift's window opens";
  EXPECT_EQ(s.report.held(3), 1000 + 500) << "granted before it shows";
  EXPECT_EQ(s.report.held(5), 10 + 10);
  EXPECT_EQ(s.report.held(10), 4);
  s.Settle(40);
  s.Shot("admin_gift_window");
  ASSERT_NO_FATAL_FAILURE(PressWhileOpen("AdminGiftWindow", "/TakeButton", "the gift's take"));
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("AdminGiftWindow"); }, 5)) << "the take closes it";
  s.Settle(12);
  s.Shot("admin_gift_icons_fly");
  s.Settle(240);
  EXPECT_EQ(s.report.held(3), 1500) << "the take adds nothing more";
  EXPECT_FALSE(s.report.windowOpen("AdminGiftWindow")) << "the gift comes once";
}


// ---- The fortress: a castle standing at its last level has a payout waiting; a click on the castle
// takes the payout into the stock and its next cycle starts ----
TEST_F(WindowPlaythrough, APlayerCollectsTheCastlesTribute) {
  static constexpr int kCastle = 900;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}, [] {
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/DefaultSaveData/WorldSave.json");
    json::value world = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    // Built to its last level long ago: the cycle ended while the player was away.
    world.at("81").at("units").as_object()[std::to_string(kCastle)] = json::object{
        {"sid", "3300"}, {"id", kCastle}, {"x", 19}, {"z", 12}, {"rotation", 1}, {"level", 3}, {"upgrade", 0},
        {"crafted", 1000000000}, {"formulaId", json::array{"1"}}, {"capacity", 0}, {"islandName", "StartIsland"}};
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(world));
  }));
  ASSERT_TRUE(Start());
  TakeReward();
  const auto ready = [](const Report& r) { auto u = r.unit(kCastle); return u && Flag(*u, "ready"); };
  ASSERT_TRUE(s.WaitFor(ready, 10)) << "the castle's payout waits a second after the load";
  BringIntoView(kCastle, {360, 760});  // low enough for its bubble over the tall keep
  s.Settle(20);
  s.Shot("castle_payout_bubble");
  const int coins = s.report.held(kCoins);
  const auto taken = [](const Report& r) {
    auto u = r.unit(kCastle);
    return u && !Flag(*u, "ready") && Flag(*u, "paying");
  };
  ASSERT_TRUE(ClickUnit(kCastle, taken, "the castle")) << "a click on the castle takes its payout";
  EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) >= coins + 60; }, 5))
      << "the castle's coins: " << s.report.held(kCoins) << " from " << coins;
  s.Settle(30);
  s.Shot("castle_payout_taken");
}

// ---- The fair (the shop's important buildings): built long ago and idle; a click opens its form
// choice, a form's row its materials, the start button opens the harvest fair once the game server
// has; a click on the running fair opens its progress, whose buy button buys the missing kicks and
// whose finish button pays the harvest fair's treasure ----
TEST_F(WindowPlaythrough, APlayerOpensAFairBuysItsKicksAndFinishesIt) {
  static constexpr int kFair = 901;
  constexpr int kGems = 5;
  ASSERT_NO_FATAL_FAILURE(SeedStore(
      [](json::object& user) {
        json::object& stock = user["stock"].as_object();
        stock["3"] = 500;  // the harvest fair's 40 coins
        stock["10"] = 5;   // and its five wheat
        stock["5"] = 10;   // its missing kicks
      },
      [] {
        std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/DefaultSaveData/WorldSave.json");
        json::value world = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
        world.at("81").at("units").as_object()[std::to_string(kFair)] = json::object{
            {"sid", "2867"}, {"id", kFair}, {"x", 19}, {"z", 12}, {"rotation", 1}, {"level", 2}, {"upgrade", 0},
            {"crafted", 0}, {"formulaId", json::array{"0"}}, {"capacity", 0}, {"islandName", "StartIsland"}};
        eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(world));
      }));
  ASSERT_TRUE(Start());
  TakeReward();
  s.Settle(60);
  const auto level = [](const Report& r, int want) { auto u = r.unit(kFair); return u && Int(*u, "level") == want; };
  {
    SCOPED_TRACE("open the harvest fair");
    BringIntoView(kFair);
    s.Settle(20);
    s.Shot("fair_idle");
    const auto formRow = [](const Report& r) {
      auto row = r.widget("/Forms/Form(Clone)");
      return row ? row : r.widget("/Forms/Form");
    };
    ASSERT_TRUE(ClickUnit(kFair, [&](const Report& r) { return r.windowOpen("FairWindow") && formRow(r); }, "the fair"))
        << "a click on the idle fair opens its form choice once the profile is read back";
    s.Settle(30);
    s.Shot("fair_choice");
    ASSERT_TRUE(ClickUntil(*formRow(s.report),
                           [](const Report& r) { return r.windowOpen("FairOpenWindow") && r.widget("/Body/Start"); },
                           "the harvest fair's row"))
        << "the row opens the form's materials";
    s.Settle(30);
    s.Shot("fair_open");
    const int coins = s.report.held(kCoins);
    ASSERT_TRUE(ClickUntil(*s.report.widget("/Body/Start"), [&](const Report& r) { return level(r, 3); }, "the start button"))
        << "the fair runs once the server has opened it";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(10) == 0 && r.held(kCoins) == coins - 40; }, 5))
        << "its materials taken";
    TakeReward();
    BringIntoView(kFair);
    s.Settle(30);
    s.Shot("fair_running");
  }
  {
    SCOPED_TRACE("buy the kicks and finish it");
    ASSERT_TRUE(ClickUnit(kFair, [](const Report& r) { return r.windowOpen("FairWindowProgress") && r.widget("/Body/Buy"); },
                          "the running fair"))
        << "a click on the running fair opens its progress";
    s.Settle(30);
    s.Shot("fair_progress");
    const int gems = s.report.held(kGems);
    ASSERT_TRUE(ClickUntil(*s.report.widget("/Body/Buy"),
                           [&](const Report& r) { return r.held(kGems) == gems - 10 && r.widget("/Body/Finish"); },
                           "the buy button"))
        << "the missing kicks bought for the form's ten gems, the finish button shown";
    s.Settle(20);
    s.Shot("fair_kicks_bought");
    const int coins = s.report.held(kCoins);
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("FairWindowProgress", "/Body/Finish", "the finish button"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) >= coins + 60; }, 10)) << "the fair's treasure";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return level(r, 2); }, 5)) << "the fair idle again";
    TakeReward();
    BringIntoView(kFair);
    s.Settle(30);
    s.Shot("fair_finished");
  }
}

// ---- The friends' castle (the shop's kick buildings): built long ago on its first view, its bonus
// period ended while the player was away, so its treasure waits in a bubble; a click takes it and
// the next period begins ----
TEST_F(WindowPlaythrough, APlayerTakesTheFriendsCastlesBonusTreasure) {
  static constexpr int kCastle = 905;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}, [] {
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/DefaultSaveData/WorldSave.json");
    json::value world = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    world.at("81").at("units").as_object()[std::to_string(kCastle)] = json::object{
        {"sid", "2866"}, {"id", kCastle}, {"x", 19}, {"z", 12}, {"rotation", 1}, {"level", 2}, {"upgrade", 0},
        {"crafted", 1000000000}, {"formulaId", json::array{"100001"}}, {"capacity", 0}, {"islandName", "StartIsland"}};
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(world));
  }));
  ASSERT_TRUE(Start());
  TakeReward();
  const auto ready = [](const Report& r) { auto u = r.unit(kCastle); return u && Flag(*u, "ready"); };
  ASSERT_TRUE(s.WaitFor(ready, 10)) << "the castle's bonus waits in its bubble after the load";
  BringIntoView(kCastle, {360, 760});
  s.Settle(20);
  s.Shot("castle_bonus_bubble");
  const int coins = s.report.held(kCoins);
  const auto taken = [](const Report& r) { auto u = r.unit(kCastle); return u && !Flag(*u, "ready"); };
  ASSERT_TRUE(ClickUnit(kCastle, taken, "the castle")) << "a click on the castle takes its bonus";
  EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) >= coins + 15; }, 5))
      << "the stone view's treasure: " << s.report.held(kCoins) << " from " << coins;
  s.Settle(30);
  s.Shot("castle_bonus_taken");
}

// ---- The friends' castle window: the castle stands on its stone view and two friends' tribute of
// 150 coins waits on the local server; a click opens the castle window once the profile is read
// back, showing the view's 100 of them, and its collect brings the 100 coins ----
TEST_F(WindowPlaythrough, APlayerCollectsTheTributeInTheCastleWindow) {
  static constexpr int kCastle = 906;
  constexpr const char* kDevice = "window-castle-owner";
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}, [] {
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/DefaultSaveData/WorldSave.json");
    json::value world = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    world.at("81").at("units").as_object()[std::to_string(kCastle)] = json::object{
        {"sid", "2866"}, {"id", kCastle}, {"x", 19}, {"z", 12}, {"rotation", 1}, {"level", 2}, {"upgrade", 0},
        {"crafted", 0}, {"formulaId", json::array{"100000"}}, {"capacity", 0}, {"islandName", "StartIsland"}};
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(world));
  }));
  std::filesystem::create_directories(s.folder / "data" / "sky-islands");
  std::ofstream(s.folder / "data" / "sky-islands" / "device-id") << kDevice;
  const auto seeded = testsupport::pushUnitRecord(server.url("/"), kDevice, "81", std::to_string(kCastle),
                                                  R"({"sid": "2866", "tribute": {"3": 150}, "friends": {"a": 1, "b": 1}})");
  ASSERT_TRUE(seeded.ok) << seeded.text;
  ASSERT_TRUE(Start());
  TakeReward();
  s.Settle(60);
  BringIntoView(kCastle, {360, 760});
  ASSERT_TRUE(ClickUnit(kCastle, [](const Report& r) { return r.windowOpen("CastleWindow") && r.widget("/Body/Collect"); },
                        "the built castle"))
      << "a click on the castle opens its window once the profile is read back";
  s.Settle(40);
  s.Shot("castle_window");
  const int coins = s.report.held(kCoins);
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Body/Collect"), [&](const Report& r) { return r.held(kCoins) >= coins + 100; },
                         "the collect button"))
      << "the view's 100 coins of the 150 waiting";
  EXPECT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("CastleWindow"); }, 5)) << "the collect closes the window";
  s.Settle(60);
  EXPECT_EQ(s.report.held(kCoins), coins + 100) << "paid once";
  s.Shot("castle_tribute_collected");
}

// ---- A guest at the built-in friend's material tower: the friends strip takes the player to the
// friend's island, a click on the tower opens its guest kick window, and the wood option's kick,
// counted by the local server, takes two pieces of wood and brings the bonus's coins ----
TEST_F(WindowPlaythrough, APlayerKicksTheFriendsMaterialTowerWithWood) {
  static constexpr int kTower = 14;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["stock"].as_object()["50"] = 4; }));
  const auto seeded = testsupport::pushUnitRecord(server.url("/"), "1", "ZozudaIsland", std::to_string(kTower),
                                                  R"({"sid": "2895", "level": 0, "kicks": 1})");
  ASSERT_TRUE(seeded.ok) << seeded.text;
  ASSERT_TRUE(Start());
  TakeReward();
  ASSERT_NO_FATAL_FAILURE(ClickHud("/SwitchFriendPanel"));
  const auto shown = [](const Report& r) {
    for (const json::object& w : r.widgetsOf("friendCell"))
      if (w.at("id") == "1" && Flag(w, "hit")) return true;
    return false;
  };
  ASSERT_TRUE(s.WaitFor(shown, 6)) << "the strip with the built-in friend";
  s.Settle(30);
  const auto cell = s.report.widgetOf("friendCell", "1");
  ASSERT_TRUE(cell);
  const auto onFriendsIsland = [](const Report& r) { return r.scene() == "ZozudaIsland" && r.island(); };
  ASSERT_TRUE(ClickUntil(*cell, onFriendsIsland, "the built-in friend's cell")) << "the friend's island loads";
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/HomeButton").has_value() && r.windows().empty(); }, 15));
  s.Settle(60);
  BringIntoView(kTower, {360, 760});
  ASSERT_TRUE(ClickUnit(kTower, [](const Report& r) { return r.windowOpen("MFloorsFriendWindow") && r.widget("/Kick"); },
                        "the friend's material tower"))
      << "a guest's click opens the tower's kick window";
  s.Settle(40);
  s.Shot("mfloors_guest_window");
  const int coins = s.report.held(kCoins);
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Kick"), [](const Report& r) { return r.held(50) == 2; }, "the wood's kick"))
      << "the counted kick takes two pieces of wood";
  EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) > coins; }, 5)) << "the bonus's coins";
  EXPECT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("MFloorsFriendWindow"); }, 5));
  s.Settle(40);
  s.Shot("mfloors_guest_kicked");
}

// ---- The spring and the money house: a click on the producing spring (its full heap taken first)
// opens the mining window with its stage, heap and countdown, and its speed-up pays one gem for the
// next step; the money house, built long ago, has its coins waiting a second after the load: a
// click takes them, and the next click opens its window with the income and the time left ----
TEST_F(WindowPlaythrough, APlayerSpeedsUpTheSpringAndTakesTheMoneyHousesCoins) {
  static constexpr int kSpring = 886, kHouse = 940, kGems = 5;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["stock"].as_object()["5"] = 1; }, [] {
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/DefaultSaveData/WorldSave.json");
    json::value world = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    // Built long ago: its hour ended while the player was away.
    world.at("81").at("units").as_object()[std::to_string(kHouse)] = json::object{
        {"sid", "3320"}, {"id", kHouse}, {"x", 19}, {"z", 12}, {"rotation", 1}, {"level", 1}, {"upgrade", 0},
        {"crafted", 1000000000}, {"formulaId", json::array{"1"}}, {"capacity", 0}, {"islandName", "StartIsland"}};
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(world));
  }));
  ASSERT_TRUE(Start());
  TakeReward();
  const auto flagOf = [](int id, const char* flag) {
    return [id, flag](const Report& r) { auto u = r.unit(id); return u && Flag(*u, flag); };
  };
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.unit(kSpring).has_value(); }, 10)) << "the home island's spring";
  if (flagOf(kSpring, "ready")(s.report))
    ASSERT_TRUE(ClickUnit(kSpring, [&](const Report& r) { return !flagOf(kSpring, "ready")(r); }, "the spring's heap"))
        << "the first click takes the full heap";
  s.Settle(30);
  ASSERT_TRUE(ClickUnit(kSpring, [](const Report& r) { return r.windowOpen("MiningWindow") && r.widget("/ButtonAction"); },
                        "the spring"))
      << "a click on the spring opens the mining window";
  s.Settle(30);
  s.Shot("mining_window");
  ASSERT_TRUE(ClickUntil(*s.report.widget("/ButtonAction"), [&](const Report& r) {
    return !r.windowOpen("MiningWindow") && r.held(kGems) == 0 && flagOf(kSpring, "ready")(r);
  }, "the speed-up")) << "one gem pays the next step, and the window closes";
  EXPECT_EQ(Int(Unit(kSpring), "heap"), 1) << "the step's energy waits over the spring";
  s.Settle(30);
  s.Shot("mining_sped_up");

  ASSERT_TRUE(s.WaitFor(flagOf(kHouse, "ready"), 10)) << "the money house's coins wait a second after the load";
  BringIntoView(kHouse, {360, 760});
  s.Settle(20);
  s.Shot("moneyhouse_coins");
  const int coins = s.report.held(kCoins);
  ASSERT_TRUE(ClickUnit(kHouse, flagOf(kHouse, "paying"), "the money house")) << "a click takes the coins";
  EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) >= coins + 50; }, 5))
      << "its 50 coins: " << s.report.held(kCoins) << " from " << coins;
  s.Settle(30);
  ASSERT_TRUE(ClickUnit(kHouse, [](const Report& r) { return r.windowOpen("MoneyhouseWindow") && r.widget("/Close"); },
                        "the money house"))
      << "the next click opens its window";
  s.Settle(30);
  s.Shot("moneyhouse_window");
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Close"), [](const Report& r) { return !r.windowOpen("MoneyhouseWindow"); },
                         "the money house window's cross"));
}

// The tutorial's opening with the real mouse: a new player in the tutorial clicks the prince once
// the intro has flown in, reads the opening dialogue, watches him stand up before the princess,
// hears them and opens the first chest.
// The tutorial's phase in the report (-2 without one).
int TutorialPhaseOf(const Report& r) {
  const json::value* t = r.value().is_object() ? r.value().as_object().if_contains("tutorial") : nullptr;
  return t && t->is_int64() ? int(t->as_int64()) : -2;
}
// A tutorial message step's button, pressed while the tutorial still waits for it.
void PressTutorialMessage(WindowSession& s, const char* what) {
  auto messageButton = [](const Report& r) {
    for (const char* b : {"First/Button", "Second/Button", "Monolog/Button"})
      if (auto at = r.widget(b)) return at;
    return std::optional<Vec2>();
  };
  const int at = TutorialPhaseOf(s.report);
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return messageButton(r).has_value(); }, 8)) << what << " shows its button";
  s.Settle(10);
  s.Shot(std::string("tutorial_message_") + std::to_string(at));
  for (int attempt = 0; attempt < 3 && TutorialPhaseOf(s.report) == at; ++attempt) {
    const auto button = messageButton(s.report);
    ASSERT_TRUE(button) << what;
    if (attempt > 0) std::cout << "[ NOTE     ] " << what << ": clicked again\n";
    s.Click(*button);
    s.WaitFor([&](const Report& r) { return TutorialPhaseOf(r) != at; }, 3);
  }
  // The last message ends the tutorial (its phase is -1 from then on).
  constexpr int kTheEnd = 37;
  const int next = at + 1 == kTheEnd ? -1 : at + 1;
  ASSERT_EQ(TutorialPhaseOf(s.report), next) << what << " moves the tutorial on by one";
}

TEST_F(WindowPlaythrough, ANewPlayerWakesThePrinceInTheTutorial) {
  constexpr int kPrince = 60, kChest = 37, kDen = 856;
  // A first start: nothing stored, and the game begins with the tutorial on its own island.
  ASSERT_TRUE(Start());
  auto phase = [](const Report& r) { return TutorialPhaseOf(r); };
  auto reached = [phase](int n) { return [phase, n](const Report& r) { return phase(r) == n; }; };
  ASSERT_TRUE(s.WaitFor(reached(1), 10)) << "the tutorial starts at phase 1";
  // The prince takes clicks once the intro has flown in and the phase has waited its 7.1 s.
  s.WaitFor([](const Report&) { return false; }, 10);
  s.Shot("tutorial_prince_marked");
  {
    SCOPED_TRACE("the prince is woken");
    auto at = PressableAt(kPrince);
    ASSERT_TRUE(at) << "the prince stands in view";
    ASSERT_TRUE(ClickUntil(*at, [&](const Report& r) { return phase(r) >= 2; }, "the sleeping prince"))
        << "a click on him moves the tutorial on";
    ASSERT_TRUE(s.WaitFor(reached(3), 5)) << "his wake-up ends";
  }
  auto pressMessage = [&](const char* what) { PressTutorialMessage(s, what); };
  ASSERT_NO_FATAL_FAILURE(pressMessage("the opening dialogue"));
  ASSERT_TRUE(s.WaitFor(reached(5), 8)) << "the prince stands up before the princess";
  ASSERT_NO_FATAL_FAILURE(pressMessage("the pair's dialogue"));
  {
    SCOPED_TRACE("the chest");
    ASSERT_EQ(phase(s.report), 6);
    s.WaitFor([](const Report&) { return false; }, 2);  // the camera flies over it
    auto at = PressableAt(kChest);
    ASSERT_TRUE(at) << "the chest stands in view";
    s.Shot("tutorial_chest_marked");
    ASSERT_TRUE(ClickUntil(*at, [&](const Report& r) { return phase(r) >= 7; }, "the chest")) << "a click opens it";
    ASSERT_TRUE(s.WaitFor(reached(8), 6)) << "4 s later the next message";
    s.Settle(20);
    s.Shot("tutorial_chest_opened");
  }
  ASSERT_NO_FATAL_FAILURE(pressMessage("the helper's message"));
  ASSERT_NO_FATAL_FAILURE(pressMessage("the pair's plans"));
  ASSERT_NO_FATAL_FAILURE(pressMessage("the den's message"));
  {
    SCOPED_TRACE("the den");
    ASSERT_EQ(phase(s.report), 11);
    s.WaitFor([](const Report&) { return false; }, 2);  // the camera flies over it
    auto at = PressableAt(kDen);
    ASSERT_TRUE(at) << "the den stands in view";
    ASSERT_TRUE(ClickUntil(*at, [&](const Report& r) { return phase(r) >= 12; }, "the unbuilt den")) << "a click builds it";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(kDen); return u && Int(*u, "level") == 1; }, 3))
        << "the den stands at its first level";
    ASSERT_TRUE(s.WaitFor(reached(14), 8)) << "the worker steps out of the bush";
    s.Settle(20);
    s.Shot("tutorial_den_built");
  }
}

// ---- The player market: bought from the shop's important buildings and placed; a click on it
// tells the player in the message window that trading between players is not open yet, and the
// notice's OK goes back to the island; the market's window never opens ----
TEST_F(WindowPlaythrough, APlayerTapsThePlayerMarketAndReadsItsNotice) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}));
  ASSERT_TRUE(Start());
  s.Settle(60);
  TakeReward();
  int market = 0;
  ASSERT_NO_FATAL_FAILURE(BuyFromShop("7", "market", "3180", 150, "the player market", "shop_player_market",
                                      "player_market_placing", market));
  const auto notice = [](const Report& r) -> std::optional<json::object> {
    const json::value* n = r.value().is_object() ? r.value().as_object().if_contains("notice") : nullptr;
    if (!n || !n->is_object() || !r.windowOpen("SimpleWindow")) return std::nullopt;
    return n->as_object();
  };
  const auto readNotice = [&](const char* shot) {
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return notice(r).has_value(); }, 5)) << "the market's notice shows";
    s.Settle(30);
    s.Shot(shot);
    const json::object n = *notice(s.report);
    EXPECT_EQ(Text(n, "title"), "Player market");
    EXPECT_EQ(Text(n, "message"), "Not available yet. Come back soon!");
    EXPECT_FALSE(s.report.windowOpen("TradeshopWindow")) << "the market's window does not open";
    EXPECT_FALSE(s.report.windowOpen("ConstructWindow"));
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("SimpleWindow", "SimpleWindow(Clone)/OkButton", "the notice's OK"));
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windows().empty(); }, 5)) << "OK goes back to the island";
    s.Settle(30);
  };
  s.Settle(30);
  TakeReward();
  BringIntoView(market);
  ASSERT_TRUE(ClickUnit(market, [&](const Report& r) { return notice(r).has_value(); }, "the player market"))
      << "a click on the market shows its notice";
  ASSERT_NO_FATAL_FAILURE(readNotice("player_market_notice"));
  EXPECT_EQ(Int(Unit(market), "level"), 0) << "nothing in play builds it";
}

// ---- Finished expeditions: a player whose heroes came back to the valley's mission house sees the
// HUD's remind button with 1 on the home island; its click asks whether to fly there, the answer's
// OK flies to the valley, and there the camera goes to the house, which an arrow marks ----
TEST_F(WindowPlaythrough, APlayerFliesToTheValleyWhereTheHeroesCameBack) {
  static constexpr int kHouse = 900;
  ASSERT_NO_FATAL_FAILURE(SeedStore(
      [](json::object& user) {
        // The valley room's expedition ended long ago, with both heroes away on it.
        user["instances"] = json::object{{"2411", R"({"roomSid":2411,"finishTime":1,"personagesSids":[162,163]})"}};
        user["buyedCharacters"] = json::array{json::object{{"_SID", 162}, {"_busy", true}, {"_instanceSID", 241}},
                                              json::object{{"_SID", 163}, {"_busy", true}, {"_instanceSID", 241}}};
      },
      [] {
        std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/Worlds/112.json");
        json::value valley = json::parse(std::string(std::istreambuf_iterator<char>(in), {})).at("112");
        valley.at("units").as_object()[std::to_string(kHouse)] = json::object{
            {"sid", "241"}, {"id", kHouse}, {"x", 8}, {"z", 2}, {"rotation", 1}, {"level", 1}, {"upgrade", 0},
            {"crafted", 0}, {"formulaId", json::array{}}, {"capacity", 0}, {"islandName", "ValleyIsland"}};
        eng::Prefs::SetString("AllWorlds", eng::json::serialize(json::object{{"worlds", json::object{{"112", valley}}}}));
      }));
  ASSERT_TRUE(Start());
  TakeReward();
  const auto remindShows = [](const Report& r) {
    for (const json::object& w : r.widgetsOf("instanceRemind"))
      if (Text(w, "count") == "1") return true;
    return false;
  };
  ASSERT_TRUE(s.WaitFor(remindShows, 10)) << "the remind button shows 1 a second after the load";
  s.Shot("expedition_remind");
  const auto asks = [](const Report& r) { return r.windowOpen("HoldWindow") && r.widget("/ButtonTemplate(Clone)"); };
  ClickHud("/InstanceRemindButton");
  if (!s.WaitFor(asks, 3)) ASSERT_TRUE(ClickUntil(*s.report.widget("/InstanceRemindButton"), asks, "the remind button"));
  s.Settle(40);  // it pops in
  s.Shot("expedition_fly_question");
  ASSERT_TRUE(ClickUntil(*s.report.widget("/ButtonTemplate(Clone)"), [](const Report& r) { return r.scene() != "81"; },
                         "the question's OK"))
      << "its OK leaves the home island";
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.scene() == "112" && r.island() && r.unit(kHouse); }, 60))
      << "the valley loads with its house; the game is in " << s.report.scene();
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.hints("mark").empty(); }, 5)) << "an arrow marks the house";
  s.Settle(150);  // the camera's two seconds
  const auto house = s.report.unit(kHouse);
  ASSERT_TRUE(house);
  const auto centre = PointOf(house->if_contains("centre"));
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 360, 40) << "the camera stands over the house";
  EXPECT_GT(centre->y, 200);
  EXPECT_LT(centre->y, 1060);
  const auto marks = s.report.hints("mark");
  ASSERT_FALSE(marks.empty()) << "the arrow still shows";
  EXPECT_NEAR(marks.front().second.x, centre->x, 20) << "over the house";
  EXPECT_LT(marks.front().second.y, centre->y);
  EXPECT_GT(marks.front().second.y, 150) << "below the top panel";
  s.Shot("expedition_valley_house");
}

// The tutorial's last phases, from a player the phases before left at the second level: the
// messages, the pond planted by dragging its seed out of its window, the level-up, the second field
// dragged out of the shop onto its translucent spot and paid, the closing words.
TEST_F(WindowPlaythrough, ANewPlayerPlantsThePondAndPlacesTheSecondField) {
  constexpr int kPond = 888, kFieldPrice = 10;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    user["tPhase"] = 30;
    user["levels"] = 2;
    user["stock"].as_object()["4"] = 38;
  }));
  ASSERT_TRUE(Start());
  auto reached = [](int n) { return [n](const Report& r) { return TutorialPhaseOf(r) == n; }; };
  ASSERT_TRUE(s.WaitFor(reached(31), 25)) << "the stored phase 30 passes at once after the intro";
  ASSERT_NO_FATAL_FAILURE(PressTutorialMessage(s, "the growing plans"));
  ASSERT_NO_FATAL_FAILURE(PressTutorialMessage(s, "the pond's dialogue"));
  {
    SCOPED_TRACE("the pond");
    auto firstSeed = [](const Report& r) {
      std::optional<Vec2> left;
      for (const json::object& w : r.widgetsOf("seed"))
        if (auto at = PointOf(w.if_contains("at")); at && (!left || at->x < left->x)) left = at;
      return left;
    };
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen("ProductFieldWindow") && firstSeed(r); }, 6))
        << "the pond's planting window opens by itself";
    s.Settle(30);
    s.Shot("tutorial_pond_finger");
    const Vec2 seed = *firstSeed(s.report);
    const auto pond = Centre(kPond);
    ASSERT_TRUE(pond) << "the pond stands in view";
    s.Down(seed);
    s.DragThrough(seed, {seed + Vec2{0, 70}, *pond}, 12);
    s.Up(*pond);
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return !r.windowOpen("ProductFieldWindow") && TutorialPhaseOf(r) == 34; }, 5))
        << "the seed dropped on the pond plants it, and quest 87 pays";
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("LevelUpWindow"); }, 5)) << "the second level";
    TakeReward();
    ASSERT_TRUE(s.WaitFor(reached(35), 3)) << "the level-up window's close moves it on";
  }
  {
    SCOPED_TRACE("the second field");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("ShopWindow") && r.widgetOf("shopRow", "160"); }, 6))
        << "the shop opens by itself on the field";
    s.Settle(40);  // it slides in, and its finger shows
    s.Shot("tutorial_shop_finger");
    const int coins = s.report.held(kCoins);
    const Vec2 row = *s.report.widgetOf("shopRow", "160");
    const auto lifted = [](const Report& r) -> std::optional<json::object> {
      for (const json::object& u : r.units("", "160"))
        if (Int(u, "id") <= 0 && Flag(u, "up")) return u;
      return std::nullopt;
    };
    ASSERT_TRUE(DragOutOfShop(row, [&](const Report& r) { return lifted(r) && r.value().as_object().contains("tutorialSpot"); }))
        << "the shop closes, the field is under the finger and its spot is marked";
    // The finger carries the field over the translucent one, and lets go there.
    Vec2 finger = kMiddle;
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto spot = PointOf(s.report.value().as_object().if_contains("tutorialSpot"));
      const auto field = lifted(s.report);
      const auto centre = field ? PointOf(field->if_contains("centre")) : std::nullopt;
      if (!spot || !centre) break;
      const Vec2 to = finger + (*spot - *centre);
      s.DragThrough(finger, {to}, 10);
      finger = to;
      s.Settle(4);
      if (const auto now = lifted(s.report); now && PointOf(now->if_contains("centre")) &&
                                            (*PointOf(now->if_contains("centre")) - *spot).length() < 30)
        break;
    }
    s.Up(finger);
    ASSERT_TRUE(s.WaitFor([&](const Report& r) {
      const auto f = lifted(r);
      return f && Int(*f, "x") == 28 && Int(*f, "y") == 26;
    }, 3)) << "let go over its spot, it snaps onto it";
    s.Settle(20);
    s.Shot("tutorial_field_on_spot");
    ASSERT_TRUE(ConfirmPaid(coins - kFieldPrice)) << "the tick pays the field";
    ASSERT_TRUE(s.WaitFor(reached(36), 4)) << "paid, the closing words come";
  }
  ASSERT_NO_FATAL_FAILURE(PressTutorialMessage(s, "the closing words"));
  ASSERT_TRUE(s.WaitFor(reached(-1), 3)) << "the tutorial is over";
  s.Settle(60);
  s.Shot("tutorial_over");
}

// ---- Lanterns over the home island: a sky lantern drifts across; a click on it pays its coins
// and it starts a new flight ----
TEST_F(WindowPlaythrough, APlayerTapsALanternOverTheHomeIsland) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}));
  ASSERT_TRUE(Start());
  TakeReward();
  // Where a tap reaches a sky lantern now (it drifts, so read afresh before each click).
  const auto skyLantern = [](const Report& r) -> std::optional<Vec2> {
    const json::value* all = r.value().is_object() ? r.value().as_object().if_contains("lanterns") : nullptr;
    if (all && all->is_array())
      for (const json::value& l : all->as_array())
        if (l.is_object() && Text(l.as_object(), "sid") == "2835")
          if (auto at = PointOf(l.as_object().if_contains("at"))) return at;
    return std::nullopt;
  };
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return skyLantern(r).has_value(); }, 30))
      << "a sky lantern comes into view";
  s.Settle(10);
  s.Shot("lanterns_over_the_island");
  const int coins = s.report.held(kCoins);
  const auto paid = [&](const Report& r) { return r.held(kCoins) >= coins + 15; };
  bool collected = false;
  for (int attempt = 0; attempt < 5 && !collected; ++attempt) {
    TakeReward();
    auto at = skyLantern(s.report);
    if (!at) {
      s.WaitFor([&](const Report& r) { return skyLantern(r).has_value(); }, 20);
      continue;
    }
    if (attempt > 0) std::cout << "[ NOTE     ] the drifting lantern: clicked again\n";
    s.Click(*at);
    collected = s.WaitFor(paid, 2);
  }
  ASSERT_TRUE(collected) << "a click on the lantern pays its coins: " << s.report.held(kCoins) << " from " << coins;
  s.Settle(20);
  s.Shot("lantern_collected");
  EXPECT_TRUE(s.WaitFor([&](const Report& r) { return skyLantern(r).has_value(); }, 30)) << "it flies again";
}

// ---- The friends strip: the HUD's friends switch slides it in, a click on the built-in friend's
// cell takes the player to the friend's island, the home button brings the player back, and the
// strip then marks the friend as visited today ----
TEST_F(WindowPlaythrough, APlayerVisitsTheBuiltInFriendFromTheFriendsStrip) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}));
  ASSERT_TRUE(Start());
  TakeReward();
  // The built-in friend's cell, once the strip stands still where a click reaches it.
  const auto friendCell = [this](const char* what) -> std::optional<Vec2> {
    const auto shown = [](const Report& r) {
      for (const json::object& w : r.widgetsOf("friendCell"))
        if (w.at("id") == "1" && Flag(w, "hit")) return true;
      return false;
    };
    EXPECT_TRUE(s.WaitFor(shown, 6)) << what;
    for (int i = 0; i < 10; ++i) {
      const auto before = s.report.widgetOf("friendCell", "1");
      s.Settle(10);
      const auto now = s.report.widgetOf("friendCell", "1");
      if (before && now && (*before - *now).length() < 1) break;
    }
    return s.report.widgetOf("friendCell", "1");
  };
  const auto visited = [](const Report& r) {
    for (const json::object& w : r.widgetsOf("friendCell"))
      if (w.at("id") == "1") return Flag(w, "visited");
    return false;
  };
  ASSERT_NO_FATAL_FAILURE(ClickHud("/SwitchFriendPanel"));
  const auto cell = friendCell("the switch slides the strip in with the built-in friend first");
  ASSERT_TRUE(cell);
  EXPECT_FALSE(visited(s.report)) << "not visited yet today";
  s.Shot("friends_strip_open");
  const auto onFriendsIsland = [](const Report& r) { return r.scene() == "ZozudaIsland" && r.island(); };
  ASSERT_TRUE(ClickUntil(*cell, onFriendsIsland, "the built-in friend's cell")) << "the friend's island loads";
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/HomeButton").has_value() && r.windows().empty(); }, 15))
      << "the friend's top panel with its home button";
  s.Settle(60);
  s.Shot("friends_island");
  ASSERT_NO_FATAL_FAILURE(ClickHud("/HomeButton"));
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.scene() == "81" && r.island(); }, 20)) << "home again";
  TakeReward();
  // The switch answers only once the travel's loading window has flown away.
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windows().empty(); }, 15)) << "the arrival's windows close";
  ASSERT_NO_FATAL_FAILURE(ClickHud("/SwitchFriendPanel"));
  ASSERT_TRUE(friendCell("the strip again"));
  EXPECT_TRUE(visited(s.report)) << "the strip marks the built-in friend as visited today";
  s.Shot("friends_strip_visited");
}

// ---- A guest at the built-in friend's island: a click on the friend's kick tower opens the kick
// window, whose corn button pays three corn and brings the server's coins; a click on the friend's
// castle opens the tribute window, whose stone button pays one stone; a second click on the castle
// says the tribute is paid today ----
TEST_F(WindowPlaythrough, APlayerKicksTheBuiltInFriendsTowerAndPaysTributeAtItsCastle) {
  constexpr int kTower = 12, kCastle = 13, kCorn = 11, kStone = 51;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    json::object& stock = user["stock"].as_object();
    stock["11"] = 5;
    stock["51"] = 2;
  }));
  ASSERT_TRUE(Start());
  TakeReward();
  ASSERT_NO_FATAL_FAILURE(ClickHud("/SwitchFriendPanel"));
  const auto cellShown = [](const Report& r) {
    for (const json::object& w : r.widgetsOf("friendCell"))
      if (w.at("id") == "1" && Flag(w, "hit")) return true;
    return false;
  };
  ASSERT_TRUE(s.WaitFor(cellShown, 6)) << "the strip with the built-in friend";
  s.Settle(40);
  const auto onFriendsIsland = [](const Report& r) { return r.scene() == "ZozudaIsland" && r.island(); };
  ASSERT_TRUE(ClickUntil(*s.report.widgetOf("friendCell", "1"), onFriendsIsland, "the built-in friend's cell"));
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/HomeButton").has_value() && r.windows().empty(); }, 15));
  s.Settle(60);
  {
    SCOPED_TRACE("kick the friend's tower");
    BringIntoView(kTower);
    s.Settle(20);
    s.Shot("guest_kick_tower");
    ASSERT_TRUE(ClickUnit(kTower, [](const Report& r) { return r.windowOpen("KnockWindow") && r.widgetOf("kick", "11"); },
                          "the friend's kick tower"))
        << "a click on the friend's tower opens the kick window";
    s.Settle(40);
    s.Shot("guest_kick_window");
    const int coins = s.report.held(kCoins);
    ASSERT_TRUE(ClickUntil(*s.report.widgetOf("kick", "11"),
                           [&](const Report& r) { return r.held(kCorn) == 2 && !r.windowOpen("KnockWindow"); },
                           "the corn's kick button"))
        << "three corn paid, the window closed";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) == coins + 5; }, 10)) << "the server's coins";
    s.Settle(30);
    s.Shot("guest_kicked");
  }
  {
    SCOPED_TRACE("pay tribute at the friend's castle");
    BringIntoView(kCastle);
    s.Settle(20);
    ASSERT_TRUE(ClickUnit(kCastle,
                          [](const Report& r) { return r.windowOpen("KnockCastleWindow") && r.widgetOf("tributeOption", "1"); },
                          "the friend's castle"))
        << "a click on the friend's castle opens the tribute window";
    s.Settle(40);
    s.Shot("guest_tribute_window");
    ASSERT_TRUE(ClickUntil(*s.report.widgetOf("tributeOption", "1"),
                           [&](const Report& r) { return r.held(kStone) == 1 && !r.windowOpen("KnockCastleWindow"); },
                           "the stone's tribute button"))
        << "one stone paid, the window closed";
    s.Settle(30);
    s.Shot("guest_tribute_paid");
    ASSERT_TRUE(ClickUnit(kCastle, [](const Report& r) { return r.windowOpen("HoldWindow"); }, "the castle again"))
        << "the tribute is paid today";
    s.Settle(20);
    s.Shot("guest_tribute_done_today");
  }
}

// The island rating at level 4: the HUD's podium button asks for the social login first; logged in,
// it opens the rating's points window, whose leaderboard button shows once the local server has
// placed the player in a room, and leads to the room's leaderboard.
TEST_F(WindowPlaythrough, APlayerOpensTheIslandRatingAndItsLeaderboard) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["levels"] = 4; }));
  ASSERT_TRUE(Start());
  s.Settle(60);
  const std::string notice = "LoginNoticeWindow(Clone)", points = "PointsWindow(Clone)", board = "LeaderboardWindow(Clone)";
  if (s.WaitFor([](const Report& r) { return r.windowOpen("UpdateNewsWindow(Clone)") && r.widget("UpdateNewsWindow(Clone)/OkButton"); }, 3)) {
    s.Settle(30);
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("UpdateNewsWindow(Clone)", "UpdateNewsWindow(Clone)/OkButton", "the update's news"));
  }
  {
    SCOPED_TRACE("the login the rating asks for");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/GameRatingButton").has_value(); }, 5))
        << "the rating button shows at level 4";
    s.Shot("rating_button");
    ASSERT_NO_FATAL_FAILURE(ClickHud("/GameRatingButton"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(notice) && r.widget(notice + "/ConnectButton"); }, 5))
        << "logged out, the rating button shows the login notice";
    s.Settle(40);
    ASSERT_TRUE(ClickUntil(*s.report.widget(notice + "/ConnectButton"), [&](const Report& r) { return !r.windowOpen(notice); },
                           "the notice's connect button"));
  }
  {
    SCOPED_TRACE("the points window");
    ASSERT_NO_FATAL_FAILURE(ClickHud("/GameRatingButton"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(points) && r.widget(points + "/Close"); }, 5))
        << "logged in, the rating opens its points window";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.widget(points + "/Leaderboard").has_value(); }, 10))
        << "the server places the player in a room";
    s.Settle(40);
    s.Shot("rating_points");
    ASSERT_TRUE(ClickUntil(*s.report.widget(points + "/Leaderboard"),
                           [&](const Report& r) { return r.windowOpen(board) && r.widget(board + "/Close"); },
                           "the leaderboard button"));
  }
  {
    SCOPED_TRACE("the room's leaderboard");
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return !r.windowOpen(points) && !r.windowOpen("WaitToLoadWindow(Clone)"); }, 10));
    s.Settle(40);
    s.Shot("rating_leaderboard");
    ASSERT_TRUE(ClickUntil(*s.report.widget(board + "/Close"), [&](const Report& r) { return !r.windowOpen(board); },
                           "the leaderboard's close"));
  }
}

// The farm contest's prizes at level 5, logged in: the main window's Rewards button opens the prize
// tiers of the first category, with a tab per category.
TEST_F(WindowPlaythrough, APlayerLooksAtTheFarmContestsPrizes) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["levels"] = 5; }));
  ASSERT_TRUE(Start());
  s.Settle(60);
  const std::string notice = "LoginNoticeWindow(Clone)", main = "FarmContestMainWindow(Clone)",
                    prizes = "FarmContestRewardsWindow(Clone)";
  const auto quiet = [](const Report& r) { return !r.windowOpen("WaitToLoadWindow(Clone)"); };
  if (s.WaitFor([](const Report& r) { return r.windowOpen("UpdateNewsWindow(Clone)") && r.widget("UpdateNewsWindow(Clone)/OkButton"); }, 3)) {
    s.Settle(30);
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("UpdateNewsWindow(Clone)", "UpdateNewsWindow(Clone)/OkButton", "the update's news"));
  }
  ASSERT_NO_FATAL_FAILURE(ClickHud("/FarmContestButton"));
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(notice) && r.widget(notice + "/ConnectButton"); }, 5));
  s.Settle(40);
  ASSERT_TRUE(ClickUntil(*s.report.widget(notice + "/ConnectButton"), [&](const Report& r) { return !r.windowOpen(notice); },
                         "the notice's connect button"));
  ASSERT_NO_FATAL_FAILURE(ClickHud("/FarmContestButton"));
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(main) && r.widget(main + "/Rewards"); }, 5));
  ASSERT_TRUE(s.WaitFor(quiet, 10)) << "the places arrive";
  s.Settle(40);
  ASSERT_TRUE(ClickUntil(*s.report.widget(main + "/Rewards"),
                         [&](const Report& r) { return r.windowOpen(prizes) && r.widget(prizes + "/Tab2/Bookmark"); },
                         "the main window's Rewards button"));
  ASSERT_TRUE(s.WaitFor(quiet, 10));
  s.Settle(40);
  s.Shot("contest_prizes");
  ASSERT_TRUE(ClickUntil(*s.report.widget(prizes + "/Close"), [&](const Report& r) { return !r.windowOpen(prizes); },
                         "the prizes' close"));
}

// The quest boss at level 3: the chain's first boss stands with its star mark; a click opens its
// construction window, whose button starts the level with a worker; a second click opens the
// speed-up window, whose button pays the rest in gems; the ready bubble's click takes the level.
TEST_F(WindowPlaythrough, APlayerFightsTheFirstLevelOfTheQuestBoss) {
  constexpr int kGems = 5;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    user["levels"] = 3;
    user["stock"].as_object()["5"] = 40;
  }));
  ASSERT_TRUE(Start());
  s.Settle(60);
  TakeReward();
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.units("qboss").empty(); }, 15)) << "the quest boss comes at level 3";
  const json::object first = s.report.units("qboss").front();
  const int boss = Int(first, "id");
  EXPECT_TRUE(Flag(first, "mark")) << "its star mark";
  BringIntoView(boss);
  s.Shot("qboss_waiting");
  ASSERT_TRUE(ClickUnit(boss, [](const Report& r) { return r.windowOpen("ConstructWindow") && r.widget("/UpgradeButton"); },
                        "the quest boss"))
      << "a click opens its construction window";
  s.Settle(30);
  s.Shot("qboss_construct_window");
  s.Click(*s.report.widget("/UpgradeButton"));
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(boss); return u && Flag(*u, "building"); }, 5))
      << "the level starts";
  s.Settle(30);
  const int gems = s.report.held(kGems);
  ASSERT_TRUE(ClickUnit(boss, [](const Report& r) { return r.windowOpen("SpeedWindow") && r.widget("/SpeedButton"); },
                        "the fought boss"))
      << "a click while the level runs opens the speed-up window";
  s.Settle(30);
  s.Shot("qboss_speed_window");
  ASSERT_TRUE(ClickUntil(*s.report.widget("/SpeedButton"), [&](const Report& r) { return r.held(kGems) < gems; },
                         "the speed-up button"))
      << "the rest of the level paid in gems";
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(boss); return u && Flag(*u, "ready"); }, 5))
      << "its bubble is ready";
  s.Settle(30);
  BringIntoView(boss);
  s.Shot("qboss_ready");
  const int coins = s.report.held(kCoins);
  ASSERT_TRUE(ClickUnit(boss, [&](const Report& r) { auto u = r.unit(boss); return u && Int(*u, "level") == 1; },
                        "the boss's ready bubble"))
      << "a click takes the level";
  EXPECT_GT(s.report.held(kCoins), coins) << "the level's coins";
  s.Settle(40);
  s.Shot("qboss_level_one");
}

// ---- The pumpkin catcher: on the home island the key A opens its entry window; the ticket button
// buys a ticket for gems, the start uses it (the hearts topped up to three) and opens the play
// window on the first room's panel; its start plays the room: the hold buttons carry the basket
// under a falling sweet, which scores; the pause, its close and the quit panel lead back to the
// entry window ----
TEST_F(WindowPlaythrough, APlayerBuysACatcherTicketAndStartsARun) {
  constexpr int kTicket = 3500, kLife = 3501, kGems = 5;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["levels"] = 5; }));
  ASSERT_TRUE(Start());
  const std::string enter = "CatcherMiniGameEnterWindow(Clone)", play = "CatcherMiniGameWindow(Clone)";
  if (s.WaitFor([](const Report& r) { return r.windowOpen("UpdateNewsWindow(Clone)") && r.widget("UpdateNewsWindow(Clone)/OkButton"); }, 3)) {
    s.Settle(30);
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("UpdateNewsWindow(Clone)", "UpdateNewsWindow(Clone)/OkButton", "the update's news"));
  }
  TakeReward();
  const auto panel = [](const Report& r) {
    const json::value* c = r.value().as_object().if_contains("catcher");
    return c && c->is_object() ? Int(c->as_object(), "panel") : -1;
  };
  {
    SCOPED_TRACE("the key opens the entry window");
    const auto entered = [&](const Report& r) { return r.windowOpen(enter) && r.widget(enter + "/Body/Ticket/Buy"); };
    for (int attempt = 0; attempt < 3 && !s.WaitFor(entered, attempt ? 3 : 0.5); ++attempt) s.Key("a");
    ASSERT_TRUE(s.WaitFor(entered, 5)) << "the key A opens the catcher's entry window";
    s.Settle(40);
    s.Shot("catcher_entry_window");
  }
  const int gems = s.report.held(kGems);
  {
    SCOPED_TRACE("a ticket for gems");
    ASSERT_GE(gems, 5);
    ASSERT_TRUE(ClickUntil(*s.report.widget(enter + "/Body/Ticket/Buy"),
                           [&](const Report& r) { return r.held(kTicket) == 1; }, "the ticket button"));
    EXPECT_EQ(s.report.held(kGems), gems - 5) << "the ticket's gem price";
    s.Settle(20);
    s.Shot("catcher_ticket_bought");
  }
  {
    SCOPED_TRACE("the start opens the play window");
    ASSERT_TRUE(ClickUntil(*s.report.widget(enter + "/Body/Start"),
                           [&](const Report& r) { return r.windowOpen(play) && panel(r) == 1; }, "the start button"));
    EXPECT_FALSE(s.report.windowOpen(enter));
    EXPECT_EQ(s.report.held(kTicket), 0) << "the start used the ticket";
    EXPECT_EQ(s.report.held(kLife), 3) << "and topped the hearts up";
    s.Settle(40);
    s.Shot("catcher_room_panel");
  }
  {
    SCOPED_TRACE("a room: the basket carried under a falling sweet");
    const auto catcher = [](const Report& r) -> const json::object* {
      const json::value* c = r.value().as_object().if_contains("catcher");
      return c && c->is_object() ? &c->as_object() : nullptr;
    };
    ASSERT_TRUE(ClickUntil(*s.report.widget(play + "/Body/Info/Start"), [&](const Report& r) { return panel(r) == 0; },
                           "the panel's start"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.widget(play + "/Body/Field/Left") && r.widget(play + "/Body/Field/Right"); }, 5));
    const Vec2 left = *s.report.widget(play + "/Body/Field/Left"), right = *s.report.widget(play + "/Body/Field/Right");
    const auto scored = [&](const Report& r) { const json::object* c = catcher(r); return c && Int(*c, "points") > 0; };
    bool shot = false;
    for (int round = 0; round < 60 && !scored(s.report); ++round) {
      s.WaitFor([](const Report&) { return false; }, 0.1);
      const json::object* c = catcher(s.report);
      ASSERT_TRUE(c && c->contains("basket")) << "the room runs";
      const auto basket = PointOf(c->if_contains("basket"));
      // The lowest sweet still above the basket.
      std::optional<Vec2> target;
      for (const json::value& g : c->at("goods").as_array()) {
        const auto at = PointOf(g.as_object().if_contains("at"));
        if (!at || !Flag(g.as_object(), "good") || at->y > basket->y - 20) continue;
        if (!target || at->y > target->y) target = at;
      }
      if (!target) continue;
      if (!shot && target->y > 400) {
        s.Shot("catcher_room_goods_falling");
        shot = true;
      }
      const float dx = target->x - basket->x;
      if (std::fabs(dx) < 30) continue;
      // Hold the side's button until the basket is under it.
      const Vec2 button = dx > 0 ? right : left;
      s.Down(button);
      s.WaitFor([&](const Report& r) {
        const json::object* now = catcher(r);
        const auto b = now ? PointOf(now->if_contains("basket")) : std::nullopt;
        return !b || std::fabs(target->x - b->x) < 25 || scored(r);
      }, 3);
      s.Up(button);
    }
    ASSERT_TRUE(s.WaitFor(scored, 10)) << "a sweet caught in the basket scores";
    s.Settle(10);
    s.Shot("catcher_room_a_catch");
  }
  {
    SCOPED_TRACE("a booster's button held shows what it does");
    const std::string button = play + "/Body/Boosters/Grid/Booster3510/Button";
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.widget(button).has_value(); }, 3)) << "the scarecrow's button";
    const Vec2 at = *s.report.widget(button);
    const auto tip = [](const Report& r) {
      const json::value* c = r.value().as_object().if_contains("catcher");
      const json::value* t = c && c->is_object() ? c->as_object().if_contains("boosterTip") : nullptr;
      return t && t->is_object() ? Text(t->as_object(), "text") : std::string();
    };
    s.Down(at);
    EXPECT_TRUE(s.WaitFor([&](const Report& r) { return tip(r).find("Scarecrow") != std::string::npos; }, 3))
        << "the tip names the booster: " << tip(s.report);
    s.Settle(10);
    s.Shot("catcher_booster_tip");
    s.Up(at);
    s.Settle(10);
  }
  {
    SCOPED_TRACE("the panel's cross leads back");
    // The pause shows the close control; leaving a room with hearts asks first, and costs one.
    ASSERT_TRUE(ClickUntil(*s.report.widget(play + "/Body/TopBar/Pause"),
                           [&](const Report& r) { return r.widget(play + "/Body/Close").has_value(); }, "the pause"));
    s.Settle(20);
    s.Shot("catcher_room_paused");
    ASSERT_TRUE(ClickUntil(*s.report.widget(play + "/Body/Close"),
                           [&](const Report& r) { return r.widget(play + "/Body/QuitPanel/Quit").has_value(); }, "the close"));
    s.Settle(20);
    s.Shot("catcher_quit_question");
    ASSERT_TRUE(ClickUntil(*s.report.widget(play + "/Body/QuitPanel/Quit"),
                           [&](const Report& r) { return r.windowOpen(enter) && !r.windowOpen(play); }, "the quit"));
    EXPECT_EQ(s.report.held(kLife), 2) << "the room left is lost";
    s.Settle(30);
    s.Shot("catcher_back_at_the_entry");
  }
}

// The friends window from the HUD: its search tab, then the ladder page, whose invite button asks a
// logged-out player for the social login and closes the window; once logged in, the friends (the
// built-in one counts) reach the first stage, the ladder page comes up by itself and its collect
// button pays the stage's coins.
TEST_F(WindowPlaythrough, APlayerOpensTheInvitesWindowAndCollectsTheFirstFriendsReward) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["freebie"] = "-1"; }));
  ASSERT_TRUE(Start());
  TakeReward();
  const std::string w = "InvitesWindow(Clone)", notice = "LoginNoticeWindow(Clone)";
  const std::string page = w + "/Content/Invites/PageButton", invite = w + "/Content/Ladder/Invite";
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windows().empty() && r.widget("/ButtonOpenInvitesWindow"); }, 15))
      << "the HUD's friends button";
  s.Shot("invites_hud_button");
  ASSERT_NO_FATAL_FAILURE(ClickHud("/ButtonOpenInvitesWindow"));
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(w) && r.widget(page); }, 5)) << "the invites window";
  s.Settle(40);
  s.Shot("invites_search");
  ASSERT_TRUE(ClickUntil(*s.report.widget(page), [&](const Report& r) { return r.widget(invite).has_value(); },
                         "the ladder page's button"));
  s.Settle(40);
  s.Shot("invites_ladder_logged_out");
  ASSERT_TRUE(ClickUntil(*s.report.widget(invite),
                         [&](const Report& r) { return r.windowOpen(notice) && !r.windowOpen(w) && r.widget(notice + "/ConnectButton"); },
                         "the invite button"))
      << "logged out, the invite button shows the login notice and closes the window";
  s.Settle(40);
  ASSERT_TRUE(ClickUntil(*s.report.widget(notice + "/ConnectButton"), [&](const Report& r) { return !r.windowOpen(notice); },
                         "the notice's connect button"));
  const auto stageReady = [](const Report& r) {
    for (const json::object& x : r.widgetsOf("freebieStage"))
      if (x.at("id") == "Stage1" && Flag(x, "ready") && Flag(x, "hit")) return true;
    return false;
  };
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.windowOpen(w) && stageReady(r); }, 20))
      << "logged in, the friends reach the first stage and the ladder page comes up";
  s.Settle(40);
  s.Shot("invites_ladder_ready");
  const int coins = s.report.held(3);
  ASSERT_TRUE(ClickUntil(*s.report.widgetOf("freebieStage", "Stage1"), [&](const Report& r) { return r.held(3) >= coins + 100; },
                         "the stage's collect button"))
      << "the first stage pays its coins";
  s.Settle(60);
  s.Shot("invites_collected");
}

// ---- Just past the tutorial, with the field quest open: the quest window opens by itself once the
// screen is quiet, its OK shows the arrow over the field and the tip bubble; the bubble leads to the
// field's planting window with its finger, and the fields sown finish the quest and its hints ----
TEST_F(WindowPlaythrough, APlayerJustPastTheTutorialIsLedToSowTheFields) {
  constexpr int kLedField = 2201;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["quests"].as_object().erase(kDecorQuest); }));
  ASSERT_TRUE(Start());
  const auto questWindow = [](const Report& r) { return r.questShown() == "2" && r.widget("QuestWindow(Clone)/OkButton"); };
  ASSERT_TRUE(s.WaitFor(questWindow, 15)) << "the field quest's window opens by itself";
  s.Settle(30);
  s.Shot("lead_quest_window");
  ASSERT_TRUE(ClickUntil(*s.report.widget("QuestWindow(Clone)/OkButton"), [](const Report& r) { return !r.windowOpen("QuestWindow"); },
                         "the quest window's OK"));
  const auto bubble = [](const Report& r) { return r.widget("QuestTip(Clone)"); };
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return bubble(r).has_value(); }, 8)) << "the tip bubble slides in from the right edge";
  s.Settle(60);  // the bubble slides in
  s.Shot("lead_camera_on_the_field_and_bubble");
  // The camera flew to the field (the island's edge keeps it from the screen's middle row).
  const auto field = At(kLedField);
  ASSERT_TRUE(field) << "the led field is in view";
  EXPECT_NEAR(field->x, 360, 60) << "the camera stands over the led field";
  ASSERT_FALSE(s.report.hintEntries("world").empty()) << "an arrow over the led field";
  // The quest's world arrow points down at a free field to sow: the first picture under its tip.
  EXPECT_EQ(Text(UnitBelowArrow(), "sid"), "160") << "the arrow points at a field";
  ASSERT_TRUE(ClickUntil(*bubble(s.report), [](const Report& r) { return r.windowOpen("ProductFieldWindow") && r.widgetOf("seed", "100"); },
                         "the tip bubble"))
      << "the bubble leads to the field's planting window";
  s.Settle(60);
  s.Shot("lead_planting_finger");
  // The seed dragged out over the led field and a second one.
  std::vector<int> fields{kLedField};
  for (int id : Free("field"))
    if (id != kLedField && fields.size() < 2) fields.push_back(id);
  ASSERT_EQ(fields.size(), 2u);
  const Vec2 seed = *s.report.widgetOf("seed", "100");
  s.Down(seed);
  s.DragThrough(seed, {seed + Vec2{0, -70}}, 6);
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("ProductFieldWindow"); }, 3));
  s.Settle(10);
  s.Up(DragOver(seed + Vec2{0, -70}, fields));
  ASSERT_TRUE(s.WaitFor([&](const Report& r) {
    for (int id : fields)
      if (auto u = r.unit(id); !u || !Flag(*u, "growing")) return false;
    return true;
  }, 5)) << "both fields sown";
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("QuestRewardWindow"); }, 8)) << "the quest pays";
  TakeReward();
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return !bubble(r).has_value() && r.questShown() != "2"; }, 10))
      << "the quest done takes its bubble away";
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.questShown() == "4"; }, 10))
      << "the next led quest's window opens by itself on the quiet screen";
  s.Settle(30);
  s.Shot("lead_next_quest");
}

// ---- A timed pack bought for real money: the local server serves the built-in packs, a click on
// one's icon in the offer strip opens the promo window with its goods and the store's price, and its
// buy button goes through the local store, which confirms: the window closes, the goods arrive. ----
TEST_F(WindowPlaythrough, APlayerBuysATimedPackFromTheOfferStrip) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}));
  ASSERT_NO_FATAL_FAILURE(ServeLocalOffers());
  ASSERT_TRUE(Start());
  const auto buyShown = [](const Report& r) { return r.windowOpen("PromoWindow") && !r.widgetsOf("promoBuy").empty(); };
  ASSERT_TRUE(OpenOfferIcon("112_actions", buyShown)) << "the pack's window opens";
  const json::object buy = s.report.widgetsOf("promoBuy").front();
  EXPECT_EQ(buy.at("id").as_string(), "112");
  EXPECT_EQ(buy.at("price").as_string(), "$4.99") << "the store's price, in the bank's currency";
  int bonusCards = 0;
  for (const json::object& card : s.report.widgetsOf("promoCard")) bonusCards += card.at("bonus").as_bool();
  EXPECT_EQ(s.report.widgetsOf("promoCard").size(), 3u) << "two goods and a bonus";
  EXPECT_EQ(bonusCards, 1);
  s.Settle(50);  // it scales in for 0.7 s
  s.Shot("promo_window");
  const int gems = s.report.held(5), bread = s.report.held(21);
  const auto granted = [&](const Report& r) { return r.held(5) == gems + 60 && r.held(21) == bread + 5; };
  ASSERT_NO_FATAL_FAILURE(BuyThroughTheStore("PromoWindow", "promoBuy", granted));
  EXPECT_FALSE(s.report.windowOpen("PromoWindow"));
  s.Settle(40);
  s.Shot("promo_bought");
}

// ---- The bank: a click on the HUD's gem counter opens the full bank on its gem page (the special
// bank hands over at once); the arrow turns to the coins, whose first pack is bought through the
// local store, which confirms: the bank closes and the coins arrive. ----
TEST_F(WindowPlaythrough, APlayerBuysCoinsInTheBank) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}));
  ASSERT_TRUE(Start());
  const auto onPage = [](const std::string& page) {
    return [page](const Report& r) {
      if (!r.windowOpen("BankWindow")) return false;
      const auto packs = r.widgetsOf("bankBuy");
      if (packs.empty()) return false;
      for (const json::object& p : packs)
        if (p.at("page").as_string() != page || p.at("view").as_string() != page || !p.at("hit").as_bool())
          return false;
      return true;
    };
  };
  ClickHud("Currencies/Gems");
  ASSERT_TRUE(s.WaitFor(onPage("gems"), 5)) << "the full bank opens on the gem page";
  EXPECT_FALSE(s.report.windowOpen("BankWindowSpecial")) << "the special bank hands over";
  const auto gemPacks = s.report.widgetsOf("bankBuy");
  EXPECT_EQ(gemPacks.size(), 6u) << "every gem pack shows";
  for (const json::object& p : gemPacks) {
    EXPECT_NE(p.at("id").as_string().find("_gems"), std::string::npos);
    EXPECT_FALSE(p.at("price").as_string().empty()) << "the store's price";
  }
  s.Settle(30);
  s.Shot("bank_gems");

  for (int attempt = 0; attempt < 3 && !onPage("coins")(s.report); ++attempt) {
    ASSERT_TRUE(s.report.widget("BankWindow(Clone)/ToRight")) << "the right arrow";
    s.Click(*s.report.widget("BankWindow(Clone)/ToRight"));
    s.WaitFor(onPage("coins"), 4);
  }
  ASSERT_TRUE(onPage("coins")(s.report)) << "the arrow turns to the coins";
  const json::object first = s.report.widgetsOf("bankBuy").front();
  EXPECT_EQ(first.at("id").as_string(), "2_coins");
  EXPECT_EQ(first.at("count").as_string(), " 2 000");
  EXPECT_EQ(first.at("price").as_string(), "$1.99");
  s.Settle(30);
  s.Shot("bank_coins");
  const int coins = s.report.held(3);
  const auto granted = [&](const Report& r) { return r.held(3) == coins + 2000; };
  ASSERT_NO_FATAL_FAILURE(BuyThroughTheStore("BankWindow", "bankBuy", granted));
  EXPECT_FALSE(s.report.windowOpen("BankWindow"));
  EXPECT_TRUE(s.report.windows().empty()) << "every window closes";
  s.Settle(40);
  s.Shot("bank_bought");
}

// The pig sale and the sheep sale (for players who never paid) served alone: the pig's icon opens the
// promo window on the pig's panel; its buy button is confirmed by the local store, the piglet and the
// coins with the bonus level's extra arrive, and both offers leave the strip: the pig bought, the
// sheep no longer offered to a player who has paid.
TEST_F(WindowPlaythrough, APlayerBuysThePigSaleOnItsPanel) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}));
  ASSERT_NO_FATAL_FAILURE(ServeLocalOffers({"161", "162"}));
  ASSERT_TRUE(Start());
  const auto panelShown = [](const Report& r) {
    if (!r.windowOpen("PromoWindow") || r.widgetsOf("promoBuy").empty()) return false;
    return r.widgetsOf("promoBuy").front().at("panel").as_string() == "SalePigWindow";
  };
  const auto sheepShown = [](const Report& r) {
    for (const json::object& icon : r.widgetsOf("offerIcon"))
      if (icon.at("id").as_string() == "162_actions") return true;
    return false;
  };
  EXPECT_TRUE(s.WaitFor(sheepShown, 10)) << "the sheep sale shows before any purchase";
  ASSERT_TRUE(OpenOfferIcon("161_actions", panelShown)) << "the promo window hosts the pig panel";
  EXPECT_EQ(s.report.widgetsOf("promoBuy").front().at("price").as_string(), "$2.99");
  s.Settle(50);  // it scales in
  s.Shot("promo_pig");
  const int piglets = s.report.held(2207), coins = s.report.held(3);
  const auto granted = [&](const Report& r) { return r.held(2207) == piglets + 1 && r.held(3) == coins + 2500; };
  ASSERT_NO_FATAL_FAILURE(BuyThroughTheStore("PromoWindow", "promoBuy", granted));
  EXPECT_FALSE(s.report.windowOpen("PromoWindow"));
  const auto bothGone = [](const Report& r) {
    for (const json::object& icon : r.widgetsOf("offerIcon"))
      if (icon.at("id").as_string() == "161_actions" || icon.at("id").as_string() == "162_actions") return false;
    return true;
  };
  EXPECT_TRUE(s.WaitFor(bothGone, 5)) << "the bought sale and the sale for players who never paid leave the strip";
  s.Settle(40);
  s.Shot("promo_pig_bought");
}

// The premium sale served by the local server leads the offer strip: its icon opens the window on
// the character, the main good's title and the store's price; its buy button is confirmed by the
// local store, the goods arrive and the offer leaves the strip. Then the Zerozazu offer's icon opens
// the promo window on its character panel, counting down.
TEST_F(WindowPlaythrough, APlayerBuysThePremiumSaleAndOpensACharacterOffer) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}));
  ASSERT_NO_FATAL_FAILURE(ServeLocalOffers());
  ASSERT_TRUE(Start());
  const auto premiumShown = [](const Report& r) {
    return r.windowOpen("PremiumSaleWindow") && !r.widgetsOf("premiumBuy").empty();
  };
  ASSERT_TRUE(OpenOfferIcon("121_actions", premiumShown)) << "the premium sale opens";
  const json::object buy = s.report.widgetsOf("premiumBuy").front();
  EXPECT_EQ(buy.at("id").as_string(), "121");
  EXPECT_EQ(buy.at("price").as_string(), "$9.99") << "the store's price, in the bank's currency";
  EXPECT_EQ(buy.at("picture").as_string(), "BigSprites/fury_master");
  EXPECT_EQ(buy.at("title").as_string(), "Bread") << "the last good's title";
  s.Settle(40);  // it scales in
  s.Shot("premium_sale");
  const int coins = s.report.held(3), bread = s.report.held(21);
  const auto granted = [&](const Report& r) { return r.held(3) == coins + 3000 && r.held(21) == bread + 25; };
  ASSERT_NO_FATAL_FAILURE(BuyThroughTheStore("PremiumSaleWindow", "premiumBuy", granted));
  const auto iconGone = [](const Report& r) {
    for (const json::object& icon : r.widgetsOf("offerIcon"))
      if (icon.at("id").as_string() == "121_actions") return false;
    return true;
  };
  EXPECT_TRUE(s.WaitFor(iconGone, 5)) << "the bought offer leaves the strip";
  s.Settle(40);

  const auto panelShown = [](const Report& r) {
    if (!r.windowOpen("PromoWindow") || r.widgetsOf("promoBuy").empty()) return false;
    return r.widgetsOf("promoBuy").front().at("panel").as_string() == "ZerozazuWindow";
  };
  ASSERT_TRUE(OpenOfferIcon("133_actions", panelShown)) << "the promo window hosts the Zerozazu panel";
  const std::string first = std::string(s.report.widgetsOf("promoBuy").front().at("timer").as_string());
  EXPECT_FALSE(first.empty()) << "its countdown shows";
  s.Settle(60);
  s.Shot("promo_zerozazu");
  EXPECT_NE(std::string(s.report.widgetsOf("promoBuy").front().at("timer").as_string()), first) << "and counts";
}

// The cross-promotion and the big sale the local server serves (only those two, so that both icons
// stand within the strip's clip): the cross-promotion's icon opens its window on the other game's
// picture and the reward; its go button opens the other game's address, pays the 35 coins and the
// offer leaves the strip. The big sale's icon opens its four packs; one pack's buy button is
// confirmed by the local store and only that pack's goods arrive.
TEST_F(WindowPlaythrough, APlayerGoesToTheOtherGameAndBuysOneBigSalePack) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}));
  {
    std::ifstream in(std::filesystem::path(SKY_SOURCE_DIR) / "assets/LocalServer/user_actions.json");
    const json::value all = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    json::object served;
    served["actions"] = json::object{{"141", all.at("actions").at("141")}};
    served["bigsale"] = all.at("bigsale");
    const std::filesystem::path serverData = s.folder / "server-data";
    std::filesystem::create_directories(serverData);
    std::ofstream(serverData / "user_actions.json") << json::serialize(served);
    ASSERT_NO_FATAL_FAILURE(ServeData(serverData));
  }
  ASSERT_TRUE(Start());
  const auto crossShown = [](const Report& r) {
    return r.windowOpen("CrossPromoRewardWindow") && !r.widgetsOf("crossPromoGo").empty();
  };
  ASSERT_TRUE(OpenOfferIcon("141_actions", crossShown)) << "the cross-promotion opens";
  const json::object go = s.report.widgetsOf("crossPromoGo").front();
  EXPECT_EQ(go.at("reward").as_string(), "x35");
  EXPECT_EQ(go.at("picture").as_string(), "BigSprites/CrossPromoFarm_eng");
  s.Settle(40);  // it scales in
  s.Shot("cross_promo");
  const int coins = s.report.held(3);
  const auto paid = [&](const Report& r) { return !r.windowOpen("CrossPromoRewardWindow") && r.held(3) == coins + 35; };
  for (int attempt = 0; attempt < 3 && !paid(s.report); ++attempt) {
    if (attempt > 0) std::cout << "[ NOTE     ] the go button: clicked again\n";
    s.Click(*PointOf(s.report.widgetsOf("crossPromoGo").front().if_contains("at")));
    if (s.WaitFor(paid, 4)) break;
    if (!s.report.windowOpen("CrossPromoRewardWindow")) break;
  }
  ASSERT_TRUE(paid(s.report)) << "the reward is paid and the window closes";
  const json::array* opened = s.report.value().as_object().if_contains("urlsOpened")
                                  ? &s.report.value().at("urlsOpened").as_array() : nullptr;
  ASSERT_TRUE(opened && opened->size() == 1u) << "one address opened";
  EXPECT_EQ(opened->front().as_string(), "https://play.google.com/store/apps/details?id=com.example.sunnyfarmstead");
  const auto crossGone = [](const Report& r) {
    for (const json::object& icon : r.widgetsOf("offerIcon"))
      if (icon.at("id").as_string() == "141_actions") return false;
    return true;
  };
  EXPECT_TRUE(s.WaitFor(crossGone, 5)) << "the paid offer leaves the strip";
  s.Settle(60);  // the coins fly to their counter
  s.Shot("cross_promo_paid");
  EXPECT_EQ(s.report.held(3), coins + 35) << "paid once";

  const auto bigShown = [](const Report& r) { return r.windowOpen("BigsaleWindow") && r.widgetsOf("bigsaleBuy").size() == 4; };
  ASSERT_TRUE(OpenOfferIcon("51_bigsale", bigShown)) << "the big sale opens with its four packs";
  const std::vector<json::object> packs = s.report.widgetsOf("bigsaleBuy");
  std::map<std::string, std::string> prices;
  for (const json::object& p : packs) prices[std::string(p.at("id").as_string())] = p.at("price").as_string();
  EXPECT_EQ(prices, (std::map<std::string, std::string>{{"2", "$4.99"}, {"21", "$7.99"}, {"3", "$1.99"}, {"5", "$2.99"}}))
      << "the store's price of each pack";
  s.Settle(40);
  s.Shot("big_sale");
  const int gold = s.report.held(3), gems = s.report.held(5), bread = s.report.held(21);
  const auto granted = [&](const Report& r) { return r.held(5) == gems + 60; };
  for (int attempt = 0; attempt < 3 && s.report.windowOpen("BigsaleWindow") && !granted(s.report); ++attempt) {
    if (attempt > 0) std::cout << "[ NOTE     ] the pack's buy button: clicked again\n";
    s.Click(*s.report.widgetOf("bigsaleBuy", "5"));
    s.WaitFor([](const Report& r) { return !r.windowOpen("BigsaleWindow"); }, 4);
  }
  ASSERT_TRUE(s.WaitFor(granted, 5)) << "the store confirms and the gems arrive";
  EXPECT_EQ(s.report.held(3), gold) << "only the bought pack's goods";
  EXPECT_EQ(s.report.held(21), bread);
  s.Settle(40);
  s.Shot("big_sale_bought");
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// The video hall: bought from the shop, a click opens its window on the first level's goods; its
// show button plays the local advertising service's video, which ends watched: the gift window
// opens with three chests; a click on one reveals the goods, the window closes by itself and the
// goods are in the stock; the hall stands at the first of its five levels.
TEST_F(WindowPlaythrough, APlayerWatchesAVideoInTheHallAndPicksAChest) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}));
  ASSERT_TRUE(Start());
  s.Settle(60);
  TakeReward();
  int hall = 0;
  ASSERT_NO_FATAL_FAILURE(BuyFromShop("14", "adsBuilding", "3620", 150, "the video hall", "shop_video_hall",
                                      "video_hall_placing", hall));
  TakeReward();
  const std::string window = "AdsBuildingWindow";
  const std::string gift = "AdsGiftWindow";
  const auto hallLevel = [&](const Report& r) {
    const auto u = r.unit(hall);
    return u ? Int(*u, "level") : -1;
  };
  const auto giftState = [](const Report& r) -> std::optional<json::object> {
    const json::value* g = r.value().is_object() ? r.value().as_object().if_contains("adsGift") : nullptr;
    return g && g->is_object() ? std::optional(g->as_object()) : std::nullopt;
  };
  ASSERT_TRUE(ClickUnit(hall, [&](const Report& r) { return r.windowOpen(window) && r.widget("/Body/Show"); },
                        "the video hall"))
      << "a click on the hall opens its window";
  s.Settle(40);  // it pops in
  s.Shot("video_hall_window");
  std::map<int, int> before;  // the first level's goods
  for (int sid : {2, 3, 10, 21, 50}) before[sid] = s.report.held(sid);
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Body/Show"), [&](const Report& r) {
    const auto g = giftState(r);
    return r.windowOpen(gift) && !r.windowOpen(window) && g && Int(*g, "chests") == 3 && r.widget("/Body/Grid/Chest(Clone)");
  }, "the show button"))
      << "the video ends watched and the gift window opens";
  EXPECT_EQ(hallLevel(s.report), 1);
  s.Settle(40);  // the chests settle in their row
  s.Shot("video_gift_chests");
  std::map<int, int> reward;
  if (const auto g = giftState(s.report); g && g->if_contains("gifts") && g->at("gifts").is_object())
    for (const auto& [sid, count] : g->at("gifts").as_object()) reward[std::stoi(std::string(sid))] = count.to_number<int>();
  EXPECT_EQ(reward.size(), 3u) << "three different goods of the first level";
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Body/Grid/Chest(Clone)"), [&](const Report& r) {
    const auto g = giftState(r);
    return g && Flag(*g, "picked");
  }, "a chest"));
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { const auto g = giftState(r); return g && Flag(*g, "revealing"); }, 3));
  s.Settle(120);  // the chest moves aside, opens and shows the goods
  s.Shot("video_gift_reveal");
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return !r.windowOpen(gift); }, 8)) << "the gift window closes by itself";
  s.Settle(60);
  s.Shot("video_gift_closed");
  for (const auto& [sid, count] : reward) EXPECT_GE(s.report.held(sid), before[sid] + count) << "item " << sid;
  EXPECT_EQ(hallLevel(s.report), 1);
}

// The rewarded video at level 5: the ad icon shows at the top of the offer strip about two seconds
// after the island starts; its tap opens the offer of the first treasure, whose watch button plays
// the local video: the gift window, and the treasure's good in the stock.
TEST_F(WindowPlaythrough, APlayerWatchesAVideoFromTheAdIcon) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["levels"] = 5; }));
  ASSERT_TRUE(Start());
  s.Settle(60);
  TakeReward();
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.widget("/AdsIcon").has_value(); }, 10))
      << "the ad icon shows on the home island";
  s.Settle(20);
  s.Shot("ads_icon");
  ASSERT_TRUE(ClickUntil(*s.report.widget("/AdsIcon"), [](const Report& r) {
    return r.windowOpen("AdsMainWindow") && r.widget("/Body/Show");
  }, "the ad icon")) << "its tap opens the offer";
  s.Settle(40);
  s.Shot("ads_offer_window");
  const int coins = s.report.held(3), gems = s.report.held(5);
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Body/Show"), [](const Report& r) {
    return r.windowOpen("AdsGiftWindow") && !r.windowOpen("AdsMainWindow");
  }, "the watch button")) << "the video ends watched and the gift window opens";
  EXPECT_TRUE(s.report.held(3) > coins || s.report.held(5) > gems) << "one good of the first treasure";
  s.Settle(40);
  s.Shot("ads_gift_window");
}

// The butterfly catcher at level 6, where the spawn manager puts her: a click opens her window; the
// catching tab's buy button gets the missing nets for gems and its start button starts the catch; a
// click while she catches opens the borderless speed-up window, whose button pays the rest; the
// ready bubble's click puts the caught butterflies into the stock.
TEST_F(WindowPlaythrough, APlayerMakesACatchWithTheButterflyCatcher) {
  constexpr int kGems = 5;
  constexpr int kBlueMorpho = 2958;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    user["levels"] = 6;
    user["stock"].as_object()["5"] = 60;
  }));
  ASSERT_TRUE(Start());
  s.Settle(60);
  TakeReward();
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.units("butterfly").empty(); }, 15))
      << "the spawn manager puts her on the home island";
  const int catcher = Int(s.report.units("butterfly").front(), "id");
  BringIntoView(catcher);
  s.Shot("butterfly_catcher");
  ASSERT_TRUE(ClickUnit(catcher, [](const Report& r) { return r.windowOpen("ButterflyWindow") && r.widget("/Tabs/Catching"); },
                        "the butterfly catcher"))
      << "a click opens her window";
  s.Settle(30);
  s.Shot("butterfly_window_missions");
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Tabs/Catching"), [](const Report& r) { return r.widget("/Net1/Buy").has_value(); },
                         "the catching tab"))
      << "the catching tab lists the silk net's recipe";
  s.Settle(20);
  const int gems = s.report.held(kGems);
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Net1/Buy"), [](const Report& r) { return r.widget("/Net1/Start").has_value(); },
                         "the buy button"))
      << "the missing nets bought";
  EXPECT_LT(s.report.held(kGems), gems);
  s.Shot("butterfly_window_catching");
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Net1/Start"),
                         [&](const Report& r) { auto u = r.unit(catcher); return u && Flag(*u, "catching"); },
                         "the start button"))
      << "the catch starts";
  s.Settle(30);
  ASSERT_TRUE(ClickUnit(catcher, [](const Report& r) { return r.windowOpen("SpeedWindowWithoutBorder") && r.widget("/SpeedButton"); },
                        "the catching butterfly catcher"))
      << "a click while she catches opens the speed-up window";
  s.Settle(30);
  s.Shot("butterfly_speed_window");
  ASSERT_TRUE(ClickUntil(*s.report.widget("/SpeedButton"), [&](const Report& r) { auto u = r.unit(catcher); return u && Flag(*u, "ready"); },
                         "the speed-up button"))
      << "the rest of the catch paid in gems";
  s.Settle(40);
  BringIntoView(catcher);
  s.Shot("butterfly_bubble");
  ASSERT_TRUE(ClickUnit(catcher, [&](const Report& r) { return r.held(kBlueMorpho) >= 2; }, "the catch's bubble"))
      << "the butterflies go into the stock";
  s.Settle(40);
  s.Shot("butterfly_caught");
}

// ---- The fortune wheel: bought from the shop's buildings and placed, a click opens its window,
// the free spin turns it for 5 s and pays the sector it stops at; the countdown to the next free
// spin and the paid spin take the free button's place ----
TEST_F(WindowPlaythrough, APlayerSpinsTheFortuneWheelOnceForFree) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) { user["stock"].as_object()["3"] = 2000; }));
  ASSERT_TRUE(Start());
  int wheel = 0;
  ASSERT_NO_FATAL_FAILURE(BuyFromShop("14", "wheel", "689", 150, "the fortune wheel", "wheel_in_shop", "wheel_placing", wheel));
  EXPECT_TRUE(Flag(Unit(wheel), "freeSpin")) << "a wheel just placed offers today's free spin";
  constexpr const char* kFree = "GambleWindow(Clone)/Body/Free";
  constexpr const char* kPaid = "GambleWindow(Clone)/Body/Paid";
  constexpr const char* kClose = "GambleWindow(Clone)/Body/Close";
  ASSERT_TRUE(ClickUnit(wheel, [&](const Report& r) { return r.windowOpen("GambleWindow(Clone)") && r.widget(kFree); }, "the wheel"))
      << "a click opens the wheel's window with its free spin";
  s.Settle(30);
  s.Shot("wheel_window");
  const json::value before = s.report.value().as_object().at("stock");
  ASSERT_TRUE(ClickUntil(*s.report.widget(kFree), [&](const Report& r) { return !r.widget(kClose); }, "the free spin"))
      << "while it turns the window cannot be closed";
  s.Settle(10);
  s.Shot("wheel_turning");
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(wheel); return u && !Flag(*u, "freeSpin"); }, 15))
      << "5 s later the free spin is taken: " << json::serialize(Unit(wheel));
  // The prize may finish a quest or raise the level: its window is taken first, and the wheel's
  // window opened again if it went with it.
  TakeReward();
  if (!s.report.windowOpen("GambleWindow(Clone)"))
    ASSERT_TRUE(ClickUnit(wheel, [&](const Report& r) { return r.windowOpen("GambleWindow(Clone)") && r.widget(kPaid); }, "the wheel"));
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.widget(kPaid).has_value(); }, 5))
      << "the paid spin shows; open: " << s.report.windows().size() << " windows, the wheel " << json::serialize(Unit(wheel));
  EXPECT_FALSE(s.report.widget(kFree)) << "the countdown stands where the free button was";
  bool paid = false;
  for (const auto& [sid, count] : s.report.value().as_object().at("stock").as_object()) {
    const json::value* was = before.as_object().if_contains(sid);
    paid = paid || !was || count.to_number<int>() > was->to_number<int>();
  }
  EXPECT_TRUE(paid) << "the sector's goods are in the stock";
  s.Settle(60);  // the prize flies to the top panel
  s.Shot("wheel_countdown");
  ASSERT_TRUE(s.report.widget(kClose));
  ASSERT_TRUE(ClickUntil(*s.report.widget(kClose), [](const Report& r) { return !r.windowOpen("GambleWindow(Clone)"); }, "the wheel's close"));
}

// ---- The mission house: the prince and the princess come home from an expedition; the player
// sees them in the house's room bubble, waits for the chest and clicks it for their find ----
TEST_F(WindowPlaythrough, APlayerTakesTheHeroesFindAtTheMissionHouse) {
  static constexpr int kHouse = 930, kRoom = 2431, kRelic = 2435;
  // Back 25 s after now by the server's clock (the wall clock moved on to the session's day).
  const std::int64_t back = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch()).count() + offset + 25;
  ASSERT_NO_FATAL_FAILURE(SeedStore([back](json::object& user) {
    // The expedition quest is done: the house's regular room, the heroes away in it.
    FinishTheFirstOuting(user);
    user["instances"] = json::object{{std::to_string(kRoom), "{\"roomSid\":" + std::to_string(kRoom) +
                                                              ",\"finishTime\":" + std::to_string(back) +
                                                              ",\"personagesSids\":[162,163]}"}};
    user["buyedCharacters"] = json::array{json::object{{"_SID", 162}, {"_busy", true}, {"_instanceSID", 243}},
                                          json::object{{"_SID", 163}, {"_busy", true}, {"_instanceSID", 243}}};
  }, [] { PlaceMissionHouse(kHouse); }));
  ASSERT_TRUE(Start());
  TakeReward();
  const auto bubble = [](const Report& r) -> std::optional<json::object> {
    auto u = r.unit(kHouse);
    const json::value* b = u ? u->if_contains("roomBubble") : nullptr;
    if (!b || !b->is_object()) return std::nullopt;
    return b->as_object();
  };
  const auto heroes = [&](const Report& r) {
    auto b = bubble(r);
    const json::value* h = b ? b->if_contains("heroes") : nullptr;
    return h && h->is_array() ? h->as_array().size() : 0u;
  };
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return heroes(r) == 2; }, 10)) << "the bubble shows both heroes";
  BringIntoView(kHouse, {360, 760});  // low enough for the bubble over the tower
  s.Settle(10);
  s.Shot("mission_house_heroes_away");
  const auto ready = [](const Report& r) { auto u = r.unit(kHouse); return u && Flag(*u, "ready"); };
  ASSERT_TRUE(s.WaitFor(ready, 40)) << "the heroes come back";
  auto chest = bubble(s.report);
  ASSERT_TRUE(chest && Flag(*chest, "chest")) << "the bubble shows the chest";
  s.Settle(20);
  s.Shot("mission_house_chest");
  const int relics = s.report.held(kRelic);
  const auto taken = [&](const Report& r) {
    auto u = r.unit(kHouse);
    return u && !Flag(*u, "ready") && !bubble(r);
  };
  ASSERT_TRUE(ClickUnit(kHouse, taken, "the mission house")) << "a click takes the chest";
  EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kRelic) == relics + 1; }, 5))
      << "the heroes' find: " << s.report.held(kRelic) << " from " << relics;
  s.Settle(30);
  s.Shot("mission_house_find_taken");
}

// ---- The expedition window: the player opens the idle mission house's room, drags the prince's
// card onto a stand, clicks the princess's card, buys the missing materials, and sends both; the
// house's bubble shows them, and the store holds the expedition with the heroes away ----
TEST_F(WindowPlaythrough, APlayerSendsTheHeroesFromTheExpeditionWindow) {
  static constexpr int kHouse = 932, kRoom = 2431;
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    // The expedition quest is done: the house's regular room, for two heroes and three materials.
    FinishTheFirstOuting(user);
    user["buyedCharacters"] = json::array{json::object{{"_SID", 162}, {"_busy", false}, {"_instanceSID", 0}},
                                          json::object{{"_SID", 163}, {"_busy", false}, {"_instanceSID", 0}}};
    user["stock"].as_object()["5"] = 30;
  }, [] { PlaceMissionHouse(kHouse); }));
  ASSERT_TRUE(Start());
  TakeReward();
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windows().empty(); }, 15)) << "the arrival's windows close";
  const auto open = [](const Report& r) { return r.windowOpen("InstanceWindow") && r.widget("/Cards/Card162"); };
  ASSERT_TRUE(ClickUnit(kHouse, open, "the mission house")) << "a click opens the expedition window";
  s.Settle(30);
  s.Shot("expedition_window_room");
  const auto picked = [](const Report& r, const char* sid) {
    for (const json::object& c : r.widgetsOf("heroCard"))
      if (c.at("id") == sid) return Flag(c, "picked");
    return false;
  };
  // The prince's card dragged onto the first stand.
  const auto card = s.report.widget("/Cards/Card162");
  const auto stand = s.report.widget("/Stands/Place1");
  ASSERT_TRUE(card && stand);
  s.Down(*card);
  s.Settle(3);  // the card rises under the finger
  s.DragThrough(*card, {*stand}, 16);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  s.Settle(3);
  s.Up(*stand);
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return picked(r, "162"); }, 4)) << "the prince stands";
  // The princess's card clicked.
  ASSERT_TRUE(ClickUntil(*s.report.widget("/Cards/Card163"), [&](const Report& r) { return picked(r, "163"); },
                         "the princess's card"));
  // The missing materials bought.
  ASSERT_TRUE(s.report.widget("/BuyButton")) << "the room's materials are missing";
  const int gems = s.report.held(5);
  ASSERT_TRUE(ClickUntil(*s.report.widget("/BuyButton"), [](const Report& r) { return !r.widget("/BuyButton"); },
                         "the buy button"));
  EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(5) < gems && r.held(2417) >= 1 && r.held(2418) >= 2; }, 3))
      << "the gems paid for the materials";
  s.Settle(30);
  s.Shot("expedition_window_lit");
  // Go.
  ASSERT_NO_FATAL_FAILURE(PressWhileOpen("InstanceWindow", "/GoButton", "the go button"));
  ASSERT_FALSE(s.report.windowOpen("InstanceWindow")) << "go closes the window";
  const auto heroes = [](const Report& r) {
    auto u = r.unit(kHouse);
    const json::value* b = u ? u->if_contains("roomBubble") : nullptr;
    const json::value* h = b && b->is_object() ? b->as_object().if_contains("heroes") : nullptr;
    return h && h->is_array() ? h->as_array().size() : 0u;
  };
  ASSERT_TRUE(s.WaitFor([&](const Report& r) { return heroes(r) == 2; }, 5)) << "the bubble shows both heroes";
  EXPECT_EQ(s.report.held(2417), 0) << "the materials went with them";
  BringIntoView(kHouse, {360, 760});  // low enough for the bubble over the tower
  s.Settle(10);
  s.Shot("expedition_heroes_sent");

  TakeReward();
  s.Key("Escape");
  ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.quitWindow() && r.widget("/QuitButton"); }, 3));
  s.Settle(40);
  s.Click(*s.report.widget("/QuitButton"));
  ASSERT_TRUE(s.WaitForGameExit(30)) << "the game ends when the player confirms";
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  ASSERT_NE(eng::Prefs::OpenFile(s.store.string()).outcome, eng::StoreOpenReport::Outcome::Failed);
  const auto user = eng::json::parse(eng::Prefs::GetString("User"));
  ASSERT_TRUE(user && user->is_object());
  const json::value* rooms = user->as_object().if_contains("instances");
  EXPECT_TRUE(rooms && rooms->is_object() && rooms->as_object().contains(std::to_string(kRoom)))
      << "the store holds the expedition";
  EXPECT_EQ(eng::Prefs::GetInt("InstTutPass"), 1) << "the first expedition's tip is behind the player";
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
}

// ---- A late answer in the castle window: the local server holds the collect's answer past the
// game's wait, so the wait ends with nothing paid, as for a failed collect; the player quits, and
// at the next start the profile read back shows the tribute taken, so the coins come then: once.
// The taps are those of the castle window session ----
TEST_F(WindowPlaythrough, APlayerCollectsTheCastlesTributeWhoseAnswerComesAfterTheWait) {
  static constexpr int kCastle = 906;
  constexpr const char* kDevice = "window-castle-late";
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object&) {}, [] {
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/DefaultSaveData/WorldSave.json");
    json::value world = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    world.at("81").at("units").as_object()[std::to_string(kCastle)] = json::object{
        {"sid", "2866"}, {"id", kCastle}, {"x", 19}, {"z", 12}, {"rotation", 1}, {"level", 2}, {"upgrade", 0},
        {"crafted", 0}, {"formulaId", json::array{"100000"}}, {"capacity", 0}, {"islandName", "StartIsland"}};
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(world));
  }));
  // The collect's answer comes four seconds late; the game waits a second and a half.
  server.stop();
  ASSERT_TRUE(server.start({"--bundles", std::string(SKY_BINARY_DIR) + "/bundles", "--bundles-path",
                            "/resources/AssetBundles/Android/Ravive42/", "--clock-offset-file", clockFile.string(),
                            "--lifetime", "900", "--stall-ms", "4000", "--stall-route", "castle/storage"}))
      << server.error();
  s.extraArgs = {"--set", "stallLimitMs=1500"};
  std::filesystem::create_directories(s.folder / "data" / "sky-islands");
  std::ofstream(s.folder / "data" / "sky-islands" / "device-id") << kDevice;
  const auto seeded = testsupport::pushUnitRecord(server.url("/"), kDevice, "81", std::to_string(kCastle),
                                                  R"({"sid": "2866", "tribute": {"3": 150}, "friends": {"a": 1}})");
  ASSERT_TRUE(seeded.ok) << seeded.text;
  ASSERT_TRUE(Start());
  TakeReward();
  s.Settle(60);
  BringIntoView(kCastle, {360, 760});
  ASSERT_TRUE(ClickUnit(kCastle, [](const Report& r) { return r.windowOpen("CastleWindow") && r.widget("/Body/Collect"); },
                        "the built castle"))
      << "a click on the castle opens its window once the profile is read back";
  s.Settle(40);
  const int coins = s.report.held(kCoins);
  s.Click(*s.report.widget("/Body/Collect"));
  {
    SCOPED_TRACE("the answer after the wait");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (server.requestsReceived("castle", "storage") < 1 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(server.requestsReceived("castle", "storage"), 1u) << "the collect reached the server, which took the tribute";
    EXPECT_TRUE(s.WaitFor([](const Report& r) { return !r.windowOpen("WaitToLoadWindow"); }, 5)) << "the wait ends";
    s.Settle(60);
    EXPECT_EQ(s.report.held(kCoins), coins) << "nothing is paid from an answer the game never heard";
    EXPECT_TRUE(s.report.windowOpen("CastleWindow")) << "the window stays, as after a failed collect";
    s.Shot("castle_collect_answer_late");
  }
  {
    SCOPED_TRACE("quit and start again");
    ASSERT_TRUE(ClickUntil(*s.report.widget("/Body/Close"), [](const Report& r) { return !r.windowOpen("CastleWindow"); },
                           "the castle window's close button"));
    s.Settle(30);
    s.Key("Escape");
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.quitWindow() && r.widget("/QuitButton"); }, 3));
    s.Settle(40);
    s.Click(*s.report.widget("/QuitButton"));
    ASSERT_TRUE(s.WaitForGameExit(30)) << "the game ends when the player confirms";
    ASSERT_TRUE(Start());
    EXPECT_TRUE(s.WaitFor([&](const Report& r) { return r.held(kCoins) >= coins + 100; }, 15))
        << "the read-back at the start shows the tribute taken: its coins come now, " << s.report.held(kCoins) << " from "
        << coins;
    TakeReward();
    s.Settle(90);
    EXPECT_EQ(s.report.held(kCoins), coins + 100) << "the view's 100 coins, once";
    s.Shot("castle_collect_paid_at_the_next_start");
  }
  {
    SCOPED_TRACE("nothing left to collect");
    BringIntoView(kCastle, {360, 760});
    ASSERT_TRUE(ClickUnit(kCastle, [](const Report& r) { return r.windowOpen("CastleWindow"); }, "the built castle"));
    s.Settle(40);
    s.Shot("castle_window_after_the_late_collect");
    // Grey with nothing waiting: a press on it, if it is offered at all, sends nothing.
    if (const auto collect = s.report.widget("/Body/Collect")) s.Click(*collect);
    s.Settle(60);
    EXPECT_EQ(server.requestsReceived("castle", "storage"), 1u) << "an empty castle sends no collect";
    EXPECT_EQ(s.report.held(kCoins), coins + 100);
  }
}


// Quest records as the game writes them: finished, and open with nothing done yet.
constexpr const char* kQuestDone = R"({"finish":1700000000,"missionAndCount":{"1":999999}})";
constexpr const char* kQuestOpen = R"({"finish":0,"missionAndCount":{"1":0}})";

// ---- The workers' quest and the shop's woodcutter: the quest's mission help leads from the quest
// window to the workers' den, where a free worker stands beside it under a tapping finger; the
// woodcutter, bought from the shop's first tab, is put down and paid at the release, and carried
// onto a stump: its job window is the collector's with its uses and no cost, the job takes no
// energy and does the quest, and its collection takes a use ----
TEST_F(WindowPlaythrough, APlayerIsLedToTheDenAndClearsAStumpWithTheShopsWoodcutter) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    json::object& quests = user["quests"].as_object();
    for (const char* id : {"2", "4", "31", "14", "15", "103"}) quests[id] = kQuestDone;
    quests["106"] = kQuestOpen;
    user["levels"] = 2;
  }));
  ASSERT_TRUE(Start());
  TakeReward();
  {
    SCOPED_TRACE("the workers' quest's help leads to the den");
    ASSERT_NO_FATAL_FAILURE(OpenQuest("106"));
    s.Shot("workers_quest");
    const auto help = s.report.widgetOf("missionHelp", "106:1");
    ASSERT_TRUE(help) << "the mission's help button";
    ASSERT_TRUE(ClickUntil(*help, [](const Report& r) { return r.questShown().empty(); }, "the help button"))
        << "the help leaves the quest window";
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.hintEntries("finger").empty(); }, 5)) << "a finger hint";
    s.Settle(60);  // the camera glides to the worker
    s.Shot("den_finger_on_worker");
    std::cout << "[ NOTE     ] the den's help opened:";
    for (const std::string& w : s.report.windows()) std::cout << " " << w;
    std::cout << "\n";
    const auto fingers = s.report.hintEntries("finger");
    ASSERT_EQ(fingers.size(), 1u) << "one finger";
    const Vec2 tip = *PointOf(fingers.front().if_contains("at"));
    const auto dens = s.report.units("den");
    ASSERT_EQ(dens.size(), 1u) << "the workers' den";
    // The finger taps a worker, and that worker stands beside the den.
    int tapped = 0;
    float nearest = 1e9f;
    for (const json::object& w : s.report.units("worker")) {
      const auto centre = PointOf(w.if_contains("centre"));
      if (!centre) continue;
      if (const float d = (*centre - tip).length(); d < nearest) nearest = d, tapped = Int(w, "id");
    }
    std::cout << "[ NOTE     ] the finger at (" << tip.x << ", " << tip.y << "), " << nearest << " px from worker " << tapped << "\n";
    EXPECT_LT(nearest, 120) << "the finger stands on a worker";
    const auto worker = s.report.unit(tapped);
    ASSERT_TRUE(worker);
    const auto den = PointOf(dens.front().if_contains("centre"));
    ASSERT_TRUE(den);
    EXPECT_LT((*PointOf(worker->if_contains("centre")) - *den).length(), 300) << "the worker stands beside the den";
    for (const std::string& window : s.report.windows()) {
      ASSERT_NO_FATAL_FAILURE(PressWhileOpen(window, window + "(Clone)/Close", "the den's window"));
    }
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.hintEntries("finger").empty(); }, 12)) << "the finger goes after its seconds";
  }
  int cutter = 0;
  {
    SCOPED_TRACE("buy the woodcutter");
    ASSERT_NO_FATAL_FAILURE(BuyFromShop("14", "worker", "165", 120, "the woodcutter", "shop_woodcutter",
                                        "woodcutter_put_down", cutter, true));
    EXPECT_EQ(Int(Unit(cutter), "uses"), 3) << "three uses";
    TakeReward();
  }
  {
    SCOPED_TRACE("the woodcutter clears a stump for nothing");
    int stump = 0;
    const int energy = s.report.held(2);
    const auto lifted = [&](const Report& r) { auto u = r.unit(cutter); return u && u->if_contains("over"); };
    const auto jobWindow = [](const Report& r) -> std::optional<json::object> {
      const json::value* w = r.value().is_object() ? r.value().as_object().if_contains("jobWindow") : nullptr;
      return w && w->is_object() ? std::optional<json::object>(w->as_object()) : std::nullopt;
    };
    const auto opened = [&](const Report& r) { return jobWindow(r) && r.widget("/TakeButton"); };
    // Lifted, carried until its feet stand on the stump (the stump's outline alone shines), let go.
    for (int attempt = 0; attempt < 3 && !opened(s.report); ++attempt) {
      if (attempt > 0) std::cout << "[ NOTE     ] the woodcutter: lifted again\n";
      const auto at = StillAt(cutter);
      ASSERT_TRUE(at) << "the woodcutter can be pressed";
      s.Down(*at);
      if (!s.WaitFor(lifted, 3)) {
        s.Up(*at);
        continue;
      }
      s.Settle(10);
      if (attempt == 0) s.Shot("woodcutter_lifted");
      // Lifted, it lights the stumps it may take: the nearest lit one that shows.
      float nearest = 1e9f;
      for (const json::object& r : s.report.units("resource", "600")) {
        const auto p = PointOf(r.if_contains("at"));
        if (!p || Text(r, "outline") != "OutlineGeneral" || UnitPictureAt(s.report, *p) != Text(r, "path")) continue;
        if (const float d = (*p - *at).length(); d < nearest) nearest = d, stump = Int(r, "id");
      }
      ASSERT_NE(stump, 0) << "the lifted woodcutter lights a stump in view";
      const auto over = CarryFeetOnto(cutter, *at, stump);
      if (!over) {
        std::cout << "[ NOTE     ] the woodcutter's feet did not reach stump " << stump << ": " << json::serialize(Unit(cutter)) << "\n";
        s.Up(s.Pointer());
        continue;
      }
      if (attempt == 0) s.Shot("woodcutter_over_stump");
      s.Up(*over);
      if (!s.WaitFor(opened, 4))
        std::cout << "[ NOTE     ] let go over stump " << stump << ", no job window: " << json::serialize(Unit(cutter)) << " "
                  << json::serialize(Unit(stump)) << "\n";
    }
    ASSERT_TRUE(opened(s.report)) << "the job window opens on the stump";
    const int kicks = Int(Unit(stump), "kicks");
    s.Settle(40);  // it pops in
    s.Shot("woodcutter_job_window");
    const json::object job = *jobWindow(s.report);
    EXPECT_TRUE(Flag(job, "collector") && Flag(job, "temporary")) << json::serialize(job);
    EXPECT_TRUE(Text(job, "uses").ends_with("3")) << "its three uses: " << Text(job, "uses");
    EXPECT_EQ(Text(job, "cost"), "") << "it works for nothing";
    ASSERT_NO_FATAL_FAILURE(PressWhileOpen("FurryWorkWindow", "/TakeButton", "the take button"));
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { auto u = r.unit(cutter); return u && Int(*u, "job") == stump; }, 5))
        << "the take starts the job";
    EXPECT_EQ(s.report.held(2), energy) << "no energy for the woodcutter's job";
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("QuestRewardWindow"); }, 10)) << "the job does the workers' quest";
    s.Settle(30);
    s.Shot("workers_quest_done");
    TakeReward();
    ASSERT_NO_FATAL_FAILURE(CollectTheJob(cutter, stump, kicks, 50, "the waiting woodcutter"));
    EXPECT_EQ(Int(Unit(cutter), "uses"), 2) << "a use gone";
    s.Settle(30);
    s.Shot("woodcutter_collected");
  }
}

// ---- The well's and the ducks' quests, led by their hints: at a start with the well's quest open,
// its window opens by itself; once closed, the camera flies to the well with the arrow over it; a
// tap on the well opens its window, where the finger slides a recipe onto the drop area, and that
// slide draws the water. At a start with the ducks' quest open the arrow and the finger stand over
// a duck, and the feeding hand dragged onto each duck does the quest ----
TEST_F(WindowPlaythrough, APlayerIsLedToDrawWaterAtTheWellAndToFeedTheDucks) {
  ASSERT_NO_FATAL_FAILURE(SeedStore([](json::object& user) {
    json::object& quests = user["quests"].as_object();
    quests.erase(kDecorQuest);
    for (const char* id : {"2", "4"}) quests[id] = kQuestDone;
    quests["31"] = kQuestOpen;
  }));
  ASSERT_TRUE(Start());
  {
    SCOPED_TRACE("the well's quest");
    EXPECT_EQ(Text(LedToTheQuestsUnit("31", "204", "well_hint"), "sid"), "204") << "the arrow stands over the well";
    const auto wells = s.report.units("unit", "204");
    ASSERT_EQ(wells.size(), 1u) << "the new player's well";
    const int well = Int(wells.front(), "id");
    const auto at = At(well);
    ASSERT_TRUE(at) << "the well is in view";
    EXPECT_NEAR(at->x, 360, 120) << "the camera stands over the well";
    ASSERT_TRUE(ClickUnit(well, [](const Report& r) { return r.windowOpen("InstantaneousWindow") && !r.widgetsOf("recipe").empty(); },
                          "the well"))
        << "a tap on the well opens its window";
    s.Settle(40);  // it pops in
    s.Shot("well_window");
    // The window's recipe of water, dragged out onto the well.
    const auto recipe = s.report.widgetOf("recipe", "1007");
    const auto drop = s.report.widget("InstantaneousWindow(Clone)/DropArea");
    ASSERT_TRUE(recipe && drop) << "the water's recipe and the drop area over the well";
    const int water = s.report.held(90);
    s.Down(*recipe);
    s.Settle(3);
    s.DragThrough(*recipe, {*recipe + Vec2{0, -60}, *drop}, 12);
    s.Settle(3);
    s.Up(*drop);
    ASSERT_TRUE(s.WaitFor([&](const Report& r) { return r.held(90) > water; }, 5)) << "the recipe dropped on the well draws water";
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("QuestRewardWindow"); }, 10)) << "the water does the quest";
    s.Settle(30);
    s.Shot("well_quest_done");
    TakeReward();
    // The stump's quest follows and its window opens by itself: closed for now.
    if (s.WaitFor([](const Report& r) { return r.questShown() == "14" && r.widget("QuestWindow(Clone)/OkButton"); }, 10)) {
      s.Settle(30);
      ClickUntil(*s.report.widget("QuestWindow(Clone)/OkButton"), [](const Report& r) { return !r.windowOpen("QuestWindow"); },
                 "the quest window's OK");
    }
  }
  ASSERT_NO_FATAL_FAILURE(QuitAtLevel(s.report.level(), [](json::object& user) {
    json::object& quests = user["quests"].as_object();
    for (const char* id : {"14", "15"}) quests[id] = kQuestDone;
    quests["103"] = kQuestOpen;
  }));
  ASSERT_TRUE(Start());
  {
    SCOPED_TRACE("the ducks' quest");
    const json::object marked = LedToTheQuestsUnit("103", "135", "ducks_hint");
    ASSERT_EQ(Text(marked, "sid"), "135") << "the arrow stands over a duck";
    const std::vector<int> ducks = Free("animal", "135");
    ASSERT_EQ(ducks.size(), 2u) << "two ducks";
    // A tap on the marked duck raises the feeding hand, and the finger on the duck shows the slide.
    const auto fed = [&](const Report& r) {
      for (int duck : ducks)
        if (auto u = r.unit(duck); !u || !Flag(*u, "producing")) return false;
      return true;
    };
    const int duck = Int(marked, "id");
    ASSERT_TRUE(UseHand(duck, ducks, fed, "the marked duck", [&] {
      ASSERT_TRUE(s.WaitFor([](const Report& r) { return !r.hintEntries("finger").empty(); }, 3)) << "the finger on the duck";
      s.Settle(20);
      s.Shot("ducks_feeding_finger");
      const auto fingers = s.report.hintEntries("finger");
      const auto from = PointOf(fingers.front().if_contains("from"));
      const auto centre = Centre(duck);
      ASSERT_TRUE(from && centre);
      std::cout << "[ NOTE     ] the finger slides from (" << from->x << ", " << from->y << "), the duck at (" << centre->x
                << ", " << centre->y << ")\n";
      EXPECT_LT((*from - *centre).length(), 120) << "the finger's slide starts on the duck";
    })) << "the feeding hand dragged over both ducks feeds them";
    ASSERT_TRUE(s.WaitFor([](const Report& r) { return r.windowOpen("QuestRewardWindow"); }, 10)) << "two ducks fed do the quest";
    s.Settle(30);
    s.Shot("ducks_quest_done");
    TakeReward();
  }
}

}  // namespace
}  // namespace sky::test
