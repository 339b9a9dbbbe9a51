#include "social/answer_wait.h"

namespace sky {

eng::Routine WaitForAnswer(WebRequestResultPtr result, std::function<void(const std::string&)> then) {
  // The first look comes one interval after the send, so an answer step never runs inside the call
  // that sent its request, however quickly the server answers.
  do co_await eng::Wait(WebRequestPost::WAIT);
  while (!result->finish());
  if (then) then(result->resultString());
}

}  // namespace sky
