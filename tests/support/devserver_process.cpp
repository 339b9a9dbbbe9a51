/*
 * Runs the server as a forked child whose stdout and stderr share one pipe, and finds its port by
 * reading that text. start() hands the read end to a thread that appends to output_ and wakes
 * waiters through changed_; stop() ends the child, which ends the output, and then joins the
 * thread. mutex_ guards output_, outputClosed_ and readFd_, while pid_, port_ and error_ go
 * without it, so one thread should own start() and stop(). The free functions turn the client's
 * callbacks into blocking calls and build the signed form bodies.
 */
#include "support/devserver_process.h"

#include <atomic>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <future>

#include "engine/net/form.h"

namespace testsupport {
namespace {

constexpr const char* kListening = "listening on 127.0.0.1:";
// A server whose test process died without stopping it goes away by itself after this long.
constexpr const char* kLifetimeSeconds = "900";

}  // namespace

// A std::thread destroyed while joinable terminates the program, so the reader has to be joined
// here even when a test forgot to stop the server.
DevServerProcess::~DevServerProcess() { stop(); }

std::string DevServerProcess::binaryPath() {
  if (const char* env = std::getenv("SKY_DEVSERVER"); env && *env) return env;
  return std::string(SKY_BINARY_DIR) + "/devserver/sky_devserver";
}

std::string DevServerProcess::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::string DevServerProcess::output() const {
  std::lock_guard lock(mutex_);
  return output_;
}

// Searches all text since start(), so a line printed before the call matches at once. The end of
// the output also ends the wait, which spares a test the full time-out when the server dies; the
// second find then tells a match from a mere end.
bool DevServerProcess::waitForOutput(std::string_view text, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    return output_.find(text) != std::string::npos || outputClosed_;
  }) && output_.find(text) != std::string::npos;
}

std::size_t DevServerProcess::requestsReceived(std::string_view ctr, std::string_view act) const {
  // The closing space keeps a name from matching a longer one: "act=push " does not count a line
  // with "act=pushAll ".
  const std::string line = "request ctr=" + std::string(ctr) + " act=" + std::string(act) + " ";
  std::lock_guard lock(mutex_);
  const std::size_t had = output_.size();
  drainLocked();
  if (output_.size() != had) changed_.notify_all();  // a waiter for that text
  std::size_t n = 0;
  for (auto at = output_.find(line); at != std::string::npos; at = output_.find(line, at + line.size())) ++n;
  return n;
}

// True means the pipe is empty for now but still open, false that no more text will come. It is
// const, over mutable members, because requestsReceived() calls it too.
bool DevServerProcess::drainLocked() const {
  if (readFd_ < 0 || outputClosed_) return false;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(readFd_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // The end of the output, or a broken pipe; the reader thread closes the fd.
    outputClosed_ = true;
    return false;
  }
}

// Body of the reader thread. It polls without the mutex, so callers can read output_ while the
// server is quiet. When requestsReceived() has emptied the pipe first, the drain here finds
// nothing, returns true and the loop goes on.
void DevServerProcess::readLoop(int fd) {
  pollfd wait{fd, POLLIN, 0};
  for (bool open = true; open;) {
    // Only this thread closes the fd, after the loop: the poll never sees a closed or reused one.
    // At the end of the output the poll returns at once, whoever drained it.
    if (::poll(&wait, 1, -1) < 0 && errno != EINTR) break;
    {
      std::lock_guard lock(mutex_);
      open = drainLocked();
    }
    changed_.notify_all();
  }
  {
    // Closing the descriptor and setting readFd_ to -1 under one lock keeps requestsReceived()
    // from reading a closed descriptor. Setting outputClosed_ here also covers the exit after a
    // failed poll, where the drain has not set it.
    std::lock_guard lock(mutex_);
    if (readFd_ >= 0) ::close(readFd_);
    readFd_ = -1;
    outputClosed_ = true;
  }
  changed_.notify_all();
}

bool DevServerProcess::start(const std::vector<std::string>& extraArgs, std::chrono::milliseconds startTimeout) {
  // Joins the reader of an earlier run before output_ is cleared, so old text cannot land in the
  // new run's output.
  stop();
  error_.clear();
  exitStatus_ = -1;
  {
    std::lock_guard lock(mutex_);
    output_.clear();
    outputClosed_ = false;
  }
  std::string binary = binaryPath();
  // Checked before the fork because a failed exec in the child would show here just as an ended
  // output with no reason.
  if (::access(binary.c_str(), X_OK) != 0) {
    error_ = "no devserver binary at " + binary;
    return false;
  }

  // Everything the child needs is built before fork: after it only async-signal-safe calls are allowed.
  // The game's built-in configuration; a test's own --config, given later, wins.
  std::vector<std::string> args = {binary, "--port", "0", "--lifetime", kLifetimeSeconds, "--config",
                                   std::string(SKY_SOURCE_DIR) + "/assets/dataJSON/game.json"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  // The pointers lead into the strings of args, so args must not change or go away between here
  // and the exec.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int fds[2];
  // Close-on-exec drops both original ends in the server. The copies dup2 makes do not carry the
  // flag, so the write end lives on there as stdout and stderr.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  // Taken before the fork so the child can tell whether its parent has already gone.
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) {
    error_ = std::string("fork: ") + std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  // Linux ties the death signal to the thread that forked, so start() belongs on a thread that
  // outlives the server. If the parent died before prctl took effect no signal would come; the
  // changed parent pid reveals that and the child leaves.
  if (pid == 0) {
    // The server ends with the test process even when that one is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // The parent's copy of the write end is closed by now. If it stayed open, the reader would see
  // no end of output after the server's exit, and the join in stop() would hang.
  pid_ = pid;
  ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  {
    // Must be set before the thread starts: a drain that finds readFd_ at -1 returns false, which
    // would end the reader at once.
    std::lock_guard lock(mutex_);
    readFd_ = fds[0];
  }
  reader_ = std::thread([this, fd = fds[0]] { readLoop(fd); });

  std::unique_lock lock(mutex_);
  bool seen = changed_.wait_for(lock, startTimeout, [&] {
    auto at = output_.find(kListening);
    return (at != std::string::npos && output_.find('\n', at) != std::string::npos) || outputClosed_;
  });
  auto at = output_.find(kListening);
  if (seen && at != std::string::npos) {
    port_ = std::atoi(output_.c_str() + at + std::strlen(kListening));
  }
  // Copied while locked, then the lock is released before stop(), which joins a reader that needs
  // the same mutex; holding it there would deadlock.
  std::string printed = output_;
  lock.unlock();
  if (port_ <= 0) {
    error_ = "the devserver did not report its port; it printed:\n" + printed;
    stop();
    return false;
  }
  return true;
}

// The child must end before the join, because the reader normally leaves its loop at the end of
// the output. Without a child, what remains is joining a leftover reader and clearing the port.
void DevServerProcess::stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    bool ended = false;
    // Bounded: a server that ignores SIGTERM is killed after five seconds.
    for (int i = 0; i < 500 && !ended; ++i) {
      pid_t r = ::waitpid(pid_, &status, WNOHANG);
      // ECHILD means there is no such child left to wait for, for example because it was reaped
      // elsewhere; status then stays 0.
      if (r == pid_ || (r < 0 && errno == ECHILD)) {
        ended = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    exitStatus_ = status;
    // Makes a second call skip the signals, which could otherwise reach an unrelated process that
    // was given the same pid.
    pid_ = -1;
  }
  if (reader_.joinable()) reader_.join();
  port_ = 0;
}

namespace {

// Id 0 is answered without touching the future. At the time-out the request is cancelled and get()
// still waits for the callback, so a reply that arrives just then is returned as the result.
eng::net::HttpResult waitFor(eng::net::HttpClient& client, eng::net::RequestId id,
                             std::future<eng::net::HttpResult>& future, std::chrono::milliseconds timeout) {
  if (id == 0) return {false, 0, "the client refused the request"};
  if (future.wait_for(timeout) != std::future_status::ready) client.cancel(id);
  return future.get();
}

}  // namespace

eng::net::HttpResult postAndWait(eng::net::HttpClient& client, const std::string& url, std::string body,
                                 std::string contentType, std::chrono::milliseconds timeout) {
  // A promise cannot be copied; sharing it keeps the callback copyable and the promise alive for
  // as long as the callback exists.
  auto promise = std::make_shared<std::promise<eng::net::HttpResult>>();
  auto future = promise->get_future();
  auto id = client.post(url, std::move(body), std::move(contentType),
                        [promise](eng::net::HttpResult r) { promise->set_value(std::move(r)); });
  return waitFor(client, id, future, timeout);
}

eng::net::HttpResult getAndWait(eng::net::HttpClient& client, const std::string& url,
                                std::chrono::milliseconds timeout) {
  auto promise = std::make_shared<std::promise<eng::net::HttpResult>>();
  auto future = promise->get_future();
  auto id = client.get(url, [promise](eng::net::HttpResult r) { promise->set_value(std::move(r)); });
  return waitFor(client, id, future, timeout);
}

// Keys should be distinct: a repeated key keeps its last value here, while signedBody() hashes
// each value given.
std::string fieldsJson(const FieldList& fields) {
  boost::json::object object;
  for (const auto& [key, value] : fields) object[key] = value;
  return boost::json::serialize(object);
}

eng::net::HttpResult pushUnitRecord(const std::string& url, const std::string& uid, const std::string& scene,
                                    const std::string& id, const std::string& record) {
  // Keys written as JSON strings, so an id or scene name cannot break the document.
  const auto quoted = [](const std::string& text) { return boost::json::serialize(boost::json::value(text)); };
  // The record goes in unquoted, so it must be valid JSON itself. Scene "81", id "5" and record
  // {"a":1} give {"worlds":{"81":{"units":{"5":{"a":1}}}}}.
  const std::string data = "{\"worlds\":{" + quoted(scene) + ":{\"units\":{" + quoted(id) + ":" + record + "}}}}";
  eng::net::HttpClient client;
  return postAndWait(client, url,
                     signedBody({{"ctr", "sync"}, {"act", "push"}, {"uID", uid}, {"synctype", "1"}, {"data", data}}));
}

// The hash covers values without their keys, so field order matters: salt "S", ctr "user", act
// "reports" and pid 7 hash "Suserreports7". The index stays outside the hash.
std::string signedBody(const FieldList& fields, std::string_view salt, long long pid, int index) {
  static std::atomic<int> sent{0};
  // 0 asks for the next number, beginning at 1; an explicit index leaves the count as it is. The
  // atomic gives concurrent callers different numbers.
  if (index == 0) index = ++sent;
  std::string input(salt);
  for (const auto& [key, value] : fields) input += value;
  std::string pidText = std::to_string(pid);
  input += pidText;
  return "data=" + eng::net::percentEncode(fieldsJson(fields)) + "&crc=" + eng::net::md5Hex(input) +
         "&pid=" + pidText + "&index=" + std::to_string(index);
}

// Static initialisation runs the start once, even when several threads call first together. The
// server object is destroyed at normal program exit, which stops the child.
DevServerProcess& sharedDevServer() {
  static DevServerProcess s;
  static bool started = [] {
    if (!s.start()) {
      std::fprintf(stderr, "cannot start the devserver: %s\n", s.error().c_str());
      std::exit(1);
    }
    return true;
  }();
  (void)started;
  return s;
}

}  // namespace testsupport
