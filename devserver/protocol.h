#pragma once
// The game's signed form posts: "data" (a JSON object of string fields, in order), "crc"
// (md5 of salt + the field values in order + pid), "pid" and "index", all percent-encoded.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/router.h"

namespace devserver {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The members of a JSON object whose values are all strings, in the order written (duplicates kept,
// since the signature covers every value). Anything else gives nullopt and a reason.
std::optional<Fields> parseFieldObject(std::string_view json, std::string* error);

std::string signatureOf(std::string_view salt, const Fields& fields, std::string_view pid);

// Handles one POST body: parse, check the signature, route, answer, and log one line. The same
// signed body (the same request delivered again: its "pid" and "index" tell requests apart) is
// answered as it was the first time, without running its route again. ANSWERABLE tells whether the
// asker still waits for the answer.
class Service {
 public:
  Service(const Settings& settings, PlayerStore& players, const Router& router);
  ~Service();
  Reply handle(std::string_view body, std::function<bool()> answerable = {});
  // Releases replies held by the stall switch, for a quick stop.
  void stop();

 private:
  Reply dispatch(std::string_view body, Request& request, const std::function<bool()>& answerable);
  bool hold();

  const Settings& settings_;
  PlayerStore& players_;
  const Router& router_;
  std::mutex stopMutex_;
  std::condition_variable stopChanged_;
  bool stopping_ = false;
  struct Answered;
  std::unique_ptr<Answered> answered_;
};

}  // namespace devserver
