#pragma once
// For checks a test makes "before the reply": a reply already in when a request first looks at it
// (loopback, the main thread paused by a loaded machine) is handled within the call that sent it,
// so such a check holds only while the last request sent is still unanswered.
#include "core/web_request_post.h"

namespace testsupport {

// The handle is filled before anything looks at it, so an unanswered one now was unanswered at
// every look the game made so far.
inline bool LastReplyPending() {
  const sky::WebRequestResultPtr last = sky::WebRequestPost::GetResult(sky::WebRequestPost::curMaxID() - 1);
  return last && !last->finish();
}

}  // namespace testsupport
