#pragma once
// What a local stand-in of a platform service was asked to do, for tests to inspect.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng::platform {

struct Call {
  std::string name;
  std::vector<std::string> args;
};

class CallLog {
 public:
  void Record(std::string name, std::vector<std::string> args = {});
  const std::vector<Call>& Calls() const { return calls_; }
  size_t Count(std::string_view name) const;
  // The last call of that name, or null.
  const Call* Last(std::string_view name) const;
  void ClearCalls() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
};

// Base of the stand-ins: the call log, and answers that run at the next Platform::Flush()
// unless the stand-in is gone by then (replaced or reset).
class StandIn : public CallLog {
 protected:
  void Later(std::function<void()> fn);
  // The same, at the first flush once SECONDS of real time have passed.
  void LaterAfter(double seconds, std::function<void()> fn);

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// "a,b,c": how list arguments are recorded.
std::string JoinList(const std::vector<std::string>& items, std::string_view sep = ",");

}  // namespace eng::platform
