/*
 * Reads the stored save from the source tree and offers it as text, as parsed JSON, or as the
 * game's built-in new-player resource.
 */
#include "support/past_tutorial.h"

#include <fstream>
#include <iterator>

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include "engine/resources.h"

namespace sky::test {

std::string PastTutorialUserText() {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/tests/support/PastTutorialSave.json");
  // Does not stop the test: an unreadable file goes on as empty text, which the JSON parser
  // rejects by throwing.
  EXPECT_TRUE(in) << "tests/support/PastTutorialSave.json is readable";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

boost::json::value PastTutorialUser() { return boost::json::parse(PastTutorialUserText()); }

void UsePastTutorialPlayer() { eng::Resources::AddText("DefaultSaveData/Save", PastTutorialUserText()); }

}  // namespace sky::test
