/*
 * Runs the real game in a virtual X display and plays it from outside with synthetic mouse and key
 * events. A WindowSession first starts the display, then the game, and each step that waits reads
 * the JSON report file the game keeps rewriting; the newest one accepted is held in the session
 * and answers all questions about units, widgets and windows. Points come from that report in the
 * game's 720x1280 screen units and are turned into window pixels just before a helper tool sends
 * the event. Child owns a long-running process, while RunTool runs a short command to its end and
 * returns its output.
 */
#include "window_driver.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace sky::test {
namespace json = boost::json;

namespace {

using Clock = std::chrono::steady_clock;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The pointers lead into V's own strings, so V must outlive the result and stay unchanged. The
// closing null is what the exec call needs to find the end of the list.
std::vector<char*> cStrings(std::vector<std::string>& v) {
  std::vector<char*> out;
  for (std::string& s : v) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The environment of this process with ENV's "NAME=value" entries put over it.
std::vector<std::string> mergedEnv(const std::vector<std::string>& env) {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // Names are compared up to the equals sign, so "DISPLAY=:7" in ENV drops an inherited
    // "DISPLAY=:0". Without this the program would get both entries and might read the old one.
    for (const std::string& mine : env) replaced = replaced || mine.substr(0, mine.find('=')) == name;
    if (!replaced) out.push_back(entry);
  }
  out.insert(out.end(), env.begin(), env.end());
  return out;
}

// A missing value and one that is not a string both read as empty, so callers can compare the
// result without checking first.
std::string text(const json::value* v) { return v && v->is_string() ? std::string(v->as_string()) : std::string(); }

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// ---- Child ----------------------------------------------------------------------------------

bool Child::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  const std::filesystem::path& log, const std::filesystem::path& cwd, int outFd) {
  // One Child holds at most one process: an earlier one is ended and reaped before its pid is
  // overwritten.
  Kill();
  // Appending keeps the output of earlier runs. The descriptor closes itself at exec; the copies
  // made on 1 and 2 do not carry that flag and stay open.
  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (logFd < 0) return false;
  // Taken before the fork, so that the child has the true parent's pid to compare with.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(logFd);
    return false;
  }
  if (pid == 0) {
    // The child ends with the test, whatever becomes of it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before the death signal was asked for, that signal would never come. A
    // changed parent pid shows this case, and the child leaves at once.
    if (::getppid() != parent) ::_exit(127);
    ::setpgid(0, 0);
    ::dup2(logFd, 1);
    ::dup2(logFd, 2);
    // The program finds OUTFD as descriptor 3. If it is 3 already it must be left alone, since the
    // close would take away the only copy. This comes after the log went to 1 and 2, because the
    // log's own descriptor may be the 3 that is replaced here.
    if (outFd >= 0 && outFd != 3) {
      ::dup2(outFd, 3);
      ::close(outFd);
    }
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
    // Set in the child, so the test itself stays unlimited, and kept across the exec. Zero means
    // no limit.
    if (dataLimit > 0) {
      const rlimit limit{dataLimit, dataLimit};
      ::setrlimit(RLIMIT_DATA, &limit);
    }
    // Copies, because exec takes pointers to writable characters and ARGV is const.
    std::vector<std::string> args = argv;
    std::vector<std::string> envs = mergedEnv(env);
    std::vector<char*> a = cStrings(args), e = cStrings(envs);
    ::execvpe(a[0], a.data(), e.data());
    ::_exit(127);
  }
  ::close(logFd);
  pid_ = pid;
  // True says only that the fork worked. A program that could not be run shows up later as a child
  // that ended with code 127, which Wait returns as the raw status 127 * 256 = 32512.
  return true;
}

bool Child::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // This call reaps an ended child and drops its status, so a later Wait returns nothing at once.
  // Call Wait first where the exit status matters.
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

// Polls until the child ends or the time is up. The result is the raw wait status, to be taken
// apart with WIFEXITED and its kin, not the exit code. An empty result means that time ran out or
// that there was no child to wait for.
std::optional<int> Child::Wait(double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (pid_ > 0) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      return status;
    }
    // Any error but an interruption means the child can no longer be waited for. The pid is
    // forgotten, so that no later signal goes to a process that may have taken it over.
    if (r < 0 && errno != EINTR) {
      pid_ = -1;
      return -1;
    }
    if (Clock::now() > end) return std::nullopt;
    sleepMs(20);
  }
  return std::nullopt;
}

void Child::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Five seconds to end in good order, then the signal that cannot be caught. The second Wait
  // reaps the process, which would otherwise stay as a zombie.
  if (!Wait(5)) {
    ::kill(pid_, SIGKILL);
    Wait(5);
  }
  pid_ = -1;
}

// Blocks until the tool has closed its output and ended. An empty string is a success that printed
// nothing; no value means that the tool could not be run or ended with a failure.
std::optional<std::string> RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  int fds[2];
  // Both ends close at exec, and only the copy made on descriptor 1 stays open in the tool. A
  // write end left open elsewhere would keep the read loop from seeing the end of the output.
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    ::dup2(fds[1], 1);
    // The tool's error messages are dropped; only its standard output is returned.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 2);
    std::vector<std::string> args = argv;
    std::vector<std::string> envs = mergedEnv(env);
    std::vector<char*> a = cStrings(args), e = cStrings(envs);
    ::execvpe(a[0], a.data(), e.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string out;
  char buffer[4096];
  // The output is read to its end before the wait. The other way round, a tool that prints more
  // than the pipe holds would block on its write while this process waited for it to end.
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, std::size_t(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal counts as a failure too, and the output gathered so far is given up.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // With PATH unset the two usual directories are searched. Empty parts of PATH are passed over,
  // not taken as the current directory.
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

// ---- Report ---------------------------------------------------------------------------------

std::optional<eng::Vec2> PointOf(const json::value* at) {
  const json::array* a = at ? at->if_array() : nullptr;
  // Only an array of exactly two entries is a point. Whole numbers are converted as well as
  // fractions, so [360, 640] gives (360, 640).
  if (!a || a->size() != 2) return std::nullopt;
  return eng::Vec2{float((*a)[0].to_number<double>()), float((*a)[1].to_number<double>())};
}

bool Report::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  boost::system::error_code ec;
  // With an error code the parser reports bad input instead of throwing, so a file caught half
  // written is just a failed load.
  json::value v = json::parse(s.str(), ec);
  if (ec || !v.is_object()) return false;
  // Assigned only after all checks, so a failed load leaves the earlier content as it was.
  v_ = std::move(v);
  return true;
}

std::string Report::scene() const { return v_.is_object() ? text(v_.as_object().if_contains("scene")) : ""; }

std::int64_t Report::frame() const {
  const json::value* f = v_.is_object() ? v_.as_object().if_contains("frame") : nullptr;
  // Without a report the frame is -1, below the first frame 0, so WaitFor accepts a new game's
  // very first report.
  return f ? f->to_number<std::int64_t>() : -1;
}

bool Report::island() const {
  const json::value* f = v_.is_object() ? v_.as_object().if_contains("island") : nullptr;
  return f && f->is_bool() && f->as_bool();
}

int Report::level() const {
  const json::value* f = v_.is_object() ? v_.as_object().if_contains("level") : nullptr;
  return f ? f->to_number<int>() : 0;
}

int Report::held(int sid) const {
  const json::value* stock = v_.is_object() ? v_.as_object().if_contains("stock") : nullptr;
  // JSON keys are strings, so the number is looked up as text: 50 becomes "50". A material that is
  // not listed counts as none held.
  const json::value* n = stock && stock->is_object() ? stock->as_object().if_contains(std::to_string(sid)) : nullptr;
  return n ? n->to_number<int>() : 0;
}

std::vector<std::string> Report::windows() const {
  std::vector<std::string> out;
  const json::value* w = v_.is_object() ? v_.as_object().if_contains("windows") : nullptr;
  if (w && w->is_array())
    for (const json::value& n : w->as_array()) out.push_back(text(&n));
  return out;
}

// NAME may be any part of a listed window's name: "Storehouse" would match "StorehouseWindow".
// Give enough of it to tell similar windows apart.
bool Report::windowOpen(const std::string& name) const {
  for (const std::string& w : windows())
    if (w.find(name) != std::string::npos) return true;
  return false;
}

std::string Report::questShown() const {
  const json::value* q = v_.is_object() ? v_.as_object().if_contains("questShown") : nullptr;
  return q && q->is_string() ? std::string(q->as_string()) : std::string();
}

bool Report::quitWindow() const {
  const json::value* q = v_.is_object() ? v_.as_object().if_contains("quitWindow") : nullptr;
  return q && q->is_bool() && q->as_bool();
}

// An empty KIND or SID sets no condition, so a call without either returns all units. The objects
// are copies and outlast the next report.
std::vector<json::object> Report::units(const std::string& kind, const std::string& sid) const {
  std::vector<json::object> out;
  const json::value* us = v_.is_object() ? v_.as_object().if_contains("units") : nullptr;
  if (!us || !us->is_array()) return out;
  for (const json::value& u : us->as_array()) {
    if (!u.is_object()) continue;
    if (!kind.empty() && text(u.as_object().if_contains("kind")) != kind) continue;
    if (!sid.empty() && text(u.as_object().if_contains("sid")) != sid) continue;
    out.push_back(u.as_object());
  }
  return out;
}

std::optional<json::object> Report::unit(int id) const {
  std::optional<json::object> found;
  for (const json::object& u : units()) {
    if (u.at("id").to_number<int>() != id) continue;
    // Units without a record share id 0: the one the finger carries (a unit out of the shop) first.
    const json::value* up = u.if_contains("up");
    // An id above 0 is taken as unique, so its first match is returned. With id 0 the search goes
    // on for a unit with "up" set, and the first match is kept as the answer if none has it.
    if (id > 0 || (up && up->is_bool() && up->as_bool())) return u;
    if (!found) found = u;
  }
  return found;
}

std::optional<eng::Vec2> Report::widget(const std::string& pathEnd) const {
  const json::value* ws = v_.is_object() ? v_.as_object().if_contains("widgets") : nullptr;
  if (!ws || !ws->is_array()) return std::nullopt;
  for (const json::value& w : ws->as_array())
    if (endsWith(text(w.as_object().if_contains("path")), pathEnd)) return PointOf(w.as_object().if_contains("at"));
  return std::nullopt;
}

std::vector<json::object> Report::widgetsOf(const std::string& kind) const {
  std::vector<json::object> out;
  const json::value* ws = v_.is_object() ? v_.as_object().if_contains("widgets") : nullptr;
  if (!ws || !ws->is_array()) return out;
  for (const json::value& w : ws->as_array())
    if (text(w.as_object().if_contains("kind")) == kind) out.push_back(w.as_object());
  return out;
}

std::optional<eng::Vec2> Report::widgetOf(const std::string& kind, const std::string& id) const {
  for (const json::object& w : widgetsOf(kind))
    if (text(w.if_contains("id")) == id) return PointOf(w.if_contains("at"));
  return std::nullopt;
}

std::optional<json::object> Report::hand() const {
  const json::value* h = v_.is_object() ? v_.as_object().if_contains("hand") : nullptr;
  if (!h || !h->is_object()) return std::nullopt;
  return h->as_object();
}

std::optional<eng::Vec2> Report::barButton(const std::string& name) const {
  const json::value* b = v_.is_object() ? v_.as_object().if_contains("confirmBar") : nullptr;
  if (!b || !b->is_object()) return std::nullopt;
  return PointOf(b->as_object().if_contains(name));
}

std::vector<std::pair<int, eng::Vec2>> Report::clouds() const {
  std::vector<std::pair<int, eng::Vec2>> out;
  const json::value* cs = v_.is_object() ? v_.as_object().if_contains("clouds") : nullptr;
  if (!cs || !cs->is_array()) return out;
  // A cloud without a point is left out, so the result can be shorter than the report's list.
  for (const json::value& c : cs->as_array())
    if (auto p = PointOf(c.as_object().if_contains("at"))) out.emplace_back(c.as_object().at("zone").to_number<int>(), *p);
  return out;
}

std::vector<json::object> Report::hintEntries(const std::string& kind) const {
  std::vector<json::object> out;
  const json::value* hs = v_.is_object() ? v_.as_object().if_contains("hints") : nullptr;
  if (!hs || !hs->is_array()) return out;
  for (const json::value& h : hs->as_array())
    if (h.is_object() && text(h.as_object().if_contains("kind")) == kind) out.push_back(h.as_object());
  return out;
}

// Looks up which thing the report's coarse picture of the screen shows at P. No value means there
// is no such picture; an empty string means there is one but it names nothing at P.
std::optional<std::string> Report::topAt(eng::Vec2 p) const {
  const json::value* sc = v_.is_object() ? v_.as_object().if_contains("screen") : nullptr;
  if (!sc || !sc->is_object()) return std::nullopt;
  const json::object& o = sc->as_object();
  const json::value* cell = o.if_contains("cell");
  const json::value* owners = o.if_contains("owners");
  const json::value* rows = o.if_contains("rows");
  if (!cell || !owners || !owners->is_array() || !rows || !rows->is_array()) return std::nullopt;
  const double size = cell->to_number<double>();
  // Points left of or above the screen are pulled to the first cell, which also keeps a negative
  // number out of the unsigned cast.
  const auto y = static_cast<std::size_t>(std::max(0.0, p.y / size));
  const auto x = static_cast<std::int64_t>(std::max(0.0, p.x / size));
  if (y >= rows->as_array().size()) return std::string();
  const json::array& row = rows->as_array()[y].as_array();
  std::int64_t at = 0;
  // A row is a list of pairs, owner then run length. For the row [0, 3, 2, 5] and a cell size of
  // 8, p.x = 30 falls in cell 3: the first run ends at 3, which is not past it, the second ends at
  // 8, so owner 2 is the answer.
  for (std::size_t i = 0; i + 1 < row.size(); i += 2) {
    at += row[i + 1].to_number<std::int64_t>();
    if (x < at) {
      const auto owner = static_cast<std::size_t>(row[i].to_number<std::int64_t>());
      // A negative owner becomes a huge index in the cast and so reads as nothing, like any index
      // past the list.
      return owner < owners->as_array().size() ? text(&owners->as_array()[owner]) : std::string();
    }
  }
  return std::string();
}

// Works back from a point to the path of the thing reported there. Units come first, each followed
// by its bubbles, then widgets, then the hand. The first thing at the point decides: if it is
// faint or has no path, the answer is empty and the search stops.
std::optional<std::string> Report::targetAt(eng::Vec2 p) const {
  if (!v_.is_object()) return std::nullopt;
  const json::object& r = v_.as_object();
  auto same = [&](const json::value* at) {
    const auto q = PointOf(at);
    // Points taken from the report match although they went through float; 0.6 is still less than
    // one screen pixel.
    return q && std::abs(q->x - p.x) < 0.6f && std::abs(q->y - p.y) < 0.6f;
  };
  // A thing that shows only faintly there is under what the screen's picture names: not checked.
  auto path = [](const json::object& o) -> std::optional<std::string> {
    const std::string s = text(o.if_contains("path"));
    const json::value* faint = o.if_contains("faint");
    if (faint && faint->is_bool() && faint->as_bool()) return std::nullopt;
    return s.empty() ? std::nullopt : std::optional<std::string>(s);
  };
  for (const char* list : {"units", "widgets"})
    if (const json::value* xs = r.if_contains(list); xs && xs->is_array())
      for (const json::value& x : xs->as_array()) {
        if (!x.is_object()) continue;
        const json::object& o = x.as_object();
        if (same(o.if_contains("at"))) return path(o);
        if (const json::value* bs = o.if_contains("bubbles"); bs && bs->is_array())
          for (const json::value& b : bs->as_array())
            if (b.is_object() && same(b.as_object().if_contains("at"))) return path(b.as_object());
      }
  if (const json::value* h = r.if_contains("hand"); h && h->is_object() && same(h->as_object().if_contains("at")))
    return path(h->as_object());
  return std::nullopt;
}

std::vector<std::pair<std::string, eng::Vec2>> Report::hints(const std::string& kind) const {
  std::vector<std::pair<std::string, eng::Vec2>> out;
  const json::value* hs = v_.is_object() ? v_.as_object().if_contains("hints") : nullptr;
  if (!hs || !hs->is_array()) return out;
  for (const json::value& h : hs->as_array()) {
    const json::object& o = h.as_object();
    const json::value* k = o.if_contains("kind");
    if (!k || !k->is_string() || k->as_string() != kind) continue;
    const json::value* on = o.if_contains("on");
    // Entries without a point are dropped, while hintEntries keeps them. The text is empty where
    // the hint is not on anything named.
    if (auto p = PointOf(o.if_contains("at")))
      out.emplace_back(on && on->is_string() ? std::string(on->as_string()) : std::string(), *p);
  }
  return out;
}

// ---- WindowSession --------------------------------------------------------------------------

std::vector<std::string> WindowSession::env() const {
  // The test's own main asks SDL for its dummy drivers; the game gets the display.
  return {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
          "XDG_DATA_HOME=" + (folder / "data").string()};
}

bool WindowSession::StartDisplay(const std::string& size, std::string& reason) {
  // Xvfb picks a free display itself and tells its number through the pipe.
  int fds[2];
  // A plain pipe, without close-on-exec: if the write end is already 3, Child::Start leaves it as
  // it is, and it has to survive the exec.
  if (::pipe(fds) != 0) {
    reason = "no pipe";
    return false;
  }
  // The write end goes in as OUTFD and becomes the descriptor 3 named after -displayfd. The parent
  // then closes its own copy, so that the read below sees an end of file if Xvfb dies without an
  // answer.
  const bool started = xvfb_.Start({"Xvfb", "-displayfd", "3", "-screen", "0", size, "-nolisten", "tcp", "-noreset"},
                                   {}, folder / "xvfb.log", {}, fds[1]);
  ::close(fds[1]);
  if (!started) {
    ::close(fds[0]);
    reason = "Xvfb did not start";
    return false;
  }
  std::string number;
  char c;
  const auto end = Clock::now() + std::chrono::seconds(20);
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  // The read end does not block, so the 20 second limit holds even when Xvfb stays silent. The
  // number ends at the line break: "7" and a newline give the display ":7".
  while (Clock::now() < end) {
    const ssize_t n = ::read(fds[0], &c, 1);
    if (n == 1) {
      if (c == '\n') break;
      number += c;
    } else if (n == 0) {
      break;
    } else {
      sleepMs(20);
    }
  }
  ::close(fds[0]);
  if (number.empty()) {
    reason = "Xvfb named no display";
    return false;
  }
  display = ":" + number;
  return true;
}

bool WindowSession::StartGame(const std::string& serverUrl, std::string& reason, double timeout) {
  // The old file goes before the game starts, so the wait below cannot take the last game's island
  // for the new one.
  std::filesystem::remove(folder / "report.json");
  // A new game counts its frames from 0: the last game's report must not hold the wait back until
  // the new one passes its frame.
  report = Report();
  const std::string bundles = serverUrl + "resources/AssetBundles/Android/Ravive42/";
  std::vector<std::string> argv = {std::string(SKY_BINARY_DIR) + "/app/sky_game",
                                         "--assets", std::string(SKY_SOURCE_DIR) + "/assets",
                                         "--store", store.string(),
                                         "--report", (folder / "report.json").string(),
                                         "--log-file", (folder / "game.log").string(),
                                         "--set", "serverUrl=" + serverUrl,
                                         "--set", "statisticsUrl=" + serverUrl,
                                         "--set", "publicPageUrl=" + serverUrl,
                                         "--set", "bundleServerUrl=" + bundles,
                                         "--set", "quickCheckHost=127.0.0.1"};
  // The caller's arguments come last, after all the standard ones.
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  // SKY_GAME_WRAPPER runs the game under a tool (gdb -batch -ex run -ex bt --args, valgrind ...).
  std::vector<std::string> command;
  // Tools such as the sanitizers reserve far more than the game uses: no limit under them.
  game_.dataLimit = kGameMemoryLimit;
  // The value is split at white space only, so quotes do not hold words together. An empty value
  // counts as unset.
  if (const char* wrapper = std::getenv("SKY_GAME_WRAPPER"); wrapper && *wrapper) {
    std::stringstream words(wrapper);
    for (std::string w; words >> w;) command.push_back(w);
    game_.dataLimit = 0;
  }
  command.insert(command.end(), argv.begin(), argv.end());
  if (!game_.Start(command, env(), folder / "game.out", folder)) {
    reason = "sky_game did not start";
    return false;
  }
  // Ready means the island scene, the island itself and at least one unit. The wait also ends
  // early if the game exits.
  if (!WaitFor([](const Report& r) { return r.scene() == "81" && r.island() && !r.units().empty(); }, timeout)) {
    reason = "the island did not come up (scene '" + report.scene() + "')";
    return false;
  }
  const auto id = RunTool({"xdotool", "search", "--sync", "--name", "Sky Islands"}, env());
  if (!id || id->empty()) {
    reason = "no game window on the display";
    return false;
  }
  // The search prints one window id a line, and the first is used for all later events.
  window = id->substr(0, id->find('\n'));
  const auto geometry = RunTool({"xdotool", "getwindowgeometry", "--shell", window}, env());
  int w = 0, h = 0;
  if (geometry) {
    std::stringstream lines(*geometry);
    for (std::string line; std::getline(lines, line);) {
      // The --shell form prints lines such as WIDTH=720; the number starts after the 6 characters
      // of "WIDTH=" or the 7 of "HEIGHT=".
      if (line.rfind("WIDTH=", 0) == 0) w = std::atoi(line.c_str() + 6);
      if (line.rfind("HEIGHT=", 0) == 0) h = std::atoi(line.c_str() + 7);
    }
  }
  if (w <= 0 || h <= 0) {
    reason = "the game window has no size";
    return false;
  }
  // The window's real size against the game's screen size. MoveTo needs this, so no pointer call
  // may come before it.
  fit = {{float(w), float(h)}, {720, 1280}};
  // The units stand and the start's replies came: the island settles until the camera stands still.
  Settle(30);
  // At most 20 rounds of 15 frames, ending when the camera entry is the same before and after a
  // round. A missing entry never counts as still. After the last round the start still succeeds.
  for (int i = 0; i < 20; ++i) {
    const json::value before = report.value().is_object() && report.value().as_object().contains("camera")
                                   ? report.value().as_object().at("camera") : json::value();
    Settle(15);
    const json::value* now = report.value().is_object() ? report.value().as_object().if_contains("camera") : nullptr;
    if (now && *now == before) break;
  }
  return true;
}

bool WindowSession::GameRunning() { return game_.Running(); }

std::optional<int> WindowSession::WaitForGameExit(double seconds) { return game_.Wait(seconds); }

void WindowSession::Stop() {
  // The game goes first, because it is a client of the display that is stopped next.
  game_.Kill();
  xvfb_.Kill();
}

bool WindowSession::WaitFor(const std::function<bool(const Report&)>& done, double seconds) {
  // Only a report newer than the one held is shown to DONE; the held one is not tested again.
  // After an input this keeps a state from before it from ending the wait.
  const std::int64_t after = report.frame();
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    Report next;
    if (next.Load(folder / "report.json") && next.frame() > after) {
      // Kept even when DONE refuses it, so after a timeout the session holds the last state seen.
      report = std::move(next);
      if (done(report)) return true;
    }
    // Looked at after the file, so a final report written before the exit still gets its chance.
    if (!game_.Running()) return false;
    sleepMs(40);
  }
  return false;
}

void WindowSession::Settle(int frames) {
  const std::int64_t target = report.frame() + frames;
  // Gives up quietly after 10 seconds. The target is a minimum, as the reports may skip frames.
  WaitFor([target](const Report& r) { return r.frame() >= target; }, 10);
}

void WindowSession::xdo(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  RunTool(argv, env());
}

void WindowSession::MoveTo(eng::Vec2 p) {
  pointer_ = p;
  const eng::Vec2 w = eng::ScreenToWindow(fit, p);
  // The tool takes whole pixels relative to the window, so the place of the window on the display
  // does not matter.
  xdo({"mousemove", "--window", window, std::to_string(int(std::lround(w.x))), std::to_string(int(std::lround(w.y)))});
}

void WindowSession::Down(eng::Vec2 p) {
  // The button events carry no position and act where the pointer is, so the move has to come
  // first.
  MoveTo(p);
  xdo({"mousedown", "1"});
  sleepMs(20);
}

void WindowSession::Up(eng::Vec2 p) {
  MoveTo(p);
  xdo({"mouseup", "1"});
  sleepMs(20);
}

// Whether what is drawn at a point (PATH) belongs to the thing of path TARGET.
static bool PartOfPath(const std::string& path, const std::string& target) {
  // The slash check keeps siblings apart: "Row/Button" is part of "Row", but "Row2" is not.
  return path == target || (path.size() > target.size() && path.compare(0, target.size(), target) == 0 &&
                            path[target.size()] == '/');
}

bool Report::shownWhereMeant(eng::Vec2 p) const {
  const std::optional<std::string> target = targetAt(p);
  const std::optional<std::string> top = topAt(p);
  // Without a named target or a picture of the screen there is nothing to compare, and the point
  // passes.
  if (!target || !top || PartOfPath(*top, *target)) return true;
  // The picture of the screen is coarser than a pixel: a neighbouring cell of it that shows the
  // thing will do.
  for (float dx : {-6.f, 0.f, 6.f})
    for (float dy : {-6.f, 0.f, 6.f})
      if (auto t = topAt(p + eng::Vec2{dx, dy}); t && PartOfPath(*t, *target)) return true;
  return false;
}

void WindowSession::Click(eng::Vec2 p) {
  // Judged by the report last read, so wait or settle after anything that moves the screen. A miss
  // marks the test as failed, but the click is still sent and the test runs on.
  if (!report.shownWhereMeant(p)) {
    const std::string top = report.topAt(p).value_or("");
    ADD_FAILURE() << "the press at (" << p.x << ", " << p.y << ") meant for " << report.targetAt(p).value_or("")
                  << " lands where the screen shows " << (top.empty() ? std::string("nothing") : top);
  }
  MoveTo(p);
  xdo({"click", "1"});
  sleepMs(40);
}

void WindowSession::Wheel(eng::Vec2 p, bool in) {
  MoveTo(p);
  // X11 has no wheel events of its own here: button 4 is a notch up and button 5 a notch down.
  xdo({"click", in ? "4" : "5"});
  sleepMs(40);
}

void WindowSession::DoubleClick(eng::Vec2 p) {
  MoveTo(p);
  xdo({"click", "--repeat", "2", "--delay", "60", "1"});
  sleepMs(40);
}

// Only moves the pointer: the caller presses with Down at FROM before and releases with Up after.
// STEPS is the least number of moves for each leg.
void WindowSession::DragThrough(eng::Vec2 from, const std::vector<eng::Vec2>& through, int steps) {
  for (eng::Vec2 to : through) {
    // At most 20 pixels a move: the game sees the finger pass over everything on its way.
    const int n = std::max(steps, int(std::ceil((to - from).length() / 20)));
    for (int i = 1; i <= n; ++i) {
      MoveTo(from + (to - from) * (float(i) / float(n)));
      sleepMs(17);
    }
    from = to;
  }
}

void WindowSession::Key(const std::string& key) {
  xdo({"key", "--window", window, key});
  sleepMs(40);
}

void WindowSession::SendToBackgroundAndBack() {
  // With --sync the tool returns only once the window is really hidden, so the pause counts time
  // spent in the background.
  xdo({"windowunmap", "--sync", window});
  sleepMs(300);
  xdo({"windowmap", "--sync", window});
  sleepMs(100);
}

std::filesystem::path WindowSession::Shot(const std::string& name) {
  // The screenshots already there are listed before the key press, as the new file can be told
  // only by not being among them.
  std::vector<std::filesystem::path> before;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().rfind("screenshot-", 0) == 0) before.push_back(e.path());
  Key("F12");
  char prefix[16];
  // Grab uses the same counter, so the pictures of both sort in the order they were asked for:
  // 01_, 02_ and so on. A failed try uses up its number.
  std::snprintf(prefix, sizeof prefix, "%02d_", ++shots_);
  const std::filesystem::path target = folder / (prefix + name + ".png");
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      const std::string file = e.path().filename().string();
      if (file.rfind("screenshot-", 0) != 0 || std::find(before.begin(), before.end(), e.path()) != before.end())
        continue;
      std::error_code ec;
      // A failed rename is not final: the next pass tries again until the 10 seconds are over. An
      // empty path then tells the caller that no picture came.
      std::filesystem::rename(e.path(), target, ec);
      if (!ec) return target;
    }
    sleepMs(50);
  }
  return {};
}

std::filesystem::path WindowSession::Grab(const std::string& name, int width, int height) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d_", ++shots_);
  const std::filesystem::path target = folder / (prefix + name + ".png");
  // The exclamation mark makes the tool scale to exactly this size, whatever the window's
  // proportions.
  const std::string size = std::to_string(width) + "x" + std::to_string(height) + "!";
  // Takes the window's picture from the display, without a key press that the game would have to
  // answer.
  if (!RunTool({"import", "-window", window, "-resize", size, target.string()}, env())) return {};
  std::error_code ec;
  return std::filesystem::exists(target, ec) ? target : std::filesystem::path{};
}

bool WindowSession::ReportFresh(double seconds) const {
  std::error_code ec;
  // Goes by the file's time of writing, not its content. A file that does not exist counts as not
  // fresh.
  const auto written = std::filesystem::last_write_time(folder / "report.json", ec);
  if (ec) return false;
  return std::filesystem::file_time_type::clock::now() - written < std::chrono::duration<double>(seconds);
}

bool WindowSession::DumpStacks(const std::filesystem::path& file) {
  // Needs a live process to attach to and gdb on the PATH; otherwise no file is written.
  if (!game_.Running() || !OnPath("gdb")) return false;
  const auto out = RunTool({"gdb", "-batch", "-p", std::to_string(game_.pid()), "-ex", "thread apply all bt"}, env());
  if (!out) return false;
  std::ofstream(file) << *out;
  return true;
}

}  // namespace sky::test
