#include "social/answer_wait.h"

namespace sky {

eng::Routine WaitForAnswer(WebRequestResultPtr result, std::function<void(const std::string&)> then) {
  while (!result->finish()) co_await eng::Wait(WebRequestPost::WAIT);
  if (then) then(result->resultString());
}

}  // namespace sky
