#pragma once
// Starts the local game server (sky_devserver) as a child process on a free loopback port and stops it.
// Plus small blocking request helpers and the game's signed form body, for tests that talk to it.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/defaults.h"
#include "engine/net/http.h"

namespace testsupport {

class DevServerProcess {
 public:
  DevServerProcess() = default;
  ~DevServerProcess();
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;

  // Runs the server with "--port 0", a lifetime (so it stops by itself if we die) and the extra
  // arguments; waits for its "listening on" line. False on failure, with the reason in error().
  bool start(const std::vector<std::string>& extraArgs = {},
             std::chrono::milliseconds startTimeout = std::chrono::seconds(15));
  // SIGTERM, then SIGKILL if it has not ended within a few seconds. Safe to call twice.
  void stop();

  bool running() const { return pid_ > 0; }
  int pid() const { return pid_; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by the path.
  std::string url(std::string_view path = "/") const;
  const std::string& error() const { return error_; }
  // The exit status of the last run (as waitpid gave it), -1 while running or never started.
  int exitStatus() const { return exitStatus_; }

  // Everything the server printed on stdout and stderr so far.
  std::string output() const;
  bool waitForOutput(std::string_view text, std::chrono::milliseconds timeout) const;
  // How many requests of CTR/ACT the server has answered so far (by its log lines). The server logs
  // a request before its reply goes out, and the pipe is read up to here first, so a request whose
  // reply the caller has seen is counted however late the reader thread runs.
  std::size_t requestsReceived(std::string_view ctr, std::string_view act) const;

  // SKY_DEVSERVER from the environment, else the build tree's devserver/sky_devserver.
  static std::string binaryPath();

 private:
  void readLoop(int fd);
  // Reads what the pipe holds now into output_; the caller holds mutex_. False at the end of the output.
  bool drainLocked() const;

  int pid_ = -1;
  int port_ = 0;
  int exitStatus_ = -1;
  std::string error_;
  std::thread reader_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  // Both the reader thread and requestsReceived read the pipe (non-blocking, under mutex_), so the
  // text stays in order.
  mutable int readFd_ = -1;
  mutable std::string output_;
  mutable bool outputClosed_ = false;
};

// Blocking helpers over the asynchronous client. A request still pending at the time-out is cancelled,
// so the result is always the one completion of the request.
eng::net::HttpResult postAndWait(eng::net::HttpClient& client, const std::string& url, std::string body,
                                 std::string contentType = eng::net::kFormContentType,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(20));
eng::net::HttpResult getAndWait(eng::net::HttpClient& client, const std::string& url,
                                std::chrono::milliseconds timeout = std::chrono::seconds(20));

using FieldList = std::vector<std::pair<std::string, std::string>>;

// The JSON object of the fields in order, values as JSON strings, no white space.
std::string fieldsJson(const FieldList& fields);
// The record of unit ID on SCENE of player UID, as the server keeps it, set to RECORD (a JSON object
// text) by a unit push; what the server counts on it (tribute, kicks, guests) goes in as written.
// The reply, for the caller's check.
eng::net::HttpResult pushUnitRecord(const std::string& url, const std::string& uid, const std::string& scene,
                                    const std::string& id, const std::string& record);

// "data=" JSON "&crc=" md5(salt + values + pid) "&pid=" pid "&index=" index, every value percent-encoded.
// Without an INDEX each body takes the next number of this program's count, as the game's requests
// do: the server answers a body it has seen before as a repeat of that request.
std::string signedBody(const FieldList& fields, std::string_view salt = eng::net::kDefaultSigningSalt,
                       long long pid = 1700000000, int index = 0);

// One server for the whole program (benchmarks), started on first use; exits the program when it
// cannot start.
DevServerProcess& sharedDevServer();

}  // namespace testsupport
