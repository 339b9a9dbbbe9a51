#include "engine/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/net/detail/resolver.h"

namespace eng::net {
namespace {

using Clock = std::chrono::steady_clock;

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  RequestId id = 0;
  bool isPost = false;
  std::string url;
  std::string body;
  std::string contentType;
  Completion done;
  RequestOptions options;

  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string reply;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  Clock::time_point lastProgress;
  curl_off_t lastDown = 0;
  curl_off_t lastUp = 0;
  std::size_t maxBytes = 0;
  bool tooLarge = false;

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

struct HostCheck {
  RequestId id = 0;
  std::string host;
  std::chrono::milliseconds timeout{0};
  Completion done;
  std::shared_ptr<detail::ResolveState> state;  // set when the worker starts the look-up
  Clock::time_point deadline;
};

size_t onWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->reply.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->reply.append(data, n);
  t->lastProgress = Clock::now();
  return n;
}

size_t onHeader(char*, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->lastProgress = Clock::now();
  return size * count;
}

int onProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t, curl_off_t upNow) {
  auto* t = static_cast<Transfer*>(user);
  bool moved = downNow != t->lastDown;
  if (moved || upNow != t->lastUp) t->lastProgress = Clock::now();
  t->lastDown = downNow;
  t->lastUp = upNow;
  if (moved && t->options.progress) {
    try {
      t->options.progress(static_cast<std::uint64_t>(downNow), static_cast<std::uint64_t>(downTotal));
    } catch (const std::exception& e) {
      log::error(std::string("http: a progress handler threw: ") + e.what());
    } catch (...) {
      log::error("http: a progress handler threw");
    }
  }
  return 0;
}

}  // namespace

struct HttpClient::Impl {
  struct Worker {
    Impl* owner = nullptr;
    std::mutex mutex;
    // Shared with submitting threads, under `mutex`.
    std::deque<std::unique_ptr<Transfer>> incoming;
    std::deque<HostCheck> incomingChecks;
    std::vector<RequestId> cancels;
    bool stop = false;
    Pending mode = Pending::Fail;

    CURLM* multi = nullptr;
    std::thread thread;

    // The worker thread's own.
    std::deque<std::unique_ptr<Transfer>> waiting;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
    std::vector<HostCheck> checks;

    ~Worker() {
      if (multi) curl_multi_cleanup(multi);
    }

    void run();
    void startWaiting();
    bool start(Transfer& t);
    void collectFinished();
    void failStalled();
    void updateChecks();
    void applyCancel(RequestId id);
    void teardown(Pending pendingMode);
    void complete(Completion& done, HttpResult result);
  };

  ClientConfig config;
  std::atomic<std::int64_t> stallMs{60'000};
  std::atomic<std::uint64_t> nextId{1};
  std::atomic<std::size_t> pending{0};
  std::atomic<bool> shutDown{false};
  std::mutex shutdownMutex;
  std::vector<std::unique_ptr<Worker>> workers;

  Worker& workerFor(RequestId id) { return *workers[id % workers.size()]; }

  template <class Push>
  RequestId submit(RequestId id, Push&& push) {
    Worker& w = workerFor(id);
    {
      std::lock_guard lock(w.mutex);
      if (w.stop) return 0;
      pending.fetch_add(1);
      push(w);
    }
    curl_multi_wakeup(w.multi);
    return id;
  }
};

void HttpClient::Impl::Worker::complete(Completion& done, HttpResult result) {
  if (done) {
    try {
      done(std::move(result));
    } catch (const std::exception& e) {
      log::error(std::string("http: a completion threw: ") + e.what());
    } catch (...) {
      log::error("http: a completion threw");
    }
  }
  owner->pending.fetch_sub(1);
}

bool HttpClient::Impl::Worker::start(Transfer& t) {
  t.easy = curl_easy_init();
  if (!t.easy) return false;
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Addresses come from settings and server replies: never let them reach files or other schemes.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
  if (t.options.totalTimeout.count() > 0)
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.options.totalTimeout.count()));
  if (t.isPost) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    // The content type only: empty values remove curl's own "Expect: 100-continue" and "Accept".
    t.headers = curl_slist_append(t.headers, ("Content-Type: " + t.contentType).c_str());
    t.headers = curl_slist_append(t.headers, "Expect:");
    t.headers = curl_slist_append(t.headers, "Accept:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  }
  t.maxBytes = owner->config.maxReplyBytes;
  t.lastProgress = Clock::now();
  return curl_multi_add_handle(multi, e) == CURLM_OK;
}

void HttpClient::Impl::Worker::startWaiting() {
  auto limit = static_cast<std::size_t>(std::max(1, owner->config.maxConcurrentPerWorker));
  while (active.size() < limit && !waiting.empty()) {
    std::unique_ptr<Transfer> t = std::move(waiting.front());
    waiting.pop_front();
    if (!start(*t)) {
      complete(t->done, {false, 0, "cannot start the transfer"});
      continue;
    }
    CURL* easy = t->easy;
    active.emplace(easy, std::move(t));
  }
}

void HttpClient::Impl::Worker::collectFinished() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    CURLcode code = msg->data.result;
    auto it = active.find(easy);
    if (it == active.end()) continue;
    std::unique_ptr<Transfer> t = std::move(it->second);
    active.erase(it);
    curl_multi_remove_handle(multi, easy);

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    HttpResult result;
    result.status = status;
    if (code != CURLE_OK) {
      if (t->tooLarge)
        result.text = "reply larger than " + std::to_string(t->maxBytes) + " bytes";
      else
        result.text = t->errorBuffer[0] ? std::string(t->errorBuffer) : std::string(curl_easy_strerror(code));
    } else if (status >= 200 && status < 300) {
      result.ok = true;
      result.text = std::move(t->reply);
    } else {
      result.text = "HTTP status " + std::to_string(status);
    }
    complete(t->done, std::move(result));
  }
}

void HttpClient::Impl::Worker::failStalled() {
  auto limit = std::chrono::milliseconds(owner->stallMs.load());
  auto now = Clock::now();
  std::vector<CURL*> stalled;
  for (auto& [easy, t] : active)
    if (now - t->lastProgress >= limit) stalled.push_back(easy);
  for (CURL* easy : stalled) {
    auto it = active.find(easy);
    std::unique_ptr<Transfer> t = std::move(it->second);
    active.erase(it);
    curl_multi_remove_handle(multi, easy);
    complete(t->done, {false, 0, "no progress for " + std::to_string(limit.count()) + " ms"});
  }
}

void HttpClient::Impl::Worker::updateChecks() {
  auto now = Clock::now();
  for (std::size_t i = 0; i < checks.size();) {
    HostCheck& c = checks[i];
    if (!c.state) {
      c.state = detail::startResolve(c.host);
      c.deadline = now + c.timeout;
    }
    HttpResult result;
    bool finished = false;
    {
      std::lock_guard lock(c.state->mutex);
      if (c.state->done) {
        finished = true;
        result.ok = c.state->ok;
        result.text = c.state->ok ? std::string() : c.state->error;
      }
    }
    if (!finished && now >= c.deadline) {
      finished = true;
      result.text = "name look-up timed out after " + std::to_string(c.timeout.count()) + " ms";
    }
    if (!finished) {
      ++i;
      continue;
    }
    HostCheck done = std::move(c);
    checks.erase(checks.begin() + static_cast<std::ptrdiff_t>(i));
    complete(done.done, std::move(result));
  }
}

void HttpClient::Impl::Worker::applyCancel(RequestId id) {
  for (auto it = waiting.begin(); it != waiting.end(); ++it) {
    if ((*it)->id != id) continue;
    std::unique_ptr<Transfer> t = std::move(*it);
    waiting.erase(it);
    complete(t->done, {false, 0, "cancelled"});
    return;
  }
  for (auto it = active.begin(); it != active.end(); ++it) {
    if (it->second->id != id) continue;
    std::unique_ptr<Transfer> t = std::move(it->second);
    active.erase(it);
    curl_multi_remove_handle(multi, t->easy);
    complete(t->done, {false, 0, "cancelled"});
    return;
  }
  for (auto it = checks.begin(); it != checks.end(); ++it) {
    if (it->id != id) continue;
    HostCheck c = std::move(*it);
    checks.erase(it);
    complete(c.done, {false, 0, "cancelled"});
    return;
  }
}

void HttpClient::Impl::Worker::teardown(Pending pendingMode) {
  std::vector<std::unique_ptr<Transfer>> transfers;
  for (auto& [easy, t] : active) {
    curl_multi_remove_handle(multi, easy);
    transfers.push_back(std::move(t));
  }
  active.clear();
  for (auto& t : waiting) transfers.push_back(std::move(t));
  waiting.clear();
  std::vector<HostCheck> lookups = std::move(checks);
  checks.clear();
  if (pendingMode == Pending::Fail) {
    for (auto& t : transfers) complete(t->done, {false, 0, "client shut down"});
    for (auto& c : lookups) complete(c.done, {false, 0, "client shut down"});
  } else {
    owner->pending.fetch_sub(transfers.size() + lookups.size());
  }
}

void HttpClient::Impl::Worker::run() {
  for (;;) {
    std::vector<RequestId> newCancels;
    bool stopping = false;
    Pending pendingMode = Pending::Fail;
    {
      std::lock_guard lock(mutex);
      for (auto& t : incoming) waiting.push_back(std::move(t));
      incoming.clear();
      for (auto& c : incomingChecks) checks.push_back(std::move(c));
      incomingChecks.clear();
      newCancels.swap(cancels);
      stopping = stop;
      pendingMode = mode;
    }
    if (stopping) {
      teardown(pendingMode);
      return;
    }
    for (RequestId id : newCancels) applyCancel(id);
    startWaiting();

    int running = 0;
    curl_multi_perform(multi, &running);
    collectFinished();
    failStalled();
    updateChecks();
    startWaiting();

    // Sleep until a socket moves, a submitter wakes us, or it is time to look at stalls and look-ups.
    long waitMs = 1000;
    if (!active.empty()) {
      long curlWants = -1;
      curl_multi_timeout(multi, &curlWants);
      long stallStep = std::clamp<long>(static_cast<long>(owner->stallMs.load() / 10), 5, 100);
      waitMs = curlWants >= 0 ? std::min(curlWants, stallStep) : stallStep;
    }
    if (!checks.empty()) waitMs = std::min(waitMs, 10L);
    if (!waiting.empty() && active.size() < static_cast<std::size_t>(owner->config.maxConcurrentPerWorker))
      waitMs = 0;
    if (waitMs > 0) curl_multi_poll(multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
  }
}

HttpClient::HttpClient(ClientConfig config) : impl_(std::make_unique<Impl>()) {
  initCurlOnce();
  impl_->config = config;
  impl_->stallMs = std::max<std::int64_t>(1, config.stallLimit.count());
  int count = std::max(1, config.workers);
  for (int i = 0; i < count; ++i) {
    auto w = std::make_unique<Impl::Worker>();
    w->owner = impl_.get();
    w->multi = curl_multi_init();
    curl_multi_setopt(w->multi, CURLMOPT_MAXCONNECTS, static_cast<long>(std::max(1, config.maxConcurrentPerWorker)));
    impl_->workers.push_back(std::move(w));
  }
  for (auto& w : impl_->workers) w->thread = std::thread([raw = w.get()] { raw->run(); });
}

HttpClient::~HttpClient() {
  shutdown(Pending::Fail);
  for (auto& w : impl_->workers) {
    if (w->thread.joinable()) {
      // Only reachable when a completion destroyed its own client.
      log::error("http: client destroyed from its own worker thread");
      w->thread.detach();
    }
  }
}

RequestId HttpClient::post(std::string url, std::string body, std::string contentType, Completion done,
                           RequestOptions options) {
  auto t = std::make_unique<Transfer>();
  t->isPost = true;
  t->url = std::move(url);
  t->body = std::move(body);
  t->contentType = std::move(contentType);
  t->done = std::move(done);
  t->options = std::move(options);
  RequestId id = impl_->nextId.fetch_add(1);
  t->id = id;
  return impl_->submit(id, [&](Impl::Worker& w) { w.incoming.push_back(std::move(t)); });
}

RequestId HttpClient::get(std::string url, Completion done, RequestOptions options) {
  auto t = std::make_unique<Transfer>();
  t->url = std::move(url);
  t->done = std::move(done);
  t->options = std::move(options);
  RequestId id = impl_->nextId.fetch_add(1);
  t->id = id;
  return impl_->submit(id, [&](Impl::Worker& w) { w.incoming.push_back(std::move(t)); });
}

RequestId HttpClient::checkHost(std::string host, std::chrono::milliseconds timeout, Completion done) {
  HostCheck c;
  c.host = std::move(host);
  c.timeout = timeout;
  c.done = std::move(done);
  RequestId id = impl_->nextId.fetch_add(1);
  c.id = id;
  return impl_->submit(id, [&](Impl::Worker& w) { w.incomingChecks.push_back(std::move(c)); });
}

void HttpClient::cancel(RequestId id) {
  if (id == 0) return;
  Impl::Worker& w = impl_->workerFor(id);
  {
    std::lock_guard lock(w.mutex);
    if (w.stop) return;
    w.cancels.push_back(id);
  }
  curl_multi_wakeup(w.multi);
}

void HttpClient::setStallLimit(std::chrono::milliseconds limit) {
  impl_->stallMs = std::max<std::int64_t>(1, limit.count());
}

std::chrono::milliseconds HttpClient::stallLimit() const { return std::chrono::milliseconds(impl_->stallMs.load()); }

std::size_t HttpClient::pendingCount() const { return impl_->pending.load(); }

void HttpClient::shutdown(Pending pending) {
  std::lock_guard guard(impl_->shutdownMutex);
  if (!impl_->shutDown.exchange(true)) {
    for (auto& w : impl_->workers) {
      {
        std::lock_guard lock(w->mutex);
        w->stop = true;
        w->mode = pending;
      }
      curl_multi_wakeup(w->multi);
    }
  }
  for (auto& w : impl_->workers) {
    if (!w->thread.joinable()) continue;
    if (w->thread.get_id() == std::this_thread::get_id()) {
      log::error("http: shutdown called from a completion; that worker ends after it returns");
      continue;
    }
    w->thread.join();
  }
}

bool HttpClient::isShutDown() const { return impl_->shutDown.load(); }

HttpClient& HttpClient::shared() {
  struct Holder {
    HttpClient client;
    ~Holder() { client.shutdown(Pending::Drop); }
  };
  static Holder holder;
  return holder.client;
}

}  // namespace eng::net
