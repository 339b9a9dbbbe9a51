#pragma once
// The built-in player as they stand once the tutorial is over: the new player's save with the
// tutorial's quest chain finished and "tPhase" -1. Plays that are not about the tutorial start from
// it (a new player of the game itself starts in the tutorial).
#include <string>

#include <boost/json/value.hpp>

namespace sky::test {

boost::json::value PastTutorialUser();
std::string PastTutorialUserText();
// The game's built-in new player becomes that player for the rest of the test (the store stays as
// it is: an empty store still loads as a first start).
void UsePastTutorialPlayer();

}  // namespace sky::test
