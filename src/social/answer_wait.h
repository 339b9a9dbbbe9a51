#pragma once
// The routine behind every request of the friends code: it looks at the request's result every
// WebRequestPost::WAIT seconds and, once finished either way, runs the answer step with its text.
// Started on a component, it ends with it.
#include <functional>
#include <string>

#include "core/web_request_post.h"
#include "engine/routine.h"

namespace sky {

eng::Routine WaitForAnswer(WebRequestResultPtr result, std::function<void(const std::string&)> then);

}  // namespace sky
