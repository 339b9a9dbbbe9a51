// The engine's log: no line grows with what an outside value holds, and the log file stays within
// its size cap however long the game runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "support/scratch.h"

namespace {

using sky::test::LogCapture;
using sky::test::TempDir;

// The filler sits in the middle of a message with fixed text on both sides, so the test can tell a
// cut through the middle from one that drops the end.
TEST(Log, NoLineOutgrowsItsBoundWhateverAValueHolds) {
  struct Case {
    const char* what;
    std::size_t valueBytes;
    bool cut;
  };
  // Around the filler the message adds 46 bytes: 26 before the value, 8 for head and tail, 12
  // after it. So the second case gives kLineBytes - 54 bytes and must pass whole, while the third
  // gives 1048622 bytes and must be cut.
  const Case cases[] = {
      {"a short name", 40, false},
      {"a name just within the bound", eng::log::kLineBytes - 100, false},
      {"a 1 MB unit name", 1u << 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    const std::string value = "head" + std::string(c.valueBytes, 'n') + "tail";
    const std::string message = "Island A: the template of " + value + " has no unit";
    eng::log::error(message);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0].text;
    // The 64 bytes above the bound leave room for what a cut line carries besides the kept text,
    // such as the note on its length.
    EXPECT_LE(line.size(), eng::log::kLineBytes + 64);
    EXPECT_EQ(line.rfind("Island A: the template of head", 0), 0u) << "the head stays";
    EXPECT_TRUE(line.ends_with("tail has no unit")) << "and the tail";
    const std::string note = "(" + std::to_string(message.size()) + " bytes in all)";
    // Comparing with c.cut checks both ways: a cut line must have the note, and a whole line must
    // not. The number in it is the length of the full message, not of the part left out.
    EXPECT_EQ(line.find(note) != std::string::npos, c.cut) << note;
  }
}

TEST(Log, ACutValueKeepsItsHeadAndNotesItsLength) {
  EXPECT_EQ(eng::log::cut("StartIsland"), "StartIsland");
  const std::string big(1u << 20, 'x');
  const std::string cut = eng::log::cut(big);
  EXPECT_EQ(cut, std::string(eng::log::kCutBytes, 'x') + "... (1048576 bytes)");
}

TEST(Log, TheFileIsRotatedAtItsCapKeepingTwoOlderFiles) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "game.log";
  constexpr std::size_t kCap = 64 * 1024;
  eng::log::setFile(file.string(), kCap);
  const std::string line(1000, 'l');
  // 400 lines of at least 1001 bytes make about 401,000 bytes, while three files of 65,536 bytes
  // hold at most 196,608. Old lines must therefore be dropped, and a fourth file would show up if
  // they were not.
  for (int i = 0; i < 400; ++i) eng::log::warning(line + std::to_string(i));  // six caps' worth
  // The lines must have reached the disk before the sizes and the text are read back below.
  eng::log::flush();
  eng::log::setFile("");
  for (const char* name : {"game.log", "game.1.log", "game.2.log"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(std::filesystem::exists(dir.path() / name));
    EXPECT_LE(std::filesystem::file_size(dir.path() / name), kCap);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "game.3.log")) << "older copies beyond two are dropped";
  // The newest lines are in the current file.
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find(line + "399"), std::string::npos);
}

TEST(Log, AFileThatCannotBeOpenedIsToldAndLeftOut) {
  TempDir dir;
  // An ordinary file stands where a folder is needed, so opening game.log below it fails whatever
  // rights the test runs with.
  std::ofstream(dir.path() / "a-file") << "not a folder";
  LogCapture log;
  eng::log::setFile((dir.path() / "a-file" / "game.log").string());
  eng::log::warning("still logged");
  eng::log::setFile("");
  EXPECT_TRUE(log.has(eng::log::Level::Error, "log: cannot write the log file"));
  EXPECT_TRUE(log.has(eng::log::Level::Warning, "still logged"));
}

}  // namespace
