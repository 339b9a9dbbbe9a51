#pragma once
// The one road to the game server. A caller hands over ordered string fields; the transport signs
// them, posts them as a form on the HTTP layer's worker threads (never blocking the main thread)
// and hands the reply back in a polled handle and, when given, through a callback that
// MainThread runs on the main thread. Replies are not parsed, requests are not retried.
#include <any>
#include <atomic>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/main_thread.h"

namespace sky {

// A dictionary of string fields that enumerates in the order the keys were first added. The order
// is part of each request's format: the JSON text and the checksum both follow it.
class RequestFields {
 public:
  using Entry = std::pair<std::string, std::string>;
  RequestFields() = default;
  RequestFields(std::initializer_list<Entry> entries);

  // Appends the key, or replaces its value in place when it is already there.
  void Add(std::string key, std::string value);
  std::string& operator[](std::string_view key);
  const std::string* Find(std::string_view key) const;
  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const RequestFields&) const = default;

 private:
  std::vector<Entry> entries_;
};

// What the caller keeps. The transport fills it once from a worker thread: the text first, then
// `finish`, so a reader that sees `finish` also sees the text.
class WebRequestResult {
 public:
  explicit WebRequestResult(int id) : id_(id) {}
  int id() const { return id_; }
  bool finish() const { return finish_.load(std::memory_order_acquire); }
  // The reply text, or "ERROR" after a failure; empty until the request has finished.
  const std::string& resultString() const;

 private:
  friend class WebRequestPost;
  // False when the handle had already finished (it never changes again).
  bool Complete(std::string text);

  const int id_;
  std::string resultString_;
  std::atomic<bool> claimed_{false};
  std::atomic<bool> finish_{false};
};

using WebRequestResultPtr = std::shared_ptr<WebRequestResult>;

class WebRequestPost {
 public:
  // NULL_ stands for the route the game calls NULL (a macro in C++).
  enum class RouteType { STATISTICS = 0, CHECKPAYMENT = 1, NULL_ = 2 };

  // The argument of a request callback: the reply text, or "Error" after a failure.
  struct WebRequestCallBackResult {
    int Id = 0;
    std::string ResultString;
    const std::string& ToString() const { return ResultString; }
  };

  // Seconds between two looks at `finish` in every routine that waits on a handle.
  static constexpr double WAIT = 0.1;

  // Main thread only. Returns the handle at once; the request goes out asynchronously.
  static WebRequestResultPtr StartSocketWebRequest(const RequestFields& dataDic, RouteType type,
                                                   MainThread::Function callback = {});

  // Callbacks receive a WebRequestCallBackResult inside the std::any; these unwrap it.
  static const WebRequestCallBackResult* AsResult(const std::any& parameter);
  static MainThread::Function OnResult(std::function<void(const WebRequestCallBackResult&)> callback);

  static std::string routeURL(RouteType type);
  // The JSON object of the fields in order, values as JSON strings, no white space.
  static std::string DataPacker(const RequestFields& dataDic);
  // The field values joined without separators, in order.
  static std::string ResultPacker(const RequestFields& dataDic);
  static std::string Md5Sum(std::string_view text);
  static std::string EncodeBaseString(std::string_view text);
  // Text that is not Base64 gives "" (and a log line).
  static std::string DecodeBaseString(std::string_view text);

  // The form body: "data=" JSON "&crc=" md5(salt + values + pid) "&pid=" pid "&index=" index,
  // every value percent-encoded so that "&", "=", "+" or "%" in a field cannot break the form.
  static std::string BuildBody(const RequestFields& dataDic, std::string_view salt, long long pid, int index);

  // The device's local wall clock (time-zone offset included) in whole seconds since 1970.
  static long long LocalPid();
  // Tests fix the clock that "pid" is read from; an empty function restores the device clock.
  static void SetPidClock(std::function<long long()> clock);

  // Run state: the next id, the requests sent so far ("index"), every handle in id order.
  static int curMaxID();
  static int curID();
  static WebRequestResultPtr GetResult(int id);
  static std::size_t ResultCount();
  // Requests on the wire whose completion has not run yet.
  static std::size_t InFlight();

  // Stops the HTTP workers; pending requests fail ("ERROR", one "Error" callback each).
  // The application calls it at quit; a later request starts a fresh client.
  static void Shutdown();
};

}  // namespace sky
