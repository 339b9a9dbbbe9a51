// The developers' scene: its scripts run at their first frame; the compressed text reaches the
// local server's "statistics"/"test", whose answer is logged; the inheritance check logs its
// warnings; an editor island that does not exist is not loaded.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "periphery/developer_scripts.h"
#include "statistics_fixture.h"

namespace sky::test {
namespace {

// The fixture keeps captured log lines in order in `lines`. The test checks them by whole line, by
// position and by count, so each captured message has to stay a separate entry.
class DeveloperScriptsTest : public StatisticsTest {
 protected:
  // The sink is a plain function pointer, so the vector travels through `user`. Each view is
  // copied into a string of its own, since the text has to outlive the call.
  static void Keep(eng::log::Level, std::string_view text, void* user) {
    static_cast<std::vector<std::string>*>(user)->emplace_back(text);
  }
  // Compares whole lines: "Call" does not match a longer line that contains it. The missing scene
  // is therefore looked up below with a substring search.
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  std::vector<std::string> lines;
};

TEST_F(DeveloperScriptsTest, TheScriptsRunAndTheCompressedTextReachesTheServer) {
  UseLocalServer();
  // Level and sink are set before the scene is built, so lines logged while it is built and in its
  // first frames are kept too.
  eng::log::setLevel(eng::log::Level::Info);
  eng::log::setCaptureSink(&Keep, &lines);
  BuildDeveloperScene();
  const bool answered = RunRepliedUntil([&] { return Has("Call"); });
  eng::GameObject* button = eng::FindObject("LoadScene");
  ASSERT_TRUE(button);
  button->GetComponent<LoadScene>()->OnClick();
  RunFrames(1);
  // Capture ends before the iterators below are taken; one more line could grow the vector and
  // invalidate them.
  eng::log::setCaptureSink(nullptr, nullptr);
  eng::log::setLevel(eng::log::Level::Warning);
  ASSERT_TRUE(answered) << "the test request was answered";

  const auto start = std::find(lines.begin(), lines.end(), "Start");
  const auto call = std::find(lines.begin(), lines.end(), "Call");
  // `answered` has already proved that "Call" exists. Without "Start", `start` would be the end
  // iterator and the comparison would fail.
  ASSERT_TRUE(start < call);
  ASSERT_NE(call + 1, lines.end()) << "the answer follows the call";
  EXPECT_NE(call[1].find("ok"), std::string::npos) << call[1];
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Parent"), 2) << "the parent's and the child's";
  EXPECT_TRUE(Has("TranslateState:Default"));
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("there is no scene Editor_Island") != std::string::npos; }),
            lines.end());
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "81") << "nothing was loaded";

  const boost::json::value kept = Kept();
  const boost::json::value* tests = kept.is_object() ? kept.as_object().if_contains("tests") : nullptr;
  // Exactly one record is required, so text sent twice fails as well; the message prints
  // everything the server kept.
  ASSERT_TRUE(tests && tests->is_array() && tests->as_array().size() == 1u) << boost::json::serialize(kept);
  EXPECT_EQ(tests->as_array()[0].at("data").as_string(), ZipDataSendTest::kText);
  EXPECT_EQ(tests->as_array()[0].at("pay").as_string(), "0");
}

}  // namespace
}  // namespace sky::test
