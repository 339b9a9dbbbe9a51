#pragma once
// Asynchronous HTTP on libcurl worker threads. The caller never blocks on the network: a request is
// queued and its completion runs later on a worker thread, exactly once, with the outcome. The game's
// dispatcher moves completions to the main thread; nothing here knows about the game.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/defaults.h"

namespace eng::net {

struct HttpResult {
  bool ok = false;   // a 2xx reply arrived whole
  long status = 0;   // HTTP status, 0 when no reply came (no connection, stall, cancel, shutdown)
  std::string text;  // the reply body when ok, else a short error text for the log
};

using Completion = std::function<void(HttpResult)>;
// Bytes received so far and the expected total (0 when the server gave none); on a worker thread.
using Progress = std::function<void(std::uint64_t received, std::uint64_t total)>;

struct RequestOptions {
  // A limit on the whole transfer; zero means none. Game requests rely on the stall limit instead.
  std::chrono::milliseconds totalTimeout{0};
  Progress progress;
};

// Zero: the request was not accepted (the client is shut down) and its completion will never run.
using RequestId = std::uint64_t;

struct ClientConfig {
  // A transfer that moves no byte for this long fails like a network failure.
  std::chrono::milliseconds stallLimit{kDefaultStallLimitMs};
  int workers = 1;
  // Transfers on the wire per worker; the rest wait in line (their stall clock starts on the wire).
  int maxConcurrentPerWorker = 16;
  std::size_t maxReplyBytes = 256u * 1024u * 1024u;
};

class HttpClient {
 public:
  explicit HttpClient(ClientConfig config = {});
  // Shuts down (pending requests fail) if that was not done.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // POST with exactly the given content type; no "Expect", "Accept" or other extra header.
  // Only 2xx counts as success; redirects are not followed.
  RequestId post(std::string url, std::string body, std::string contentType, Completion done,
                 RequestOptions options = {});
  // GET follows up to five redirects.
  RequestId get(std::string url, Completion done, RequestOptions options = {});

  // Resolves the host name with the system resolver (no connection is opened); `ok` tells whether it
  // resolved within the time-out. The completion runs on a worker thread, like a request's.
  RequestId checkHost(std::string host, std::chrono::milliseconds timeout, Completion done);

  // The request completes at once as failed ("cancelled"), unless it had already completed.
  void cancel(RequestId id);

  void setStallLimit(std::chrono::milliseconds limit);
  std::chrono::milliseconds stallLimit() const;

  // Requests accepted whose completion has not finished running yet.
  std::size_t pendingCount() const;

  enum class Pending {
    Fail,  // every pending request completes as failed before shutdown returns
    Drop,  // pending requests are abandoned without their completions (for process exit)
  };
  // Stops the workers. When it returns no completion is running or will run. Later requests are refused.
  // Must not be called from a completion.
  void shutdown(Pending pending = Pending::Fail);
  bool isShutDown() const;

  // The process-wide client. At process exit it drops what is pending; the application shuts it down
  // itself (Pending::Fail) at quit while its own objects are still alive.
  static HttpClient& shared();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The blocking quick check: true when the host name resolves within the time-out. Blocks the caller
// for at most about the time-out, even when the resolver hangs.
bool resolveHost(const std::string& host, std::chrono::milliseconds timeout, std::string* error = nullptr);

}  // namespace eng::net
